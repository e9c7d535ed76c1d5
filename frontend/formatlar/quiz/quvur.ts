// The quiz's AI question writing: the system text, the writing prompt, the reply reader, and the
// pipeline that asks, retries an unusable reply once, shuffles the answers and stores the document
// after every step so that an interrupted run loses nothing.
import { aiLanguageNames, cultureFor, culturePrompt } from '../../katalog';
import { countryNames } from '../../matnlar';
import { cleanReply } from '../../ssenariy/javoblar';
import { cutChars } from '../../project/qiymat';
import { replyJson } from '../../project/replyJson';
import { shuffleAnswers } from './aralash';
import { addQuestions, replaceQuestion } from './tahrir';
import { localCheckEnglish, questionFingerprint, quizProblems, seriousProblemIds, type LocalCheckCode } from './tekshiruv';
import { correctAnswer, isOpenQuestion, questionId, quizLimits, quizTypeOf, type BrokenReply, type QuizDoc, type QuizProblem, type QuizQuestion } from './turlar';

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

type HistoryItem = { savol: string; javob?: string };

/** The type, topic, audience, difficulty, option rule and field meanings shared by writing and redo prompts. */
function commonBlock(doc: QuizDoc): string[] {
  const s = doc.sozlama;
  const t = quizTypeOf(s.tur);
  const open = s.variantSoni < 2;
  return [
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
}

function avoidLists(others: readonly QuizQuestion[], history: readonly HistoryItem[]): string[] {
  const lines: string[] = [];
  if (others.length > 0) {
    lines.push('', 'Questions already in this video. Do not repeat them, do not ask about the same thing, and do not use any of their correct answers again:');
    for (const q of others) lines.push(avoidItem({ savol: q.savol, javob: correctAnswer(q) }));
  }
  if (history.length > 0) {
    lines.push('', "Do not repeat or closely rephrase any of these questions from the channel's earlier videos:");
    for (const h of history) lines.push(avoidItem(h));
  }
  return lines;
}

const checkShape =
  '{"summary":"...","issues":[{"id":"Q01","type":"fact|several|unclear|giveaway|audience|language|picture|duplicate|clue|other","severity":"major|minor","problem":"...","fix":"..."}]}';

function replyShape(doc: QuizDoc): string {
  return doc.sozlama.variantSoni < 2
    ? '{"hook":"...","questions":[{"question":"...","answer":"...","explanation":"...","picture":"...","flag":""}]}'
    : '{"hook":"...","questions":[{"question":"...","options":["correct","wrong","wrong","wrong"],"explanation":"...","picture":"...","flag":""}]}';
}

export function quizWritePrompt(doc: QuizDoc, n: number, history: readonly HistoryItem[]): string {
  const lines = [`Write ${n} quiz questions for one YouTube quiz video.`, '', ...commonBlock(doc), ...avoidLists(doc.savollar, history)];
  lines.push('', 'Reply with JSON only, no other text:', replyShape(doc));
  return lines.join('\n');
}

const letters = ['A', 'B', 'C', 'D'];

/** A question as the redo and check prompts show it. */
export function describeQuestion(q: QuizQuestion): string {
  const lines = [`${q.id}: ${q.savol}`];
  if (isOpenQuestion(q)) lines.push(`  answer: ${correctAnswer(q)}`);
  else lines.push(`  options: ${q.variantlar.map((o, i) => `${letters[i]}) ${o}`).join('  ')}  marked correct: ${letters[q.togri] ?? 'A'}`);
  if (q.izoh !== '') lines.push(`  explanation: ${q.izoh}`);
  if (q.bayroq !== undefined) lines.push(`  flag: ${q.bayroq} (${countryNames.get(q.bayroq) ?? 'unknown country'}); the program draws this flag exactly`);
  else if (q.rasm !== '') lines.push(`  picture: ${q.rasm}`);
  return lines.join('\n');
}

function problemLine(p: QuizProblem): string {
  const text = p.ai ? p.muammo : localCheckEnglish[p.kod as LocalCheckCode] ?? p.muammo;
  return `- ${text}${p.taklif !== '' ? ` Suggested fix: ${p.taklif}` : ''}`;
}

/** Rewrites one question: fixing the given problems, or a different question when there are none. */
export function quizRedoPrompt(doc: QuizDoc, q: QuizQuestion, problems: readonly QuizProblem[], history: readonly HistoryItem[]): string {
  const lines = ['Rewrite one question of a YouTube quiz.', '', ...commonBlock(doc), '', 'The current question:', describeQuestion(q), ''];
  if (problems.length > 0) {
    lines.push('Problems found in it:', ...problems.map(problemLine), 'Fix them. If the question cannot be fixed, write a different question of the same type.');
  } else lines.push('Write a different question of the same type and difficulty.');
  lines.push(...avoidLists(doc.savollar.filter((o) => o.id !== q.id), history));
  lines.push('', 'Reply with JSON only, no other text, with exactly one question:', replyShape(doc));
  return lines.join('\n');
}

/** Asks a strict review of the given questions. */
export function quizCheckPrompt(doc: QuizDoc, ids: readonly string[]): string {
  const s = doc.sozlama;
  const set = new Set(ids);
  const reviewed = doc.savollar.filter((q) => set.has(q.id));
  const others = doc.savollar.filter((q) => !set.has(q.id));
  const uz = aiLanguageNames.uz ?? 'Uzbek';
  const checklist = [
    '- fact: check every stated detail of the question, the marked answer and the explanation; one wrong detail is a major problem.',
    '- several: more than one option could be correct.',
    '- unclear: the question can be understood in more than one way.',
    '- giveaway: the wording or the options give the answer away.',
    '- audience: not suitable for the audience.',
    '- language: grammar, spelling or unnatural wording in the quiz language.',
    '- picture: the picture description reveals the answer, asks for text or numbers, or does not fit.',
    '- duplicate: asks the same thing as another question of this quiz.',
  ];
  if (s.tur === 'detektiv') checklist.push('- clue: the story does not contain a fair clue that points to exactly one suspect.');
  const lines = [
    'You are a strict fact-checker and editor for a YouTube quiz. Check every question below before it is recorded.',
    '',
    `Quiz type: ${typeInstructions[s.tur] ?? typeInstructions.bilim}`,
    `Audience: ${audiences[s.auditoriya]}.`,
    '',
    'Questions:',
    ...reviewed.map(describeQuestion),
  ];
  if (others.length > 0) lines.push('', 'Other questions of this quiz (for finding duplicates):', ...others.map((q) => `- ${q.id}: ${q.savol} (answer: ${correctAnswer(q)})`));
  lines.push(
    '',
    'Checklist:',
    ...checklist,
    '',
    `Report only real problems, at most 2 per question. Write "problem" and "fix" in ${uz}; a fix may quote new wording in the quiz language.`,
    'Reply with JSON only, no other text:',
    checkShape,
    '"major" means the question must not be used unchanged.',
  );
  return lines.join('\n');
}

const issueKinds: Record<string, string> = {
  fact: 'fakt',
  several: 'koplik',
  unclear: 'noaniq',
  giveaway: 'ochiq',
  clue: 'fakt',
  audience: 'auditoriya',
  language: 'til',
  duplicate: 'takror',
  picture: 'rasm',
};

/** "q7", "Q007" and "7" all name Q07; anything else is no id. */
export function normalizeQuestionId(v: unknown): string | null {
  const m = typeof v === 'string' ? /^\s*q?0*(\d{1,3})\s*$/i.exec(v) : typeof v === 'number' && Number.isInteger(v) ? /^(\d{1,3})$/.exec(String(v)) : null;
  if (!m) return null;
  const n = Number(m[1]);
  return n >= 1 ? questionId(n) : null;
}

export type ParsedCheck = { ok: true; xulosa: string; kamchiliklar: QuizProblem[] } | { ok: false; kod: 'bosh' | 'json' };

/** The problems of a check reply that belong to the reviewed questions. */
export function parseCheckReply(reply: string, reviewed: readonly string[]): ParsedCheck {
  if (cleanReply(reply) === '') return { ok: false, kod: 'bosh' };
  const json = replyJson(reply, { keys: ['issues', 'summary'], examples: [checkShape] });
  if (typeof json !== 'object' || json === null || Array.isArray(json)) return { ok: false, kod: 'json' };
  const r = json as Record<string, unknown>;
  if (!Array.isArray(r.issues)) return { ok: false, kod: 'json' };
  const ids = new Set(reviewed);
  const kamchiliklar: QuizProblem[] = [];
  for (const v of r.issues) {
    if (typeof v !== 'object' || v === null || Array.isArray(v)) continue;
    const e = v as Record<string, unknown>;
    const id = normalizeQuestionId(e.id);
    const muammo = text(e.problem, quizLimits.muammo);
    if (id === null || !ids.has(id) || muammo === '') continue;
    kamchiliklar.push({
      id,
      kod: (typeof e.type === 'string' && issueKinds[e.type.trim().toLowerCase()]) || 'boshqa',
      jiddiy: typeof e.severity === 'string' && e.severity.trim().toLowerCase() === 'major',
      ai: true,
      muammo,
      taklif: text(e.fix, quizLimits.taklif),
      iqtibos: '',
    });
  }
  return { ok: true, xulosa: text(r.summary, quizLimits.xulosa), kamchiliklar };
}

/** The check stored after a review: other questions' problems kept, the reviewed ones' replaced. */
export function applyCheck(doc: QuizDoc, reviewed: readonly string[], check: Extract<ParsedCheck, { ok: true }>, sana: string): QuizDoc {
  const ids = new Set(reviewed);
  const old = doc.tekshiruv;
  const izlar: Record<string, string> = {};
  const present = new Set(doc.savollar.map((q) => q.id));
  for (const [k, v] of Object.entries(old?.izlar ?? {})) if (present.has(k) && !ids.has(k)) izlar[k] = v;
  for (const q of doc.savollar) if (ids.has(q.id)) izlar[q.id] = questionFingerprint(q);
  const kept = (old?.kamchiliklar ?? []).filter((p) => !ids.has(p.id) && present.has(p.id));
  return {
    ...doc,
    tekshiruv: {
      izlar,
      xulosa: check.xulosa,
      kamchiliklar: [...kept, ...check.kamchiliklar].slice(-quizLimits.kamchiliklar),
      sana,
    },
  };
}

export type ReplyProblem = 'bosh' | 'json' | 'savolYoq';

export type ParsedQuestions =
  | { ok: true; savollar: Omit<QuizQuestion, 'id'>[]; hook: string | null }
  | { ok: false; kod: ReplyProblem };

const text = (v: unknown, limit: number) => (typeof v === 'string' ? [...v.replace(/\s+/g, ' ').trim()].slice(0, limit).join('') : '');

/** Questions from a writing reply; the first option is the correct one. */
export function parseQuestionsReply(reply: string, doc: QuizDoc): ParsedQuestions {
  if (cleanReply(reply) === '') return { ok: false, kod: 'bosh' };
  const json = replyJson(reply, { keys: ['questions', 'hook'], items: ['question', 'answer', 'options'], examples: [replyShape(doc)] });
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
    // Only an exact two-letter code is a flag: cutting "AUT" to "au" would draw another country's.
    const flag = text(r.flag, quizLimits.variant).toLowerCase();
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
  return `${prompt}\n\nYour previous reply could not be used: ${reasons[kod]}. Your previous reply was:\n${cutChars(reply, quizLimits.aiJavob)}\n\nReply again, strictly in the required format.`;
}

export interface PipelineIo {
  aiYoz(sorov: { tizim: string; matn: string; yangidan: boolean; qidiruv: boolean }): Promise<string>;
  ishYoz(doc: QuizDoc): Promise<void>;
}

export type PipelineAction = { tur: 'yoz' } | { tur: 'yana' } | { tur: 'qayta'; id: string } | { tur: 'tekshir' } | { tur: 'tuzat' };

export type PipelineResult =
  | { ok: true; ish: QuizDoc }
  | { ok: false; ish: QuizDoc; sabab: 'toxtadi' | 'buzuq' | 'sorovsiz' };

export interface PipelineRun {
  ish: QuizDoc;
  amal: PipelineAction;
  tarix: readonly HistoryItem[];
  io: PipelineIo;
  /** The step's progress text key and its values. */
  holat(kalit: string, qiymatlar?: Record<string, string | number>): void;
  toxtadimi(): boolean;
  /** The service can search the web; checks use it when the document asks for it. */
  qidiruvBor?: boolean;
  /** The date stored with a check. */
  sana?: () => string;
}

type Step = BrokenReply['qadam'];

class Stop {
  constructor(readonly sabab: 'toxtadi' | 'buzuq' | 'sorovsiz') {}
}

/** Asks once, and once more with the unusable reply; a second failure is stored as the broken state. */
async function askParsed<T>(
  run: PipelineRun,
  doc: QuizDoc,
  qadam: Step,
  id: string | null,
  matn: string,
  first: { yangidan: boolean; qidiruv: boolean },
  parse: (reply: string) => { ok: true; v: T } | { ok: false; kod: ReplyProblem },
  save: (d: QuizDoc) => void,
): Promise<T> {
  if (run.toxtadimi()) throw new Stop('toxtadi');
  const tizim = quizSystemText(doc);
  let reply = await run.io.aiYoz({ tizim, matn, ...first });
  let parsed = parse(reply);
  if (!parsed.ok) {
    if (run.toxtadimi()) throw new Stop('toxtadi');
    reply = await run.io.aiYoz({ tizim, matn: retryPrompt(matn, reply, parsed.kod), yangidan: true, qidiruv: first.qidiruv });
    parsed = parse(reply);
  }
  if (!parsed.ok) {
    const ish: QuizDoc = { ...doc, buzuq: { qadam, id, javob: cutChars(reply, quizLimits.aiJavob), muammo: { kod: parsed.kod } } };
    save(ish);
    await run.io.ishYoz(ish);
    throw new Stop('buzuq');
  }
  return parsed.v;
}

const asQuestions = (doc: QuizDoc) => (reply: string) => {
  const p = parseQuestionsReply(reply, doc);
  return p.ok ? { ok: true as const, v: p } : p;
};

export async function runQuizPipeline(run: PipelineRun): Promise<PipelineResult> {
  let doc: QuizDoc = { ...run.ish, buzuq: null };
  const seed = doc.sozlama.urug;
  const keep = (d: QuizDoc) => {
    doc = d;
  };
  const sana = run.sana ?? (() => new Date().toISOString());

  const write = async (qadam: Step, n: number, replace: boolean): Promise<string[]> => {
    if (n <= 0) throw new Stop('sorovsiz');
    const asked = replace ? { ...doc, savollar: [] } : doc;
    const javob = await askParsed(run, doc, qadam, null, quizWritePrompt(asked, n, run.tarix), { yangidan: true, qidiruv: false }, asQuestions(doc), keep);
    const added = addQuestions(doc, javob.savollar, replace);
    const ids = new Set(added.idlar);
    doc = { ...added.ish, savollar: shuffleAnswers(added.ish.savollar, seed, ids), hook: javob.hook ?? added.ish.hook };
    await run.io.ishYoz(doc);
    return added.idlar;
  };

  const redo = async (id: string): Promise<void> => {
    const q = doc.savollar.find((x) => x.id === id);
    if (!q) throw new Stop('sorovsiz');
    run.holat('qz.ish.qayta', { id });
    const problems = quizProblems(doc, run.tarix).filter((p) => p.id === id);
    const matn = quizRedoPrompt(doc, q, problems, run.tarix);
    const javob = await askParsed(run, doc, 'qayta', id, matn, { yangidan: true, qidiruv: false }, asQuestions(doc), keep);
    const yangi: QuizQuestion = { ...javob.savollar[0]!, id };
    const replaced = replaceQuestion(doc, yangi);
    doc = { ...replaced, savollar: shuffleAnswers(replaced.savollar, seed, new Set([id])) };
    await run.io.ishYoz(doc);
  };

  const check = async (ids: readonly string[]): Promise<void> => {
    const all = doc.savollar.filter((q) => ids.includes(q.id)).map((q) => q.id);
    if (all.length === 0) throw new Stop('sorovsiz');
    const qidiruv = doc.sozlama.qidiruv && run.qidiruvBor === true;
    for (let i = 0; i < all.length; i += 20) {
      const batch = all.slice(i, i + 20);
      run.holat('qz.ish.tekshir', { soni: batch.length });
      const parsed = await askParsed(
        run,
        doc,
        'tekshir',
        null,
        quizCheckPrompt(doc, batch),
        { yangidan: false, qidiruv },
        (reply) => {
          const p = parseCheckReply(reply, batch);
          return p.ok ? { ok: true as const, v: p } : p;
        },
        keep,
      );
      doc = applyCheck(doc, batch, parsed, sana());
      await run.io.ishYoz(doc);
    }
  };

  /** Rewrites the seriously flawed questions and reviews them again, at most twice. */
  const fixLoop = async (firstCheck: readonly string[] | null): Promise<void> => {
    if (firstCheck !== null && firstCheck.length > 0) await check(firstCheck);
    for (let round = 0; round < 2; round++) {
      const bad = [...seriousProblemIds(quizProblems(doc, run.tarix))].filter((id) => doc.savollar.some((q) => q.id === id));
      if (bad.length === 0) return;
      for (const id of bad) await redo(id);
      await check(bad);
    }
  };

  try {
    const auto = doc.sozlama.tekshirAvto;
    const a = run.amal;
    if (a.tur === 'yoz') {
      const wanted = doc.sozlama.savolSoni;
      run.holat('qz.ish.savollar');
      await write('savollar', Math.min(20, wanted), true);
      for (let round = 0; round < 10 && doc.savollar.length < wanted; round++) {
        const before = doc.savollar.length;
        const n = Math.min(20, wanted - before, quizLimits.savollar - before);
        if (n <= 0) break;
        run.holat('qz.ish.qoshimcha');
        await write('davom', n, false);
        if (doc.savollar.length <= before) break;
      }
      if (auto) await fixLoop(doc.savollar.map((q) => q.id));
    } else if (a.tur === 'yana') {
      run.holat('qz.ish.qoshimcha');
      const ids = await write('qoshimcha', Math.min(quizLimits.qoshimcha, quizLimits.savollar - doc.savollar.length), false);
      if (auto) await fixLoop(ids);
    } else if (a.tur === 'qayta') {
      await redo(a.id);
      if (auto) await check([a.id]);
    } else if (a.tur === 'tekshir') {
      await check(doc.savollar.map((q) => q.id));
    } else {
      await fixLoop(null);
    }
    return { ok: true, ish: doc };
  } catch (e) {
    if (e instanceof Stop) return { ok: false, ish: doc, sabab: e.sabab };
    throw e;
  }
}
