// What each open screen would write on being left, written at once when its window closes. A screen
// whose saves wait (the editor's autosave, the publishing windows, the studios, the script screen)
// registers its flush for as long as it is open; a field that commits only when left is left first.
import { useEffect, useRef } from 'react';
import { invokeCommand, isDesktopShell, listenEvent, setPageGoing } from '../kopruk/kopruk';
import { holdPageLock, takeBackOwnDrafts } from './qoralama';

/** Writes what the screen holds now; settles once those writes have ended. */
export type CloseFlush = () => Promise<unknown> | void;
/** Sends at once what the screen holds, for a page that is going and hears no answer. */
export type LeaveWrite = () => void;

const flushes = new Set<{ flush: CloseFlush; leave?: LeaveWrite }>();

/**
 * Registers a flush, and the screen's write for a page that is going when its flush would wait for an
 * answer on the way; the returned operation takes them off again.
 */
export function registerCloseFlush(flush: CloseFlush, leave?: LeaveWrite): () => void {
  const entry = { flush, leave };
  flushes.add(entry);
  return () => {
    flushes.delete(entry);
  };
}

/** Registers the screen's latest flush (and leave write) for as long as the component is mounted. */
export function useCloseFlush(flush: CloseFlush, leave?: LeaveWrite): void {
  const latest = useRef({ flush, leave });
  latest.current = { flush, leave };
  useEffect(
    () =>
      registerCloseFlush(
        () => latest.current.flush(),
        () => (latest.current.leave ?? latest.current.flush)(),
      ),
    [],
  );
}

const nextTask = (): Promise<void> => new Promise((tayyor) => setTimeout(tayyor, 0));

/**
 * Leaves the field being typed in (its change commits), lets the page take that change in, then runs
 * every registered flush at once and settles when all of them have, whether they wrote or failed.
 */
export async function flushOpenScreens(): Promise<void> {
  const faol = document.activeElement;
  if (faol instanceof HTMLElement && faol !== document.body) faol.blur();
  await nextTask();
  await Promise.allSettled([...flushes].map(({ flush }) => Promise.resolve().then(flush)));
}

/**
 * The page is going (a reload, a closed tab or window): nothing it starts now may wait for a task or an
 * answer. The field being typed in is left (its change commits in the same turn), and each screen
 * sends its writes by requests the browser keeps alive after the page has gone.
 */
export function writeOnLeaving(): void {
  setPageGoing(true);
  const faol = document.activeElement;
  if (faol instanceof HTMLElement && faol !== document.body) faol.blur();
  for (const { flush, leave } of [...flushes]) {
    try {
      void Promise.resolve((leave ?? flush)()).catch(() => undefined);
    } catch {
      // One screen's failure keeps none of the others from writing.
    }
  }
}

/**
 * The window is closing: the host asks the page to write what its screens hold and closes once the
 * page says it has (or its wait's bound has passed); the program's exit asks the same of every page.
 * A page that goes unasked sends the same writes as it goes.
 */
export function saveOnWindowClose(): void {
  holdPageLock();
  window.addEventListener('pagehide', writeOnLeaving);
  // Back from the back-forward cache: the page stays after all.
  window.addEventListener('pageshow', (e) => {
    if (!e.persisted) return;
    setPageGoing(false);
    takeBackOwnDrafts();
  });
  if (!isDesktopShell()) return;
  // Without a connection the host has no page to wait for: it closes the window at once.
  listenEvent('oyna:yopilmoqda', () => {
    void flushOpenScreens().finally(() => invokeCommand('oyna:yopishga_tayyor').catch(() => {}));
  }).catch(() => {});
}

/**
 * Keeps `put` as the page's leave write until `write` settles: a change started and not landed when
 * the page goes is put as a draft for the next page. A window that closes waits for the write.
 */
export function keepUntilLanded<T>(write: Promise<T>, put: LeaveWrite): Promise<T> {
  const settled = write.then(
    () => undefined,
    () => undefined,
  );
  const off = registerCloseFlush(() => settled, put);
  void settled.then(off);
  return write;
}
