// The quiz creation wizard's steps and what each one needs before the next one opens.
import { narrationLanguages } from '../../katalog';
import { isQuizType, quizLimits, quizTemplateOf } from './turlar';
import { charCount, cutChars } from '../../project/qiymat';

/** The steps in order, each with its question as the title. */
export const quizWizardSteps = [
  { id: 'tur', sarlavha: 'qz.u.turSavol' },
  { id: 'mavzu', sarlavha: 'qz.u.mavzuSavol' },
  { id: 'shablon', sarlavha: 'qz.u.shablonSavol' },
  { id: 'soni', sarlavha: 'qz.u.soniSavol' },
] as const;

export type QuizWizardField = 'tur' | 'til' | 'mavzu' | 'shablon' | 'soni' | 'soniya' | 'nom' | 'joy';

/** The wizard's entries; the numbers as typed, `soniya` null while the type's default stands. */
export interface QuizWizardDraft {
  tur: string;
  til: string;
  mavzu: string;
  shablon: string;
  soni: string;
  soniya: string | null;
  nom: string;
  ota: string;
}

export const projectNameLimit = 100;

/** A whole number typed into a box, when it lies within min..max; else null. */
export function wholeWithin(text: string, min: number, max: number): number | null {
  const t = text.trim();
  if (!/^\d{1,6}$/.test(t)) return null;
  const n = Number(t);
  return n >= min && n <= max ? n : null;
}

/** The entries of one step that keep the wizard from moving on. */
export function quizWizardStepProblems(step: number, d: QuizWizardDraft): QuizWizardField[] {
  const bad: QuizWizardField[] = [];
  switch (quizWizardSteps[step]?.id) {
    case 'tur':
      if (!isQuizType(d.tur)) bad.push('tur');
      break;
    case 'mavzu':
      if (!narrationLanguages.includes(d.til)) bad.push('til');
      if (charCount(d.mavzu) > quizLimits.mavzu) bad.push('mavzu');
      break;
    case 'shablon':
      if (!quizTemplateOf(d.shablon)) bad.push('shablon');
      break;
    case 'soni':
      if (wholeWithin(d.soni, quizLimits.savolSoniMin, quizLimits.savolSoniMax) === null) bad.push('soni');
      if (d.soniya !== null && wholeWithin(d.soniya, quizLimits.soniyaMin, quizLimits.soniyaMax) === null) bad.push('soniya');
      if (charCount(d.nom) > projectNameLimit) bad.push('nom');
      if (d.ota.trim() === '') bad.push('joy');
      break;
  }
  return bad;
}

/** The first step with a problem, or null when every step is complete and the quiz may start. */
export function firstIncompleteStep(d: QuizWizardDraft): number | null {
  const i = quizWizardSteps.findIndex((_, k) => quizWizardStepProblems(k, d).length > 0);
  return i < 0 ? null : i;
}

/** The project's name: the typed one, else the topic's first line (100 characters), else the type's name. */
export function quizProjectName(nom: string, mavzu: string, turNomi: string): string {
  return nom.trim() || cutChars(mavzu.trim().split('\n')[0]!, projectNameLimit).trim() || turNomi;
}
