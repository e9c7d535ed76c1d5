import { describe, expect, it } from 'vitest';
import { dragTransform, shownFrame, snapCentre, snapRotation } from './tutqich';
import { isPlaybackStalling } from './turlar';

describe('on-frame handles', () => {
  it.each([
    [89, false, 90],
    [87, false, 87],
    [-178.5, false, -180],
    [89, true, 89],
  ])('turning to %s degrees (Alt %s) gives %s', (daraja, alt, kutilgan) => {
    expect(snapRotation(daraja, alt)).toBe(kutilgan);
  });

  it('moving to within 0.012 of the centre snaps there; Alt moves freely', () => {
    expect(snapCentre(0.011, false)).toBe(0);
    expect(snapCentre(-0.0119, false)).toBe(0);
    expect(snapCentre(0.013, false)).toBe(0.013);
    expect(snapCentre(0.011, true)).toBe(0.011);
    const d = { tur: 'joy' as const, x0: 100, y0: 100, joyX: 0.1, joyY: 0 };
    expect(dragTransform(d, 50, 105, 500, 281.25, false)).toEqual({ joyX: 0, joyY: 5 / 281.25 });
  });

  it('scaling follows the distance from the centre, at least 1 px at the start', () => {
    expect(dragTransform({ tur: 'olcham', cx: 0, cy: 0, masofa: 50, olcham: 1 }, 100, 0, 1, 1, false)).toEqual({ olcham: 2 });
    expect(dragTransform({ tur: 'olcham', cx: 0, cy: 0, masofa: 0, olcham: 1 }, 3, 4, 1, 1, false)).toEqual({ olcham: 5 });
  });

  it('the shown frame fits the panel at the aspect, centred', () => {
    expect(shownFrame(1000, 400, 16 / 9)).toEqual({ x: (1000 - 400 * 16 / 9) / 2, y: 0, eni: 400 * 16 / 9, boyi: 400 });
    expect(shownFrame(320, 900, 16 / 9)).toEqual({ x: 0, y: (900 - 180) / 2, eni: 320, boyi: 180 });
  });

  it('three seconds below 15 frames per second count as stalling', () => {
    expect(isPlaybackStalling([14, 10, 12])).toBe(true);
    expect(isPlaybackStalling([30, 10, 12])).toBe(false);
    expect(isPlaybackStalling([30, 10, 12, 14])).toBe(true);
    expect(isPlaybackStalling([10, 12])).toBe(false);
  });
});
