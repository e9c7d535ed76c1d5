// Limits on user text count characters (code points), as the documents' readers do: an emoji is one
// character and is never cut in half.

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

/** The characters (code points) of a text: an emoji is one, as a reader of the stored text counts it. */
export function charCount(text: string): number {
  let n = 0;
  for (const _ of text) n++;
  return n;
}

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
