import { describe, expect, it } from 'vitest';
import { doc, matn, rasm } from '../../project/namuna';
import { advanceShuttle, nextEdge, previousEdge, shuttleBack, shuttleForward, togglePlay, transitionLoopSpan } from './ijro';

describe('playback speed', () => {
  it('L three times from stop gives 1, 2, 4; J after that gives −1, then −2 … −8', () => {
    const l: number[] = [];
    let s = 0;
    for (let i = 0; i < 3; i++) l.push((s = shuttleForward(s)));
    expect(l).toEqual([1, 2, 4]);
    const j: number[] = [];
    for (let i = 0; i < 5; i++) j.push((s = shuttleBack(s)));
    expect(j).toEqual([-1, -2, -4, -8, -8]);
    expect(shuttleForward(8)).toBe(8);
    expect(shuttleForward(-4)).toBe(1);
    expect(togglePlay(0)).toBe(1);
    expect(togglePlay(-2)).toBe(0);
  });

  it.each([
    ['forwards within', 1000, 2, 100, { ms: 1200, toxta: false }],
    ['forwards past the end stops at the end', 9900, 4, 100, { ms: 10000, toxta: true }],
    ['backwards past 0 stops at 0', 100, -8, 100, { ms: 0, toxta: true }],
  ])('shuttle %s', (_n, ms, tezlik, otgan, kutilgan) => {
    expect(advanceShuttle(ms, tezlik, otgan, 10000)).toEqual(kutilgan);
  });

  it('arrows up and down reach the previous and next clip edge', () => {
    const l = doc({ kliplar: [rasm('a', 1000, 2000), matn('b', 2500, 1000)] });
    expect(nextEdge(l, 0)).toBe(1000);
    expect(nextEdge(l, 2600)).toBe(3000);
    expect(previousEdge(l, 3000)).toBe(2500);
    expect(previousEdge(l, 500)).toBe(0);
    expect(nextEdge(l, 3500)).toBe(3500);
  });

  it('a selected transition loops over the joint ± (half + 400 ms), never before 0', () => {
    expect(transitionLoopSpan(5000, 1000)).toEqual({ bosh: 4100, oxir: 5900 });
    expect(transitionLoopSpan(300, 500)).toEqual({ bosh: 0, oxir: 950 });
  });
});
