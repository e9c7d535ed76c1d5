// Script sections ("## " headings and the spoken text under them), heading keys and the reading
// measure: how long a text takes to say and how long a script should be.
import { countsWords } from '../katalog';
import type { ScriptPlan } from './ish';

export interface Section {
  sarlavha: string;
  matn: string;
}

const headingLine = /^#{1,6}[ \t]+(.*?)[ \t#]*$/;

/** The heading text of a heading line, else null. */
export function headingOf(line: string): string | null {
  const m = headingLine.exec(line);
  if (!m) return null;
  return m[1].replaceAll('**', '').trim();
}

/** The script's sections in order; text before the first heading forms an untitled section. */
export function splitSections(script: string): Section[] {
  const out: Section[] = [];
  let current = { sarlavha: '', lines: [] as string[] };
  const close = () => {
    const matn = current.lines.join('\n').trim();
    if (current.sarlavha !== '' || matn !== '') out.push({ sarlavha: current.sarlavha, matn });
  };
  for (const line of script.replace(/\r\n?/g, '\n').split('\n')) {
    const h = headingOf(line);
    if (h === null) {
      current.lines.push(line);
      continue;
    }
    close();
    current = { sarlavha: h, lines: [] };
  }
  close();
  return out;
}

export function joinSections(sections: readonly { sarlavha: string; matn: string }[]): string {
  return sections
    .map((s) => (s.sarlavha !== '' ? `## ${s.sarlavha}\n\n${s.matn}` : s.matn))
    .join('\n\n')
    .trim();
}

/** The sections that have a heading. */
export function headedSections(script: string): Section[] {
  return splitSections(script).filter((s) => s.sarlavha !== '');
}

/** The sections with spoken text. */
export function spokenSections(script: string): Section[] {
  return splitSections(script).filter((s) => s.matn.trim() !== '');
}

/** "Hook", each chapter of the plan, "Xulosa". */
export function plannedHeadings(plan: ScriptPlan): string[] {
  return ['Hook', ...plan.boblar.map((b) => b.nom), 'Xulosa'];
}

const wordToken = /[\p{L}\p{N}]/u;

/** White-space separated tokens that hold a letter or digit. */
export function wordCount(text: string): number {
  return text.split(/\s+/).filter((t) => wordToken.test(t)).length;
}

/** The text with white-space runs collapsed to one blank, trimmed: its length. */
export function characterCount(text: string): number {
  return text.replace(/\s+/g, ' ').trim().length;
}

/** Words (English) or characters (other languages) of a text. */
export function textSize(text: string, language: string): number {
  return countsWords(language) ? wordCount(text) : characterCount(text);
}

/** Seconds a text takes to say. */
export function spokenSeconds(text: string, language: string): number {
  return countsWords(language) ? (wordCount(text) / 175) * 60 : characterCount(text) / 15;
}

/** Size of `seconds` of speech in the language's unit. */
export function sizeForSeconds(seconds: number, language: string): number {
  return Math.round(countsWords(language) ? (seconds * 175) / 60 : seconds * 15);
}

/** The length target of m minutes: words or characters. */
export function lengthTarget(minutes: number, language: string): number {
  return Math.round(countsWords(language) ? minutes * 175 : minutes * 60 * 15);
}

export function chapterRange(minutes: number): { min: number; max: number } {
  const min = Math.max(1, Math.floor(minutes / 2));
  return { min, max: Math.max(min, Math.ceil(minutes / 1.5)) };
}

export interface MeasuredSection {
  sarlavha: string;
  hajm: number;
  soniya: number;
  yoq: boolean;
}

export interface ScriptMeasure {
  bolimlar: MeasuredSection[];
  birlik: 'soz' | 'belgi';
  jami: number;
  soniya: number;
  maqsad: number;
  farq: number;
  ogoh: boolean;
}

export function scriptMeasure(script: string, plan: ScriptPlan | null, minutes: number, language: string): ScriptMeasure {
  const sections = splitSections(script);
  const bolimlar: MeasuredSection[] = sections.map((s) => ({
    sarlavha: s.sarlavha,
    hajm: textSize(s.matn, language),
    soniya: spokenSeconds(s.matn, language),
    yoq: false,
  }));
  if (plan) {
    const written = sections.filter((s) => s.sarlavha !== '').length;
    for (const h of plannedHeadings(plan).slice(written)) bolimlar.push({ sarlavha: h, hajm: 0, soniya: 0, yoq: true });
  }
  const jami = bolimlar.reduce((a, b) => a + b.hajm, 0);
  const soniya = bolimlar.reduce((a, b) => a + b.soniya, 0);
  const maqsad = minutes * 60;
  const farq = maqsad === 0 ? 0 : (soniya - maqsad) / maqsad;
  return {
    bolimlar,
    birlik: countsWords(language) ? 'soz' : 'belgi',
    jami,
    soniya,
    maqsad,
    farq,
    ogoh: script.trim() !== '' && Math.abs(farq) > 0.15,
  };
}

/** Headed entries of the measure: written headed sections, then planned unwritten ones. */
export function headedMeasure(script: string, plan: ScriptPlan | null, minutes: number, language: string): MeasuredSection[] {
  return scriptMeasure(script, plan, minutes, language).bolimlar.filter((b) => b.sarlavha !== '');
}

/** The size a rewritten section should have. */
export function sectionTarget(script: string, plan: ScriptPlan | null, minutes: number, language: string, bob: number): number {
  const headed = headedMeasure(script, plan, minutes, language);
  const current = headed[bob]?.hajm ?? 0;
  if (current > 0) return current;
  return Math.round(Math.max(30, lengthTarget(minutes, language) / Math.max(1, headed.length)));
}
