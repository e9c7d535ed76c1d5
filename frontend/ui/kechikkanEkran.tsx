// A screen whose code loads the first time it is needed, so the page's start parses only what the
// first screen draws. `oldindan` starts the load ahead (after the first paint), and a screen already
// loaded shows at once.
import { lazy, Suspense, type ComponentType, type ReactElement } from 'react';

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
  requestAnimationFrame(() =>
    setTimeout(() => {
      for (const e of ekranlar) void e.oldindan().catch(() => {});
    }, 0),
  );
}
