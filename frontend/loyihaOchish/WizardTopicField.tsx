// The wizard's topic field. It keeps its own text, so a keystroke renders the field alone; the
// wizard's answers take the text in a transition, which the next keystroke interrupts. A topic set
// from elsewhere (an idea chip, the AI panel) comes back through `mavzu`. It takes the focus with its
// caret at the end, and a topic carried from the home page starts as the home field then stands, with
// the keys that landed there after the click.
import { startTransition, useEffect, useLayoutEffect, useRef, useState, type ReactElement } from 'react';
import { uiText } from '../matnlar';
import { cutChars } from '../project/qiymat';
import { takeHandedTyping } from '../ui/typingHandover';
import { topicMax } from './wizardAnswers';

export interface WizardTopicFieldProps {
  /** The topic in the wizard's answers. */
  mavzu: string;
  /** Lays the field's text onto the answers. */
  yoz: (matn: string) => void;
  /** Told at once whether the text is empty. */
  boshmi: (bosh: boolean) => void;
}

export function WizardTopicField({ mavzu, yoz, boshmi }: WizardTopicFieldProps): ReactElement {
  const [matn, setMatn] = useState(mavzu);
  // Texts sent to the answers and not yet seen back: an answer that is one of them is this field's own.
  const yuborilgan = useRef<string[]>([]);
  const maydon = useRef<HTMLTextAreaElement>(null);
  const ochildi = useRef(false);
  // The answers' topic as last seen: the field follows it only when it changes.
  const korilgan = useRef(mavzu);

  const ozgardi = (yangi: string) => {
    setMatn(yangi);
    boshmi(yangi.trim() === '');
    yuborilgan.current.push(yangi);
    startTransition(() => yoz(yangi));
  };

  // On opening, in the same task as the focus, so that no key lands in between.
  useLayoutEffect(() => {
    const el = maydon.current;
    if (ochildi.current || !el) return;
    ochildi.current = true;
    const olingan = cutChars(takeHandedTyping(mavzu), topicMax);
    if (olingan !== mavzu) {
      el.value = olingan;
      ozgardi(olingan);
    }
    el.focus();
    el.setSelectionRange(el.value.length, el.value.length);
  });

  useEffect(() => {
    if (mavzu === korilgan.current) return;
    korilgan.current = mavzu;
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
      ref={maydon}
      data-usta-mavzu=""
      onChange={(e) => ozgardi(e.target.value)}
    />
  );
}
