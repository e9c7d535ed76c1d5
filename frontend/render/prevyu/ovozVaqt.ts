// Pure timing of the preview's sound: where a decoded buffer falls on the timeline, and the
// playback clock read from the audio context.
import { msdan, sekunddan, type Ms, type Seconds } from '../../project/birlik';
import type { AudioLayer } from '../reja/turlar';

export const lookAheadS = 1.5;
export const startDelayS = 0.08;
export const tickMs = 50;
export const marginS = 0.05;
export const stallLimitMs = 500;
export const maxExtrapolationS = 0.1;

/** The timeline ms of a source time (seconds) within a layer. */
export function sourceToTimelineMs(layer: Pick<AudioLayer, 'boshlanish' | 'kesim' | 'tezlik'>, soniya: Seconds): Ms {
  return layer.boshlanish + (sekunddan(soniya) - layer.kesim) / layer.tezlik;
}

/** The source seconds at a timeline ms within a layer. */
export function timelineToSourceS(layer: Pick<AudioLayer, 'boshlanish' | 'kesim' | 'tezlik'>, ms: Ms): Seconds {
  return msdan(layer.kesim + (ms - layer.boshlanish) * layer.tezlik);
}

/**
 * Where a buffer (timestamp and duration in source seconds) starts on the timeline and from which
 * offset into it; null when it lies beyond the layer's end or wholly before its start.
 */
export function audioStartAt(
  layer: Pick<AudioLayer, 'boshlanish' | 'davomiylik' | 'kesim' | 'tezlik'>,
  vaqt: number,
  davomiylik: number,
): { ms: number; offset: number } | null {
  const r = sourceToTimelineMs(layer, vaqt);
  if (r >= layer.boshlanish + layer.davomiylik) return null;
  const oldin = Math.max(0, layer.boshlanish - r);
  const offset = (oldin * layer.tezlik) / 1000;
  if (offset >= davomiylik) return null;
  return { ms: r + oldin, offset };
}

/** The 4097-point soft-clip curve over −2..2: linear to 0.8, tanh above. */
export function softClipCurve(softClip: (x: number) => number): Float32Array<ArrayBuffer> {
  const egri = new Float32Array(4097);
  for (let i = 0; i < egri.length; i++) egri[i] = softClip(-2 + (4 * i) / 4096);
  return egri;
}

/**
 * The playback clock: the context time extrapolated by at most 0.1 s of wall time, less the output
 * latency, never going back; null once the context time has not advanced for more than 500 ms.
 */
export class AudioClock {
  private oxirgiKontekst = -1;
  private oxirgiDevor = 0;
  private oldingi = -Infinity;
  tiqildi = false;

  reset(): void {
    this.oxirgiKontekst = -1;
    this.oldingi = -Infinity;
    this.tiqildi = false;
  }

  read(kontekst: number, devorMs: number, ms0: number, t0: number, kechikish: number): number | null {
    if (this.tiqildi) return null;
    if (kontekst !== this.oxirgiKontekst) {
      this.oxirgiKontekst = kontekst;
      this.oxirgiDevor = devorMs;
    } else if (devorMs - this.oxirgiDevor > stallLimitMs) {
      this.tiqildi = true;
      return null;
    }
    const e = Math.min(maxExtrapolationS, (devorMs - this.oxirgiDevor) / 1000);
    const javob = Math.max(this.oldingi, ms0 + Math.max(0, kontekst + e - kechikish - t0) * 1000);
    this.oldingi = javob;
    return javob;
  }
}
