import { describe, expect, it } from 'vitest';
import { replyJsonCases } from '../project/replyJsonCases';
import {
  addVariant,
  defaultVariant,
  gradeIsCurrent,
  outputPixels,
  parseThumbDoc,
  pngLimit,
  readThumbDoc,
  removeVariant,
  thumbDocForSave,
  updateChosenVariant,
  variantFingerprint,
  type ThumbVariant,
} from './muqova';
import { parseThumbGrades, parseThumbTexts, thumbGradePrompt } from './muqovaAi';
import { coverCrop, layoutThumbText, thumbLines } from './muqovaChizish';
import { thumbnailWarnings } from './muqovaOgoh';

// Every character is 0.5 of the font size wide, whatever the font.
const measure = (text: string, font: string) => text.length * 0.5 * Number(/(\d+(?:\.\d+)?)px/u.exec(font)![1]);
const variant = (over: Partial<ThumbVariant> = {}, format: '16:9' | '9:16' = '16:9'): ThumbVariant => ({ ...defaultVariant(format), ...over });

describe('the thumbnail document', () => {
  it('cuts eight variants to six and follows the chosen one', () => {
    const stored = { versiya: 1, variantlar: Array.from({ length: 8 }, (_, i) => ({ matn: `v${i}` })), tanlangan: 7 };
    const doc = readThumbDoc(stored, '16:9');
    expect([doc.variantlar.length, doc.tanlangan, doc.variantlar[5].matn]).toEqual([6, 5, 'v5']);
  });

  it('clamps every variant field and keeps only known looks and colours', () => {
    const v = readThumbDoc({ variantlar: [{ zoom: 9, panX: -4, shablon: 'yangi', rang: 'red', fon: '#00ff00', olcham: 0.01, x: 2, matn: 'a\r\nb'.padEnd(200, 'c'), baho: { ball: 70 } }] }, '16:9').variantlar[0];
    expect(v).toMatchObject({ zoom: 3, panX: -1, shablon: 'sariq', rang: '#FFD23F', fon: '#00ff00', olcham: 0.06, x: 1, baho: null });
    expect(Array.from(v.matn)).toHaveLength(120);
    expect(v.matn.startsWith('a\nb')).toBe(true);
  });

  it.each([
    ['16:9', '720', { x: 0.7, y: 0.5, olcham: 0.2, butun: false }],
    ['9:16', '1080', { x: 0.5, y: 0.3, olcham: 0.08, butun: true }],
  ] as const)('defaults for %s', (format, chiqish, fields) => {
    const doc = readThumbDoc(null, format);
    expect(doc.chiqish).toBe(chiqish);
    expect(doc.variantlar).toHaveLength(1);
    expect(doc.variantlar[0]).toMatchObject(fields);
  });

  it.each([
    [null, 'yoq'],
    ['not json', 'buzuq'],
    ['{"versiya": 2}', 'yangiroq'],
    ['{"versiya": 1, "variantlar": []}', 'tayyor'],
  ])('reads %j as %s', (text, holat) => {
    expect(parseThumbDoc(text, '16:9').holat).toBe(holat);
  });

  it('adds a copy without its grade and removes down to one default variant', () => {
    const graded = variant({ matn: 'A', baho: { ball: 80, sabab: '', tuzatish: '', iz: 'x' } });
    const doc = { ...readThumbDoc(null, '16:9'), variantlar: [graded] };
    const two = addVariant(doc);
    expect([two.variantlar.length, two.tanlangan, two.variantlar[1].matn, two.variantlar[1].baho]).toEqual([2, 1, 'A', null]);
    const full = [1, 2, 3, 4, 5].reduce((d) => addVariant(d), doc);
    expect(addVariant(full)).toBe(full);
    expect(removeVariant(two, 0, '16:9').tanlangan).toBe(0);
    const only = removeVariant(doc, 0, '16:9');
    expect(only.variantlar).toEqual([defaultVariant('16:9')]);
    expect(thumbDocForSave(only).versiya).toBe(1);
  });

  it('shows a grade made before a change as outdated', () => {
    const v = variant({ matn: 'NOT LAZY' });
    const graded = { ...v, baho: { ball: 80, sabab: '', tuzatish: '', iz: variantFingerprint(v) } };
    expect(gradeIsCurrent(graded)).toBe(true);
    const doc = updateChosenVariant({ ...readThumbDoc(null, '16:9'), variantlar: [graded] }, { matn: 'LAZY' });
    expect(gradeIsCurrent(doc.variantlar[0])).toBe(false);
    // The frame time belongs to the fingerprint only for a video base.
    const still = variant({ asos: { yol: '/a.png', video: false, vaqt: 0 } });
    expect(variantFingerprint(still)).toBe(variantFingerprint({ ...still, asos: { yol: '/a.png', video: false, vaqt: 500 } }));
  });

  it.each([
    ['720', '16:9', 1280, 720, 2_097_152],
    ['1080', '16:9', 1920, 1080, 33_554_432], // 50 MiB is above the project's 32 MiB work-file limit
    ['2160', '9:16', 2160, 3840, 33_554_432],
  ] as const)('output %s %s is %ix%i with PNG up to %i bytes', (chiqish, format, w, h, limit) => {
    expect(outputPixels(chiqish, format)).toEqual({ w, h });
    expect(pngLimit(chiqish)).toBe(limit);
  });
});

describe('text layout', () => {
  it.each([
    [{ matn: 'not  lazy', shablon: 'sariq' }, ['NOT LAZY']],
    [{ matn: 'one two three', shablon: 'ikki' }, ['ONE', 'TWO THREE']],
    [{ matn: 'one', shablon: 'ikki' }, ['ONE']],
    [{ matn: 'a\n\n b ', shablon: 'ikki', kattaHarf: false }, ['a', 'b']],
    [{ matn: 'oʻrik', shablon: 'marker' }, ['O‘RIK']], // the marker font has no okina
  ] as const)('lines of %j', (over, lines) => {
    expect(thumbLines(variant(over))).toEqual(lines);
  });

  it('shrinks a wide text to 92 % of the frame and keeps the block inside', () => {
    const l = layoutThumbText(measure, 1280, 720, variant({ matn: 'x'.repeat(40), olcham: 0.2, x: 1, y: 1 }));
    expect(l.box!.w).toBeCloseTo(0.92 * 1280);
    expect(l.box!.x + l.box!.w).toBeLessThanOrEqual(1280 - 0.03 * 720 + 1e-6);
    expect(l.box!.y + l.box!.h).toBeLessThanOrEqual(720 - 0.03 * 720 + 1e-6);
  });

  it('sizes the first of two "ikki" lines at 55 % and adds the marker underline', () => {
    const ikki = layoutThumbText(measure, 1280, 720, variant({ matn: 'a b', shablon: 'ikki', olcham: 0.2 }));
    expect(ikki.lines.map((x) => x.size)).toEqual([0.55 * 144, 144]);
    const marker = layoutThumbText(measure, 1280, 720, variant({ matn: 'a', shablon: 'marker', olcham: 0.2 }));
    expect(marker.box!.h).toBeCloseTo(1.08 * 144 + 0.35 * 144);
  });

  it('crops a cover fit around the panned centre', () => {
    expect(coverCrop({ w: 2000, h: 1000 }, 1280, 720, 1, 0, 0).sx).toBeCloseTo((2000 - 1777.777) / 2, 2);
    expect(coverCrop({ w: 2000, h: 1000 }, 1280, 720, 1, 1, 0).sx).toBeCloseTo(2000 - 1777.777, 2);
  });
});

describe('warnings', () => {
  const tall = (y: number, over: Partial<ThumbVariant> = {}) => {
    const v = variant({ matn: 'NOT LAZY', y, asos: { yol: '/a.png', video: false, vaqt: 0 }, ...over }, '9:16');
    const l = layoutThumbText(measure, 1080, 1920, v);
    return thumbnailWarnings(v, 1, '9:16', l.box, 1920).map((w) => w.kod);
  };

  it.each([
    [0.3, []],
    [0.9, ['shortsPast']], // below the title zone
    [0.72, ['shortsPast']],
    [0.06, ['shortsMarkaz']], // above the central band
  ])('a 9:16 text centred at y = %d', (y, kods) => {
    expect(tall(y)).toEqual(kods);
  });

  it('counts words, the base and its enlargement, and missing letters', () => {
    const v = variant({ matn: 'one two three four five', shablon: 'marker' });
    expect(thumbnailWarnings(v, null, '16:9', null, 720)).toEqual([{ kod: 'kopSoz', son: 5 }, { kod: 'asosYoq' }]);
    const based = variant({ matn: 'Ғалаба', asos: { yol: '/a.png', video: false, vaqt: 0 }, shablon: 'marker' });
    expect(thumbnailWarnings(based, 1.26, '16:9', null, 720)).toEqual([
      { kod: 'kichik', kattalash: 1.3 },
      { kod: 'harf', harflar: ['kirill'] },
    ]);
    expect(thumbnailWarnings(variant({ matn: ' ' }), null, '16:9', null, 720)[0]).toEqual({ kod: 'matnYoq' });
  });
});

describe('AI helpers', () => {
  it('reads text suggestions: strings or objects, unquoted, unique, five at most', () => {
    const r = parseThumbTexts('{"texts":["«NOT LAZY»",{"text":"not lazy","why":"dup"},{"text":"  BRAIN   TRAP ","why":"w"},"a","b","c","d"]}');
    expect(r.ok && r.value.map((t) => t.matn)).toEqual(['NOT LAZY', 'BRAIN TRAP', 'a', 'b', 'c']);
    expect(parseThumbTexts('')).toEqual({ ok: false, muammo: 'bosh' });
    expect(parseThumbTexts('no')).toEqual({ ok: false, muammo: 'json' });
    expect(parseThumbTexts('{"texts":["  "]}')).toEqual({ ok: false, muammo: 'yoq' });
  });

  it('reads grades by variant number or position, the first per variant', () => {
    const r = parseThumbGrades('{"thumbnails":[{"variant":2,"score":91.6,"why":"w","fix":"f"},{"score":40},{"variant":2,"score":10},{"variant":9,"score":50}]}', 3);
    expect(r.ok && [...r.value.entries()]).toEqual([[1, { ball: 92, sabab: 'w', tuzatish: 'f' }]]);
    const byPosition = parseThumbGrades('[{"score":40},{"score":"x"},{"score":70}]', 3);
    expect(byPosition.ok && [...byPosition.value.keys()]).toEqual([0, 2]);
    expect(thumbGradePrompt(1, '')).toMatch(/^These 1 images are thumbnail variants for one YouTube video, in order: image 1 is variant 1\.\n\nTitle shown next to the thumbnail: \(no title yet\)/u);
    expect(thumbGradePrompt(3, 'T').split('\n')[0]).toBe('These 3 images are thumbnail variants for one YouTube video, in order: image 1 is variant 1, image 3 is variant 3.');
  });
});

describe('thumbnail replies as services send them', () => {
  const readers: [string, (reply: string) => { ok: boolean }, string, string][] = [
    ['texts', parseThumbTexts, JSON.stringify({ texts: [{ text: 'MIYA TUZOG‘I', why: 'curiosity' }, 'YOLGʻON XOTIRA'] }), '{"texts":[{"text":"…","why":"…"}]}'],
    ['grades', (r) => parseThumbGrades(r, 2), JSON.stringify({ thumbnails: [{ variant: 1, score: 71, why: 'w', fix: 'f' }, { variant: 2, score: 55, why: 'w', fix: 'f' }] }), '{"thumbnails":[{"variant":1,"score":0,"why":"…","fix":"…"}]}'],
  ];
  describe.each(readers)('%s', (_n, parse, answer, example) => {
    it.each(replyJsonCases)('$name', ({ reply, read }) => {
      const bare = parse(answer);
      expect(bare.ok).toBe(true);
      const r = parse(reply(answer, example));
      expect(read ? r : r.ok).toEqual(read ? bare : false);
    });
  });
});
