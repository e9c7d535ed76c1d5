// The inspector of a selected transition: its kind and length, the same or random transitions on
// every joint of the track, removing it, and whether the playhead loops over it.
import { Trash2 } from 'lucide-react';
import type { ReactElement } from 'react';
import { findTransitions, makeRandomPicker, removeTransition, setTrackTransitions, setTransition } from '../project/tahrir/otish';
import type { ProjectDoc } from '../project/turlar';
import { elementCatalogue, listTransitions } from '../render/katalog';
import { uiText } from '../matnlar';
import { NumberField } from './Surgich';
import type { Edit } from './uskunaTurlari';

export interface TransitionPanelProps {
  loyiha: ProjectDoc;
  /** The clip after the joint. */
  klipId: string;
  tahrir: (f: Edit) => void;
  kuzat: boolean;
  setKuzat: (v: boolean) => void;
}

export function TransitionPanel({ loyiha, klipId, tahrir, kuzat, setKuzat }: TransitionPanelProps): ReactElement | null {
  const klip = loyiha.kliplar.find((k) => k.id === klipId);
  const info = findTransitions(loyiha.kliplar).find((t) => t.klipId === klipId);
  if (!klip || !klip.otish || !info) return null;
  const otish = klip.otish;
  const turlar = listTransitions(elementCatalogue);
  const notanish = !turlar.some((t) => t.id === otish.id);
  const ids = turlar.map((t) => t.id);
  return (
    <div className="m-xus-ichi" data-otish-panel="">
      <h2>{uiText('otish.sarlavha')}</h2>
      <label className="maydon">
        <span>{uiText('otish.tur')}</span>
        <select value={otish.id} onChange={(e) => tahrir((l) => setTransition(l, klipId, { id: e.target.value }))}>
          {notanish && <option value={otish.id}>{uiText('otish.notanish')}</option>}
          {(['yumshoq', 'dinamik', 'effektli'] as const).map((toifa) => (
            <optgroup key={toifa} label={uiText(`otish.toifa.${toifa}`)}>
              {turlar
                .filter((t) => t.toifa === toifa)
                .map((t) => (
                  <option key={t.id} value={t.id}>
                    {t.nom}
                  </option>
                ))}
            </optgroup>
          ))}
        </select>
      </label>
      <NumberField
        nom={uiText('otish.uzunlik')}
        qiymat={otish.davomiylik / 1000}
        qadam={0.1}
        min={0.1}
        max={3}
        saqla={(s) => tahrir((l) => setTransition(l, klipId, { davomiylik: s * 1000 }))}
      />
      {info.davomiylik < otish.davomiylik && <p className="izoh">{uiText('otish.qisqardi', { s: (info.davomiylik / 1000).toFixed(1) })}</p>}
      <label className="belgila">
        <input type="checkbox" checked={kuzat} onChange={(e) => setKuzat(e.target.checked)} /> {uiText('otish.jonli')}
      </label>
      <button type="button" className="tugma" onClick={() => tahrir((l) => setTrackTransitions(l, klip.yolakId, () => otish.id, otish.davomiylik))}>
        {uiText('otish.hammaga')}
      </button>
      <button type="button" className="tugma" onClick={() => tahrir((l) => setTrackTransitions(l, klip.yolakId, makeRandomPicker(ids), otish.davomiylik))}>
        {uiText('otish.hammagaTasodifiy')}
      </button>
      <button type="button" className="tugma xavfli" onClick={() => tahrir((l) => removeTransition(l, klipId))}>
        <Trash2 size={14} /> {uiText('otish.ochir')}
      </button>
    </div>
  );
}
