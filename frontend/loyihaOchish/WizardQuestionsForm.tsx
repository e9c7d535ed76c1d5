// The wizard's questions: the topic (with the repetition check, the idea chips and the AI topic
// panel), the format and language, the template, the length with the summary line and the extra
// settings (name, channel, location), the main character, and the start button in the dialog's
// actions row, which stays in sight while the questions scroll.
import { useId, useState, type ReactElement, type ReactNode } from 'react';
import { narrationLanguages } from '../katalog';
import type { ChannelProfile, VideoTemplate } from '../kutubxona';
import { uiText } from '../matnlar';
import { topicCatalogue } from '../mavzular/katalog';
import type { SizeTypeId } from '../formatlar/olcham/turlar';
import type { QuizTypeId } from '../formatlar/quiz/turlar';
import type { AiTextService } from '../ai/sozlamaModeli';
import type { RunControl } from '../ssenariy/ekranTurlari';
import { RepeatAiCheck } from '../ssenariy/TakrorNazorati';
import { ChannelField } from '../ui/KanalMaydoni';
import { LanguageOptions } from '../ui/TilTanlovlari';
import { LimitedInput } from '../ui/LimitedText';
import { pickTopicSamples, wizardLengthChoices, wizardProjectName } from './usta';
import type { WizardDerived } from './wizardHooks';
import { chooseFamily, chooseFormat, chooseLength, chooseTemplate, nextIdeas, pickIdea, writeTopic, type WizardAnswers } from './wizardAnswers';
import { WizardTopicField } from './WizardTopicField';
import { useTypingSettled, type TypingSettled } from '../ui/useTypingSettled';
import { WizardCharacterChoice } from './WizardCharacterChoice';
import { WizardTemplateChoice } from './WizardTemplateChoice';
import { WizardTopicIdeas } from './WizardTopicIdeas';

export interface WizardQuestionsFormProps {
  j: WizardAnswers;
  ozgar: (f: (j: WizardAnswers) => WizardAnswers) => void;
  v: WizardDerived;
  xizmat: AiTextService | null;
  kanallar: readonly ChannelProfile[];
  ozShablonlar: readonly VideoTemplate[];
  ozimmi: (id: string) => boolean;
  band: boolean;
  xatoQatori: ReactNode;
  aiRun: RunControl;
  kanalTanla: (id: string) => void;
  joyTanla: () => void;
  yangiQahramonOch: () => void;
  /** Starts from the questions' form, once the fields' keys are in; a press while it works starts nothing. */
  boshla: (forma: HTMLFormElement) => unknown;
  quizga?: ((mavzu: string, tur: QuizTypeId) => void) | undefined;
  olchamga?: ((mavzu: string, tur: SizeTypeId) => void) | undefined;
}

export function WizardQuestionsForm(p: WizardQuestionsFormProps): ReactElement {
  const formId = useId();
  // Whether the topic field is empty, as it is now: the answers take its text a moment later.
  const [mavzuBosh, setMavzuBosh] = useState(p.j.mavzu.trim() === '');
  const tinch = useTypingSettled();
  return (
    <>
      <QuestionsForm {...p} formId={formId} mavzuBoshmi={setMavzuBosh} tinch={tinch} />
      <div className="ek-amallar">
        <button type="submit" form={formId} className="tugma asosiy-tugma usta-boshla" data-usta-boshla="" disabled={p.band || p.j.joy === null || mavzuBosh} onMouseDown={tinch.onMouseDown}>
          {uiText(p.band ? 'usta.yaratilmoqda' : 'usta.boshla')}
        </button>
      </div>
    </>
  );
}

function QuestionsForm(p: WizardQuestionsFormProps & { formId: string; mavzuBoshmi: (bosh: boolean) => void; tinch: TypingSettled }): ReactElement {
  const { j, ozgar, v } = p;
  const uzunliklar = wizardLengthChoices(v.shablonT?.davomiylik ?? null, v.joriyUzunlik);
  const royxat = [v.shablonT?.nom ?? '', uiText('usta.daqiqa', { n: v.joriyUzunlik }), uiText(`til.${v.tilTanlov.til}`), v.kanal?.nom ?? uiText('loyiha.kanalYoq')];
  const goyalar = j.goyaHisob === null || j.shablon === null ? [] : pickTopicSamples(topicCatalogue, j.shablon, 3, j.goyaHisob);
  const mavzuYoz = (matn: string) => ozgar((s) => writeTopic(s, matn));
  const boshla = p.tinch.harakat('boshla', (forma: HTMLFormElement) => p.boshla(forma));

  return (
    <form
      id={p.formId}
      className="usta-savollar"
      data-usta-savollar=""
      onKeyDown={p.tinch.onKeyDown}
      onSubmit={(e) => {
        e.preventDefault();
        boshla(e.currentTarget);
      }}
    >
      <section className="usta-mavzu">
        <h3>{uiText('usta.mavzuSavol')}</h3>
        <WizardTopicField mavzu={j.mavzu} yoz={mavzuYoz} boshmi={p.mavzuBoshmi} />
        <RepeatAiCheck topic={{ mavzu: j.mavzu, kanalId: v.kanal?.id ?? null, loyiha: '' }} xizmat={p.xizmat} control={p.aiRun} tinch={p.tinch} />
        <div className="usta-chiplar">
          <button type="button" className="usta-chip" data-usta-goya="" onClick={() => ozgar((s) => nextIdeas(s))}>
            {uiText(j.goyaHisob === null ? 'usta.goyaKerak' : 'usta.goyaBoshqa')}
          </button>
          {goyalar.map((g) => (
            <button key={g.id} type="button" className={j.katalog?.id === g.id ? 'usta-chip faol' : 'usta-chip'} title={g.ilgak} onClick={() => ozgar((s) => pickIdea(s, g))}>
              {g.sarlavha}
            </button>
          ))}
          {p.xizmat !== null && (
            <button type="button" className={j.aiOchiq ? 'usta-chip faol' : 'usta-chip'} aria-expanded={j.aiOchiq} data-usta-ai-och="" onClick={() => ozgar((s) => ({ ...s, aiOchiq: !s.aiOchiq }))}>
              {uiText('usta.ai.tugma')}
            </button>
          )}
        </div>
        {j.aiOchiq && p.xizmat !== null && (
          <WizardTopicIdeas
            xizmat={p.xizmat}
            daqiqa={v.joriyUzunlik}
            kanal={v.kanal}
            shablon={v.shablonT}
            til={v.tilTanlov.til}
            tilTanla={(til) => ozgar((s) => ({ ...s, til }))}
            mavzu={j.mavzu}
            tanla={mavzuYoz}
            control={p.aiRun}
          />
        )}
      </section>
      <section className="usta-format-til">
        <div className="segment" role="radiogroup" aria-label={uiText('usta.formatSavol')}>
          {(['16:9', '9:16'] as const).map((n) => (
            <button key={n} type="button" role="radio" aria-checked={n === j.nisbat} className={n === j.nisbat ? 'faol' : undefined} data-usta-format={n} onClick={() => ozgar((s) => chooseFormat(s, n))}>
              {uiText(`usta.format.${n}`)}
            </button>
          ))}
        </div>
        <label className="usta-til">
          <span>{uiText('usta.til')}</span>
          <select value={v.tilTanlov.til} data-usta-til="" onChange={(e) => ozgar((s) => ({ ...s, til: e.target.value }))}>
            <LanguageOptions kodlar={narrationLanguages} />
          </select>
          {v.tilTanlov.manba !== 'standart' && (
            <small className="izoh" data-til-manba={v.tilTanlov.manba}>
              {uiText(`usta.tilManba.${v.tilTanlov.manba}`)}
            </small>
          )}
        </label>
      </section>
      <WizardTemplateChoice
        mavzu={j.mavzu}
        til={v.tilTanlov.til}
        oila={v.oila}
        shablon={v.shablon}
        ozShablonlar={p.ozShablonlar}
        tavsiyaJanr={v.tavsiyaJanr}
        boshqaFormat={j.boshqaFormat}
        boshqaTanla={(f) => ozgar((s) => ({ ...s, boshqaFormat: f }))}
        oilaTanla={(o) => ozgar((s) => chooseFamily({ ...s, shablon: v.shablon }, o, p.ozShablonlar, v.tavsiyaJanr))}
        shablonTanla={(id) => ozgar((s) => chooseTemplate(s, id))}
        quizga={p.quizga}
        olchamga={p.olchamga}
      />
      <section className="usta-sozlamalar">
        <h3>{uiText('usta.uzunlikSavol')}</h3>
        <div className="usta-chiplar">
          {uzunliklar.map((n) => (
            <button key={n} type="button" className={n === v.joriyUzunlik ? 'usta-chip faol' : 'usta-chip'} data-usta-uzunlik={n} onClick={() => ozgar((s) => chooseLength(s, n))}>
              {uiText('usta.daqiqa', { n })}
            </button>
          ))}
          <input
            type="number"
            className="usta-qolda-uzunlik"
            min={1}
            max={20}
            placeholder={uiText('usta.uzunlikQolda')}
            aria-label={uiText('usta.uzunlikQolda')}
            value={j.qolda}
            data-usta-qolda=""
            onChange={(e) => {
              const qolda = e.target.value;
              ozgar((s) => ({ ...s, qolda }));
            }}
          />
          <span className="izoh">{uiText('usta.daqiqaBirlik')}</span>
        </div>
        <p className="usta-standart izoh" data-usta-standart="">
          {uiText('usta.standart', { royxat: royxat.join(' · ') })}
        </p>
        <details className="usta-qoshimcha">
          <summary>{uiText('usta.qoshimcha')}</summary>
          <p className="izoh">{uiText('usta.qoshimchaIzoh')}</p>
          <label className="maydon">
            <span>{uiText('loyiha.nom')}</span>
            <LimitedInput
              type="text"
              limit={100}
              placeholder={wizardProjectName('', j.mavzu)}
              value={j.nom}
              data-usta-nom=""
              onText={(nom) => ozgar((s) => ({ ...s, nom }))}
            />
          </label>
          <ChannelField kanallar={p.kanallar} qiymat={j.kanalId} tanla={p.kanalTanla} attrs={{ 'data-usta-kanal': '' }} />
          <div className="maydon">
            <span>{uiText('loyiha.joy')}</span>
            <div className="usullar-qator">
              <code className="yol" data-usta-joy="">
                {j.joy ?? '…'}
              </code>
              <button type="button" className="tugma" onClick={p.joyTanla}>
                {uiText('loyiha.joyOzgartirish')}
              </button>
            </div>
          </div>
        </details>
      </section>
      {j.shablon !== null && (
        <WizardCharacterChoice
          qahramonlar={v.qahramonlar}
          standartQahramon={v.standartQahramon}
          qahramon={j.qahramon}
          ozimmi={p.ozimmi}
          tanla={(id) => ozgar((s) => ({ ...s, qahramon: id }))}
          yangi={p.yangiQahramonOch}
        />
      )}
      {p.xatoQatori}
    </form>
  );
}
