import { describe, expect, it } from 'vitest';
import { fnv1a, mulberry32 } from './tasodif';

describe('seeded choices', () => {
  it.each([
    ['', 0x811c9dc5],
    ['a', 0xe40c292c],
    ['foobar', 0xbf9cf968],
  ])('hashes %j to %i', (s, h) => {
    expect(fnv1a(s)).toBe(h);
  });

  it('draws the same numbers in [0, 1) for the same seed', () => {
    const a = mulberry32(42);
    const b = mulberry32(42);
    const run = Array.from({ length: 20 }, () => a());
    expect(Array.from({ length: 20 }, () => b())).toEqual(run);
    expect(run.every((x) => x >= 0 && x < 1)).toBe(true);
    expect(Array.from({ length: 20 }, mulberry32(43))).not.toEqual(run);
  });
});
