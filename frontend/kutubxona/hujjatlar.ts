// Reading and changing the four library documents. More than one page writes them, so a change is
// laid onto the list as it is stored when it is written (an entry added, edited or removed by id),
// based on the version read, never a whole list read earlier.
import {
  invokeKanallarOqi,
  invokeKanallarOqiVersiya,
  invokeKanallarYozAsos,
  invokePersonajlarOqi,
  invokePersonajlarOqiVersiya,
  invokePersonajlarYozAsos,
  invokeShablonlarOqi,
  invokeShablonlarOqiVersiya,
  invokeShablonlarYozAsos,
  invokeUslublarOqi,
  invokeUslublarOqiVersiya,
  invokeUslublarYozAsos,
} from '../kopruk/buyruqlar';
import { changeDocument, type DocumentAccess } from '../kopruk/hujjatlar';
import { uiText, type TextKey } from '../matnlar';
import { type ChannelProfile, channelsDoc, normalizeChannelsDoc } from './kanal';
import { upsertById } from './qiymat';
import { type RecurringCharacter, characterLimit, charactersDoc, normalizeCharactersDoc } from './personaj';
import { type VideoTemplate, normalizeTemplatesDoc, templatesDoc } from './shablon';
import { styleCatalogue } from './tayyorUslublar';
import { type StyleCatalogue, type VisualStyle, normalizeStylesDoc, stylesDoc } from './uslub';

export async function readChannels() {
  return normalizeChannelsDoc(await invokeKanallarOqi());
}

export async function readTemplates() {
  return normalizeTemplatesDoc(await invokeShablonlarOqi());
}

export async function readStyles(catalogue: StyleCatalogue) {
  return normalizeStylesDoc(await invokeUslublarOqi(), catalogue);
}

export async function readCharacters() {
  return normalizeCharactersDoc(await invokePersonajlarOqi());
}

/** A library document as stored: its normalised list, or none and `yangiroq` when a newer program wrote it. */
export interface LibraryList<T> {
  list: T[];
  yangiroq: boolean;
}

/** A library document's name in the texts: "<doc>.buzilgan", "<doc>.yangiroq". */
export type LibraryDocName = 'kanallar' | 'shablonlar' | 'uslublar' | 'personaj';

/** One library document: its versioned read and write, its normaliser and its name in the texts. */
export interface LibraryDocument<T> extends DocumentAccess<LibraryList<T>> {
  doc: LibraryDocName;
  /** The most entries the document keeps, and the sentence that refuses a change adding past them. */
  sigim?: { soni: number; toliq: TextKey };
}

export const channelsDocument: LibraryDocument<ChannelProfile> = {
  doc: 'kanallar',
  kalit: 'kanallar',
  readRaw: invokeKanallarOqiVersiya,
  writeRaw: (v, asos) => invokeKanallarYozAsos(channelsDoc(v.list), asos),
  parse: (q) => {
    const r = normalizeChannelsDoc(q);
    return { list: r.kanallar, yangiroq: r.yangiroq };
  },
};

export const templatesDocument: LibraryDocument<VideoTemplate> = {
  doc: 'shablonlar',
  kalit: 'shablonlar',
  readRaw: invokeShablonlarOqiVersiya,
  writeRaw: (v, asos) => invokeShablonlarYozAsos(templatesDoc(v.list), asos),
  parse: (q) => {
    const r = normalizeTemplatesDoc(q);
    return { list: r.shablonlar, yangiroq: r.yangiroq };
  },
};

/** The styles document, its entries normalised against `catalogue`. */
export function stylesDocument(catalogue: StyleCatalogue): LibraryDocument<VisualStyle> {
  return {
    doc: 'uslublar',
    kalit: 'uslublar',
    readRaw: invokeUslublarOqiVersiya,
    writeRaw: (v, asos) => invokeUslublarYozAsos(stylesDoc(v.list), asos),
    parse: (q) => {
      const r = normalizeStylesDoc(q, catalogue);
      return { list: r.uslublar, yangiroq: r.yangiroq };
    },
  };
}

/** The user's styles document, its entries normalised against the built-in catalogue. */
export const userStylesDocument = stylesDocument(styleCatalogue);

export const charactersDocument: LibraryDocument<RecurringCharacter> = {
  doc: 'personaj',
  sigim: { soni: characterLimit, toliq: 'personaj.toliq' },
  kalit: 'personajlar',
  readRaw: invokePersonajlarOqiVersiya,
  writeRaw: (v, asos) => invokePersonajlarYozAsos(charactersDoc(v.list), asos),
  parse: (q) => {
    const r = normalizeCharactersDoc(q);
    return { list: r.personajlar, yangiroq: r.yangiroq };
  },
};

/** A change of a library list: the list as stored in, the changed list out (the same one: no change) or the sentence why it cannot be made. */
export type LibraryChange<T> = (now: T[]) => T[] | string;

export type LibraryChangeResult<T> =
  | { ok: true; royxat: T[] }
  /** The stored document is a newer program's: nothing was written. */
  | { ok: false; yangiroq: true }
  | { ok: false; yangiroq: false; xato: string };

/**
 * Lays `ozgarish` onto the list as it is stored now, based on the version read (read and laid again
 * when another page wrote meanwhile), and writes it when it changed. A newer program's document is
 * left alone. A failed read or write rejects.
 */
export async function changeLibraryList<T>(hujjat: LibraryDocument<T>, ozgarish: LibraryChange<T>): Promise<LibraryChangeResult<T>> {
  let rad: string | null = null;
  const w = await changeDocument(hujjat, (now) => {
    rad = null;
    if (now.yangiroq) return now;
    const royxat = ozgarish(now.list);
    if (typeof royxat === 'string') {
      rad = royxat;
      return now;
    }
    // A full list takes no new entry: the document would keep only its first ones.
    const sigim = hujjat.sigim;
    if (sigim && royxat.length > sigim.soni && royxat.length > now.list.length) {
      rad = uiText(sigim.toliq, { soni: sigim.soni });
      return now;
    }
    return royxat === now.list ? now : { list: royxat, yangiroq: false };
  });
  if (w.qiymat.yangiroq) return { ok: false, yangiroq: true };
  if (rad !== null) return { ok: false, yangiroq: false, xato: rad };
  return { ok: true, royxat: w.qiymat.list };
}

/** The list with `entry` in the place of the entry of its id, or added at the end. */
export function putEntry<T extends { id: string }>(entry: T): (now: T[]) => T[] {
  return (now) => upsertById(now, entry);
}

/** The list without the entries of `id` (the same list when it has none). */
export function dropEntry<T extends { id: string }>(id: string): (now: T[]) => T[] {
  return (now) => (now.some((e) => e.id === id) ? now.filter((e) => e.id !== id) : now);
}
