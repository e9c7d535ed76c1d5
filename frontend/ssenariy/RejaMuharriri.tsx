// The plan editor: the titles as a choice of one, hook and promise, the story panel, the chapters in
// order, the conclusion and the call to action. Every field keeps its stored limit.
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';
import type { PlanChapter, ScriptPlan } from './ish';

const maxChapters = 30;
const maxPeople = 3;
const maxPlaces = 5;

function Field({ label, value, max, rows = 1, set, band, attr }: { label: string; value: string; max: number; rows?: number; set: (v: string) => void; band: boolean; attr?: string }): ReactElement {
  return (
    <label className="ss-maydon">
      <span>{label}</span>
      {rows > 1 ? (
        <textarea rows={rows} maxLength={max} value={value} disabled={band} data-reja={attr} onChange={(e) => set(e.target.value)} />
      ) : (
        <input type="text" maxLength={max} value={value} disabled={band} data-reja={attr} onChange={(e) => set(e.target.value)} />
      )}
    </label>
  );
}

function move<T>(list: readonly T[], i: number, j: number): T[] {
  const out = [...list];
  [out[i], out[j]] = [out[j], out[i]];
  return out;
}

/** `onKeyDown` hears every key of the plan's fields: a stage written from the plan waits for the last of them. */
export function PlanEditor({ plan, band, edit, onKeyDown }: { plan: ScriptPlan; band: boolean; edit: (f: (p: ScriptPlan) => ScriptPlan) => void; onKeyDown: () => void }): ReactElement {
  const setChapter = (i: number, fields: Partial<PlanChapter>) => edit((p) => ({ ...p, boblar: p.boblar.map((b, k) => (k === i ? { ...b, ...fields } : b)) }));
  return (
    <div className="ss-reja" data-ss-reja-muharrir="" onKeyDown={onKeyDown}>
      <fieldset className="ss-sarlavhalar">
        <legend>{uiText('ssenariy.sarlavhalar')}</legend>
        {plan.sarlavhalar.map((t, i) => (
          <div key={i} className="ss-qator">
            <input type="radio" name="ss-sarlavha" checked={plan.tanlangan === i} disabled={band} onChange={() => edit((p) => ({ ...p, tanlangan: i }))} />
            <input
              type="text"
              maxLength={150}
              value={t}
              disabled={band}
              onChange={(e) => {
                const v = e.target.value;
                edit((p) => ({ ...p, sarlavhalar: p.sarlavhalar.map((x, k) => (k === i ? v : x)) }));
              }}
            />
          </div>
        ))}
      </fieldset>
      <Field label={uiText('ssenariy.hook')} value={plan.hook} max={1200} rows={3} band={band} attr="hook" set={(hook) => edit((p) => ({ ...p, hook }))} />
      <Field label={uiText('ssenariy.vada')} value={plan.vada} max={600} rows={2} band={band} set={(vada) => edit((p) => ({ ...p, vada }))} />

      <details className="ss-hikoya">
        <summary>{uiText('ssenariy.hikoya')}</summary>
        <p className="izoh">{uiText('ssenariy.hikoyaIzoh')}</p>
        <h4>{uiText('ssenariy.personajlar')}</h4>
        {plan.personajlar.map((h, i) => (
          <div key={i} className="ss-qator">
            <Field label={uiText('ssenariy.personajIsm')} value={h.ism} max={60} band={band} set={(ism) => edit((p) => ({ ...p, personajlar: p.personajlar.map((x, k) => (k === i ? { ...x, ism } : x)) }))} />
            <Field label={uiText('ssenariy.personajTasvir')} value={h.tasvir} max={300} band={band} set={(tasvir) => edit((p) => ({ ...p, personajlar: p.personajlar.map((x, k) => (k === i ? { ...x, tasvir } : x)) }))} />
          </div>
        ))}
        {plan.personajlar.length < maxPeople && (
          <button type="button" className="tugma" disabled={band} onClick={() => edit((p) => ({ ...p, personajlar: [...p.personajlar, { ism: '', tasvir: '' }] }))}>
            {uiText('ssenariy.personajQosh')}
          </button>
        )}
        <h4>{uiText('ssenariy.joylar')}</h4>
        {plan.joylar.map((j, i) => (
          <Field key={i} label={uiText('ssenariy.joy')} value={j} max={120} band={band} set={(v) => edit((p) => ({ ...p, joylar: p.joylar.map((x, k) => (k === i ? v : x)) }))} />
        ))}
        {plan.joylar.length < maxPlaces && (
          <button type="button" className="tugma" disabled={band} onClick={() => edit((p) => ({ ...p, joylar: [...p.joylar, ''] }))}>
            {uiText('ssenariy.joyQosh')}
          </button>
        )}
        <Field label={uiText('ssenariy.burilish')} value={plan.burilish} max={600} rows={2} band={band} set={(burilish) => edit((p) => ({ ...p, burilish }))} />
      </details>

      <h4>{uiText('ssenariy.boblar')}</h4>
      <ol className="ss-boblar">
        {plan.boblar.map((b, i) => (
          <li key={i} className="ss-bob" data-ss-bob={i}>
            <Field label={uiText('ssenariy.bobNom')} value={b.nom} max={120} band={band} attr="bobNom" set={(nom) => setChapter(i, { nom })} />
            <Field label={uiText('ssenariy.bobGoya')} value={b.goya} max={600} rows={2} band={band} set={(goya) => setChapter(i, { goya })} />
            <Field label={uiText('ssenariy.bobJoy')} value={b.joy} max={120} band={band} set={(joy) => setChapter(i, { joy })} />
            <div className="ss-bob-amallar">
              <button type="button" className="tugma" aria-label="↑" disabled={band || i === 0} onClick={() => edit((p) => ({ ...p, boblar: move(p.boblar, i, i - 1) }))}>
                ↑
              </button>
              <button type="button" className="tugma" aria-label="↓" disabled={band || i === plan.boblar.length - 1} onClick={() => edit((p) => ({ ...p, boblar: move(p.boblar, i, i + 1) }))}>
                ↓
              </button>
              <button type="button" className="tugma" aria-label="×" disabled={band || plan.boblar.length <= 1} onClick={() => edit((p) => ({ ...p, boblar: p.boblar.filter((_, k) => k !== i) }))}>
                ×
              </button>
            </div>
          </li>
        ))}
      </ol>
      {plan.boblar.length < maxChapters && (
        <button type="button" className="tugma" data-ss-bobqosh="" disabled={band} onClick={() => edit((p) => ({ ...p, boblar: [...p.boblar, { nom: '', goya: '', joy: '' }] }))}>
          {uiText('ssenariy.bobQosh')}
        </button>
      )}
      <Field label={uiText('ssenariy.xulosa')} value={plan.xulosa} max={1500} rows={3} band={band} set={(xulosa) => edit((p) => ({ ...p, xulosa }))} />
      <Field label={uiText('ssenariy.cta')} value={plan.cta} max={600} rows={2} band={band} set={(cta) => edit((p) => ({ ...p, cta }))} />
    </div>
  );
}
