// The sound panel of video and audio clips: volume, fades, speed, and for music its waveform with
// the start point, the fit to the video's end and ducking under the narration; a video's sound can
// become its own clip.
import { useEffect, useRef, type ReactElement } from 'react';
import { toMediaUrl } from '../../kopruk/buyruqlar/asos';
import { setClipSpeed, setClipTrimIn } from '../../project/tahrir/kesish';
import type { Amal } from '../holat/jurnal';
import { named } from '../holat/nomliAmallar';
import { resamplePeaks } from '../../project/tahrir/korinish';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { detachVideoAudio, fillMusicToEnd, moveToMusicTrack, setAudioLevels, setDucking } from '../../project/tahrir/ovoz';
import { uiText } from '../../matnlar';
import { Slider } from '../Surgich';
import { peakBinMs } from '../tepalar/tepalar';
import { usePeaks } from '../tepalar/usePeaks';
import type { Edit, InspectorPanel, PanelProps } from '../uskunaTurlari';

const soniya = (ms: number) => `${(ms / 1000).toFixed(1)} s`;

const waveWidth = 560;
const waveHeight = 56;

/** The source time under a point of the whole-file waveform (a share of its width). */
function sourceTimeAt(ulush: number, tepalarSoni: number): number {
  return Math.round(Math.min(1, Math.max(0, ulush)) * tepalarSoni * peakBinMs);
}

/** The whole music file's waveform: the part the clip plays is bright, its start marked; a press starts the music there. */
function MusicStart({ klip, url, tahrir }: { klip: Clip; url: string; tahrir: (f: Edit, nomi?: Amal) => void }): ReactElement | null {
  const tepalar = usePeaks(url);
  const kanva = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const g = kanva.current?.getContext('2d');
    if (!g || !tepalar || tepalar.length === 0) return;
    const jamiMs = tepalar.length * peakBinMs;
    const ustunlar = resamplePeaks(tepalar, 0, 1, (waveWidth * 1000) / jamiMs, 0, waveWidth);
    const bosh = (klip.kesim / jamiMs) * waveWidth;
    const oxir = ((klip.kesim + klip.davomiylik * klip.tezlik) / jamiMs) * waveWidth;
    g.clearRect(0, 0, waveWidth, waveHeight);
    g.fillStyle = 'rgba(127, 127, 127, 0.12)';
    g.fillRect(0, 0, waveWidth, waveHeight);
    for (let x = 0; x < ustunlar.length; x++) {
      const yarim = Math.max(0.5, (ustunlar[x] / 255) * (waveHeight / 2 - 2));
      g.fillStyle = x >= bosh && x < oxir ? 'rgba(124, 108, 255, 0.95)' : 'rgba(150, 150, 160, 0.45)';
      g.fillRect(x, waveHeight / 2 - yarim, 1, yarim * 2);
    }
    g.fillStyle = '#ffd83d';
    g.fillRect(Math.min(waveWidth - 2, Math.round(bosh)), 0, 2, waveHeight);
  }, [tepalar, klip.kesim, klip.davomiylik, klip.tezlik]);
  if (tepalar === undefined) return <p className="izoh">{uiText('ovoz.tolqinKutilmoqda')}</p>;
  if (tepalar === null || tepalar.length === 0) return null;
  return (
    <canvas
      ref={kanva}
      className="m-musiqa-tolqin"
      data-musiqa-tolqin=""
      width={waveWidth}
      height={waveHeight}
      title={uiText('ovoz.boshlanishIzoh')}
      aria-label={uiText('ovoz.boshlanishIzoh')}
      onPointerDown={(e) => {
        const b = e.currentTarget.getBoundingClientRect();
        const ms = sourceTimeAt((e.clientX - b.left) / b.width, tepalar.length);
        tahrir((l) => setClipTrimIn(l, klip.id, ms), named('kesim', klip.id, ms));
      }}
    />
  );
}

/** Whether any narration track holds a sound clip for the music to duck under. */
function hasNarration(loyiha: ProjectDoc): boolean {
  const diktor = new Set(loyiha.yolaklar.filter((y) => y.tur === 'ovoz').map((y) => y.id));
  return loyiha.kliplar.some((k) => k.turi === 'ovoz' && diktor.has(k.yolakId));
}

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
        saqla={(v) => tahrir((l) => setClipSpeed(l, klip.id, v), { tur: 'tezlik', id: klip.id, tezlik: v })}
      />
      {musiqa && (
        <>
          {yol !== null && toMediaUrl(yol) !== null && <MusicStart klip={klip} url={toMediaUrl(yol)!} tahrir={tahrir} />}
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
          {loyiha.pasayish.yoqiq && !hasNarration(loyiha) && <p className="izoh">{uiText('ovoz.pasayishDiktorYoq')}</p>}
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
