// A picture drawn twice running the same way (a still without motion, a blurred cover) is sampled
// once into a copy the size of its footprint on the canvas; later frames copy those pixels at a
// whole-pixel offset, many times cheaper than sampling the picture again. A moving picture never
// pays for a copy. The copy is made with the same transform shifted by whole pixels, so it holds
// exactly the pixels a direct draw would blend, edges included.
import { scratchCanvas, type Kontekst } from './asos';
import { CopyCache, objectId } from './keshlar';

export type Tortburchak4 = readonly [number, number, number, number];

/** The six numbers of a 2D transform, as `getTransform()` gives them. */
export interface Matritsa {
  a: number;
  b: number;
  c: number;
  d: number;
  e: number;
  f: number;
}

interface Nusxa {
  canvas: OffscreenCanvas;
  x: number;
  y: number;
}

/** The smaller of the two scales from source pixels to canvas pixels of a picture drawn from `s` onto `d`. */
export function drawScale(m: Matritsa, s: Tortburchak4, d: Tortburchak4): number {
  if (!(s[2] > 0 && s[3] > 0)) return 0;
  return Math.min((Math.hypot(m.a, m.b) * Math.abs(d[2])) / s[2], (Math.hypot(m.c, m.d) * Math.abs(d[3])) / s[3]);
}

/**
 * The smoothing of a picture drawn at a scale: bilinear ("low") where it is enlarged, which samples
 * as "medium" does there (about 45 dB apart, no visible difference) at half the cost on a
 * processor-drawn canvas; "medium" (with its reduced copies) where it is shrunk.
 */
export function smoothingFor(olcham: number): ImageSmoothingQuality {
  return olcham >= 1 ? 'low' : 'medium';
}

/** How many times a still picture drawn at a scale may be halved and still be drawn at half size or more. */
export function reductionLevel(olcham: number): number {
  if (!(olcham > 0) || olcham >= 0.5) return 0;
  return Math.min(12, Math.floor(Math.log2(1 / olcham)));
}

/**
 * Halved copies of still pictures, made once with reduced-copy smoothing: a picture shrunk on every
 * frame (a large photo in motion) is then drawn bilinearly from the copy at a scale between a half
 * and one, which looks as the reduced-copy smoothing does (over 40 dB apart on detailed pictures)
 * and costs a third of it.
 */
export class ReducedCopies {
  private readonly nusxalar = new CopyCache<OffscreenCanvas>(64 * 1024 * 1024);

  constructor(private readonly yarat: (eni: number, boyi: number) => OffscreenCanvas | null = scratchCanvas) {}

  /** The picture (`eni` × `boyi` pixels) to draw `s` from at `daraja`, and where `s` lies in it. */
  ol(manba: CanvasImageSource, eni: number, boyi: number, s: Tortburchak4, daraja: number): { manba: CanvasImageSource; s: Tortburchak4 } {
    if (daraja <= 0) return { manba, s };
    const kalit = `${eni}x${boyi}/${daraja}`;
    let nusxa = this.nusxalar.ol(manba as object, kalit);
    if (!nusxa) {
      const w = Math.max(1, Math.round(eni / 2 ** daraja));
      const h = Math.max(1, Math.round(boyi / 2 ** daraja));
      const yangi = this.yarat(w, h);
      const k = yangi?.getContext('2d');
      if (!yangi || !k) return { manba, s };
      k.imageSmoothingEnabled = true;
      k.imageSmoothingQuality = 'medium';
      k.drawImage(manba, 0, 0, w, h);
      this.nusxalar.qoy(manba as object, kalit, yangi, w * h * 4);
      nusxa = yangi;
    }
    const fx = nusxa.width / eni;
    const fy = nusxa.height / boyi;
    return { manba: nusxa, s: [s[0] * fx, s[1] * fy, s[2] * fx, s[3] * fy] };
  }
}

/** Copies worth of the canvas's own size kept at most. */
const framesKept = 4;
/** Pictures whose last draw is remembered, at most. */
const seenKept = 256;

export class DrawCache {
  private readonly nusxalar = new CopyCache<Nusxa | null>(0);
  /** The last draw of each picture: a copy is made when a picture is drawn as it was last time. */
  private readonly oxirgi = new Map<number, string>();
  private olcham = '';
  /** Copies made (for tests). */
  yasaldi = 0;

  constructor(private readonly yarat: (eni: number, boyi: number) => OffscreenCanvas | null = scratchCanvas) {}

  /** Draws `drawImage(manba, ...s, ...d)` under the context's state, from a copy when the same draw came before. */
  chiz(ctx: Kontekst, manba: CanvasImageSource, s: Tortburchak4, d: Tortburchak4): void {
    // A filter may spread pixels past the footprint and a shadow draws outside it: those draw directly.
    if (ctx.filter !== 'none' || ctx.shadowBlur !== 0 || ctx.shadowOffsetX !== 0 || ctx.shadowOffsetY !== 0) {
      ctx.drawImage(manba, ...s, ...d);
      return;
    }
    const { width: Wc, height: Hc } = ctx.canvas;
    const olcham = `${Wc}x${Hc}`;
    if (olcham !== this.olcham) {
      this.olcham = olcham;
      this.nusxalar.setByudjet(Math.max(32 * 1024 * 1024, framesKept * Wc * Hc * 4));
    }
    const m = ctx.getTransform();
    const silliq = ctx.imageSmoothingEnabled ? ctx.imageSmoothingQuality : 'yoq';
    const kalit = `${olcham}|${m.a},${m.b},${m.c},${m.d},${m.e},${m.f}|${s.join(',')}|${d.join(',')}|${silliq}`;
    let nusxa = this.nusxalar.ol(manba as object, kalit);
    if (nusxa === undefined) {
      const id = objectId(manba as object);
      if (this.oxirgi.get(id) !== kalit) {
        if (this.oxirgi.size >= seenKept) this.oxirgi.clear();
        this.oxirgi.set(id, kalit);
        ctx.drawImage(manba, ...s, ...d);
        return;
      }
      nusxa = this.copyOf(ctx, m, manba, s, d, Wc, Hc);
      if (nusxa === undefined) {
        ctx.drawImage(manba, ...s, ...d);
        return;
      }
      this.nusxalar.qoy(manba as object, kalit, nusxa, nusxa ? nusxa.canvas.width * nusxa.canvas.height * 4 : 0);
    }
    // Nothing of the picture falls on the canvas.
    if (nusxa === null) return;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(nusxa.canvas, nusxa.x, nusxa.y);
    ctx.restore();
  }

  tozala(): void {
    this.nusxalar.tozala();
    this.oxirgi.clear();
  }

  /** The footprint's copy; null when it misses the canvas, undefined when no copy can be made. */
  private copyOf(ctx: Kontekst, m: Matritsa, manba: CanvasImageSource, s: Tortburchak4, d: Tortburchak4, Wc: number, Hc: number): Nusxa | null | undefined {
    const xs: number[] = [];
    const ys: number[] = [];
    for (const [x, y] of [[d[0], d[1]], [d[0] + d[2], d[1]], [d[0], d[1] + d[3]], [d[0] + d[2], d[1] + d[3]]]) {
      xs.push(m.a * x + m.c * y + m.e);
      ys.push(m.b * x + m.d * y + m.f);
    }
    const x0 = Math.max(0, Math.floor(Math.min(...xs)));
    const y0 = Math.max(0, Math.floor(Math.min(...ys)));
    const x1 = Math.min(Wc, Math.ceil(Math.max(...xs)));
    const y1 = Math.min(Hc, Math.ceil(Math.max(...ys)));
    if (!(x1 > x0 && y1 > y0)) return Number.isFinite(x0 + y0 + x1 + y1) ? null : undefined;
    const canvas = this.yarat(x1 - x0, y1 - y0);
    const k = canvas?.getContext('2d');
    if (!canvas || !k) return undefined;
    k.setTransform(m.a, m.b, m.c, m.d, m.e - x0, m.f - y0);
    k.imageSmoothingEnabled = ctx.imageSmoothingEnabled;
    k.imageSmoothingQuality = ctx.imageSmoothingQuality;
    k.drawImage(manba, ...s, ...d);
    this.yasaldi++;
    return { canvas, x: x0, y: y0 };
  }
}

/** The compositor's caches of drawn pictures and of halved pictures. */
export const drawCache = new DrawCache();
export const reducedCopies = new ReducedCopies();
