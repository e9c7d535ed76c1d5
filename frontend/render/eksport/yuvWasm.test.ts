import { describe, expect, it } from 'vitest';
import { bgrxOrder, i420Size, rgbxOrder, toI420 } from './yuv';
import { WasmI420 } from './yuvWasm';

/** Pixels of every kind: a seeded noise, so that every channel value and rounding case comes up. */
function noise(n: number, seed: number): Uint8Array {
  const p = new Uint8Array(n);
  let s = seed;
  for (let i = 0; i < n; i++) {
    s = (s * 1103515245 + 12345) >>> 0;
    p[i] = s >>> 24;
  }
  return p;
}

describe('the WebAssembly I420 conversion', () => {
  it('gives the same bytes as the script, in both pixel orders, for even, odd and narrow sizes', async () => {
    const w = await WasmI420.open();
    expect(w).not.toBeNull();
    // The same converter for every size: its memory grows for the large one and is laid out again for the small.
    for (const [W, H] of [[1920, 1080], [6, 4], [7, 5], [17, 3], [1, 1], [9, 9], [16, 2], [8, 1]]) {
      for (const bgr of [false, true]) {
        const src = noise(W * H * 4, W * 31 + H);
        const beklangan = new Uint8Array(i420Size(W, H));
        toI420(src, W, H, bgr ? bgrxOrder : rgbxOrder, beklangan);
        w!.pixels(W, H).set(src);
        expect(Buffer.from(w!.convert(W, H, bgr)).equals(Buffer.from(beklangan)), `${W}×${H} ${bgr ? 'BGRX' : 'RGBX'}`).toBe(true);
      }
    }
  });
});
