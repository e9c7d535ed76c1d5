// A library form saves only on its button: what was typed in it and not saved when its page went is
// kept for the form, never written by itself. The list opens the form with that entry again, marked as
// not saved, and the file changes only when the user saves it.
import { useEffect, useLayoutEffect, useRef } from 'react';
import type { LibraryDocName } from '../kutubxona';
import { sameContent } from '../project/tenglik';
import { putFormEntry, takeFormEntry } from '../ui/qoralama';
import { useCloseFlush } from '../ui/yopilishdaSaqlash';

interface Entry {
  id: string;
}

const formName = (doc: LibraryDocName) => `kutubxona/${doc}`;

// The entries given back to their forms, by document: the base the form opened with then, and the entry's id.
const givenBack = new Map<LibraryDocName, { base: Entry; id: string }>();

/** Once the list is read (`tayyor`), opens the form with the entry a page that went left unsaved, if any. */
export function useUnsavedLibraryEntry<E extends Entry>(doc: LibraryDocName, tayyor: boolean, open: (entry: E) => void): void {
  useEffect(() => {
    if (!tayyor) return;
    const e = takeFormEntry<E>(formName(doc));
    if (e === null || typeof e.mine?.id !== 'string') return;
    givenBack.set(doc, { base: e.base, id: e.mine.id });
    open(e.mine);
    // Only the list's first reading gives an entry back.
  }, [doc, tayyor]);
}

/**
 * Keeps the form's entry when its page goes: `base` is the entry the form opened with, `mine` the one
 * typed (null: a form whose entry cannot be saved, a built-in one). Answers whether the form holds an
 * entry given back unsaved, which the form marks.
 */
export function useLibraryFormDraft(doc: LibraryDocName, base: Entry, mine: Entry | null, _yangi: boolean): boolean {
  const back = givenBack.get(doc);
  const unsaved = back !== undefined && mine !== null && mine.id === back.id;
  const from = unsaved ? back.base : base;
  // A form closed by its save stays registered until the passive effects run, which a page going at
  // once can come before: only a form still on screen keeps its entry.
  const shown = useRef(true);
  useLayoutEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);
  // Kept as the page goes and as its window closes; nothing is written.
  const keep = () => {
    if (shown.current) putFormEntry(formName(doc), mine === null || sameContent(from, mine) ? null : { base: from, mine });
  };
  useCloseFlush(keep, keep);
  useEffect(
    () => () => {
      givenBack.delete(doc);
    },
    [doc],
  );
  return unsaved;
}
