// The sound panel of video and audio clips: volume, fades, speed, and for music the fit to the
// video's end and ducking under the narration; a video's sound can become its own clip.
import type { ReactElement } from 'react';
import { setClipSpeed } from '../../project/tahrir/kesish';
import { detachVideoAudio, fillMusicToEnd, moveToMusicTrack, setAudioLevels, setDucking } from '../../project/tahrir/ovoz';
import { uiText } from '../../matnlar';
import { Slider } from '../Surgich';
import type { InspectorPanel, PanelProps } from '../uskunaTurlari';

const soniya = (ms: number) => `${(ms / 1000).toFixed(1)} s`;

function SoundPanel({ klip, loyiha, tahrir, jonli, faylYoli }: PanelProps): ReactElement {
  const yolak = loyiha.yolaklar.find((y) => y.id === klip.yolakId);
  const musiqa = yolak?.tur === 'musiqa';
  const daraja = (k: 'balandlik' | 'fadeKirish' | 'fadeChiqish', nom: string, max: number, qadam: number, kor: (v: number) => string) => (
    <Slider
      key={k}
      nom={nom}
      belgi={k}
      qiymat={klip[k]}
      min={0}
      max={max}
      qadam={qadam}
      korinish={kor}
      jonli={(v) => jonli((l) => setAudioLevels(l, klip.id, { [k]: v }))}
      saqla={(v) => tahrir((l) => setAudioLevels(l, klip.id, { [k]: v }))}
    />
  );
  const yol = faylYoli(klip);
  return (
    <>
      <h2>{uiText('ovoz.klipOvozi')}</h2>
      {daraja('balandlik', uiText('ovoz.balandlik'), 2, 0.05, (v) => `${Math.round(v * 100)}%`)}
      <div className="u-ikki">
        {daraja('fadeKirish', uiText('ovoz.fadeKirish'), Math.min(10000, klip.davomiylik), 100, soniya)}
        {daraja('fadeChiqish', uiText('ovoz.fadeChiqish'), Math.min(10000, klip.davomiylik), 100, soniya)}
      </div>
      <Slider
        nom={uiText('ovoz.tezlik')}
        izoh={uiText('ovoz.tezlikIzoh')}
        qiymat={klip.tezlik}
        min={0.25}
        max={4}
        qadam={0.05}
        korinish={(v) => `${v.toFixed(2)}×`}
        jonli={(v) => jonli((l) => setClipSpeed(l, klip.id, v))}
        saqla={(v) => tahrir((l) => setClipSpeed(l, klip.id, v))}
      />
      {musiqa && (
        <>
          <button type="button" className="tugma" title={uiText('ovoz.moslashIzoh')} onClick={() => tahrir((l) => fillMusicToEnd(l, klip.id))}>
            {uiText('ovoz.moslash')}
          </button>
          <label className="belgila" title={uiText('ovoz.pasayishIzoh')}>
            <input type="checkbox" checked={loyiha.pasayish.yoqiq} onChange={(e) => tahrir((l) => setDucking(l, { yoqiq: e.target.checked }))} /> {uiText('ovoz.pasayish')}
          </label>
          {loyiha.pasayish.yoqiq && (
            <Slider
              nom={uiText('ovoz.pasayishKuch', { foiz: Math.round(loyiha.pasayish.kuch * 100) })}
              qiymat={loyiha.pasayish.kuch}
              min={0.1}
              max={1}
              qadam={0.05}
              korinish={() => ''}
              jonli={(v) => jonli((l) => setDucking(l, { kuch: v }))}
              saqla={(v) => tahrir((l) => setDucking(l, { kuch: v }))}
            />
          )}
        </>
      )}
      {klip.turi === 'video' && !klip.jim && yol !== null && (
        <button type="button" className="tugma" title={uiText('ovoz.ajratIzoh')} onClick={() => tahrir((l) => detachVideoAudio(l, klip.id, yol, uiText('yolakTur.ovoz')).loyiha)}>
          {uiText('ovoz.ajrat')}
        </button>
      )}
      {klip.turi === 'ovoz' && !musiqa && (
        <button type="button" className="tugma" title={uiText('ovoz.otkazIzoh')} onClick={() => tahrir((l) => moveToMusicTrack(l, klip.id, uiText('musiqa.yolak')))}>
          {uiText('ovoz.otkaz')}
        </button>
      )}
    </>
  );
}

const panel: InspectorPanel = {
  id: 'ovoz',
  nom: uiText('uskuna.ovoz'),
  tartib: 4,
  kerakmi: (k) => k.turi === 'video' || k.turi === 'ovoz',
  Panel: SoundPanel,
};
export default panel;
