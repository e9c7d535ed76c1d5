// Lenient readers shared by the format documents (a stored value outside its rule falls back) and
// the numbering of their item lists.
import { isRecord, parseJsonRecord } from '../project/qiymat';

export function pick<T extends string>(value: unknown, list: readonly T[], fallback: T): T {
  return typeof value === 'string' && (list as readonly string[]).includes(value) ? (value as T) : fallback;
}

/** Trimmed and cut to `limit` code points. */
export function cut(value: unknown, limit: number, fallback = ''): string {
  if (typeof value !== 'string') return fallback;
  return [...value.trim()].slice(0, limit).join('').trim();
}

export function whole(value: unknown, lo: number, hi: number, fallback: number): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return fallback;
  return Math.min(hi, Math.max(lo, Math.round(value)));
}

export function flag(value: unknown, fallback: boolean): boolean {
  return typeof value === 'boolean' ? value : fallback;
}

/**
 * A stored list of numbered items (Q001…, O001…): unreadable items and later copies of an id are
 * dropped, at most `limit` are kept, and the next number never falls on one in use.
 */
export function readNumberedList<T extends { id: string }>(
  raw: unknown,
  read: (item: unknown) => T | null,
  numberOf: (id: string) => number | null,
  limit: number,
  storedNext: unknown,
  maxNumber: number,
): { items: T[]; keyingi: number } {
  const items: T[] = [];
  const seen = new Set<string>();
  for (const item of Array.isArray(raw) ? raw : []) {
    const o = read(item);
    // A repeated id would make two items one; the later copy is dropped.
    if (!o || seen.has(o.id)) continue;
    seen.add(o.id);
    items.push(o);
    if (items.length === limit) break;
  }
  return { items, keyingi: nextFreeNumber(items, whole(storedNext, 1, maxNumber, 1), numberOf) };
}

/** The next free item number: never one in use, even when `keyingi` lags behind the list. */
export function nextFreeNumber(
  items: readonly { id: string }[],
  keyingi: number,
  numberOf: (id: string) => number | null,
): number {
  const eng = Math.max(0, ...items.map((o) => numberOf(o.id) ?? 0));
  return Math.max(keyingi, eng + 1);
}

/**
 * Numbers new items from `first` on; past `maxNumber` the rest get none (`raqamTugadi`).
 * `keyingi` is the number after the last one given.
 */
export function numberNewItems<I, T>(
  items: readonly I[],
  first: number,
  maxNumber: number,
  make: (item: I, n: number) => T,
): { yangi: T[]; keyingi: number; raqamTugadi: boolean } {
  const yangi: T[] = [];
  let n = first;
  for (const item of items) {
    if (n > maxNumber) return { yangi, keyingi: n, raqamTugadi: true };
    yangi.push(make(item, n));
    n++;
  }
  return { yangi, keyingi: n, raqamTugadi: false };
}

/**
 * A stored document's top record: null for an empty or unreadable text and for one without a numeric
 * `versiya`; the caller decides what a newer version means.
 */
export function readDocRecord(text: string | null | undefined): (Record<string, unknown> & { versiya: number }) | null {
  const v = parseJsonRecord(text);
  if (v === null || typeof v.versiya !== 'number' || !Number.isFinite(v.versiya)) return null;
  return v as Record<string, unknown> & { versiya: number };
}

/** One finding of a check: local (`ai` false) or the AI's; `id` names the item, empty for the whole list. */
export interface CheckProblem {
  id: string;
  kod: string;
  jiddiy: boolean;
  ai: boolean;
  muammo: string;
  taklif: string;
  iqtibos: string;
}

/** The stored AI check of a document. */
export interface StoredCheck<P> {
  izlar: Record<string, string>;
  xulosa: string;
  kamchiliklar: P[];
  sana: string;
}

/** A stored problem's flags and texts, cut to the document's limits. */
export function readProblemTexts(
  v: Record<string, unknown>,
  limits: { muammo: number; taklif: number; iqtibos: number },
): Omit<CheckProblem, 'id' | 'kod'> {
  return {
    jiddiy: v.jiddiy === true,
    ai: v.ai === true,
    muammo: cut(v.muammo, limits.muammo),
    taklif: cut(v.taklif, limits.taklif),
    iqtibos: cut(v.iqtibos, limits.iqtibos),
  };
}

/** A stored AI check: fingerprints, summary, the newest `maxProblems` readable problems, date. */
export function readStoredCheck<P>(
  v: unknown,
  readProblem: (item: unknown) => P | null,
  maxProblems: number,
  summaryLimit: number,
): StoredCheck<P> | null {
  if (!isRecord(v)) return null;
  const izlar: Record<string, string> = {};
  if (isRecord(v.izlar)) for (const [k, iz] of Object.entries(v.izlar)) if (typeof iz === 'string') izlar[k] = iz;
  const kamchiliklar = (Array.isArray(v.kamchiliklar) ? v.kamchiliklar : [])
    .map(readProblem)
    .filter((p): p is P => p !== null)
    .slice(-maxProblems);
  return { izlar, xulosa: cut(v.xulosa, summaryLimit), kamchiliklar, sana: cut(v.sana, 40) };
}
