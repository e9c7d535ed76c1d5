// The question settings of the quiz studio: audience, difficulty, open questions, the AI service,
// its model and web search; each change is handed back as a new document.
import { useEffect, useState, type ReactElement } from 'react';
import { aiModelChoices, supportsWebSearch } from '../../ai/sozlamaModeli';
import { uiText } from '../../matnlar';
import { changeQuizType, quizAudiences, quizDifficulties, quizServices, withOpenQuestions, withQuizService, type QuizAiService } from './hujjat';
import { quizLimits, quizTypeOf, quizTypes, type QuizDoc, type QuizSettings } from './turlar';
import { LimitedInput } from '../../ui/LimitedText';
import { TextSelect } from '../Tanlovlar';

export interface SavolSozlamalariProps {
  doc: QuizDoc;
  band: boolean;
  /** Whether a service can take a request now. */
  tayyor: (x: QuizAiService) => boolean;
  saqla: (d: QuizDoc) => void;
}

const serviceLabel = (x: QuizSettings['xizmat']): string => (x === 'qolda' ? uiText('ai.qolda') : uiText(`kalit.${x}`));

export function SavolSozlamalari({ doc, band, tayyor, saqla }: SavolSozlamalariProps): ReactElement {
  const s = doc.sozlama;
  const set = (patch: Partial<QuizSettings>) => saqla({ ...doc, sozlama: { ...s, ...patch } });
  // The model is stored when the field is left, not on every key.
  const [model, setModel] = useState(s.model);
  useEffect(() => setModel(s.model), [s.model]);
  const commitModel = () => {
    const v = model.trim();
    if (v !== s.model) set({ model: v });
    else setModel(v);
  };
  const ai = s.xizmat === 'qolda' ? null : s.xizmat;
  return (
    <div className="qz-sozlamalar" data-savol-sozlama="">
      <TextSelect label={uiText('qz.tur')} value={s.tur} choices={quizTypes.map((t) => t.id)} nom={(id) => uiText(quizTypeOf(id).nom)} disabled={band} onChange={(v) => saqla(changeQuizType(doc, v))} data="quiz-tur" />
      <TextSelect label={uiText('qz.auditoriya')} value={s.auditoriya} choices={quizAudiences} nom={(c) => uiText(`qz.aud.${c}`)} disabled={band} onChange={(v) => set({ auditoriya: v })} data="auditoriya" />
      <TextSelect label={uiText('qz.qiyinlik')} value={s.qiyinlik} choices={quizDifficulties} nom={(c) => uiText(`qz.qiy.${c}`)} disabled={band} onChange={(v) => set({ qiyinlik: v })} data="qiyinlik" />
      {quizTypeOf(s.tur).variantsiz && (
        <label className="qz-avto">
          <input type="checkbox" checked={s.variantSoni === 1} disabled={band} onChange={(e) => saqla(withOpenQuestions(doc, e.target.checked))} data-variantsiz="" />
          {uiText('qz.variantsiz')}
        </label>
      )}
      <label className="maydon">
        <span>{uiText('qz.xizmat')}</span>
        <select value={s.xizmat} disabled={band} onChange={(e) => saqla(withQuizService(doc, e.target.value))} data-xizmat="">
          {quizServices.map((x) => (
            <option key={x} value={x}>
              {x === 'qolda' || tayyor(x) ? serviceLabel(x) : `${serviceLabel(x)} — ${uiText('ai.tayyorEmas')}`}
            </option>
          ))}
        </select>
      </label>
      {ai !== null && (
        <label className="maydon">
          <span>{uiText('ai.model')}</span>
          <LimitedInput
            type="text"
            value={model}
            limit={quizLimits.model}
            placeholder={uiText('ai.modelJoy')}
            list={aiModelChoices[ai].length > 0 ? `qz-modellar-${ai}` : undefined}
            disabled={band}
            onText={setModel}
            onBlur={commitModel}
            onKeyDown={(e) => e.key === 'Enter' && commitModel()}
            data-model=""
          />
          {aiModelChoices[ai].length > 0 && (
            <datalist id={`qz-modellar-${ai}`}>
              {aiModelChoices[ai].map((m) => (
                <option key={m} value={m} />
              ))}
            </datalist>
          )}
        </label>
      )}
      <label className="qz-avto" title={ai !== null && !supportsWebSearch(ai) ? uiText('ai.qidiruvYoq') : undefined}>
        <input type="checkbox" checked={s.qidiruv} disabled={band || (ai !== null && !supportsWebSearch(ai))} onChange={(e) => set({ qidiruv: e.target.checked })} data-qidiruv="" />
        {uiText('ssenariy.qidiruv')}
      </label>
    </div>
  );
}
