// Small readers shared by the library normalisers: texts cut to a limit, clamped numbers, enums, ids.
import { cutChars, isRecord } from '../project/qiymat';

export { isRecord };

/** The value trimmed and cut to `limit` characters (whole code points); anything but text is empty. */
export function cutText(value: unknown, limit: number): string {
  if (typeof value !== 'string') return '';
  return cutChars(value.trim(), limit);
}

/** A finite number rounded and clamped to lo..hi, else the default. */
export function clampRound(value: unknown, lo: number, hi: number, fallback: number): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return fallback;
  return Math.min(hi, Math.max(lo, Math.round(value)));
}

/** A finite number clamped to lo..hi (not rounded), else the default. */
export function clampNumber(value: unknown, lo: number, hi: number, fallback: number): number {
  if (typeof value !== 'number' || !Number.isFinite(value)) return fallback;
  return Math.min(hi, Math.max(lo, value));
}

export function oneOf<T extends string>(value: unknown, allowed: readonly T[], fallback: T): T {
  return typeof value === 'string' && (allowed as readonly string[]).includes(value) ? (value as T) : fallback;
}


/** The same name ignoring case and surrounding blanks. */
export function sameName(a: string, b: string): boolean {
  return a.trim().toLowerCase() === b.trim().toLowerCase();
}

function randomBase36(count: number): string {
  const bytes = new Uint8Array(count);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => (b % 36).toString(36)).join('');
}

const time36 = () => Date.now().toString(36);

export const newChannelId = () => `k-${time36()}-${randomBase36(6)}`;
export const newTemplateId = () => `o-${time36()}-${randomBase36(6)}`;
export const newStyleId = () => `o-${time36()}-${randomBase36(4)}`;
export const newCharacterId = () => `o-${time36()}-${randomBase36(5)}`;

/** Documents are read as {`versiya`, list}: the list when it is one, and whether a newer program wrote it. */
export function readListDoc(stored: unknown, key: string, version: number): { list: unknown[]; newer: boolean } {
  if (!isRecord(stored)) return { list: [], newer: false };
  const v = stored.versiya;
  if (typeof v === 'number' && v > version) return { list: [], newer: true };
  const list = stored[key];
  return { list: Array.isArray(list) ? list : [], newer: false };
}

/** Replaces the entry with the same id, else appends. */
/** The list without the later entries of an id already seen: saving or deleting by id then touches one entry. */
export function firstOfEachId<T extends { id: string }>(list: readonly T[]): T[] {
  const seen = new Set<string>();
  return list.filter((e) => !seen.has(e.id) && (seen.add(e.id), true));
}

export function upsertById<T extends { id: string }>(list: readonly T[], entry: T): T[] {
  const at = list.findIndex((e) => e.id === entry.id);
  if (at < 0) return [...list, entry];
  const next = list.slice();
  next[at] = entry;
  return next;
}
