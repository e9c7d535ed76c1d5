// Lenient readers shared by the format documents: a stored value outside its rule falls back.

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

export function isRecord(v: unknown): v is Record<string, unknown> {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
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
  const eng = Math.max(0, ...items.map((o) => numberOf(o.id) ?? 0));
  return { items, keyingi: Math.max(whole(storedNext, 1, maxNumber, 1), eng + 1) };
}

/** A stored AI check: fingerprints, summary, the newest `maxProblems` readable problems, date. */
export function readStoredCheck<P>(
  v: unknown,
  readProblem: (item: unknown) => P | null,
  maxProblems: number,
  summaryLimit: number,
): { izlar: Record<string, string>; xulosa: string; kamchiliklar: P[]; sana: string } | null {
  if (!isRecord(v)) return null;
  const izlar: Record<string, string> = {};
  if (isRecord(v.izlar)) for (const [k, iz] of Object.entries(v.izlar)) if (typeof iz === 'string') izlar[k] = iz;
  const kamchiliklar = (Array.isArray(v.kamchiliklar) ? v.kamchiliklar : [])
    .map(readProblem)
    .filter((p): p is P => p !== null)
    .slice(-maxProblems);
  return { izlar, xulosa: cut(v.xulosa, summaryLimit), kamchiliklar, sana: cut(v.sana, 40) };
}
