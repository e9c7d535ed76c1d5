// The studio's three steps and their states: questions approved, every question's picture present,
// the quiz laid onto the timeline. The first step not done is the current one.
import type { ProjectDoc } from '../../project';

export const quizStudioSteps = ['savollar', 'rasmlar', 'yigish'] as const;

export type QuizStepState = 'tayyor' | 'joriy' | 'kutmoqda';

/** Whether the timeline holds clips of a quiz montage. */
export function hasQuizClips(project: ProjectDoc | null): boolean {
  return project !== null && project.kliplar.some((k) => k.sozlama.qz === 1);
}

/** The later steps count as done only while the questions stay approved. */
export function quizStepStates(o: { tasdiqlandi: boolean; rasmlarTayyor: boolean; yigilgan: boolean }): QuizStepState[] {
  const done = [o.tasdiqlandi, o.tasdiqlandi && o.rasmlarTayyor, o.tasdiqlandi && o.yigilgan];
  const current = done.indexOf(false);
  return done.map((d, i) => (d ? 'tayyor' : i === current ? 'joriy' : 'kutmoqda'));
}
