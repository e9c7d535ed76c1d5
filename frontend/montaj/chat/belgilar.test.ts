import { describe, expect, it } from 'vitest';
import { doc, matn, ovoz, rasm } from '../../project/namuna';
import type { Clip, ProjectDoc, Scene } from '../../project/turlar';
import { catalogueRuntime } from '../../render/katalog';
import { newEditHistory, pushEditHistory, undoEdit } from '../holat/tarix';
import type { SmartIo } from '../aqlli/ish';
import { candidateKey, defaultSmartSettings, parseSmartMarks, serializeSmartMarks, type Candidate, type SmartMarksDoc } from '../aqlli/natija';
import { regenerateSmartMarks } from '../aqlli/qayta';
import { applyAssistantActions, estimateAssistantCost } from './amallar';
import { emptyChat } from './hujjat';
import { validateAssistantActions } from './javob';
import { buildAssistantContext, problemStartTime, type AssistantContext } from './kontekst';
import { buildAssistantPrompt } from './prompt';
import { applyAssistantResult } from './qollash';
import { assistantResultSummary, describeAssistantAction, describeAutomaticCheck } from './tavsif';

const sahna = (id: string, bob: string, gap: string): Scene => ({ id, bob, tur: 'still', davomiylik: 10, caption: '', harakat: '', sfx: [], fayl: '', matn: gap });
const manba = (id: string) => ({ manba: { tur: 'sahna' as const, sahnaId: id } });
const nomzod = (id: string, tur: Candidate['tur'], s: string, soz: string, extra: Partial<Candidate> = {}): Candidate => ({
  tur, sahna: s, soz, yozuv: tur === 'strelka' || tur === 'doira' ? '' : soz, obyekt: tur === 'strelka' || tur === 'doira' ? 'tree' : '', plashka: 'ism', sabab: 'r', id, ...extra,
});
/** A placed mark clip of a candidate. */
const belgi = (id: string, c: Candidate, bosh: number, dur = 2000): Clip =>
  matn(id, bosh, dur, { matn: c.yozuv, sozlama: { aqlli: 1, aqlliTur: c.tur, aqlliId: c.id ?? '', aqlliSahna: c.sahna, aqlliSoz: c.soz } });

/** Two chapters of two 10 s pictures; four marks, three placed; one arrow whose object was not found. */
function fixture(): { loyiha: ProjectDoc; fayl: SmartMarksDoc } {
  const nomzodlar = [
    nomzod('b1', 'katta', 'S001', 'big river'),
    nomzod('b2', 'emoji', 'S002', 'happy fish', { yozuv: '🐟' }),
    nomzod('b3', 'strelka', 'S003', 'old tree', { quti: { x0: 0.1, y0: 0.1, x1: 0.3, y1: 0.4 } }),
    nomzod('b4', 'doira', 'S004', 'red house', { obyekt: 'house', quti: null }),
  ];
  const fayl: SmartMarksDoc = {
    versiya: 1,
    sozlama: defaultSmartSettings(),
    guruhlar: [
      { nom: 'Kirish', izi: 'a', nomzodlar: nomzodlar.slice(0, 2) },
      { nom: 'Asosiy', izi: 'b', nomzodlar: nomzodlar.slice(2) },
    ],
    oxirgiId: 4,
  };
  const loyiha = doc({
    sahnalar: [
      sahna('S001', 'Kirish', 'The big river runs far.'),
      sahna('S002', 'Kirish', 'A happy fish swims.'),
      sahna('S003', 'Asosiy', 'An old tree stands.'),
      sahna('S004', 'Asosiy', 'The red house waits.'),
    ],
    kliplar: [
      rasm('k1', 0, 10000, manba('S001')),
      rasm('k2', 10000, 10000, manba('S002')),
      rasm('k3', 20000, 10000, manba('S003')),
      rasm('k4', 30000, 10000, manba('S004')),
      ovoz('n1', 0, 40000),
      belgi('m1', nomzodlar[0], 1000),
      belgi('m2', nomzodlar[1], 11000),
      belgi('m3', nomzodlar[2], 21000),
    ],
  });
  return { loyiha, fayl };
}

const env = {
  hisob: catalogueRuntime.hisob,
  ovozlar: catalogueRuntime.ovozlar,
  rasmmi: () => false,
  vaqt: null,
  uslublar: [],
  yolaklar: { belgi: 'Aqlli montaj', sfx: 'SFX avto', subtitr: 'Subtitr' },
};

function context(l: ProjectDoc, fayl: SmartMarksDoc, pleyhed = 0): AssistantContext {
  return buildAssistantContext(l, { nom: 'Daryo', pleyhed, tanlanganKlip: null, chat: emptyChat(), fayl, uslublar: [{ id: 'doodle', nom: 'Doodle' }] });
}

describe('marks in the snapshot', () => {
  it('finds placed marks by candidate id, lists them in the prompt with their status, and names the mark selected', () => {
    const { loyiha, fayl } = fixture();
    const ctx = buildAssistantContext(loyiha, { nom: 'Daryo', pleyhed: 11500, tanlanganKlip: 'm2', chat: emptyChat(), fayl });
    expect(ctx.belgilar.map((m) => [m.nomzod.id, m.joy?.klip ?? null])).toEqual([['b1', 'm1'], ['b2', 'm2'], ['b3', 'm3'], ['b4', null]]);
    expect(ctx.tanlov).toEqual({ tur: 'belgi', id: 'b2' });
    const prompt = buildAssistantPrompt(ctx, 'x');
    expect(prompt).toContain('b1 | big_word | S001 | big river | big river | on screen 1.0–3.0 s');
    expect(prompt).toContain('b4 | circle | S004 | red house | house (not found in picture) | not on screen');
    expect(prompt).toContain('marks on screen there: b2');
    expect(prompt).toContain('Selection: mark b2');
    expect(prompt).toContain('density medium, camera medium');
  });

  it('finds a mark clip without a candidate id by its type, scene and words', () => {
    const { loyiha, fayl } = fixture();
    const l = { ...loyiha, kliplar: loyiha.kliplar.map((k) => (k.id === 'm1' ? { ...k, sozlama: { ...k.sozlama, aqlliId: '', aqlliSoz: 'Big  River' } } : k)) };
    expect(context(l, fayl).belgilar[0].joy?.klip).toBe('m1');
  });
});

describe('mark checks', () => {
  it('reports an object not found, pointing the player at its mark, and nothing bare within 45 s', () => {
    const { loyiha, fayl } = fixture();
    const ctx = context(loyiha, fayl);
    const c = ctx.kuzatuvlar.find((k) => k.tur === 'topilmadi')!;
    expect(c.belgilar).toEqual(['b4']);
    expect(describeAutomaticCheck(c)).toBe('Obyekti rasmda topilmagan belgilar: b4');
    expect(problemStartTime(c, ctx)).toBeNull();
    expect(ctx.kuzatuvlar.some((k) => k.tur === 'belgisiz' || k.tur === 'zich')).toBe(false);
    // The check follows the enabled types.
    const ochiq = { ...fayl, sozlama: { ...fayl.sozlama, turlar: { ...fayl.sozlama.turlar, doira: false } } };
    expect(context(loyiha, ochiq).kuzatuvlar.some((k) => k.tur === 'topilmadi')).toBe(false);
  });

  it.each([
    // [narration end ms, mark starts, expected stretches [from, to]]
    [40000, [], []],
    [50000, [], [[0, 50000]]],
    [100000, [50000], [[0, 50000], [52000, 100000]]],
    [100000, [30000, 70000], []],
    [120000, [10000], [[12000, 120000]]],
  ])('a narration of %i ms with marks at %j has bare stretches %j', (oxir, boshlar, kutilgan) => {
    const { fayl } = fixture();
    const nomzodlar = boshlar.map((_, i) => nomzod(`b${i + 1}`, 'katta', 'S001', 'big river'));
    const l = doc({
      sahnalar: [sahna('S001', '', 'The big river runs far.')],
      kliplar: [rasm('k1', 0, oxir, manba('S001')), ovoz('n1', 0, oxir), ...boshlar.map((b, i) => belgi(`m${i}`, nomzodlar[i], b))],
    });
    const ctx = context(l, { ...fayl, guruhlar: [{ nom: '1-qism', izi: '', nomzodlar }] });
    expect(ctx.kuzatuvlar.filter((k) => k.tur === 'belgisiz').map((k) => [k.vaqt, k.oxir])).toEqual(kutilgan);
  });

  it('reports a busy cluster of five marks within 10 s once, and no stretch when every type is off', () => {
    const { fayl } = fixture();
    const nomzodlar = Array.from({ length: 7 }, (_, i) => nomzod(`b${i + 1}`, 'emoji', 'S001', 'big river'));
    const l = doc({
      sahnalar: [sahna('S001', '', 'The big river runs far.')],
      kliplar: [rasm('k1', 0, 60000, manba('S001')), ovoz('n1', 0, 60000), ...[1000, 3000, 5000, 7000, 9000, 10500, 40000].map((b, i) => belgi(`m${i}`, nomzodlar[i], b, 500))],
    });
    const ctx = context(l, { ...fayl, guruhlar: [{ nom: '1-qism', izi: '', nomzodlar }] });
    const zich = ctx.kuzatuvlar.filter((k) => k.tur === 'zich');
    expect(zich.map((k) => [k.soni, k.vaqt, k.oxir])).toEqual([[6, 1000, 10500]]);
    expect(describeAutomaticCheck(zich[0])).toBe("1–11 s: qisqa vaqtda 6 ta belgi, ko'p bo'lishi mumkin");
    expect(problemStartTime(zich[0], ctx)).toBe(1000);
    const ochiq = { ...fayl, sozlama: { ...fayl.sozlama, turlar: { strelka: false, doira: false, plashka: false, katta: false, emoji: false } } };
    const bosh = doc({ sahnalar: [sahna('S001', '', 'x y')], kliplar: [rasm('k1', 0, 90000, manba('S001')), ovoz('n1', 0, 90000)] });
    expect(context(bosh, ochiq).kuzatuvlar.some((k) => k.tur === 'belgisiz')).toBe(false);
    expect(buildAssistantPrompt(context(bosh, fayl), 'x')).toContain('- no marks on screen for 90 s (0.0–90.0 s, scenes S001)');
  });
});

describe('scene sound check', () => {
  it('counts planned scene sounds that match no library sound, and moves the player to the first such scene', () => {
    const { loyiha, fayl } = fixture();
    const l = { ...loyiha, sahnalar: loyiha.sahnalar.map((s, i) => (i === 1 ? { ...s, sfx: ['whoosh', 'kazoo solo', ' '] } : i === 3 ? { ...s, sfx: ['theremin'] } : s)) };
    const ctx = context(l, fayl);
    const c = ctx.kuzatuvlar.find((k) => k.tur === 'sfxYoq')!;
    expect([c.soni, c.sahnalar]).toEqual([2, ['S002', 'S004']]);
    expect(describeAutomaticCheck(c)).toBe("Kutubxonada 2 ta tovush yo'q: S002, S004");
    expect(problemStartTime(c, ctx)).toBe(10000);
    expect(buildAssistantPrompt(ctx, 'x')).toContain('- 2 planned sound cue(s) have no matching sound in the library and were not placed (scenes S002, S004); add_sfx can only use library sounds');
    expect(context(loyiha, fayl).kuzatuvlar.some((k) => k.tur === 'sfxYoq')).toBe(false);
  });
});

describe('mark action validation', () => {
  const { loyiha, fayl } = fixture();
  const ctx = context(loyiha, fayl);
  const cases: [string, unknown, unknown][] = [
    ['delete', { do: 'delete', mark: 'b2' }, { do: 'delete', belgi: 'b2' }],
    ['delete a mark that does not exist', { do: 'delete', mark: 'b99' }, { sabab: 'belgiYoq', belgi: 'b99' }],
    ['delete without a mark', { do: 'delete' }, { sabab: 'belgiYoq' }],
    ['delete at a time', { do: 'delete', at: 1.5 }, { do: 'delete', belgi: 'b1', vaqt: '1.5 s → b1' }],
    ['delete at a time with no mark', { do: 'delete', at: 5 }, { sabab: 'belgiVaqtYoq' }],
    ['delete past the end', { do: 'delete', at: 400 }, { sabab: 'vaqtYoq' }],
    ['add a big word', { do: 'add', type: 'big_word', scene: 'S002', words: 'Happy  Fish', text: 'FISH' }, { do: 'add', nomzod: { tur: 'katta', sahna: 'S002', soz: 'Happy Fish', yozuv: 'FISH', sabab: 'chat', manba: 'chat' } }],
    ['add a name plate with a second line', { do: 'add', type: 'name_plate', scene: 'S004', words: 'red house', text: 'Red House', subtitle: 'since 1900', plate: 'place' }, { nomzod: { yozuv: 'Red House\nsince 1900', plashka: 'joy' } }],
    ['add an emoji keeps one pictograph', { do: 'add', type: 'emoji', scene: 'S002', words: 'fish', text: '🐟🐠 fish' }, { nomzod: { yozuv: '🐟' } }],
    ['add an emoji that is a letter', { do: 'add', type: 'emoji', scene: 'S002', words: 'fish', text: 'F' }, { sabab: 'yozuv' }],
    ['add an unknown type', { do: 'add', type: 'sticker', scene: 'S002', words: 'fish', text: 'x' }, { sabab: 'tur' }],
    ['add to an unknown scene', { do: 'add', type: 'big_word', scene: 'S009', words: 'fish', text: 'x' }, { sabab: 'sahnaYoq', belgi: 'S009' }],
    ['add without words', { do: 'add', type: 'big_word', scene: 'S002', text: 'x' }, { sabab: 'soz' }],
    ['add words the scene does not say', { do: 'add', type: 'big_word', scene: 'S002', words: 'old tree', text: 'x' }, { sabab: 'sozYoq' }],
    ['add without text', { do: 'add', type: 'big_word', scene: 'S002', words: 'fish', text: '  ' }, { sabab: 'yozuv' }],
    ['add an arrow without an object', { do: 'add', type: 'arrow', scene: 'S003', words: 'old tree' }, { sabab: 'obyekt' }],
    ['add an arrow', { do: 'add', type: 'arrow', scene: 'S003', words: 'tree', object: 'oak tree', text: 'ignored' }, { nomzod: { tur: 'strelka', obyekt: 'oak tree', yozuv: '' } }],
    ['edit the text', { do: 'edit', mark: 'b1', text: 'RIVER' }, { do: 'edit', belgi: 'b1', nomzod: { tur: 'katta', sahna: 'S001', soz: 'big river', yozuv: 'RIVER', manba: 'chat' } }],
    ['edit an arrow keeps its box', { do: 'edit', mark: 'b3', reason: 'closer' }, { nomzod: { quti: { x0: 0.1, y0: 0.1, x1: 0.3, y1: 0.4 } } }],
    ['edit into words not said', { do: 'edit', mark: 'b1', words: 'the fish' }, { sabab: 'sozYoq' }],
    ['edit a missing mark', { do: 'edit', mark: 'b0', text: 'x' }, { sabab: 'belgiYoq', belgi: 'b0' }],
    ['refind an arrow with a new object', { do: 'refind', mark: 'b3', object: 'trunk' }, { do: 'refind', belgi: 'b3', obyekt: 'trunk' }],
    ['refind a big word', { do: 'refind', mark: 'b1' }, { sabab: 'rasmsiz', belgi: 'b1' }],
    ['settings', { do: 'settings', density: 'high', camera: 'none', max_shot: 6, types: { emoji: false } }, { do: 'settings', sozlama: { zichlik: 'kop', kamera: 'yoq', kadrMax: 6000, turlar: { emoji: false, katta: true } } }],
    ['settings as a list of types', { do: 'settings', types: ['arrow', 'circle'] }, { sozlama: { turlar: { strelka: true, doira: true, plashka: false, katta: false, emoji: false } } }],
    ['settings with a bad field', { do: 'settings', density: 'high', max_shot: 9 }, { sabab: 'qiymat' }],
    ['settings with an unknown type', { do: 'settings', types: { sticker: true } }, { sabab: 'qiymat' }],
    ['settings with nothing', { do: 'settings' }, { sabab: 'qiymat' }],
    ['style', { do: 'style', id: 'doodle' }, { do: 'style', uslub: 'doodle' }],
    ['style none', { do: 'style', id: 'none' }, { do: 'style', uslub: null }],
    ['style unknown', { do: 'style', id: '../../x' }, { sabab: 'uslubYoq', belgi: '../../x' }],
    ['redo a chapter', { do: 'redo', chapter: 2, instruction: ' fewer  arrows ' }, { do: 'redo', sahnalar: ['S003', 'S004'], korsatma: 'fewer arrows' }],
    ['redo a time range', { do: 'redo', from: 12, to: 25 }, { sahnalar: ['S002', 'S003'] }],
    ['redo a range with no scene', { do: 'redo', from: 50, to: 60 }, { sabab: 'oraliq' }],
    ['redo a reversed range', { do: 'redo', from: 30, to: 10 }, { sabab: 'oraliq' }],
    ['redo a range of strings', { do: 'redo', from: '1', to: 2 }, { sabab: 'qiymat' }],
    ['redo all', { do: 'redo_all' }, { do: 'redo_all', korsatma: '' }],
    ['image', { do: 'image', scene: 'S002', note: `  ${'n'.repeat(400)}` }, { do: 'image', sahna: 'S002', izoh: 'n'.repeat(300) }],
    ['image of a scene without a picture clip', { do: 'image', scene: 'S009' }, { sabab: 'sahnaYoq' }],
  ];
  it.each(cases)('%s', (_nom, xom, kutilgan) => {
    const { amallar, rad } = validateAssistantActions([xom], ctx);
    expect([...amallar, ...rad]).toHaveLength(1);
    expect([...amallar, ...rad][0]).toMatchObject(kutilgan as object);
  });

  it('rejects a mark named twice, two marks on screen at one time, a switched-off type and a fifth redraw', () => {
    const l = { ...loyiha, kliplar: [...loyiha.kliplar, belgi('m4', fayl.guruhlar[1].nomzodlar[1], 1500)] };
    const c2 = context(l, fayl);
    expect(validateAssistantActions([{ do: 'delete', at: 2 }], c2).rad).toEqual([{ amal: 'delete', sabab: 'kopBelgi' }]);
    const r = validateAssistantActions([{ do: 'delete', mark: 'b1' }, { do: 'edit', mark: 'b1', text: 'x' }], ctx);
    expect(r.rad).toEqual([{ amal: 'edit', sabab: 'takror', belgi: 'b1' }]);
    // Settings merge in order: an add after turning emojis off is refused.
    const s = validateAssistantActions([{ do: 'settings', types: { emoji: false } }, { do: 'add', type: 'emoji', scene: 'S002', words: 'fish', text: '🐟' }], ctx);
    expect(s.rad).toEqual([{ amal: 'add', sabab: 'turOchiq' }]);
    const chiz = validateAssistantActions(['S001', 'S002', 'S003', 'S004', 'S001'].map((id) => ({ do: 'image', scene: id })), ctx);
    expect(chiz.amallar).toHaveLength(4);
    expect(chiz.rad).toEqual([{ amal: 'image', sabab: 'kopChizish', belgi: 'S001' }]);
    const video = { ...loyiha, kliplar: loyiha.kliplar.map((k) => (k.id === 'k2' ? { ...k, turi: 'video' as const } : k)) };
    expect(validateAssistantActions([{ do: 'image', scene: 'S002' }], context(video, fayl)).rad).toEqual([{ amal: 'image', sabab: 'rasmKlipYoq', belgi: 'S002' }]);
  });
});

describe('applying mark actions', () => {
  const { loyiha, fayl } = fixture();
  const ctx = context(loyiha, fayl);
  const run = (xom: unknown[]) => applyAssistantActions(ctx, validateAssistantActions(xom, ctx).amallar);
  const ids = (d: SmartMarksDoc) => d.guruhlar.map((g) => g.nomzodlar.map((c) => c.id));

  it('deletes, adds into the scene section, edits and refinds on a copy; deleted and replaced keys stay deleted', () => {
    const r = run([
      { do: 'delete', mark: 'b2' },
      { do: 'add', type: 'big_word', scene: 'S004', words: 'red house', text: 'HOUSE' },
      { do: 'edit', mark: 'b1', words: 'river runs' },
      { do: 'refind', mark: 'b3' },
    ]);
    expect(ids(r.fayl)).toEqual([['b1'], ['b3', 'b4', 'b5']]);
    expect(r.fayl.guruhlar[0].ochirilgan).toEqual([candidateKey(fayl.guruhlar[0].nomzodlar[1]), candidateKey(fayl.guruhlar[0].nomzodlar[0])]);
    expect(r.fayl.guruhlar[1].nomzodlar[0].quti).toBeUndefined();
    expect(r.fayl.guruhlar[1].nomzodlar[2]).toMatchObject({ id: 'b5', manba: 'chat', yozuv: 'HOUSE' });
    expect(r.fayl.oxirgiId).toBe(5);
    expect(r.rasm).toEqual(['S003']);
    expect(r.xulosa).toEqual({ ochdi: 1, qoshildi: 1, ozgardi: 1, sozlama: false });
    expect(fayl.guruhlar[0].nomzodlar).toHaveLength(2);
    expect(assistantResultSummary(r, { kamera: 0, bolish: 0, filtr: 0, otish: 0, musiqa: 0, avtoSfx: 0, sfxQoshildi: 0, sfxOchdi: 0, caption: 0, subtitr: 0 }, [])).toBe(
      "1 ta belgi o'chdi. 1 ta belgi qo'shildi. 1 ta belgi o'zgardi.",
    );
  });

  it('creates a missing section group in section order, and a redo_all cancels the scene redo', () => {
    const bir = { ...fayl, guruhlar: [fayl.guruhlar[1]] };
    const c = context(loyiha, bir);
    const r = applyAssistantActions(c, validateAssistantActions([{ do: 'add', type: 'emoji', scene: 'S001', words: 'river', text: '🌊' }], c).amallar);
    expect(r.fayl.guruhlar.map((g) => g.nom)).toEqual(['Kirish', 'Asosiy']);
    const q = run([{ do: 'redo', scenes: ['S001'] }, { do: 'redo_all', instruction: 'calm' }]);
    expect([q.qayta, q.toliq]).toEqual([null, { korsatma: ['calm'] }]);
    expect(run([{ do: 'redo', scenes: ['S001'], instruction: 'x' }, { do: 'redo', chapter: 1 }]).qayta).toEqual({ sahnalar: ['S001', 'S002'], korsatma: ['x'] });
  });

  it('estimates the cost: sections asked, pictures looked at and redraws', () => {
    expect(estimateAssistantCost(ctx, run([{ do: 'delete', mark: 'b1' }]))).toEqual({ boblar: 0, rasmKopi: 0, qimmat: false, chizish: 0 });
    expect(estimateAssistantCost(ctx, run([{ do: 'refind', mark: 'b3' }]))).toEqual({ boblar: 0, rasmKopi: 1, qimmat: true, chizish: 0 });
    expect(estimateAssistantCost(ctx, run([{ do: 'redo', scenes: ['S001'] }]))).toEqual({ boblar: 1, rasmKopi: 1, qimmat: true, chizish: 0 });
    expect(estimateAssistantCost(ctx, run([{ do: 'redo_all' }]))).toEqual({ boblar: 2, rasmKopi: 4, qimmat: true, chizish: 0 });
    const chiz = run([{ do: 'image', scene: 'S003', note: 'sunset' }]);
    expect(chiz.chizish).toEqual([{ sahna: 'S003', izoh: 'sunset' }]);
    expect(chiz.fayl.guruhlar[1].nomzodlar[0].quti).toBeUndefined();
    expect(estimateAssistantCost(ctx, chiz)).toEqual({ boblar: 0, rasmKopi: 1, qimmat: true, chizish: 1 });
    expect(describeAssistantAction(validateAssistantActions([{ do: 'image', scene: 'S003', note: 'sunset' }], ctx).amallar[0])).toBe('S003: rasm qayta chiziladi (sunset)');
  });

  it('places the changed marks on the timeline, and one undo restores the project exactly', () => {
    const r = run([{ do: 'delete', mark: 'b1' }, { do: 'add', type: 'emoji', scene: 'S004', words: 'red house', text: '🏠' }]);
    const q = applyAssistantResult(loyiha, ctx, { ...r, sozlama: { ...r.sozlama, avtoSfx: false } }, env);
    const belgilar = q.loyiha.kliplar.filter((k) => k.sozlama.aqlli === 1);
    // The circle whose object was not found stands at its default place.
    expect(belgilar.map((k) => [k.sozlama.aqlliId, k.matn]).sort()).toEqual([['b2', '🐟'], ['b3', ''], ['b4', ''], ['b5', '🏠']]);
    expect(q.belgilar).toMatchObject({ qoyildi: 4 });
    const tarix = pushEditHistory(newEditHistory(loyiha), q.loyiha);
    // All but the id counter, which stays past the ids the marks took.
    expect(undoEdit(tarix).joriy).toEqual({ ...loyiha, keyingiId: q.loyiha.keyingiId });

    // A locked marks track leaves the marks alone and says so.
    const qulf = { ...loyiha, yolaklar: loyiha.yolaklar.map((y) => (y.id === 'y-matn' ? { ...y, qulf: true } : y)) };
    expect(applyAssistantResult(qulf, ctx, r, env).ogoh).toContain('belgiQulf');
  });
});

describe('filters and added sounds', () => {
  const { loyiha, fayl } = fixture();
  const filtrlar = [{ id: 'sepiya', ai: 'sepia', sozlamalar: [{ kalit: 'kuch', ai: 'strength', min: 0, max: 1 }] }];
  const own = { ...loyiha, media: [{ yol: '/p/ding.wav', turi: 'ovoz' as const, uzunlik: 900 }, { yol: '/p/long.wav', turi: 'ovoz' as const, uzunlik: 60000 }] };
  const ctx = buildAssistantContext(own, { nom: 'Daryo', pleyhed: 0, tanlanganKlip: null, chat: emptyChat(), fayl, filtrlar });
  const cases: [string, unknown, unknown][] = [
    ['filter with a setting', { do: 'filter', scenes: ['S001'], filter: 'sepia', strength: 0.4 }, { do: 'filter', sahnalar: ['S001'], filtr: 'sepiya', qiymatlar: { kuch: 0.4 } }],
    ['filter settings as an object', { do: 'filter', all: true, filter: 'sepia', settings: { strength: 1 } }, { sahnalar: ['S001', 'S002', 'S003', 'S004'], qiymatlar: { kuch: 1 } }],
    ['filter setting out of range', { do: 'filter', scenes: ['S001'], filter: 'sepia', strength: 7 }, { sabab: 'qiymat' }],
    ['filter unknown', { do: 'filter', scenes: ['S001'], filter: 'lomo' }, { sabab: 'qiymat' }],
    ['filter none', { do: 'filter', chapter: 1, filter: 'none' }, { filtr: null, sahnalar: ['S001', 'S002'] }],
    ['sound at a scene', { do: 'add_sfx', sound: 'whoosh-tez', scene: 'S002' }, { do: 'add_sfx', tovush: { id: 'whoosh-tez', tur: 'kutubxona' }, ms: 10000 }],
    ['own sound at a mark', { do: 'add_sfx', sound: 'f1', mark: 'b2' }, { tovush: { id: 'f1', tur: 'fayl', yol: '/p/ding.wav' }, ms: 11000 }],
    ['own sound longer than 15 s', { do: 'add_sfx', sound: 'f2', scene: 'S001' }, { sabab: 'tovushYoq', belgi: 'f2' }],
    ['sound not in the library', { do: 'add_sfx', sound: '../../etc/passwd', scene: 'S001' }, { sabab: 'tovushYoq' }],
    ['sound at a time', { do: 'add_sfx', sound: 'whoosh-tez', time: 12.345 }, { ms: 12345 }],
    ['sound past the end', { do: 'add_sfx', sound: 'whoosh-tez', time: 41 }, { sabab: 'vaqtYoq' }],
    ['sound at a mark not on screen', { do: 'add_sfx', sound: 'whoosh-tez', mark: 'b4' }, { sabab: 'belgiVaqtYoq', belgi: 'b4' }],
    ['sound at a missing scene', { do: 'add_sfx', sound: 'whoosh-tez', scene: 'S404' }, { sabab: 'sahnaYoq' }],
  ];
  it.each(cases)('%s', (_nom, xom, kutilgan) => {
    const { amallar, rad } = validateAssistantActions([xom], ctx);
    expect([...amallar, ...rad][0]).toMatchObject(kutilgan as object);
  });

  it('colours the pictures of the scenes and puts a sound on a new SFX track, not on the automatic one; locked tracks stay', () => {
    const l = { ...own, yolaklar: [...own.yolaklar, { id: 'y-avto', tur: 'sfx' as const, nom: 'SFX avto', qulf: false, ochiq: true }], kliplar: [...own.kliplar, ovoz('a1', 500, 300, { yolakId: 'y-avto', bogliq: 'k2' })] };
    const c = buildAssistantContext(l, { nom: 'Daryo', pleyhed: 0, tanlanganKlip: null, chat: emptyChat(), fayl, filtrlar });
    const { amallar } = validateAssistantActions([{ do: 'filter', scenes: ['S001', 'S002'], filter: 'sepia', strength: 0.5 }, { do: 'add_sfx', sound: 'whoosh-tez', scene: 'S003' }], c);
    const r = applyAssistantResult(l, c, { ...applyAssistantActions(c, amallar), sozlama: { ...fayl.sozlama, avtoSfx: false } }, env);
    expect(['k1', 'k2', 'k3'].map((id) => r.loyiha.kliplar.find((k) => k.id === id)!.sozlama)).toEqual([{ filtr: 'sepiya', kuch: 0.5 }, { filtr: 'sepiya', kuch: 0.5 }, {}]);
    const tovush = r.loyiha.kliplar.find((k) => k.manba?.tur === 'kutubxona')!;
    expect(tovush.boshlanish).toBe(20000);
    expect(r.loyiha.yolaklar.find((y) => y.id === tovush.yolakId)?.nom).toBe('SFX');
    expect(r.montaj).toMatchObject({ filtr: 2, sfxQoshildi: 1 });
    const qulf = { ...l, yolaklar: l.yolaklar.map((y) => (y.id === 'y-video' ? { ...y, qulf: true } : y)) };
    expect(applyAssistantResult(qulf, c, { ...applyAssistantActions(c, amallar.slice(0, 1)), sozlama: { ...fayl.sozlama, avtoSfx: false } }, env).montaj.filtr).toBe(0);
  });
});

describe('subtitle restyling', () => {
  const { loyiha, fayl } = fixture();
  const sub = (id: string, bosh: number) => matn(id, bosh, 2000, { yolakId: 'y-sub', element: 'oddiy', sozlama: { avtoSubtitr: 1, avtoUzunlik: 'orta', fon: '#222222' } });
  const l = { ...loyiha, yolaklar: [...loyiha.yolaklar, { id: 'y-sub', tur: 'matn' as const, nom: 'Subtitr', qulf: false, ochiq: true }], kliplar: [...loyiha.kliplar, sub('u1', 0), sub('u2', 2000)] };
  const ctx = context(l, fayl);
  const cases: [string, unknown, unknown][] = [
    ['look fields', { do: 'subtitles', template: 'boxed', size: 1.2, text_color: '#FFAA00', background: 'none', uppercase: true, shadow: true, appear: 'pop' },
      { do: 'subtitles', element: 'ramkali', maydonlar: { olcham: 1.2, matnRang: '#ffaa00', fon: null, kattaHarf: 1, soya: 0.5, paydo: 'sakrash' } }],
    ['default colour and font', { do: 'subtitles', color: 'default', font: 'default' }, { maydonlar: { rang: null, matnShrift: null } }],
    ['colour that is not hex', { do: 'subtitles', text_color: 'red; drop table' }, { sabab: 'qiymat' }],
    ['size out of range', { do: 'subtitles', size: 9 }, { sabab: 'qiymat' }],
    ['unknown font', { do: 'subtitles', font: '../../fonts/x' }, { sabab: 'qiymat' }],
    ['unknown template', { do: 'subtitles', template: 'comic' }, { sabab: 'qiymat' }],
    ['line length', { do: 'subtitles', line_length: 'short' }, { uzunlik: 'qisqa', maydonlar: {} }],
    ['nothing to change', { do: 'subtitles' }, { sabab: 'qiymat' }],
  ];
  it.each(cases)('%s', (_nom, xom, kutilgan) => {
    expect([...Object.values(validateAssistantActions([xom], ctx)).flat()][0]).toMatchObject(kutilgan as object);
  });

  it('restyles every automatic subtitle, is refused without subtitles, and warns when the line length cannot be rebuilt', () => {
    expect(validateAssistantActions([{ do: 'subtitles', size: 1 }], context(loyiha, fayl)).rad).toEqual([{ amal: 'subtitles', sabab: 'subtitrYoq' }]);
    const { amallar } = validateAssistantActions([{ do: 'subtitles', background_opacity: 0.5, outline: 0.8, line_length: 'long' }], ctx);
    expect(describeAssistantAction(amallar[0])).toBe('Subtitr: qator: uzun, chegara: ×0.8, fon shaffofligi: 50%');
    const r = applyAssistantResult(l, ctx, { ...applyAssistantActions(ctx, amallar), sozlama: { ...fayl.sozlama, avtoSfx: false } }, env);
    expect(['u1', 'u2'].map((id) => r.loyiha.kliplar.find((k) => k.id === id)!.sozlama)).toEqual([0, 1].map(() => ({ avtoSubtitr: 1, avtoUzunlik: 'orta', fon: '#222222', fonShaffof: 0.5, chegara: 0.8 })));
    expect([r.montaj.subtitr, r.ogoh]).toEqual([2, ['subtitrSoz']]);
    // Without a background an opacity brings a black one.
    const fonsiz = { ...l, kliplar: l.kliplar.map((k) => (k.sozlama.avtoSubtitr ? { ...k, sozlama: { avtoSubtitr: 1 } } : k)) };
    expect(validateAssistantActions([{ do: 'subtitles', background_opacity: 0.3 }], context(fonsiz, fayl)).amallar[0]).toMatchObject({ maydonlar: { fon: '#000000', fonShaffof: 0.3 } });
  });
});

describe('asking chosen scenes again', () => {
  it('asks only the sections of the chosen scenes with only those scenes, replaces their marks as chat marks and forgets their deleted keys', async () => {
    const { fayl } = fixture();
    const boshi = { ...fayl, guruhlar: fayl.guruhlar.map((g, i) => (i === 1 ? { ...g, ochirilgan: ['katta|S003|old tree', 'katta|S004|red house'] } : g)) };
    let saqlangan: string | null = serializeSmartMarks(boshi);
    const sorovlar: string[] = [];
    const io: SmartIo = {
      oqi: async () => saqlangan,
      ozgartir: async (f) => (saqlangan = f(saqlangan)),
      ai: async (sorov) => {
        sorovlar.push(sorov.matn);
        expect(sorov.yangidan).toBe(true);
        return { matn: JSON.stringify({ marks: [{ type: 'big_word', scene: 'S003', words: 'old tree', text: 'OLD' }] }), manbalar: [], kesildi: false, keshdan: false };
      },
      rasm: async () => null,
    };
    const bolimlar = [
      { nom: 'Kirish', ms: 20000, sahnalar: [{ id: 'S001', matn: 'The big river runs far.', caption: '', ms: 10000 }, { id: 'S002', matn: 'A happy fish swims.', caption: '', ms: 10000 }] },
      { nom: 'Asosiy', ms: 20000, sahnalar: [{ id: 'S003', matn: 'An old tree stands.', caption: '', ms: 10000 }, { id: 'S004', matn: 'The red house waits.', caption: '', ms: 10000 }] },
    ];
    const r = await regenerateSmartMarks({
      io,
      kirish: { sarlavha: 'Daryo', bolimlar, sozlama: fayl.sozlama, korsatmalar: [], til: 'en' },
      xizmat: 'gemini',
      model: '',
      sahnalar: ['S003'],
      qoshimcha: ['bigger words'],
      holat: () => {},
      toxtadimi: () => false,
    });
    expect(sorovlar).toHaveLength(1);
    expect(sorovlar[0]).toContain('S003 (10.0 s)');
    expect(sorovlar[0]).not.toContain('S004 (10.0 s)');
    expect(sorovlar[0]).toContain('Redo only these scenes: S003');
    expect(sorovlar[0]).toContain('- bigger words');
    const d = parseSmartMarks(saqlangan);
    expect(d).toEqual(r.fayl);
    expect(d.guruhlar[1].nomzodlar.map((c) => [c.id, c.sahna, c.tur, c.manba])).toEqual([['b4', 'S004', 'doira', undefined], ['b5', 'S003', 'katta', 'chat']]);
    expect(d.guruhlar[1].ochirilgan).toEqual(['katta|S004|red house']);
    expect(d.guruhlar[0]).toEqual(fayl.guruhlar[0]);
  });
});
