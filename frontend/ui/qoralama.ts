// What a screen holds and has not written when its page goes (a reload, a closed tab): each pending
// write is put at once into the page's local storage as a draft, which names what it is based on (the
// stored version and the content it was made on). One rule lays every draft, here: the draft's change
// from its base is laid onto the document as stored now by the document's three-way merge; a place
// another write changed since the base keeps the stored value and one line names the document; a draft
// whose change the document holds already goes, never laid again. A draft is laid at most once, by one
// page: the next page of the program before its screens read, or a live page as soon as the page that
// put it has gone.
import { useSyncExternalStore } from 'react';
import { changeDocument, type DocumentAccess } from '../kopruk/hujjatlar';

/** The storage keys of the drafts: one per document and page. */
export const draftPrefix = 'lumivar.qoralama.';

/** How many pages try a draft whose write fails for another reason before it is told as not kept. */
export const draftAttempts = 3;

/** The kinds of documents whose drafts are kept; each has its write in the page's table of kinds. */
export type DraftTur = 'loyiha' | 'ssenariy' | 'quiz' | 'olcham' | 'seo' | 'prevyu' | 'ish-hujjat';

/**
 * `asos` of a draft whose base is the content it holds as `base` (a file the host keeps without a
 * version, or a screen that knows the content its change was made on and not its version).
 */
export const contentBase = 'mazmun';

/** A document's name in the line: its project folder's name and its file. */
export function draftDocumentName(papka: string, fayl: string): string {
  const nom = papka.replace(/[\\/]+$/, '').split(/[\\/]/).pop() ?? '';
  return nom === '' ? fayl : `${nom}/${fayl}`;
}

/** A document's draft as stored. `base` holds only where it differs from `mine` (see `encodeBase`). */
export interface Draft {
  tur: DraftTur;
  args: Record<string, string>;
  /** The document's name for the line, when it is not kept. */
  nom: string;
  /** The stored version `base` is the content of, or `contentBase`. */
  asos: string;
  base: unknown;
  mine: unknown;
  /**
   * A write the page sent and heard no answer to (in `encodeBase`'s form against `mine`): once it has
   * landed, the draft's change is laid from it, so the page's own write is no conflict.
   */
  yuborilgan?: unknown;
  vaqt: number;
  urinish: number;
}

/** What a screen puts: never without the base its change was made on. */
export interface DraftPut {
  tur: DraftTur;
  args: Record<string, string>;
  nom: string;
  /** The stored version `base` is the content of, or `contentBase`; never empty. */
  asos: string;
  /** The content the change was made on (null: no document was stored). */
  base: unknown;
  mine: unknown;
  /** The content of a write sent and not answered yet. */
  yuborilgan?: unknown;
}

/** How a kind of document is written: its versioned access and its three-way merge. */
export interface DraftKind {
  access(args: Record<string, string>): DocumentAccess<unknown>;
  /**
   * The change from `base` to `mine` laid onto `stored` by the document's merge, without ever replacing
   * a place `stored` changed since `base` with a value of its own: such a place keeps the stored value
   * and is counted in `notLaid`. Answers `stored` itself when it holds the change already; throws when
   * the change cannot be laid at all.
   */
  lay(base: unknown, mine: unknown, stored: unknown, notLaid: unknown[], args: Record<string, string>): unknown;
}

/**
 * How a kind of file the host keeps without a version is written: its own write, which lays the draft
 * only while the file holds its base (or the draft's own content), and rejects with `DraftRefused` else.
 */
export interface LaidDraftKind {
  lay(args: Record<string, string>, base: unknown, mine: unknown): Promise<void>;
}

/** A draft's own write found the document changed in a way it cannot lay the draft onto. */
export class DraftRefused extends Error {
  constructor() {
    super('qoralama');
  }
}

/** The storage drafts are kept in (the page's local storage; a test gives its own). */
export type DraftStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem' | 'key' | 'length'>;

/** The Web Locks a page uses here (the browser's; a test gives its own). */
export type PageLocks = Pick<LockManager, 'request' | 'query'>;

const pageId = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
/** The Web Lock a page holds while it lives. */
export const pageLock = (page: string): string => `${draftPrefix}${page}`;
// Held while a page hands drafts over, so that two live pages never lay the same draft.
const handOverLock = 'lumivar.qoralama-topshirish';

function locks(): PageLocks | null {
  return globalThis.navigator?.locks ?? null;
}

// A page holds a lock for as long as it lives: the drafts of a live page (kept while its saves wait)
// are its own to write, and only those of pages that went are handed over.
let holding = false;
export function holdPageLock(): void {
  if (holding) return;
  holding = true;
  void locks()?.request(pageLock(pageId), () => new Promise<never>(() => {})).catch(() => {});
}

async function livePages(l: PageLocks | null): Promise<Set<string>> {
  try {
    const q = await l?.query();
    return new Set((q?.held ?? []).map((x) => x.name ?? ''));
  } catch {
    return new Set();
  }
}

function storage(): DraftStorage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

// ---- the base, kept only where it differs from the content ----

type Enc = '=' | { v: unknown } | { o: Record<string, Enc>; d?: string[] } | { a: Enc[] };

const isObject = (x: unknown): x is Record<string, unknown> => typeof x === 'object' && x !== null && !Array.isArray(x);

/**
 * `base` as the places where it differs from `mine`: a draft of a large document after a small edit
 * stores the document about once.
 */
export function encodeBase(base: unknown, mine: unknown): Enc {
  if (base === mine) return '=';
  if (Array.isArray(base) && Array.isArray(mine)) {
    const a = base.map((x, i) => (i < mine.length ? encodeBase(x, mine[i]) : { v: x }));
    return base.length === mine.length && a.every((x) => x === '=') ? '=' : { a };
  }
  if (isObject(base) && isObject(mine)) {
    const o: Record<string, Enc> = {};
    let same = true;
    for (const [k, x] of Object.entries(base)) {
      const e = Object.hasOwn(mine, k) ? encodeBase(x, mine[k]) : { v: x };
      if (e !== '=') same = false;
      o[k] = e;
    }
    const d = Object.keys(mine).filter((k) => !Object.hasOwn(base, k));
    if (same && d.length === 0) return '=';
    return d.length > 0 ? { o, d } : { o };
  }
  return { v: base };
}

/** The base back from `encodeBase`'s form and the content. */
export function decodeBase(e: unknown, mine: unknown): unknown {
  if (e === '=') return mine;
  if (!isObject(e)) throw new Error('qoralama');
  if ('v' in e) return e.v;
  if (Array.isArray(e.a)) {
    const m = Array.isArray(mine) ? mine : [];
    return e.a.map((x, i) => decodeBase(x, m[i]));
  }
  if (isObject(e.o)) {
    const m = isObject(mine) ? mine : {};
    return Object.fromEntries(Object.entries(e.o).map(([k, x]) => [k, decodeBase(x, m[k])]));
  }
  throw new Error('qoralama');
}

// ---- putting and taking ----

const keyOf = (page: string, tur: string, args: Record<string, string>) => `${draftPrefix}${page}.${tur}.${JSON.stringify(args)}`;
const pageOf = (key: string) => key.slice(draftPrefix.length).split('.')[0] ?? '';

/**
 * Puts the pending write of a document at once: the content `mine`, made on `base` (the content of
 * version `asos`). A later put of the same document replaces it; one whose content is its base takes
 * it away (the screen's write landed). Answers false when it is not kept: without a base, or refused
 * by the storage (past its quota), when the page's other paths are left.
 */
export function putDraft(d: DraftPut, s: DraftStorage | null = storage(), page: string = pageId): boolean {
  if (s === null || typeof d.asos !== 'string' || d.asos === '' || d.base === undefined || d.mine === undefined) return false;
  if (page === pageId) holdPageLock();
  const key = keyOf(page, d.tur, d.args);
  const base = encodeBase(d.base, d.mine);
  // A write in flight of another content may land: the content it is taken back to is a change too.
  const yuborilgan = d.yuborilgan === undefined ? '=' : encodeBase(d.yuborilgan, d.mine);
  if (base === '=' && yuborilgan === '=') {
    s.removeItem(key);
    return true;
  }
  const draft: Draft = { tur: d.tur, args: d.args, nom: d.nom, asos: d.asos, base, mine: d.mine, vaqt: Date.now(), urinish: 0 };
  if (yuborilgan !== '=') draft.yuborilgan = yuborilgan;
  try {
    s.setItem(key, JSON.stringify(draft));
    return true;
  } catch {
    // Past the quota: an older draft of this document would lay a change the screen has gone past.
    s.removeItem(key);
    return false;
  }
}

function keys(s: DraftStorage): string[] {
  const out: string[] = [];
  for (let i = 0; i < s.length; i++) {
    const k = s.key(i);
    if (k !== null && k.startsWith(draftPrefix)) out.push(k);
  }
  return out;
}

/** Whether any draft waits to be handed over (perhaps a live page's, which is left to it). */
export function draftsWaiting(s: DraftStorage | null = storage()): boolean {
  return s !== null && keys(s).length > 0;
}

/** This page comes back (from the back-forward cache): its screens still hold what it put. */
export function takeBackOwnDrafts(s: DraftStorage | null = storage()): void {
  if (s === null) return;
  for (const k of keys(s)) if (pageOf(k) === pageId) s.removeItem(k);
}

function readDraft(s: DraftStorage, k: string): Draft | null {
  try {
    const d = JSON.parse(s.getItem(k) ?? 'null') as Draft | null;
    if (!isObject(d) || typeof d.tur !== 'string' || !isObject(d.args) || typeof d.nom !== 'string') return null;
    // A draft that does not name its base cannot be laid without replacing what was written since.
    if (typeof d.asos !== 'string' || d.asos === '' || !('base' in d) || !('mine' in d)) return null;
    return d;
  } catch {
    return null;
  }
}

/**
 * What became of a draft handed over: laid (or held already), laid but for the places another write
 * changed since its base (`qisman`), not laid at all, or waiting for the next page.
 */
export type DraftOutcome = { tur: 'yozildi' | 'qisman' | 'qoyilmadi' | 'kutadi'; nom: string };

/** Finds the write of a kind of document; null for a kind this program does not know. */
export type DraftKinds = (tur: DraftTur) => Promise<DraftKind | LaidDraftKind | null>;

/** Lays one draft, taken out of the storage first so that it is laid at most once. */
async function layDraft(s: DraftStorage, k: string, d: Draft, kinds: DraftKinds, once: boolean): Promise<DraftOutcome> {
  s.removeItem(k);
  const f = await kinds(d.tur).catch(() => undefined);
  if (f === null) return { tur: 'qoyilmadi', nom: d.nom };
  let refused = false;
  const notLaid: unknown[] = [];
  try {
    if (f === undefined) throw new Error('qoralama');
    const base = decodeBase(d.base, d.mine);
    if ('access' in f) {
      await changeDocument(f.access(d.args), (now) => {
        notLaid.length = 0;
        try {
          return f.lay(draftBase(f, d, base, now), d.mine, now, notLaid, d.args);
        } catch (e) {
          refused = true;
          throw e;
        }
      });
    } else {
      await f.lay(d.args, base, d.mine).catch((e: unknown) => {
        if (e instanceof DraftRefused) refused = true;
        throw e;
      });
    }
    return { tur: notLaid.length > 0 ? 'qisman' : 'yozildi', nom: d.nom };
  } catch {
    if (refused || once || d.urinish + 1 >= draftAttempts) return { tur: 'qoyilmadi', nom: d.nom };
    try {
      s.setItem(k, JSON.stringify({ ...d, urinish: d.urinish + 1 }));
    } catch {
      return { tur: 'qoyilmadi', nom: d.nom };
    }
    return { tur: 'kutadi', nom: d.nom };
  }
}

/**
 * What a draft's change is laid from: its base; or, when the page had sent a write it heard no answer
 * to and the stored document holds that write's change already (it landed as the page went), that
 * write's content, so the draft's later edit is laid and the page's own landed write is no conflict.
 * A place changed since that write still keeps the stored value.
 */
function draftBase(f: DraftKind, d: Draft, base: unknown, now: unknown): unknown {
  if (d.yuborilgan === undefined) return base;
  const sent = decodeBase(d.yuborilgan, d.mine);
  try {
    if (f.lay(base, sent, now, [], d.args) === now) return sent;
  } catch {
    // The sent write's change is not the stored one: the draft is laid from its base.
  }
  return base;
}

/** Runs `f` holding the lock of handing over, when the browser has locks. */
function handingOver<R>(l: PageLocks | null, f: () => Promise<R>): Promise<R> {
  if (l === null) return f();
  return l.request(handOverLock, f) as Promise<R>;
}

/** Where drafts are handed over: the storage, the locks, this page, and the drafts it takes. */
export interface HandOver {
  s?: DraftStorage | null;
  l?: PageLocks | null;
  page?: string;
  which?: (d: Draft) => boolean;
  /** A page known to be going whose drafts are taken though its lock is not released yet. */
  gone?: string | null;
  /** A draft whose write fails is told at once rather than left for a later page. */
  once?: boolean;
}

/**
 * Hands every waiting draft of a page that has gone, and that `which` takes (oldest first), to its
 * document's write under the rule above. A draft one laid or refused goes; one whose write failed
 * otherwise waits for the next page, `draftAttempts` pages at most, then is told.
 */
export async function handOverDrafts(kinds: DraftKinds, o: HandOver = {}): Promise<DraftOutcome[]> {
  const { s = storage(), l = locks(), page = pageId, which = () => true, gone = null, once = false } = o;
  if (s === null) return [];
  return handingOver(l, async () => {
    const live = await livePages(l);
    const drafts = keys(s)
      .filter((k) => pageOf(k) !== page && (pageOf(k) === gone || !live.has(pageLock(pageOf(k)))))
      .map((k) => ({ k, d: readDraft(s, k) }))
      .sort((a, b) => (a.d?.vaqt ?? 0) - (b.d?.vaqt ?? 0));
    const out: DraftOutcome[] = [];
    for (const { k, d } of drafts) {
      if (d === null) s.removeItem(k);
      // Another page may have taken it meanwhile.
      else if (which(d) && s.getItem(k) !== null) out.push(await layDraft(s, k, d, kinds, once));
    }
    return out;
  });
}

// ---- handing over while the page lives ----

let registered: DraftKinds | null = null;

/** The lines for what was not kept of the drafts handed over. */
export type DraftLines = (outcomes: DraftOutcome[]) => string[];
let linesOf: DraftLines = () => [];

/** Sets how this page finds each kind's write and words the lines (the shell does, at start). */
export function registerDraftKinds(kinds: DraftKinds, lines: DraftLines): void {
  registered = kinds;
  linesOf = lines;
}

const tell = (out: DraftOutcome[]): DraftOutcome[] => {
  tellNotKept(linesOf(out));
  return out;
};

/**
 * Hands over now the drafts of pages that went of one document (`tur` and `args` as its screen put
 * them), and tells the lines of what was not kept: the editor lays a gone holder's draft of a project
 * before it takes the hold.
 */
export async function handOverDraftsOf(tur: DraftTur, args: Record<string, string>): Promise<DraftOutcome[]> {
  if (registered === null) return [];
  const same = (d: Draft) => d.tur === tur && Object.keys(args).every((k) => d.args[k] === args[k]);
  return tell(await handOverDrafts(registered, { which: same }).catch(() => []));
}

/** This page's id, as its drafts' keys name it. */
export function thisPage(): string {
  return pageId;
}

/** Whether the page of `page`'s id still lives (holds its lock). */
export async function pageLives(page: string): Promise<boolean> {
  return (await livePages(locks())).has(pageLock(page));
}

/**
 * Lays now the drafts of one document (`tur`, `args` exactly) left by pages that went, `gone` among
 * them even while its lock is not yet released (a page known to be going): for a screen that starts
 * from the document as they leave it. A draft not laid goes and is told by the answer: the screen does
 * not wait for a later page to lay it under its own edits.
 */
export function layGoneDraftsOf(tur: DraftTur, args: Record<string, string>, kind: DraftKind, gone: string | null = null, s: DraftStorage | null = storage()): Promise<DraftOutcome[]> {
  const key = JSON.stringify(args);
  return handOverDrafts(() => Promise.resolve(kind), { s, gone, once: true, which: (d) => d.tur === tur && JSON.stringify(d.args) === key });
}

/**
 * Takes the drafts of every other page of the program as it goes: a page whose draft this page sees
 * (stored now, or put later: the storage event) is waited for through its lock, and once that is
 * released its drafts are laid here. Answers the function that stops.
 */
export function takeDraftsOfGonePages(s: DraftStorage | null = storage(), l: PageLocks | null = locks()): () => void {
  if (s === null || l === null || registered === null) return () => {};
  const kinds = registered;
  const waiting = new Set<string>();
  let stopped = false;
  const follow = (page: string) => {
    if (page === '' || page === pageId || waiting.has(page) || stopped) return;
    waiting.add(page);
    void l
      .request(pageLock(page), () => undefined)
      .then(() => {
        waiting.delete(page);
        if (stopped) return;
        return handOverDrafts(kinds, { s, l }).then(tell);
      })
      .catch(() => waiting.delete(page));
  };
  for (const k of keys(s)) follow(pageOf(k));
  const heard = (e: StorageEvent) => {
    if (e.key?.startsWith(draftPrefix) && e.newValue !== null) follow(pageOf(e.key));
  };
  globalThis.addEventListener?.('storage', heard);
  return () => {
    stopped = true;
    globalThis.removeEventListener?.('storage', heard);
  };
}

// ---- a form's entry not saved ----

// A form that saves only on its button is never written by itself: what was typed in it and not saved
// when its page went comes back into the form, marked as not saved, and goes with the form.
const formPrefix = 'lumivar.forma.';

/** A form's entry: `base` as the form opened, `mine` as typed. */
export interface FormEntry<E> {
  base: E;
  mine: E;
}

/** Keeps the form's entry for the next time the form opens (null: nothing to keep). */
export function putFormEntry(forma: string, entry: FormEntry<unknown> | null, s: DraftStorage | null = storage()): void {
  if (s === null) return;
  try {
    if (entry === null) s.removeItem(formPrefix + forma);
    else s.setItem(formPrefix + forma, JSON.stringify(entry));
  } catch {
    // Past the quota: the entry is not kept.
  }
}

/** Takes the form's entry kept when a page went; null when none is kept. */
export function takeFormEntry<E>(forma: string, s: DraftStorage | null = storage()): FormEntry<E> | null {
  const e = readFormEntry<E>(forma, s);
  s?.removeItem(formPrefix + forma);
  return e;
}

/** The form's entry kept, left in place; null when none is kept. */
export function readFormEntry<E>(forma: string, s: DraftStorage | null = storage()): FormEntry<E> | null {
  if (s === null) return null;
  const matn = s.getItem(formPrefix + forma);
  try {
    const e = JSON.parse(matn ?? 'null') as FormEntry<E> | null;
    return isObject(e) && 'base' in e && 'mine' in e ? e : null;
  } catch {
    return null;
  }
}

// ---- the lines of drafts not kept ----

let lines: readonly string[] = [];
const heard = new Set<() => void>();

/** Adds the lines of drafts that were not kept. */
export function tellNotKept(add: readonly string[]): void {
  if (add.length === 0) return;
  lines = [...lines, ...add];
  for (const f of [...heard]) f();
}

/** Takes the lines away (the user closed them). */
export function clearNotKept(): void {
  lines = [];
  for (const f of [...heard]) f();
}

/** The lines of drafts that were not kept, as they change. */
export function useNotKept(): readonly string[] {
  return useSyncExternalStore(
    (f) => {
      heard.add(f);
      return () => heard.delete(f);
    },
    () => lines,
  );
}
