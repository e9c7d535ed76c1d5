import { describe, expect, it } from 'vitest';
import { fitZoom, sliderToZoom, wheelZoom, zoomIn, zoomOut, zoomToSlider } from './masshtab';
import { clampPanelSizes, defaultPanelSizes, dragSeparator, parsePanelSizes } from './olcham';

describe('panel sizes', () => {
  it.each<[string, string | null, { chap: number; ong: number; taymlayn: number }]>([
    ['missing', null, defaultPanelSizes],
    ['broken JSON', '{chap:', defaultPanelSizes],
    ['not an object', '[1,2]', defaultPanelSizes],
    ['one non-numeric value', '{"chap":"wide","ong":400,"taymlayn":250}', { chap: 320, ong: 400, taymlayn: 250 }],
  ])('a %s stored value takes the defaults where it must', (_n, matn, kutilgan) => {
    expect(parsePanelSizes(matn)).toEqual(kutilgan);
  });

  it('a stored size of 5000 px is clamped to the window', () => {
    expect(clampPanelSizes({ chap: 5000, ong: 5000, taymlayn: 5000 }, 1920, 1080)).toEqual({ chap: 640, ong: 640, taymlayn: 812 });
    expect(clampPanelSizes({ chap: 5000, ong: 5000, taymlayn: 5000 }, 1180, 760)).toEqual({ chap: 600, ong: 260, taymlayn: 492 });
    expect(clampPanelSizes({ chap: 0, ong: 0, taymlayn: 0 }, 1180, 760)).toEqual({ chap: 220, ong: 260, taymlayn: 120 });
  });

  it('separators: left adds x, right subtracts x, lower subtracts y', () => {
    const o = { chap: 300, ong: 300, taymlayn: 300 };
    expect(dragSeparator(o, 'chap', 20, 5)).toEqual({ chap: 320, ong: 300, taymlayn: 300 });
    expect(dragSeparator(o, 'ong', 20, 5)).toEqual({ chap: 300, ong: 280, taymlayn: 300 });
    expect(dragSeparator(o, 'taymlayn', 20, 5)).toEqual({ chap: 300, ong: 300, taymlayn: 295 });
  });
});

describe('zoom', () => {
  it('steps and wheel stay within 0.25..300', () => {
    expect(zoomIn(24)).toBe(30);
    expect(zoomOut(30)).toBe(24);
    expect(zoomIn(299)).toBe(300);
    expect(zoomOut(0.26)).toBe(0.25);
    expect(wheelZoom(10, -1)).toBeCloseTo(12);
    expect(wheelZoom(12, 1)).toBeCloseTo(10);
  });

  it('the slider is logarithmic', () => {
    expect(sliderToZoom(zoomToSlider(24))).toBeCloseTo(24);
    expect(sliderToZoom(100)).toBe(300);
  });

  it('fit uses the timeline width (800 before it is measured) minus 200 over the length in seconds', () => {
    expect(fitZoom(1200, 100000)).toBe(10);
    expect(fitZoom(null, 60000)).toBe(10);
    expect(fitZoom(1200, 0)).toBe(300);
    expect(fitZoom(300, 10000000)).toBe(0.25);
  });
});
