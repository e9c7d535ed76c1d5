// Edits of the quiz document's question list. Each returns a new document, or the same one when
// nothing changes; every change withdraws the approval.
import { questionId, questionNumber, quizLimits, type QuizDoc, type QuizQuestion } from './turlar';
import { nextFreeNumber, numberNewItems } from '../oqish';

export interface AddedQuestions {
  ish: QuizDoc;
  /** Ids of the new questions that remain in the list. */
  idlar: string[];
  /** Some questions got no number: ids stop at Q999. */
  raqamTugadi: boolean;
}

function edited(doc: QuizDoc, savollar: QuizQuestion[], extra: Partial<QuizDoc> = {}): QuizDoc {
  return { ...doc, savollar, tasdiqlandi: false, ...extra };
}

function nextNumber(doc: QuizDoc): number {
  return nextFreeNumber(doc.savollar, doc.keyingi, questionNumber);
}

/** Whether one more question can get an id. */
export function canAddQuestion(doc: QuizDoc): boolean {
  return doc.savollar.length < quizLimits.savollar && nextNumber(doc) <= quizLimits.raqamMax;
}

export function addQuestions(
  doc: QuizDoc,
  questions: readonly Omit<QuizQuestion, 'id'>[],
  replace = false,
): AddedQuestions {
  const base = replace ? [] : doc.savollar;
  const { yangi, keyingi: n, raqamTugadi } = numberNewItems(
    questions,
    replace ? 1 : nextNumber(doc),
    quizLimits.raqamMax,
    (q, k): QuizQuestion => ({ ...q, id: questionId(k) }),
  );
  const savollar = [...base, ...yangi].slice(0, quizLimits.savollar);
  const qoldi = new Set(savollar.map((q) => q.id));
  // `keyingi` stays within 1..999; past Q999 the list's own numbers keep new ids from repeating.
  const ish = edited(doc, savollar, {
    keyingi: Math.min(quizLimits.raqamMax, n),
    ...(replace ? { tekshiruv: null } : {}),
  });
  return { ish, idlar: yangi.map((q) => q.id).filter((id) => qoldi.has(id)), raqamTugadi };
}

function indexOf(doc: QuizDoc, id: string): number {
  return doc.savollar.findIndex((q) => q.id === id);
}

/** Puts `question` in place of the question with its id. */
export function replaceQuestion(doc: QuizDoc, question: QuizQuestion): QuizDoc {
  const i = indexOf(doc, question.id);
  if (i < 0) return doc;
  const savollar = doc.savollar.slice();
  savollar[i] = question;
  return edited(doc, savollar);
}

export function patchQuestion(doc: QuizDoc, id: string, patch: Partial<Omit<QuizQuestion, 'id'>>): QuizDoc {
  const i = indexOf(doc, id);
  if (i < 0) return doc;
  const eski = doc.savollar[i]!;
  const q: QuizQuestion = { ...eski, ...patch };
  if (patch.bayroq === undefined && 'bayroq' in patch) delete q.bayroq;
  q.togri = Math.min(Math.max(0, q.togri), Math.max(0, q.variantlar.length - 1));
  const same = JSON.stringify(q) === JSON.stringify(eski);
  if (same) return doc;
  return replaceQuestion(doc, q);
}

/** An empty question: `variantSoni` empty options, or one when the setting is below 2. Same document when ids ran out. */
export function addEmptyQuestion(doc: QuizDoc): AddedQuestions {
  const soni = doc.sozlama.variantSoni < 2 ? 1 : doc.sozlama.variantSoni;
  if (!canAddQuestion(doc)) return { ish: doc, idlar: [], raqamTugadi: nextNumber(doc) > quizLimits.raqamMax };
  return addQuestions(doc, [{ savol: '', variantlar: Array.from({ length: soni }, () => ''), togri: 0, izoh: '', rasm: '' }]);
}

export function removeQuestion(doc: QuizDoc, id: string): QuizDoc {
  const i = indexOf(doc, id);
  if (i < 0) return doc;
  return edited(doc, doc.savollar.filter((q) => q.id !== id));
}

/** Swaps with the neighbour above (-1) or below (+1); no change at the ends. */
export function moveQuestion(doc: QuizDoc, id: string, yonalish: -1 | 1): QuizDoc {
  const i = indexOf(doc, id);
  const j = i + yonalish;
  if (i < 0 || j < 0 || j >= doc.savollar.length) return doc;
  const savollar = doc.savollar.slice();
  [savollar[i], savollar[j]] = [savollar[j]!, savollar[i]!];
  return edited(doc, savollar);
}
