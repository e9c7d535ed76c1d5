// An audio clip's waveform, drawn from the file's peaks over the source span the clip plays.
import { useEffect, useRef, type ReactElement } from 'react';
import { resamplePeaks } from '../project/tahrir/korinish';
import type { Clip } from '../project/turlar';
import { usePeaks } from './tepalar/usePeaks';

// Longer clips draw their first part only; a canvas has a size limit.
const widestCanvas = 8192;

export function Waveform({ klip, url, eni, zoom }: { klip: Clip; url: string; eni: number; zoom: number }): ReactElement | null {
  const tepalar = usePeaks(url);
  const kanva = useRef<HTMLCanvasElement>(null);
  const w = Math.max(1, Math.min(widestCanvas, Math.floor(eni)));
  useEffect(() => {
    const c = kanva.current;
    if (!c || !tepalar) return;
    const h = c.height;
    const g = c.getContext('2d');
    if (!g) return;
    g.clearRect(0, 0, w, h);
    g.fillStyle = 'rgba(255,255,255,0.55)';
    const ustunlar = resamplePeaks(tepalar, klip.kesim, klip.tezlik, zoom, 0, w);
    for (let x = 0; x < ustunlar.length; x++) {
      const yarim = Math.max(0.5, (ustunlar[x] / 255) * (h / 2 - 1));
      g.fillRect(x, h / 2 - yarim, 1, yarim * 2);
    }
  }, [tepalar, klip.kesim, klip.tezlik, zoom, w]);
  if (!tepalar) return null;
  return <canvas ref={kanva} className="t-toklin" data-toklin="" width={w} height={40} style={{ width: w }} />;
}
