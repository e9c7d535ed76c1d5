// A library document as a screen holds it: read on opening and followed while the screen is open
// (a write from this page or another one shows at once); a failed or newer read leaves the list
// empty and locks creating and saving, so the stored file is never replaced. A save or a delete lays
// only its own entry onto the document as it is then.
import { useMemo, useState } from 'react';
import { errorText } from '../kopruk/buyruqlar';
import { readDocument } from '../kopruk/hujjatlar';
import { changeLibraryList, dropEntry, putEntry, type LibraryChange, type LibraryDocName, type LibraryDocument, type LibraryList } from '../kutubxona';
import { uiText, type TextKey } from '../matnlar';
import { useFollowedDocument, type FollowedDocument } from '../ui/useFollowedDocument';

export type DocState<T> =
  | { holat: 'oqilmoqda'; royxat: T[] }
  | { holat: 'tayyor'; royxat: T[] }
  | { holat: 'buzilgan'; royxat: T[]; xato: string }
  | { holat: 'yangiroq'; royxat: T[] };

/** The state of a stored document: its list, or none when a newer program wrote it. */
export function docStateOf<T>(v: LibraryList<T>): DocState<T> {
  return v.yangiroq ? { holat: 'yangiroq', royxat: [] } : { holat: 'tayyor', royxat: v.list };
}

/** The state after a read: its list, or why there is none. */
export async function readDocState<T>(read: () => Promise<LibraryList<T>>): Promise<DocState<T>> {
  try {
    return docStateOf(await read());
  } catch (e) {
    return { holat: 'buzilgan', royxat: [], xato: errorText(e) };
  }
}

/** Whether entries may be created, copied and saved. */
export const canWrite = (state: DocState<unknown>) => state.holat === 'tayyor';

/** The dictionary key and values of the document's state line, or null when it was read cleanly. */
export function docStateText(doc: LibraryDocName, state: DocState<unknown>): [TextKey, Record<string, string>] | null {
  if (state.holat === 'buzilgan') return [`${doc}.buzilgan`, { xato: state.xato }];
  if (state.holat === 'yangiroq') return [`${doc}.yangiroq`, {}];
  return null;
}

/** The state of a followed document. */
export function followedDocState<T>(d: FollowedDocument<LibraryList<T>>): DocState<T> {
  if (d.holat === 'oqilmoqda') return { holat: 'oqilmoqda', royxat: [] };
  if (d.holat === 'xato') return { holat: 'buzilgan', royxat: [], xato: d.xato };
  return docStateOf(d.qiymat);
}

/**
 * The document as the screen shows it: read when the screen opens, then every write of it. The
 * screen's own saves and deletes reach it as writes of the document, like everyone else's.
 */
export function useLibraryDoc<T>(hujjat: LibraryDocument<T>): { state: DocState<T> } {
  const d = useFollowedDocument(hujjat);
  return { state: useMemo(() => followedDocState(d), [d]) };
}

/** A screen's message line: a saved/deleted note or an error. */
export interface Notice {
  matn: string;
  xato: boolean;
}

export type ListChange<T> = { ok: true; royxat: T[] } | { ok: false; xato: string };

/**
 * Lays one change of a library document onto it as it is stored: a newer or unreadable stored one is
 * refused (never written over) with the document's sentence, `change` gives the new list or the
 * reason it cannot, and the list is written based on the version read.
 */
export async function changeStoredList<T>(hujjat: LibraryDocument<T>, change: LibraryChange<T>): Promise<ListChange<T>> {
  try {
    await readDocument(hujjat);
  } catch (e) {
    return { ok: false, xato: uiText(`${hujjat.doc}.buzilgan`, { xato: errorText(e) }) };
  }
  try {
    const r = await changeLibraryList(hujjat, change);
    if (r.ok) return r;
    return { ok: false, xato: r.yangiroq ? uiText(`${hujjat.doc}.yangiroq`) : r.xato };
  } catch (e) {
    return { ok: false, xato: errorText(e) };
  }
}

/**
 * A library list screen's document with saving and deleting its entries: each lays its entry onto
 * the stored list and reports itself in the screen's notice, named by the dictionary keys in `kalitlar`.
 */
export function useLibraryList<T extends { id: string; nom: string }>(hujjat: LibraryDocument<T>, kalitlar: { saqlandi: string; ochirildi: string }) {
  const { state } = useLibraryDoc(hujjat);
  const [xabar, setXabar] = useState<Notice | null>(null);
  /**
   * Puts `kirim` in the place of its id in the stored list; `tekshir` checks it against the list as
   * stored (the sentence why it cannot be saved, or null). Once stored, `yopil` closes the form. The
   * failure's sentence, or null.
   */
  const store = async (kirim: T, yopil: () => void, tekshir: (royxat: readonly T[]) => string | null = () => null): Promise<string | null> => {
    const r = await changeStoredList(hujjat, (now) => tekshir(now) ?? putEntry(kirim)(now));
    if (!r.ok) return r.xato;
    yopil();
    setXabar({ matn: uiText(kalitlar.saqlandi, { nom: kirim.nom }), xato: false });
    return null;
  };
  const remove = async (kirim: T) => {
    const r = await changeStoredList(hujjat, dropEntry<T>(kirim.id));
    setXabar(r.ok ? { matn: uiText(kalitlar.ochirildi, { nom: kirim.nom }), xato: false } : { matn: r.xato, xato: true });
  };
  return { state, xabar, setXabar, store, remove };
}
