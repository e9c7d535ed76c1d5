// The seeded answer shuffle: the correct answers spread over A..D, never three in a row on one letter
// when another letter is possible, and the same seed always gives the same order.
import { fnv1a, mulberry32 } from '../../project/tasodif';
import { isOpenQuestion, type QuizQuestion } from './turlar';

/** Whether putting `target` at `i` makes three equal correct positions in a row among placed questions. */
function makesRun(pos: readonly (number | null)[], i: number, target: number): boolean {
  const at = (k: number) => (k >= 0 && k < pos.length ? pos[k] : null);
  const eq = (k: number) => at(k) === target;
  return (eq(i - 2) && eq(i - 1)) || (eq(i - 1) && eq(i + 1)) || (eq(i + 1) && eq(i + 2));
}

export function shuffleAnswers(
  questions: readonly QuizQuestion[],
  seed: string,
  ids?: ReadonlySet<string>,
): QuizQuestion[] {
  const out = questions.slice();
  const takes = (q: QuizQuestion) => !isOpenQuestion(q) && (!ids || ids.has(q.id));
  // Correct positions of placed questions; null for open questions and those still to place.
  const pos: (number | null)[] = questions.map((q) => (!isOpenQuestion(q) && !takes(q) ? q.togri : null));
  questions.forEach((q, i) => {
    if (!takes(q)) return;
    const n = q.variantlar.length;
    const counts = Array.from({ length: n }, () => 0);
    pos.forEach((p, k) => {
      if (k !== i && p !== null && p < n) counts[p]!++;
    });
    let allowed = counts.map((_, t) => t).filter((t) => !makesRun(pos, i, t));
    if (allowed.length === 0) allowed = counts.map((_, t) => t);
    const least = Math.min(...allowed.map((t) => counts[t]!));
    const kept = allowed.filter((t) => counts[t] === least);
    const next = mulberry32(fnv1a(`${seed}:${q.id}:${q.savol}`));
    const target = kept[Math.floor(next() * kept.length)]!;
    const togri = q.variantlar[q.togri]!;
    const wrong = q.variantlar.filter((_, k) => k !== q.togri);
    for (let k = wrong.length - 1; k > 0; k--) {
      const j = Math.floor(next() * (k + 1));
      [wrong[k], wrong[j]] = [wrong[j]!, wrong[k]!];
    }
    wrong.splice(target, 0, togri);
    out[i] = { ...q, variantlar: wrong, togri: target };
    pos[i] = target;
  });
  return out;
}

/** How many correct answers stand at A, B, C and D. */
export function answerPositionCounts(questions: readonly QuizQuestion[]): [number, number, number, number] {
  const c: [number, number, number, number] = [0, 0, 0, 0];
  for (const q of questions) if (!isOpenQuestion(q) && q.togri >= 0 && q.togri < 4) c[q.togri]++;
  return c;
}
