import { describe, expect, it } from 'vitest';
import { bgrxOrder, i420Size, rgbxOrder, toI420, yuvOf } from './yuv';

/** W × H packed pixels from a function of the position, in RGBX or BGRX order. */
function pixels(W: number, H: number, rang: (x: number, y: number) => number[], bgr = false): Uint8Array {
  const p = new Uint8Array(W * H * 4);
  for (let y = 0; y < H; y++)
    for (let x = 0; x < W; x++) {
      const [r, g, b] = rang(x, y);
      p.set(bgr ? [b, g, r, 255] : [r, g, b, 255], (y * W + x) * 4);
    }
  return p;
}

describe('canvas pixels to limited-range BT.709 I420', () => {
  // The sample project's flat colours, black, white and a blue that once came out four levels low.
  const ranglar = [[0, 0, 0], [255, 255, 255], [208, 48, 48], [48, 176, 64], [48, 80, 208], [224, 192, 32], [32, 176, 192], [192, 64, 176], [0, 0, 191]];

  it.each(ranglar)('a flat %i,%i,%i gives its exact samples in both pixel orders', (r, g, b) => {
    const [Y, U, V] = yuvOf(r, g, b);
    for (const bgr of [false, true]) {
      const out = new Uint8Array(i420Size(6, 4));
      toI420(pixels(6, 4, () => [r, g, b], bgr), 6, 4, bgr ? bgrxOrder : rgbxOrder, out);
      expect([...new Set(out.subarray(0, 24))]).toEqual([Y]);
      expect([...new Set(out.subarray(24, 30))]).toEqual([U]);
      expect([...new Set(out.subarray(30, 36))]).toEqual([V]);
    }
  });

  it('black and white take the limited range', () => {
    expect(yuvOf(0, 0, 0)).toEqual([16, 128, 128]);
    expect(yuvOf(255, 255, 255)).toEqual([235, 128, 128]);
  });

  it('each chroma sample is the mean of its 2 × 2 pixels, and odd edges use what they have', () => {
    // 3 × 3: columns alternate red and blue, so every full block holds two of each.
    const W = 3;
    const H = 3;
    const rang = (x: number) => (x % 2 === 0 ? [255, 0, 0] : [0, 0, 255]);
    const out = new Uint8Array(i420Size(W, H));
    toI420(pixels(W, H, rang), W, H, rgbxOrder, out);
    expect(out.length).toBe(9 + 2 * 4);
    const [Yq] = yuvOf(255, 0, 0);
    const [Yk] = yuvOf(0, 0, 255);
    expect([...out.subarray(0, 9)]).toEqual([Yq, Yk, Yq, Yq, Yk, Yq, Yq, Yk, Yq]);
    const aralash = yuvOf(127.5, 0, 127.5);
    const qizil = yuvOf(255, 0, 0);
    const u = [...out.subarray(9, 13)];
    const v = [...out.subarray(13, 17)];
    // Blocks: (0,0) mixed, (1,0) the lone red column, (0,1) mixed on the last row, (1,1) red.
    expect(u).toEqual([aralash[1], qizil[1], aralash[1], qizil[1]]);
    expect(v).toEqual([aralash[2], qizil[2], aralash[2], qizil[2]]);
  });
});
