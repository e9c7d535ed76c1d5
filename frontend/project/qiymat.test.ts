import { describe, expect, it } from 'vitest';
import { cutChars, cutUnits, parseJsonRecord } from './qiymat';

describe('stored JSON objects', () => {
  it.each([
    [null, null],
    [undefined, null],
    ['', null],
    ['{"a": ', null],
    ['[1, 2]', null],
    ['null', null],
    ['"matn"', null],
    ['{"a": 1}', { a: 1 }],
  ])('%j reads as %j', (matn, kutilgan) => {
    expect(parseJsonRecord(matn)).toEqual(kutilgan);
  });
});

describe('texts cut to a limit', () => {
  it.each([
    ['ab😀c', 3, 'ab😀', 'ab'],
    ['ab😀c', 4, 'ab😀c', 'ab😀'],
    ['abc', 5, 'abc', 'abc'],
    ['😀😀', 1, '😀', ''],
    ['a😀', 2, 'a😀', 'a'],
    ['', 3, '', ''],
  ])('%j to %i gives %j by characters and %j by UTF-16 units', (text, limit, chars, units) => {
    expect(cutChars(text, limit)).toBe(chars);
    expect(cutUnits(text, limit)).toBe(units);
  });
});
