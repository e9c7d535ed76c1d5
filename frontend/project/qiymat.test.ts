import { describe, expect, it } from 'vitest';
import { cutChars, cutUnits, fitEdit, parseJsonRecord } from './qiymat';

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

describe('an edit to a field with a limit', () => {
  // [edit, old text, text after the edit, caret after it, limit, kept text, selection start and end]
  it.each([
    ['typed in the middle of a full field is refused, the last letter kept', 'Saturn!', 'Saturnl!', 7, 7, 'Saturn!', 6, 6],
    ['typed in the middle of a full field ending in an emoji is refused', 'ab🪐', 'acb🪐', 2, 3, 'ab🪐', 1, 1],
    ['pasted in the middle takes what fits at the caret', 'abc', 'axyzbc', 4, 5, 'axybc', 3, 3],
    ['pasted takes an emoji whole', 'ab', 'ax🪐yb', 5, 4, 'ax🪐b', 4, 4],
    ['an emoji typed into a full field is refused', 'abc', 'a🪐bc', 3, 3, 'abc', 1, 1],
    ['pasted over a selection takes its place and what fits', 'abcdef', 'abxyzef', 5, 6, 'abxyef', 4, 4],
    ['pasted beside the same letters is placed by the caret', 'ab', 'abzb', 3, 3, 'abb', 2, 2],
    ['beside an emoji of the same first unit keeps both whole', 'a🪐', 'a🥝🪐', 3, 2, 'a🪐', 1, 1],
    ['that deletes from a text over the limit is kept', 'abcd', 'abd', 2, 2, 'abd', 2, 2],
    ['that fits is kept as it is', 'ab', 'axb', 2, 3, 'axb', 2, 2],
  ])('%s', (_edit, old, next, caret, limit, text, start, end) => {
    expect(fitEdit(old, next, caret, limit)).toEqual({ text, start, end });
  });
});
