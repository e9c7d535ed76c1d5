import { describe, expect, it } from 'vitest';
import { detectSpeechIntervals, mapSourceIntervals, mergeIntervals } from './nutq';

/** Peaks from runs of [value, bin count]. */
function peaks(...yugurishlar: [number, number][]): Uint8Array {
  return Uint8Array.from(yugurishlar.flatMap(([qiymat, soni]) => new Array<number>(soni).fill(qiymat)));
}

describe('detectSpeechIntervals', () => {
  it.each([
    ['an empty list', peaks()],
    ['all-zero peaks (the threshold is at least 1)', peaks([0, 500])],
    ['a single loud 20 ms bin (shorter than 120 ms)', peaks([0, 100], [255, 1], [0, 100])],
  ])('finds no speech in %s', (_, p) => {
    expect(detectSpeechIntervals(p)).toEqual([]);
  });

  it('sets the threshold 35 % of the way from the quiet floor to the loud end on a log scale', () => {
    // 10th percentile 10, 95th percentile 200: threshold 10 · 20^0.35 ≈ 28.5.
    const alt = detectSpeechIntervals(peaks([10, 80], [28, 10], [10, 40], [200, 20]));
    expect(alt).toEqual([[2600, 3000]]);
    const ust = detectSpeechIntervals(peaks([10, 80], [29, 10], [10, 40], [200, 20]));
    expect(ust).toEqual([[1600, 1800], [2600, 3000]]);
  });

  it('hears a recording held at one level from its start to its end, at every level', () => {
    const levels = Array.from({ length: 255 }, (_, i) => i + 1);
    const missed = levels.filter((l) => JSON.stringify(detectSpeechIntervals(peaks([l, 200]))) !== JSON.stringify([[0, 4000]]));
    expect(missed).toEqual([]);
  });

  it('closes a run still open at the end at the last bin', () => {
    expect(detectSpeechIntervals(peaks([5, 100], [200, 10]))).toEqual([[2000, 2200]]);
  });

  it('joins runs less than 350 ms apart and keeps runs 350 ms apart separate', () => {
    const yaqin = peaks([5, 100], [200, 10], [5, 17], [200, 10], [5, 100]);
    expect(detectSpeechIntervals(yaqin)).toEqual([[2000, 2740]]);
    const uzoq = peaks([5, 100], [200, 10], [5, 18], [200, 10], [5, 100]);
    expect(detectSpeechIntervals(uzoq)).toEqual([[2000, 2200], [2560, 2760]]);
  });

  it('drops speech shorter than 120 ms after joining', () => {
    expect(detectSpeechIntervals(peaks([5, 60], [200, 5], [5, 30], [200, 6], [5, 60]))).toEqual([[1900, 2020]]);
  });
});

describe('mergeIntervals', () => {
  it('sorts, joins neighbours less than a second apart and keeps the larger end', () => {
    expect(mergeIntervals([[5500, 6000], [0, 3000], [1000, 2000], [3999, 4500], [7000, 8000]])).toEqual([
      [0, 4500],
      [5500, 6000],
      [7000, 8000],
    ]);
  });

  it('leaves its input untouched', () => {
    const girdi: [number, number][] = [[2000, 3000], [0, 1500]];
    mergeIntervals(girdi);
    expect(girdi).toEqual([[2000, 3000], [0, 1500]]);
  });
});

describe('mapSourceIntervals', () => {
  const klip = { boshlanish: 10000, davomiylik: 3000, kesim: 2000, tezlik: 2 };

  it('maps source ms through trim and speed and cuts to the clip', () => {
    expect(mapSourceIntervals([[0, 3000], [4000, 6000], [7000, 20000]], klip)).toEqual([
      [10000, 10500],
      [11000, 12000],
      [12500, 13000],
    ]);
  });

  it('drops intervals that fall outside the clip', () => {
    expect(mapSourceIntervals([[0, 1500], [9000, 9500]], klip)).toEqual([]);
  });
});
