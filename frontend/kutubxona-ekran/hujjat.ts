// A library document as a screen holds it: read once on opening; a failed or newer read leaves the
// list empty and locks creating and saving, so the stored file is never replaced.
import { useCallback, useEffect, useState } from 'react';
import { errorText } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { useTirik } from '../ui/useTirik';

export type DocState<T> =
  | { holat: 'oqilmoqda'; royxat: T[] }
  | { holat: 'tayyor'; royxat: T[] }
  | { holat: 'buzilgan'; royxat: T[]; xato: string }
  | { holat: 'yangiroq'; royxat: T[] };

/** The state after a read: its list, or why there is none. */
export async function readDocState<T>(read: () => Promise<{ list: T[]; yangiroq: boolean }>): Promise<DocState<T>> {
  try {
    const { list, yangiroq } = await read();
    return yangiroq ? { holat: 'yangiroq', royxat: [] } : { holat: 'tayyor', royxat: list };
  } catch (e) {
    return { holat: 'buzilgan', royxat: [], xato: errorText(e) };
  }
}

/** Writes a whole list and, once stored, makes it the screen's list: the failure's sentence, or null. */
export async function storeList<T>(write: (royxat: T[]) => Promise<void>, royxat: T[], setList: (royxat: T[]) => void): Promise<string | null> {
  try {
    await write(royxat);
  } catch (e) {
    return errorText(e);
  }
  setList(royxat);
  return null;
}

/** Whether entries may be created, copied and saved. */
export const canWrite = (state: DocState<unknown>) => state.holat === 'tayyor';

/** The dictionary key and values of the document's state line, or null when it was read cleanly. */
export function docStateText(doc: string, state: DocState<unknown>): [string, Record<string, string>] | null {
  if (state.holat === 'buzilgan') return [`${doc}.buzilgan`, { xato: state.xato }];
  if (state.holat === 'yangiroq') return [`${doc}.yangiroq`, {}];
  return null;
}

export function useLibraryDoc<T>(read: () => Promise<{ list: T[]; yangiroq: boolean }>) {
  const [state, setState] = useState<DocState<T>>({ holat: 'oqilmoqda', royxat: [] });
  const tirik = useTirik();
  useEffect(() => {
    void readDocState(read).then((s) => {
      if (tirik.current) setState(s);
    });
    // The document is read once, when the screen opens.
  }, []);
  const setList = useCallback((royxat: T[]) => setState({ holat: 'tayyor', royxat }), []);
  return { state, setList };
}

/** A screen's message line: a saved/deleted note or an error. */
export interface Notice {
  matn: string;
  xato: boolean;
}

export type ListChange<T> = { ok: true; royxat: T[] } | { ok: false; xato: string };

/**
 * Changes one entry of a library document outside its own screen: the document is read afresh, a
 * newer or unreadable stored one is refused (never written over), `change` gives the new list or
 * the reason it cannot, and the list is written.
 */
export async function changeStoredList<T>(
  doc: string,
  read: () => Promise<{ list: T[]; yangiroq: boolean }>,
  write: (royxat: T[]) => Promise<void>,
  change: (royxat: T[]) => T[] | string,
): Promise<ListChange<T>> {
  const state = await readDocState(read);
  const refused = docStateText(doc, state);
  if (refused !== null) return { ok: false, xato: uiText(...refused) };
  const royxat = change(state.royxat);
  if (typeof royxat === 'string') return { ok: false, xato: royxat };
  try {
    await write(royxat);
  } catch (e) {
    return { ok: false, xato: errorText(e) };
  }
  return { ok: true, royxat };
}

/**
 * A library list screen's document with saving and deleting its entries: each stores the whole list
 * and reports itself in the screen's notice, named by the dictionary keys in `kalitlar`.
 */
export function useLibraryList<T extends { id: string; nom: string }>(
  read: () => Promise<{ list: T[]; yangiroq: boolean }>,
  write: (royxat: T[]) => Promise<void>,
  kalitlar: { saqlandi: string; ochirildi: string },
) {
  const { state, setList } = useLibraryDoc(read);
  const [xabar, setXabar] = useState<Notice | null>(null);
  /** Stores `royxat`, which holds the saved entry; once stored, `yopil` closes the form. The failure's sentence, or null. */
  const store = async (kirim: T, royxat: T[], yopil: () => void): Promise<string | null> => {
    const xato = await storeList(write, royxat, setList);
    if (xato !== null) return xato;
    yopil();
    setXabar({ matn: uiText(kalitlar.saqlandi, { nom: kirim.nom }), xato: false });
    return null;
  };
  const remove = async (kirim: T) => {
    const xato = await storeList(write, state.royxat.filter((x) => x.id !== kirim.id), setList);
    setXabar(xato === null ? { matn: uiText(kalitlar.ochirildi, { nom: kirim.nom }), xato: false } : { matn: xato, xato: true });
  };
  return { state, setList, xabar, setXabar, store, remove };
}
