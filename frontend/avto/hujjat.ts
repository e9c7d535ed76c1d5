// The automatic mode's work document `aqlli/avto.json`: each step's state, the review pause, the image
// method and the narration files the voice step made.
import { cutChars, isRecord } from '../project/qiymat';

export const avtoSteps = ['skript', 'rasmlar', 'ovoz', 'yigish', 'aqlli', 'musiqa'] as const;
export type AvtoStep = (typeof avtoSteps)[number];

export type AvtoStepStatus = 'kutmoqda' | 'tayyor' | 'xato';

export interface AvtoStepState {
  holat: AvtoStepStatus;
  izoh: string;
  /** ISO time of the last change. */
  vaqt: string | null;
}

export type ImageMethod = 'tizmor' | 'dastur';

export interface AvtoDoc {
  qadamlar: Record<AvtoStep, AvtoStepState>;
  korildi: boolean;
  korishBelgi: boolean;
  rasmUsul: ImageMethod;
  ovozlar: string[];
}

export const avtoDocName = 'avto.json';
export const avtoDocVersion = 1;

const waitingStep = (): AvtoStepState => ({ holat: 'kutmoqda', izoh: '', vaqt: null });

export function emptyAvtoDoc(): AvtoDoc {
  const qadamlar = {} as Record<AvtoStep, AvtoStepState>;
  for (const q of avtoSteps) qadamlar[q] = waitingStep();
  return { qadamlar, korildi: false, korishBelgi: false, rasmUsul: 'tizmor', ovozlar: [] };
}

function readStep(v: unknown): AvtoStepState {
  if (!isRecord(v)) return waitingStep();
  return {
    holat: v.holat === 'tayyor' || v.holat === 'xato' ? v.holat : 'kutmoqda',
    izoh: typeof v.izoh === 'string' ? cutChars(v.izoh, 500) : '',
    vaqt: typeof v.vaqt === 'string' ? v.vaqt : null,
  };
}

/**
 * Reads the stored text. Text that does not parse, is not an object or has no numeric version gives
 * the default document; a version above the program's is `yangiroq`: the caller shows the default
 * and must never write over it.
 */
export function readAvtoDoc(matn: string | null): { hujjat: AvtoDoc; yangiroq: boolean } {
  if (matn === null) return { hujjat: emptyAvtoDoc(), yangiroq: false };
  let q: unknown;
  try {
    q = JSON.parse(matn);
  } catch {
    return { hujjat: emptyAvtoDoc(), yangiroq: false };
  }
  if (!isRecord(q) || typeof q.versiya !== 'number' || Number.isNaN(q.versiya)) return { hujjat: emptyAvtoDoc(), yangiroq: false };
  if (q.versiya > avtoDocVersion) return { hujjat: emptyAvtoDoc(), yangiroq: true };
  const qadamlar = isRecord(q.qadamlar) ? q.qadamlar : {};
  const hujjat = emptyAvtoDoc();
  for (const s of avtoSteps) hujjat.qadamlar[s] = readStep(qadamlar[s]);
  hujjat.korildi = q.korildi === true;
  hujjat.korishBelgi = q.korishBelgi === true;
  hujjat.rasmUsul = q.rasmUsul === 'dastur' ? 'dastur' : 'tizmor';
  hujjat.ovozlar = Array.isArray(q.ovozlar)
    ? q.ovozlar.filter((y): y is string => typeof y === 'string' && y.length >= 1 && y.length <= 999).slice(0, 500)
    : [];
  return { hujjat, yangiroq: false };
}

/** The stored form, one-space indented. */
export function serializeAvtoDoc(hujjat: AvtoDoc): string {
  return JSON.stringify({ versiya: avtoDocVersion, ...hujjat }, null, 1);
}

/** Records a step's outcome at `now`. */
export function setAvtoStep(hujjat: AvtoDoc, qadam: AvtoStep, holat: AvtoStepStatus, izoh: string, now: Date = new Date()): AvtoDoc {
  return { ...hujjat, qadamlar: { ...hujjat.qadamlar, [qadam]: { holat, izoh: cutChars(izoh, 500), vaqt: now.toISOString() } } };
}

export type NextAvtoStep = AvtoStep | 'korish' | null;

/** The review pause once the script is done and not yet reviewed, else the first step not done; null when all are. */
export function nextAvtoStep(hujjat: AvtoDoc, review: boolean): NextAvtoStep {
  if (review && hujjat.qadamlar.skript.holat === 'tayyor' && !hujjat.korildi) return 'korish';
  return avtoSteps.find((s) => hujjat.qadamlar[s].holat !== 'tayyor') ?? null;
}
