// The one reader of the JSON inside an AI reply. Replies come with fences, words before and after,
// and brackets in those words ("[1]", "[]", "[in Uzbek]"), so the first bracket that parses is not
// the answer: every piece that parses is a candidate, and the one with the asked shape wins.
import { isRecord } from './qiymat';

/** What the caller's answer looks like. */
export interface ReplyShape {
  /** Top-level keys of the answer object; an object holding none of them is not the answer. */
  keys: readonly string[];
  /** When a bare list answers too: the keys its items hold. */
  items?: readonly string[];
  /** Plain strings count as items of a bare list. */
  textItems?: boolean;
  /**
   * The format examples the prompt shows, as JSON. A piece that repeats one (its texts, or texts that
   * only stand for one) is the AI repeating the format, never the answer.
   */
  examples?: readonly string[];
}

/** Deeper pieces are no answer (and would cost the readers' recursion). */
const maxDepth = 64;
/** Characters scanned and parsed per reply: a pasted or runaway reply of megabytes stays linear. */
const workBudget = 4_000_000;

/** Spans [from, to) of the contents of the reply's closed code fences. */
function fenceSpans(t: string): [number, number][] {
  const spans: [number, number][] = [];
  for (const m of t.matchAll(/```[\p{L}\p{N}_+-]*([\s\S]*?)```/gu)) {
    const from = m.index + m[0].length - 3 - m[1].length;
    spans.push([from, from + m[1].length]);
  }
  return spans;
}

/**
 * The outermost pieces of the text that parse as a JSON object or list. From each opening bracket
 * the matching closing one is found by a scan that knows strings and escapes; a piece that parses is
 * taken whole (its inner brackets are part of it). A scan that ends unclosed (a truncated reply)
 * or at a wrong bracket leaves every bracket still open in it unclosable too, so those are not
 * scanned again; that keeps a truncated reply of any length linear.
 */
function parsedPieces(t: string): { start: number; end: number; value: unknown }[] {
  const out: { start: number; end: number; value: unknown }[] = [];
  const dead = new Set<number>();
  let budget = workBudget;
  for (let i = 0; i < t.length && budget > 0; i++) {
    const c = t.charCodeAt(i);
    if ((c !== 0x7b && c !== 0x5b) || dead.has(i)) continue;
    const open: number[] = [];
    let inString = false;
    let end = -1;
    let j = i;
    for (; j < t.length; j++) {
      const ch = t.charCodeAt(j);
      if (inString) {
        if (ch === 0x5c) j++;
        else if (ch === 0x22) inString = false;
      } else if (ch === 0x22) inString = true;
      else if (ch === 0x7b || ch === 0x5b) {
        open.push(j);
        if (open.length > maxDepth) break;
      } else if (ch === 0x7d || ch === 0x5d) {
        if (t.charCodeAt(open[open.length - 1]) !== (ch === 0x7d ? 0x7b : 0x5b)) break;
        open.pop();
        if (open.length === 0) {
          end = j;
          break;
        }
      }
    }
    budget -= j - i + 1;
    if (end < 0) {
      if (open.length <= maxDepth) for (const p of open) dead.add(p);
      continue;
    }
    budget -= end - i + 1;
    try {
      out.push({ start: i, end, value: JSON.parse(t.slice(i, end + 1)) as unknown });
      i = end;
    } catch {
      // balanced words in brackets, not JSON: the brackets inside may still hold the answer
    }
  }
  return out;
}

/** 2: the asked shape; 1: an empty list where a list may answer (or any piece when no shape is asked); 0: not the answer. */
function fit(value: unknown, shape: ReplyShape | undefined): number {
  if (!shape) return 1;
  if (isRecord(value)) return shape.keys.some((k) => Object.hasOwn(value, k)) ? 2 : 0;
  if (!Array.isArray(value) || !shape.items) return 0;
  if (value.length === 0) return 1;
  const itemKeys = shape.items;
  const isItem = (x: unknown) => (isRecord(x) && itemKeys.some((k) => Object.hasOwn(x, k))) || (shape.textItems === true && typeof x === 'string');
  return value.some(isItem) ? 2 : 0;
}

/**
 * A text that only stands for one, as format examples write them: an ellipsis ("...", "…", "#…"),
 * an angle-bracketed description ("<your reply>") or a type name ("string").
 */
function isPlaceholderText(s: string): boolean {
  const t = s.trim();
  return (/^[^\p{L}\p{N}]*$/u.test(t) && /\.\.\.|…/u.test(t)) || /^<[^<>]+>$/u.test(t) || /^(?:string|str|text|number|integer|int|float|boolean|bool)$/iu.test(t);
}

/**
 * Whether `piece` is a format example rather than an answer: it holds some placeholder text (or a
 * text of `example` at the same place) and nothing of its own. Its own is any other non-empty
 * text, and a number or true/false where the example has none or another (a numbers-only answer
 * is an answer). List items are held against the example's item at the same index, or its last.
 */
function isExampleLike(piece: unknown, example: unknown): boolean {
  let marks = 0;
  let own = false;
  const walk = (x: unknown, ex: unknown) => {
    if (own) return;
    if (Array.isArray(x)) x.forEach((y, i) => walk(y, Array.isArray(ex) ? ex[Math.min(i, ex.length - 1)] : undefined));
    else if (isRecord(x)) for (const [k, v] of Object.entries(x)) walk(v, isRecord(ex) && Object.hasOwn(ex, k) ? ex[k] : undefined);
    else if (typeof x === 'string') {
      if (isPlaceholderText(x) || (typeof ex === 'string' && x.trim().toLowerCase() === ex.trim().toLowerCase())) marks++;
      else if (x.trim() !== '') own = true;
    } else if ((typeof x === 'number' || typeof x === 'boolean') && x !== ex) own = true;
  };
  walk(piece, example);
  return marks > 0 && !own;
}

function parsedExamples(examples: readonly string[] | undefined): unknown[] {
  const out: unknown[] = [undefined];
  for (const e of examples ?? []) {
    try {
      out.push(JSON.parse(e) as unknown);
    } catch {
      // a prompt's format that is not JSON still has its placeholder texts recognised
    }
  }
  return out;
}

/**
 * The JSON answer of an AI reply, else undefined. Among the pieces that parse, the one that fits
 * `shape` best wins; at equal fit one inside a code fence wins, then the last one: an example or a
 * format the AI repeats comes before its answer, and what it quotes after the answer is items,
 * which do not have the answer's shape. A format example, wherever it is repeated, is no answer:
 * a reply whose only pieces are examples or do not fit reads as no answer.
 */
export function replyJson(reply: string, shape?: ReplyShape): unknown {
  const fences = fenceSpans(reply);
  const examples = parsedExamples(shape?.examples);
  let best: { value: unknown; fenced: boolean } | null = null;
  let bestFit = 0;
  for (const p of parsedPieces(reply)) {
    const f = fit(p.value, shape);
    if (f === 0 || examples.some((e) => isExampleLike(p.value, e))) continue;
    const fenced = fences.some(([from, to]) => from <= p.start && p.end < to);
    if (best === null || f > bestFit || (f === bestFit && (fenced || !best.fenced))) {
      best = { value: p.value, fenced };
      bestFit = f;
    }
  }
  return best?.value;
}
