import { describe, expect, it } from 'vitest';
import { parseJsonRecord } from './qiymat';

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
