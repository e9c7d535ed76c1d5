// The wizard's template question: the family chips (and the quiz and size-comparison formats, which
// hand over to their own wizards), the zombie suggestion, and the family's templates.
import type { ReactElement } from 'react';
import type { VideoTemplate } from '../kutubxona';
import { uiText } from '../matnlar';
import { TemplateCover } from '../kutubxona-ekran/ShablonMuqovasi';
import { SizeTypeCard } from '../formatlar/olcham/SizeTypeCard';
import { sizeTypes, type SizeTypeId } from '../formatlar/olcham/turlar';
import { quizTypes, type QuizTypeId } from '../formatlar/quiz/turlar';
import { genreTemplates, genreVariantTemplates, variantOfTemplate } from '../kutubxona';
import { suggestsZombie } from './usta';
import { families, type Family } from './wizardAnswers';

function familyTemplates(oila: Family, oz: readonly VideoTemplate[]): readonly VideoTemplate[] {
  if (oila === 'oz') return oz;
  if (oila === '2d') return genreTemplates;
  return genreVariantTemplates.filter((t) => variantOfTemplate(t.id) === oila);
}

export interface WizardTemplateChoiceProps {
  mavzu: string;
  til: string;
  oila: Family;
  shablon: string | null;
  ozShablonlar: readonly VideoTemplate[];
  tavsiyaJanr: string | null;
  boshqaFormat: 'quiz' | 'olcham' | null;
  boshqaTanla: (f: 'quiz' | 'olcham') => void;
  oilaTanla: (o: Family) => void;
  shablonTanla: (id: string) => void;
  quizga?: ((mavzu: string, tur: QuizTypeId) => void) | undefined;
  olchamga?: ((mavzu: string, tur: SizeTypeId) => void) | undefined;
}

export function WizardTemplateChoice(p: WizardTemplateChoiceProps): ReactElement {
  const { mavzu, oila, shablon, boshqaFormat, quizga, olchamga } = p;
  const oilalar: Family[] = [...families, ...(p.ozShablonlar.length > 0 ? (['oz'] as const) : [])];
  const chip = (faol: boolean) => (faol ? 'usta-chip faol' : 'usta-chip');
  return (
    <section>
      <h3>{uiText('usta.shablonSavol')}</h3>
      <div className="usta-chiplar usta-oilalar">
        {oilalar.map((o) => (
          <button key={o} type="button" className={chip(o === oila && boshqaFormat === null)} data-usta-oila={o} onClick={() => p.oilaTanla(o)}>
            {uiText(`usta.oila.${o}`)}
          </button>
        ))}
        {quizga && (
          <button type="button" className={chip(boshqaFormat === 'quiz')} data-usta-oila="quiz" title={uiText('usta.boshqaQuizIzoh')} onClick={() => p.boshqaTanla('quiz')}>
            {uiText('usta.oila.quiz')}
          </button>
        )}
        {olchamga && (
          <button type="button" className={chip(boshqaFormat === 'olcham')} data-usta-oila="olcham" title={uiText('usta.boshqaOlchamIzoh')} onClick={() => p.boshqaTanla('olcham')}>
            {uiText('ol.tugma')}
          </button>
        )}
      </div>
      {suggestsZombie(mavzu, oila) && (
        <p className="xabar" data-usta-zombi="">
          {uiText('usta.zombiTaklif')}{' '}
          <button type="button" className="tugma" onClick={() => p.oilaTanla('zombi')}>
            {uiText('usta.zombiQil')}
          </button>
        </p>
      )}
      {boshqaFormat === 'quiz' && quizga && (
        <>
          <p className="izoh">{uiText('usta.boshqaQuizIzoh')}</p>
          <div className="qz-turlar" role="group" aria-label={uiText('qz.u.turSavol')} data-usta-quiz-turlari="">
            {quizTypes.map((t) => (
              <button key={t.id} type="button" className="qz-tur" data-usta-quiz-tur={t.id} onClick={() => quizga(mavzu, t.id)}>
                <b>{uiText(t.nom)}</b>
                <small>{uiText(`${t.nom}.izoh`)}</small>
              </button>
            ))}
          </div>
        </>
      )}
      {boshqaFormat === 'olcham' && olchamga && (
        <>
          <p className="izoh">{uiText('usta.boshqaOlchamIzoh')}</p>
          <div className="qz-turlar" role="group" aria-label={uiText('ol.u.turSavol')} data-usta-olcham-turlari="">
            {sizeTypes.map((t) => (
              <SizeTypeCard key={t} tur={t} til={p.til} faol={false} tanla={() => olchamga(mavzu, t)} />
            ))}
          </div>
        </>
      )}
      {boshqaFormat === null && (
        <div className="usta-shablonlar">
          {familyTemplates(oila, p.ozShablonlar).map((t) => (
            <button key={t.id} type="button" className={t.id === shablon ? 'usta-shablon faol' : 'usta-shablon'} data-usta-shablon={t.id} onClick={() => p.shablonTanla(t.id)}>
              <TemplateCover shablonId={t.id} />
              <span className="usta-shablon-nom">
                {t.nom}
                {p.tavsiyaJanr !== null && t.id.split('--')[0] === p.tavsiyaJanr && <span className="usta-belgi">{uiText('usta.tavsiya')}</span>}
              </span>
              <span className="usta-shablon-tavsif">{t.tavsif}</span>
            </button>
          ))}
        </div>
      )}
    </section>
  );
}
