// Local checks of quiz questions, question fingerprints and the problems that still apply.
import { languageInfo } from '../../katalog';
import { isCountryCode } from '../../matnlar';
import { isSameTopic } from '../../mavzular/mavzular';
import { textFingerprint } from '../../ssenariy/ish';
import { correctAnswer, isOpenQuestion, type QuizDoc, type QuizProblem, type QuizQuestion } from './turlar';

export type LocalCheckCode =
  | 'bosh'
  | 'variantTakror'
  | 'hammasi'
  | 'uzunlik'
  | 'javobSavolda'
  | 'takror'
  | 'javobTakror'
  | 'tarix'
  | 'bayroqKod'
  | 'bayroqYoq'
  | 'rasmAniq'
  | 'kirill';

export const aiCheckCodes = ['fakt', 'koplik', 'noaniq', 'ochiq', 'auditoriya', 'til', 'rasm', 'boshqa'] as const;

/** English descriptions of the local problems, for the AI's redo prompt. */
export const localCheckEnglish: Readonly<Record<LocalCheckCode, string>> = {
  bosh: 'The question or one of its options is empty.',
  variantTakror: 'Two options are the same.',
  hammasi: 'An option means "all of the above" or "none of the above".',
  uzunlik: 'The correct option is much longer than the others, which gives it away.',
  javobSavolda: 'The correct answer is stated in the question itself.',
  takror: 'It asks about the same thing as another question of this quiz.',
  javobTakror: 'Its correct answer is the same as that of another question of this quiz.',
  tarix: "It repeats a question from the channel's earlier videos.",
  bayroqKod: 'The flag code is not a known country code.',
  bayroqYoq: 'A flag question needs a two-letter country code.',
  rasmAniq: 'The picture description asks for a flag, emblem, map, logo, writing or numbers, which image generators draw wrongly.',
  kirill: "It contains Cyrillic letters, which the quiz language's script does not use.",
};

const serious: Readonly<Record<LocalCheckCode, boolean>> = {
  bosh: true,
  variantTakror: true,
  hammasi: true,
  uzunlik: false,
  javobSavolda: false,
  takror: true,
  javobTakror: true,
  tarix: true,
  bayroqKod: true,
  bayroqYoq: true,
  rasmAniq: false,
  kirill: true,
};

/** Lower case, apostrophes removed, other characters than letters and digits one blank, trimmed. */
export function normalizeAnswer(s: string): string {
  return s
    .toLowerCase()
    .replace(/[ʻʼ'‘’`´]/g, '')
    .replace(/[^\p{L}\p{N}]+/gu, ' ')
    .trim();
}

function hasWords(haystack: string, words: string): boolean {
  return words !== '' && ` ${haystack} `.includes(` ${words} `);
}

const allOrNone = [
  'hammasi', 'barchasi', 'hech biri', 'hech qaysi', 'all of the above', 'none of the above',
  'все ответы', 'все перечисленные', 'ни один', 'ничего из', 'hepsi', 'hiçbiri',
].map(normalizeAnswer);

const exactPicture =
  /\b(flags?|coats? of arms|emblems?|crests?|maps?|logos?|banknotes?|banners?|written|lettering|text|numbers?|digits?)\b/i;

const cyrillic = /[\u0400-\u04FF\u0500-\u052F]/;

/** The answer that counts for repeats: normalised, at least 3 characters and not only digits. */
function answerKey(q: QuizQuestion): string | null {
  const k = normalizeAnswer(correctAnswer(q));
  return [...k].length >= 3 && !/^[\d ]+$/.test(k) ? k : null;
}

function cut80(s: string): string {
  const c = [...s];
  return c.length > 80 ? c.slice(0, 80).join('') + '…' : s;
}

function problem(id: string, kod: LocalCheckCode, iqtibos = ''): QuizProblem {
  return { id, kod, jiddiy: serious[kod], ai: false, muammo: '', taklif: '', iqtibos };
}

export function quizLocalChecks(
  questions: readonly QuizQuestion[],
  language: string,
  tur: string,
  history: readonly { savol: string }[] = [],
): QuizProblem[] {
  const out: QuizProblem[] = [];
  const detektiv = tur === 'detektiv';
  const latinScript = languageInfo(language).yozuv !== 'kirill';
  questions.forEach((q, i) => {
    const add = (kod: LocalCheckCode, iqtibos = '') => out.push(problem(q.id, kod, iqtibos));
    const options = q.variantlar;
    const choices = !isOpenQuestion(q);
    if (q.savol.trim() === '' || options.some((o) => o.trim() === '')) add('bosh');

    const seen = new Map<string, string>();
    for (const o of options) {
      const k = normalizeAnswer(o);
      if (k === '') continue;
      if (seen.has(k)) {
        add('variantTakror', o);
        break;
      }
      seen.set(k, o);
    }
    if (choices && options.some((o) => allOrNone.some((w) => hasWords(normalizeAnswer(o), w)))) add('hammasi');

    const togri = correctAnswer(q);
    if (!detektiv && options.length >= 3) {
      const longestWrong = Math.max(...options.filter((_, k) => k !== q.togri).map((o) => [...o].length));
      const len = [...togri].length;
      if (len >= 1.5 * longestWrong && len >= longestWrong + 12) add('uzunlik');
    }
    const key = normalizeAnswer(togri);
    if (!detektiv && [...key].length >= 4 && hasWords(normalizeAnswer(q.savol), key)) add('javobSavolda');

    const earlier = questions.slice(0, i);
    const same = earlier.find((e) => isSameTopic(e.savol, q.savol));
    if (same) add('takror', same.id);
    else if (!detektiv) {
      const k = answerKey(q);
      const e = k === null ? undefined : earlier.find((p) => answerKey(p) === k);
      if (e) add('javobTakror', e.id);
    }
    const h = history.find((e) => isSameTopic(e.savol, q.savol));
    if (h) add('tarix', cut80(h.savol));

    if (q.bayroq !== undefined && !isCountryCode(q.bayroq)) add('bayroqKod', q.bayroq);
    if (tur === 'bayroq' && q.bayroq === undefined) add('bayroqYoq');
    if (q.bayroq === undefined && exactPicture.test(q.rasm)) add('rasmAniq');
    if (latinScript) {
      const t = [q.savol, ...options, q.izoh].find((s) => cyrillic.test(s));
      if (t !== undefined) add('kirill', cut80(t));
    }
  });
  return out;
}

/** Fingerprint of what a review of a question saw: question, answer, sorted wrong answers, explanation, flag. */
export function questionFingerprint(q: QuizQuestion): string {
  const wrong = q.variantlar.filter((_, k) => k !== q.togri).sort();
  const lines = [q.savol, correctAnswer(q), ...wrong, q.izoh];
  if (q.bayroq !== undefined) lines.push(`flag:${q.bayroq}`);
  return textFingerprint(lines.join('\n'));
}

/** Local problems plus the stored AI problems whose question has not changed since its review. */
export function quizProblems(doc: QuizDoc, history: readonly { savol: string }[] = []): QuizProblem[] {
  const local = quizLocalChecks(doc.savollar, doc.sozlama.til, doc.sozlama.tur, history);
  const t = doc.tekshiruv;
  if (!t) return local;
  const current = new Map(doc.savollar.map((q) => [q.id, questionFingerprint(q)]));
  const ai = t.kamchiliklar.filter((p) => p.ai && current.has(p.id) && t.izlar[p.id] === current.get(p.id));
  return [...local, ...ai];
}

export function seriousProblemIds(problems: readonly QuizProblem[]): Set<string> {
  return new Set(problems.filter((p) => p.jiddiy).map((p) => p.id));
}

/** Questions the AI has not reviewed in their present form. */
export function uncheckedQuestions(doc: QuizDoc): QuizQuestion[] {
  const t = doc.tekshiruv;
  if (!t) return doc.savollar.slice();
  return doc.savollar.filter((q) => t.izlar[q.id] !== questionFingerprint(q));
}
