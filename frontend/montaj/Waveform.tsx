// An audio clip's waveform, drawn from the file's peaks over the source span the clip plays, in
// tiles side by side: a single canvas has a size limit, a long clip needs its whole width.
import { useEffect, useRef, type ReactElement } from 'react';
import { uiText } from '../matnlar';
import { resamplePeaks } from '../project/tahrir/korinish';
import type { Clip } from '../project/turlar';
import { isSoundTooManyChannels, isSoundUnreadable, usePeaks } from './tepalar/usePeaks';

const waveformTilePx = 4096;

/** The tiles [first column, width] that cover a clip `eni` pixels wide. */
function waveformTiles(eni: number): [number, number][] {
  const jami = Math.max(1, Math.floor(eni));
  const tiles: [number, number][] = [];
  for (let x = 0; x < jami; x += waveformTilePx) tiles.push([x, Math.min(waveformTilePx, jami - x)]);
  return tiles;
}

function Tile({ tepalar, klip, zoom, x, w }: { tepalar: Uint8Array; klip: Clip; zoom: number; x: number; w: number }): ReactElement {
  const kanva = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const c = kanva.current;
    const g = c?.getContext('2d');
    if (!c || !g) return;
    const h = c.height;
    g.clearRect(0, 0, w, h);
    g.fillStyle = 'rgba(255,255,255,0.55)';
    const ustunlar = resamplePeaks(tepalar, klip.kesim, klip.tezlik, zoom, x, w);
    for (let i = 0; i < ustunlar.length; i++) {
      const yarim = Math.max(0.5, (ustunlar[i] / 255) * (h / 2 - 1));
      g.fillRect(i, h / 2 - yarim, 1, yarim * 2);
    }
  }, [tepalar, klip.kesim, klip.tezlik, zoom, x, w]);
  return <canvas ref={kanva} className="t-toklin" data-toklin="" width={w} height={40} style={{ left: x, width: w }} />;
}

export function Waveform({ klip, url, eni, zoom }: { klip: Clip; url: string; eni: number; zoom: number }): ReactElement | null {
  const tepalar = usePeaks(url);
  if (tepalar === null && isSoundUnreadable(url)) {
    const matn = uiText(isSoundTooManyChannels(url) ? 'pleyer.klipKanallarKop' : 'pleyer.oqilmadi');
    return (
      <span className="t-toklin-xato" data-ovoz-oqilmadi={isSoundTooManyChannels(url) ? 'kanallar' : ''} title={matn}>
        {matn}
      </span>
    );
  }
  if (!tepalar) return null;
  return (
    <>
      {waveformTiles(eni).map(([x, w]) => (
        <Tile key={x} tepalar={tepalar} klip={klip} zoom={zoom} x={x} w={w} />
      ))}
    </>
  );
}
