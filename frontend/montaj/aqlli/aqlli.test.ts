import { describe, expect, it } from 'vitest';
import { makeClip } from '../../project/hujjat';
import { doc, matn, ovoz, rasm, video } from '../../project/namuna';
import type { Clip, ProjectDoc, Scene } from '../../project/turlar';
import type { WordTimingResult } from '../../ovoz/sozlarHujjati';
import { catalogueRuntime } from '../../render/katalog';
import { buildMarksPrompt, groupScenesForMarks, markRange, parseMarksReply, promptSectionNames, sceneDescription, type MarkSection } from './bolimlar';
import { detectLanguage } from '../../katalog';
import { applySmartMontage, generateSmartMarks, locateMarkObjects, ownMarkChanges, runMarksAndObjects, runSmartMontage, type SmartIo } from './ish';
import { uiText } from '../../matnlar';
import { newProject } from '../../project/hujjat';
import { layScenesOnTrack } from '../yigish/yigish';
import { isSmartMark, placeSmartMarks } from './joylash';
import { candidateKey, defaultSmartSettings, emptySmartMarks, parseSmartMarks, requestFingerprint, serializeSmartMarks, type Candidate, type SmartMarksDoc, type SmartSettings } from './natija';
import { parseLocateReply, pictureSizeFor } from './obyekt';
import { followAttachedSounds, isAutoSound } from '../avto/avtoSfx';
import { formatOf, replyJsonCases } from '../../project/replyJsonCases';

const sahna = (id: string, matnT: string, extra: Partial<Scene> = {}): Scene => ({
  id, bob: '', tur: 'still', davomiylik: 5000, caption: '', harakat: '', sfx: [], fayl: '', matn: matnT, ...extra,
});
const pic = (id: string, sahnaId: string, bosh: number, uzun: number, extra: Partial<Clip> = {}) => rasm(id, bosh, uzun, { manba: { tur: 'sahna', sahnaId }, ...extra });
const nomzod = (c: Partial<Candidate> & Pick<Candidate, 'tur' | 'sahna' | 'soz'>): Candidate => ({ yozuv: '', obyekt: '', plashka: 'ism', sabab: '', ...c });
const hisob = { hisob: catalogueRuntime.hisob };
const marks = (l: ProjectDoc) => l.kliplar.filter(isSmartMark).sort((a, b) => a.boshlanish - b.boshlanish);

describe('natija.json reader', () => {
  it.each([
    ['missing', null],
    ['broken', '{"versiya":1,'],
    ['newer', JSON.stringify({ versiya: 2, guruhlar: [{ nom: 'A', izi: 'x', nomzodlar: [] }] })],
    ['not an object', '[1,2]'],
  ])('a %s file reads as the empty default', (_, matnT) => {
    expect(parseSmartMarks(matnT)).toEqual(emptySmartMarks());
  });

  it('takes defaults for wrong fields, clamps the longest shot, drops bad boxes and gives unique ids', () => {
    const d = parseSmartMarks(
      JSON.stringify({
        versiya: 1,
        sozlama: { turlar: { emoji: false, katta: 'ha' }, zichlik: 'juda', kamera: 'kuchli', kadrMax: 12000, jimlik: 1 },
        oxirgiId: 7,
        guruhlar: [
          {
            nom: 'Kirish',
            izi: 'abc',
            nomzodlar: [
              { tur: 'strelka', sahna: 'S001', soz: 'a', id: 'b3', quti: { x0: 0.5, y0: 0.1, x1: 0.2, y1: 0.9 } },
              { tur: 'doira', sahna: 'S001', soz: 'b', id: 'b3', quti: null },
              { tur: 'katta', sahna: 'S002', soz: 'c', id: 'b012', tomon: 'up' },
              { tur: 'nomalum', sahna: 'S002', soz: 'd' },
              'xato',
            ],
            ochirilgan: ['katta|S001|x', 'y'.repeat(201), 5],
          },
          { izi: 'nomsiz' },
        ],
      }),
    );
    expect(d.sozlama).toEqual({ ...defaultSmartSettings(), turlar: { ...defaultSmartSettings().turlar, emoji: false }, kamera: 'kuchli', kadrMax: 8000 });
    expect(d.guruhlar).toHaveLength(1);
    const [a, b, c] = d.guruhlar[0].nomzodlar;
    expect(d.guruhlar[0].nomzodlar).toHaveLength(3);
    expect('quti' in a).toBe(false);
    expect(b.quti).toBeNull();
    expect(c.tomon).toBeUndefined();
    expect([a.id, b.id, c.id]).toEqual(['b3', 'b8', 'b9']);
    expect(d.oxirgiId).toBe(9);
    expect(d.guruhlar[0].ochirilgan).toEqual(['katta|S001|x']);
    expect(parseSmartMarks(serializeSmartMarks(d))).toEqual(d);
    expect(serializeSmartMarks(d).split('\n')[1]).toBe(' "versiya": 1,');
  });

  it('fingerprints a request text as FNV-1a hex and its length in base 36', () => {
    expect(requestFingerprint('')).toBe('811c9dc50');
    expect(requestFingerprint('a')).toBe('e40c292c1');
    expect(requestFingerprint('x'.repeat(40))).toMatch(/^[0-9a-f]{8}14$/);
  });
});

const bolim = (sahnalar: MarkSection['sahnalar'], ms = 60000): MarkSection => ({ nom: 'Kirish', sahnalar, ms });

describe('sections and the marks reply', () => {
  it('groups scenes by chapter, names loose sections, drops sections without narration', () => {
    const l = doc({
      sahnalar: [sahna('S001', 'Bir', { bob: 'Boshi' }), sahna('S002', 'Ikki', { bob: 'Boshi' }), sahna('S003', '', { bob: 'Jim' }), sahna('S004', 'Tort')],
      kliplar: [pic('k1', 'S001', 0, 3000), pic('k2', 'S001', 3000, 1000)],
    });
    const b = groupScenesForMarks(l, (n) => `${n}-qism`, new Map([['S002', 'a red car']]));
    expect(b.map((x) => [x.nom, x.sahnalar.map((s) => s.id), x.ms])).toEqual([
      ['Boshi', ['S001', 'S002'], 9000],
      ['3-qism', ['S004'], 5000],
    ]);
    expect(b[0].sahnalar[1].rasm).toBe('a red car');
  });

  it('a picture description is the SCENE part, else the plain paragraphs, cut near 300 characters', () => {
    expect(sceneDescription('STYLE: flat\nSCENE: A  red car\non a bridge\nCAMERA: wide')).toBe('A red car on a bridge');
    expect(sceneDescription('Generate an image.\n\nA dog runs.\n\nAVOID: text')).toBe('A dog runs.');
    const uzun = sceneDescription(`SCENE: ${'word '.repeat(100)}`);
    expect(uzun.length).toBeLessThanOrEqual(301);
    expect(uzun.endsWith('word…')).toBe(true);
  });

  it.each([
    [90000, false, [4, 9]],
    [10000, false, [0, 1]],
    [10000, true, [1, 1]],
  ] as const)('a %i ms section asks for its range (redo %s)', (ms, redo, range) => {
    expect(markRange(ms, { zichlik: 'orta' }, redo)).toEqual(range);
  });

  const b1 = bolim([
    { id: 'S001', matn: 'Isaac Newton sat under an apple tree in Woolsthorpe.', caption: '', ms: 30000 },
    { id: 'S002', matn: 'The gravity idea changed physics forever.', caption: 'Gravity', ms: 30000 },
  ]);

  it.each([
    ['', { muammo: { kod: 'bosh' } }],
    ['I cannot help', { muammo: { kod: 'json' } }],
    ['{"foo": 1}', { muammo: { kod: 'json' } }],
    ['{"marks": "none"}', { muammo: { kod: 'json' } }],
  ])('an unusable reply %j is a problem', (javob, kutilgan) => {
    expect(parseMarksReply(javob, b1, defaultSmartSettings())).toEqual(kutilgan);
  });

  it('keeps checked marks and drops the rest', () => {
    const reply = 'Here:\n```json\n' + JSON.stringify({
      marks: [
        { type: 'big_word', scene: 'S001', words: 'apple tree', text: 'APPLE' },
        { type: 'big_word', scene: 'S001', words: 'Isaac Newton', text: 'NEWTON' },
        { type: 'name_plate', scene: 'S002', words: 'Isaac Newton', text: 'Isaac Newton', subtitle: 'Physicist', plate: 'person' },
        { type: 'name_plate', scene: 'S001', words: 'sat under', text: 'Robert Hooke', plate: 'person' },
        { type: 'emoji', scene: 'S001', words: 'Woolsthorpe', text: '🍎🌳' },
        { type: 'emoji', scene: 'S002', words: 'physics forever', text: 'x' },
        { type: 'arrow', scene: 'S002', words: 'gravity idea', object: '' },
        { type: 'circle', scene: 'S002', words: 'changed physics', object: 'apple' },
        { type: 'big_word', scene: 'S002', words: 'gravity idea', text: 'GRAVITY' },
        { type: 'katta', scene: 'S001', words: 'an apple', text: 'x' },
        { type: 'big_word', scene: 'S001', words: 'not spoken here', text: 'x' },
        7,
      ],
    }) + '\n```';
    const r = parseMarksReply(reply, b1, defaultSmartSettings());
    if (!('tayyor' in r)) throw new Error('reply not read');
    expect(r.tayyor.nomzodlar.map((c) => [c.tur, c.sahna, c.soz, c.yozuv, c.obyekt])).toEqual([
      ['katta', 'S001', 'apple tree', 'APPLE', ''],
      ['plashka', 'S001', 'Isaac Newton', 'Isaac Newton\nPhysicist', ''],
      ['emoji', 'S001', 'Woolsthorpe', '🍎', ''],
      ['doira', 'S002', 'changed physics', '', 'apple'],
    ]);
    expect(r.tayyor.tashlandi).toBe(8);
  });

  const marksAnswer = JSON.stringify({
    marks: [
      { type: 'big_word', scene: 'S001', words: 'apple tree', text: 'APPLE', reason: 'the famous tree' },
      { type: 'emoji', scene: 'S001', words: 'Woolsthorpe', text: '🍎', reason: 'place' },
    ],
  });
  const marksExample = formatOf(buildMarksPrompt({ sarlavha: 'Olma', bolimNomlari: ['Kirish'], indeks: 0, bolim: b1, sozlama: defaultSmartSettings(), korsatmalar: [], til: 'en' }));

  it.each(replyJsonCases)('a marks reply as services send it: $name', ({ reply, read }) => {
    const bare = parseMarksReply(marksAnswer, b1, defaultSmartSettings());
    expect('tayyor' in bare && bare.tayyor.nomzodlar.map((c) => c.yozuv)).toEqual(['APPLE', '🍎']);
    const r = parseMarksReply(reply(marksAnswer, marksExample), b1, defaultSmartSettings());
    expect(r).toEqual(read ? bare : { muammo: { kod: expect.stringMatching(/^(bosh|json)$/) } });
  });

  it('a person plate stays when its long name word is spoken with an added "s", and a switched-off type is dropped', () => {
    const b = bolim([{ id: 'S001', matn: 'The Curies won twice.', caption: '', ms: 60000 }]);
    const javob = JSON.stringify([
      { type: 'name_plate', scene: 'S001', words: 'The Curies', text: 'Marie Curie', plate: 'person' },
      { type: 'emoji', scene: 'S001', words: 'won twice', text: '🏆' },
    ]);
    const s = { ...defaultSmartSettings(), turlar: { ...defaultSmartSettings().turlar, emoji: false } };
    const r = parseMarksReply(javob, b, s);
    expect('tayyor' in r && r.tayyor.nomzodlar.map((c) => c.yozuv)).toEqual(['Marie Curie']);
  });
});

describe('language of a text', () => {
  it.each([
    ['Why do we dream every night?', 'en'],
    ["Nega har kecha tush ko'ramiz va tushlar nimani anglatadi", 'uz'],
    ["G'alaba qozonish oson emas", 'uz'],
    ['Тушларимиз ҳақида қизиқарли фактлар', 'uz'],
    ['Почему нам снятся сны каждую ночь', 'ru'],
    ['Дар бораи ҷаҳони хобҳо', 'tg'],
    ['Неге біз түс көреміз', 'kk'],
    ['Эмне үчүн түш көрөбүз', 'ky'],
    ['Neden her gece rüya görürüz', 'tr'],
    ['Niyə hər gecə yuxu görürük', 'az'],
    ['Por qué soñamos cada noche', 'es'],
    ['Por que sonhamos não sei', 'pt'],
    ['Mengapa kita bermimpi setiap malam dan apa artinya', 'id'],
    ['لماذا نحلم كل ليلة', 'ar'],
    ['हम सपने क्यों देखते हैं', 'hi'],
    ['Newton', null],
    ['Lorem ipsum dolor', null],
  ])('%s', (matnT, til) => {
    expect(detectLanguage(matnT)).toBe(til);
  });

  it('renames sections and drops a title that are not in the narration language', () => {
    expect(promptSectionNames(['Kirish qismlari haqida', 'Xulosa', '3-qism', 'The ending of the story'], 'en')).toEqual([
      'Part 1', 'Conclusion', 'Part 3', 'The ending of the story',
    ]);
    expect(promptSectionNames(['Xulosa', '2-qism'], 'uz')).toEqual(['Xulosa', '2-qism']);
    const b = bolim([{ id: 'S001', matn: 'Why do we dream?', caption: '', ms: 10000 }], 10000);
    const prompt = buildMarksPrompt({ sarlavha: 'Nega tush koʻramiz va tushlar nimani anglatadi', bolimNomlari: ['Kirish'], indeks: 0, bolim: b, sozlama: defaultSmartSettings(), korsatmalar: [], til: 'en' });
    expect(prompt).toContain('Video title: (untitled)');
    expect(prompt).toContain('- Write "text" and "subtitle" in English. Never invent facts.');
  });

  it('drops a big word written in another language than the narration', () => {
    const b = bolim([{ id: 'S001', matn: 'Why do we dream every night of the week?', caption: '', ms: 60000 }]);
    const javob = JSON.stringify([
      { type: 'big_word', scene: 'S001', words: 'dream', text: 'Nega tush koʻramiz' },
      { type: 'big_word', scene: 'S001', words: 'every night', text: 'Every night' },
    ]);
    const r = parseMarksReply(javob, b, defaultSmartSettings(), 'en');
    expect('tayyor' in r && [r.tayyor.nomzodlar.map((c) => c.yozuv), r.tayyor.tashlandi]).toEqual([['Every night'], 1]);
  });
});

describe('object boxes per service', () => {
  const obj = ['red car', 'tree'];
  const size = { w: 1000, h: 500 };
  it.each([
    ['box_2d reordered and divided by 1000', JSON.stringify({ objects: [{ name: 'Red  car!', box_2d: [100, 200, 300, 600], free_side: 'left' }, { name: 'tree', box_2d: null }] }), 'box2d',
      { 'red car': { quti: { x0: 0.2, y0: 0.1, x1: 0.6, y1: 0.3 }, tomon: 'left' }, tree: { quti: null } }],
    ['pixels divided by the image size, numeric strings read', JSON.stringify([{ name: 'tree', box: ['500', 100, 250, '400'] }, { name: 'red car', bbox: [0, 0, 10, 10] }]), 'piksel',
      { tree: { quti: { x0: 0.25, y0: 0.2, x1: 0.5, y1: 0.8 } }, 'red car': { quti: { x0: 0, y0: 0, x1: 0.01, y1: 0.02 } } }],
    ['matched by position when names differ and counts agree', JSON.stringify({ objects: [{ name: 'auto', box_2d: [0, 0, 1000, 1000] }, { name: 'plant', box_2d: [0, 0, 2, 1000] }] }), 'box2d',
      { 'red car': { quti: { x0: 0, y0: 0, x1: 1, y1: 1 } }, tree: { quti: null } }],
    ['hostile values: out of range, too few numbers, objects as strings', JSON.stringify({ objects: [{ name: 'red car', box_2d: [-50, 1e9, 'NaN', 2] }, { name: 'tree', box_2d: [1, 2, 3] }, 'x'] }), 'box2d',
      { 'red car': { quti: null }, tree: { quti: null } }],
    ['free side only with a box, and never an unknown side', JSON.stringify({ objects: [{ name: 'tree', box_2d: null, free_side: 'left' }, { name: 'red car', box_2d: [0, 0, 500, 500], free_side: 'up' }] }), 'box2d',
      { 'red car': { quti: { x0: 0, y0: 0, x1: 0.5, y1: 0.5 } }, tree: { quti: null } }],
  ] as const)('%s', (_, javob, format, kutilgan) => {
    expect(Object.fromEntries(parseLocateReply(javob, obj, format, size)!)).toEqual(kutilgan);
  });

  it.each(replyJsonCases)('a locate reply as services send it: $name', ({ reply, read }) => {
    const answer = JSON.stringify({ objects: [{ name: 'red car', box_2d: [100, 200, 300, 600], free_side: 'left' }, { name: 'tree', box_2d: [0, 0, 500, 500] }] });
    const example = '{"objects":[{"name":"...","box_2d":[0,0,0,0],"free_side":"right"}]}';
    const bare = parseLocateReply(answer, obj, 'box2d', size);
    expect(bare?.size).toBe(2);
    expect(parseLocateReply(reply(answer, example), obj, 'box2d', size)).toEqual(read ? bare : null);
  });

  it.each(['', 'no boxes here', '{"objects": 3}', '['.repeat(20000)])('a reply without a list gives nothing: %#', (javob) => {
    expect(parseLocateReply(javob, obj, 'box2d', size)).toBeNull();
  });

  it.each([
    ['gemini', '', 4000, 3000, { w: 1536, h: 1152 }],
    ['chatgpt', '', 800, 600, { w: 800, h: 600 }],
    ['boshqa', '', 3000, 1500, { w: 1024, h: 512 }],
    ['claude', 'claude-opus-5', 1920, 1080, { w: 1920, h: 1080 }],
    ['claude', 'claude-3-haiku', 1920, 1080, { w: 1456, h: 819 }],
    ['claude', 'claude-sonnet-4-5-20250929', 1000, 1000, { w: 1000, h: 1000 }],
  ] as const)('%s %s sends %ix%i as', (xizmat, model, w, h, kutilgan) => {
    const r = pictureSizeFor(xizmat, model, w, h);
    expect(r).toEqual(kutilgan);
  });

  it('a Claude 4 picture fits its edge and tile budget', () => {
    const r = pictureSizeFor('claude', 'claude-sonnet-4', 3000, 2000);
    expect(Math.max(r.w, r.h)).toBeLessThanOrEqual(1568);
    expect(Math.ceil(r.w / 28) * Math.ceil(r.h / 28)).toBeLessThanOrEqual(1568);
    expect(pictureSizeFor('claude', 'claude-sonnet-4', r.w + 28, Math.round((r.w + 28) / 1.5))).not.toEqual({ w: r.w + 28, h: Math.round((r.w + 28) / 1.5) });
  });
});

const narration = '/l/ovoz/01 diktor.mp3';
// Two scenes of 5 s on the timeline, a caption over the second, the narration under both.
function base(extra: Partial<ProjectDoc> = {}): ProjectDoc {
  return doc({
    sahnalar: [sahna('S001', 'Isaac Newton sat under an apple tree.'), sahna('S002', 'Gravity changed physics forever after that day.')],
    kliplar: [
      pic('k1', 'S001', 0, 5000),
      pic('k2', 'S002', 5000, 5000),
      matn('Gravity changed', 5000, 5000, { guruh: 'g1' }),
      ovoz('v1', 0, 10000, { manba: { tur: 'fayl', yol: narration } }),
    ],
    ...extra,
  });
}
// Words heard in the one narration file that the voice clip of `base` plays from 0.
const timing = (sozlar: [string, number][]): { natija: WordTimingResult } => ({
  natija: { usul: 'whisper', til: 'en', skript: '', fayllar: [narration], moslandi: sozlar.length, sozlar: sozlar.map(([soz, ms]) => ({ soz, ms, fayl: 0, moslandi: true })) },
});

describe('placing smart marks', () => {
  it('times marks by spoken words, estimates without timing and reports what it drops', () => {
    const c = [
      nomzod({ tur: 'katta', sahna: 'S001', soz: 'apple tree', yozuv: 'APPLE', id: 'b1' }),
      nomzod({ tur: 'plashka', sahna: 'S001', soz: 'Isaac Newton', yozuv: 'Isaac Newton\nPhysicist', plashka: 'ism', id: 'b2' }),
      nomzod({ tur: 'katta', sahna: 'S002', soz: 'changed physics', yozuv: 'GRAVITY CHANGED', id: 'b3' }),
      nomzod({ tur: 'emoji', sahna: 'S002', soz: 'that day', yozuv: '📅', id: 'b4' }),
      nomzod({ tur: 'strelka', sahna: 'S001', soz: 'apple tree', obyekt: 'tree', id: 'b5' }),
      nomzod({ tur: 'katta', sahna: 'S009', soz: 'x', yozuv: 'X', id: 'b6' }),
      nomzod({ tur: 'katta', sahna: 'S001', soz: 'not said', yozuv: 'X', id: 'b7' }),
      nomzod({ tur: 'emoji', sahna: 'S001', soz: 'sat under', yozuv: '  ', id: 'b8' }),
      nomzod({ tur: 'katta', sahna: 'S002', soz: 'forever', yozuv: 'FOREVER', id: 'b9' }),
    ];
    const v = timing([['Isaac', 200], ['Newton', 500], ['sat', 900], ['under', 1200], ['an', 1400], ['apple', 1600], ['tree.', 2000]]);
    const r = placeSmartMarks(base(), c, v, 'Aqlli montaj', hisob);
    expect(r.xato).toBeNull();
    expect(marks(r.loyiha).map((k) => [k.sozlama.aqlliId, k.boshlanish, k.davomiylik, k.matn, k.sozlama.aqlliTaxminiy ?? 0])).toEqual([
      ['b2', 200, 3500, 'Isaac Newton\nPhysicist', 0],
      ['b1', 1600, 2000, 'APPLE', 0],
      ['b9', 7143, 2000, 'FOREVER', 1],
      ['b4', 8571, 1429, '📅', 1],
    ]);
    expect(r.tashlandi.map((t) => [t.nomzod.id, t.sabab])).toEqual([
      ['b3', 'takror'],
      ['b6', 'sahnaYoq'],
      ['b7', 'sozYoq'],
      ['b8', 'bosh'],
    ]);
    expect([r.qoyildi, r.taxminiy, r.kutilmoqda]).toEqual([4, 2, 1]);
    const plashka = marks(r.loyiha)[0];
    expect(plashka).toMatchObject({ turi: 'matn', element: 'plashka', sozlama: { aqlli: 1, aqlliTur: 'plashka', aqlliSahna: 'S001', plashka: 'ism', balandlik: 0.2 } });
    // Overlapping marks of different types share no track: the first free "Aqlli montaj" track takes each.
    const yolaklar = new Set(marks(r.loyiha).map((k) => r.loyiha.yolaklar.find((y) => y.id === k.yolakId)!.nom));
    expect([...yolaklar].sort()).toEqual(['Aqlli montaj', 'Aqlli montaj 2']);
  });

  it('maps word times through the voice clip that plays them; a word no clip plays gets no mark', () => {
    // The clip plays the file from 1 s at double speed, starting at 5 s: the first 1 s of the file is not heard.
    const l = base();
    const kesilgan = { ...l, kliplar: l.kliplar.map((k) => (k.id === 'v1' ? { ...k, boshlanish: 5000, davomiylik: 5000, kesim: 1000, tezlik: 2 } : k)) };
    const c = [
      nomzod({ tur: 'katta', sahna: 'S002', soz: 'physics forever', yozuv: 'PHYSICS', id: 'b1' }),
      nomzod({ tur: 'plashka', sahna: 'S001', soz: 'Isaac Newton', yozuv: 'Isaac Newton', id: 'b2' }),
    ];
    const r = placeSmartMarks(kesilgan, c, timing([['Isaac', 200], ['Newton', 500], ['physics', 3000], ['forever', 3400]]), 'Aqlli montaj', hisob);
    expect(marks(r.loyiha).map((k) => [k.sozlama.aqlliId, k.boshlanish])).toEqual([['b1', 6000]]);
    expect(r.tashlandi.map((t) => [t.nomzod.id, t.sabab])).toEqual([['b2', 'sozYoq']]);
  });

  it('a second mark of a type within 600 ms of the first is dropped as overlapping', () => {
    const c = [
      nomzod({ tur: 'katta', sahna: 'S001', soz: 'Isaac', yozuv: 'A', id: 'b1' }),
      nomzod({ tur: 'katta', sahna: 'S001', soz: 'tree', yozuv: 'B', id: 'b2' }),
    ];
    const r = placeSmartMarks(base(), c, timing([['Isaac', 0], ['tree', 2500]]), 'Aqlli montaj', hisob);
    expect(r.tashlandi.map((t) => [t.nomzod.id, t.sabab])).toEqual([['b2', 'ustma']]);
  });

  it('object marks point at their box; a box covering the picture gives a centred mark to check', () => {
    const c = [
      nomzod({ tur: 'doira', sahna: 'S001', soz: 'apple tree', obyekt: 'tree', quti: { x0: 0.6, y0: 0.2, x1: 0.8, y1: 0.6 }, id: 'b1' }),
      nomzod({ tur: 'strelka', sahna: 'S002', soz: 'Gravity', obyekt: 'sky', quti: { x0: 0, y0: 0, x1: 1, y1: 1 }, id: 'b2' }),
      nomzod({ tur: 'strelka', sahna: 'S002', soz: 'that day', obyekt: 'sun', quti: null, id: 'b3' }),
    ];
    const r = placeSmartMarks(base(), c, null, 'Aqlli montaj', hisob);
    const [doira, s1, s2] = marks(r.loyiha);
    expect(doira).toMatchObject({ turi: 'shakl', element: 'doira', matn: '', sozlama: { aqlliObyekt: 'tree' } });
    expect(doira.kadr.joyX).toBeCloseTo(0.2, 5);
    expect(doira.kadr.joyY).toBeCloseTo(-0.1, 5);
    expect(doira.sozlama.aqlliTekshir).toBeUndefined();
    for (const k of [s1, s2]) expect(k).toMatchObject({ element: 'strelka', kadr: { joyX: 0, joyY: 0, olcham: 0.8, burilish: 0 }, sozlama: { aqlliTekshir: 1, qalinlik: 1.25 } });
    expect(r.tekshir).toBe(2);
  });

  it('earlier marks are replaced; a mark on a locked track refuses and changes nothing', () => {
    const c = [nomzod({ tur: 'katta', sahna: 'S001', soz: 'apple', yozuv: 'APPLE', id: 'b1' })];
    const bir = placeSmartMarks(base(), c, null, 'Aqlli montaj', hisob).loyiha;
    const ikki = placeSmartMarks(bir, c, null, 'Aqlli montaj', hisob).loyiha;
    expect(marks(ikki)).toHaveLength(1);
    expect(ikki.yolaklar.filter((y) => y.nom === 'Aqlli montaj')).toHaveLength(1);
    const mark = marks(bir)[0];
    const qulf = { ...bir, yolaklar: bir.yolaklar.map((y) => (y.id === mark.yolakId ? { ...y, qulf: true } : y)) };
    const r = placeSmartMarks(qulf, [], null, 'Aqlli montaj', hisob);
    expect(r.xato).toBe('qulf');
    expect(r.loyiha).toBe(qulf);
  });
});

function fakeIo(javoblar: (matn: string) => string, boshlangich: string | null = null) {
  const so: string[] = [];
  const io: SmartIo & { fayl: string | null; so: string[] } = {
    fayl: boshlangich,
    so,
    oqi: async () => io.fayl,
    ozgartir: async (f) => (io.fayl = f(io.fayl)),
    ai: async (s) => {
      so.push(s.matn);
      return { matn: javoblar(s.matn), manbalar: [], kesildi: false, keshdan: false, zaxira: false, qidiruvsiz: false } as never;
    },
    rasm: async () => null,
  };
  return io;
}

describe('asking for marks', () => {
  const bolimlar: MarkSection[] = [
    { nom: 'Boshi', sahnalar: [{ id: 'S001', matn: 'Isaac Newton sat under an apple tree.', caption: '', ms: 60000 }], ms: 60000 },
    { nom: 'Oxiri', sahnalar: [{ id: 'S002', matn: 'Gravity changed physics forever.', caption: '', ms: 60000 }], ms: 60000 },
  ];
  const kirish = { sarlavha: 'Newton', bolimlar, sozlama: defaultSmartSettings(), korsatmalar: [], til: 'en' };
  const reply = (m: string) =>
    m.includes('S001 (')
      ? JSON.stringify({ marks: [{ type: 'big_word', scene: 'S001', words: 'apple tree', text: 'APPLE' }, { type: 'emoji', scene: 'S001', words: 'Newton', text: '🍎' }] })
      : 'sorry';
  const run = (io: SmartIo, yangidan = false) =>
    generateSmartMarks({ io, kirish, xizmat: 'gemini', model: '', yangidan, holat: () => {}, toxtadimi: () => false });

  it('asks an unusable reply once more, uncached, with the reason and the reply, and says what it cost', async () => {
    const yangidan: boolean[] = [];
    const io = fakeIo(() => (io.so.length === 1 ? 'I think an apple would look nice.' : JSON.stringify({ marks: [{ type: 'big_word', scene: 'S001', words: 'apple tree', text: 'APPLE' }] })));
    const ai = io.ai;
    io.ai = async (s, k) => {
      yangidan.push(s.yangidan === true);
      return ai(s, k);
    };
    const bitta = { ...kirish, bolimlar: bolimlar.slice(0, 1) };
    const r = await runMarksAndObjects({ io, kirish: bitta, xizmat: 'gemini', model: '', yangidan: false, rasm: null, holat: () => {}, toxtadimi: () => false });
    expect(io.so).toHaveLength(2);
    expect(io.so[1]).toBe(
      `${io.so[0]}\n\nYour previous reply could not be used: the reply was not valid JSON in the required shape. Your previous reply was:\n\nI think an apple would look nice.\n\nReply again, strictly in the required format.`,
    );
    expect(yangidan).toEqual([false, true]);
    expect(r.qismlar).toContain("1 ta bobning javobi yaroqsiz chiqdi va qayta so'raldi (har biri bitta qo'shimcha so'rov): «Boshi».");
    expect(parseSmartMarks(io.fayl).guruhlar[0].nomzodlar.map((c) => c.yozuv)).toEqual(['APPLE']);
  });

  it('a failed section is reported after one more try and the others are kept; unchanged sections are not asked again', async () => {
    const io = fakeIo(reply);
    const r = await run(io);
    expect(r.xatolar).toEqual([{ nom: 'Oxiri', muammo: { kod: 'json' } }]);
    expect(io.so).toHaveLength(3);
    const saqlangan: SmartMarksDoc = parseSmartMarks(io.fayl);
    expect(saqlangan.guruhlar.map((g) => [g.nom, g.nomzodlar.map((c) => c.id)])).toEqual([['Boshi', ['b1', 'b2']]]);

    // The user deletes one candidate: a new run asks only the failed section, a full redo does not bring it back.
    const g = saqlangan.guruhlar[0];
    io.fayl = serializeSmartMarks({ ...saqlangan, guruhlar: [{ ...g, nomzodlar: [g.nomzodlar[0]], ochirilgan: [candidateKey(g.nomzodlar[1])] }] });
    io.so.length = 0;
    await run(io);
    expect(io.so.every((m) => m.includes('S002 ('))).toBe(true);
    await run(io, true);
    expect(parseSmartMarks(io.fayl).guruhlar[0].nomzodlar.map((c) => c.tur)).toEqual(['katta']);
  });

  it('a reply with a reference mark before truncated marks is asked again and never empties the stored marks', async () => {
    const stored = (await (async () => {
      const io = fakeIo(reply);
      await run(io);
      return io.fayl;
    })())!;
    const cut = 'Based on the guidelines [1], here is my answer:\n{"marks":[{"type":"big_word","scene":"S001","words":"apple tree","text":"APP';
    for (const second of [cut, JSON.stringify({ marks: [{ type: 'big_word', scene: 'S001', words: 'apple tree', text: 'TREE' }] })]) {
      const io = fakeIo((m) => (!m.includes('S001 (') ? 'sorry' : io.so.filter((x) => x.includes('S001 (')).length === 1 ? cut : second), stored);
      const r = await run(io, true);
      expect(io.so.filter((m) => m.includes('S001 ('))).toHaveLength(2);
      const boshi = parseSmartMarks(io.fayl).guruhlar.find((g) => g.nom === 'Boshi')!;
      if (second === cut) {
        expect(r.xatolar).toContainEqual({ nom: 'Boshi', muammo: { kod: 'json' } });
        expect(boshi.nomzodlar.map((c) => c.yozuv)).toEqual(['APPLE', '🍎']);
      } else expect(boshi.nomzodlar.map((c) => c.yozuv)).toEqual(['TREE']);
    }
  });

  it('a run lays each section onto the file as it is: a mark deleted meanwhile stays deleted', async () => {
    const both = (m: string) =>
      m.includes('S002 (') ? JSON.stringify({ marks: [{ type: 'big_word', scene: 'S002', words: 'Gravity', text: 'GRAVITY' }] }) : reply(m);
    const io = fakeIo(both);
    const ai = io.ai;
    io.ai = async (sorov, k) => {
      // While the second section is asked, the user deletes the first section's emoji in the editor.
      if (sorov.matn.includes('S002 (')) {
        const now = parseSmartMarks(io.fayl);
        const g = now.guruhlar[0];
        const emoji = g.nomzodlar.find((c) => c.tur === 'emoji')!;
        io.fayl = serializeSmartMarks({ ...now, guruhlar: [{ ...g, nomzodlar: g.nomzodlar.filter((c) => c !== emoji), ochirilgan: [candidateKey(emoji)] }] });
      }
      return ai(sorov, k);
    };
    const r = await run(io, true);
    const saqlangan = parseSmartMarks(io.fayl);
    expect(saqlangan.guruhlar.map((g) => [g.nom, g.nomzodlar.map((c) => c.yozuv), g.ochirilgan?.length ?? 0])).toEqual([
      ['Boshi', ['APPLE'], 1],
      ['Oxiri', ['GRAVITY'], 0],
    ]);
    expect(r.fayl).toEqual(saqlangan);
  });

  it('object finding lays each box onto the file as it is: a mark added meanwhile stays', async () => {
    const obj = (sahna: string, obyekt: string, id: string) => nomzod({ tur: 'strelka', sahna, soz: 'x', obyekt, id });
    const fayl: SmartMarksDoc = { ...emptySmartMarks(), oxirgiId: 2, guruhlar: [{ nom: 'A', izi: '', nomzodlar: [obj('S001', 'moon', 'b1'), obj('S002', 'dog', 'b2')] }] };
    const io = fakeIo(() => JSON.stringify({ objects: [{ name: 'moon', box_2d: [0, 0, 500, 500] }, { name: 'dog', box_2d: [500, 500, 1000, 1000] }] }), serializeSmartMarks(fayl));
    io.rasm = async (sahna) => {
      // While the second picture is looked at, the assistant adds a plate to the first scene.
      if (sahna === 'S002') {
        const now = parseSmartMarks(io.fayl);
        const plate = nomzod({ tur: 'plashka', sahna: 'S001', soz: 'Newton', yozuv: 'Newton', id: 'b3', manba: 'chat' });
        io.fayl = serializeSmartMarks({ ...now, oxirgiId: 3, guruhlar: [{ ...now.guruhlar[0], nomzodlar: [...now.guruhlar[0].nomzodlar, plate] }] });
      }
      return { rasm: { tur: 'image/jpeg', data: '' }, w: 100, h: 100 };
    };
    const r = await locateMarkObjects({ io, fayl, xizmat: 'gemini', model: '', format: 'box2d', holat: () => {}, toxtadimi: () => false });
    const saqlangan = parseSmartMarks(io.fayl);
    expect(saqlangan.guruhlar[0].nomzodlar.map((c) => [c.id, c.quti ? 'quti' : 'yoq'])).toEqual([['b1', 'quti'], ['b2', 'quti'], ['b3', 'yoq']]);
    expect(r.fayl).toEqual(saqlangan);
  });

  it("the assistant's change of the marks goes onto the file as it is: groups it did not change keep what was written meanwhile", () => {
    const c = (id: string, sahna: string) => nomzod({ tur: 'katta', sahna, soz: id, yozuv: id, id });
    const base: SmartMarksDoc = { ...emptySmartMarks(), oxirgiId: 3, guruhlar: [{ nom: 'A', izi: 'a', nomzodlar: [c('b1', 'S001'), c('b2', 'S001')] }, { nom: 'B', izi: 'b', nomzodlar: [c('b3', 'S002')] }] };
    // The assistant deleted b2 in its copy.
    const mine: SmartMarksDoc = { ...base, guruhlar: [{ ...base.guruhlar[0], nomzodlar: [c('b1', 'S001')], ochirilgan: ['x'] }, base.guruhlar[1]] };
    // Meanwhile a run asked section B again and another section C was added.
    const now: SmartMarksDoc = { ...base, oxirgiId: 5, guruhlar: [base.guruhlar[0], { nom: 'B', izi: 'b2', nomzodlar: [c('b4', 'S002')] }, { nom: 'C', izi: 'c', nomzodlar: [c('b5', 'S003')] }] };
    const out = ownMarkChanges(base, mine)(now);
    expect(out.guruhlar.map((g) => [g.nom, g.nomzodlar.map((x) => x.id)])).toEqual([['A', ['b1']], ['B', ['b4']], ['C', ['b5']]]);
    expect(out.oxirgiId).toBe(5);
    expect(ownMarkChanges(base, base)(now)).toBe(now);
  });

  it("a newer program's marks document is never written over", async () => {
    const newer = JSON.stringify({ versiya: 2, guruhlar: [{ nom: 'Boshi', kelajak: true }] });
    const io = fakeIo(reply, newer);
    await expect(run(io)).rejects.toThrow('Aqlli montaj fayli dasturning yangiroq versiyasida yozilgan. Dasturni yangilang.');
    expect([io.fayl, io.so]).toEqual([newer, []]);
  });

  it('object finding counts the pictures it looks at, and reports one that cannot be read with its reason and goes on with the next scene', async () => {
    const obj = (sahna: string, obyekt: string, id: string) => nomzod({ tur: 'strelka', sahna, soz: 'x', obyekt, id });
    const fayl: SmartMarksDoc = { ...emptySmartMarks(), guruhlar: [{ nom: 'A', izi: '', nomzodlar: [obj('S001', 'moon', 'b1'), obj('S002', 'tree', 'b2'), obj('S003', 'dog', 'b3')] }] };
    const io = fakeIo(() => JSON.stringify({ objects: [{ name: 'dog', box_2d: [0, 0, 500, 500] }] }), serializeSmartMarks(fayl));
    io.rasm = async (sahna) => {
      if (sahna === 'S001') throw new Error("Video o'qilmadi: video/S001.mp4");
      if (sahna === 'S002') return null;
      return { rasm: { tur: 'image/jpeg', data: '' }, w: 100, h: 100 };
    };
    const holat: unknown[] = [];
    const r = await locateMarkObjects({ io, fayl, xizmat: 'gemini', model: '', format: 'box2d', holat: (x) => holat.push(x), toxtadimi: () => false });
    // Each picture is announced with its place in the run, so the chat can show "Rasm ko'rilmoqda 2/3: S002".
    expect(holat).toEqual([
      { sahna: 'S001', n: 1, jami: 3 },
      { sahna: 'S002', n: 2, jami: 3 },
      { sahna: 'S003', n: 3, jami: 3 },
    ]);
    expect(r.xatolar).toEqual([
      { sahna: 'S001', matn: "Video o'qilmadi: video/S001.mp4" },
      { sahna: 'S002', matn: 'rasm topilmadi' },
    ]);
    expect(r.fayl.guruhlar[0].nomzodlar.map((c) => c.quti ?? 'yoq')).toEqual(['yoq', 'yoq', { x0: 0, y0: 0, x1: 0.5, y1: 0.5 }]);
  });

  it('a stop keeps finished sections and a cancelled call is no error', async () => {
    const io = fakeIo(reply);
    io.ai = async () => {
      throw new Error('bekor');
    };
    const r = await run(io);
    expect([r.toxtadi, r.xatolar]).toEqual([true, []]);
  });
});

describe('a smart-montage run', () => {
  it('lays its pass on the project as it is when the replies are in: an edit made meanwhile survives, a scene deleted meanwhile gets no mark and is reported', async () => {
    // The scenes as the assembly lays them; the sections as the window builds them.
    const sahnalar = [sahna('S001', 'Isaac Newton sat under an apple tree.', { davomiylik: 30000 }), sahna('S002', 'Gravity changed physics forever.', { davomiylik: 30000 })];
    let hozir = layScenesOnTrack(newProject('Newton', { sahnalar })).loyiha;
    const bolimlar = groupScenesForMarks(hozir, (n) => `Qism ${n}`, new Map());
    const io = fakeIo(() =>
      JSON.stringify({ marks: [{ type: 'big_word', scene: 'S001', words: 'apple tree', text: 'APPLE' }, { type: 'big_word', scene: 'S002', words: 'physics', text: 'PHYSICS' }] }),
    );
    let ochiq = () => {};
    const kut = new Promise<void>((r) => (ochiq = r));
    const ai = io.ai;
    io.ai = async (so, k) => (await kut, ai(so, k));
    const ish = runSmartMontage(
      {
        hozir: () => hozir,
        qollash: (f) => {
          const r = f(hozir);
          hozir = r.loyiha;
          return r;
        },
        olcha: async () => ({ uzunliklar: new Map(), nutq: () => null, rasmmi: () => false }),
        tirik: () => true,
      },
      { io, kirish: { sarlavha: 'Newton', bolimlar, sozlama: defaultSmartSettings(), korsatmalar: [], til: 'en' }, xizmat: 'gemini', model: '', yangidan: false, rasm: null, holat: () => {}, toxtadimi: () => false },
      { sozlama: { ...defaultSmartSettings(), avtoSfx: false }, vaqt: null, tavsifBor: true, hisob: catalogueRuntime.hisob, ovozlar: catalogueRuntime.ovozlar },
    );
    // While the marks are asked the user renames the project and deletes S002's clip.
    hozir = { ...hozir, nom: 'Tong', kliplar: hozir.kliplar.filter((k) => !(k.manba?.tur === 'sahna' && k.manba.sahnaId === 'S002')) };
    ochiq();
    const r = await ish;
    expect(hozir.nom).toBe('Tong');
    expect(hozir.kliplar.flatMap((k) => (k.manba?.tur === 'sahna' ? [k.manba.sahnaId] : []))).toEqual(expect.arrayContaining(['S001']));
    expect(hozir.kliplar.some((k) => k.manba?.tur === 'sahna' && k.manba.sahnaId === 'S002')).toBe(false);
    expect(marks(hozir).map((k) => k.matn)).toEqual(['APPLE']);
    expect(r.pass!.ogoh).toContain(uiText('aqlli.ochirildi', { soni: 1 }));
  });
});

describe('the smart-montage pass', () => {
  it('is one document change that leaves locked tracks and user-set motions alone', () => {
    const l0 = base({
      kliplar: [
        pic('k1', 'S001', 0, 10000),
        pic('k2', 'S002', 10000, 5000, { harakat: { id: 'pan-chap', kuch: 0.3 } }),
        makeClip({ id: 'k3', yolakId: 'y-matn', turi: 'matn', boshlanish: 0, davomiylik: 1000, matn: 'Old', sozlama: { aqlli: 1 } }),
      ],
    });
    const fayl: SmartMarksDoc = {
      ...emptySmartMarks(),
      guruhlar: [{ nom: 'Boshi', izi: '', nomzodlar: [nomzod({ tur: 'katta', sahna: 'S001', soz: 'apple tree', yozuv: 'APPLE', id: 'b1' })] }],
    };
    const input = {
      loyiha: l0,
      fayl,
      sozlama: { ...defaultSmartSettings(), avtoSfx: false },
      vaqt: null,
      rasmmi: () => false,
      uzunliklar: new Map(),
      nutq: () => null,
      tavsifBor: true,
      hisob: catalogueRuntime.hisob,
      ovozlar: catalogueRuntime.ovozlar,
    };
    const r = applySmartMontage(input);
    expect(r.loyiha.kliplar.filter((k) => k.manba?.tur === 'sahna').map((k) => [k.boshlanish, k.davomiylik, k.harakat?.id])).toEqual([
      [0, 3333, 'zoom-kirish'],
      [3333, 3334, 'pan-ong'],
      [6667, 3333, 'zoom-chiqish'],
      [10000, 5000, 'pan-chap'],
    ]);
    expect(marks(r.loyiha).map((k) => k.matn)).toEqual(['APPLE']);
    expect(r.qismlar).toContain('1 ta belgi qo\'yildi.');
    expect(r.ogoh).toContain(
      "Strelka va doira yoqilgan, lekin AI birorta ham obyekt taklif qilmadi: «Aqlli montaj» oynasida «Hammasini yangidan so'rash» ni bosib ko'ring.",
    );

    // With the marks' track locked the marks stay as they were and the pass says so.
    const qulf = { ...l0, yolaklar: l0.yolaklar.map((y) => (y.id === 'y-matn' ? { ...y, qulf: true } : y)) };
    const q = applySmartMontage({ ...input, loyiha: qulf });
    expect(q.loyiha.kliplar.find((k) => k.id === 'k3')).toEqual(qulf.kliplar.find((k) => k.id === 'k3'));
    expect(marks(q.loyiha)).toHaveLength(1);
    expect(q.ogoh).toContain("Aqlli belgilar turgan yo'lak qulflangan: qulfni oching.");
  });

  const passInput = (loyiha: ProjectDoc, sozlama: Partial<SmartSettings> = {}) => ({
    loyiha,
    fayl: emptySmartMarks(),
    sozlama: { ...defaultSmartSettings(), avtoSfx: false, bolish: false, ...sozlama },
    vaqt: null,
    rasmmi: () => false,
    uzunliklar: new Map<string, number>(),
    nutq: () => null,
    tavsifBor: true,
    hisob: catalogueRuntime.hisob,
    ovozlar: catalogueRuntime.ovozlar,
  });

  it('a still-like scene video gets a camera move and no pace transition; a real one gets the transition and no move', () => {
    const l0 = base({ kliplar: [pic('k1', 'S001', 0, 5000), video('v1', 5000, 5000, { yolakId: 'y-video', manba: { tur: 'sahna', sahnaId: 'S002' } })] });
    const harakat = (l: ProjectDoc) => l.kliplar.map((k) => [k.id, k.harakat?.id ?? null, k.otish?.id ?? null]);
    expect(harakat(applySmartMontage(passInput(l0)).loyiha)).toEqual([
      ['k1', 'zoom-kirish', null],
      ['v1', null, 'crossfade'],
    ]);
    expect(harakat(applySmartMontage({ ...passInput(l0), rasmmi: (k: Clip) => k.id === 'v1' }).loyiha)).toEqual([
      ['k1', 'zoom-kirish', null],
      ['v1', 'pan-ong', null],
    ]);
  });

  it('sounds the pass places stay where it placed them when the edit then follows attached sounds', () => {
    // A project without scene texts (the cut takes every track): a 1 s pause in the narration moves the second picture.
    const l0 = base({
      sahnalar: [sahna('S001', ''), sahna('S002', '')],
      kliplar: [pic('k1', 'S001', 0, 5000), pic('k2', 'S002', 5000, 5000, { otish: { id: 'crossfade', davomiylik: 500 } }), ovoz('n', 0, 10000, { manba: { tur: 'fayl', yol: 'n.wav' } })],
    });
    const nutq = (yol: string) => (yol === 'n.wav' ? ([[0, 2000], [3000, 10000]] as [number, number][]) : null);
    const bilan = (l: ProjectDoc, jimlik: boolean) => applySmartMontage({ ...passInput(l, { jimlik, avtoSfx: true }), nutq }).loyiha;
    const avval = bilan(l0, false);
    const keyin = bilan(avval, true);
    const tovushlar = (l: ProjectDoc) => l.kliplar.filter(isAutoSound).map((k) => [k.bogliq, k.boshlanish]);
    expect(tovushlar(keyin)).not.toEqual([]);
    expect(tovushlar(followAttachedSounds(avval, keyin))).toEqual(tovushlar(keyin));
  });

  it("the silence cut uses the user's pause lengths", () => {
    // Speech 0..2000 and 3000..6000: a 1000 ms pause.
    const l0 = base({ kliplar: [pic('k1', 'S001', 0, 6000), ovoz('n', 0, 6000, { manba: { tur: 'fayl', yol: 'n.wav' } })] });
    const nutq = (yol: string) => (yol === 'n.wav' ? ([[0, 2000], [3000, 6000]] as [number, number][]) : null);
    const ovozUzunligi = (l: ProjectDoc) => l.kliplar.filter((k) => k.turi === 'ovoz').reduce((s, k) => s + k.davomiylik, 0);
    const kes = (jimlik?: { minPauza: number; qoldir: number }) => applySmartMontage({ ...passInput(l0, { jimlik: true, kamera: 'yoq' }), nutq, ...(jimlik ? { jimlik } : {}) });
    expect(ovozUzunligi(kes().loyiha)).toBe(5250);
    expect(ovozUzunligi(kes({ minPauza: 800, qoldir: 0 }).loyiha)).toBe(5000);
    const uzun = kes({ minPauza: 1500, qoldir: 250 });
    expect(uzun.loyiha.kliplar).toBe(l0.kliplar);
    expect(uzun.qismlar.join(' ')).not.toContain('pauza kesildi');
  });
});
