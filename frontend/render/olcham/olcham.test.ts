import { describe, expect, it } from 'vitest';
import { convertSize, formatImperialLength, formatMetricLength, formatRatio, parseNameAndCategory } from './birlik';
import { cameraAt, parseCameraKeys, parseSizeObjects, projectObjectBox, serializeCameraKeys, serializeSizeObjects } from './geometriya';

describe('length texts', () => {
  it.each([
    [0.005, 'uz', '5 mm'],
    [12345, 'uz', '12,3 km'],
    [12345, 'en', '12.3 km'],
    [828, 'uz', '828 m'],
    [1250, 'uz', '1 250 m'],
    [1250, 'en', '1,250 m'],
    [1250, 'ar', '1,250 m'],
    [0.25, 'uz', '25 sm'],
    [1.8, 'ru', '1,8 m'],
    [0, 'uz', '—'],
  ])('%s m in %s reads %s', (m, til, text) => {
    expect(formatMetricLength(m, til)).toBe(text);
  });

  it.each([
    [0.2, 'uz', '7,87 in'],
    [0.2, 'en', '7.87 in'],
    [330, 'en', '1,083 ft'],
    [40, 'en', '131.2 ft'],
    [8848, 'en', '5.5 mi'],
    [-1, 'en', '—'],
  ])('%s m in %s reads %s imperial', (m, til, text) => {
    expect(formatImperialLength(m, til)).toBe(text);
  });

  it('typed values become metres, nothing usable becomes 0', () => {
    expect(convertSize(12.3, 'km')).toBe(12300);
    expect(convertSize(0.1, 'sm')).toBe(0.001);
    expect(convertSize(-5, 'm')).toBe(0);
    expect(convertSize(Number.NaN, 'm')).toBe(0);
  });

  it('ratios: whole from 10, one decimal from 1, else two', () => {
    expect(formatRatio(8, ',')).toBe('8,0');
    expect(formatRatio(3.7297, '.')).toBe('3.7');
    expect(formatRatio(12.6, '.')).toBe('13');
    expect(formatRatio(0.254, ',')).toBe('0,25');
  });

  it('a trailing parenthesised category splits off the name', () => {
    expect(parseNameAndCategory('Minotaur (Greek mythology)')).toEqual({ nom: 'Minotaur', toifa: 'Greek mythology' });
    expect(parseNameAndCategory('  Orca ')).toEqual({ nom: 'Orca' });
    expect(parseNameAndCategory('(only)')).toEqual({ nom: '(only)' });
  });
});

describe('camera over time', () => {
  const keys = [
    { ms: 0, cx: 0, vh: 10 },
    { ms: 1000, cx: 0, vh: 10 },
    { ms: 3000, cx: 100, vh: 1000 },
  ];

  it('holds before, between equal keys and after; eases in log space between', () => {
    expect(cameraAt([], 5)).toEqual({ cx: 0, vh: 1 });
    expect(cameraAt(keys, -50)).toEqual({ cx: 0, vh: 10 });
    expect(cameraAt(keys, 500)).toEqual({ cx: 0, vh: 10 });
    expect(cameraAt(keys, 9000)).toEqual({ cx: 100, vh: 1000 });
    const mid = cameraAt(keys, 2000);
    // smootherstep(0.5) = 0.5: half-way in log space is the geometric mean
    expect(mid.vh).toBeCloseTo(100, 6);
    expect(mid.cx).toBeCloseTo(100 * 0.5 ** 1.4, 6);
  });

  it('the move follows the zoom: monotonic between keys', () => {
    let last = -1;
    for (let t = 1000; t <= 3000; t += 40) {
      const c = cameraAt(keys, t);
      expect(c.cx).toBeGreaterThanOrEqual(last);
      last = c.cx;
    }
  });
});

describe('projection into a frame', () => {
  it('puts the foot just under the ground line at the camera scale', () => {
    const b = projectObjectBox({ x: 2, w: 1, h: 2 }, { cx: 0, vh: 4 }, 1920, 1080);
    const s = 1080 / 4;
    expect(b.boy).toBeCloseTo(2 * s);
    expect(b.en).toBeCloseTo(s);
    expect(b.cx).toBeCloseTo(960 + 2 * s);
    expect(b.yer).toBeCloseTo(0.84 * 1080);
    expect(b.tag).toBeCloseTo(0.84 * 1080 + 0.012 * 2 * s);
    expect(b.tepa).toBeCloseTo(b.tag - b.boy);
    expect(b.cy).toBeCloseTo(b.tag - b.boy / 2);
  });
});

describe('serialised objects and camera keys', () => {
  it('round trip at 6 significant digits; bad rows and keys of vh 0 are dropped', () => {
    const text = serializeSizeObjects([
      { id: 'a', nom: 'Ant', yorliq: '5 mm', x: 0.0025123456, w: 0.005, h: 0.003 },
      { id: 'b', nom: 'Troll', yorliq: '4 m', toifa: 'folklore', x: 3, w: 2, h: 4 },
    ]);
    const back = parseSizeObjects(text);
    expect(back.map((o) => [o.id, o.nom, o.x, o.toifa])).toEqual([
      ['0', 'Ant', 0.00251235, undefined],
      ['1', 'Troll', 3, 'folklore'],
    ]);
    expect(parseSizeObjects('[["x","y",1,2],["a","b",1,"2",3]]')).toEqual([]);
    expect(parseSizeObjects('{"no":1}')).toEqual([]);
    expect(parseSizeObjects('not json')).toEqual([]);
    const keys = parseCameraKeys('[[500,1,2],[0,0,0],[100,1,1]]');
    expect(keys).toEqual([{ ms: 100, cx: 1, vh: 1 }, { ms: 500, cx: 1, vh: 2 }]);
    expect(parseCameraKeys(serializeCameraKeys(keys))).toEqual(keys);
  });
});
