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

export type UiTextParams = Readonly<Record<string, string | number | null | undefined>>;

const placeholder = /\{([A-Za-z0-9_]+)\}/g;

/**
 * The text of `key` with its placeholders filled: a given value first, then the
 * application-wide `dastur` / `kengaytma`, else the placeholder stays as written.
 * A replacement is never scanned again.
 */
export function uiText(key: string, params: UiTextParams = {}): string {
  const text = uiDictionary.get(key);
  if (text === undefined) throw new Error(`UI matni yo'q: ${key}`);
  return text.replace(placeholder, (whole: string, name: string) => {
    const value = Object.hasOwn(params, name) ? params[name] : undefined;
    if (value !== undefined && value !== null) return String(value);
    if (name === 'dastur' || name === 'kengaytma') return uiTextDefaults[name];
    return whole;
  });
}
