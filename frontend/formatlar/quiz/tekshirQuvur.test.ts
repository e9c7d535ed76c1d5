import { describe, expect, it } from 'vitest';
import { formatOf, replyJsonCases } from '../../project/replyJsonCases';
import { newQuizDoc } from './hujjat';
import { applyCheck, normalizeQuestionId, parseCheckReply, quizCheckPrompt, quizRedoPrompt, runQuizPipeline, type PipelineAction, type PipelineIo } from './quvur';
import { addQuestions } from './tahrir';
import { quizProblems, uncheckedQuestions } from './tekshiruv';
import type { QuizDoc } from './turlar';

/** Distinct words, so that no two fixture questions read as the same topic. */
const tag = (i: number) => String.fromCharCode(97 + (i % 26)) + String.fromCharCode(97 + Math.floor(i / 26));
const text = (i: number) => `Savol${tag(i)} mavzu${tag(i)} nima?`;

function withQuestions(n: number): QuizDoc {
  const d = newQuizDoc({ tur: 'bilim', urug: 'sinov' });
  const qs = Array.from({ length: n }, (_, i) => ({ savol: text(i), variantlar: [`javob${i + 1}`, `x${i}`, `y${i}`, `z${i}`], togri: 0, izoh: '', rasm: '' }));
  return addQuestions(d, qs, true).ish;
}

const issue = (id: string, severity = 'major', type = 'fact') => ({ id, type, severity, problem: `${id} xato`, fix: 'tuzating' });

type Call = { matn: string; yangidan: boolean; qidiruv: boolean };

function fakeIo(answer: (call: Call, n: number) => string) {
  const calls: Call[] = [];
  const saved: QuizDoc[] = [];
  const io: PipelineIo = {
    aiYoz: async (s) => {
      calls.push({ matn: s.matn, yangidan: s.yangidan, qidiruv: s.qidiruv });
      return answer(calls.at(-1)!, calls.length);
    },
    ishYoz: async (d) => void saved.push(d),
  };
  return { io, calls, saved };
}

const isCheck = (c: Call) => c.matn.startsWith('You are a strict fact-checker');
const isRedo = (c: Call) => c.matn.startsWith('Rewrite one question');
const reviewedIds = (c: Call) => [...c.matn.split('\nQuestions:\n')[1]!.split('\n\n')[0]!.matchAll(/^(Q\d+): /gm)].map((m) => m[1]);

const run = (ish: QuizDoc, io: PipelineIo, amal: PipelineAction, extra: { toxta?: () => boolean; qidiruvBor?: boolean } = {}) =>
  runQuizPipeline({ ish, amal, tarix: [], io, holat: () => {}, toxtadimi: extra.toxta ?? (() => false), qidiruvBor: extra.qidiruvBor, sana: () => '2026-12-14' });

describe('reading a check reply', () => {
  it('normalises ids and keeps only problems of the reviewed questions', () => {
    expect(['q7', 'Q007', '7', 7, 'Q07 '].map(normalizeQuestionId)).toEqual(['Q07', 'Q07', 'Q07', 'Q07', 'Q07']);
    expect(['Q0', 'x7', '', null, 'Q1234', 7.5].map(normalizeQuestionId)).toEqual([null, null, null, null, null, null]);
    const reply = JSON.stringify({
      summary: 'Ikki muammo',
      issues: [issue('q7', 'major', 'clue'), issue('Q08', 'minor', 'weird'), { id: 'Q07', type: 'fact' }, issue('Q09'), 'salom', null, [1]],
    });
    const r = parseCheckReply('```json\n' + reply + '\n```', ['Q07', 'Q08']);
    expect(r).toEqual({
      ok: true,
      xulosa: 'Ikki muammo',
      kamchiliklar: [
        { id: 'Q07', kod: 'fakt', jiddiy: true, ai: true, muammo: 'q7 xato', taklif: 'tuzating', iqtibos: '' },
        { id: 'Q08', kod: 'boshqa', jiddiy: false, ai: true, muammo: 'Q08 xato', taklif: 'tuzating', iqtibos: '' },
      ],
    });
  });

  it.each([
    ['', 'bosh'],
    ['not json at all', 'json'],
    ['[{"id":"Q01"}]', 'json'],
    ['{"summary":"ok","issues":"none"}', 'json'],
    ['{"summary":"ok"}', 'json'],
  ])('refuses %j as %s', (reply, kod) => {
    expect(parseCheckReply(reply, ['Q01'])).toEqual({ ok: false, kod });
  });

  it('cuts long texts to their limits', () => {
    const r = parseCheckReply(JSON.stringify({ summary: 's'.repeat(900), issues: [{ id: 'Q01', problem: 'p'.repeat(900), fix: 'f'.repeat(900) }] }), ['Q01']);
    expect(r.ok && [r.xulosa.length, r.kamchiliklar[0]!.muammo.length, r.kamchiliklar[0]!.taklif.length]).toEqual([600, 500, 500]);
  });
});

describe('storing a check', () => {
  it('replaces the reviewed questions’ problems, keeps the others and forgets a problem once its question changes', () => {
    let d = withQuestions(3);
    d = applyCheck(d, ['Q01', 'Q02'], { ok: true, xulosa: 'a', kamchiliklar: [{ id: 'Q01', kod: 'fakt', jiddiy: true, ai: true, muammo: 'm', taklif: '', iqtibos: '' }] }, 'd1');
    d = applyCheck(d, ['Q02', 'Q03'], { ok: true, xulosa: 'b', kamchiliklar: [{ id: 'Q03', kod: 'til', jiddiy: false, ai: true, muammo: 'n', taklif: '', iqtibos: '' }] }, 'd2');
    expect(d.tekshiruv!.kamchiliklar.map((p) => p.id)).toEqual(['Q01', 'Q03']);
    expect(Object.keys(d.tekshiruv!.izlar).sort()).toEqual(['Q01', 'Q02', 'Q03']);
    expect(uncheckedQuestions(d)).toEqual([]);
    expect(quizProblems(d).filter((p) => p.ai).map((p) => p.id)).toEqual(['Q01', 'Q03']);
    const edited = { ...d, savollar: d.savollar.map((q) => (q.id === 'Q01' ? { ...q, savol: 'Boshqa savol?' } : q)) };
    expect(quizProblems(edited).filter((p) => p.ai).map((p) => p.id)).toEqual(['Q03']);
    expect(uncheckedQuestions(edited).map((q) => q.id)).toEqual(['Q01']);
  });
});

describe('prompts of the review loop', () => {
  it('shows options with letters and the marked answer, flags with the country, and problems to fix', () => {
    const d = withQuestions(2);
    const q = { ...d.savollar[0]!, togri: 2, variantlar: ['a', 'b', 'c', 'd'], bayroq: 'fr' };
    const p = quizRedoPrompt(d, q, quizProblems({ ...d, savollar: [{ ...q, variantlar: ['a', 'a', 'c', 'd'] }] }), [{ savol: 'Eski savol', javob: 'eski' }]);
    expect(p).toContain(`Q01: ${text(0)}\n  options: A) a  B) b  C) c  D) d  marked correct: C\n  flag: fr (France)`);
    expect(p).toContain('Problems found in it:\n- Two options are the same.\nFix them.');
    expect(p).toContain(`- ${text(1)} (answer: javob2)`);
    expect(p).toContain('- Eski savol (answer: eski)');
    expect(p).not.toContain(`- ${text(0)} (answer`);
    expect(quizRedoPrompt(d, d.savollar[1]!, [], [])).toContain('Write a different question of the same type and difficulty.');
    const c = quizCheckPrompt({ ...d, sozlama: { ...d.sozlama, tur: 'detektiv' } }, ['Q02']);
    expect(c).toContain('Questions:\nQ02: ');
    expect(c).toContain('Other questions of this quiz (for finding duplicates):\n- Q01: ');
    expect(c).toContain('- clue:');
  });
});

describe('the review-and-fix loop', () => {
  it('reviews after writing, rewrites a seriously flawed question and reviews it again', async () => {
    const d = withQuestions(3);
    let checks = 0;
    const f = fakeIo((c) => {
      if (isCheck(c)) {
        checks++;
        return JSON.stringify({ summary: 'ok', issues: checks === 1 ? [issue('q2'), issue('Q03', 'minor', 'language')] : [] });
      }
      if (isRedo(c)) return JSON.stringify({ questions: [{ question: 'Yangi ikkinchi savol?', options: ['togri', 'n1', 'n2', 'n3'] }] });
      return '';
    });
    const r = await run(d, f.io, { tur: 'tuzat' });
    expect(r).toMatchObject({ ok: true });
    expect(f.calls).toHaveLength(0);
    const r2 = await run(d, f.io, { tur: 'tekshir' });
    expect(r2.ok && quizProblems(r2.ish).filter((p) => p.ai).map((p) => [p.id, p.jiddiy])).toEqual([['Q02', true], ['Q03', false]]);
    if (!r2.ok) return;
    const r3 = await run(r2.ish, f.io, { tur: 'tuzat' });
    expect(f.calls.map((c) => (isCheck(c) ? `tekshir:${reviewedIds(c).join(',')}` : isRedo(c) ? 'qayta' : '?'))).toEqual(['tekshir:Q01,Q02,Q03', 'qayta', 'tekshir:Q02']);
    expect(r3.ok).toBe(true);
    if (!r3.ok) return;
    const q2 = r3.ish.savollar.find((q) => q.id === 'Q02')!;
    expect([q2.savol, q2.variantlar[q2.togri]]).toEqual(['Yangi ikkinchi savol?', 'togri']);
    // The minor problem of the untouched question stays; the fixed question has none.
    expect(quizProblems(r3.ish).filter((p) => p.ai).map((p) => p.id)).toEqual(['Q03']);
    expect(r3.ish.tekshiruv!.sana).toBe('2026-12-14');
  });

  it('the first check attempt may come from the cache; rewrites and retries never do', async () => {
    const d = withQuestions(2);
    const f = fakeIo((c, n) => (isCheck(c) ? (n === 1 ? 'buzilgan' : '{"summary":"","issues":[]}') : ''));
    const r = await run({ ...d, sozlama: { ...d.sozlama, qidiruv: true } }, f.io, { tur: 'tekshir' }, { qidiruvBor: true });
    expect(r.ok).toBe(true);
    expect(f.calls.map((c) => [c.yangidan, c.qidiruv])).toEqual([[false, true], [true, true]]);
    expect(f.calls[1]!.matn).toContain('Your previous reply could not be used: it was not valid JSON in the required shape.');
    const f2 = fakeIo(() => '{"summary":"","issues":[]}');
    await run({ ...d, sozlama: { ...d.sozlama, qidiruv: true } }, f2.io, { tur: 'tekshir' }, { qidiruvBor: false });
    expect(f2.calls[0]!.qidiruv).toBe(false);
  });

  it('reviews more than twenty questions in batches of twenty', async () => {
    const d = withQuestions(45);
    const f = fakeIo(() => '{"summary":"","issues":[]}');
    await run(d, f.io, { tur: 'tekshir' });
    expect(f.calls.map((c) => reviewedIds(c).length)).toEqual([20, 20, 5]);
  });

  it('stops after two rounds when a question stays flawed', async () => {
    const d = withQuestions(2);
    const f = fakeIo((c) => (isCheck(c) ? JSON.stringify({ summary: '', issues: [issue('Q01')] }) : JSON.stringify([{ question: 'Yana xato?', options: ['a', 'b', 'c', 'd'] }])));
    const r = await run(d, f.io, { tur: 'tekshir' });
    const r2 = await run(r.ish, f.io, { tur: 'tuzat' });
    expect(r2.ok).toBe(true);
    expect(f.calls.filter(isRedo)).toHaveLength(2);
  });

  it('rewrites one question keeping its id and reviews it when checking is automatic', async () => {
    const d = withQuestions(3);
    const f = fakeIo((c) => (isCheck(c) ? '{"summary":"","issues":[]}' : '{"questions":[{"question":"Almashgan?","options":["to‘g‘ri","b","c","d"]}]}'));
    const r = await run(d, f.io, { tur: 'qayta', id: 'Q02' });
    expect(r.ok && r.ish.savollar.map((q) => q.id)).toEqual(['Q01', 'Q02', 'Q03']);
    expect(r.ok && r.ish.savollar[1]!.savol).toBe('Almashgan?');
    expect(f.calls.map((c) => (isCheck(c) ? reviewedIds(c).join(',') : 'qayta'))).toEqual(['qayta', 'Q02']);
    const manual = fakeIo(() => '{"questions":[{"question":"Almashgan?","options":["a","b"]}]}');
    await run({ ...d, sozlama: { ...d.sozlama, tekshirAvto: false } }, manual.io, { tur: 'qayta', id: 'Q02' });
    expect(manual.calls).toHaveLength(1);
    expect(await run(d, manual.io, { tur: 'qayta', id: 'Q77' })).toMatchObject({ ok: false, sabab: 'sorovsiz' });
  });

  it('stores a broken redo reply with its question and keeps the questions', async () => {
    const d = withQuestions(2);
    const f = fakeIo(() => '{"questions":[]}');
    const r = await run(d, f.io, { tur: 'qayta', id: 'Q01' });
    expect(r).toMatchObject({ ok: false, sabab: 'buzuq' });
    expect(f.saved.at(-1)!.buzuq).toEqual({ qadam: 'qayta', id: 'Q01', javob: '{"questions":[]}', muammo: { kod: 'savolYoq' } });
    expect(f.saved.at(-1)!.savollar).toEqual(d.savollar);
  });

  it('stops between steps when asked, keeping what was written', async () => {
    const d = withQuestions(2);
    let stop = false;
    const f = fakeIo((c) => {
      if (isRedo(c)) stop = true;
      return isCheck(c) ? JSON.stringify({ summary: '', issues: [issue('Q01'), issue('Q02')] }) : JSON.stringify([{ question: 'Yangi?', options: ['a', 'b', 'c', 'd'] }]);
    });
    const r = await run(d, f.io, { tur: 'tekshir' });
    const r2 = await run(r.ish, f.io, { tur: 'tuzat' }, { toxta: () => stop });
    expect(r2).toMatchObject({ ok: false, sabab: 'toxtadi' });
    expect(r2.ish.savollar[0]!.savol).toBe('Yangi?');
    expect(f.calls.filter(isRedo)).toHaveLength(1);
  });

  it('writing with automatic checks reviews every new question', async () => {
    const d = newQuizDoc({ tur: 'bilim', urug: 'u' });
    const f = fakeIo((c) =>
      isCheck(c) ? '{"summary":"","issues":[]}' : JSON.stringify({ questions: Array.from({ length: 10 }, (_, i) => ({ question: text(i), options: [`j${i}a`, `j${i}b`, `j${i}c`, `j${i}d`] })) }),
    );
    const r = await run(d, f.io, { tur: 'yoz' });
    expect(r.ok && uncheckedQuestions(r.ish)).toEqual([]);
    expect(f.calls.filter(isCheck).map((c) => reviewedIds(c).length)).toEqual([10]);
  });
});

describe('check replies as services send them', () => {
  it.each(replyJsonCases)('$name', ({ reply, read }) => {
    const answer = JSON.stringify({ summary: 's', issues: [{ id: 'Q01', type: 'fact', severity: 'major', problem: 'wrong year', fix: '1492' }] });
    const bare = parseCheckReply(answer, ['Q01']);
    expect(bare.ok && bare.kamchiliklar).toHaveLength(1);
    const r = parseCheckReply(reply(answer, formatOf(quizCheckPrompt(newQuizDoc({ tur: 'bilim', urug: 'sinov' }), ['Q01']))), ['Q01']);
    expect(read ? r : r.ok).toEqual(read ? bare : false);
  });
});
