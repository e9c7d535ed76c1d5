import { describe, expect, it } from 'vitest';
import { softClip } from '../eksport/aralash';
import { AudioClock, audioStartAt, softClipCurve, sourceToTimelineMs } from './ovozVaqt';

const layer = { boshlanish: 1000, davomiylik: 2000, kesim: 500, tezlik: 2 };

describe('preview sound timing', () => {
  it('maps source seconds onto the timeline through the trim-in and speed', () => {
    expect(sourceToTimelineMs(layer, 0.5)).toBe(1000);
    expect(sourceToTimelineMs(layer, 2.5)).toBe(2000);
  });

  it.each<[string, number, number, { ms: number; offset: number } | null]>([
    ['a buffer inside the layer starts at its own time', 1.5, 0.1, { ms: 1500, offset: 0 }],
    ['a buffer straddling the start plays from the part inside', 0.3, 0.5, { ms: 1000, offset: 0.2 }],
    ['a buffer wholly before the start is skipped', 0.1, 0.2, null],
    ['a buffer at the layer end is skipped', 4.5, 0.1, null],
  ])('%s', (_n, vaqt, dav, kutilgan) => {
    const j = audioStartAt(layer, vaqt, dav);
    if (kutilgan === null) expect(j).toBeNull();
    else {
      expect(j!.ms).toBeCloseTo(kutilgan.ms);
      expect(j!.offset).toBeCloseTo(kutilgan.offset);
    }
  });

  it('the soft-clip curve has 4097 points over −2..2 and is linear near 0', () => {
    const c = softClipCurve(softClip);
    expect(c).toHaveLength(4097);
    expect(c[2048]).toBe(0);
    expect(c[2048 + 512]).toBeCloseTo(0.5);
    expect(c[4096]).toBeLessThan(1.01);
  });

  it('the clock extrapolates at most 0.1 s, never goes back, and stalls after 500 ms of a frozen context', () => {
    const s = new AudioClock();
    expect(s.read(1, 0, 0, 1, 0)).toBe(0);
    expect(s.read(1, 50, 0, 1, 0)).toBeCloseTo(50);
    expect(s.read(1, 300, 0, 1, 0)).toBeCloseTo(100);
    expect(s.read(1.2, 310, 0, 1, 0.05)).toBeCloseTo(150);
    expect(s.read(1.2, 820, 0, 1, 0)).toBeNull();
    expect(s.tiqildi).toBe(true);
    expect(s.read(1.3, 830, 0, 1, 0)).toBeNull();
  });
});
