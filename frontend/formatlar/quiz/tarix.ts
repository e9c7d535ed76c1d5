// The channel's question history (field `quiz` of the topics document): keeps a channel's quizzes
// from repeating questions of its earlier videos.
import { correctAnswer, quizLimits, type QuizQuestion } from './turlar';

export interface QuizHistoryEntry {
  kanalId: string | null;
  savol: string;
  javob: string;
  loyiha: string;
  sana: string;
}

function text(v: unknown, limit: number): string {
  return typeof v === 'string' ? [...v.trim()].slice(0, limit).join('') : '';
}

export function parseQuizHistory(list: unknown): QuizHistoryEntry[] {
  if (!Array.isArray(list)) return [];
  const out: QuizHistoryEntry[] = [];
  for (const v of list) {
    if (typeof v !== 'object' || v === null) continue;
    const r = v as Record<string, unknown>;
    const savol = text(r.savol, quizLimits.savol);
    if (savol === '') continue;
    out.push({
      kanalId: typeof r.kanalId === 'string' && r.kanalId.trim() !== '' ? text(r.kanalId, 100) : null,
      savol,
      javob: text(r.javob, quizLimits.variant),
      loyiha: text(r.loyiha, 1000),
      sana: text(r.sana, 40),
    });
  }
  return out.slice(-quizLimits.tarix);
}

/** A folder path compared with "/" separators, no trailing slash, lower case. */
export function folderKey(papka: string): string {
  return papka.replace(/\\/g, '/').replace(/\/+$/, '').toLowerCase();
}

/** The channel's questions from its other projects, newest last. */
export function historyForPrompt(
  history: readonly QuizHistoryEntry[],
  kanalId: string | null,
  papka: string,
  limit: number = quizLimits.tarixAi,
): { savol: string; javob?: string }[] {
  const bu = folderKey(papka);
  return history
    .filter((e) => e.kanalId === kanalId && folderKey(e.loyiha) !== bu)
    .slice(-limit)
    .map((e) => (e.javob ? { savol: e.savol, javob: e.javob } : { savol: e.savol }));
}

/** This project's entries replaced by the approved questions. */
export function updateQuizHistory(
  history: readonly QuizHistoryEntry[],
  kanalId: string | null,
  papka: string,
  questions: readonly QuizQuestion[],
  sana: string,
): QuizHistoryEntry[] {
  const bu = folderKey(papka);
  const kept = history.filter((e) => folderKey(e.loyiha) !== bu);
  const yangi = questions
    .filter((q) => q.savol.trim() !== '')
    .map((q) => ({ kanalId, savol: q.savol, javob: correctAnswer(q), loyiha: papka, sana }));
  return [...kept, ...yangi].slice(-quizLimits.tarix);
}
