import { describe, expect, it } from 'vitest';
import { dragStep, shownFrame, snapCentre, snapRotation, startTurnDrag, type HandleDrag } from './tutqich';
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
    expect(dragStep(d, 50, 105, 500, 281.25, false).qism).toEqual({ joyX: 0, joyY: 5 / 281.25 });
  });

  it('scaling follows the distance from the centre, at least 1 px at the start', () => {
    expect(dragStep({ tur: 'olcham', cx: 0, cy: 0, masofa: 50, olcham: 1 }, 100, 0, 1, 1, false).qism).toEqual({ olcham: 2 });
    expect(dragStep({ tur: 'olcham', cx: 0, cy: 0, masofa: 0, olcham: 1 }, 3, 4, 1, 1, false).qism).toEqual({ olcham: 5 });
  });

  /** The turn stored after a drag whose pointer passes the given angles (degrees, screen y down) around the centre. */
  function turned(burilish: number, burchaklar: number[], alt = false): number | undefined {
    const at = (a: number) => [100 * Math.cos((a * Math.PI) / 180), 100 * Math.sin((a * Math.PI) / 180)] as const;
    let d: HandleDrag = startTurnDrag(...at(burchaklar[0]), 0, 0, burilish);
    let qism: { burilish?: number } = {};
    for (const a of burchaklar.slice(1)) ({ d, qism } = dragStep(d, ...at(a), 1, 1, alt));
    return qism.burilish === undefined ? undefined : Math.round(qism.burilish * 10) / 10;
  }

  it.each([
    ['101° clockwise across the pointer seam, in steps', 0, [170, 180, 200, 230, 250, 271.3], false, 101.3],
    ['101° clockwise across the seam in one move', 0, [170, 271.3], false, 101.3],
    ['30° counter-clockwise across the seam', 0, [-170, 170, 160], false, -30],
    ['20° clockwise from 170 wraps to −170', 170, [10, 20, 30], false, -170],
    ['a whole turn but half a degree clockwise, with Alt, is −0.5', 0, [0, 90, 180, 270, 359.5], true, -0.5],
    ['a turn ending 1.5° short of a half turn snaps to 180', 0, [0, 90, 178.5], false, 180],
    ['a half turn counter-clockwise is 180, never −180', 0, [0, -90, -180], false, 180],
  ])('%s', (_n, burilish, burchaklar, alt, kutilgan) => {
    expect(turned(burilish, burchaklar as number[], alt as boolean)).toBe(kutilgan);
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
