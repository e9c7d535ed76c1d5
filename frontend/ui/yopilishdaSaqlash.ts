// What each open screen would write on being left, written at once when its window closes. A screen
// whose saves wait (the editor's autosave, the publishing windows, the studios, the script screen)
// registers its flush for as long as it is open; a field that commits only when left is left first.
import { useEffect, useRef } from 'react';
import { invokeCommand, isDesktopShell, listenEvent } from '../kopruk/kopruk';

/** Writes what the screen holds now; settles once those writes have ended. */
export type CloseFlush = () => Promise<unknown> | void;

const flushes = new Set<{ flush: CloseFlush }>();

/** Registers a flush; the returned operation takes it off again. */
export function registerCloseFlush(flush: CloseFlush): () => void {
  const entry = { flush };
  flushes.add(entry);
  return () => {
    flushes.delete(entry);
  };
}

/** Registers the screen's latest flush for as long as the component is mounted. */
export function useCloseFlush(flush: CloseFlush): void {
  const latest = useRef(flush);
  latest.current = flush;
  useEffect(() => registerCloseFlush(() => latest.current()), []);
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
 * The window is closing: the host asks the page to write what its screens hold and closes once the
 * page says it has (or its wait's bound has passed). A page unloaded another way (a plain browser)
 * starts the same writes, as far as it gets before it goes.
 */
export function saveOnWindowClose(): void {
  window.addEventListener('pagehide', () => void flushOpenScreens());
  if (!isDesktopShell()) return;
  // Without a connection the host has no page to wait for: it closes the window at once.
  listenEvent('oyna:yopilmoqda', () => {
    void flushOpenScreens().finally(() => invokeCommand('oyna:yopishga_tayyor').catch(() => {}));
  }).catch(() => {});
}
