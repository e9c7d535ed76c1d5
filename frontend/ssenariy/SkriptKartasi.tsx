// The script card: its figures and warnings and the editable script.
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';
import { editScript, scriptCardFigures, scriptFromOldPlan } from './ekran';
import type { ScriptWork } from './ish';

export function ScriptCard({ work, band, edit }: { work: ScriptWork; band: boolean; edit: (f: (w: ScriptWork) => ScriptWork) => void }): ReactElement {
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
        onChange={(e) => {
          const text = e.target.value;
          edit((w) => editScript(w, text));
        }}
      />
    </div>
  );
}
