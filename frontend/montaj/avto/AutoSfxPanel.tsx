// "Avtomatik SFX": the mode (choosing one places the sounds anew), the count, the volume and a
// fresh mix in the current mode.
import { Shuffle } from 'lucide-react';
import { useEffect, useState, type ReactElement } from 'react';
import type { ProjectDoc } from '../../project/turlar';
import { catalogueRuntime } from '../../render/katalog';
import { uiText } from '../../matnlar';
import type { Edit, Operation } from '../useEditorState';
import { isAutoSound, placeAutoSfx, setAutoSfxVolume, type AutoSfxMode } from './avtoSfx';
import { MediaAction } from '../MediaAmal';

export interface AutoSfxPanelProps {
  loyiha: ProjectDoc;
  tahrir: (f: Edit) => void;
  /** Runs an operation on the project as it is now, as one edit, and answers its report. */
  amal: <R extends { loyiha: ProjectDoc }>(f: Operation<R>) => R;
  xabar: (matn: string) => void;
}

const modes: AutoSfxMode[] = ['aqlli', 'kamroq', 'yoq'];

export function AutoSfxPanel(p: AutoSfxPanelProps): ReactElement {
  const rejim = p.loyiha.avtoSfx.rejim;
  const son = p.loyiha.kliplar.filter(isAutoSound).length;
  const [balandlik, setBalandlik] = useState(p.loyiha.avtoSfx.balandlik);
  useEffect(() => setBalandlik(p.loyiha.avtoSfx.balandlik), [p.loyiha.avtoSfx.balandlik]);

  const joyla = (r: AutoSfxMode) => {
    const o = { rejim: r, yolakNomi: uiText('avto.yolak'), ovozlar: catalogueRuntime.ovozlar };
    const natija = p.amal((l) => {
      const x = placeAutoSfx(l, o);
      return x.qulf ? { ...x, loyiha: l } : x;
    });
    if (natija.qulf) p.xabar(uiText('avto.qulf'));
  };

  return (
    <div className="mp-blok" data-avto-sfx="">
      <strong className="mp-sarlavha">{uiText('avto.sarlavha')}</strong>
      <div className="mp-tugmalar" role="radiogroup">
        {modes.map((r) => (
          <button
            key={r}
            type="button"
            role="radio"
            aria-checked={rejim === r}
            className={rejim === r ? 'mp-tur faol' : 'mp-tur'}
            title={uiText(`avto.izoh.${r}`)}
            data-avto-rejim={r}
            onClick={() => r !== rejim && joyla(r)}
          >
            {uiText(`avto.rejim.${r}`)}
          </button>
        ))}
      </div>
      {rejim !== 'yoq' && (
        <>
          <p className="mp-bosh-matn" data-avto-son={son}>
            {son > 0 ? uiText('avto.son', { son }) : uiText('avto.bosh')}
          </p>
          <label className="mp-maydon">
            <span>{uiText('avto.balandlik', { foiz: Math.round(balandlik * 100) })}</span>
            <input
              type="range"
              min={0.05}
              max={1.5}
              step={0.05}
              value={balandlik}
              onChange={(e) => setBalandlik(Number(e.target.value))}
              onPointerUp={() => p.tahrir((l) => setAutoSfxVolume(l, balandlik))}
              onKeyUp={() => p.tahrir((l) => setAutoSfxVolume(l, balandlik))}
            />
          </label>
          <MediaAction ikonka={Shuffle} matn={uiText('avto.aralash')} title={uiText('avto.aralashIzoh')} onClick={() => joyla(rejim)} />
        </>
      )}
    </div>
  );
}
