// The script card: its figures and warnings and the editable script; the table of its sections with
// a write or rewrite of each.
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';
import { scriptMeasure } from './bolimlar';
import { editScript, mss, scriptCardFigures, scriptFromOldPlan } from './ekran';
import type { StageButton } from './ekranTurlari';
import type { ScriptWork } from './ish';

/** `onKeyDown` hears the script field's keys: a run that reads the script waits for the last of them. */
export function ScriptCard({ work, band, edit, onKeyDown }: { work: ScriptWork; band: boolean; edit: (f: (w: ScriptWork) => ScriptWork) => void; onKeyDown: () => void }): ReactElement {
  const { hisob, ogoh } = scriptCardFigures(work);
  return (
    <div className="ss-skript" data-ss-skript="">
      <p className="ss-hisob" data-ss-hisob="">
        {hisob}
      </p>
      {ogoh !== null && <p className="ogoh">{ogoh}</p>}
      {scriptFromOldPlan(work) && <p className="ogoh" data-ss-eskireja="">{uiText('ssenariy.eskiReja')}</p>}
      {work.kesildi && <p className="ogoh">{uiText('ssenariy.tolaEmas')}</p>}
      <textarea
        data-ss-skript-matn=""
        rows={16}
        value={work.skript}
        placeholder={uiText('ssenariy.skriptJoy')}
        disabled={band}
        onKeyDown={onKeyDown}
        onChange={(e) => {
          const text = e.target.value;
          edit((w) => editScript(w, text));
        }}
      />
    </div>
  );
}

/** Each section's size and spoken time against the target; a headed section can be written or rewritten alone. */
export function SectionTable({ work, tugma }: { work: ScriptWork; tugma: StageButton }): ReactElement | null {
  const m = scriptMeasure(work.skript, work.reja, work.sozlama.davomiylik, work.sozlama.til);
  if (work.skript.trim() === '' || m.bolimlar.length === 0) return null;
  const size = (son: number) => uiText(m.birlik === 'soz' ? 'ssenariy.sozlar' : 'ssenariy.belgilar', { son });
  let headed = 0;
  return (
    <>
      <table className="ss-jadval" data-ss-jadval="">
        <thead>
          <tr>
            <th>{uiText('ssenariy.bolim')}</th>
            <th>{uiText(m.birlik === 'soz' ? 'ssenariy.sozlar' : 'ssenariy.belgilar', { son: '' }).trim()}</th>
            <th>{uiText('ssenariy.vaqt')}</th>
            <th />
          </tr>
        </thead>
        <tbody>
          {m.bolimlar.map((b, i) => {
            const bob = b.sarlavha !== '' ? headed++ : null;
            return (
              <tr key={i} className={b.yoq ? 'ss-yoq' : undefined} data-ss-jadval-bob={bob ?? undefined}>
                <td>
                  {b.sarlavha || uiText('ssenariy.sarlavhasiz')}
                  {b.yoq && <span className="izoh"> · {uiText('ssenariy.yozilmagan')}</span>}
                </td>
                <td>{b.yoq ? '—' : size(b.hajm)}</td>
                <td>{b.yoq ? '—' : mss(b.soniya)}</td>
                <td>
                  {bob !== null && tugma({ qadam: 'bob', bob }, uiText(b.yoq ? 'ssenariy.bobYoz' : 'ssenariy.bobQayta'), false, `bob-${bob}`)}
                </td>
              </tr>
            );
          })}
        </tbody>
        <tfoot>
          <tr>
            <th>{uiText('ssenariy.jami')}</th>
            <td>{size(m.jami)}</td>
            <td>{mss(m.soniya)}</td>
            <td className="izoh">{uiText('ssenariy.maqsad', { vaqt: mss(m.maqsad) })}</td>
          </tr>
        </tfoot>
      </table>
      <p className="izoh">{uiText(m.birlik === 'soz' ? 'ssenariy.hajmIzohEn' : 'ssenariy.hajmIzoh')}</p>
    </>
  );
}
