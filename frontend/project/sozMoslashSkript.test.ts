import { describe, expect, it } from 'vitest';
import { alignWords, normalizeWordForMatch, wordSimilarity } from './sozMoslash';

describe('word matching', () => {
  it.each([
    ['Şahar', 'sxaxar'],
    ['Shahar', 'sxaxar'],
    ['Qo‘shiq!', 'kosxik'],
    ['Хоҳиш', 'xoxisx'],
    ['Çiçek', 'cxicxek'],
    ['Khan', 'xan'],
  ])('%j folds to %j, as every spelling of the same word does', (word, folded) => {
    expect(normalizeWordForMatch(word)).toBe(folded);
  });

  it('scores similarity by edit distance', () => {
    expect(wordSimilarity('abcd', 'abcx')).toBe(0.75);
    expect(wordSimilarity('', 'a')).toBe(0);
  });

  it('pairs words in order, skipping what the other side lacks or adds', () => {
    expect(alignWords(['one', 'two', 'three', 'four'], ['one', 'tree', 'extra', 'four'])).toEqual([0, -1, 1, 3]);
    expect(alignWords([], ['a'])).toEqual([]);
    expect(alignWords(['a'], [])).toEqual([-1]);
  });
});
