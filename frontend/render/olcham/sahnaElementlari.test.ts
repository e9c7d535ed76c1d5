import { describe, expect, it } from 'vitest';
import { kosmosUlushi } from '../elementlar/shakl/olcham-fon';
import { rulerMarks } from '../elementlar/shakl/olcham-chizgich';
import { sozlarga } from '../elementlar/shakl/olcham-sarlavha';
import { ramkadanQoch, readHiddenSpans, yashirKorinishi } from '../elementlar/shakl/olcham-yorliq';
import { frameOpening, getWatermarkClearance, sizeCompareZoomKeyframes } from './ramka';

describe('size-comparison stage elements', () => {
  it('hides labels inside a span and brings them back over 300 ms outside it', () => {
    const spans = readHiddenSpans('[[0,2000],[5000,6000],"x",[9,1]]');
    expect(spans).toEqual([[0, 2000], [5000, 6000]]);
    expect([1000, 2000, 2150, 2300, 4850, undefined].map((t) => yashirKorinishi(spans, t))).toEqual([0, 0, 0.5, 1, 0.5, 1]);
    expect(readHiddenSpans('{bad')).toEqual([]);
  });

  it('moves a label left of the picture frame, or below it when the left has no room', () => {
    const frame = { chap: 0.6, past: 0.5 };
    expect(ramkadanQoch({ x: 700, y: 100, eni: 200, boyi: 40 }, frame, 1000, 1000)).toEqual({ x: 390, y: 100, eni: 200, boyi: 40 });
    expect(ramkadanQoch({ x: 300, y: 100, eni: 200, boyi: 40 }, frame, 1000, 1000).x).toBe(300);
    expect(ramkadanQoch({ x: 500, y: 100, eni: 620, boyi: 40 }, frame, 1000, 1000)).toEqual({ x: 500, y: 510, eni: 620, boyi: 40 });
  });

  it('splits a title into words with the emphasised ones marked', () => {
    expect(sozlarga('Mushukdan *katta dinozavr*gacha')).toEqual([
      { soz: 'Mushukdan', urgu: false },
      { soz: 'katta', urgu: true },
      { soz: 'dinozavr', urgu: true },
      { soz: 'gacha', urgu: false },
    ]);
  });

  it('puts about three main ruler marks in view, fine marks fading in between', () => {
    const marks = rulerMarks(0.84 * 10);
    expect(marks.filter((m) => m.asosiy).map((m) => m.qiymat)).toEqual([2, 4, 6, 8]);
    expect(marks.every((m) => m.xira > 0.02 && m.qiymat <= 8.4)).toBe(true);
    expect(marks.some((m) => !m.asosiy)).toBe(true);
    expect(rulerMarks(0)).toEqual([]);
  });

  it('turns clouds into space between 20 km and 200 km of view', () => {
    expect([10, 10 ** 4.3, 10 ** 4.8, 10 ** 5.3, 1e9].map((v) => Number(kosmosUlushi(v).toFixed(3)))).toEqual([0, 0, 0.5, 1, 1]);
  });

  it('opens a 2000 ms frame over 320 ms, holds, and closes over the last 320 ms', () => {
    expect([0, 160, 320, 1000, 1840, 2000].map((t) => Number(frameOpening(t, 2000).toFixed(3)))).toEqual([0, 0.875, 1, 1, 0.875, 0]);
    const keys = sizeCompareZoomKeyframes(2000, { en: 600, boy: 800 }, 1920, 1080);
    expect(keys[0]!.ms).toBe(0);
    expect(keys.at(-1)!.ms).toBe(2000);
    expect(keys.filter((k) => k.ms > 320 && k.ms < 1680)).toHaveLength(0);
    expect(keys.filter((k) => k.ms <= 320)).toHaveLength(9);
    expect(keys[0]!.olcham).toBe(0.0005);
    expect(keys.every((k) => k.joyX > 0 && k.joyY < 0)).toBe(true);
  });

  it('lowers the frame only under a top-right watermark', () => {
    expect(getWatermarkClearance('ong-yuqori', 0.1, 1920, 1080)).toBeCloseTo((0.03 * 1080 + 192) / 1080 + 0.01);
    expect(getWatermarkClearance('chap-past', 0.1, 1920, 1080)).toBe(0);
  });
});
