// One question of the studio's list: its text, options with the correct one marked, explanation,
// picture description and the problems found in it.
import { useEffect, useState, type ReactElement } from 'react';
import { uiText } from '../../matnlar';
import { cardOptionLetters } from '../../render/quiz/yordamchi';
import { useTypingSettled } from '../../ui/useTypingSettled';
import { LimitedInput, LimitedTextarea } from '../../ui/LimitedText';
import { isOpenQuestion, quizLimits, type QuizProblem, type QuizQuestion } from './turlar';

export interface QuestionRowProps {
  n: number;
  savol: QuizQuestion;
  muammolar: readonly QuizProblem[];
  ozgar: (patch: Partial<Omit<QuizQuestion, 'id'>>) => void;
  kochir: (yonalish: -1 | 1) => void;
  ochir: () => void;
  /** Asks the AI for a new version of the question; null while other work runs. */
  qayta: (() => void) | null;
  /** Whether the quiz asks for flag codes (the flag type, or a question that has one). */
  bayroqli: boolean;
}

/** A typed flag code: two letters in lower case, nothing for an empty field, null when not a code. */
export function flagCodeInput(text: string): string | undefined | null {
  const v = text.trim().toLowerCase();
  if (v === '') return undefined;
  return /^[a-z]{2}$/.test(v) ? v : null;
}

function problemText(p: QuizProblem): string {
  const nom = uiText(`qz.k.${p.kod}`);
  const izoh = p.ai ? p.muammo : uiText(`qz.ki.${p.kod}`, { iqtibos: p.iqtibos });
  return izoh ? `${nom}: ${izoh}` : nom;
}

/** A text field that reports its value when it loses focus; it takes no more than `limit` characters (the flag code's field checks its text instead). */
export function Field({ value, label, multi, limit = Infinity, onCommit, onKeyDown, ...rest }: { value: string; label: string; multi?: boolean; limit?: number; onCommit: (v: string) => void; onKeyDown?: () => void } & Record<`data-${string}`, string>): ReactElement {
  const [v, setV] = useState(value);
  useEffect(() => setV(value), [value]);
  const commit = () => {
    if (v !== value) onCommit(v);
  };
  const own = { 'aria-label': label, value: v, limit, onText: setV, onBlur: commit, onKeyDown, ...rest };
  return multi ? <LimitedTextarea rows={2} {...own} /> : <LimitedInput {...own} />;
}

export function QuestionRow({ n, savol: q, muammolar, ozgar, kochir, ochir, qayta, bayroqli }: QuestionRowProps): ReactElement {
  const jiddiy = muammolar.some((p) => p.jiddiy);
  const open = isOpenQuestion(q);
  // «Qayta» sends the question as typed: once the field's last keys have landed, the field is left,
  // which lays its text, and the rewrite starts from it.
  const tinch = useTypingSettled();
  const redo = tinch.harakat('qayta', () => {
    const f = document.activeElement;
    if (f instanceof HTMLInputElement || f instanceof HTMLTextAreaElement) f.blur();
    qayta?.();
  });
  return (
    <li className={jiddiy ? 'qz-savol jiddiy' : 'qz-savol'} data-savol={q.id}>
      <div className="qz-amallar">
        <b>{uiText('qz.savolN', { n })}</b>
        <span className="izoh">{q.id}</span>
        <button type="button" className="tugma" title={uiText('qz.yuqoriga')} onClick={() => kochir(-1)}>↑</button>
        <button type="button" className="tugma" title={uiText('qz.pastga')} onClick={() => kochir(1)}>↓</button>
        <button type="button" className="tugma" disabled={qayta === null} onMouseDown={tinch.onMouseDown} onClick={() => redo()} data-qayta="">{uiText('qz.qayta')}</button>
        <button type="button" className="tugma" onClick={ochir}>{uiText('qz.ochir')}</button>
      </div>
      <Field label={uiText('qz.savolMatni')} value={q.savol} multi limit={quizLimits.savol} onCommit={(savol) => ozgar({ savol })} onKeyDown={tinch.onKeyDown} data-savol-matn="" />
      <div className="qz-variantlar">
        {q.variantlar.map((o, i) => (
          <div key={i} className={!open && i === q.togri ? 'qz-variant togri' : 'qz-variant'}>
            <b>{open ? uiText('qz.javob') : cardOptionLetters[i]}</b>
            <Field
              label={open ? uiText('qz.javob') : `${uiText('qz.variant')} ${cardOptionLetters[i]}`}
              value={o}
              limit={quizLimits.variant}
              onCommit={(v) => ozgar({ variantlar: q.variantlar.map((x, k) => (k === i ? v : x)) })}
              onKeyDown={tinch.onKeyDown}
              data-variant={String(i)}
            />
            {!open && i === q.togri && <span className="qz-togri-belgi" data-togri-belgi="">{uiText('qz.togriJavob')}</span>}
            {!open && i !== q.togri && (
              <button type="button" className="tugma" onClick={() => ozgar({ togri: i })}>{uiText('qz.togriQil')}</button>
            )}
          </div>
        ))}
      </div>
      <Field label={uiText('qz.izoh')} value={q.izoh} limit={quizLimits.izoh} onCommit={(izoh) => ozgar({ izoh })} onKeyDown={tinch.onKeyDown} data-izoh="" />
      <details className="qz-rasm" open={bayroqli && q.bayroq === undefined ? true : undefined}>
        <summary>{uiText('qz.batafsil')}</summary>
        <label className="maydon">
          <span>{uiText('qz.rasm')}</span>
          <Field label={uiText('qz.rasm')} value={q.rasm} multi limit={quizLimits.rasm} onCommit={(rasm) => ozgar({ rasm })} onKeyDown={tinch.onKeyDown} data-rasm-tavsif="" />
        </label>
        {(bayroqli || q.bayroq !== undefined) && (
          <label className="maydon qz-bayroq-kod">
            <span>{uiText('qz.bayroq')}</span>
            <Field
              label={uiText('qz.bayroq')}
              value={q.bayroq ?? ''}
              onCommit={(v) => {
                const kod = flagCodeInput(v);
                if (kod !== null) ozgar({ bayroq: kod });
              }}
              onKeyDown={tinch.onKeyDown}
              data-bayroq-kod=""
            />
          </label>
        )}
      </details>
      {muammolar.length > 0 && (
        <ul className="qz-belgilar" data-muammolar="">
          {muammolar.map((p, i) => (
            <li key={i} className={p.jiddiy ? 'xato' : 'izoh'} data-kod={p.kod}>
              {`${p.ai ? uiText('qz.aiTopdi') : uiText('qz.dasturTopdi')} · ${problemText(p)}`}
            </li>
          ))}
        </ul>
      )}
    </li>
  );
}
