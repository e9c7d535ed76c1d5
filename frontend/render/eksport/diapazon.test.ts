import { describe, expect, it } from 'vitest';
import { pickFrameMaking, type RouteResult } from './diapazon';

const r = (toliqDiapazon: boolean | null, farq: number | null): RouteResult => ({ toliqDiapazon, farq });

describe('which way frames are made', () => {
  // Results in the order the ways are tried: pixels converted here, the canvas itself, its tagged pixels.
  it.each<[string, RouteResult[], string, boolean | null]>([
    ['the converted pixels within a level: no other way is needed', [r(false, 1)], 'yuv', false],
    ["an encoder that reads them wrong: the engine's canvas frames within a level", [r(false, 9), r(false, 1)], 'kanvas', false],
    ['tagged pixels exact after full-range canvas frames', [r(null, null), r(true, 40), r(false, 0)], 'piksel', false],
    ["the desktop engine's ways two levels off are not close enough", [r(false, 3), r(false, 2), r(false, 2)], 'yuv', false],
    ['nothing close: the first with limited-range samples', [r(null, null), r(true, 40), r(false, 9)], 'piksel', false],
    ['nothing measured: the canvas, range unknown', [r(null, null), r(null, null), r(null, null)], 'kanvas', null],
    ['only full range measured: the canvas, full range', [r(null, null), r(true, 40), r(null, null)], 'kanvas', true],
  ])('%s', (_, natijalar, yol, toliqDiapazon) => {
    expect(pickFrameMaking(natijalar)).toEqual({ yol, toliqDiapazon });
  });
});
