import { describe, expect, it } from 'vitest';
import { frameDifference, isStillLike, objectFrameSeconds, stillSampleSeconds, type FramePixels } from './kadr';

/** A 4×2 frame: every pixel grey `v`, pixels listed in `ozgar` set to `w`. */
function frame(v: number, ozgar: Record<number, number> = {}): FramePixels {
  const data = new Uint8ClampedArray(4 * 2 * 4);
  for (let i = 0; i < 8; i++) {
    const x = ozgar[i] ?? v;
    data.set([x, x, x, 255], i * 4);
  }
  return { data, w: 4, h: 2 };
}

describe('the frame objects are looked for in', () => {
  it.each([
    ['the middle of the part the clip plays', { kesim: 2000, davomiylik: 4000, tezlik: 1 }, 10, 4],
    ['a faster clip covers more of the file', { kesim: 0, davomiylik: 4000, tezlik: 2 }, 10, 4],
    ['never past the end of a shorter file', { kesim: 8000, davomiylik: 6000, tezlik: 1 }, 9, 9],
    ['a broken speed counts as 1', { kesim: 0, davomiylik: 3000, tezlik: 0 }, 10, 1.5],
    ['without a clip, the middle of the file', null, 7, 3.5],
  ] as const)('%s', (_, klip, uzunlik, kutilgan) => {
    expect(objectFrameSeconds(klip, uzunlik)).toBeCloseTo(kutilgan, 6);
  });

  it('samples for the still test spread over the file', () => {
    expect(stillSampleSeconds(10)).toEqual([2, 5, 8]);
    expect(stillSampleSeconds(-1)).toEqual([0, 0, 0]);
  });
});

describe('still-like videos', () => {
  it.each([
    ['the same picture with compression noise is still', [frame(100), frame(101, { 3: 103 }), frame(99)], true],
    ['a frame that changes is a real video', [frame(100), frame(100), frame(100, { 0: 255, 1: 255 })], false],
    ['a slow drift adds up between the first and last sample', [frame(100), frame(104), frame(108)], false],
    ['one sample proves nothing', [frame(100)], false],
    ['frames of different sizes are not compared as equal', [frame(100), { ...frame(100), w: 8, h: 1 }], false],
  ] as const)('%s', (_, namunalar, kutilgan) => {
    expect(isStillLike(namunalar)).toBe(kutilgan);
  });

  it('the difference is the mean over colour channels, alpha left out', () => {
    const a = frame(0);
    const b = frame(0, { 0: 255 });
    b.data[7] = 0;
    expect(frameDifference(a, b)).toBeCloseTo(1 / 8, 6);
  });
});
