// Building blocks of the transitions: moving, fading and scaling a picture, flashes, and revealing
// the incoming picture in a region of the frame.
import { clamp, scratchCanvas, smoothstep, type Kontekst } from './asos';

type Chiz = () => void;

/** The picture drawn shifted by (dx, dy). */
export function moved(ctx: Kontekst, dx: number, dy: number, chiz: Chiz): void {
  ctx.save();
  ctx.translate(dx, dy);
  chiz();
  ctx.restore();
}

/** The picture drawn at an opacity, scaled and turned about the frame centre. */
export function transformed(ctx: Kontekst, W: number, H: number, o: { alfa?: number; olcham?: number; burchak?: number }, chiz: Chiz): void {
  ctx.save();
  if (o.alfa !== undefined) ctx.globalAlpha *= clamp(o.alfa);
  if (o.olcham !== undefined || o.burchak !== undefined) {
    ctx.translate(W / 2, H / 2);
    if (o.burchak !== undefined) ctx.rotate(o.burchak);
    if (o.olcham !== undefined) ctx.scale(o.olcham, o.olcham);
    ctx.translate(-W / 2, -H / 2);
  }
  chiz();
  ctx.restore();
}

/** The whole frame filled with a colour at an opacity clamped to 0..1. */
export function flash(ctx: Kontekst, W: number, H: number, rang: string, shaffof: number): void {
  const a = clamp(shaffof);
  if (a <= 0) return;
  ctx.save();
  ctx.globalAlpha *= a;
  ctx.fillStyle = rang;
  ctx.fillRect(0, 0, W, H);
  ctx.restore();
}

/** Through a colour: the outgoing picture fades into it, the incoming one comes out of it. */
export function fadeThrough(ctx: Kontekst, u: number, W: number, H: number, rang: string, chizA: Chiz, chizB: Chiz): void {
  (u < 0.5 ? chizA : chizB)();
  flash(ctx, W, H, rang, u < 0.5 ? 2 * u : 2 * (1 - u));
}

/** A: then B clipped to the region the path describes (nothing of B when the path is empty). */
export function reveal(ctx: Kontekst, chizA: Chiz, chizB: Chiz, yol: ((ctx: Kontekst) => void) | null): void {
  chizA();
  if (yol === null) return;
  ctx.save();
  ctx.beginPath();
  yol(ctx);
  ctx.clip();
  chizB();
  ctx.restore();
}

export interface Tortburchak {
  x: number;
  y: number;
  eni: number;
  boyi: number;
}

/**
 * Eight blind slats across a side `uzunlik` long, opening one after another: each slat's start and
 * open size (the half pixel hides seams between neighbours).
 */
export function blindSlats(ulush: number, uzunlik: number): { joy: number; ochiq: number }[] {
  const band = uzunlik / 8;
  return Array.from({ length: 8 }, (_, n) => {
    const r = smoothstep(clamp(1.5 * ulush - (0.5 * n) / 7));
    const ochiq = r > 0 ? r * band + 0.5 : 0;
    return { joy: n * band + (band - ochiq) / 2, ochiq };
  });
}

/** Reveal B in a set of rectangles. */
export function revealRects(ctx: Kontekst, chizA: Chiz, chizB: Chiz, joylar: readonly Tortburchak[]): void {
  const korinadi = joylar.filter((r) => r.eni > 0 && r.boyi > 0);
  reveal(ctx, chizA, chizB, korinadi.length === 0 ? null : (k) => korinadi.forEach((r) => k.rect(r.x, r.y, r.eni, r.boyi)));
}

/** Slides: A moves out by (ax, ay)·e while B comes in from (bx, by)·(1 − e). */
export function slide(ctx: Kontekst, e: number, a: [number, number] | null, b: [number, number], chizA: Chiz, chizB: Chiz): void {
  if (a === null) chizA();
  else moved(ctx, a[0] * e, a[1] * e, chizA);
  moved(ctx, b[0] * (1 - e), b[1] * (1 - e), chizB);
}

/** Canvas pixels per frame unit, for effects that copy what is already on the canvas. */
function canvasScale(ctx: Kontekst, W: number, H: number): { sx: number; sy: number } | null {
  const { width, height } = ctx.canvas;
  if (!(width > 0 && height > 0 && W > 0 && H > 0)) return null;
  return { sx: width / W, sy: height / H };
}

/** Copies a horizontal strip of the canvas onto itself, shifted sideways. */
export function shiftStrip(ctx: Kontekst, W: number, H: number, y: number, boyi: number, dx: number): void {
  const m = canvasScale(ctx, W, H);
  if (!m) return;
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.filter = 'none';
  ctx.drawImage(ctx.canvas, 0, y * m.sy, W * m.sx, boyi * m.sy, dx * m.sx, y * m.sy, W * m.sx, boyi * m.sy);
  ctx.restore();
}

let pixelScratch: OffscreenCanvas | null = null;

/** Shrinks the canvas by `a` (smoothed) and draws it back `a` times larger without smoothing. */
export function pixelate(ctx: Kontekst, W: number, H: number, a: number): void {
  const m = canvasScale(ctx, W, H);
  if (!m) return;
  const { width, height } = ctx.canvas;
  const kw = Math.ceil(width / a);
  const kh = Math.ceil(height / a);
  if (!pixelScratch || pixelScratch.width !== kw || pixelScratch.height !== kh) pixelScratch = scratchCanvas(kw, kh);
  const k = pixelScratch?.getContext('2d');
  if (!pixelScratch || !k) return;
  k.clearRect(0, 0, kw, kh);
  k.imageSmoothingEnabled = true;
  k.imageSmoothingQuality = 'high';
  k.drawImage(ctx.canvas, 0, 0, kw, kh);
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.filter = 'none';
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(pixelScratch, 0, 0, kw * a, kh * a);
  ctx.restore();
}

/**
 * A whip pan: both pictures race sideways (direction 1 to the left, −1 to the right), each trailed
 * by three faint copies whose spread peaks mid-way.
 */
export function whip(ctx: Kontekst, u: number, W: number, yonalish: 1 | -1, chizA: Chiz, chizB: Chiz): void {
  const a = Math.sin(Math.PI * u);
  const e = smoothstep(u);
  const bilan = (x: number, chiz: Chiz) => {
    for (const i of [3, 2, 1, 0]) {
      ctx.save();
      ctx.globalAlpha *= i > 0 ? clamp(0.22 * a) : 1;
      ctx.translate(x + yonalish * i * W * 0.045 * a, 0);
      chiz();
      ctx.restore();
    }
  };
  bilan(-yonalish * W * e, chizA);
  bilan(yonalish * W * (1 - e), chizB);
}
