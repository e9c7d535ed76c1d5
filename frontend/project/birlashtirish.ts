// A change written elsewhere (a document went from `base` to `next`), worked out once and laid onto
// any copy of the document: lists whose items have a key (an `id`, a `yol`, else the time they stand
// at: `ms` or `boshlanish`) item by item, objects key by key, every other value whole. A copy takes the other
// value only where it still holds the base's; where it holds a third value it keeps its own, and that
// place is reported as a conflict.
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
  lay(copy: unknown, conflicts?: ConflictPath[]): unknown;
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

function layWhole(copy: unknown, base: unknown, next: unknown, report: Report): unknown {
  if (sameContent(copy, base)) return next;
  if (!sameContent(copy, next)) report([]);
  return copy;
}

function layChange(copy: unknown, c: Change, report: Report): unknown {
  if (c.tur === 'obyekt' && isRecord(copy)) return layObject(copy, c, report);
  if (c.tur === 'royxat' && Array.isArray(copy)) {
    const own = keyed(copy, c.kalit);
    if (own) return layList(copy, own, c, report);
  }
  return layWhole(copy, c.base, c.next, report);
}

function layObject(copy: Json, c: Extract<Change, { tur: 'obyekt' }>, report: Report): Json {
  let out: Json | null = null;
  for (const [k, sub] of c.kalitlar) {
    const v = layChange(copy[k], sub, (p) => report([k, ...p]));
    if (v === copy[k]) continue;
    out ??= { ...copy };
    if (v === undefined) delete out[k];
    else out[k] = v;
  }
  return out ?? copy;
}

function layList(copy: unknown[], own: Map<string, unknown>, c: Extract<Change, { tur: 'royxat' }>, report: Report): unknown[] {
  const kept = new Map<string, unknown>();
  for (const [k, x] of own) {
    const itemReport: Report = (p) => report([[k, c.kalit], ...p]);
    if (!c.oldin.has(k)) {
      // Added here; the same key added elsewhere with another item is a conflict.
      if (c.keyin.has(k) && !sameContent(x, c.keyin.get(k))) itemReport([]);
      kept.set(k, x);
    } else if (!c.keyin.has(k)) {
      // Removed elsewhere: it goes where it is still as it was.
      if (!sameContent(x, c.oldin.get(k))) {
        itemReport([]);
        kept.set(k, x);
      }
    } else {
      const sub = c.ozgargan.get(k);
      kept.set(k, sub ? layChange(x, sub, itemReport) : x);
    }
  }
  for (const [k, n] of c.keyin) {
    if (own.has(k)) continue;
    // Added elsewhere: it comes in. Changed elsewhere but gone here: it stays gone.
    if (!c.oldin.has(k)) kept.set(k, n);
    else if (c.ozgargan.has(k)) report([[k, c.kalit]]);
  }

  const ownOrder = [...own.keys()];
  const ownMoved = ownOrder.filter((k) => c.oldin.has(k)).some((k, i, a) => i > 0 && indexIn(c.oldin, a[i - 1]) > indexIn(c.oldin, k));
  // The order moved elsewhere is taken when the copy kept the base's; the copy's own order wins otherwise.
  const [first, second] = c.yangiTartib && !ownMoved ? [[...c.keyin.keys()], ownOrder] : [ownOrder, [...c.keyin.keys()]];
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

/** The change from `base` to `next`; null when both hold the same. */
export function changeBetween(base: unknown, next: unknown): ElsewhereChange | null {
  if (sameContent(base, next)) return null;
  const c = diff(base, next);
  return {
    lay: (copy, conflicts) => layChange(copy, c, (p) => conflicts?.push(p)),
  };
}
