// The page's Uzbek UI texts and their lookup. A plain module with no DOM use:
// the export and preview workers import their own copy, so setUiTextDefaults
// on the page never reaches them and they keep the initial values.
import qobiq from './qobiq.ts';
import loyiha from './loyiha.ts';
import render from './render.ts';
import montaj from './montaj.ts';
import ai from './ai.ts';
import kutubxona from './kutubxona.ts';
import ssenariy from './ssenariy.ts';
import ovoz from './ovoz.ts';
import rasmlar from './rasmlar.ts';
import formatlar from './formatlar.ts';
import paket from './paket.ts';

export { countryNames, isCountryCode } from './davlatlar.ts';

/** One table per subsystem, in the order of the subsystems whose screens show them. */
export const uiTables: ReadonlyArray<Readonly<Record<string, string>>> = [
  qobiq, loyiha, render, montaj, ai, kutubxona, ssenariy, ovoz, rasmlar, formatlar, paket,
];

/** Read only through uiText; exported for the dictionary's own checks. */
export const uiDictionary: ReadonlyMap<string, string> = new Map(
  uiTables.flatMap((table) => Object.entries(table)),
);

export interface UiTextDefaults {
  readonly dastur: string;
  readonly kengaytma: string;
}

export let uiTextDefaults: UiTextDefaults = Object.freeze({ dastur: 'Lumivar', kengaytma: 'Tizmor' });

/** Replaces both application-wide names at once; texts produced earlier keep the old ones. */
export function setUiTextDefaults(dastur: string, kengaytma: string): void {
  uiTextDefaults = Object.freeze({ dastur, kengaytma });
}

/** Every key the dictionary holds. */
export type TextKey =
  | keyof typeof qobiq | keyof typeof loyiha | keyof typeof render | keyof typeof montaj | keyof typeof ai | keyof typeof kutubxona
  | keyof typeof ssenariy | keyof typeof ovoz | keyof typeof rasmlar | keyof typeof formatlar | keyof typeof paket;

/**
 * A key as the compiler can see it: a literal key, or one built from a closed set (`av.h.${holat}`),
 * must be in the dictionary; a key the compiler knows only as open text (`string`, `x.${number}`)
 * is checked when it is looked up.
 */
export type CheckedKey<K extends string> = K extends unknown ? ({} extends Record<K, 1> ? K : K extends TextKey ? K : never) : never;

/** What the compiler shows for a key the dictionary lacks: the keys it lacks. */
export interface MissingTextKey<K extends string> {
  readonly lugatdaYoq: Exclude<K, CheckedKey<K>>;
}

export type UiTextParams = Readonly<Record<string, string | number | null | undefined>>;

const placeholder = /\{([A-Za-z0-9_]+)\}/g;

/**
 * The text of `key` with its placeholders filled: a given value first, then the
 * application-wide `dastur` / `kengaytma`, else the placeholder stays as written.
 * A replacement is never scanned again.
 */
export function uiText<K extends string>(key: [K] extends [CheckedKey<K>] ? K : MissingTextKey<K>, params: UiTextParams = {}): string {
  const text = uiDictionary.get(key as string);
  if (text === undefined) throw new Error(`UI matni yo'q: ${key}`);
  return text.replace(placeholder, (whole: string, name: string) => {
    const value = Object.hasOwn(params, name) ? params[name] : undefined;
    if (value !== undefined && value !== null) return String(value);
    if (name === 'dastur' || name === 'kengaytma') return uiTextDefaults[name];
    return whole;
  });
}
