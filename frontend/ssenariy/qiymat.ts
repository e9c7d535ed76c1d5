// Small readers of the script work document: texts cut in UTF-16 units, clamped numbers, flags.
import { cutUnits, isRecord } from '../project/qiymat';

export { cutUnits, isRecord };

/** A text trimmed and cut to `limit`; anything else is empty. */
export function trimmedText(value: unknown, limit: number): string {
  return typeof value === 'string' ? cutUnits(value.trim(), limit) : '';
}

/** A text cut to `limit` as it is (not trimmed); anything else is empty. */
export function rawText(value: unknown, limit: number): string {
  return typeof value === 'string' ? cutUnits(value, limit) : '';
}

/** A finite number rounded and clamped to lo..hi, else the default. */
export function clampRound<T>(value: unknown, lo: number, hi: number, fallback: T): number | T {
  if (typeof value !== 'number' || !Number.isFinite(value)) return fallback;
  return Math.min(hi, Math.max(lo, Math.round(value)));
}

export function oneOf<T extends string>(value: unknown, allowed: readonly T[], fallback: T): T {
  return typeof value === 'string' && (allowed as readonly string[]).includes(value) ? (value as T) : fallback;
}

export function flag(value: unknown, fallback: boolean): boolean {
  return typeof value === 'boolean' ? value : fallback;
}

export function list(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

/** Shortened to n: the first n − 1 characters without trailing white space, then "…". */
export function shorten(text: string, n: number): string {
  if (text.length <= n) return text;
  return cutUnits(text, n - 1).trimEnd() + '…';
}
