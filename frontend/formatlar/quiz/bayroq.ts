// A flag question's scene picture, drawn by the program: the flag from the flag set, waving on a
// metal pole against a sky gradient.
import type { QuizShape } from './rasm';

// Eager: the map holds each flag file's address, and no module is made per flag (every script's
// digest goes into the page's policy header).
const flagUrls = import.meta.glob<string>('../../node_modules/flag-icons/flags/4x3/*.svg', { query: '?url', import: 'default', eager: true });

function flagLoader(code: string): (() => Promise<string>) | null {
  const url = /^[a-z]{2}$/.test(code) ? flagUrls[`../../node_modules/flag-icons/flags/4x3/${code}.svg`] : undefined;
  return url === undefined ? null : () => Promise.resolve(url);
}

export interface FlagLayout {
  W: number;
  H: number;
  /** The flag's area. */
  x: number;
  y: number;
  w: number;
  h: number;
  poleX: number;
  poleW: number;
  poleTop: number;
  poleBottom: number;
  sky: readonly [string, string];
}

const skies: readonly (readonly [string, string])[] = [
  ['#6cc4ff', '#dff3ff'],
  ['#8fb8ff', '#eef2ff'],
  ['#5fd0c8', '#e2fbf6'],
  ['#ffb98a', '#fff1e3'],
  ['#b9a4ff', '#f3eeff'],
];

export function flagLayout(shape: QuizShape, position: number): FlagLayout {
  const sky = skies[((position % skies.length) + skies.length) % skies.length]!;
  return shape === '9:16'
    ? { W: 768, H: 1376, x: 120, y: 134, w: 560, h: 420, poleX: 104, poleW: 12, poleTop: 108, poleBottom: 724, sky }
    : { W: 1376, H: 768, x: 142, y: 165, w: 520, h: 390, poleX: 126, poleW: 12, poleTop: 139, poleBottom: 768, sky };
}

/** The vertical shift of the flag's column at fraction `x` (0 at the pole, 1 at the free end). */
export function waveShift(x: number, h: number): number {
  return Math.sin(x * 2 * Math.PI * 0.85 + 0.5) * 0.045 * h * x;
}

/** -1 (darkest) to 1 (lightest): the slope of the wave at `x`. */
export function waveShade(x: number): number {
  return Math.cos(x * 2 * Math.PI * 0.85 + 0.5);
}

function loadImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error('image'));
    img.src = url;
  });
}

/** PNG bytes of the flag picture; fails with "Bayroq topilmadi: {code}", "Canvas ishlamadi" or "PNG yaratilmadi". */
export async function renderFlagImage(code: string, shape: QuizShape, position: number): Promise<Uint8Array> {
  const load = flagLoader(code);
  if (!load) throw new Error(`Bayroq topilmadi: ${code}`);
  let img: HTMLImageElement;
  try {
    img = await loadImage(await load());
  } catch {
    throw new Error(`Bayroq topilmadi: ${code}`);
  }
  const L = flagLayout(shape, position);
  const canvas = document.createElement('canvas');
  canvas.width = L.W;
  canvas.height = L.H;
  const flat = document.createElement('canvas');
  flat.width = L.w;
  flat.height = L.h;
  const ctx = canvas.getContext('2d');
  const fctx = flat.getContext('2d');
  if (!ctx || !fctx) throw new Error('Canvas ishlamadi');
  fctx.drawImage(img, 0, 0, L.w, L.h);

  const sky = ctx.createLinearGradient(0, 0, 0, L.H);
  sky.addColorStop(0, L.sky[0]);
  sky.addColorStop(1, L.sky[1]);
  ctx.fillStyle = sky;
  ctx.fillRect(0, 0, L.W, L.H);
  const glow = ctx.createRadialGradient(L.x + L.w / 2, L.y + L.h / 2, 0, L.x + L.w / 2, L.y + L.h / 2, Math.max(L.w, L.h));
  glow.addColorStop(0, 'rgba(255, 255, 255, 0.55)');
  glow.addColorStop(1, 'rgba(255, 255, 255, 0)');
  ctx.fillStyle = glow;
  ctx.fillRect(0, 0, L.W, L.H);

  const pole = ctx.createLinearGradient(L.poleX, 0, L.poleX + L.poleW, 0);
  pole.addColorStop(0, '#8a939c');
  pole.addColorStop(0.45, '#f4f6f8');
  pole.addColorStop(1, '#5d656d');
  ctx.fillStyle = pole;
  ctx.fillRect(L.poleX, L.poleTop, L.poleW, L.poleBottom - L.poleTop);
  ctx.beginPath();
  ctx.arc(L.poleX + L.poleW / 2, L.poleTop, L.poleW * 0.9, 0, 2 * Math.PI);
  ctx.fillStyle = '#c9a43a';
  ctx.fill();

  const wave = document.createElement('canvas');
  wave.width = L.W;
  wave.height = L.H;
  const wctx = wave.getContext('2d');
  if (!wctx) throw new Error('Canvas ishlamadi');
  for (let cx = 0; cx < L.w; cx += 2) wctx.drawImage(flat, cx, 0, 2, L.h, L.x + cx, L.y + waveShift(cx / L.w, L.h), 2, L.h);
  // Light and dark bands along the wave, on the flag's own pixels only.
  wctx.globalCompositeOperation = 'source-atop';
  for (let cx = 0; cx < L.w; cx += 2) {
    const f = cx / L.w;
    const s = waveShade(f);
    wctx.fillStyle = s >= 0 ? `rgba(255, 255, 255, ${(0.16 * s).toFixed(3)})` : `rgba(0, 0, 0, ${(-0.2 * s).toFixed(3)})`;
    wctx.fillRect(L.x + cx, L.y + waveShift(f, L.h) - 1, 2, L.h + 2);
  }
  ctx.save();
  ctx.shadowColor = 'rgba(0, 0, 0, 0.28)';
  ctx.shadowBlur = 18;
  ctx.shadowOffsetX = 8;
  ctx.shadowOffsetY = 10;
  ctx.drawImage(wave, 0, 0);
  ctx.restore();

  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
  if (!blob) throw new Error('PNG yaratilmadi');
  return new Uint8Array(await blob.arrayBuffer());
}
