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

/**
 * The `maxLength` for a field that holds `text` and keeps `limit` characters as `cutChars` counts them.
 * The engine counts UTF-16 units, two for an emoji: the text's own emoji are counted once, and one
 * unit more lets an emoji in as the last character; a letter that gets in past the limit beside it is
 * taken off by `cutChars`.
 */
export function maxLengthFor(text: string, limit: number): number {
  let chars = 0;
  for (const _ of text) chars++;
  return limit + (text.length - chars) + 1;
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
