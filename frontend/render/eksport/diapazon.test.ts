import { describe, expect, it } from 'vitest';
import { pickFrameMaking, type RouteResult } from './diapazon';

const r = (toliqDiapazon: boolean | null, farq: number | null): RouteResult => ({ toliqDiapazon, farq });

describe('which way frames are made', () => {
  // Results in the order the ways are tried: the canvas itself, its tagged pixels, pixels converted here.
  it.each<[string, RouteResult[], string, boolean | null]>([
    ["the engine's canvas frames within a level", [r(false, 1)], 'kanvas', false],
    ['tagged pixels exact after full-range canvas frames', [r(true, 40), r(false, 0)], 'piksel', false],
    ["the desktop engine's canvas frames two and three levels off", [r(false, 3), r(false, 12), r(false, 0)], 'yuv', false],
    ['two levels off is not close enough', [r(false, 2), r(false, 2), r(false, 1)], 'yuv', false],
    ['nothing close: the first with limited-range samples', [r(true, 40), r(false, 9), r(null, null)], 'piksel', false],
    ['nothing measured: the canvas, range unknown', [r(null, null), r(null, null), r(null, null)], 'kanvas', null],
    ['only full range measured: the canvas, full range', [r(true, 40), r(null, null), r(null, null)], 'kanvas', true],
  ])('%s', (_, natijalar, yol, toliqDiapazon) => {
    expect(pickFrameMaking(natijalar)).toEqual({ yol, toliqDiapazon });
  });
});
