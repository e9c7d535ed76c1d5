import { describe, expect, it } from 'vitest';
import { alignWords, dropStrayMatches, normalizeWordForMatch, scriptWords, wordSimilarity } from './sozMoslash';

describe('normalizeWordForMatch', () => {
  it.each([
    ['Salom,', 'salom'],
    ['Xayr', 'xayr'],
    ['Hayot', 'xayot'], // h and x are one sound
    ['qalam', 'kalam'],
    ['khan', 'xan'],
    ['ghalaba', 'galaba'],
    ['şehir', 'sxexir'], // sh, then h folds to x
    ['çay', 'cxay'],
    ['ılık', 'ilik'],
    ['Əli', 'ali'],
    ['dağ', 'dag'],
    ['week', 'veek'],
    ['Салом', 'salom'],
    ['ҳаёт', 'xayot'],
    ['мактаб', 'maktab'],
    ['Ўзбек', 'ozbek'],
    ['café', 'cafe'],
    ['o‘zbek', 'ozbek'],
    ['2024-yil', '2024yil'],
    ['—', ''],
  ])('%s -> %s', (soz, kutilgan) => expect(normalizeWordForMatch(soz)).toBe(kutilgan));
});

describe('wordSimilarity', () => {
  it.each([
    ['salom', 'salom', 1],
    ['', 'salom', 0],
    ['salom', '', 0],
    ['salom', 'salam', 0.8],
    ['abc', 'xyz', 0],
    ['kitob', 'kitoblar', 1 - 3 / 8],
  ])('%s ~ %s = %d', (a, b, k) => expect(wordSimilarity(a, b)).toBeCloseTo(k, 10));
});

describe('scriptWords', () => {
  it('keeps the pieces with a letter or digit', () => {
    expect(scriptWords('  Salom — dunyo!\n 2024 ...  ')).toEqual(['Salom', 'dunyo!', '2024']);
    expect(scriptWords('   ')).toEqual([]);
  });
});

describe('alignWords', () => {
  it('matches Latin and Cyrillic heard words alike', () => {
    expect(alignWords(['Salom', 'dunyo'], ['salom', 'dunyo'])).toEqual([0, 1]);
    expect(alignWords(['Salom', 'dunyo'], ['Салом', 'дунё'])).toEqual([0, 1]);
  });

  it('gives -1 to everything when a side is empty', () => {
    expect(alignWords([], ['a'])).toEqual([]);
    expect(alignWords(['a', 'b'], [])).toEqual([-1, -1]);
  });

  it('skips missed and extra heard words and keeps only similar pairs', () => {
    const skript = 'bugun biz tarix haqida gaplashamiz'.split(' ');
    expect(alignWords(skript, ['eee', 'bugun', 'biz', 'tarx', 'haqida', 'gaplashamiz'])).toEqual([1, 2, 3, 4, 5]);
    expect(alignWords(skript, ['bugun', 'tarix', 'haqida'])).toEqual([0, -1, 1, 2, -1]);
    // A substitution below 0.5 similarity takes the diagonal but records no match.
    expect(alignWords(['bir', 'ikki', 'uch'], ['bir', 'zzzz', 'uch'])).toEqual([0, -1, 2]);
  });

  it('prefers the later heard word on a tie of the end column', () => {
    expect(alignWords(['salom'], ['salom', 'salom'])).toEqual([1]);
  });

  it('aligns long texts inside the band', () => {
    const harflar = 'abdefgijlmnoprstuvyz';
    const sozlar = Array.from({ length: 1000 }, (_, i) => harflar[i % 20] + harflar[Math.floor(i / 20) % 20] + harflar[Math.floor(i / 400)] + 'lar');
    const eshitilgan = sozlar.filter((_, i) => i % 10 !== 3); // every tenth word missed
    const moslar = alignWords(sozlar, eshitilgan);
    expect(moslar.filter((m) => m >= 0)).toHaveLength(eshitilgan.length);
    expect(moslar[999]).toBe(eshitilgan.length - 1);
  });
});

describe('dropStrayMatches', () => {
  // Three good runs and one match far away in time.
  const vaqtlar = [0, 400, 800, 20_000, 40_000, 40_400, 40_800, 80_000, 80_400, 80_800];
  it('removes a lone match far away among runs of three or more', () => {
    expect(dropStrayMatches([0, 1, 2, 3, 4, 5, 6, 7, 8, 9], vaqtlar)).toEqual([0, 1, 2, -1, 4, 5, 6, 7, 8, 9]);
    // A jump back in time starts no run: the far match and what follows stay together.
    expect(dropStrayMatches([0, 1, 2, 3, 4, 5], [0, 400, 800, 90_000, 1200, 1600])).toEqual([0, 1, 2, 3, 4, 5]);
  });
  it('keeps everything when no run reaches three', () => {
    expect(dropStrayMatches([0, -1, 4, -1], vaqtlar)).toEqual([0, -1, 4, -1]);
  });
  it('allows 1.5 s per skipped script word before a jump', () => {
    // 0 -> 10,000 ms over 5 script words: 5 x 1500 + 3000 = 10,500 allowed.
    expect(dropStrayMatches([0, 1, 2, -1, -1, -1, -1, 3, 4, 5], [0, 100, 200, 10_200, 10_300, 10_400])).toEqual([0, 1, 2, -1, -1, -1, -1, 3, 4, 5]);
    expect(dropStrayMatches([0, 1, 2, -1, 3], [0, 100, 200, 10_200])).toEqual([0, 1, 2, -1, -1]);
  });
});
