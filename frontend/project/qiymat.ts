// What the model's lenient readers ask of a stored JSON value.

/** A plain JSON object: not null and not an array. */
export function isRecord(qiymat: unknown): qiymat is Record<string, unknown> {
  return typeof qiymat === 'object' && qiymat !== null && !Array.isArray(qiymat);
}

export function isFiniteNumber(qiymat: unknown): qiymat is number {
  return typeof qiymat === 'number' && Number.isFinite(qiymat);
}

/**
 * The first `limit` characters (code points) of a text: a cut by UTF-16 units can leave half of a
 * surrogate pair (an emoji), which no JSON reader on the other side accepts.
 */
export function cutChars(text: string, limit: number): string {
  if (text.length <= limit) return text;
  let units = 0;
  let count = 0;
  for (const c of text) {
    if (count === limit) break;
    units += c.length;
    count++;
  }
  return text.slice(0, units);
}

const charCount = (text: string) => {
  let n = 0;
  for (const _ of text) n++;
  return n;
};

const isLowSurrogate = (unit: number) => unit >= 0xdc00 && unit <= 0xdfff;

/** What a field keeps of an edit: its text and the selection to show. */
export interface FittedEdit {
  text: string;
  start: number;
  end: number;
}

/**
 * What a field that keeps `limit` characters (as `cutChars` counts them) holds after an edit turned
 * `old` into `next`, the caret at `caret` in `next`: the old text, less what the edit replaced, with as
 * much of the inserted text as fits at the caret, whole characters only. When none of it fits, the old
 * text with its selection as it was. An edit that does not lengthen the text is kept as it is.
 */
export function fitEdit(old: string, next: string, caret: number, limit: number): FittedEdit {
  const nextChars = charCount(next);
  if (nextChars <= limit || nextChars <= charCount(old)) return { text: next, start: caret, end: caret };
  // The insert ends at the caret when the old text ends with what follows it; else the texts' common ends bound it.
  let tail = 0;
  if (caret >= 0 && caret <= next.length && next.length - caret <= old.length && old.endsWith(next.slice(caret))) tail = next.length - caret;
  else while (tail < old.length && tail < next.length && old[old.length - 1 - tail] === next[next.length - 1 - tail]) tail++;
  let head = 0;
  const headMax = Math.min(old.length, next.length) - tail;
  while (head < headMax && old[head] === next[head]) head++;
  // Never inside an emoji's pair of units.
  if (head > 0 && isLowSurrogate(next.charCodeAt(head))) head--;
  if (tail > 0 && isLowSurrogate(next.charCodeAt(next.length - tail))) tail--;
  const room = limit - charCount(old.slice(0, head)) - charCount(old.slice(old.length - tail));
  const taken = room > 0 ? cutChars(next.slice(head, next.length - tail), room) : '';
  if (taken === '') return { text: old, start: head, end: old.length - tail };
  return { text: next.slice(0, head) + taken + next.slice(next.length - tail), start: head + taken.length, end: head + taken.length };
}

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
