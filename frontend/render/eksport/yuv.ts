// Canvas pixels to the samples players expect: BT.709, limited range, 4:2:0. Each chroma sample is
// the conversion of its 2 × 2 pixels' mean (an edge row or column of an odd size uses what it has).
// Fixed point with 16 fraction bits; every result is rounded to the nearest level.

/** Where red, green and blue sit in one packed 4-byte pixel. */
export interface PixelOrder {
  r: number;
  g: number;
  b: number;
}

export const rgbxOrder: PixelOrder = { r: 0, g: 1, b: 2 };
export const bgrxOrder: PixelOrder = { r: 2, g: 1, b: 0 };

const Kr = 0.2126;
const Kb = 0.0722;
const Kg = 1 - Kr - Kb;
const one = 1 << 16;
const half = one >> 1;
const q = (v: number) => Math.round(v * one);
// Y = 16 + 219/255 · (Kr R + Kg G + Kb B)
const yR = q((219 / 255) * Kr);
const yG = q((219 / 255) * Kg);
const yB = q((219 / 255) * Kb);
// Cb = 128 + 224/255 · (B − Y′) / (2 (1 − Kb)),  Cr = 128 + 224/255 · (R − Y′) / (2 (1 − Kr))
const cb = (224 / 255) / (2 * (1 - Kb));
const cr = (224 / 255) / (2 * (1 - Kr));
const uR = q(-cb * Kr);
const uG = q(-cb * Kg);
const uB = q(cb * (1 - Kb));
const vR = q(cr * (1 - Kr));
const vG = q(-cr * Kg);
const vB = q(-cr * Kb);
const yBase = (16 << 16) + half;
const cBase = (128 << 16) + half;

/** Bytes of an I420 frame of this size: the luma plane, then the two quarter-size chroma planes. */
export function i420Size(W: number, H: number): number {
  const cw = Math.ceil(W / 2);
  return W * H + 2 * cw * Math.ceil(H / 2);
}

/** Converts packed 4-byte pixels (W × H, rows of W × 4 bytes) into `out`, laid out as I420. */
export function toI420(src: Uint8Array, W: number, H: number, order: PixelOrder, out: Uint8Array): void {
  const { r: ro, g: go, b: bo } = order;
  const cw = Math.ceil(W / 2);
  const ch = Math.ceil(H / 2);
  const uOff = W * H;
  const vOff = uOff + cw * ch;
  for (let y = 0; y < H; y += 2) {
    const y2 = y + 1 < H ? y + 1 : y;
    const satr1 = y * W * 4;
    const satr2 = y2 * W * 4;
    const c = (y >> 1) * cw;
    for (let x = 0; x < W; x += 2) {
      const x2 = x + 1 < W ? x + 1 : x;
      const a = satr1 + x * 4;
      const b = satr1 + x2 * 4;
      const d = satr2 + x * 4;
      const e = satr2 + x2 * 4;
      const r1 = src[a + ro], g1 = src[a + go], b1 = src[a + bo];
      const r2 = src[b + ro], g2 = src[b + go], b2 = src[b + bo];
      const r3 = src[d + ro], g3 = src[d + go], b3 = src[d + bo];
      const r4 = src[e + ro], g4 = src[e + go], b4 = src[e + bo];
      out[y * W + x] = (yBase + yR * r1 + yG * g1 + yB * b1) >> 16;
      if (x2 !== x) out[y * W + x2] = (yBase + yR * r2 + yG * g2 + yB * b2) >> 16;
      if (y2 !== y) {
        out[y2 * W + x] = (yBase + yR * r3 + yG * g3 + yB * b3) >> 16;
        if (x2 !== x) out[y2 * W + x2] = (yBase + yR * r4 + yG * g4 + yB * b4) >> 16;
      }
      // The mean of the four, times four: the sums are scaled back with a shift of 18.
      const rs = r1 + r2 + r3 + r4;
      const gs = g1 + g2 + g3 + g4;
      const bs = b1 + b2 + b3 + b4;
      const k = c + (x >> 1);
      out[uOff + k] = ((cBase << 2) + uR * rs + uG * gs + uB * bs) >> 18;
      out[vOff + k] = ((cBase << 2) + vR * rs + vG * gs + vB * bs) >> 18;
    }
  }
}

/** The exact limited-range BT.709 samples of one colour, for checks. */
export function yuvOf(r: number, g: number, b: number): [number, number, number] {
  const yy = Kr * r + Kg * g + Kb * b;
  return [Math.round(16 + (219 / 255) * yy), Math.round(128 + cb * (b - yy)), Math.round(128 + cr * (r - yy))];
}
