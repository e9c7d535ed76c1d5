// Overlays that colour filters draw over a picture after its canvas filter: washes, a vignette and
// film grain. Each fills exactly the picture's rectangle, which keeps it clipped to the picture.
import type { Quti } from '../elementTurlari';
import { scratchCanvas, xorshift32, type Kontekst } from './asos';

export type Qoplama = (ctx: Kontekst, quti: Quti, ms: number) => void;

/** The colour in soft-light blending at an opacity. */
export function colourWash(rang: string, shaffof: number): Qoplama {
  return (ctx, q) => {
    ctx.save();
    ctx.globalCompositeOperation = 'soft-light';
    ctx.globalAlpha *= shaffof;
    ctx.fillStyle = rang;
    ctx.fillRect(q.x, q.y, q.eni, q.boyi);
    ctx.restore();
  };
}

/** A linear gradient from the top-left to the bottom-right corner, in soft-light blending. */
export function gradientWash(dan: string, gacha: string, shaffof: number): Qoplama {
  return (ctx, q) => {
    ctx.save();
    const g = ctx.createLinearGradient(q.x, q.y, q.x + q.eni, q.y + q.boyi);
    g.addColorStop(0, dan);
    g.addColorStop(1, gacha);
    ctx.globalCompositeOperation = 'soft-light';
    ctx.globalAlpha *= shaffof;
    ctx.fillStyle = g;
    ctx.fillRect(q.x, q.y, q.eni, q.boyi);
    ctx.restore();
  };
}

/** Darkening towards the corners: clear up to 45 % of the half-diagonal, black at the opacity at the corner. */
export function vignette(shaffof: number): Qoplama {
  return (ctx, q) => {
    const cx = q.x + q.eni / 2;
    const cy = q.y + q.boyi / 2;
    const r = Math.hypot(q.eni, q.boyi) / 2;
    if (!(r > 0)) return;
    ctx.save();
    const g = ctx.createRadialGradient(cx, cy, 0, cx, cy, r);
    g.addColorStop(0.45, 'rgba(0, 0, 0, 0)');
    g.addColorStop(1, `rgba(0, 0, 0, ${shaffof})`);
    ctx.fillStyle = g;
    ctx.fillRect(q.x, q.y, q.eni, q.boyi);
    ctx.restore();
  };
}

/** The 128 × 128 grey noise of the film grain, as RGBA bytes (the same in every build). */
export function grainPixels(): Uint8ClampedArray<ArrayBuffer> {
  const next = xorshift32(2654435769);
  const piksel = new Uint8ClampedArray(128 * 128 * 4);
  for (let i = 0; i < 128 * 128; i++) {
    const kul = 128 + ((next() % 255) - 127) * 0.9;
    piksel.set([kul, kul, kul, 255], i * 4);
  }
  return piksel;
}

let grainTile: OffscreenCanvas | null | undefined;

function grainCanvas(): OffscreenCanvas | null {
  if (grainTile !== undefined) return grainTile;
  grainTile = scratchCanvas(128, 128);
  const k = grainTile?.getContext('2d');
  if (k) k.putImageData(new ImageData(grainPixels(), 128, 128), 0, 0);
  return grainTile;
}

/** The grain step of a frame time: the noise moves on 24 times a second. */
export function grainShift(ms: number): [number, number] {
  const k = Math.floor(ms / (1000 / 24));
  return [(37 * k) % 128, (61 * k) % 128];
}

/** Tiled noise in overlay blending, shifted per 1/24 s step. */
export function filmGrain(shaffof: number): Qoplama {
  return (ctx, q, ms) => {
    const tile = grainCanvas();
    const naqsh = tile ? ctx.createPattern(tile, 'repeat') : null;
    if (!naqsh) return;
    const [sx, sy] = grainShift(ms);
    ctx.save();
    ctx.globalCompositeOperation = 'overlay';
    ctx.globalAlpha *= shaffof;
    ctx.fillStyle = naqsh;
    ctx.translate(sx, sy);
    ctx.fillRect(q.x - sx, q.y - sy, q.eni, q.boyi);
    ctx.restore();
  };
}
