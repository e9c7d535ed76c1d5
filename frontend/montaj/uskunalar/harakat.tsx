// The motion panel of pictures and videos: the preset, its strength and easing, and the preset
// for every picture at once.
import type { ReactElement } from 'react';
import { isTrackLocked } from '../../project/tahrir/asos';
import type { MotionPreset, ProjectDoc } from '../../project/turlar';
import { elementCatalogue, listMotions } from '../../render/katalog';
import { uiText } from '../../matnlar';
import { setMotionPreset } from '../holat/kadrTahrir';
import { Slider } from '../Surgich';
import type { InspectorPanel, PanelProps } from '../uskunaTurlari';

export const defaultMotionStrength = 0.12;

/** Sets the preset (or none) on every unlocked picture and video clip. */
function onEveryPicture(l: ProjectDoc, harakat: MotionPreset | null): ProjectDoc {
  let natija = l;
  for (const k of l.kliplar) {
    if ((k.turi === 'rasm' || k.turi === 'video') && !isTrackLocked(l, k.yolakId)) natija = setMotionPreset(natija, k.id, harakat);
  }
  return natija;
}

function MotionPanel({ klip, tahrir, jonli }: PanelProps): ReactElement {
  const h = klip.harakat;
  const harakatlar = listMotions(elementCatalogue);
  const notanish = h !== null && !harakatlar.some((m) => m.id === h.id);
  const qoy = (yangi: Partial<MotionPreset>) => (h ? { ...h, ...yangi } : null);
  return (
    <>
      <label className="maydon">
        <span>{uiText('harakat.tur')}</span>
        <select
          value={h?.id ?? ''}
          data-harakat=""
          onChange={(e) => {
            const id = e.target.value;
            tahrir((l) => setMotionPreset(l, klip.id, id === '' ? null : { id, kuch: h?.kuch ?? defaultMotionStrength, ...(h?.yumshoq ? { yumshoq: h.yumshoq } : {}) }));
          }}
        >
          <option value="">{uiText('harakat.yoq')}</option>
          {notanish && <option value={h.id}>{uiText('harakat.notanish')}</option>}
          {(['sokin', 'urgu'] as const).map((toifa) => (
            <optgroup key={toifa} label={uiText(`harakat.toifa.${toifa}`)}>
              {harakatlar
                .filter((m) => (m.toifa ?? 'sokin') === toifa)
                .map((m) => (
                  <option key={m.id} value={m.id}>
                    {m.nom}
                  </option>
                ))}
            </optgroup>
          ))}
        </select>
      </label>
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
        </label>
      )}
      <div className="m-guruh">
        <button type="button" className="tugma" title={uiText('harakat.hammagaIzoh')} disabled={!h} onClick={() => tahrir((l) => onEveryPicture(l, h))}>
          {uiText('harakat.hammaga')}
        </button>
        <button type="button" className="tugma" onClick={() => tahrir((l) => onEveryPicture(l, null))}>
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
