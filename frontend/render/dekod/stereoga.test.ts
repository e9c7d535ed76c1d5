import { describe, expect, test } from 'vitest';
import { mixToStereo, stereoMixGains } from './stereoga';

const h = Math.SQRT1_2;

describe('sound of more than two channels mixed down to stereo', () => {
  test.each([
    ['mono', 1, [[1, 1]]],
    ['stereo', 2, [[1, 0], [0, 1]]],
    ['L R C', 3, [[1, 0], [0, 1], [h, h]]],
    ['quad: L R Ls Rs', 4, [[1, 0], [0, 1], [h, 0], [0, h]]],
    ['5.0: L R C Ls Rs', 5, [[1, 0], [0, 1], [h, h], [h, 0], [0, h]]],
    ['5.1: L R C LFE Ls Rs', 6, [[1, 0], [0, 1], [h, h], [0, 0], [h, 0], [0, h]]],
    ['6.1: a centre surround last', 7, [[1, 0], [0, 1], [h, h], [0, 0], [h, 0], [0, h], [h, h]]],
    ['7.1: sides and backs', 8, [[1, 0], [0, 1], [h, h], [0, 0], [h, 0], [0, h], [h, 0], [0, h]]],
  ])('%s: each channel into left and right', (_, n, gains) => {
    expect(stereoMixGains(n)).toEqual(gains);
  });

  test.each([
    // A voice in the centre alone is heard on both sides at −3 dB.
    ['a centre-only 5.1 voice', [0, 0, 0.5, 0, 0, 0], [0.5 * h, 0.5 * h]],
    // The LFE channel is left out.
    ['LFE alone', [0, 0, 0, 0.9, 0, 0], [0, 0]],
    ['front and surrounds of 5.1', [0.2, -0.1, 0, 0, 0.4, 0.2], [0.2 + 0.4 * h, -0.1 + 0.2 * h]],
    ['stereo passes unchanged', [0.3, -0.3], [0.3, -0.3]],
  ])('%s', (_, sample, [chap, ong]) => {
    const kanallar = sample.map((v) => new Float32Array([v, v / 2]));
    const [l, r] = mixToStereo(kanallar);
    expect(mixToStereo(kanallar)).toHaveLength(2);
    expect(l[0]).toBeCloseTo(chap, 6);
    expect(r[0]).toBeCloseTo(ong, 6);
    expect(l[1]).toBeCloseTo(chap / 2, 6);
    expect(r[1]).toBeCloseTo(ong / 2, 6);
  });
});
