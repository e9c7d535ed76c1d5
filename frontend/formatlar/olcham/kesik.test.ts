import { describe, expect, it } from 'vitest';
import { cropPixels, cutOutBackground, cutoutThresholds, silhouetteColour, silhouetteWithEyes, type Pixels } from './kesik';

type RGB = [number, number, number];
const magenta: RGB = [255, 0, 255];
const orange: RGB = [230, 120, 20];

/** A picture of one colour with painted rectangles ([x, y, w, h, colour]). */
function picture(W: number, H: number, fon: RGB, rects: [number, number, number, number, RGB][] = []): Pixels {
  const data = new Uint8ClampedArray(W * H * 4);
  for (let i = 0; i < W * H; i++) data.set([...fon, 255], i * 4);
  for (const [x, y, w, h, c] of rects) {
    for (let yy = y; yy < y + h; yy++) for (let xx = x; xx < x + w; xx++) data.set([...c, 255], (yy * W + xx) * 4);
  }
  return { width: W, height: H, data };
}

const alphaAt = (px: Uint8ClampedArray, W: number, x: number, y: number) => px[(y * W + x) * 4 + 3]!;

describe('cut-out thresholds', () => {
  it.each([
    [0, 12, 27.2],
    [40, 68, 116.8],
    [100, 152, 251.2],
    [250, 152, 251.2],
    [-5, 12, 27.2],
  ])('sensitivity %d gives hard %d and soft %d', (s, hard, soft) => {
    const t = cutoutThresholds(s);
    expect(t.qattiq).toBeCloseTo(hard, 6);
    expect(t.yumshoq).toBeCloseTo(soft, 6);
  });
});

describe('cutOutBackground', () => {
  it('removes a flat background, keeps the object and crops with a margin but none below', () => {
    const img = picture(60, 50, magenta, [[20, 10, 16, 30, orange]]);
    const r = cutOutBackground(img, { sezgirlik: 40, ichki: true });
    expect(r.fon).toEqual(magenta);
    expect(r.fonTekismi).toBe(true);
    expect(r.chetda).toBe(false);
    expect(alphaAt(r.piksellar, 60, 2, 2)).toBe(0);
    expect(alphaAt(r.piksellar, 60, 25, 20)).toBe(255);
    expect(Array.from(r.piksellar.subarray((20 * 60 + 25) * 4, (20 * 60 + 25) * 4 + 3))).toEqual(orange);
    expect(r.quti).toEqual({ x: 18, y: 8, w: 20, h: 32 });
    expect(r.ulush).toBeCloseTo((16 * 30) / (60 * 50), 6);
  });

  it('keeps no margin below an object standing on the bottom edge and reports it', () => {
    const r = cutOutBackground(picture(40, 40, magenta, [[10, 15, 12, 25, orange]]), { sezgirlik: 40, ichki: true });
    expect(r.chetda).toBe(true);
    expect(r.quti).toEqual({ x: 8, y: 13, w: 16, h: 27 });
  });

  it('finds no object in a picture of one colour', () => {
    const r = cutOutBackground(picture(30, 20, [10, 200, 10]), { sezgirlik: 40, ichki: true });
    expect(r.quti).toBeNull();
    expect(r.ulush).toBe(0);
  });

  it('gives an edge pixel between object and background a partial opacity and its own colour back', () => {
    // A one-pixel rim half-way between the background and the object.
    const img = picture(40, 40, magenta, [[10, 10, 20, 20, orange]]);
    const rim: RGB = [Math.round((255 + 230) / 2), 60, Math.round((255 + 20) / 2)];
    for (let y = 10; y < 30; y++) img.data.set([...rim, 255], (y * 40 + 9) * 4);
    const r = cutOutBackground(img, { sezgirlik: 40, ichki: true });
    const a = alphaAt(r.piksellar, 40, 9, 20);
    expect(a).toBeGreaterThan(0);
    expect(a).toBeLessThan(255);
    // Un-mixing moves the rim's colour away from magenta, towards the object's.
    const g = r.piksellar[(20 * 40 + 9) * 4 + 1]!;
    expect(g).toBeGreaterThan(rim[1]);
  });

  it('removes enclosed background only when asked', () => {
    // A ring: an orange square with a magenta hole in it.
    const img = picture(50, 50, magenta, [[10, 10, 30, 30, orange], [20, 20, 10, 10, magenta]]);
    expect(alphaAt(cutOutBackground(img, { sezgirlik: 40, ichki: true }).piksellar, 50, 25, 25)).toBe(0);
    expect(alphaAt(cutOutBackground(img, { sezgirlik: 40, ichki: false }).piksellar, 50, 25, 25)).toBe(255);
  });

  it('drops small specks far from the object', () => {
    const img = picture(80, 60, magenta, [[30, 10, 20, 40, orange], [5, 5, 3, 3, [0, 0, 0]]]);
    const r = cutOutBackground(img, { sezgirlik: 40, ichki: true });
    expect(alphaAt(r.piksellar, 80, 6, 6)).toBe(0);
    expect(r.quti).toEqual({ x: 28, y: 8, w: 24, h: 42 });
  });

  it('follows a background that shades from one side to the other', () => {
    const W = 60;
    const H = 40;
    const img = picture(W, H, magenta, [[25, 10, 10, 20, [20, 20, 200]]]);
    for (let y = 0; y < H; y++) {
      for (let x = 0; x < W; x++) {
        if (x >= 25 && x < 35 && y >= 10 && y < 30) continue;
        img.data.set([255 - x, 0, 200 + Math.round(x / 2), 255], (y * W + x) * 4);
      }
    }
    const r = cutOutBackground(img, { sezgirlik: 0, ichki: true });
    expect(alphaAt(r.piksellar, W, 2, 20)).toBe(0);
    expect(alphaAt(r.piksellar, W, 57, 20)).toBe(0);
    expect(r.quti).toEqual({ x: 23, y: 8, w: 14, h: 22 });
  });

  it('reports a border that is not flat', () => {
    const img = picture(40, 40, magenta, [[0, 20, 40, 20, [90, 90, 90]], [15, 5, 10, 10, orange]]);
    expect(cutOutBackground(img, { sezgirlik: 40, ichki: true }).fonTekismi).toBe(false);
  });

  it.each([
    ['no width', { width: 0, height: 10, data: new Uint8ClampedArray(0) }],
    ['fractional size', { width: 2.5, height: 2, data: new Uint8ClampedArray(40) }],
    ['too few bytes', { width: 100, height: 100, data: new Uint8ClampedArray(16) }],
    ['not a number', { width: Number.NaN, height: 4, data: new Uint8ClampedArray(64) }],
  ])('answers no object for a bad picture: %s', (_, img) => {
    const r = cutOutBackground(img, { sezgirlik: 40, ichki: true });
    expect(r.quti).toBeNull();
  });

  it('cuts a one-pixel-high picture without failing', () => {
    const r = cutOutBackground(picture(20, 1, magenta), { sezgirlik: 40, ichki: true });
    expect(r.quti).toBeNull();
  });
});

describe('cropPixels', () => {
  it('copies the rows of the box', () => {
    const img = picture(4, 3, [0, 0, 0], [[1, 1, 2, 2, [9, 8, 7]]]);
    const out = cropPixels(img.data, 4, { x: 1, y: 1, w: 2, h: 2 });
    expect(Array.from(out)).toEqual([9, 8, 7, 255, 9, 8, 7, 255, 9, 8, 7, 255, 9, 8, 7, 255]);
  });
});

describe('silhouetteWithEyes', () => {
  /** A transparent picture with a grey creature and red eye pixels. */
  function creature(W: number, H: number, eyes: number): Pixels {
    const data = new Uint8ClampedArray(W * H * 4);
    for (let y = 2; y < H - 2; y++) for (let x = 2; x < W - 2; x++) data.set([120, 110, 100, 255], (y * W + x) * 4);
    for (let k = 0; k < eyes; k++) {
      const x = 3 + (k % (W - 6));
      const y = 3 + Math.floor(k / (W - 6));
      data.set([240, 20, 30, 255], (y * W + x) * 4);
    }
    return { width: W, height: H, data };
  }

  it('paints the body dark, keeps small eyes brighter and lets them glow on their neighbours', () => {
    const img = creature(30, 30, 2);
    const r = silhouetteWithEyes(img);
    expect(r.kozlar).toBe(2);
    expect(Array.from(r.piksellar.subarray((3 * 30 + 3) * 4, (3 * 30 + 3) * 4 + 4))).toEqual([255, 23, 35, 255]);
    expect(Array.from(r.piksellar.subarray((20 * 30 + 20) * 4, (20 * 30 + 20) * 4 + 4))).toEqual([...silhouetteColour, 255]);
    // A neighbour one pixel off: weight 2/3, blended by 0.55 × 2/3.
    const k = 0.55 * (2 / 3);
    const glowR = Math.round(silhouetteColour[0] + (255 - silhouetteColour[0]) * k);
    expect(r.piksellar[(4 * 30 + 3) * 4]).toBe(glowR);
    // Transparent pixels stay transparent black.
    expect(Array.from(r.piksellar.subarray(0, 4))).toEqual([0, 0, 0, 0]);
  });

  it('shows no eyes when the red pixels cover more than 2 % of the picture', () => {
    const img = creature(30, 30, 27); // 3 %
    const r = silhouetteWithEyes(img);
    expect(r.kozlar).toBe(0);
    expect(Array.from(r.piksellar.subarray((3 * 30 + 3) * 4, (3 * 30 + 3) * 4 + 3))).toEqual(silhouetteColour);
  });

  it('keeps the alpha of soft edges', () => {
    const img = creature(10, 10, 0);
    img.data[(5 * 10 + 5) * 4 + 3] = 90;
    expect(silhouetteWithEyes(img).piksellar[(5 * 10 + 5) * 4 + 3]).toBe(90);
  });
});
