// A studio's work document is written by its screen and by its AI jobs, in this page and in others.
// Each write merges the writer's change since the version it started from into the document as it is
// stored now, so what was written meanwhile stays.

import { watchDocument, type DocumentAccess } from '../kopruk/hujjatlar';
import { changeWorkText, workDocument } from '../kopruk/ishHujjati';
import { changeBetween, mergeDocuments, type ConflictPath } from '../project/birlashtirish';
import { contentBase, draftDocumentName, putDraft, type DraftKind, type DraftTur } from '../ui/qoralama';

/** How a studio's work document is read and written. */
export interface JobDocCodec<D> {
  nom: string;
  parse(matn: string | null): { ish: D | null; yangiroq: boolean };
  serialize(doc: D): string;
  /** The sentence when the document holds more entries than it keeps, else null. */
  toliq?(doc: D): string | null;
}

/**
 * Merges the change from `base` to `mine` into the stored document as it is (what another page changed
 * meanwhile stays); without a base, or without a stored one, `mine` is written only where none is.
 * A merge past the document's cap is refused with its sentence.
 * A newer program's document is left alone.
 */
export async function layJobDoc<D extends object>(papka: string, c: JobDocCodec<D>, base: D | null, mine: D): Promise<void> {
  await changeWorkText(papka, c.nom, (matn) => mergeJobText(c, base, mine, matn));
}

/** The stored text `matn` with the change from `base` to `mine` merged in (see `layJobDoc`); throws the cap's sentence. */
export function mergeJobText<D extends object>(c: JobDocCodec<D>, base: D | null, mine: D, matn: string | null): string | null {
  const now = c.parse(matn);
  if (now.yangiroq) return matn;
  if (now.ish === null) return c.serialize(mine);
  if (base === null) return matn;
  const merged = mergeDocuments(base, mine, now.ish);
  // Past its cap the document would drop entries unsaid: the write is refused with the sentence.
  const full = c.toliq?.(merged) ?? null;
  if (full !== null && c.toliq?.(now.ish) === null) throw new Error(full);
  const text = c.serialize(merged);
  return text === c.serialize(now.ish) ? matn : text;
}

/**
 * The drafts of a studio's work document: the change from the draft's base laid onto the document as
 * stored where it still holds the base, item by item and field by field; a place changed since keeps
 * the stored value. A newer program's document, or a change past the document's cap, is refused.
 */
export function jobDocDraftKind<D extends object>(c: JobDocCodec<D>): DraftKind {
  return {
    access: ({ papka }) => workDocument(papka!, c.nom) as DocumentAccess<unknown>,
    lay: (base, mine, stored, notLaid) => {
      const matn = stored as string | null;
      const now = c.parse(matn);
      if (now.yangiroq) throw new Error('qoralama');
      if (now.ish === null) return c.serialize(mine as D);
      const laid = (changeBetween(base, mine)?.lay(now.ish, notLaid as ConflictPath[]) ?? now.ish) as D;
      if (c.toliq?.(laid) != null && c.toliq?.(now.ish) === null) throw new Error('qoralama');
      const text = c.serialize(laid);
      return text === c.serialize(now.ish) ? matn : text;
    },
  };
}

/** Puts what the studio has not written (`ScreenEdits.pending`: the edits and the document they were made on) as a draft of its work document, at once. */
export function putJobDraft<D extends object>(tur: DraftTur, papka: string, c: JobDocCodec<D>, pending: { base: D; doc: D } | null): void {
  if (pending !== null) putDraft({ tur, args: { papka }, nom: draftDocumentName(papka, c.nom), asos: contentBase, base: pending.base, mine: pending.doc });
}

/** The document as the codec's reader gives it back once stored (texts trimmed, cut to their limits). */
export function readBack<D extends object>(c: JobDocCodec<D>, doc: D): D {
  return c.parse(c.serialize(doc)).ish ?? doc;
}

/** Follows the work document's writes from this page and from others: `deliver` gets each stored document the screen does not hold yet. */
export function watchJobDoc<D extends object>(papka: string, c: JobDocCodec<D>, deliver: (doc: D) => void): () => void {
  const w = watchDocument(workDocument(papka, c.nom), (matn) => {
    const r = c.parse(matn);
    if (r.ish !== null && !r.yangiroq) deliver(r.ish);
  });
  return () => w.stop();
}

/**
 * A studio screen's edits to its work document. They wait `delay` ms after the last one (or a
 * `flush`) and are written as one change, one write at a time: edits made while a write is on the way
 * wait for it. A document stored meanwhile (`heard`) gets the edits on their way and the waiting ones
 * laid onto it, and that is what the screen shows.
 *
 * The screen shows what its user typed; the document holds it as its reader reads it back (`asRead`:
 * texts trimmed, cut to their limits). Edits are written as read, and a stored document changes what
 * the screen shows only where it differs from the screen's own text as read: the echo of the
 * screen's own write never takes a space or a line break out of a field being typed in.
 */
export class ScreenEdits<D extends object> {
  private waiting: { base: D; doc: D } | null = null;
  /** The edits whose write is on its way. */
  private sending: { base: D; doc: D } | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private writing: Promise<boolean> | null = null;
  private leaveRefused = false;

  constructor(
    private readonly o: {
      write: (base: D, mine: D) => Promise<void>;
      show: (doc: D) => void;
      failed: (e: unknown) => void;
      delay: number;
      /** The document as its reader gives it back once stored. */
      asRead: (doc: D) => D;
      /** The document the screen shows now (null before it has one). */
      shown: () => D | null;
    },
  ) {}

  /** An edit from `before`, the document shown, to `after`. */
  edit(before: D, after: D): void {
    this.waiting = { base: this.waiting?.base ?? before, doc: after };
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => void this.flush(), this.o.delay);
  }

  /** Writes what waits; once every edit made so far is written or its write failed, answers whether all were written. */
  flush(): Promise<boolean> {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    if (this.writing) return this.writing.then(async (ok) => (await this.flush()) && ok);
    const w = this.waiting;
    if (w === null) return Promise.resolve(true);
    this.waiting = null;
    this.sending = w;
    const writing = this.o.write(this.o.asRead(w.base), this.o.asRead(w.doc)).then(
      () => true,
      (e: unknown) => {
        // Not written: the edits wait again, under those made meanwhile, for the next edit or flush.
        this.waiting = { base: w.base, doc: this.waiting?.doc ?? w.doc };
        this.o.failed(e);
        return false;
      },
    );
    this.writing = writing.finally(() => {
      if (this.writing !== tail) return;
      this.writing = null;
      this.sending = null;
    });
    const tail = this.writing;
    return tail;
  }

  /**
   * Leaves the screen once its edits are written. When they cannot be, the first call stays (the
   * failure says why) and a later one leaves without them.
   */
  async leave(go: () => void): Promise<void> {
    if ((await this.flush()) || this.leaveRefused) return go();
    this.leaveRefused = true;
  }

  /** The edits not known to be written, as read: based on the document they were made on; null when none. */
  pending(): { base: D; doc: D } | null {
    const base = this.sending?.base ?? this.waiting?.base;
    const doc = this.waiting?.doc ?? this.sending?.doc;
    return base === undefined || doc === undefined ? null : { base: this.o.asRead(base), doc: this.o.asRead(doc) };
  }

  /** A document stored from anywhere (this screen's own writes too): the screen shows it with the waiting edits. */
  heard(now: D): void {
    const read = this.o.asRead;
    // A document stored before the write on its way lacks its edits: they stay where nobody changed the
    // place since (the write's own document already holds them, its renamed items too).
    const s = this.sending;
    const held = s === null ? now : ((changeBetween(read(s.base), read(s.doc))?.lay(now) as D | undefined) ?? now);
    const w = this.waiting;
    const merged = w === null ? held : mergeDocuments(read(w.base), read(w.doc), held);
    // The screen keeps its own text wherever the document holds that text as read; a place that
    // differs was changed by another writer and shows that writer's value.
    const own = w?.doc ?? this.o.shown();
    const shown = own === null ? merged : ((changeBetween(read(own), merged)?.layOver(own) as D | undefined) ?? own);
    if (w !== null) this.waiting = { base: held, doc: shown };
    this.o.show(shown);
  }
}
