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
