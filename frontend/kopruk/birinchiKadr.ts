// The window's first frame. The page's start holds back its first commands and the code it loads
// ahead until that frame is on screen: the host answers commands on the thread that also draws the
// window, and parsing a screen's code holds the page's own thread, so either would keep the first
// frame off the screen while the frame itself needs neither.

/** How long after its first render the page waits for the frame at most (a hidden window draws none). */
export const firstFrameWaitMs = 400;

let kutish: Promise<void> | null = null;
let ochir: (() => void) | null = null;

/** From now on `afterFirstFrame` waits until `firstFrameRendered` has seen the frame drawn. */
export function holdUntilFirstFrame(): void {
  kutish ??= new Promise<void>((r) => (ochir = r));
}

/** The root's first render is in the document: the hold ends once the frame after it has been drawn. */
export function firstFrameRendered(): void {
  const tugat = () => ochir?.();
  // The callback of the second frame runs after the first one was drawn.
  requestAnimationFrame(() => requestAnimationFrame(tugat));
  setTimeout(tugat, firstFrameWaitMs);
}

/** Null while nothing is held (tests, a page without the start), else a promise of the first frame. */
export function firstFrameHold(): Promise<void> | null {
  return kutish;
}

/** Resolves once the first frame is drawn, at once where nothing holds it. */
export function afterFirstFrame(): Promise<void> {
  return kutish ?? Promise.resolve();
}
