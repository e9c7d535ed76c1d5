import { describe, expect, it } from 'vitest';
import { replyJsonCases } from '../../project/replyJsonCases';
import { newSizeDoc } from './hujjat';
import { applySizeReply, parseSizeListReply, runSizePipeline, sizeStepPrompt, type SizeAction, type SizeAiRequest, type SizePipelineIo } from './quvur';
import { addSizeObjects } from './tahrir';
import { currentAiProblems } from './tekshiruv';
import type { SizeDoc } from './turlar';

const names = ['Chumoli', 'Ari', 'Sichqon', 'Mushuk', 'Tulki', "Bo'ri", 'Sher', 'Kenguru', 'Ot', 'Tuya', 'Ayiq', 'Fil', 'Jirafa'];
const item = (i: number) => ({ name: i < names.length ? names[i] : `Obyekt ${i}`, size_m: 1 + i, measure: 'height', source: 'real', note: '', picture: 'a thing' });
const listReply = (from: number, n: number, extra: Record<string, unknown> = {}) =>
  JSON.stringify({ title: '«Kichikdan *kattaga*»', outro: '"Qaysi biri?"', items: Array.from({ length: n }, (_, k) => item(from + k)), ...extra });

function fake(answer: (req: SizeAiRequest, n: number) => string | Error) {
  const requests: SizeAiRequest[] = [];
  const saved: SizeDoc[] = [];
  const io: SizePipelineIo = {
    aiYoz: async (req) => {
      requests.push(req);
      const a = answer(req, requests.length - 1);
      if (a instanceof Error) throw a;
      return a;
    },
    ishYoz: async (d) => void saved.push(d),
  };
  return { io, requests, saved };
}

const run = (ish: SizeDoc, io: SizePipelineIo, amal: SizeAction = { tur: 'yoz' }, toxtadimi = () => false) =>
  runSizePipeline({ io, ish, amal, xizmat: 'gemini', holat: () => {}, toxtadimi, sana: () => '2026-12-14' });

const asked = (p: string) => Number(/^List (\d+) objects/.exec(p)?.[1] ?? NaN);

function doc(soni: number, tekshirAvto = false): SizeDoc {
  const d = newSizeDoc({ mavzu: 'Hayvonlar', tur: 'hayvon', soni });
  d.sozlama.tekshirAvto = tekshirAvto;
  return d;
}

function withObjects(n: number): SizeDoc {
  return addSizeObjects(doc(15), Array.from({ length: n }, (_, i) => ({ nom: `Obyekt ${i + 1}`, olcham: i + 1, olchov: 'boy' as const, izoh: '', rasm: '', manba: 'aniq' as const })), true).ish;
}

describe('the size-comparison writing runner', () => {
  it.each([
    [15, [15]],
    [45, [20, 20, 5]],
  ])('wanted %i asks for %j and stores after every step', async (soni, counts) => {
    let given = 0;
    const f = fake((req) => {
      const n = asked(req.matn);
      const r = listReply(given, n);
      given += n;
      return r;
    });
    const r = await run(doc(soni), f.io);
    expect(f.requests.map((q) => asked(q.matn))).toEqual(counts);
    expect(r.ok && r.ish.obyektlar.length).toBe(soni);
    expect(f.saved).toHaveLength(counts.length);
    expect(r.ish.sarlavha).toBe('Kichikdan *kattaga*');
    expect(r.ish.outro).toBe('Qaysi biri?');
    expect(f.requests.every((q) => q.yangidan && !q.qidiruv)).toBe(true);
    expect(f.requests[1]?.matn ?? '').not.toContain('"title"' + ': the first');
  });

  it('ends on a follow-up that stays unusable, keeping the objects already stored', async () => {
    const f = fake((_, n) => (n === 0 ? listReply(0, 20) : JSON.stringify({ items: [{ name: '', size_m: 3 }] })));
    const r = await run(doc(45), f.io);
    expect(f.requests).toHaveLength(3);
    expect(r.ok).toBe(false);
    expect(!r.ok && r.sabab).toBe('buzuq');
    expect(r.ish.obyektlar).toHaveLength(20);
    expect(f.saved.at(-1)!.obyektlar).toHaveLength(20);
  });

  it('keeps at most 110 objects when five more are asked of a nearly full list', async () => {
    const d = withObjects(109);
    d.sozlama.soni = 100;
    // 109 objects: only one more fits, and the reply's two new items are both larger than the rest, so one is kept.
    const f = fake(() => listReply(500, 2));
    const r = await run({ ...d }, f.io, { tur: 'yana' });
    expect(r.ok && r.ish.obyektlar.length).toBe(110);
  });

  it('retries an unusable reply once, quoting it, and leaves the document unchanged after a second one', async () => {
    const start = withObjects(2);
    const f = fake(() => '   ');
    const r = await run(start, f.io, { tur: 'qayta', id: 'O01' });
    expect(f.requests).toHaveLength(2);
    expect(f.requests[1]!.matn).toContain('Your previous reply could not be used: it was empty. Your previous reply was:');
    expect(r.ok).toBe(false);
    if (r.ok) return;
    expect(r.sabab).toBe('buzuq');
    expect(r.joy).toEqual({ qadam: 'qayta', id: 'O01' });
    expect(r.ish.obyektlar).toEqual(start.obyektlar);
    expect(r.ish.buzuq?.muammo.kod).toBe('bosh');
    expect(f.saved).toHaveLength(0);
  });

  it('quotes at most 60 000 characters of a bad reply', async () => {
    const huge = 'x'.repeat(70000);
    const f = fake((_, n) => (n === 0 ? huge : listReply(0, 15)));
    const r = await run(doc(15), f.io);
    expect(r.ok).toBe(true);
    const retry = f.requests[1]!.matn;
    expect(retry).toContain('it was not valid JSON in the required shape');
    expect(retry.split('x'.repeat(60000)).length).toBe(2);
    expect(retry).not.toContain('x'.repeat(60001));
  });

  it('reports a failed request with its message and a stop as stopped', async () => {
    const f = fake(() => new Error("AI xizmati javob bermadi. 500"));
    const r = await run(doc(15), f.io);
    expect(!r.ok && r.sabab).toBe('xato');
    expect(!r.ok && r.sabab === 'xato' && r.xato).toBe('AI xizmati javob bermadi. 500');
    let stop = false;
    const g = fake(() => {
      stop = true;
      return new Error('bekor');
    });
    const s = await run(doc(15), g.io, { tur: 'yoz' }, () => stop);
    expect(!s.ok && s.sabab).toBe('toxtadi');
  });

  it('has nothing to ask when the list is full or the object is gone', async () => {
    const f = fake(() => listReply(0, 5));
    const full = await run(withObjects(110), f.io, { tur: 'yana' });
    expect(!full.ok && full.sabab).toBe('sorovsiz');
    const gone = await run(withObjects(2), f.io, { tur: 'qayta', id: 'O09' });
    expect(!gone.ok && gone.sabab).toBe('sorovsiz');
    expect(f.requests).toHaveLength(0);
  });

  it('checks after writing, then rewrites the serious unconfirmed objects and checks them again', async () => {
    const f = fake((req, n) => {
      if (req.matn.startsWith('List')) return listReply(0, 3);
      if (req.matn.startsWith('Rewrite')) return JSON.stringify({ items: [{ name: 'Quyon', size_m: 2.5, measure: 'height' }] });
      // The first check finds O02 wrong; the second is clean.
      return JSON.stringify({ summary: 'ok', issues: n === 1 ? [{ id: 'o2', type: 'fact', severity: 'major', problem: "O'lcham xato", size_m: 2.4 }] : [] });
    });
    const r = await run(doc(5, true), f.io);
    expect(f.requests.map((q) => q.matn.split(' ')[0])).toEqual(['List', 'You', 'Rewrite', 'You']);
    // Only the first attempt of a check may come from the cache.
    expect(f.requests[1]!.yangidan).toBe(false);
    expect(f.requests[2]!.matn).toContain("- O'lcham xato");
    expect(r.ok).toBe(true);
    expect(r.ish.obyektlar.find((o) => o.id === 'O02')?.nom).toBe('Quyon');
    expect(currentAiProblems(r.ish)).toEqual([]);
  });

  it('checks a long list in batches of 20 and searches only when the document asks for it', async () => {
    const d = withObjects(45);
    d.sozlama.qidiruv = true;
    const f = fake(() => JSON.stringify({ summary: '', issues: [] }));
    const r = await run(d, f.io, { tur: 'tekshir' });
    expect(r.ok).toBe(true);
    expect(f.requests).toHaveLength(3);
    expect(f.requests.every((q) => q.qidiruv)).toBe(true);
    expect(f.requests[2]!.matn).toContain('O45. Obyekt 45');
    expect(f.requests[2]!.matn).not.toContain('O01. Obyekt 1 —');
  });
});

describe('size-comparison reply readers', () => {
  it.each([
    ['empty', '', 'bosh'],
    ['prose', 'I cannot help with that.', 'json'],
    ['object without items', '{"title":"x"}', 'json'],
    ['items of junk', '{"items":[1,"a",null,[],{"name":""},{"name":"x","size_m":-3},{"name":"y","size_m":"big"},{"name":"z","size_m":1e300}]}', 'obyektYoq'],
  ])('refuses %s', (_, reply, kod) => {
    expect(parseSizeListReply(reply, 'hayvon')).toEqual({ ok: false, kod });
  });

  it('reads items leniently: fenced JSON, a bare array, comma decimals, codes or English words, limits', () => {
    const r = parseSizeListReply(
      '```json\n[{"name":"  Ko\'k   kit ","size_m":"30,5","measure":"uzunlik","source":"estimate","note":"' + 'n'.repeat(400) + '"},{"name":"Ari","size_m":0.015,"measure":"weird","source":"???"}]\n```',
      'dengiz',
    );
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    expect(r.items[0]).toMatchObject({ nom: "Ko'k kit", olcham: 30.5, olchov: 'uzunlik', manba: 'taxminiy' });
    expect(r.items[0]!.izoh).toHaveLength(300);
    expect(r.items[1]).toMatchObject({ olchov: 'uzunlik', manba: 'aniq' });
    expect(r.title).toBe('');
  });

  it('reads a check: ids normalised, other ids dropped, TITLE as a whole-list claim, sizes only for facts', () => {
    const d = withObjects(8);
    const step = { qadam: 'tekshir' as const, id: '', idlar: ['O07', 'O03'] };
    const reply = JSON.stringify({
      summary: 'S',
      issues: [
        { id: 'o7', type: 'fact', severity: 'major', problem: 'xato', size_m: 0 },
        { id: 'O003', type: 'measure', severity: 'minor', problem: 'olchov', size_m: 9 },
        { id: 'O3', type: 'fact', severity: 'minor', problem: 'fakt', size_m: '3,2', fix: 'f', quote: 'q' },
        { id: 'O05', type: 'fact', problem: 'not under review' },
        { id: 'TITLE', type: 'other', severity: 'major', problem: 'sarlavha yolgon' },
        { id: 'O07', type: 'nonsense', problem: 'boshqa' },
        { id: 'O07', type: 'fact', problem: '' },
        'junk',
      ],
    });
    const r = applySizeReply(d, step, reply, 'bugun');
    expect(r.ok).toBe(true);
    const probs = r.ish.tekshiruv!.kamchiliklar;
    expect(probs.map((p) => [p.id, p.kod, p.jiddiy, p.olcham])).toEqual([
      ['O07', 'fakt', true, undefined],
      ['O03', 'olchov', false, undefined],
      ['O03', 'fakt', false, 3.2],
      ['', 'dava', true, undefined],
      ['O07', 'boshqa', false, undefined],
    ]);
    expect(Object.keys(r.ish.tekshiruv!.izlar).sort()).toEqual(['O03', 'O07', 'sarlavha']);
    expect(r.ish.tekshiruv!.sana).toBe('bugun');
    // The other objects stay unchecked.
    expect(currentAiProblems(r.ish)).toHaveLength(5);
  });

  it('refuses a check that is an array or has no issues list, keeping the document', () => {
    const d = withObjects(2);
    for (const reply of ['[{"id":"O01"}]', '{"summary":"x"}', '{"issues":"none"}']) {
      const r = applySizeReply(d, { qadam: 'tekshir', id: '' }, reply, 's');
      expect(r).toEqual({ ish: d, ok: false, kod: 'json' });
    }
  });

  it('keeps old problems of objects not reviewed now and drops old whole-list ones', () => {
    const d = withObjects(3);
    const first = applySizeReply(d, { qadam: 'tekshir', id: '' }, JSON.stringify({ issues: [{ id: 'O01', type: 'fact', problem: 'a' }, { id: 'OUTRO', problem: 'b' }] }), 's').ish;
    const second = applySizeReply(first, { qadam: 'tekshir', id: '', idlar: ['O02'] }, JSON.stringify({ issues: [{ id: 'O02', type: 'picture', problem: 'c' }] }), 's').ish;
    expect(second.tekshiruv!.kamchiliklar.map((p) => `${p.id}:${p.kod}`)).toEqual(['O01:fakt', 'O02:rasm']);
  });

  it('builds no follow-up prompt for a small list and lists the objects to avoid otherwise', () => {
    expect(sizeStepPrompt(withObjects(15), { qadam: 'davom', id: '' })).toBe('');
    const d = { ...withObjects(20), sozlama: { ...withObjects(20).sozlama, soni: 30 } };
    const p = sizeStepPrompt(d, { qadam: 'davom', id: '' });
    expect(p.startsWith('List 10 objects')).toBe(true);
    expect(p).toContain('These objects are already in the video — do not repeat them:\n- Obyekt 1 (1 m)');
  });
});

describe('size-list replies as services send them', () => {
  it.each(replyJsonCases)('$name', ({ reply, read }) => {
    const answer = JSON.stringify({ title: 'Eng katta hayvonlar', outro: 'o', items: [{ name: 'Koʻk kit', size_m: 30, measure: 'length', source: 'real', note: 'n', picture: 'p' }, { name: 'Fil', size_m: 4, measure: 'height', source: 'real' }] });
    const bare = parseSizeListReply(answer, 'hayvon');
    expect(bare.ok).toBe(true);
    const example = '{"title":"...","outro":"...","items":[{"name":"...","size_m":0,"measure":"height","source":"real","note":"...","picture":"..."}]}';
    const r = parseSizeListReply(reply(answer, example), 'hayvon');
    expect(read ? r : r.ok).toEqual(read ? bare : false);
  });
});
