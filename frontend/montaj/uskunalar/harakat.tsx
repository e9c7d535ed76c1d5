// The motion panel of pictures and videos: preset cards with moving previews, strength and easing,
// presets laid in turn over every picture, and removing them all.
import { RotateCcw } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import { toMediaUrl } from '../../kopruk/buyruqlar/asos';
import type { MotionPreset } from '../../project/turlar';
import { elementCatalogue } from '../../render/katalog';
import { uiText } from '../../matnlar';
import { MotionCards } from '../HarakatKartalari';
import { applyMotionsInTurn, removeMotions } from '../holat/harakatlar';
import { setMotionPreset } from '../holat/kadrTahrir';
import { Slider } from '../Surgich';
import type { InspectorPanel, PanelProps } from '../uskunaTurlari';

export const defaultMotionStrength = 0.12;

function MotionPanel({ klip, tahrir, jonli, faylYoli }: PanelProps): ReactElement {
  const h = klip.harakat;
  const [navbat, setNavbat] = useState<string[]>([]);
  const [davr, setDavr] = useState(0);
  const urgu = h !== null && elementCatalogue.harakat.get(h.id)?.toifa === 'urgu';
  const qoy = (yangi: Partial<MotionPreset>) => (h ? { ...h, ...yangi } : null);
  const yol = klip.turi === 'rasm' ? faylYoli(klip) : null;
  const hammaga: MotionPreset[] = navbat.length > 0 ? navbat.map((id) => ({ ...(h ?? { kuch: defaultMotionStrength }), id })) : h ? [h] : [];
  return (
    <>
      <div className="maydon">
        <span>{uiText('harakat.tur')}</span>
        <MotionCards
          harakat={h}
          kuch={h?.kuch ?? defaultMotionStrength}
          yumshoq={h?.yumshoq}
          rasm={yol ? toMediaUrl(yol) : null}
          navbat={navbat}
          davr={davr}
          tanla={(id) => tahrir((l) => setMotionPreset(l, klip.id, id === null ? null : { id, kuch: h?.kuch ?? defaultMotionStrength, ...(h?.yumshoq ? { yumshoq: h.yumshoq } : {}) }))}
          belgila={(id) => setNavbat((n) => (n.includes(id) ? n.filter((x) => x !== id) : [...n, id]))}
        />
        <button type="button" className="tugma" data-harakat-qayta="" onClick={() => setDavr((d) => d + 1)}>
          <RotateCcw size={14} /> {uiText('harakat.yangilash')}
        </button>
      </div>
      {h && (
        <Slider
          nom={uiText('harakat.kuch')}
          qiymat={h.kuch}
          min={0}
          max={1}
          qadam={0.01}
          korinish={(v) => `${Math.round(v * 100)}%`}
          jonli={(v) => jonli((l) => setMotionPreset(l, klip.id, qoy({ kuch: v })))}
          saqla={(v) => tahrir((l) => setMotionPreset(l, klip.id, qoy({ kuch: v })))}
        />
      )}
      {h && (
        <label className="maydon">
          <span>{uiText('harakat.yumshoq')}</span>
          <select
            value={h.yumshoq ?? ''}
            disabled={urgu}
            onChange={(e) => {
              const y = e.target.value as '' | 'yumshoq' | 'sekinlashib';
              const { yumshoq: _eski, ...qolgan } = h;
              tahrir((l) => setMotionPreset(l, klip.id, y === '' ? qolgan : { ...qolgan, yumshoq: y }));
            }}
          >
            <option value="">{uiText('harakat.egri.tekis')}</option>
            <option value="yumshoq">{uiText('harakat.egri.yumshoq')}</option>
            <option value="sekinlashib">{uiText('harakat.egri.sekinlashib')}</option>
          </select>
          {urgu && <small className="izoh">{uiText('harakat.yumshoqUrgu')}</small>}
        </label>
      )}
      <div className="m-guruh">
        <button type="button" className="tugma" title={uiText('harakat.hammagaIzoh')} disabled={hammaga.length === 0} data-harakat-hammaga="" onClick={() => tahrir((l) => applyMotionsInTurn(l, hammaga))}>
          {uiText('harakat.hammaga')}
        </button>
        <button type="button" className="tugma" onClick={() => tahrir(removeMotions)}>
          {uiText('harakat.olish')}
        </button>
      </div>
    </>
  );
}

const panel: InspectorPanel = {
  id: 'harakat',
  nom: uiText('uskuna.harakat'),
  tartib: 3,
  kerakmi: (k) => k.turi === 'rasm' || k.turi === 'video',
  Panel: MotionPanel,
};
export default panel;
