import { describe, expect, it } from 'vitest';
import { doc, matn, ovoz, rasm, video } from '../../project/namuna';
import type { ProjectDoc, Scene } from '../../project/turlar';
import { newEditHistory, pushEditHistory, undoEdit } from '../holat/tarix';
import { applyAssistantActions, applyMontageActions } from './amallar';
import { appendChatMessage, chatMessage, editInstruction, emptyChat, layInstructions, parseSmartChat, serializeSmartChat, setChatResult, setMessageResult, withPreviewFirst, type SmartChat } from './hujjat';
import { parseAssistantReply, validateAssistantActions, type ParsedReply } from './javob';
import { buildAssistantContext, type AssistantContext } from './kontekst';
import { buildAssistantPrompt } from './prompt';
import { assistantResultSummary, describeAssistantAction, rejectionText } from './tavsif';
import { replyJsonCases } from '../../project/replyJsonCases';

const sahna = (id: string, bob: string, extra: Partial<Scene> = {}): Scene => ({ id, bob, tur: 'still', davomiylik: 10, caption: '', harakat: '', sfx: [], fayl: '', matn: `Narration of ${id}.`, ...extra });
const manba = (id: string) => ({ manba: { tur: 'sahna' as const, sahnaId: id } });
const crossfade = { id: 'crossfade', davomiylik: 800 };

/** Two chapters of two scenes, 10 s each; a transition before every scene but the first; music; one sound. */
function project(ustiga: Partial<ProjectDoc> = {}): ProjectDoc {
  return doc({
    sahnalar: [sahna('S001', 'Kirish'), sahna('S002', 'Kirish'), sahna('S003', 'Asosiy', { caption: 'Dream' }), sahna('S004', 'Asosiy')],
    kliplar: [
      rasm('k1', 0, 10000, manba('S001')),
      rasm('k2', 10000, 10000, { ...manba('S002'), otish: crossfade, sozlama: { aqlliOtish: 1 } }),
      rasm('k3', 20000, 10000, { ...manba('S003'), otish: crossfade, guruh: 'g3' }),
      video('k4', 30000, 10000, { ...manba('S004'), otish: crossfade }),
      matn('t3', 20000, 4000, { guruh: 'g3', matn: 'Dream' }),
      ovoz('n1', 0, 40000),
      ovoz('m1', 0, 40000, { yolakId: 'y-musiqa', balandlik: 0.5 }),
      ovoz('s1', 21000, 500, { yolakId: 'y-sfx' }),
    ],
    ...ustiga,
  });
}

function context(l: ProjectDoc = project(), chat: SmartChat = emptyChat(), pleyhed = 0): AssistantContext {
  return buildAssistantContext(l, { nom: 'Tushlar', pleyhed, tanlanganKlip: null, chat });
}

function reply(x: unknown, ctx = context()): ParsedReply {
  const r = parseAssistantReply(typeof x === 'string' ? x : JSON.stringify(x), ctx);
  if (!('tayyor' in r)) throw new Error(`no reply: ${JSON.stringify(r)}`);
  return r.tayyor;
}

describe('conversation document', () => {
  it('reads missing, broken and newer files as empty, dropping bad messages and repeated instructions', () => {
    for (const t of [null, '', '{', '[]', '{"versiya":2,"xabarlar":[{"kim":"men","matn":"a"}]}']) expect(parseSmartChat(t)).toEqual(emptyChat());
    const d = parseSmartChat(
      JSON.stringify({
        versiya: 1,
        xabarlar: [{ kim: 'men', matn: 'salom', vaqt: 't' }, { kim: 'boshqa', matn: 'x' }, { kim: 'ai', matn: '' }, { kim: 'ai', matn: 'ok', natija: 'done' }],
        korsatmalar: ['  kam   emoji ', 'kam emoji', 'x'.repeat(300), 7],
        avvalKorsat: true,
      }),
    );
    expect(d.xabarlar).toEqual([{ kim: 'men', matn: 'salom', vaqt: 't' }, { kim: 'ai', matn: 'ok', vaqt: '', natija: 'done' }]);
    expect(d.korsatmalar).toEqual(['kam emoji', 'x'.repeat(200)]);
    expect(d.avvalKorsat).toBe(true);
  });

  it('keeps the last 200 messages and round-trips through its text with a one-space indent', () => {
    let d = emptyChat();
    for (let i = 0; i < 205; i++) d = appendChatMessage(d, { kim: 'men', matn: `m${i}`, vaqt: '' });
    expect(d.xabarlar).toHaveLength(200);
    expect(d.xabarlar[0].matn).toBe('m5');
    d = setChatResult(d, 199, 'applied');
    const matnI = serializeSmartChat(d);
    expect(matnI.split('\n')[1]).toBe(' "versiya": 1,');
    expect(parseSmartChat(matnI)).toEqual(d);
  });

  // Each change is laid onto the conversation as another writer left it.
  const stored: SmartChat = {
    versiya: 1,
    xabarlar: [{ kim: 'men', matn: 'eski', vaqt: 't0' }, { kim: 'ai', matn: 'javob', vaqt: 't1' }, { kim: 'men', matn: 'boshqa', vaqt: 't2' }],
    korsatmalar: ['kam emoji', 'strelkalar qizil'],
  };
  const ai = chatMessage('ai', 'javob', 't1');
  it.each<[string, (c: SmartChat) => SmartChat, Partial<SmartChat>]>([
    ['a result goes on its message where it stands now', (c) => setMessageResult(c, ai, 'bajarildi'), { xabarlar: [stored.xabarlar[0], { ...stored.xabarlar[1], natija: 'bajarildi' }, stored.xabarlar[2]] }],
    ['a result of a message no longer there changes nothing', (c) => setMessageResult(c, chatMessage('ai', 'yoq', 't9'), 'x'), {}],
    ['a remembered instruction joins the ones written meanwhile', (c) => layInstructions(c, ['kam emoji'], ['kam emoji', 'musiqa past']), { korsatmalar: ['kam emoji', 'strelkalar qizil', 'musiqa past'] }],
    ['a forgotten one goes, the others stay', (c) => layInstructions(c, ['kam emoji'], []), { korsatmalar: ['strelkalar qizil'] }],
    ['undoing an added one takes back only it', (c) => layInstructions(c, ['kam emoji', 'musiqa past'], ['kam emoji']), {}],
    ['an edited instruction is renamed in place', (c) => editInstruction(c, 'kam emoji', ' emojisiz '), { korsatmalar: ['emojisiz', 'strelkalar qizil'] }],
    ['an emptied one is removed', (c) => editInstruction(c, 'strelkalar qizil', '  '), { korsatmalar: ['kam emoji'] }],
    ['one removed meanwhile is not brought back by an edit', (c) => editInstruction(c, 'yoq', 'bor'), {}],
    ['«Avval ko\'rsat» on', (c) => withPreviewFirst(c, true), { avvalKorsat: true }],
  ])('%s', (_, change, expected) => {
    const out = change(stored);
    expect(out).toEqual({ ...stored, ...expected });
    if (Object.keys(expected).length === 0) expect(out).toBe(stored);
  });
});

describe('context snapshot', () => {
  it('holds chapters, scene spans, the selection and the measured checks', () => {
    const l = project({ pasayish: { yoqiq: false, kuch: 0.5 } });
    const ctx = buildAssistantContext(l, { nom: 'Tushlar', pleyhed: 12000, tanlanganKlip: 'k3', chat: emptyChat() });
    expect(ctx.boblar).toEqual([{ nom: 'Kirish', sahnalar: ['S001', 'S002'] }, { nom: 'Asosiy', sahnalar: ['S003', 'S004'] }]);
    expect(ctx.sahnalar.map((s) => [s.id, s.bob, s.bosh, s.oxir])).toEqual([['S001', 1, 0, 10000], ['S002', 1, 10000, 20000], ['S003', 2, 20000, 30000], ['S004', 2, 30000, 40000]]);
    expect(ctx.tanlov).toEqual({ tur: 'sahna', id: 'S003' });
    // still pictures of 10 s without motion; music does not duck; no subtitles; a caption sits low.
    expect(ctx.kuzatuvlar.map((c) => c.tur)).toEqual(['harakatsiz', 'pasayishOchiq', 'subtitrYoq']);
    expect(ctx.kuzatuvlar[0].sahnalar).toEqual(['S001', 'S002', 'S003']);
    const prompt = buildAssistantPrompt(ctx, 'remove the transitions of chapter 2');
    expect(prompt).toContain('S003 | 2 | 20.0–30.0 s | [Dream] Narration of S003.');
    expect(prompt).toContain('Player position: 12.0 s, scene S002');
    expect(prompt).toContain('Selection: scene S003');
    expect(prompt).toContain('- music does not duck under the voice');
    expect(prompt.endsWith('{"reply":"...","actions":[],"advice":[]}')).toBe(true);
  });

  it('reports chapter starts with a plain cut and no music for a long narration', () => {
    const l = project();
    const ctx = context({ ...l, kliplar: l.kliplar.filter((k) => k.id !== 'm1').map((k) => (k.id === 'k3' ? { ...k, otish: null } : k)) });
    expect(ctx.kuzatuvlar.find((c) => c.tur === 'otishsiz')?.sahnalar).toEqual(['S003']);
    expect(ctx.kuzatuvlar.some((c) => c.tur === 'musiqaYoq')).toBe(true);
  });
});

describe('reply reading', () => {
  it.each([
    ['', 'bosh'],
    ['   ', 'bosh'],
    ['Sure, I will do it.', 'json'],
    ['{"foo":1}', 'json'],
    ['{"reply":"","advice":[{"why":"no title"}]}', 'json'],
    [`${'['.repeat(40)}${']'.repeat(40)}`, 'json'],
    // Only an empty list: the AI's question or remark outside the format, not a done reply.
    ['Which scene do you mean? actions: []', 'json'],
    ['[]', 'json'],
    ['I could not find that emoji.\n```json\n[]\n```', 'json'],
    ['{"reply":"","actions":[],"advice":[]}', 'json'],
  ])('%j is the problem %s', (matn, kod) => {
    expect(parseAssistantReply(matn, context())).toEqual({ muammo: { kod } });
  });

  it.each(replyJsonCases)('a reply as services send it: $name', ({ reply: wrap, read }) => {
    const answer = JSON.stringify({ reply: 'Removed the emoji and kept the rest.', actions: [{ do: 'remember', instruction: 'fewer emojis' }, { do: 'auto_sfx', mode: 'off' }] });
    const bare = parseAssistantReply(answer, context());
    expect('tayyor' in bare && bare.tayyor.amallar).toHaveLength(2);
    expect(parseAssistantReply(wrap(answer, '{"reply":"...","actions":[],"advice":[]}'), context())).toEqual(read ? bare : { muammo: { kod: expect.stringMatching(/^(bosh|json)$/) } });
  });

  describe('the format the prompt shows, repeated by the AI, never hides its answer', () => {
    const format = '{"reply":"...","actions":[],"advice":[]}';
    const answer = JSON.stringify({
      reply: 'Added a crossfade before chapter 2, turned automatic sounds down and zoomed into S001.',
      actions: [
        { do: 'transition', scenes: ['S003'], type: 'crossfade', seconds: 0.8 },
        { do: 'auto_sfx', mode: 'fewer', volume: 0.5 },
        { do: 'camera', scenes: ['S001'], move: 'zoom_in', strength: 'calm' },
      ],
    });
    const applied = [
      { do: 'transition', sahnalar: ['S003'], otish: 'crossfade', soniya: 0.8 },
      { do: 'auto_sfx', rejim: 'kamroq', balandlik: 0.5 },
      { do: 'camera', sahnalar: ['S001'], harakat: 'zoom-kirish', kuch: 0.06 },
    ];
    it.each([
      ['the answer in prose', `Sure, here you go: ${answer} Anything else?`],
      ['the answer fenced', 'Done.\n```json\n' + answer + '\n```'],
      ['the answer, then the format', `${answer}\nFormat: ${format}`],
      ['the fenced answer, then the format', '```json\n' + answer + '\n```\nFormat: ' + format],
      ['the format, then the answer', `Format: ${format}\n${answer}`],
    ])('%s', (_nom, matn) => {
      expect(reply(matn)).toMatchObject({ amallar: applied, rad: [] });
    });

    it('only the format is no answer', () => {
      expect(parseAssistantReply(`Format: ${format}`, context())).toEqual({ muammo: { kod: 'json' } });
    });

    it('the prompt shows the very format the reader knows', () => {
      expect(buildAssistantPrompt(context(), 'add music').endsWith(format)).toBe(true);
    });
  });

  it('reads a fenced reply, a bare list, and only the first 60 actions', () => {
    expect(reply('```json\n{"reply":"Done.","actions":[{"do":"remember","instruction":"fewer emojis"}]}\n```').amallar).toEqual([{ do: 'remember', korsatma: 'fewer emojis' }]);
    expect(reply([{ do: 'auto_sfx', mode: 'off' }]).amallar).toEqual([{ do: 'auto_sfx', rejim: 'yoq' }]);
    const r = reply({ actions: Array.from({ length: 70 }, () => ({ do: 'split', scenes: ['S001'], on: true })) });
    expect(r.amallar.length + r.rad.length).toBe(60);
  });

  it('reads up to five pieces of advice with their own validated actions', () => {
    const r = reply({ reply: '', advice: Array.from({ length: 7 }, (_, i) => ({ title: `T${i}`, why: 'w', actions: [{ do: 'music', ducking: true }, { do: 'nope' }] })) });
    expect(r.maslahatlar).toHaveLength(5);
    expect(r.maslahatlar[0]).toMatchObject({ sarlavha: 'T0', sabab: 'w', amallar: [{ do: 'music', pasayish: true }], rad: [{ amal: 'nope', sabab: 'nomalum' }] });
  });
});

describe('action validation', () => {
  const chat: SmartChat = { versiya: 1, xabarlar: [], korsatmalar: ['kam emoji'] };
  const ctx = context(project(), chat);
  const cases: [string, unknown, unknown][] = [
    ['unknown action', { do: 'explode' }, { sabab: 'nomalum' }],
    ['not an object', 'delete', { sabab: 'nomalum' }],
    ['remember', { do: 'remember', instruction: ' no  arrows ' }, { do: 'remember', korsatma: 'no arrows' }],
    ['remember a duplicate', { do: 'remember', instruction: 'kam emoji' }, { sabab: 'takror' }],
    ['remember empty', { do: 'remember', instruction: '  ' }, { sabab: 'korsatmaYoq' }],
    ['forget', { do: 'forget', index: 1 }, { do: 'forget', indeks: 0 }],
    ['forget out of range', { do: 'forget', index: 2 }, { sabab: 'korsatmaYoq' }],
    ['camera', { do: 'camera', scenes: ['S001'], move: 'zoom_in', strength: 'strong' }, { do: 'camera', sahnalar: ['S001'], harakat: 'zoom-kirish', kuch: 0.2 }],
    ['camera strength number', { do: 'camera', scenes: ['S001'], move: 'pan_left', strength: 0.25 }, { do: 'camera', harakat: 'pan-chap', kuch: 0.25 }],
    ['camera strength too big', { do: 'camera', scenes: ['S001'], move: 'pan_left', strength: 0.31 }, { sabab: 'qiymat' }],
    ['camera on real video only', { do: 'camera', scenes: ['S004'], move: 'zoom_in' }, { sabab: 'video' }],
    ['camera by chapter skips the video', { do: 'camera', chapter: 2, move: 'none' }, { do: 'camera', sahnalar: ['S003'], harakat: 'none' }],
    ['camera unknown move', { do: 'camera', all: true, move: 'spin' }, { sabab: 'qiymat' }],
    ['camera unknown scene', { do: 'camera', scenes: ['S009'], move: 'auto' }, { sabab: 'sahnaYoq', belgi: 'S009' }],
    ['camera unknown chapter', { do: 'camera', chapter: 'Outro', move: 'auto' }, { sabab: 'bobYoq', belgi: 'Outro' }],
    ['camera without target', { do: 'camera', move: 'auto' }, { sabab: 'sahnaYoq' }],
    ['split', { do: 'split', scenes: ['S002'], on: false }, { do: 'split', sahnalar: ['S002'], yoq: true }],
    ['split without on', { do: 'split', scenes: ['S002'] }, { sabab: 'qiymat' }],
    ['transition of a chapter by name', { do: 'transition', chapter: 'asosiy', type: 'none' }, { do: 'transition', sahnalar: ['S003', 'S004'], otish: 'none', soniya: 0.6 }],
    ['transition of chapter starts', { do: 'transition', chapters: true, type: 'circle', seconds: 1 }, { do: 'transition', sahnalar: ['S003'], otish: 'doira', soniya: 1 }],
    ['transition before the first scene', { do: 'transition', scenes: ['S001'], type: 'slide' }, { sabab: 'sahnaYoq' }],
    ['transition too long', { do: 'transition', scenes: ['S002'], type: 'up', seconds: 3.5 }, { sabab: 'qiymat' }],
    ['transition too short', { do: 'transition', scenes: ['S002'], type: 'up', seconds: 0.05 }, { sabab: 'qiymat' }],
    ['transition at a time: nearest cut', { do: 'transition', at: 14, type: 'auto' }, { do: 'transition', sahnalar: ['S002'], vaqt: '14.0 s → S002' }],
    ['transition at 1 s: the cut at 10 s, not the start', { do: 'transition', at: 1, type: 'auto' }, { sahnalar: ['S002'] }],
    ['at past the end', { do: 'split', at: 40, on: true }, { sabab: 'vaqtYoq' }],
    ['at negative', { do: 'split', at: -1, on: true }, { sabab: 'vaqtYoq' }],
    ['at not a number', { do: 'split', at: '5', on: true }, { sabab: 'vaqtYoq' }],
    ['split at a time', { do: 'split', at: 25, on: true }, { do: 'split', sahnalar: ['S003'], vaqt: '25.0 s → S003' }],
    ['music', { do: 'music', volume: 0.3, ducking: true, ducking_level: 0.4 }, { do: 'music', balandlik: 0.3, pasayish: true, daraja: 0.4 }],
    ['music volume out of range', { do: 'music', volume: 2.5 }, { sabab: 'qiymat' }],
    ['music level out of range', { do: 'music', ducking_level: 0.05 }, { sabab: 'qiymat' }],
    ['music with nothing to change', { do: 'music' }, { sabab: 'qiymat' }],
    ['auto sounds', { do: 'auto_sfx', mode: 'fewer', volume: 1.5 }, { do: 'auto_sfx', rejim: 'kamroq', balandlik: 1.5 }],
    ['auto sounds bad mode', { do: 'auto_sfx', mode: 'loud' }, { sabab: 'qiymat' }],
    ['auto sounds too quiet', { do: 'auto_sfx', volume: 0.01 }, { sabab: 'qiymat' }],
    ['delete a sound clip', { do: 'delete_sfx', clip: 's1' }, { do: 'delete_sfx', kliplar: ['s1'] }],
    ['delete a clip that is not a sound', { do: 'delete_sfx', clip: 'k1' }, { sabab: 'sfxYoq', belgi: 'k1' }],
    ['delete the sounds of a scene', { do: 'delete_sfx', scene: 'S003' }, { do: 'delete_sfx', kliplar: ['s1'] }],
    ['delete sounds of a scene without any', { do: 'delete_sfx', scene: 'S001' }, { sabab: 'sfxYoq' }],
    ['caption', { do: 'caption', scene: 'S003', text: `  ${'x'.repeat(130)}` }, { do: 'caption', sahna: 'S003', matn: 'x'.repeat(120) }],
    ['caption of a scene without one', { do: 'caption', scene: 'S001', text: 'Hi' }, { sabab: 'captionYoq', belgi: 'S001' }],
    ['caption without text', { do: 'caption', scene: 'S003' }, { sabab: 'qiymat' }],
  ];
  it.each(cases)('%s', (_nom, xom, kutilgan) => {
    const { amallar, rad } = validateAssistantActions([xom], ctx);
    expect([...amallar, ...rad]).toHaveLength(1);
    expect([...amallar, ...rad][0]).toMatchObject(kutilgan as object);
  });

  it('rejects music actions when the project has no music', () => {
    const l = project();
    const r = validateAssistantActions([{ do: 'music', volume: 1 }], context({ ...l, kliplar: l.kliplar.filter((k) => k.id !== 'm1') }));
    expect(r.rad).toEqual([{ amal: 'music', sabab: 'musiqaYoq' }]);
  });

  it('counts remembered instructions within one reply: a repeat is takror, the 21st is qiymat', () => {
    const tola: SmartChat = { versiya: 1, xabarlar: [], korsatmalar: Array.from({ length: 19 }, (_, i) => `k${i}`) };
    const r = validateAssistantActions(
      [{ do: 'remember', instruction: 'a' }, { do: 'remember', instruction: 'a' }, { do: 'remember', instruction: 'b' }],
      context(project(), tola),
    );
    expect(r.amallar).toEqual([{ do: 'remember', korsatma: 'a' }]);
    expect(r.rad.map((x) => x.sabab)).toEqual(['takror', 'qiymat']);
  });

  it('keeps hostile values out of rejections and texts', () => {
    const r = validateAssistantActions([{ do: 'x'.repeat(500) }, { do: 'caption', scene: 'y'.repeat(500), text: 'a' }, JSON.parse('{"__proto__":{"do":"remember","instruction":"x"}}')], ctx);
    expect(r.rad.map((x) => [x.amal.length, x.belgi?.length ?? 0])).toEqual([[40, 0], [7, 40], [1, 0]]);
    expect(rejectionText(r.rad[0])).toBe(`Bajarilmadi: ${'x'.repeat(40)} — noma'lum amal.`);
  });
});

describe('applying actions', () => {
  const ctx = context(project(), { versiya: 1, xabarlar: [], korsatmalar: ['eski', 'qoladi'] });
  const run = (xom: unknown[]) => {
    const { amallar, rad } = validateAssistantActions(xom, ctx);
    const natija = applyAssistantActions(ctx, amallar);
    return { natija, rad, ...applyMontageActions(ctx.loyiha, natija.montaj) };
  };
  const clip = (l: ProjectDoc, id: string) => l.kliplar.find((k) => k.id === id)!;

  it('removes the transitions of one chapter and marks them as wanted none; one undo restores the document exactly', () => {
    const oldin = ctx.loyiha;
    const { loyiha, xulosa, natija, rad } = run([{ do: 'transition', chapter: 2, type: 'none' }]);
    expect(['k2', 'k3', 'k4'].map((id) => clip(loyiha, id).otish)).toEqual([crossfade, null, null]);
    expect(clip(loyiha, 'k3').sozlama.aqlliOtishYoq).toBe(1);
    expect(xulosa.otish).toBe(2);
    expect(assistantResultSummary(natija, xulosa, rad)).toBe("2 ta o'tish o'zgardi.");

    const tarix = pushEditHistory(newEditHistory(oldin), loyiha);
    expect(undoEdit(tarix).joriy).toEqual(oldin);
    expect(undoEdit(tarix).joriy).toBe(oldin);
  });

  it('sets, keeps the user strength of, holds and frees camera moves on pictures only', () => {
    const l0 = ctx.loyiha;
    const l1 = { ...l0, kliplar: l0.kliplar.map((k) => (k.id === 'k2' ? { ...k, harakat: { id: 'pan-ong', kuch: 0.25 } } : k)) };
    const r = applyMontageActions(l1, [
      { do: 'camera', sahnalar: ['S001', 'S002'], harakat: 'zoom-kirish', kuch: null },
      { do: 'camera', sahnalar: ['S003'], harakat: 'none', kuch: null },
    ]);
    expect(clip(r.loyiha, 'k1').harakat).toEqual({ id: 'zoom-kirish', kuch: 0.12 });
    expect(clip(r.loyiha, 'k2').harakat).toEqual({ id: 'zoom-kirish', kuch: 0.25 });
    expect(clip(r.loyiha, 'k3')).toMatchObject({ harakat: null, sozlama: { aqlliHold: 1 } });
    expect(r.xulosa.kamera).toBe(3);
    const auto = applyMontageActions(r.loyiha, [{ do: 'camera', sahnalar: ['S003'], harakat: 'auto', kuch: null }]);
    expect(clip(auto.loyiha, 'k3').sozlama.aqlliHold).toBeUndefined();
  });

  it('changes music, ducking, automatic sounds, sound clips and captions; forgets and remembers instructions', () => {
    const { loyiha, natija, xulosa, rad } = run([
      { do: 'music', volume: 0.2, ducking: true, ducking_level: 0.3 },
      { do: 'auto_sfx', mode: 'smart' },
      { do: 'delete_sfx', clip: 's1' },
      { do: 'caption', scene: 'S003', text: '' },
      { do: 'forget', index: 1 },
      { do: 'remember', instruction: 'yangi' },
      { do: 'caption', scene: 'S001', text: 'x' },
    ]);
    expect(clip(loyiha, 'm1').balandlik).toBe(0.2);
    expect(loyiha.pasayish).toEqual({ yoqiq: true, kuch: 0.3 });
    expect(loyiha.avtoSfx.rejim).toBe('aqlli');
    expect(loyiha.kliplar.some((k) => k.id === 's1' || k.id === 't3')).toBe(false);
    expect(loyiha.sahnalar[2].caption).toBe('');
    expect(natija.korsatmalar).toEqual(['qoladi', 'yangi']);
    expect(assistantResultSummary(natija, xulosa, rad)).toBe(
      "Musiqa sozlandi. Avto SFX sozlandi. 1 ta tovush o'chdi. 1 ta caption o'zgardi. 1 ta ko'rsatma eslab qolindi. 1 ta ko'rsatma o'chirildi. Bajarilmadi: caption (S001) — bu sahnada caption yo'q.",
    );
  });

  it('never changes clips on a locked track', () => {
    const l = project();
    const qulf = { ...l, yolaklar: l.yolaklar.map((y) => (y.id === 'y-video' ? { ...y, qulf: true } : y)) };
    const r = applyMontageActions(qulf, [{ do: 'transition', sahnalar: ['S003'], otish: 'none', soniya: 0.6 }, { do: 'camera', sahnalar: ['S001'], harakat: 'zoom-kirish', kuch: null }]);
    expect(r.loyiha).toBe(qulf);
  });

  it('describes actions, with the time prefix when given by time', () => {
    const { amallar } = validateAssistantActions(
      [{ do: 'transition', at: 19, type: 'circle', seconds: 1.25 }, { do: 'camera', all: true, move: 'pan_up', strength: 'calm' }, { do: 'music', volume: 0.5, ducking: false }],
      ctx,
    );
    expect(amallar.map((a) => describeAssistantAction(a, [], ctx.sahnalar.length))).toEqual([
      "19.0 s → S003: O'tish (S003 oldidan): doira 1.25 s",
      'Kamera (S001, S002, S003): tepaga surilish ×0.06',
      'Musiqa: 50%, pasaymaydi',
    ]);
  });
});
