import { describe, expect, it } from 'vitest';
import { video } from '../project/namuna';
import { stripTimes } from './kadrLenta';

describe('the film strip of a video clip', () => {
  it('takes one frame per 64 px from the source time it shows, through the in-point and speed', () => {
    // 4 s of a clip playing from 10 s at double speed, at 64 px per second: 256 px, four frames.
    const klip = video('v', 0, 4000, { kesim: 10_000, tezlik: 2 });
    expect(stripTimes(klip, 256, 64)).toEqual([
      { x: 0, ms: 11_000 },
      { x: 64, ms: 13_000 },
      { x: 128, ms: 15_000 },
      { x: 192, ms: 17_000 },
    ]);
    // A long clip keeps at most 40 frames.
    expect(stripTimes(video('w', 0, 600_000), 14_400, 24)).toHaveLength(40);
  });
});
