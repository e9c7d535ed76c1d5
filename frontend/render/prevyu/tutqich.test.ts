import { describe, expect, it } from 'vitest';
import { dragStep, placeHandles, shownFrame, snapCentre, snapRotation, startTurnDrag, type HandleDrag } from './tutqich';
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
    ['20° clockwise from 170 goes on to 190, not round through 0', 170, [10, 20, 30], false, 190],
    ['200° clockwise stays 200, never its opposite −160', 0, [0, 50, 100, 150, 200], false, 200],
    ['a whole turn clockwise is 360, not no turn', 0, [0, 90, 180, 270, 360], false, 360],
    ['a whole turn but half a degree clockwise, with Alt, is 359.5', 0, [0, 90, 180, 270, 359.5], true, 359.5],
    ['a turn ending 1.5° short of a half turn snaps to 180', 0, [0, 90, 178.5], false, 180],
    ['a half turn counter-clockwise is −180', 0, [0, -90, -180], false, -180],
    ['a turn of −30 taken 400° clockwise ends at 370', -30, [0, 100, 200, 300, 400], false, 370],
  ])('%s', (_n, burilish, burchaklar, alt, kutilgan) => {
    expect(turned(burilish, burchaklar as number[], alt as boolean)).toBe(kutilgan);
  });

  /** The handles as [x, y] pairs, corners from the top left clockwise, then the turn handle, to 0.01 px. */
  function handles(o: Parameters<typeof placeHandles>[0], eni: number, boyi: number): number[][] {
    const h = placeHandles(o, eni, boyi);
    return [...h.burchaklar, h.burish].map((n) => [Math.round(n.x * 100) / 100, Math.round(n.y * 100) / 100]);
  }

  it.each([
    [
      'a small outline keeps its corners, and the turn handle 22 px below it',
      { cx: 500, cy: 300, eni: 100, boyi: 50, burchak: 0 },
      [[450, 275], [550, 275], [550, 325], [450, 325], [500, 347]],
    ],
    [
      'a turned outline turns its handles with it',
      { cx: 500, cy: 300, eni: 100, boyi: 50, burchak: Math.PI / 2 },
      [[525, 250], [525, 350], [475, 350], [475, 250], [453, 300]],
    ],
    [
      'a full-frame outline has every handle 8 px inside the panel',
      { cx: 500, cy: 281.25, eni: 1000, boyi: 562.5, burchak: 0 },
      [[8, 8], [992, 8], [992, 554.5], [8, 554.5], [500, 554.5]],
    ],
    [
      'an outline turned half way and pushed past the left edge keeps its handles inside',
      { cx: -60, cy: 281.25, eni: 200, boyi: 100, burchak: Math.PI / 2 },
      [[8, 181.25], [8, 381.25], [8, 381.25], [8, 181.25], [8, 281.25]],
    ],
  ])('%s', (_n, o, kutilgan) => {
    expect(handles(o, 1000, 562.5)).toEqual(kutilgan);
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
