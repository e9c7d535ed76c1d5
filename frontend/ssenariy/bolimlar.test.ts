import { describe, expect, it } from 'vitest';
import { headingKey } from '../project';
import { chapterRange, joinSections, lengthTarget, scriptMeasure, sectionTarget, spokenSeconds, splitSections } from './bolimlar';
import { readPlan } from './ish';

describe('script sections', () => {
  it('splits at heading lines of any level, keeps untitled opening text and drops empty heading-less parts', () => {
    const script = 'Salom\r\n\r\n## **Hook** ##\r\nBir.\rIkki.\n#No heading\n### Bob 1:  Uy\n\n####    \n\n## Xulosa\n';
    expect(splitSections(script)).toEqual([
      { sarlavha: '', matn: 'Salom' },
      { sarlavha: 'Hook', matn: 'Bir.\nIkki.\n#No heading' },
      { sarlavha: 'Bob 1:  Uy', matn: '' },
      { sarlavha: 'Xulosa', matn: '' },
    ]);
  });

  it('joins sections back with headings and blank lines', () => {
    expect(joinSections([{ sarlavha: '', matn: 'a' }, { sarlavha: 'H', matn: 'b' }, { sarlavha: 'X', matn: '' }])).toBe('a\n\n## H\n\nb\n\n## X');
  });

  it.each([
    ['Chapter 3: The Long Night', 'the long night'],
    ['Bob 2 — Uyqu sirlari', 'uyqu sirlari'],
    ['Глава 1. Сон', 'сон'],
    ['Bölüm 4) Rüya', 'rüya'],
    ['12 - Why?!', 'why'],
    ['  Hook  ', 'hook'],
    ["O'zim & sen", 'o zim sen'],
  ])('the heading %j has the key %j', (heading, key) => {
    expect(headingKey(heading)).toBe(key);
  });
});

describe('reading measure', () => {
  it('counts words for English and collapsed characters for other languages', () => {
    expect(spokenSeconds('one two — three, 4', 'en')).toBeCloseTo((4 / 175) * 60);
    expect(spokenSeconds('ab   cd\n', 'ru')).toBeCloseTo(5 / 15);
  });

  it.each([
    [10, { min: 5, max: 7 }],
    [1, { min: 1, max: 1 }],
    [2, { min: 1, max: 2 }],
    [3, { min: 1, max: 2 }],
  ])('%i minutes take %j chapters', (m, range) => {
    expect(chapterRange(m)).toEqual(range);
  });

  it('sets length targets per language', () => {
    expect(lengthTarget(8, 'ru')).toBe(7200);
    expect(lengthTarget(8, 'en')).toBe(1400);
  });

  it('lists planned unwritten headings and warns when the length is more than 15% off', () => {
    const plan = readPlan({ boblar: [{ nom: 'A' }, { nom: 'B' }] });
    const script = '## Hook\n\n' + 'word '.repeat(175) + '\n\n## A\n\n' + 'word '.repeat(175);
    const m = scriptMeasure(script, plan, 3, 'en');
    expect(m.bolimlar.map((b) => [b.sarlavha, b.hajm, b.yoq])).toEqual([
      ['Hook', 175, false],
      ['A', 175, false],
      ['B', 0, true],
      ['Xulosa', 0, true],
    ]);
    expect(m).toMatchObject({ birlik: 'soz', jami: 350, maqsad: 180 });
    expect(m.farq).toBeCloseTo(-1 / 3);
    expect(m.ogoh).toBe(true);
    expect(scriptMeasure('', plan, 3, 'en').ogoh).toBe(false);
    expect(scriptMeasure('', null, 0, 'en').farq).toBe(0);
  });

  it('a rewritten section keeps its size; an unwritten one gets an even share of at least 30', () => {
    const plan = readPlan({ boblar: [{ nom: 'A' }, { nom: 'B' }] });
    const script = '## Hook\n\none two three';
    expect(sectionTarget(script, plan, 10, 'en', 0)).toBe(3);
    expect(sectionTarget(script, plan, 10, 'en', 2)).toBe(438);
    expect(sectionTarget(script, plan, 1, 'en', 2)).toBe(44);
    expect(sectionTarget('', null, 1, 'en', 0)).toBe(175);
    expect(sectionTarget(script, readPlan({ boblar: Array.from({ length: 9 }, (_, i) => ({ nom: `B${i}` })) }), 1, 'en', 3)).toBe(30);
  });
});
