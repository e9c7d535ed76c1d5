// A screen whose code loads the first time it is needed, so the page's start parses only what the
// first screen draws. `oldindan` starts the load ahead (after the first paint), and a screen already
// loaded shows at once.
import { lazy, Suspense, useState, type ComponentType, type ReactElement } from 'react';
import { afterFirstFrame } from '../kopruk/birinchiKadr';

export interface LazyScreen<P> {
  (props: P): ReactElement;
  /** Loads the screen's code; once per screen, shared with the first render. */
  oldindan(): Promise<ComponentType<P>>;
}

export function lazyScreen<P extends object>(yukla: () => Promise<ComponentType<P>>): LazyScreen<P> {
  let yuklanish: Promise<ComponentType<P>> | null = null;
  let yuklangan: ComponentType<P> | null = null;
  const oldindan = () =>
    (yuklanish ??= yukla().then(
      (ekran) => (yuklangan = ekran),
      (xato: unknown) => {
        yuklanish = null; // a failed load is tried again the next time
        throw xato;
      },
    ));
  const Ichki = lazy(async () => ({ default: await oldindan() }));
  const Ekran = (props: P): ReactElement => {
    // Chosen once per mount: switching paths later would mount the screen anew and lose its state.
    const [Tayyor] = useState(() => yuklangan);
    if (Tayyor !== null) return <Tayyor {...props} />;
    return (
      <Suspense fallback={null}>
        <Ichki {...props} />
      </Suspense>
    );
  };
  Ekran.oldindan = oldindan;
  return Ekran;
}

const oldindanYuklashlar: Promise<void>[] = [];

/** Loads the given screens once the page has painted its first frame. */
export function loadAfterFirstPaint(ekranlar: readonly { oldindan(): Promise<unknown> }[]): void {
  oldindanYuklashlar.push(
    new Promise<void>((tugadi) => {
      const yukla = () => void Promise.allSettled(ekranlar.map((e) => e.oldindan())).then(() => tugadi());
      // A module calls this as it loads, before the page's start holds the first frame; by the first
      // animation frame the hold is in place, and parsing the screens' code then waits for the frame.
      requestAnimationFrame(() => void afterFirstFrame().then(() => setTimeout(yukla, 0)));
    }),
  );
}

/** Settles once every screen named so far to load ahead has loaded or failed to. */
export async function loadedAhead(): Promise<void> {
  await Promise.all(oldindanYuklashlar);
}
