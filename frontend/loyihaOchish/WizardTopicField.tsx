// The wizard's topic field. It keeps its own text, so a keystroke renders the field alone; the
// wizard's answers take the text in a transition, which the next keystroke interrupts. A topic set
// from elsewhere (an idea chip, the AI panel) comes back through `mavzu`.
import { startTransition, useEffect, useRef, useState, type ReactElement } from 'react';
import { uiText } from '../matnlar';
import { topicMax } from './wizardAnswers';

export interface WizardTopicFieldProps {
  /** The topic in the wizard's answers. */
  mavzu: string;
  /** Lays the field's text onto the answers. */
  yoz: (matn: string) => void;
  /** Told at once whether the text is empty. */
  boshmi: (bosh: boolean) => void;
  onKeyDown?: () => void;
}

export function WizardTopicField({ mavzu, yoz, boshmi, onKeyDown }: WizardTopicFieldProps): ReactElement {
  const [matn, setMatn] = useState(mavzu);
  // Texts sent to the answers and not yet seen back: an answer that is one of them is this field's own.
  const yuborilgan = useRef<string[]>([]);

  useEffect(() => {
    const i = yuborilgan.current.indexOf(mavzu);
    if (i >= 0) {
      yuborilgan.current.splice(0, i + 1);
      return;
    }
    yuborilgan.current = [];
    setMatn(mavzu);
    boshmi(mavzu.trim() === '');
  }, [mavzu, boshmi]);

  return (
    <textarea
      rows={3}
      maxLength={topicMax}
      placeholder={uiText('usta.mavzuJoy')}
      value={matn}
      data-usta-mavzu=""
      autoFocus
      onKeyDown={onKeyDown}
      onChange={(e) => {
        const yangi = e.target.value;
        setMatn(yangi);
        boshmi(yangi.trim() === '');
        yuborilgan.current.push(yangi);
        startTransition(() => yoz(yangi));
      }}
    />
  );
}
