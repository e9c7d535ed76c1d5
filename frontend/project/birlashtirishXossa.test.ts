// The three-way merge over random documents of the real shapes and random edits on two sides of one base.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { mergeDocuments } from './birlashtirish';
import { sameContent } from './tenglik';

type Json = Record<string, unknown>;
type Key = 'id' | 'ms' | 'boshlanish';

/** A list of a document: its name, what tells its items apart and how each field's value is made from a small number. */
interface ListShape {
  nom: string;
  kalit: Key;
  /** Id letters; ids are the letters and a three-digit number. */
  harf?: string;
  maydonlar: Record<string, (v: number) => unknown>;
}

interface Shape {
  nom: string;
  qiymatlar: Record<string, (v: number) => unknown>;
  /** Objects whose keys are scene ids (the assistant's done maps). */
  xaritalar: string[];
  royxatlar: ListShape[];
}

const text = (p: string) => (v: number) => `${p}${v}`;
const num = (v: number) => v * 10;
const words = (v: number) => Array.from({ length: v % 3 }, (_, i) => `w${v + i}`);

const shapes: Shape[] = [
  {
    nom: 'project',
    qiymatlar: { nom: text('loyiha'), magnit: (v) => v % 2 === 0, keyingiId: num },
    xaritalar: [],
    royxatlar: [
      { nom: 'kliplar', kalit: 'id', harf: 'k', maydonlar: { yolakId: text('y'), boshlanish: num, davomiylik: num, matn: text('m'), kadr: (v) => ({ x: v, y: v % 2 }) } },
      { nom: 'yolaklar', kalit: 'id', harf: 'y', maydonlar: { nom: text('yolak'), qulf: (v) => v % 2 === 1 } },
      { nom: 'sahnalar', kalit: 'id', harf: 'S', maydonlar: { caption: text('c'), davomiylik: num, sfx: words } },
      { nom: 'belgilar', kalit: 'ms', maydonlar: { nom: text('b'), rang: text('r') } },
      { nom: 'boblar', kalit: 'boshlanish', maydonlar: { nom: text('bob') } },
    ],
  },
  {
    nom: 'quiz',
    qiymatlar: { hook: text('h'), tasdiqlandi: (v) => v % 2 === 0 },
    xaritalar: [],
    royxatlar: [{ nom: 'savollar', kalit: 'id', harf: 'Q', maydonlar: { savol: text('s'), izoh: text('i'), variantlar: words, togri: (v) => v % 3 } }],
  },
  {
    nom: 'size list',
    qiymatlar: { mavzu: text('mavzu'), sarlavha: text('t') },
    xaritalar: [],
    royxatlar: [{ nom: 'obyektlar', kalit: 'id', harf: 'O', maydonlar: { nom: text('o'), olcham: num, tasdiq: (v) => v % 2 === 0, izoh: text('i') } }],
  },
  {
    nom: 'library list',
    qiymatlar: { versiya: () => 1 },
    xaritalar: [],
    royxatlar: [{ nom: 'personajlar', kalit: 'id', harf: 'p', maydonlar: { nom: text('n'), rol: text('r'), qulf: text('q') } }],
  },
  {
    nom: 'assistant state',
    qiymatlar: { boshlandi: num, pauza: (v) => v % 2 === 0, video: (v) => v % 3 === 0, otkazildi: words, korilgan: words },
    xaritalar: ['bajarildi', 'videoBajarildi'],
    royxatlar: [],
  },
];

type Edit =
  | { t: 'add'; r: number; n: number; v: number[] }
  | { t: 'remove'; r: number; at: number }
  | { t: 'set'; r: number; at: number; f: number; v: number }
  | { t: 'move'; r: number; from: number; to: number }
  | { t: 'value'; f: number; v: number }
  | { t: 'map'; f: number; n: number; v: number | null };

const small = fc.nat({ max: 6 });
const edit: fc.Arbitrary<Edit> = fc.oneof(
  fc.record({ t: fc.constant('add' as const), r: small, n: fc.integer({ min: 1, max: 9 }), v: fc.array(small, { minLength: 6, maxLength: 6 }) }),
  fc.record({ t: fc.constant('remove' as const), r: small, at: fc.nat(20) }),
  fc.record({ t: fc.constant('set' as const), r: small, at: fc.nat(20), f: small, v: small }),
  fc.record({ t: fc.constant('move' as const), r: small, from: fc.nat(20), to: fc.nat(20) }),
  fc.record({ t: fc.constant('value' as const), f: small, v: small }),
  fc.record({ t: fc.constant('map' as const), f: small, n: fc.integer({ min: 1, max: 5 }), v: fc.option(small, { nil: null }) }),
);

function keyOf(l: ListShape, n: number): string | number {
  return l.kalit === 'id' ? `${l.harf}${String(n).padStart(3, '0')}` : n * 100;
}

/** The document after the edits (a new copy; edits that do not fit the document are skipped). */
function apply(s: Shape, doc: Json, edits: readonly Edit[]): Json {
  const d = structuredClone(doc);
  for (const e of edits) {
    if (e.t === 'value') {
      const names = Object.keys(s.qiymatlar);
      const f = names[e.f % names.length]!;
      d[f] = s.qiymatlar[f]!(e.v);
      continue;
    }
    if (e.t === 'map') {
      if (s.xaritalar.length === 0) continue;
      const m = d[s.xaritalar[e.f % s.xaritalar.length]!] as Json;
      const k = `S${String(e.n).padStart(3, '0')}`;
      if (e.v === null) delete m[k];
      else m[k] = `rasm/${k}-${e.v}.png`;
      continue;
    }
    if (s.royxatlar.length === 0) continue;
    const l = s.royxatlar[e.r % s.royxatlar.length]!;
    const list = d[l.nom] as Json[];
    const fields = Object.keys(l.maydonlar);
    if (e.t === 'add') {
      const k = keyOf(l, e.n);
      if (list.some((x) => x[l.kalit] === k)) continue;
      const item: Json = { [l.kalit]: k };
      fields.forEach((f, i) => (item[f] = l.maydonlar[f]!(e.v[i % e.v.length]!)));
      list.splice(e.v[0]! % (list.length + 1), 0, item);
    } else if (list.length === 0) continue;
    else if (e.t === 'remove') list.splice(e.at % list.length, 1);
    else if (e.t === 'set') {
      const f = fields[e.f % fields.length]!;
      list[e.at % list.length]![f] = l.maydonlar[f]!(e.v);
    } else {
      const [x] = list.splice(e.from % list.length, 1);
      list.splice(e.to % (list.length + 1), 0, x!);
    }
  }
  return d;
}

function empty(s: Shape): Json {
  const d: Json = {};
  for (const [f, make] of Object.entries(s.qiymatlar)) d[f] = make(0);
  for (const m of s.xaritalar) d[m] = {};
  for (const l of s.royxatlar) d[l.nom] = [];
  return d;
}

const byKey = (list: Json[], k: Key) => new Map(list.map((x) => [String(x[k]), x]));

/** Whether the items kept from the base stand in another order than the base's. */
function moved(base: Json[], side: Json[], k: Key): boolean {
  const at = new Map(base.map((x, i) => [String(x[k]), i]));
  const seen = side.map((x) => at.get(String(x[k]))).filter((i): i is number => i !== undefined);
  return seen.some((i, j) => j > 0 && seen[j - 1]! > i);
}

/** The value a place holds after the merge: the writer's where it changed it, else the stored one. */
function expectedValue(b: unknown, m: unknown, st: unknown): unknown {
  return sameContent(b, m) ? st : m;
}

/** Checks the merge of `mine` into `stored` from `base`; answers the first rule it breaks, or null. */
function broken(s: Shape, base: Json, mine: Json, stored: Json, out: Json): string | null {
  for (const f of Object.keys(s.qiymatlar)) {
    if (!sameContent(out[f], expectedValue(base[f], mine[f], stored[f]))) return `value ${f}`;
  }
  for (const name of s.xaritalar) {
    const [b, m, st, o] = [base, mine, stored, out].map((d) => d[name] as Json);
    for (const k of new Set([...Object.keys(b!), ...Object.keys(m!), ...Object.keys(st!)])) {
      if (!sameContent(o![k], expectedValue(b![k], m![k], st![k]))) return `${name}.${k}`;
    }
  }
  for (const l of s.royxatlar) {
    const [b, m, st, o] = [base, mine, stored, out].map((d) => d[l.nom] as Json[]);
    const [bk, mk, sk, ok] = [b!, m!, st!, o!].map((x) => byKey(x, l.kalit));
    if (ok!.size !== o!.length) return `${l.nom}: a key twice`;
    for (const [k, x] of sk!) {
      // An item one side removed goes, unless the other side changed it.
      const removedByMine = bk!.has(k) && !mk!.has(k) && sameContent(bk!.get(k), x);
      if (!removedByMine && !ok!.has(k)) return `${l.nom}: stored ${k} lost`;
    }
    for (const [k, x] of bk!) {
      const gone = (!mk!.has(k) && sameContent(sk!.get(k) ?? x, x)) || (!sk!.has(k) && sameContent(mk!.get(k) ?? x, x));
      if (gone && ok!.has(k)) return `${l.nom}: removed ${k} back`;
    }
    for (const [k, x] of mk!) {
      const removedByStored = bk!.has(k) && !sk!.has(k) && sameContent(bk!.get(k), x);
      if (removedByStored) continue;
      const clash = !bk!.has(k) && sk!.has(k) && !sameContent(sk!.get(k), x);
      if (clash) {
        if (l.kalit !== 'id') continue;
        const { id: _id, ...rest } = x;
        const renamed = o!.find((y) => !bk!.has(String(y.id)) && !mk!.has(String(y.id)) && !sk!.has(String(y.id)) && sameContent({ ...y, id: undefined }, rest));
        if (!renamed) return `${l.nom}: mine ${k} lost in a clash`;
        continue;
      }
      if (!ok!.has(k)) return `${l.nom}: mine ${k} lost`;
    }
    // Field by field: the writer's change, else the stored side's, else the base's.
    for (const [k, x] of ok!) {
      if (!sk!.has(k) || !mk!.has(k)) {
        // Kept by one side only: as that side holds it.
        if (bk!.has(k) && !sameContent(x, (sk!.get(k) ?? mk!.get(k))!)) return `${l.nom}: ${k} kept but changed`;
        continue;
      }
      const bi = bk!.get(k) ?? null;
      if (bi === null) {
        // Added on both sides: a stored id keeps its item; at one time the newer write's item stands.
        if (!sameContent(x, (l.kalit === 'id' ? sk : mk)!.get(k))) return `${l.nom}: new ${k} not as expected`;
        continue;
      }
      for (const f of Object.keys(l.maydonlar)) {
        if (!sameContent(x[f], expectedValue(bi[f], mk!.get(k)![f], sk!.get(k)![f]))) return `${l.nom}: ${k}.${f}`;
      }
    }
    // Order of the items all three hold: one side's reorder alone holds, both: the stored one.
    const common = (list: Json[]) => list.map((x) => String(x[l.kalit])).filter((k) => bk!.has(k) && mk!.has(k) && sk!.has(k));
    const want = moved(b!, m!, l.kalit) && !moved(b!, st!, l.kalit) ? common(m!) : common(st!);
    if (!sameContent(common(o!), want)) return `${l.nom}: order ${common(o!).join(',')} not ${want.join(',')}`;
  }
  return null;
}

describe('the three-way merge of a shared document', () => {
  it.each(shapes.map((s) => [s.nom, s] as const))('%s: every side\'s change survives where the other did not change the same thing', (_n, s) => {
    fc.assert(
      fc.property(fc.array(edit, { maxLength: 12 }), fc.array(edit, { maxLength: 6 }), fc.array(edit, { maxLength: 6 }), (boshi, meniki, saqlangan) => {
        const base = apply(s, empty(s), boshi.map((e) => (e.t === 'remove' || e.t === 'move' ? { t: 'value', f: 0, v: 0 } : e)));
        const mine = apply(s, base, meniki);
        // The stored side as it comes from its file: another copy, never the same objects.
        const stored = JSON.parse(JSON.stringify(apply(s, base, saqlangan))) as Json;
        const out = mergeDocuments(base, mine, stored);
        expect(broken(s, base, mine, stored, out)).toBeNull();
      }),
      { numRuns: 300 },
    );
  });
});
