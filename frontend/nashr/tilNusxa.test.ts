import { describe, expect, it } from 'vitest';
import { replyJsonCases } from '../project/replyJsonCases';
import type { Scene } from '../project';
import { doc as projectDoc } from '../project/namuna';
import { parseMontageCsv } from '../project/paket';
import { emptyScriptWork, type ScriptWork } from '../ssenariy';
import {
  chunkTranslation,
  copyAutoDoc,
  copyName,
  createTranslatedProject,
  mergeTranslations,
  parseTranslation,
  translationInput,
  translatedScript,
  translatedScriptWork,
  translationPrompt,
  type TranslationChunk,
} from './tilNusxa';

const scene = (id: string, bob: string, matn: string, caption = ''): Scene => ({
  id, bob, tur: 'still', davomiylik: 10000, caption, harakat: '', sfx: [], fayl: '', matn,
});

/** Scenes as a project opened from a package has them: lengths read from montaj.csv's seconds. */
const packageScenes = (csv: string): Scene[] => parseMontageCsv(`id,bob,tur,davomiylik_s,fayl,narration\n${csv}`).sahnalar.map(({ boshlanish: _, ...s }) => s);

describe('language copies', () => {
  it.each([
    ['Tarix (RU)', 'tr', [], 'Tarix (TR)'],
    ['Tarix (RU)', 'tr', ['tarix-tr'], 'Tarix (TR 2)'],
    ['Tarix (TR 2)', 'tr', ['tarix-tr', 'tarix-tr-2'], 'Tarix (TR 3)'],
    ['Tarix', 'en', [], 'Tarix (EN)'],
  ])('names a copy of %j in %s', (source, til, taken, name) => {
    expect(copyName(source, til, (f) => (taken as string[]).includes(f))).toBe(name);
  });

  it('falls back to the time when every number is taken', () => {
    expect(copyName('A', 'en', () => true, 123)).toBe('A (EN) 123');
  });

  it('cuts 14000 characters into three chunks that keep every scene, the title and chapters only in the first', () => {
    const sahnalar = Array.from({ length: 14 }, (_, i) => scene(`S${String(i + 1).padStart(3, '0')}`, i < 7 ? 'Bir' : 'Ikki', 'x'.repeat(1000)));
    const p = projectDoc({ sahnalar });
    const chunks = chunkTranslation(translationInput(p, null, 'uz'));
    expect(chunks.map((c) => c.sahnalar.length)).toEqual([6, 6, 2]);
    expect(chunks.flatMap((c) => c.sahnalar.map((s) => s.id))).toEqual(sahnalar.map((s) => s.id));
    expect(chunks.map((c) => [c.sarlavha, c.boblar.length])).toEqual([['Sinov', 2], [null, 0], [null, 0]]);
    expect(translationPrompt(chunks[1], 'uz', 'en')).not.toContain('"title": "');
    expect(translationPrompt(chunks[0], 'uz', 'en')).toContain('"chapters": [\n  {\n   "id": "c1",\n   "name": "Bir"');
  });

  it('keeps a scene longer than the limit in a chunk of its own', () => {
    const p = projectDoc({ sahnalar: [scene('S001', '', 'a'), scene('S002', '', 'b'.repeat(7000)), scene('S003', '', 'c')] });
    expect(chunkTranslation(translationInput(p, null, 'uz')).map((c) => c.sahnalar.map((s) => s.id))).toEqual([['S001'], ['S002'], ['S003']]);
  });

  const chunk: TranslationChunk = {
    sarlavha: 'Tushlar',
    boblar: [{ kalit: 'Uyqu', nom: 'Uyqu' }],
    sahnalar: [
      { id: 'S001', matn: 'Salom.', caption: 'Tush' },
      { id: 'S002', matn: '', caption: '' },
      { id: 'S003', matn: 'Xayr.', caption: 'Oxir' },
    ],
  };

  it.each([
    ['no json', { ok: false, muammo: 'json' }],
    ['{"scenes":[{"id":"S001","text":"Hi."}]}', { ok: false, muammo: 'yoq', idlar: ['S002', 'S003'] }],
    ['{"scenes":[{"id":"S001","text":"Hi."},{"id":"S002"},{"id":"s003","text":"  "}]}', { ok: false, muammo: 'bosh', idlar: ['S003'] }],
  ])('refuses %j', (reply, result) => {
    expect(parseTranslation(reply, chunk)).toEqual(result);
  });

  it('reads a translation: an empty scene stays empty, captions fall back, chapter names by number', () => {
    const r = parseTranslation(
      '{"title":"","chapters":[{"id":"c1","name":"Sleep"}],"scenes":[{"id":" s001 ","text":" Hello \\n there. ","caption":""},{"id":"S002","text":"extra"},{"id":"S003","text":"Bye.","caption":"End"}]}',
      chunk,
    );
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    expect(r.value.sarlavha).toBe('Tushlar');
    expect([...r.value.boblar]).toEqual([['Uyqu', 'Sleep']]);
    expect([...r.value.sahnalar]).toEqual([
      ['S001', { matn: 'Hello there.', caption: 'Tush' }],
      ['S002', { matn: '', caption: '' }],
      ['S003', { matn: 'Bye.', caption: 'End' }],
    ]);
  });

  it('builds the sibling project with translated scenes, rebuilt chapters and a spoken-only script, reading pictures from the source', () => {
    const sahnalar = packageScenes('S001,Hook,hero,10,S001.png,Salom.\nS002,Uyqu,still,12.5,S002.png,Uxla.\nS003,Uyqu,still,7.5,S003.png,Yana.\nS004,Xulosa,still,4,S004.png,Xayr.\n');
    const source = projectDoc({ nom: 'Tushlar', nisbat: '9:16', sahnalar });
    const t = mergeTranslations([
      { sarlavha: 'Dreams', boblar: new Map([['Uyqu', 'Sleep']]), sahnalar: new Map([['S001', { matn: 'Hi.', caption: '' }], ['S002', { matn: 'Sleep.', caption: '' }]]) },
      { sarlavha: null, boblar: new Map(), sahnalar: new Map([['S003', { matn: 'Again.', caption: '' }], ['S004', { matn: 'Bye.', caption: '' }]]) },
    ]);
    const p = createTranslatedProject(source, t, { nom: 'Tushlar (EN)', til: 'en', kanalId: 'k1', rasmPapka: '/p/Tushlar', vaqt: new Date(0) });
    expect(p).toMatchObject({ nom: 'Tushlar (EN)', kanalId: 'k1', nisbat: '9:16', manba: { tur: 'stickman', papka: '/p/Tushlar' }, kliplar: [] });
    expect(p.sahnalar.map((s) => [s.id, s.bob, s.matn])).toEqual([['S001', 'Hook', 'Hi.'], ['S002', 'Sleep', 'Sleep.'], ['S003', 'Sleep', 'Again.'], ['S004', 'Xulosa', 'Bye.']]);
    expect(p.boblar).toEqual([{ boshlanish: 0, nom: 'Intro' }, { boshlanish: 10000, nom: 'Sleep' }, { boshlanish: 30000, nom: 'Conclusion' }]);
    expect(p.skript).toBe('Hi.\n\nSleep. Again.\n\nBye.');
    expect(translatedScript(p.sahnalar, 'en')).toBe('## Intro\n\nHi.\n\n## Sleep\n\nSleep. Again.\n\n## Conclusion\n\nBye.');
    const avto = copyAutoDoc({ skriptIzoh: 's', rasmIzoh: null, vaqt: new Date(0) }) as { qadamlar: Record<string, { holat: string }> };
    expect(Object.entries(avto.qadamlar).map(([k, v]) => `${k}:${v.holat}`)).toEqual(['skript:tayyor', 'rasmlar:kutmoqda', 'ovoz:kutmoqda', 'yigish:kutmoqda', 'aqlli:kutmoqda', 'musiqa:kutmoqda']);
  });

  it('carries into the copy\'s script work only what still holds for the new language', () => {
    const source: ScriptWork = {
      ...emptyScriptWork({ til: 'uz', shablon: 'tarix', davomiylik: 8, xizmat: 'gemini', madaniyat: 'uz' }),
      mavzu: 'Tushlar',
      goyalar: [{ sarlavha: 'Eski goya', nega: '', burchak: '' }],
      reja: { sarlavhalar: ['Eski'], tanlangan: 0, hook: 'h', vada: '', boblar: [{ nom: 'Uyqu', goya: '', joy: '' }], xulosa: '', cta: '', hikoya: null } as unknown as ScriptWork['reja'],
      skript: '## Uyqu\n\nUxla.',
      skriptRejasi: 'abc',
      manbalar: { goyalar: [], reja: [{ nom: 'Wiki', url: 'https://w.org' }], skript: [] } as unknown as ScriptWork['manbalar'],
      sahnalar: [{ eski: true } as unknown as ScriptWork['sahnalar'][number]],
      prevyular: [{ matn: 'T' } as unknown as ScriptWork['prevyular'][number]],
      yashirin: ['x'],
      oldingiSkript: 'old',
      katalogId: 'k-7',
      qahramonlar: [{ rol: 'MAIN' } as unknown as ScriptWork['qahramonlar'][number]],
    };
    const w = translatedScriptWork(source, { til: 'en', madaniyat: 'avto', shablon: '', mavzu: 'Dreams', skript: '## Sleep\n\nSleep.' });
    expect(w).toEqual({
      ...emptyScriptWork({ ...source.sozlama, til: 'en', madaniyat: 'avto' }),
      mavzu: 'Dreams',
      skript: '## Sleep\n\nSleep.',
      manbalar: source.manbalar,
      prevyular: source.prevyular,
      katalogId: 'k-7',
      qahramonlar: source.qahramonlar,
    });
  });
});

describe('translation replies as services send them', () => {
  const chunk: TranslationChunk = { sarlavha: null, boblar: [], sahnalar: [{ id: 'S001', matn: 'Salom.', caption: '' }, { id: 'S002', matn: 'Xayr.', caption: '' }] };
  it.each(replyJsonCases)('$name', ({ reply, read }) => {
    const answer = JSON.stringify({ scenes: [{ id: 'S001', text: 'Hello.' }, { id: 'S002', text: 'Goodbye.' }] });
    const bare = parseTranslation(answer, chunk);
    expect(bare.ok).toBe(true);
    const r = parseTranslation(reply(answer, '{"scenes":[{"id":"S001","text":"…","caption":"…"}]}'), chunk);
    expect(read ? r : r.ok).toEqual(read ? bare : false);
  });
});
