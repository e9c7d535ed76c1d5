// The picture frame of the silhouette stage: its layout in the frame, the description under it,
// the watermark clearance and the zoom keyframes of the coloured picture inside it.
import { clamp } from '../kompozitor/asos';

export const sizeCompareLayout = {
  boy: 0.4,
  enMax: 0.38,
  chet: 0.035,
  ichki: 0.86,
  tavsif: 0.026,
  tavsifQator: 4,
  ochilish: 320,
  min: 1200,
  QADAM: 40,
} as const;

export interface FrameBox {
  x: number;
  y: number;
  /** Side of the square frame. */
  tomon: number;
}

/** The frame square: its side, from the top right corner, lowered by `ramkaTepa` × H. */
export function frameBox(W: number, H: number, ramkaTepa = 0): FrameBox {
  const L = sizeCompareLayout;
  const tomon = Math.min(L.boy * H, L.enMax * W);
  const chet = L.chet * H;
  return { x: W - chet - tomon, y: chet + Math.max(0, ramkaTepa) * H, tomon };
}

/** Open progress of a frame clip: in and out over 320 ms; 1 without a time. */
export function frameOpening(t: number | undefined, davomiylik: number): number {
  if (t === undefined) return 1;
  const p = clamp(Math.min(t, davomiylik - t) / sizeCompareLayout.ochilish);
  return 1 - (1 - p) ** 3;
}

/** Description lines under a frame of `tomon` px for `belgilar` characters. */
export function countDescriptionLines(belgilar: number, tomon: number, H: number): number {
  if (belgilar <= 0) return 0;
  const perLine = Math.max(8, Math.floor((0.88 * tomon) / (0.013 * H)));
  return Math.min(sizeCompareLayout.tavsifQator, Math.ceil(belgilar / perLine));
}

/** Height of the description block under the frame. */
export function descriptionHeight(lines: number, H: number): number {
  if (lines <= 0) return 0;
  const size = sizeCompareLayout.tavsif * H;
  return lines * 1.25 * size + 0.8 * size;
}

/** The frame's lower-left corner with its description, as shares of the frame. */
export function getDescriptionAnchor(W: number, H: number, belgilar: number, ramkaTepa = 0): { chap: number; past: number } {
  const f = frameBox(W, H, ramkaTepa);
  const lines = countDescriptionLines(belgilar, f.tomon, H);
  return { chap: f.x / W, past: (f.y + f.tomon + descriptionHeight(lines, H)) / H };
}

/** How far a top-right watermark pushes the frame down, as a share of the height. */
export function getWatermarkClearance(joy: string | null | undefined, olcham: number, W: number, H: number): number {
  if (joy !== 'ong-yuqori') return 0;
  const eni = Math.max(0, olcham) * W;
  return Math.min(0.35, (0.03 * Math.min(W, H) + eni) / H + 0.01);
}

export interface ZoomKey {
  ms: number;
  joyX: number;
  joyY: number;
  olcham: number;
}

/**
 * Keyframes of the picture inside a frame clip: at the frame centre, scaled to fit 0.86 × side ×
 * the open progress; keys at 0, the end and every 40 ms of the first and last 320 ms.
 */
export function sizeCompareZoomKeyframes(
  davomiylik: number,
  rasm: { en: number; boy: number },
  W: number,
  H: number,
  ramkaTepa = 0,
): ZoomKey[] {
  const L = sizeCompareLayout;
  const f = frameBox(W, H, ramkaTepa);
  const joyX = (f.x + f.tomon / 2 - W / 2) / W;
  const joyY = (f.y + f.tomon / 2 - H / 2) / H;
  // The picture's fitted height in the frame with the default transform (contain).
  const aspect = rasm.boy > 0 ? rasm.en / rasm.boy : 1;
  const fitH = Math.min(H, W / aspect);
  const fitW = fitH * aspect;
  const ichki = L.ichki * f.tomon;
  const fit = Math.min(ichki / fitW, ichki / fitH);
  const times = new Set<number>([0, davomiylik]);
  for (let t = 0; t <= Math.min(L.ochilish, davomiylik); t += L.QADAM) {
    times.add(t);
    times.add(Math.max(0, davomiylik - t));
  }
  return [...times]
    .sort((a, b) => a - b)
    .map((ms) => ({ ms, joyX, joyY, olcham: Math.max(0.0005, fit * frameOpening(ms, davomiylik)) }));
}
