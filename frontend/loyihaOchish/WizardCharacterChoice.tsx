// The wizard's main-character question: the template's own character when its genre has no default,
// the usable characters (the genre's default and the user's marked), and a card for a new one.
import { Plus } from 'lucide-react';
import type { ReactElement } from 'react';
import type { RecurringCharacter } from '../kutubxona';
import { uiText } from '../matnlar';

export interface WizardCharacterChoiceProps {
  qahramonlar: readonly RecurringCharacter[];
  standartQahramon: string | null;
  /** The chosen character's id; empty for the default. */
  qahramon: string;
  ozimmi: (id: string) => boolean;
  tanla: (id: string) => void;
  yangi: () => void;
}

export function WizardCharacterChoice({ qahramonlar, standartQahramon, qahramon, ozimmi, tanla, yangi }: WizardCharacterChoiceProps): ReactElement {
  return (
    <section data-usta-qahramonlar="">
      <h3>{uiText('usta.qahramon')}</h3>
      <p className="izoh">{uiText('usta.qahramonIzoh')}</p>
      <div className="usta-shablonlar usta-qahramon-kartalar">
        {standartQahramon === null && (
          <button type="button" className={qahramon === '' ? 'usta-shablon faol' : 'usta-shablon'} onClick={() => tanla('')}>
            <span className="usta-shablon-nom">{uiText('usta.qahramonShablon')}</span>
            <span className="usta-shablon-tavsif">{uiText('usta.qahramonShablonIzoh')}</span>
          </button>
        )}
        {qahramonlar.map((q) => {
          const faol = q.id === qahramon || (qahramon === '' && q.id === standartQahramon);
          return (
            <button key={q.id} type="button" className={faol ? 'usta-shablon faol' : 'usta-shablon'} data-usta-qahramon={q.id} onClick={() => tanla(q.id)}>
              <span className="usta-shablon-nom">
                {q.nom}
                {q.id === standartQahramon && <span className="usta-belgi">{uiText('usta.qahramonStandart')}</span>}
                {ozimmi(q.id) && <span className="usta-belgi">{uiText('usta.qahramonOzim')}</span>}
              </span>
            </button>
          );
        })}
        <button type="button" className="usta-shablon usta-yangi-qahramon" data-usta-yangi-qahramon="" onClick={yangi}>
          <span className="usta-shablon-nom">
            <Plus aria-hidden="true" className="usta-yangi-belgi" /> {uiText('personaj.yangi')}
          </span>
          <span className="usta-shablon-tavsif">{uiText('usta.yangiQahramonIzoh')}</span>
        </button>
      </div>
    </section>
  );
}
