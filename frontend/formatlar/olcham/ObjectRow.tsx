// One object of the size-comparison list: name, size with its unit, measure, source, note and
// picture description, the confirmation box, a scale bar and the object's problems.
import { useState, type ReactElement } from 'react';
import { uiText } from '../../matnlar';
import { convertSize, convertToUnit, formatMetricLength, metricUnits, pickMetricUnit, type MetricUnit } from '../../render/olcham/birlik';
import type { SizeObjectFields } from './tahrir';
import { sizeLimits, sizeMeasures, sizeSources, type SizeObject, type SizeProblem } from './turlar';
import { TextSelect } from '../Tanlovlar';
import { useTypingSettled } from '../../ui/useTypingSettled';
import { LimitedInput, LimitedTextarea } from '../../ui/LimitedText';

export interface ObjectRowProps {
  n: number;
  obyekt: SizeObject;
  til: string;
  /** The list's smallest and largest sizes, for the scale bar. */
  oraliq: { min: number; max: number } | null;
  muammolar: readonly SizeProblem[];
  band: boolean;
  ozgar: (fields: SizeObjectFields) => void;
  ochir: () => void;
  /** Rewrites the object with the AI. */
  qayta: () => void;
}

function barWidth(size: number, r: { min: number; max: number } | null): number {
  if (!(size > 0) || r === null) return 0;
  if (r.max <= r.min) return 1;
  return 0.06 + 0.94 * (Math.log(size / r.min) / Math.log(r.max / r.min));
}

export function problemText(p: SizeProblem): string {
  if (p.ai) return p.muammo;
  return uiText(`ol.ki.${p.kod}`, { iqtibos: p.iqtibos });
}

export function ObjectRow(p: ObjectRowProps): ReactElement {
  const o = p.obyekt;
  const [birlik, setBirlik] = useState<MetricUnit>(pickMetricUnit(o.olcham));
  const tinch = useTypingSettled();
  const jiddiy = p.muammolar.some((m) => m.jiddiy);
  const klass = ['qz-savol', 'ol-obyekt', o.tasdiq ? 'tasdiq' : '', jiddiy ? 'jiddiy' : ''].filter(Boolean).join(' ');
  const sizeText = o.olcham > 0 ? String(convertToUnit(o.olcham, birlik)) : '';
  return (
    <li className={klass} data-obyekt={o.id}>
      <div className="qz-amallar">
        <b>{p.n}</b>
        <span className="izoh">{o.id}</span>
        {jiddiy && (
          <span className="ol-nishon jiddiy" data-jiddiy="">
            {uiText('qz.jiddiy')}
          </span>
        )}
        {o.manba !== 'aniq' && <span className="ol-nishon">{uiText(`ol.manba.${o.manba}`)}</span>}
        <label className="ol-tasdiq">
          <input
            type="checkbox"
            checked={o.tasdiq}
            disabled={p.band || !(o.olcham > 0)}
            onChange={(e) => p.ozgar({ tasdiq: e.target.checked })}
            data-tasdiq=""
          />
          {uiText(o.tasdiq ? 'ol.tasdiqlandi' : 'ol.tasdiqla')}
        </label>
        <button type="button" className="tugma" disabled={p.band} onMouseDown={tinch.onMouseDown} onClick={tinch.harakat('qayta', () => p.qayta())} data-ai-qayta="">{uiText('qz.qayta')}</button>
        <button type="button" className="tugma" disabled={p.band} onClick={p.ochir} data-ochir="">{uiText('ol.ochir')}</button>
      </div>
      <div className="ol-qator">
        <label className="maydon">
          <span>{uiText('ol.nom')}</span>
          <LimitedInput value={o.nom} limit={sizeLimits.nom} disabled={p.band} onKeyDown={tinch.onKeyDown} onText={(nom) => p.ozgar({ nom })} data-nom="" />
        </label>
        <label className="maydon">
          <span>{uiText('ol.olcham')}</span>
          <span className="ol-olcham-ichi">
            <input
              key={`${o.olcham}-${birlik}`}
              type="number"
              min={0}
              step="any"
              defaultValue={sizeText}
              disabled={p.band}
              onBlur={(e) => {
                const v = Number(e.target.value.replace(',', '.'));
                const m = e.target.value.trim() === '' || !Number.isFinite(v) ? 0 : convertSize(v, birlik);
                if (m !== o.olcham) p.ozgar({ olcham: m });
              }}
              data-olcham=""
            />
            <select aria-label={uiText('ol.birlik')} value={birlik} disabled={p.band} onChange={(e) => setBirlik(e.target.value as MetricUnit)} data-birlik="">
              {metricUnits.map((u) => (
                <option key={u} value={u}>{u}</option>
              ))}
            </select>
          </span>
        </label>
        <TextSelect label={uiText('ol.olchov')} value={o.olchov} choices={sizeMeasures} nom={(c) => uiText(`ol.olchov.${c}`)} disabled={p.band} onChange={(v) => p.ozgar({ olchov: v })} data="olchov" />
        <TextSelect label={uiText('ol.manba')} value={o.manba} choices={sizeSources} nom={(c) => uiText(`ol.manba.${c}`)} disabled={p.band} onChange={(v) => p.ozgar({ manba: v })} data="manba" />
      </div>
      <div className="ol-chiziq">
        <span style={{ width: `${Math.round(barWidth(o.olcham, p.oraliq) * 100)}%` }} />
        <small>{formatMetricLength(o.olcham, p.til)}</small>
      </div>
      <label>
        {uiText('ol.izoh')}
        <LimitedTextarea rows={2} value={o.izoh} limit={sizeLimits.izoh} disabled={p.band} onKeyDown={tinch.onKeyDown} onText={(izoh) => p.ozgar({ izoh })} data-izoh="" />
      </label>
      <details className="qz-rasm">
        <summary>{uiText('ol.rasm')}</summary>
        <LimitedTextarea rows={2} value={o.rasm} limit={sizeLimits.rasm} disabled={p.band} onKeyDown={tinch.onKeyDown} onText={(rasm) => p.ozgar({ rasm })} data-rasm="" />
      </details>
      {p.muammolar.length > 0 && (
        <ul className="qz-belgilar" data-muammolar="">
          {p.muammolar.map((m, i) => (
            <li key={i} className={m.jiddiy ? 'xato' : 'izoh'} data-kod={m.kod}>
              <span className="ol-nishon" data-topdi={m.ai ? 'ai' : 'dastur'}>
                {uiText(m.ai ? 'qz.aiTopdi' : 'qz.dasturTopdi')}
              </span>{' '}
              <b>{uiText(`ol.k.${m.kod}`)}</b> {problemText(m)}
              {m.olcham !== undefined && (
                <button type="button" className="tugma" disabled={p.band} onClick={() => p.ozgar({ olcham: m.olcham })}>
                  {uiText('ol.qolla', { olcham: formatMetricLength(m.olcham, p.til) })}
                </button>
              )}
            </li>
          ))}
        </ul>
      )}
    </li>
  );
}
