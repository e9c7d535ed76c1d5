// Documents that more than one view, job or page writes. The host keeps a version of each (a short
// digest of its stored bytes): a write names the version it was based on and is refused when the
// stored document has moved on, and every page hears every write through one event. Here: the
// read with its version, the change laid onto the document as it is now (read fresh, retried when
// refused), one queue per document within the page, and watches that hear the document's writes
// from this page and from every other page from the moment they read it.
import { listenEvent } from './kopruk';

/** The host's rejection of a write whose base is no longer the stored document. */
export const staleBaseRejection = "Hujjat o'qilgandan keyin boshqa joyda o'zgardi: qayta o'qib yozing.";
/** The host's event after every write of such a document: {yol, versiya}. */
export const documentWrittenEvent = 'hujjat-yozildi';

/** How many times a refused write is laid again on a fresh read before the refusal is reported. */
export const writeAttempts = 5;

/** A document as stored: its value, its version ("" for none) and the host's path for it. */
export interface Stored<T> {
  qiymat: T;
  versiya: string;
  yol: string;
}

/** One document: its key in the page and its host commands, the versioned read and write. */
export interface DocumentAccess<T> {
  /** The writes of one key go one after another within the page. */
  kalit: string;
  /** The read command's answer with its version: call the read with `versiya: true`. */
  readRaw(): Promise<unknown>;
  /**
   * The write command's answer with the new version: call the write with `asos`, and with `qoy` when
   * given (the editing hold it lets go once handled).
   */
  writeRaw(qiymat: T, asos: string, qoy?: string): Promise<unknown>;
  /** The stored value as the page uses it; throws the sentence that says why it cannot be used. */
  parse(qiymat: unknown): T;
}

/** A change of a document: the value as it is now in, the changed one out (the same one: no change). */
/** A change of the document as stored (`versiya`: the version it was read at). */
export type DocumentChange<T> = (now: T, versiya?: string) => T;

export interface DocumentWritten<T> {
  kalit: string;
  yol: string;
  /** The value the change was laid onto. */
  oldin: T;
  /** The value as written (`oldin` when nothing changed: then nothing was written). */
  qiymat: T;
  versiya: string;
  /** The change itself, when the write came from changeDocument. */
  ozgarish?: DocumentChange<T>;
}

/** The host's sentences for a document it could not read, and for one it could not write: "{file} …: {why}". */
const unreadable = /^(.+?) faylini o'qib bo'lmadi: ([\s\S]*)$/;
const unwritable = (fayl: string, sabab: string) => `${fayl} faylini yozib bo'lmadi: ${sabab}`;

/**
 * A change's read of the document is part of its write: the host's refusal to read it (the file
 * held by another program, not readable) is reported as the write's failure, in the host's write sentence.
 */
export function asWriteFailure(xato: unknown): unknown {
  const matn = typeof xato === 'string' ? xato : xato instanceof Error ? xato.message : null;
  const m = matn === null ? null : unreadable.exec(matn);
  if (m === null) return xato;
  const yozilmadi = unwritable(m[1]!, m[2]!);
  return typeof xato === 'string' ? yozilmadi : new Error(yozilmadi);
}

/** Whether a rejection is the host's refusal of an outdated base. */
export function isStaleBase(xato: unknown): boolean {
  return xato === staleBaseRejection || (xato instanceof Error && xato.message === staleBaseRejection);
}

function envelope(javob: unknown): { qiymat: unknown; versiya: string; yol: string } {
  if (typeof javob === 'object' && javob !== null && !Array.isArray(javob)) {
    const { qiymat, versiya, yol } = javob as Record<string, unknown>;
    if (typeof versiya === 'string' && typeof yol === 'string') return { qiymat, versiya, yol };
  }
  throw new Error(`Hujjat versiyasi kelmadi: ${String(javob).slice(0, 80)}`);
}

/** Reads the document with its version. */
export async function readDocument<T>(kirish: DocumentAccess<T>): Promise<Stored<T>> {
  const e = envelope(await kirish.readRaw());
  return { qiymat: kirish.parse(e.qiymat), versiya: e.versiya, yol: e.yol };
}

// ---- the queue of each document within the page ----

const queues = new Map<string, Promise<unknown>>();

/** Runs `task` after the earlier tasks of the same document in this page, whatever they ended with. */
export function withDocument<R>(kalit: string, task: () => Promise<R>): Promise<R> {
  const before = queues.get(kalit) ?? Promise.resolve();
  const run = before.then(task, task);
  const tail = run.catch(() => undefined);
  queues.set(kalit, tail);
  void tail.then(() => {
    if (queues.get(kalit) === tail) queues.delete(kalit);
  });
  return run;
}

// ---- who hears the writes ----

type Listener<T> = (w: DocumentWritten<T>) => void;

interface Watcher {
  kalit: string;
  yol: string | null;
  /** The version whose value the watcher holds; null before its first read. */
  known: string | null;
  deliver: (qiymat: unknown, versiya: string) => void;
  kirish: DocumentAccess<unknown>;
  stopped: boolean;
}

const listeners = new Map<string, Set<Listener<unknown>>>();
const watchers = new Set<Watcher>();

/** Hears every write of the document of `kalit` made in this page; answers the function that stops. */
export function onDocumentWritten<T>(kalit: string, f: Listener<T>): () => void {
  let set = listeners.get(kalit);
  if (!set) listeners.set(kalit, (set = new Set()));
  set.add(f as Listener<unknown>);
  return () => {
    set.delete(f as Listener<unknown>);
    if (set.size === 0 && listeners.get(kalit) === set) listeners.delete(kalit);
  };
}

function safely(f: () => void): void {
  try {
    f();
  } catch {
    // A view's failure to show a change does not undo the write.
  }
}

/** Tells this page's watchers and listeners of a write made in this page (`from`: the writing watch). */
function announce<T>(w: DocumentWritten<T>, from: Watcher | null): void {
  for (const v of [...watchers]) {
    if (v.stopped || v.yol !== w.yol) continue;
    if (v === from) {
      v.known = w.versiya;
      continue;
    }
    if (v.known === w.versiya) continue;
    v.known = w.versiya;
    safely(() => v.deliver(w.qiymat, w.versiya));
  }
  for (const f of [...(listeners.get(w.kalit) ?? [])]) safely(() => f(w as DocumentWritten<unknown>));
}

// Events of writes heard since the subscription, by path: the last version and its number, so that a
// watch that reads after subscribing can tell whether a write landed while its read was on the way.
const heard = new Map<string, { versiya: string; n: number }>();
let heardCount = 0;
let subscription: Promise<void> | null = null;

function subscribe(): Promise<void> {
  subscription ??= listenEvent<unknown>(documentWrittenEvent, (yuk) => {
    if (typeof yuk !== 'object' || yuk === null) return;
    const { yol, versiya } = yuk as Record<string, unknown>;
    if (typeof yol !== 'string' || typeof versiya !== 'string') return;
    heard.set(yol, { versiya, n: ++heardCount });
    for (const v of [...watchers]) if (v.yol === yol) check(v, versiya);
  }, () => {
    // The connection dropped and the writes made meanwhile went unheard: every watch reads afresh.
    for (const v of [...watchers]) check(v, null);
  }).then(
    () => undefined,
    () => {
      // Without the event the page still hears its own writes; a later watch tries again.
      subscription = null;
    },
  );
  return subscription;
}

/** After an event: once the document's earlier tasks are done, a version the watcher does not hold is read and delivered. */
function check(v: Watcher, versiya: string | null): void {
  if (versiya !== null && v.known === versiya) return;
  void withDocument(v.kalit, async () => {
    if (v.stopped || (versiya !== null && v.known === versiya)) return;
    const fresh = await readDocument(v.kirish);
    if (v.stopped || fresh.versiya === v.known) return;
    v.known = fresh.versiya;
    v.yol = fresh.yol;
    safely(() => v.deliver(fresh.qiymat, fresh.versiya));
  }).catch(() => undefined);
}

// ---- writing ----

async function writeAt<T>(kirish: DocumentAccess<T>, qiymat: T, asos: string, qoy?: string): Promise<{ versiya: string; yol: string }> {
  const e = envelope(await (qoy === undefined ? kirish.writeRaw(qiymat, asos) : kirish.writeRaw(qiymat, asos, qoy)));
  return { versiya: e.versiya, yol: e.yol };
}

/**
 * Lays `ozgarish` onto the document as it is when the earlier writes of the page are done, writes it
 * based on the version it read, and when another page wrote meanwhile reads again and lays the change
 * again (at most `writeAttempts` times). Tells this page's watchers and listeners.
 */
export function changeDocument<T>(kirish: DocumentAccess<T>, ozgarish: DocumentChange<T>): Promise<DocumentWritten<T>> {
  return withDocument(kirish.kalit, async () => {
    for (let urinish = 1; ; urinish++) {
      const now = await readDocument(kirish).catch((xato: unknown) => {
        throw asWriteFailure(xato);
      });
      const qiymat = ozgarish(now.qiymat, now.versiya);
      const w: DocumentWritten<T> = { kalit: kirish.kalit, yol: now.yol, oldin: now.qiymat, qiymat, versiya: now.versiya, ozgarish };
      if (qiymat === now.qiymat) return w;
      try {
        const yozildi = await writeAt(kirish, qiymat, now.versiya);
        const out = { ...w, versiya: yozildi.versiya, yol: yozildi.yol };
        announce(out, null);
        return out;
      } catch (xato) {
        if (!isStaleBase(xato) || urinish >= writeAttempts) throw xato;
      }
    }
  });
}

/** A view's hold on a document: it hears every write and saves its own copy based on what it holds. */
export interface DocumentWatch<T> {
  /** Settles once the watch has read the document (and delivered it when it was newer). */
  ready: Promise<void>;
  /** The version the view holds (null before the first read). */
  known(): string | null;
  /**
   * Writes the view's copy (`current()` at the moment of writing) based on the version it holds. When
   * the stored document moved on, the newer one is read and delivered first (the view lays it into its
   * copy) and the write is tried again, at most `writeAttempts` times. Answers the written version.
   */
  save(current: () => T): Promise<string>;
  /**
   * Sends the write of `qiymat` at once, based on the version the view holds, past the document's
   * queue: for a page that is going and can wait for no answer. A write of the view still under way
   * was based on that version too, so at most one of them lands. False when the view holds none yet.
   */
  saveNow(qiymat: T, qoy?: string): boolean;
  /** Reads the document after its earlier tasks and delivers it, whether or not its version moved. */
  refresh(): Promise<void>;
  stop(): void;
}

/**
 * Watches the document: `deliver` gets every stored value the view does not hold yet, written in this
 * page by others or in any other page. The subscription comes before the first read, so no write is
 * missed between them. `known` is the version of the value the view holds already, when it knows it;
 * without it the first read is delivered. `failed` hears why the first read failed.
 */
export function watchDocument<T>(
  kirish: DocumentAccess<T>,
  deliver: (qiymat: T, versiya: string) => void,
  known: string | null = null,
  failed?: (xato: unknown) => void,
): DocumentWatch<T> {
  const v: Watcher = {
    kalit: kirish.kalit,
    yol: null,
    known,
    deliver: deliver as (q: unknown, versiya: string) => void,
    kirish: kirish as DocumentAccess<unknown>,
    stopped: false,
  };
  watchers.add(v);
  const ready = (async () => {
    await subscribe();
    const from = heardCount;
    await withDocument(kirish.kalit, async () => {
      if (v.stopped) return;
      const fresh = await readDocument(kirish);
      v.yol = fresh.yol;
      if (v.stopped || fresh.versiya === v.known) return;
      v.known = fresh.versiya;
      safely(() => deliver(fresh.qiymat, fresh.versiya));
    });
    const h = v.yol === null ? undefined : heard.get(v.yol);
    if (h && h.n > from && h.versiya !== v.known) check(v, h.versiya);
  })().catch((xato: unknown) => {
    if (!v.stopped && failed) safely(() => failed(xato));
  });

  const save = (current: () => T): Promise<string> =>
    withDocument(kirish.kalit, async () => {
      for (let urinish = 1; ; urinish++) {
        if (v.known === null || v.yol === null) {
          const fresh = await readDocument(kirish).catch((xato: unknown) => {
            throw asWriteFailure(xato);
          });
          v.yol = fresh.yol;
          if (fresh.versiya !== v.known) {
            v.known = fresh.versiya;
            deliver(fresh.qiymat, fresh.versiya);
          }
        }
        const qiymat = current();
        const asos = v.known!;
        try {
          const yozildi = await writeAt(kirish, qiymat, asos);
          announce({ kalit: kirish.kalit, yol: yozildi.yol, oldin: qiymat, qiymat, versiya: yozildi.versiya }, v);
          return yozildi.versiya;
        } catch (xato) {
          if (!isStaleBase(xato) || urinish >= writeAttempts) throw xato;
          v.known = null;
        }
      }
    });

  const saveNow = (qiymat: T, qoy?: string): boolean => {
    if (v.known === null) return false;
    void writeAt(kirish, qiymat, v.known, qoy).catch(() => undefined);
    return true;
  };

  const refresh = (): Promise<void> =>
    withDocument(kirish.kalit, async () => {
      if (v.stopped) return;
      const fresh = await readDocument(kirish);
      if (v.stopped) return;
      v.known = fresh.versiya;
      v.yol = fresh.yol;
      deliver(fresh.qiymat, fresh.versiya);
    });

  return {
    ready,
    known: () => v.known,
    save,
    saveNow,
    refresh,
    stop: () => {
      v.stopped = true;
      watchers.delete(v);
    },
  };
}
