// What a screen holds and has not written when its page goes (a reload, a closed tab): each pending
// write is put at once into the page's local storage as a draft (the document, the version and the
// content it is based on, the content), and the next page of the program hands every draft to the
// document's versioned write through the document's three-way merge before its screens read. A draft
// goes once its write lands (or the merge has it already); one the merge refuses is told by a line.
import { useSyncExternalStore } from 'react';
import { changeDocument, type DocumentAccess } from '../kopruk/hujjatlar';

/** The storage keys of the drafts: one per document and page. */
export const draftPrefix = 'lumivar.qoralama.';

/** How many pages try a draft whose write fails for another reason before it is told as not kept. */
export const draftAttempts = 3;

/** The kinds of documents whose drafts are kept; each has its write in the page's table of kinds. */
export type DraftTur = 'loyiha' | 'ssenariy' | 'quiz' | 'olcham' | 'kutubxona' | 'ai-sozlama' | 'seo' | 'prevyu' | 'ish-hujjat';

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
  /** The version the content is based on ("" unknown). */
  asos: string;
  base: unknown;
  mine: unknown;
  /** A write of the document the page sent and heard no answer to (as `base`, against `mine`). */
  yuborilgan?: unknown;
  vaqt: number;
  urinish: number;
}

/** How a kind of document is written: its versioned access and its three-way merge (throws: refused). */
export interface DraftKind {
  access(args: Record<string, string>): DocumentAccess<unknown>;
  /**
   * `moved`: the document was written since the version the draft is based on (its own write may be
   * among those writes, so where the stored value is neither the base's nor the draft's, it cannot tell
   * whose is newer).
   */
  merge(base: unknown, mine: unknown, stored: unknown, args?: Record<string, string>, moved?: boolean): unknown;
}

/**
 * How a kind of file the host keeps without a version is written: its own write, which rejects with
 * `DraftRefused` when the draft can no longer be laid.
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

const pageId = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
const pageLock = (page: string) => `${draftPrefix}${page}`;

// A page holds a lock for as long as it lives: the drafts of a live page (kept while its saves wait)
// are its own to write, and only those of pages that went are handed over.
let holding = false;
export function holdPageLock(): void {
  if (holding) return;
  holding = true;
  void globalThis.navigator?.locks?.request(pageLock(pageId), () => new Promise<never>(() => {})).catch(() => {});
}

async function livePages(): Promise<Set<string>> {
  try {
    const q = await globalThis.navigator?.locks?.query();
    return new Set((q?.held ?? []).map((l) => l.name ?? ''));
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

/**
 * Puts the pending write of a document at once: the content `mine`, based on `base` (the content of
 * version `asos`, "" unknown). A later put of the same document replaces it; nothing pending takes it
 * away. Answers false when the storage refuses it (past its quota): the page's other paths are left.
 */
export function putDraft(
  d: { tur: DraftTur; args: Record<string, string>; nom: string; asos: string | null; base: unknown; mine: unknown; yuborilgan?: unknown },
  s: DraftStorage | null = storage(),
): boolean {
  if (s === null) return false;
  holdPageLock();
  const key = keyOf(pageId, d.tur, d.args);
  const base = encodeBase(d.base, d.mine);
  // A write in flight of another content may land: the content it is taken back to is a change too.
  const yuborilgan = d.yuborilgan === undefined ? '=' : encodeBase(d.yuborilgan, d.mine);
  if (base === '=' && yuborilgan === '=') {
    s.removeItem(key);
    return true;
  }
  const draft: Draft = { tur: d.tur, args: d.args, nom: d.nom, asos: d.asos ?? '', base, mine: d.mine, vaqt: Date.now(), urinish: 0 };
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
  for (const k of keys(s)) if (k.startsWith(`${draftPrefix}${pageId}.`)) s.removeItem(k);
}

function readDraft(s: DraftStorage, k: string): Draft | null {
  try {
    const d = JSON.parse(s.getItem(k) ?? 'null') as Draft | null;
    if (!isObject(d) || typeof d.tur !== 'string' || !isObject(d.args) || typeof d.nom !== 'string') return null;
    return d;
  } catch {
    return null;
  }
}

/** What became of a draft handed over. */
export type DraftOutcome = { tur: 'yozildi' | 'kutadi'; nom: string } | { tur: 'qoyilmadi'; nom: string };

/**
 * Hands every waiting draft of a page that has gone (oldest first) to its document's write: the merge of its change from its
 * base onto the document as stored, read fresh and written based on that version. A landed draft goes;
 * one the merge refuses (or unknown here) goes and is told; one whose write failed otherwise waits for
 * the next page, `draftAttempts` pages at most, then is told.
 */
export async function handOverDrafts(kind: (tur: DraftTur) => Promise<DraftKind | LaidDraftKind | null>, s: DraftStorage | null = storage()): Promise<DraftOutcome[]> {
  if (s === null) return [];
  const live = await livePages();
  const drafts = keys(s)
    .filter((k) => !live.has(pageLock(k.slice(draftPrefix.length).split('.')[0]!)))
    .map((k) => ({ k, d: readDraft(s, k) }))
    .sort((a, b) => (a.d?.vaqt ?? 0) - (b.d?.vaqt ?? 0));
  const out: DraftOutcome[] = [];
  for (const { k, d } of drafts) {
    if (d === null) {
      s.removeItem(k);
      continue;
    }
    const told = (): void => {
      s.removeItem(k);
      out.push({ tur: 'qoyilmadi', nom: d.nom });
    };
    const f = await kind(d.tur).catch(() => undefined);
    if (f === null) {
      told();
      continue;
    }
    let refused = false;
    try {
      if (f === undefined) throw new Error('qoralama');
      if ('lay' in f) {
        await f.lay(d.args, decodeBase(d.base, d.mine), d.mine).catch((e: unknown) => {
          if (e instanceof DraftRefused) refused = true;
          throw e;
        });
      } else {
        await changeDocument(f.access(d.args), (now, versiya) => {
          try {
            const { base, moved } = draftBase(f, d, now, versiya);
            return f.merge(base, d.mine, now, d.args, moved);
          } catch (e) {
            refused = true;
            throw e;
          }
        });
      }
      s.removeItem(k);
      out.push({ tur: 'yozildi', nom: d.nom });
    } catch {
      if (refused || d.urinish + 1 >= draftAttempts) told();
      else {
        try {
          s.setItem(k, JSON.stringify({ ...d, urinish: d.urinish + 1 }));
        } catch {
          // It stays as it was.
        }
        out.push({ tur: 'kutadi', nom: d.nom });
      }
    }
  }
  return out;
}

/**
 * What a draft's change is laid from: its base; or, when the page had sent a write it heard no answer
 * to and the stored document holds that write's change already (it landed as the page went), that
 * write's content, so the draft's later edit is laid and the page's own landed write is no conflict.
 * Written since its version (`moved`) either way: a newer change over it is never replaced.
 */
function draftBase(f: DraftKind, d: Draft, now: unknown, versiya?: string): { base: unknown; moved: boolean } {
  const base = decodeBase(d.base, d.mine);
  const moved = d.asos !== '' && versiya !== d.asos;
  if (d.yuborilgan === undefined || !moved) return { base, moved };
  const sent = decodeBase(d.yuborilgan, d.mine);
  try {
    if (f.merge(base, sent, now, d.args, false) === now) return { base: sent, moved };
  } catch {
    // The sent write's change is not the stored one: the draft is laid from its base.
  }
  return { base, moved };
}

/** This page's id, as its drafts' keys name it. */
export function thisPage(): string {
  return pageId;
}

/** Whether the page of `page`'s id still lives (holds its lock). */
export async function pageLives(page: string): Promise<boolean> {
  return (await livePages()).has(pageLock(page));
}

/**
 * Lays now the drafts of one document (`tur`, `args`) left by pages that went, `gone` among them even
 * while its lock is not yet released (a page known to be going), oldest first: for a screen that starts
 * from the document as they leave it. A draft not laid (refused, or its write failed) goes and is told:
 * the screen does not wait for a later page to lay it under its own edits.
 */
export async function layGoneDraftsOf(tur: DraftTur, args: Record<string, string>, kind: DraftKind, gone: string | null = null, s: DraftStorage | null = storage()): Promise<DraftOutcome[]> {
  if (s === null) return [];
  const live = await livePages();
  const drafts = keys(s)
    .filter((k) => {
      const page = k.slice(draftPrefix.length).split('.')[0]!;
      return k === keyOf(page, tur, args) && page !== pageId && (page === gone || !live.has(pageLock(page)));
    })
    .map((k) => ({ k, d: readDraft(s, k) }))
    .sort((a, b) => (a.d?.vaqt ?? 0) - (b.d?.vaqt ?? 0));
  const out: DraftOutcome[] = [];
  for (const { k, d } of drafts) {
    s.removeItem(k);
    if (d === null) continue;
    try {
      await changeDocument(kind.access(d.args), (now, versiya) => {
        const { base, moved } = draftBase(kind, d, now, versiya);
        return kind.merge(base, d.mine, now, d.args, moved);
      });
      out.push({ tur: 'yozildi', nom: d.nom });
    } catch {
      out.push({ tur: 'qoyilmadi', nom: d.nom });
    }
  }
  return out;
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
