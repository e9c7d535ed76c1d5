// The quiz's AI question writing: the system text, the writing prompt, the reply reader, and the
// pipeline that asks, retries an unusable reply once, shuffles the answers and stores the document
// after every step so that an interrupted run loses nothing.
import { aiLanguageNames, cultureFor, culturePrompt } from '../../katalog';
import { extractJson, cleanReply } from '../../ssenariy/javoblar';
import { shuffleAnswers } from './aralash';
import { addQuestions } from './tahrir';
import { correctAnswer, quizLimits, quizTypeOf, type BrokenReply, type QuizDoc, type QuizQuestion } from './turlar';

const typeInstructions: Record<string, string> = {
  bilim: 'General knowledge: science, history, geography, nature and everyday life. Four options, exactly one correct.',
  detektiv: 'Detective riddles: a short mystery story with a clue, and four suspects described briefly as the options; exactly one suspect fits the clue.',
  topishmoq: 'Riddles and logic puzzles with a single short answer and no options.',
  kulgili: 'Funny questions with surprising but true answers; light humour, never mean.',
  bayroq: 'Flag questions: the viewer sees a national flag and picks the country. Give the flag code; the options are country names.',
};

const audiences: Record<string, string> = {
  umumiy: 'a general audience (teenagers and adults)',
  bolalar: 'children aged 7–12: simple words, familiar things, nothing scary',
  kattalar: 'adults who like a challenge',
};

const difficulties: Record<string, string> = {
  aralash: 'start easy and get harder towards the end',
  oson: 'easy — most viewers should get them right',
  orta: 'medium',
  qiyin: 'hard — only attentive or well-read viewers get them right',
};

export function quizSystemText(doc: QuizDoc): string {
  const til = aiLanguageNames[doc.sozlama.til] ?? 'Uzbek';
  const parts = [
    'You write questions for YouTube quiz videos. A narrator reads each question aloud, viewers think while a timer runs, then the answer is revealed.',
    [
      'Rules:',
      'Every answer you mark as correct must be true and the only correct one. If you are not sure about a fact, choose another question.',
      'Never invent statistics, dates, names or records.',
      'Write for the ear: short, clear sentences, no stage directions.',
    ].join('\n'),
    `Output language: ${til}. Every text for the viewer is in this language. The "picture" field is always in English, because it goes to an image generator. JSON keys stay unchanged.`,
  ];
  const culture = culturePrompt(cultureFor(doc.sozlama.madaniyat, doc.sozlama.til), 'quiz');
  if (culture) parts.push(culture);
  return parts.join('\n\n');
}

const avoidItem = (q: { savol: string; javob?: string }) =>
  `- ${[...q.savol].slice(0, 200).join('')}${q.javob ? ` (answer: ${[...q.javob].slice(0, 80).join('')})` : ''}`;

export function quizWritePrompt(doc: QuizDoc, n: number, history: readonly { savol: string; javob?: string }[]): string {
  const s = doc.sozlama;
  const t = quizTypeOf(s.tur);
  const open = s.variantSoni < 2;
  const lines = [
    `Write ${n} quiz questions for one YouTube quiz video.`,
    '',
    `Quiz type: ${typeInstructions[s.tur] ?? typeInstructions.bilim}`,
    doc.mavzu.trim() !== '' ? `Topic or direction (it may be in any language): ${doc.mavzu.trim()}` : 'Topic: any subjects that fit the quiz type; vary them.',
    `Audience: ${audiences[s.auditoriya]}.`,
    `Difficulty: ${difficulties[s.qiyinlik]}.`,
    open
      ? 'Open questions: put the short answer in "answer" and leave "options" out.'
      : `Give exactly ${t.variantlar} options, the correct option first (the program shuffles them later). Never use options meaning "all of the above" or "none of the above". Keep the options similar in length and style.`,
    'Every question asks about a different thing and has a different correct answer.',
    `Each question must be readable aloud in about ${s.tur === 'detektiv' ? 25 : 8} seconds; viewers then get ${s.soniya} seconds to think.`,
    '"explanation": one short sentence read after the answer.',
    '"picture": one English sentence describing a picture for the question, with no text, letters or numbers, not giving the answer away; never flags, coats of arms, emblems, map outlines, logos, banknotes or writing.',
    '"hook": the first line of the video, at most 8 words, one or two key words in *asterisks*, in the same language.',
    '"flag": the ISO 3166-1 alpha-2 code in lower case when the picture should show a national flag (the program draws it, and "picture" may be empty); otherwise empty.',
  ];
  if (doc.savollar.length > 0) {
    lines.push('', 'Questions already in this video. Do not repeat them, do not ask about the same thing, and do not use any of their correct answers again:');
    for (const q of doc.savollar) lines.push(avoidItem({ savol: q.savol, javob: correctAnswer(q) }));
  }
  if (history.length > 0) {
    lines.push('', "Do not repeat or closely rephrase any of these questions from the channel's earlier videos:");
    for (const h of history) lines.push(avoidItem(h));
  }
  const shape = open
    ? '{"hook":"...","questions":[{"question":"...","answer":"...","explanation":"...","picture":"...","flag":""}]}'
    : '{"hook":"...","questions":[{"question":"...","options":["correct","wrong","wrong","wrong"],"explanation":"...","picture":"...","flag":""}]}';
  lines.push('', 'Reply with JSON only, no other text:', shape);
  return lines.join('\n');
}

export type ReplyProblem = 'bosh' | 'json' | 'savolYoq';

export type ParsedQuestions =
  | { ok: true; savollar: Omit<QuizQuestion, 'id'>[]; hook: string | null }
  | { ok: false; kod: ReplyProblem };

const text = (v: unknown, limit: number) => (typeof v === 'string' ? [...v.replace(/\s+/g, ' ').trim()].slice(0, limit).join('') : '');

/** Questions from a writing reply; the first option is the correct one. */
export function parseQuestionsReply(reply: string, doc: QuizDoc): ParsedQuestions {
  if (cleanReply(reply) === '') return { ok: false, kod: 'bosh' };
  const json = extractJson(reply);
  const rec = typeof json === 'object' && json !== null && !Array.isArray(json) ? (json as Record<string, unknown>) : null;
  const list = Array.isArray(json) ? json : Array.isArray(rec?.questions) ? (rec!.questions as unknown[]) : null;
  if (list === null) return { ok: false, kod: 'json' };
  const open = doc.sozlama.variantSoni < 2;
  const count = Math.min(quizLimits.variantlar, Math.max(2, doc.sozlama.variantSoni));
  const savollar: Omit<QuizQuestion, 'id'>[] = [];
  for (const v of list) {
    if (typeof v !== 'object' || v === null) continue;
    const r = v as Record<string, unknown>;
    const savol = text(r.question, quizLimits.savol);
    if (savol === '') continue;
    const options = (Array.isArray(r.options) ? r.options : []).map((o) => text(o, quizLimits.variant)).filter((o) => o !== '');
    let variantlar: string[];
    if (open) {
      const answer = text(r.answer, quizLimits.variant) || options[0] || '';
      if (answer === '') continue;
      variantlar = [answer];
    } else {
      if (options.length < 2) continue;
      variantlar = options.slice(0, count);
    }
    const q: Omit<QuizQuestion, 'id'> = {
      savol,
      variantlar,
      togri: 0,
      izoh: text(r.explanation, quizLimits.izoh),
      rasm: text(r.picture, quizLimits.rasm),
    };
    const flag = text(r.flag, 2).toLowerCase();
    if (/^[a-z]{2}$/.test(flag)) q.bayroq = flag;
    savollar.push(q);
  }
  if (savollar.length === 0) return { ok: false, kod: 'savolYoq' };
  const hook = text(rec?.hook, quizLimits.hook).replace(/^["'«“]+|["'»”]+$/g, '').trim();
  return { ok: true, savollar, hook: hook === '' ? null : hook };
}

const reasons: Record<ReplyProblem, string> = {
  bosh: 'it was empty',
  json: 'it was not valid JSON in the required shape',
  savolYoq: 'it contained no usable questions (each needs a question and its options or answer)',
};

export function retryPrompt(prompt: string, reply: string, kod: ReplyProblem): string {
  return `${prompt}\n\nYour previous reply could not be used: ${reasons[kod]}. Your previous reply was:\n${reply.slice(0, quizLimits.aiJavob)}\n\nReply again, strictly in the required format.`;
}

export interface PipelineIo {
  aiYoz(sorov: { tizim: string; matn: string; yangidan: boolean }): Promise<string>;
  ishYoz(doc: QuizDoc): Promise<void>;
}

export type PipelineAction = { tur: 'yoz' } | { tur: 'yana' };

export type PipelineResult =
  | { ok: true; ish: QuizDoc }
  | { ok: false; ish: QuizDoc; sabab: 'toxtadi' | 'buzuq' | 'sorovsiz' };

export interface PipelineRun {
  ish: QuizDoc;
  amal: PipelineAction;
  tarix: readonly { savol: string; javob?: string }[];
  io: PipelineIo;
  /** The step's progress text key and its values. */
  holat(kalit: string, qiymatlar?: Record<string, string | number>): void;
  toxtadimi(): boolean;
}

type Step = BrokenReply['qadam'];

/** Asks once, and once more with the unusable reply; a second failure is stored as the broken state. */
async function ask(
  run: PipelineRun,
  doc: QuizDoc,
  qadam: Step,
  n: number,
): Promise<{ ish: QuizDoc; javob: Extract<ParsedQuestions, { ok: true }> | null }> {
  const tizim = quizSystemText(doc);
  const matn = quizWritePrompt(doc, n, run.tarix);
  let reply = await run.io.aiYoz({ tizim, matn, yangidan: true });
  let parsed = parseQuestionsReply(reply, doc);
  if (!parsed.ok && !run.toxtadimi()) {
    reply = await run.io.aiYoz({ tizim, matn: retryPrompt(matn, reply, parsed.kod), yangidan: true });
    parsed = parseQuestionsReply(reply, doc);
  }
  if (!parsed.ok) {
    const ish: QuizDoc = { ...doc, buzuq: { qadam, id: null, javob: reply.slice(0, quizLimits.aiJavob), muammo: { kod: parsed.kod } } };
    await run.io.ishYoz(ish);
    return { ish, javob: null };
  }
  return { ish: doc, javob: parsed };
}

export async function runQuizPipeline(run: PipelineRun): Promise<PipelineResult> {
  let doc: QuizDoc = { ...run.ish, buzuq: null };
  const wanted = doc.sozlama.savolSoni;
  const seed = doc.sozlama.urug;
  const step = async (qadam: Step, n: number, replace: boolean): Promise<PipelineResult | null> => {
    if (run.toxtadimi()) return { ok: false, ish: doc, sabab: 'toxtadi' };
    if (n <= 0) return { ok: false, ish: doc, sabab: 'sorovsiz' };
    const r = await ask(run, replace ? { ...doc, savollar: [] } : doc, qadam, n);
    if (r.javob === null) {
      doc = { ...doc, buzuq: r.ish.buzuq };
      return { ok: false, ish: doc, sabab: 'buzuq' };
    }
    const added = addQuestions(doc, r.javob.savollar, replace);
    const ids = new Set(added.idlar);
    doc = { ...added.ish, savollar: shuffleAnswers(added.ish.savollar, seed, ids), hook: r.javob.hook ?? added.ish.hook };
    await run.io.ishYoz(doc);
    return null;
  };

  if (run.amal.tur === 'yoz') {
    run.holat('qz.ish.savollar');
    const first = await step('savollar', Math.min(20, wanted), true);
    if (first) return first;
    for (let round = 0; round < 10 && doc.savollar.length < wanted; round++) {
      const before = doc.savollar.length;
      run.holat('qz.ish.qoshimcha');
      const n = Math.min(20, wanted - before, quizLimits.savollar - before);
      const r = await step('davom', n, false);
      if (r) return r;
      if (doc.savollar.length <= before) break;
    }
    return { ok: true, ish: doc };
  }
  run.holat('qz.ish.qoshimcha');
  const n = Math.min(quizLimits.qoshimcha, quizLimits.savollar - doc.savollar.length);
  const r = await step('qoshimcha', n, false);
  return r ?? { ok: true, ish: doc };
}

