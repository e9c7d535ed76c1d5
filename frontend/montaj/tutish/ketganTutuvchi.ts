// The hold moves only after the holder's last edit. While an editor holds a project its page keeps a
// mark of it in the origin's local storage; a page that goes holding leaves the mark, set as gone once
// its last draft is put (the storage keeps one page's writes in order, so the draft is there by then).
// The editor that takes the hold next lays that page's draft of the project before it reads it, so its
// history starts after the gone holder's last edit.
import { layGoneDraftsOf, pageLives, thisPage, type DraftKind, type DraftOutcome, type DraftStorage } from '../../ui/qoralama';

const markPrefix = 'lumivar.tutuvchi.';

/** How long a taker waits for a holder's page that is going (its mark still up, its page alive). */
export const goingHolderWaitMs = 5000;
/** How long a taker waits for a gone holder's last draft once its page is gone without saying so. */
export const lastDraftWaitMs = 1000;
const pollMs = 100;

interface HolderMark {
  sahifa: string;
  tutuvchi: string;
  ketdi?: boolean;
}

function storage(): DraftStorage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

function readMark(s: DraftStorage, papka: string): HolderMark | null {
  try {
    const m = JSON.parse(s.getItem(markPrefix + papka) ?? 'null') as HolderMark | null;
    return typeof m?.sahifa === 'string' && typeof m.tutuvchi === 'string' ? m : null;
  } catch {
    return null;
  }
}

function write(s: DraftStorage, papka: string, m: HolderMark): void {
  try {
    s.setItem(markPrefix + papka, JSON.stringify(m));
  } catch {
    // Past the quota: the taker then lays what drafts it finds, without waiting.
  }
}

/** This page's editor `tutuvchi` holds the project of `papka`. */
export function markHolding(papka: string, tutuvchi: string, s: DraftStorage | null = storage()): void {
  if (s !== null) write(s, papka, { sahifa: thisPage(), tutuvchi });
}

/** The page is going while its editor holds: its last draft is put (call after putting it). */
export function markGone(papka: string, tutuvchi: string, s: DraftStorage | null = storage()): void {
  if (s !== null) write(s, papka, { sahifa: thisPage(), tutuvchi, ketdi: true });
}

/** The editor let go (or lost its hold) while its page lives: nothing of it is left to lay. */
export function unmarkHolding(papka: string, tutuvchi: string, s: DraftStorage | null = storage()): void {
  const m = s === null ? null : readMark(s, papka);
  if (m !== null && m.sahifa === thisPage() && m.tutuvchi === tutuvchi) s!.removeItem(markPrefix + papka);
}

export interface TakeOverDeps {
  s?: DraftStorage | null;
  lives?: (page: string) => Promise<boolean>;
  sleep?: (ms: number) => Promise<void>;
}

const same = (a: HolderMark | null, b: HolderMark) => a !== null && a.sahifa === b.sahifa && a.tutuvchi === b.tutuvchi;

/**
 * The editor `tutuvchi` now holds the project of `papka`: when another page's editor held it and that
 * page went (or is going) without letting go, its draft of the project is laid first, waited for a few
 * seconds while the page is still going. Answers what became of the drafts laid (none: nothing was left).
 */
export async function layGoneHoldersEdit(papka: string, tutuvchi: string, kind: () => Promise<DraftKind>, d: TakeOverDeps = {}): Promise<DraftOutcome[]> {
  const s = d.s === undefined ? storage() : d.s;
  const lives = d.lives ?? pageLives;
  const sleep = d.sleep ?? ((ms: number) => new Promise<void>((tayyor) => setTimeout(tayyor, ms)));
  const first = s === null ? null : readMark(s, papka);
  if (s === null || first === null || first.tutuvchi === tutuvchi || first.sahifa === thisPage()) return [];
  // Until the mark says the page went, its page is gone and a moment has passed, or the mark is taken
  // away (the holder let go while alive).
  let goneFor = 0;
  for (let waited = 0; waited < goingHolderWaitMs; waited += pollMs) {
    const m = readMark(s, papka);
    if (!same(m, first)) return [];
    if (m!.ketdi) break;
    if (!(await lives(first.sahifa))) {
      if (goneFor >= lastDraftWaitMs) break;
      goneFor += pollMs;
    }
    await sleep(pollMs);
  }
  const m = readMark(s, papka);
  if (!same(m, first)) return [];
  // A page alive past the bound keeps its drafts: they are its own to write.
  if (!m!.ketdi && (await lives(first.sahifa))) return [];
  const out = await layGoneDraftsOf('loyiha', { papka }, await kind(), first.sahifa, s);
  if (same(readMark(s, papka), first)) s.removeItem(markPrefix + papka);
  return out;
}
