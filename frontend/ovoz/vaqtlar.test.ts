import { describe, expect, it } from 'vitest';
import { interpolateWordTimes, snapToSpeech, spreadOverSpeech } from './vaqtlar';

describe('interpolateWordTimes', () => {
  const sozlar = ['aa', 'bb', 'cc', 'dd', 'ee', 'ff', 'gg', 'hh'];
  it('lays unmatched words between matched neighbours by length', () => {
    // Weights 2 each: between aa (1000) and dd (1600) the two words sit at thirds.
    expect(interpolateWordTimes(['aa', 'bb', 'cc', 'dd'], [0, -1, -1, 1], [1000, 1600], 5000)).toEqual([1000, 1200, 1400, 1600]);
  });
  it('without a rate, opens the start at 0 and the end at the audio length', () => {
    expect(interpolateWordTimes(['aa', 'bb', 'cc'], [-1, 0, -1], [600], 2000)).toEqual([0, 600, 1300]);
  });
  it('with a typical rate, an open start ends where the rate says and an open end follows the rate', () => {
    // Matched at 1000, 1200, 1400, 1600 (200 ms per 2 weights: R = 100 ms per unit).
    const t = interpolateWordTimes(sozlar, [-1, -1, 0, 1, 2, 3, -1, -1], [1000, 1200, 1400, 1600], 10_000);
    expect(t).toEqual([600, 800, 1000, 1200, 1400, 1600, 1800, 2000]);
    // The open end never passes the audio's length.
    expect(interpolateWordTimes(sozlar, [-1, -1, 0, 1, 2, 3, -1, -1], [1000, 1200, 1400, 1600], 1900).slice(6)).toEqual([1700, 1800]);
  });
  it('takes the median of the samples as the rate', () => {
    // Samples per unit: 100, 400, 200 -> sorted 100, 200, 400 -> index 1: R = 200. The open end
    // runs from 1400 for (2 + 2) x 200 ms and "ee" sits halfway.
    const t = interpolateWordTimes(['aa', 'bb', 'cc', 'dd', 'ee'], [0, 1, 2, 3, -1], [0, 200, 1000, 1400], 9000);
    expect(t[4]).toBe(1800);
  });
  it('weighs a word by its normal length, at least 1', () => {
    expect(interpolateWordTimes(['a', '—', 'abcd', 'b'], [0, -1, -1, 1], [0, 600], 1000)).toEqual([0, 100, 200, 600]);
  });
});

describe('snapToSpeech', () => {
  it('leaves times alone without intervals', () => {
    expect(snapToSpeech(['a'], [123], [])).toEqual([123]);
  });
  it('spreads the words of each interval over it by length + 1', () => {
    // "aa" (3) and "b" (2) both nearest [1000, 2000]; "ccc" (4) inside [3000, 3500].
    expect(snapToSpeech(['aa', 'b', 'ccc'], [900, 1500, 3100], [[1000, 2000], [3000, 3500]])).toEqual([1000, 1600, 3000]);
  });
  it('picks the nearer interval, the earlier on a tie, and never goes back', () => {
    expect(snapToSpeech(['a', 'b'], [2600, 2500], [[1000, 2000], [3000, 4000]])).toEqual([3000, 3500]);
    expect(snapToSpeech(['a'], [2500], [[1000, 2000], [3000, 4000]])).toEqual([1000]);
  });
  it('moves a sentence end that drifted into the next interval back to its sentence', () => {
    const sozlar = ['Bir', 'ikki.', 'Uch', 'tort'];
    const oraliq: [number, number][] = [[0, 1000], [2000, 3000]];
    const t = snapToSpeech(sozlar, [100, 1900, 2100, 2500], oraliq);
    expect(t[1]).toBeLessThan(1000);
    expect(t[2]).toBe(2000);
    // Quotes after the mark count too; a word without the mark stays.
    expect(snapToSpeech(['Bir', 'ikki!»', 'Uch', 'tort'], [100, 1900, 2100, 2500], oraliq)[1]).toBeLessThan(1000);
    expect(snapToSpeech(['Bir', 'ikki', 'Uch', 'tort'], [100, 1900, 2100, 2500], oraliq)[1]).toBe(2000);
  });
});

describe('spreadOverSpeech', () => {
  it('gives 0 to every word without speech', () => {
    expect(spreadOverSpeech(['a', 'b'], [])).toEqual([0, 0]);
  });
  it('lays words by length over the speech time only', () => {
    // Weights 2, 2, 2, 2 over 800 ms of speech: cursor 0, 200, 400, 600.
    expect(spreadOverSpeech(['a', 'b', 'c', 'd'], [[1000, 1300], [2000, 2500]])).toEqual([1000, 1200, 2100, 2300]);
  });
});
