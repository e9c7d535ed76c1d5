import { describe, expect, it } from 'vitest';
import { replyJsonCases } from '../../project/replyJsonCases';
import { newQuizDoc, parseQuizDoc, serializeQuizDoc } from './hujjat';
import { parseQuestionsReply, runQuizPipeline, type PipelineIo } from './quvur';
import { quizProblems } from './tekshiruv';
import { addQuestions } from './tahrir';
import { quizLimits, type QuizDoc } from './turlar';

const reply = (n: number, from = 0) =>
  JSON.stringify({
    hook: '"*Koinot* sirlari"',
    questions: Array.from({ length: n }, (_, i) => ({
      question: `Savol ${from + i}?`, options: [`to'g'ri ${from + i}`, `a${from + i}`, `b${from + i}`, `c${from + i}`], explanation: '', picture: '', flag: '',
    })),
  });

function fakeIo(answers: (prompt: string) => string) {
  const prompts: string[] = [];
  const saved: QuizDoc[] = [];
  const io: PipelineIo = {
    aiYoz: async (s) => {
      prompts.push(s.matn);
      return answers(s.matn);
    },
    ishYoz: async (d) => void saved.push(d),
  };
  return { io, prompts, saved };
}

const noCheck = (d: QuizDoc): QuizDoc => ({ ...d, sozlama: { ...d.sozlama, tekshirAvto: false } });

const run = (ish: QuizDoc, io: PipelineIo, tur: 'yoz' | 'yana' = 'yoz') =>
  runQuizPipeline({ ish: noCheck(ish), amal: { tur }, tarix: [], io, holat: () => {}, toxtadimi: () => false });

describe('the quiz writing pipeline', () => {
  it('asks for 45 questions as 20, 20 and 5, storing after every step', async () => {
    const d = newQuizDoc({ tur: 'bilim', urug: 'x' });
    d.sozlama.savolSoni = 45;
    let asked = 0;
    const f = fakeIo((p) => {
      const n = Number(/Write (\d+) quiz questions/.exec(p)![1]);
      const r = reply(n, asked);
      asked += n;
      return r;
    });
    const r = await run(d, f.io);
    expect(f.prompts.map((p) => /Write (\d+)/.exec(p)![1])).toEqual(['20', '20', '5']);
    expect(r.ok && r.ish.savollar.length).toBe(45);
    expect(f.saved).toHaveLength(3);
    if (!r.ok) return;
    expect(r.ish.hook).toBe('*Koinot* sirlari');
    // The AI's first option is correct; the shuffle moves it, keeping its text marked correct.
    const positions = new Set(r.ish.savollar.map((q) => q.togri));
    expect(positions.size).toBe(4);
    for (const q of r.ish.savollar) expect(q.variantlar[q.togri]).toMatch(/^to'g'ri/);
    expect(f.prompts[1]).toContain('Questions already in this video');
  });

  it('asks once more with an unusable reply and stores the broken state after a second failure', async () => {
    const d = newQuizDoc({ tur: 'bilim' });
    const f = fakeIo(() => 'uzr, bilmayman');
    const r = await run(d, f.io);
    expect(r).toMatchObject({ ok: false, sabab: 'buzuq' });
    expect(f.prompts).toHaveLength(2);
    expect(f.prompts[1]).toContain('Your previous reply could not be used: it was not valid JSON in the required shape. Your previous reply was:\nuzr, bilmayman');
    expect(f.saved.at(-1)!.buzuq).toMatchObject({ qadam: 'savollar', muammo: { kod: 'json' } });
  });

  it('reads open answers, cuts options to the document’s count and keeps two-letter flags', () => {
    const open = newQuizDoc({ tur: 'topishmoq' });
    const r = parseQuestionsReply('```json\n{"questions":[{"question":"Bu  nima?","answer":"Bulut"},{"question":"","answer":"x"}]}\n```', open);
    expect(r).toEqual({ ok: true, hook: null, savollar: [{ savol: 'Bu nima?', variantlar: ['Bulut'], togri: 0, izoh: '', rasm: '' }] });
    const flags = parseQuestionsReply('[{"question":"Qaysi?","options":["a","b","c","d","e"],"flag":"FR"}]', newQuizDoc({ tur: 'bayroq' }));
    expect(flags.ok && flags.savollar[0]).toMatchObject({ variantlar: ['a', 'b', 'c', 'd'], bayroq: 'fr' });
    expect(parseQuestionsReply('{"questions":[{"question":"Bir variant?","options":["a"]}]}', newQuizDoc({ tur: 'bilim' }))).toEqual({ ok: false, kod: 'savolYoq' });
    expect(parseQuestionsReply('  ', open)).toEqual({ ok: false, kod: 'bosh' });
  });

  it('takes a flag only when it is exactly two letters; a three-letter code leaves the question without one, named by the check', () => {
    const doc = newQuizDoc({ tur: 'bayroq' });
    const reply = [
      'Here are the flag questions:',
      '```json',
      JSON.stringify({
        hook: '*Bayroqlar*',
        questions: [
          { question: 'Bu qaysi davlat bayrog\'i?', options: ['Avstriya', 'Avstraliya', 'Latviya', 'Peru'], explanation: '', picture: '', flag: 'AUT' },
          { question: 'Bu-chi?', options: ['Irlandiya', 'Eron', 'Italiya', 'Hindiston'], explanation: '', picture: '', flag: 'IRL' },
          { question: 'Va bu?', options: ['Fransiya', 'Niderlandiya', 'Rossiya', 'Lyuksemburg'], explanation: '', picture: '', flag: ' fr ' },
        ],
      }),
      '```',
    ].join('\n');
    const r = parseQuestionsReply(reply, doc);
    expect(r.ok && r.savollar.map((q) => q.bayroq)).toEqual([undefined, undefined, 'fr']);
    if (!r.ok) return;
    const ish = addQuestions(doc, r.savollar).ish;
    expect(quizProblems(ish).filter((p) => p.kod === 'bayroqYoq').map((p) => p.id)).toEqual(['Q01', 'Q02']);
  });

  it('adds five more questions on request', async () => {
    const d = newQuizDoc({ tur: 'bilim' });
    const f = fakeIo((p) => reply(Number(/Write (\d+)/.exec(p)![1])));
    const r = await run({ ...d, savollar: [], keyingi: 1 }, f.io, 'yana');
    expect(r.ok && r.ish.savollar.map((q) => q.id)).toEqual(['Q01', 'Q02', 'Q03', 'Q04', 'Q05']);
  });
});

/** Prose of `n` characters, as a model writes when it will not answer in JSON. */
const prose = (n: number) => 'Uzr, bu mavzuda savol yoza olmayman. '.repeat(Math.ceil(n / 37)).slice(0, n);

describe('an unusable reply cut to its limit keeps whole characters', () => {
  const limit = quizLimits.aiJavob;
  it.each([
    ['a reply of exactly the limit that ends in an emoji is kept whole', `${prose(limit - 1)}🙏`, `${prose(limit - 1)}🙏`],
    ['a longer reply is cut after the emoji at the limit', `${prose(limit - 1)}🙏 Rahmat!`, `${prose(limit - 1)}🙏`],
  ])('%s: in the second request, the stored broken state and quiz.json read back', async (_nom, javob, kutilgan) => {
    const f = fakeIo(() => javob);
    await run(newQuizDoc({ tur: 'bilim' }), f.io);
    expect(f.prompts[1]).toContain(`Your previous reply was:\n${kutilgan}\n\nReply again, strictly in the required format.`);
    const buzuq = f.saved.at(-1)!.buzuq!;
    expect(buzuq.javob).toBe(kutilgan);

    const yozilgan = serializeQuizDoc({ ...newQuizDoc({ tur: 'bilim' }), buzuq: { ...buzuq, javob } });
    expect(parseQuizDoc(yozilgan).ish?.buzuq?.javob).toBe(kutilgan);
  });
});

describe('question replies as services send them', () => {
  it.each(replyJsonCases)('$name', ({ reply, read }) => {
    const doc = newQuizDoc({ tur: 'bilim' });
    const answer = JSON.stringify({ hook: 'h', questions: [{ question: 'Eng katta okean?', options: ['Tinch', 'Atlantika', 'Hind', 'Shimoliy'], explanation: 'e', picture: 'p' }] });
    const bare = parseQuestionsReply(answer, doc);
    expect(bare.ok).toBe(true);
    const r = parseQuestionsReply(reply(answer, '{"hook":"...","questions":[{"question":"...","options":["...","...","...","..."],"explanation":"...","picture":"..."}]}'), doc);
    expect(read ? r : r.ok).toEqual(read ? bare : false);
  });
});
