import { describe, expect, it } from 'vitest';
import { Resampler, speechIntervals } from './qaytaNamuna';

const sinus = (n: number, tezlik: number, hz: number, amp = 0.5) => Float32Array.from({ length: n }, (_, i) => amp * Math.sin((2 * Math.PI * hz * i) / tezlik));

function resample(namunalar: Float32Array, tezlik: number, bolak: number, boshlanish = 0): Int16Array {
  const r = new Resampler();
  for (let i = 0; i < namunalar.length; i += bolak) r.push(namunalar.subarray(i, i + bolak), boshlanish + i / tezlik, tezlik);
  return r.finish();
}

describe('Resampler', () => {
  it('makes 160,000 samples of 10 s at 48 kHz', () => {
    expect(resample(sinus(480_000, 48_000, 440), 48_000, 1024)).toHaveLength(160_000);
  });

  it('passes 16 kHz almost unchanged', () => {
    const kirish = sinus(16_000, 16_000, 300);
    const chiqish = resample(kirish, 16_000, 777);
    expect(chiqish).toHaveLength(16_000);
    let eng = 0;
    for (let i = 100; i < 15_900; i++) eng = Math.max(eng, Math.abs(chiqish[i] / 32767 - kirish[i]));
    expect(eng).toBeLessThan(0.01);
  });

  it('gives the same samples however the input is cut into chunks', () => {
    const kirish = sinus(44_100, 44_100, 1000);
    expect(resample(kirish, 44_100, 4410)).toEqual(resample(kirish, 44_100, 113));
  });

  it('keeps a tone below the cut-off and removes one above it', () => {
    const past = resample(sinus(48_000, 48_000, 1000), 48_000, 4800);
    const baland = resample(sinus(48_000, 48_000, 12_000), 48_000, 4800);
    const rms = (a: Int16Array) => Math.sqrt(a.slice(1000, 15_000).reduce((s, x) => s + (x / 32767) ** 2, 0) / 14_000);
    expect(rms(past)).toBeCloseTo(0.5 / Math.SQRT2, 2);
    expect(rms(baland)).toBeLessThan(0.01);
  });

  it('puts silence before audio that starts late and clamps loud input', () => {
    const chiqish = resample(new Float32Array(16_000).fill(3), 16_000, 16_000, 0.5);
    expect(chiqish).toHaveLength(24_000);
    expect(chiqish[100]).toBe(0);
    expect(chiqish[20_000]).toBe(32767);
  });

  it('gives no samples for no input', () => {
    expect(new Resampler().finish()).toHaveLength(0);
  });
});

describe('speechIntervals', () => {
  // Speech-like bursts at 16 kHz between quiet noise.
  function yozuv(qismlar: [number, boolean][]): Int16Array {
    const parcha: number[] = [];
    let i = 0;
    for (const [ms, gap] of qismlar) {
      for (let k = 0; k < ms * 16; k++, i++) parcha.push(gap ? Math.round(8000 * Math.sin(i / 5)) : ((i * 7919) % 21) - 10);
    }
    return Int16Array.from(parcha);
  }

  it('joins words 100 ms apart and parts words 200 ms apart', () => {
    expect(speechIntervals(yozuv([[500, false], [300, true], [100, false], [300, true], [500, false]]))).toEqual([[500, 1200]]);
    expect(speechIntervals(yozuv([[500, false], [300, true], [200, false], [300, true], [500, false]]))).toEqual([
      [500, 800],
      [1000, 1300],
    ]);
  });

  it('closes an interval still open at the end and ignores a partial frame', () => {
    const pcm = yozuv([[500, false], [300, true]]);
    expect(speechIntervals(pcm.subarray(0, pcm.length - 80))).toEqual([[500, 790]]);
  });

  it('finds nothing in digital silence or in no samples', () => {
    expect(speechIntervals(new Int16Array(16_000))).toEqual([]);
    expect(speechIntervals(new Int16Array(0))).toEqual([]);
    expect(speechIntervals(new Int16Array(100))).toEqual([]);
  });
});
