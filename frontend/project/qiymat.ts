// What the model's lenient readers ask of a stored JSON value.

/** A plain JSON object: not null and not an array. */
export function isRecord(qiymat: unknown): qiymat is Record<string, unknown> {
  return typeof qiymat === 'object' && qiymat !== null && !Array.isArray(qiymat);
}

export function isFiniteNumber(qiymat: unknown): qiymat is number {
  return typeof qiymat === 'number' && Number.isFinite(qiymat);
}

export { charCount, cutChars, fitEdit, type FittedEdit } from '../ui/charLimit';

/** The first `limit` UTF-16 units, never ending inside a surrogate pair. */
export function cutUnits(text: string, limit: number): string {
  if (text.length <= limit) return text;
  const end = limit > 0 && /[\uD800-\uDBFF]/.test(text[limit - 1]) ? limit - 1 : limit;
  return text.slice(0, end);
}

/** A length in whole units: a finite number that rounds to more than 0, else null. */
export function positiveLength(qiymat: unknown): number | null {
  if (!isFiniteNumber(qiymat)) return null;
  const uzunlik = Math.round(qiymat);
  return uzunlik > 0 ? uzunlik : null;
}

/** The JSON object a stored text holds; null when there is no text, it does not parse or holds no object. */
export function parseJsonRecord(matn: string | null | undefined): Record<string, unknown> | null {
  if (!matn) return null;
  try {
    const qiymat: unknown = JSON.parse(matn);
    return isRecord(qiymat) ? qiymat : null;
  } catch {
    return null;
  }
}
