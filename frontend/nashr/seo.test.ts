import { describe, expect, it } from 'vitest';
import { replyJsonCases } from '../project/replyJsonCases';
import { makeClip, type ProjectDoc, type Scene } from '../project';
import { doc as projectDoc } from '../project/namuna';
import { emptyScriptWork } from '../ssenariy';
import { chaptersFromTimeline, chapterTitleFor, fitChapters } from './boblar';
import { buildSeoPrompt, getSeoScriptText, parseSeoAnswer } from './seoAi';
import {
  addTitleOption,
  cleanHashtags,
  cleanTags,
  emptySeoDoc,
  parseSeoDoc,
  removeTitleOption,
  setTitleOption,
  tagsLength,
  type SeoDoc,
} from './seoHujjat';
import { buildDescription, checkSeoTexts, seoCopyText } from './seoMatn';

const seo = (over: Partial<SeoDoc> = {}): SeoDoc => ({ ...emptySeoDoc(), ...over });
const titled = (matn: string) => seo({ sarlavhalar: [{ matn, ball: null, sabab: '' }] });
const codes = (d: SeoDoc, description = 'x', boblar = { boblar: [0, 20, 40].map((vaqt) => ({ vaqt, nom: 'b' })), qoshildi: 0 }) =>
  checkSeoTexts(d, description, boblar).map((c) => `${c.maydon}.${c.kod}${c.xato ? '!' : ''}${c.son ? `:${c.son}` : ''}`);

describe('hashtags and tags', () => {
  it.each([
    ['#one two,#Three', ['#one', '#two', '#Three']],
    ['# #  ,#', []], // a lone "#" is no hashtag
    ['#a-b! c.d', ['#ab', '#cd']],
    ['#Tag #tag #TAG', ['#Tag']],
    ['##oʻzbek', ['#oʻzbek']], // ʻ is a letter (a modifier letter)
    [Array.from({ length: 20 }, (_, i) => `#t${i}`).join(' '), Array.from({ length: 15 }, (_, i) => `#t${i}`)],
  ])('cleanHashtags(%j)', (input, expected) => {
    expect(cleanHashtags(input)).toEqual(expected);
  });

  it.each([
    ['a, b ,\n#c', ['a', 'b', 'c']],
    ['  two   words , "quoted" ,<x>', ['two words', 'quoted', 'x']],
    ['Cat, cat, CAT, , ', ['Cat']],
    ['y'.repeat(120), ['y'.repeat(100)]],
  ])('cleanTags(%j)', (input, expected) => {
    expect(cleanTags(input)).toEqual(expected);
  });

  it('keeps at most 30 tags', () => {
    expect(cleanTags(Array.from({ length: 40 }, (_, i) => `t${i}`).join(','))).toHaveLength(30);
  });

  it.each([
    [[], 0],
    [['abc'], 3],
    [['abc', 'de'], 3 + 2 + 1],
    [['one two', 'three four', 'five six'], 7 + 2 + 10 + 2 + 8 + 2 + 2], // spaced tags are quoted
    [['oʻzbek'], 6], // code points, not bytes
  ])('tagsLength(%j) = %i', (tags, n) => {
    expect(tagsLength(tags)).toBe(n);
  });
});

describe('the stored document', () => {
  it.each([
    [null, 'yoq'],
    ['{', 'buzuq'],
    ['[1]', 'buzuq'],
    ['{"versiya": 2, "bosh": "x"}', 'yangiroq'],
    ['{"versiya": 1}', 'tayyor'],
  ])('%j reads as %s', (text, holat) => {
    expect(parseSeoDoc(text).holat).toBe(holat);
  });

  it('clamps every field', () => {
    const stored = {
      versiya: 1,
      sarlavhalar: Array.from({ length: 7 }, (_, i) => ({ matn: `  T${i}\r\n`, ball: i === 0 ? 101.4 : i === 1 ? 'x' : 49.5, sabab: 's'.repeat(400) })),
      tanlangan: 9,
      bosh: 'b'.repeat(2000),
      xeshteglar: '#a #b',
      teglar: ['x', 'X'],
      boblarQosh: 0,
      til: 'xx',
    };
    const { hujjat } = parseSeoDoc(JSON.stringify(stored));
    expect(hujjat.sarlavhalar.map((s) => [s.matn, s.ball])).toEqual([['T0', 100], ['T1', null], ['T2', 50], ['T3', 50], ['T4', 50]]);
    expect(hujjat.sarlavhalar[0].sabab).toHaveLength(300);
    expect(hujjat.tanlangan).toBe(4);
    expect(hujjat.bosh).toHaveLength(1500);
    expect(hujjat.xeshteglar).toEqual(['#a', '#b']);
    expect(hujjat.teglar).toEqual(['x']);
    expect(hujjat.boblarQosh).toBe(true); // only false turns chapters off
    expect(hujjat.til).toBeNull();
  });

  it('edits title options', () => {
    const three = seo({ sarlavhalar: ['a', 'b', 'c'].map((matn) => ({ matn, ball: 80, sabab: 'r' })), tanlangan: 2 });
    expect(setTitleOption(three, 1, 'B').sarlavhalar[1]).toEqual({ matn: 'B', ball: null, sabab: '' });
    expect(setTitleOption(three, 1, 'b')).toBe(three);
    expect(removeTitleOption(three, 0).tanlangan).toBe(1); // a lower one removed: the choice moves down
    expect(removeTitleOption(three, 2).tanlangan).toBe(0); // the chosen one removed
    expect(removeTitleOption(three, 1).tanlangan).toBe(1);
    const added = addTitleOption(three);
    expect([added.sarlavhalar.length, added.tanlangan]).toEqual([4, 3]);
    const five = addTitleOption(added);
    expect(addTitleOption(five)).toBe(five);
  });
});

// Scenes S001..S005 in chapters Hook, A, A, B, Xulosa, each 20 s on the main video track.
function timelineProject(): ProjectDoc {
  const bob = ['Hook', 'A', 'A', 'B', 'Xulosa'];
  const sahnalar: Scene[] = bob.map((b, i) => ({
    id: `S00${i + 1}`, bob: b, tur: 'still', davomiylik: 20, caption: '', harakat: '', sfx: [], fayl: '', matn: `Line ${i + 1}.`,
  }));
  const kliplar = sahnalar.map((s, i) =>
    makeClip({ id: `k${i + 1}`, yolakId: 'y-video', turi: 'rasm', boshlanish: i * 20000 + 500, davomiylik: 20000, manba: { tur: 'sahna', sahnaId: s.id } }),
  );
  return projectDoc({ sahnalar, kliplar, boblar: [{ boshlanish: 0, nom: 'Old' }] });
}

describe('chapters', () => {
  it('takes one entry per change of chapter from the scene clips', () => {
    expect(chaptersFromTimeline(timelineProject(), 'en')).toEqual([
      { vaqt: 0, nom: 'Intro' },
      { vaqt: 20, nom: 'A' },
      { vaqt: 60, nom: 'B' },
      { vaqt: 80, nom: 'Conclusion' },
    ]);
  });

  it('falls back to the project chapters without scene clips', () => {
    const p = projectDoc({ boblar: [{ boshlanish: 61900, nom: 'Two' }, { boshlanish: 0, nom: 'One' }] });
    expect(chaptersFromTimeline(p, 'en')).toEqual([{ vaqt: 0, nom: 'One' }, { vaqt: 61, nom: 'Two' }]);
  });

  it.each([
    ['prompt-package keys', { tur: 'stickman' as const, papka: '/p' }, [['hook', 'First'], ['vada', 'First'], ['xulosa', 'Last'], ['bob-1', 'Middle'], ['bob-7', 'Bölüm 7']]],
    ['plain keys', null, [['', 'Giriş'], ['Hook', 'Giriş'], ['Kirish', 'Giriş'], ['Xulosa', 'Sonuç'], ['Tarix', 'Tarix']]],
  ])('names %s', (_, manba, cases) => {
    const p = { manba, boblar: ['First', 'Middle', 'Last'].map((nom, i) => ({ boshlanish: i, nom })) };
    for (const [key, name] of cases) expect(chapterTitleFor(p, key, 'tr')).toBe(name);
  });

  it.each([
    ['close ones fold into the first', [0, 4, 9, 30], 600, [0, 30], 2, false],
    ['a later one replaces a close previous one', [0, 15, 20, 40], 600, [0, 20, 40], 1, true],
    ['the first moves to 0', [3, 20, 40], 600, [0, 20, 40], 0, true],
    ['ones near the end are dropped', [0, 20, 40, 95], 100, [0, 20, 40], 1, true],
    ['none', [], 100, [], 0, false],
  ])('fitChapters: %s', (_, times, length, kept, dropped, enough) => {
    const r = fitChapters(times.map((vaqt) => ({ vaqt, nom: `c${vaqt}` })), length);
    expect([r.boblar.map((b) => b.vaqt), r.qoshildi, r.yetarli]).toEqual([kept, dropped, enough]);
  });
});

describe('description and copy text', () => {
  const d = seo({
    sarlavhalar: [{ matn: 'First', ball: 71, sabab: '' }, { matn: 'Second', ball: null, sabab: '' }, { matn: '', ball: null, sabab: '' }],
    tanlangan: 1,
    bosh: ' Hook line ',
    mazmun: '',
    cta: 'Subscribe',
    xeshteglar: ['#a', '#b'],
    teglar: ['x y', 'z'],
  });
  const chapters = [{ vaqt: 0, nom: 'Intro' }, { vaqt: 605, nom: 'End' }];

  it('joins the non-empty parts with the chapter lines', () => {
    expect(buildDescription(d, chapters, 'en')).toBe('Hook line\n\nChapters:\n0:00 Intro\n10:05 End\n\nSubscribe\n\n#a #b');
    expect(buildDescription({ ...d, boblarQosh: false }, chapters, 'uz')).toBe('Hook line\n\nSubscribe\n\n#a #b');
  });

  it('writes the copy text with the scored options', () => {
    expect(seoCopyText(d, 'DESC')).toBe('SARLAVHA\nSecond\n\nTAVSIF\nDESC\n\nTEGLAR\nx y, z\n\nBOSHQA SARLAVHALAR (AI bahosi)\n1. First (71)\n2. Second\n');
    expect(seoCopyText(seo(), '')).toBe('SARLAVHA\n\n\nTAVSIF\n\n\nTEGLAR\n\n');
  });
});

describe('checks', () => {
  it.each([
    ['', ['sarlavha.bosh']],
    ['a'.repeat(60), []],
    ['a'.repeat(61), ['sarlavha.telefon:61']],
    ['a'.repeat(101), ['sarlavha.uzun!:101']],
    ['ʻ'.repeat(100), ['sarlavha.telefon:100']], // code points, not bytes: no error
    ['Why <this>', ['sarlavha.belgi!']],
    ['WHY THIS', ['sarlavha.kattaHarf']],
    ['WHY', []],
    ['WHY 5 Things', []],
    ['OʻZBEKISTON SIRLARI', ['sarlavha.kattaHarf']], // ʻ is a letter without case
    ["O'ZBEKISTON SIRLARI", ['sarlavha.kattaHarf']],
    ['GʻOʻ', []], // two letters with case
    ['Oʻzbekiston sirlari', []],
    ['東京 TOKYO', ['sarlavha.kattaHarf']],
    ['東京の夜景', []],
  ])('title %j', (title, expected) => {
    expect(codes(titled(title))).toEqual(expected);
  });

  it.each([
    ['', ['tavsif.bosh']],
    ['a'.repeat(5000), []],
    ['a'.repeat(5001), ['tavsif.uzun!:5001']],
    ['oʻ'.repeat(1667), ['tavsif.uzun!:5001']], // ʻ counts 2 bytes
    ['a <b>', ['tavsif.belgi!']],
    [Array.from({ length: 61 }, (_, i) => `#h${i}`).join(' '), ['tavsif.xeshtegKop!:61']],
    [Array.from({ length: 61 }, (_, i) => `x#h${i}`).join(' '), []],
  ])('description %#', (description, expected) => {
    expect(codes(titled('Fine'), description)).toEqual(expected);
  });

  it('counts the tag box and the chapters', () => {
    const long = seo({ sarlavhalar: [{ matn: 'Fine', ball: null, sabab: '' }], teglar: ['a'.repeat(100), 'b'.repeat(100), 'c'.repeat(100), 'd'.repeat(100), 'e'.repeat(97)] });
    expect(codes(long)).toEqual(['teglar.uzun!:501']);
    expect(codes(titled('Fine'), 'x', { boblar: [{ vaqt: 0, nom: 'a' }], qoshildi: 2 })).toEqual(['boblar.kam:1', 'boblar.qoshildi:2']);
    expect(codes({ ...titled('Fine'), boblarQosh: false }, 'x', { boblar: [], qoshildi: 2 })).toEqual([]);
  });
});

describe('the AI request and answer', () => {
  it('reads the script without headings, then the project script, then the narration', () => {
    const p = timelineProject();
    expect(getSeoScriptText({ ...emptyScriptWork(), skript: '## A\nText one\n## B\nText two' }, p)).toBe('Text one\nText two');
    expect(getSeoScriptText(null, { ...p, skript: ' Project ' })).toBe('Project');
    expect(getSeoScriptText(null, p)).toBe('Line 1.\nLine 2.\nLine 3.\nLine 4.\nLine 5.');
  });

  it('builds the prompt with the plan and a cut script', () => {
    const work = emptyScriptWork();
    work.reja = { sarlavhalar: ['T1', 'T2'], tanlangan: 1, hook: 'H', vada: 'P', boblar: [], xulosa: '', cta: '', personajlar: [], joylar: [], burilish: '' };
    const prompt = buildSeoPrompt({ nom: '', uzunlikMs: 20000, mavzu: 'Sleep', work, boblar: ['A', 'B'], skript: 'x'.repeat(40001) });
    expect(prompt).toContain('Video: (untitled), about 1 min long.\nTopic: Sleep\nHook: H\nPromise: P\nChapters: A; B\nTitle ideas from the plan (keep, improve or replace them): T1 | T2 (chosen: T2)');
    expect(prompt).toContain(`Script (cut, the start only):\n"""\n${'x'.repeat(40000)}\n"""`);
    expect(prompt.endsWith('"tags":["…"]}')).toBe(true);
  });

  it.each([
    ['   ', 'bosh'],
    ['no json here', 'json'],
    ['[{"title":"a"}]', 'json'],
    ['{"titles":[{"title":"  "}]}', 'sarlavhaYoq'],
  ])('refuses %j with %s', (reply, muammo) => {
    expect(parseSeoAnswer(reply)).toEqual({ ok: false, muammo });
  });

  it('reads titles, the highest score chosen, unscored ones first when none scored', () => {
    const reply = '```json\n{"titles":[{"title":"A <b>","score":"x"},{"title":"B","score":88.6,"why":"w"},{"title":"C","score":88}],"hook":"h","about":"<a>","cta":"c","hashtags":["#x","y","#z","#w"],"tags":"p, q"}\n```';
    const a = parseSeoAnswer(reply);
    expect(a).toMatchObject({ ok: true, tanlangan: 1, bosh: 'h', mazmun: 'a', xeshteglar: ['#x', '#y', '#z'], teglar: ['p', 'q'] });
    if (a.ok) expect(a.sarlavhalar.map((s) => [s.matn, s.ball])).toEqual([['A b', null], ['B', 89], ['C', 88]]);
    const unscored = parseSeoAnswer('{"titles":[{"title":"One"},{"title":"Two"}]}');
    expect(unscored.ok && unscored.tanlangan).toBe(0);
  });
});

describe('SEO replies as services send them', () => {
  it.each(replyJsonCases)('$name', ({ reply, read }) => {
    const answer = JSON.stringify({ titles: [{ title: 'Nega tush koʻramiz?', score: 80, why: 'w' }], hook: 'h', about: 'a', cta: 'c', hashtags: ['#tush'], tags: ['uyqu'] });
    const bare = parseSeoAnswer(answer);
    expect(bare.ok).toBe(true);
    const r = parseSeoAnswer(reply(answer, '{"titles":[{"title":"…","score":0,"why":"…"}],"hook":"…","about":"…","cta":"…","hashtags":["#…"],"tags":["…"]}'));
    expect(read ? r : r.ok).toEqual(read ? bare : false);
  });
});
