// A screen whose code loads the first time it is needed, so the page's start parses only what the
// first screen draws. `oldindan` starts the load ahead (after the first paint), and a screen already
// loaded shows at once.
import { lazy, Suspense, type ComponentType, type ReactElement } from 'react';
import { afterFirstFrame } from '../kopruk/birinchiKadr';

export interface LazyScreen<P> {
  (props: P): ReactElement;
  /** Loads the screen's code; once per screen, shared with the first render. */
  oldindan(): Promise<ComponentType<P>>;
}

export function lazyScreen<P extends object>(yukla: () => Promise<ComponentType<P>>): LazyScreen<P> {
  let yuklanish: Promise<ComponentType<P>> | null = null;
  const oldindan = () =>
    (yuklanish ??= yukla().catch((xato: unknown) => {
      yuklanish = null; // a failed load is tried again the next time
      throw xato;
    }));
  const Ichki = lazy(async () => ({ default: await oldindan() }));
  const Ekran = (props: P): ReactElement => (
    <Suspense fallback={null}>
      <Ichki {...props} />
    </Suspense>
  );
  Ekran.oldindan = oldindan;
  return Ekran;
}

/** Loads the given screens once the page has painted its first frame. */
export function loadAfterFirstPaint(ekranlar: readonly { oldindan(): Promise<unknown> }[]): void {
  const yukla = () => {
    for (const e of ekranlar) void e.oldindan().catch(() => {});
  };
  // A module calls this as it loads, before the page's start holds the first frame; by the first
  // animation frame the hold is in place, and parsing the screens' code then waits for the frame.
  requestAnimationFrame(() => void afterFirstFrame().then(() => setTimeout(yukla, 0)));
}
