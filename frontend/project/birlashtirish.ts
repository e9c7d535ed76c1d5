// A change written elsewhere (a document went from `base` to `next`), worked out once and laid onto
// any copy of the document: lists whose items have a key (an `id`, a `yol`, else the time they stand
// at: `ms` or `boshlanish`) item by item, objects key by key, every other value whole. A copy takes the other
// value only where it still holds the base's; where it holds a third value it keeps its own, and that
// place is reported as a conflict. Laid over a copy, the change wins such places instead. Merged into
// the stored document (`mergeDocuments`), a writer's change wins a value both changed, while an item
// changed on one side and removed on the other stays, an order both changed is the stored one, and an
// item the writer added under an id the stored document took meanwhile gets a free id.
import { isRecord } from './qiymat';
import { sameContent } from './tenglik';

type Json = Record<string, unknown>;

/** How a list's items are told apart, in order of preference: the first field every item has. */
const keyFields = ['id', 'yol', 'ms', 'boshlanish'] as const;
export type KeyKind = (typeof keyFields)[number];

type Change =
  | { tur: 'butun'; base: unknown; next: unknown }
  | { tur: 'obyekt'; base: Json; next: Json; kalitlar: Map<string, Change> }
  | {
      tur: 'royxat';
      base: unknown[];
      next: unknown[];
      kalit: KeyKind;
      oldin: Map<string, unknown>;
      keyin: Map<string, unknown>;
      /** The items kept elsewhere whose content changed. */
      ozgargan: Map<string, Change>;
      /** Whether `next` holds the items it kept from `base` in another order. */
      yangiTartib: boolean;
    };

/** Where a conflict is: the keys of the objects and the list items on the way (an item as its key and the field it is). */
export type ConflictPath = (string | [string, KeyKind])[];

/** A change from `base` to `next`, ready to be laid onto copies; null when they hold the same. */
export interface ElsewhereChange {
  /** The copy with the change where it still holds the base's value; it keeps its own elsewhere. */
  lay(copy: unknown, conflicts?: ConflictPath[]): unknown;
  /**
   * The copy with the change wherever it differs from the base: where the copy holds a third value
   * (an item changed on both sides, changed on one and removed on the other) the change's value wins.
   */
  layOver(copy: unknown): unknown;
}

function keyOf(x: unknown, kind: KeyKind): string | null {
  if (!isRecord(x)) return null;
  const k = x[kind];
  return typeof k === 'string' || (typeof k === 'number' && Number.isFinite(k)) ? String(k) : null;
}

function keyKindOf(lists: unknown[][]): KeyKind | null {
  const all = lists.flat();
  return keyFields.find((f) => all.every((x) => keyOf(x, f) !== null)) ?? null;
}

/** The list's items by key in their order; null when an item has no such key or two share one. */
function keyed(list: unknown[], kind: KeyKind): Map<string, unknown> | null {
  const m = new Map<string, unknown>();
  for (const x of list) {
    const k = keyOf(x, kind);
    if (k === null || m.has(k)) return null;
    m.set(k, x);
  }
  return m;
}

function diff(base: unknown, next: unknown): Change {
  if (isRecord(base) && isRecord(next)) {
    const kalitlar = new Map<string, Change>();
    for (const k of new Set([...Object.keys(base), ...Object.keys(next)])) {
      if (!sameContent(base[k], next[k])) kalitlar.set(k, diff(base[k], next[k]));
    }
    return { tur: 'obyekt', base, next, kalitlar };
  }
  if (Array.isArray(base) && Array.isArray(next)) {
    const kalit = keyKindOf([base, next]);
    const oldin = kalit && keyed(base, kalit);
    const keyin = kalit && keyed(next, kalit);
    if (kalit && oldin && keyin) {
      const ozgargan = new Map<string, Change>();
      for (const [k, n] of keyin) {
        const b = oldin.get(k);
        if (oldin.has(k) && !sameContent(b, n)) ozgargan.set(k, diff(b, n));
      }
      const baseTartib = [...oldin.keys()].filter((k) => keyin.has(k));
      const keyinTartib = [...keyin.keys()].filter((k) => oldin.has(k));
      const yangiTartib = baseTartib.some((k, i) => keyinTartib[i] !== k);
      return { tur: 'royxat', base, next, kalit, oldin, keyin, ozgargan, yangiTartib };
    }
  }
  return { tur: 'butun', base, next };
}

type Report = (path: ConflictPath) => void;

/** How a change is laid: where conflicts go, and whether the change wins them. */
interface Laying {
  report: Report;
  wins: boolean;
  /** Merging into the stored document: an item changed on one side stays though the other removed it, the stored order wins, clashing new ids are renamed. */
  merge?: { newId: NewId };
}

function within(l: Laying, at: ConflictPath): Laying {
  return { ...l, report: (p) => l.report([...at, ...p]) };
}

function layWhole(copy: unknown, base: unknown, next: unknown, l: Laying): unknown {
  if (sameContent(copy, base)) return next;
  if (sameContent(copy, next)) return copy;
  l.report([]);
  return l.wins ? next : copy;
}

function layChange(copy: unknown, c: Change, l: Laying): unknown {
  if (c.tur === 'obyekt' && isRecord(copy)) return layObject(copy, c, l);
  if (c.tur === 'royxat' && Array.isArray(copy)) {
    const own = keyed(copy, c.kalit);
    if (own) return layList(copy, own, c, l);
  }
  return layWhole(copy, c.base, c.next, l);
}

function layObject(copy: Json, c: Extract<Change, { tur: 'obyekt' }>, l: Laying): Json {
  let out: Json | null = null;
  for (const [k, sub] of c.kalitlar) {
    const v = layChange(copy[k], sub, within(l, [k]));
    if (v === copy[k]) continue;
    out ??= { ...copy };
    if (v === undefined) delete out[k];
    else out[k] = v;
  }
  return out ?? copy;
}

function layList(copy: unknown[], own: Map<string, unknown>, c: Extract<Change, { tur: 'royxat' }>, l: Laying): unknown[] {
  const kept = new Map<string, unknown>();
  // The change's order of keys, with its items renamed away from a clash.
  let changeOrder = [...c.keyin.keys()];
  const renames = l.merge && c.kalit === 'id' ? new Map<string, string>() : null;
  for (const [k, x] of own) {
    const item = within(l, [[k, c.kalit]]);
    if (!c.oldin.has(k)) {
      // Added here; the same key added elsewhere with another item is a conflict.
      const n = c.keyin.get(k);
      const both = c.keyin.has(k) && !sameContent(x, n);
      if (both) item.report([]);
      if (both && renames) renames.set(k, '');
      kept.set(k, both && l.wins && !renames ? n : x);
    } else if (!c.keyin.has(k)) {
      // Removed elsewhere: it goes where it is still as it was.
      if (!sameContent(x, c.oldin.get(k))) {
        item.report([]);
        if (!l.wins || l.merge) kept.set(k, x);
      }
    } else {
      const sub = c.ozgargan.get(k);
      kept.set(k, sub ? layChange(x, sub, item) : x);
    }
  }
  for (const [k, n] of c.keyin) {
    if (own.has(k)) continue;
    // Added elsewhere: it comes in. Changed elsewhere but gone here: it stays gone, unless the change wins.
    if (!c.oldin.has(k)) kept.set(k, n);
    else if (c.ozgargan.has(k)) {
      l.report([[k, c.kalit]]);
      if (l.wins) kept.set(k, n);
    }
  }
  if (renames && renames.size > 0) {
    // The copy's item keeps its id; the change's own new item takes a free one.
    const taken = new Set([...c.oldin.keys(), ...c.keyin.keys(), ...own.keys()]);
    for (const k of renames.keys()) {
      const id = l.merge!.newId(taken, k);
      taken.add(id);
      renames.set(k, id);
      kept.set(id, { ...(c.keyin.get(k) as Json), id });
    }
    changeOrder = changeOrder.flatMap((k) => (renames.has(k) ? [k, renames.get(k)!] : [k]));
  }

  const ownOrder = [...own.keys()];
  const ownMoved = ownOrder.filter((k) => c.oldin.has(k)).some((k, i, a) => i > 0 && indexIn(c.oldin, a[i - 1]) > indexIn(c.oldin, k));
  // The order moved elsewhere is taken when the copy kept the base's (or the change wins outside a merge); the copy's own order wins otherwise.
  const [first, second] = c.yangiTartib && (!ownMoved || (l.wins && !l.merge)) ? [changeOrder, ownOrder] : [ownOrder, changeOrder];
  const out = first.filter((k) => kept.has(k));
  const placed = new Set(out);
  for (let i = 0; i < second.length; i++) {
    const k = second[i];
    if (!kept.has(k) || placed.has(k)) continue;
    // After the nearest item before it that is placed, else before the nearest one after it, else last.
    let at = -1;
    for (let j = i - 1; j >= 0 && at < 0; j--) if (placed.has(second[j])) at = out.indexOf(second[j]) + 1;
    for (let j = i + 1; j < second.length && at < 0; j++) if (placed.has(second[j])) at = out.indexOf(second[j]);
    if (at < 0) at = out.length;
    out.splice(at, 0, k);
    placed.add(k);
  }
  const items = out.map((k) => kept.get(k));
  return items.length === copy.length && items.every((x, i) => x === copy[i]) ? copy : items;
}

const positions = new WeakMap<Map<string, unknown>, Map<string, number>>();

function indexIn(m: Map<string, unknown>, k: string): number {
  let p = positions.get(m);
  if (!p) {
    p = new Map([...m.keys()].map((x, i) => [x, i]));
    positions.set(m, p);
  }
  return p.get(k) ?? -1;
}

/** A free id for an item whose id `id` was taken meanwhile; `taken` holds every id in use. */
export type NewId = (taken: ReadonlySet<string>, id: string) => string;

/** The id's letters with the next number past every taken id of those letters, as wide as the id's digits ("Q03" → "Q07"). */
export const nextFreeId: NewId = (taken, id) => {
  const m = /^(.*?)(\d+)$/.exec(id);
  const prefix = m ? m[1]! : `${id}-`;
  const width = m ? m[2]!.length : 1;
  let top = 1;
  for (const t of taken) {
    if (!t.startsWith(prefix)) continue;
    const rest = t.slice(prefix.length);
    if (/^\d+$/.test(rest)) top = Math.max(top, Number(rest));
  }
  for (let n = top + 1; ; n++) {
    const out = prefix + String(n).padStart(width, '0');
    if (!taken.has(out)) return out;
  }
};

/**
 * The writer's change from `base` to `mine` merged into `stored`, the document as it is now. Documents
 * are compared by content. Lists of items with a key merge item by item and field by field: what only
 * one side changed holds, a value both changed takes `mine` (the newer write), an item one side
 * removed goes unless the other side changed it. A list only one side reordered keeps that order; when both did, the stored one holds.
 * An item `mine` added under an id `stored` took meanwhile for another item gets a free id (`newId`);
 * a stored item's id never changes.
 */
export function mergeDocuments<T>(base: T, mine: T, stored: T, newId: NewId = nextFreeId): T {
  if (sameContent(base, mine)) return stored;
  if (sameContent(base, stored)) return mine;
  return layChange(stored, diff(base, mine), { report: () => {}, wins: true, merge: { newId } }) as T;
}

/** The change from `base` to `next`; null when both hold the same. */
export function changeBetween(base: unknown, next: unknown): ElsewhereChange | null {
  if (sameContent(base, next)) return null;
  const c = diff(base, next);
  return {
    lay: (copy, conflicts) => layChange(copy, c, { report: (p) => conflicts?.push(p), wins: false }),
    layOver: (copy) => layChange(copy, c, { report: () => {}, wins: true }),
  };
}
