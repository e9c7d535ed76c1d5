// Size comparisons stated in a narrator's note ("four times longer than a bus", "twice the orca")
// found and measured against the objects' sizes.
import type { SizeObject } from './turlar';

export interface SizeClaim {
  /** The object whose note speaks. */
  id: string;
  /** The object it is compared with. */
  boshqa: string;
  iqtibos: string;
  aytilgan: number;
  haqiqiy: number;
}

export const sizeClaimThresholds = { ogohlantirish: 1.3, jiddiy: 1.6 } as const;

const apostrophes = /[ʻʼ'‘’`´]/g;

function normalizeWords(text: string): string[] {
  return text
    .toLowerCase()
    .replace(/[ʻʼ'‘’`´]s\b/g, '')
    .replace(apostrophes, '')
    .replace(/\([^)]*\)/g, ' ')
    .replace(/[^\p{L}\p{N}.]+/gu, ' ')
    .replace(/\.(?!\d)|(?<!\d)\./g, ' ')
    .split(/\s+/)
    .filter((w) => w !== '');
}

const small: Record<string, number> = {
  zero: 0, one: 1, two: 2, three: 3, four: 4, five: 5, six: 6, seven: 7, eight: 8, nine: 9, ten: 10,
  eleven: 11, twelve: 12, thirteen: 13, fourteen: 14, fifteen: 15, sixteen: 16, seventeen: 17,
  eighteen: 18, nineteen: 19, twenty: 20, thirty: 30, forty: 40, fifty: 50, sixty: 60, seventy: 70,
  eighty: 80, ninety: 90,
};
const scales: Record<string, number> = { thousand: 1e3, million: 1e6, billion: 1e9 };
const smallerWords = new Set(['smaller', 'shorter', 'narrower', 'lighter', 'less', 'fewer', 'thinner', 'tinier']);
const extentWords = new Set(['across', 'wide', 'long', 'tall', 'high']);

function isNumberWord(w: string): boolean {
  return w in small || w in scales || w === 'hundred' || w === 'and' || w === 'point' || w === 'a' || w === 'an' || /^\d+(\.\d+)?$/.test(w);
}

/** The value of a run of number words, or null when it is no number. */
function readNumber(words: readonly string[]): number | null {
  if (words.length === 0 || words[0] === 'and' || words[0] === 'point') return null;
  let total = 0;
  let part = 0;
  let some = false;
  for (let i = 0; i < words.length; i++) {
    const w = words[i]!;
    if (w === 'a' || w === 'an') {
      const next = words[i + 1];
      if (next === undefined || !(next === 'hundred' || next in scales)) return null;
      part = 1;
      some = true;
    } else if (w === 'and') {
      continue;
    } else if (w === 'point') {
      let dec = '';
      while (i + 1 < words.length && /^\d$|^(zero|one|two|three|four|five|six|seven|eight|nine)$/.test(words[i + 1]!)) {
        const d = words[++i]!;
        dec += /^\d$/.test(d) ? d : String(small[d]);
      }
      if (dec === '') return null;
      part += Number('0.' + dec);
    } else if (w === 'hundred') {
      part = (part || 1) * 100;
      some = true;
    } else if (w in scales) {
      total += (part || 1) * scales[w]!;
      part = 0;
      some = true;
    } else if (w in small) {
      part += small[w]!;
      some = true;
    } else if (/^\d+(\.\d+)?$/.test(w)) {
      part += Number(w);
      some = true;
    } else {
      return null;
    }
  }
  const v = total + part;
  return some && v > 0 ? v : null;
}

/** The number that ends just before `pos`: the longest run of up to six number words. */
function numberBefore(words: readonly string[], pos: number): { value: number; start: number } | null {
  for (let n = Math.min(6, pos); n >= 1; n--) {
    const run = words.slice(pos - n, pos);
    if (!run.every(isNumberWord)) continue;
    const v = readNumber(run);
    if (v !== null) return { value: v, start: pos - n };
  }
  return null;
}

interface Named {
  o: SizeObject;
  names: string[][];
}

function namesOf(o: SizeObject): string[][] {
  const words = normalizeWords(o.nom);
  while (words.length > 1 && ['the', 'our', 'a', 'an'].includes(words[0]!)) words.shift();
  const out: string[][] = [];
  if (words.join(' ').length >= 3) out.push(words);
  if (words.length > 1 && [...words[0]!].length >= 4) out.push([words[0]!]);
  return out;
}

function wordMatches(w: string, name: string): boolean {
  return w === name || w === name + 's' || w === name + 'es';
}

/** Where a name of the object occurs from `from` on (before `to`): start and end positions. */
function findName(words: readonly string[], n: Named, from: number, to: number): { start: number; end: number } | null {
  let best: { start: number; end: number } | null = null;
  for (const name of n.names) {
    for (let i = from; i + name.length <= Math.min(to, words.length); i++) {
      const ok = name.every((nw, k) => (k === name.length - 1 ? wordMatches(words[i + k]!, nw) : words[i + k] === nw));
      if (ok) {
        if (!best || i < best.start) best = { start: i, end: i + name.length };
        break;
      }
    }
  }
  return best;
}

function firstNamed(words: readonly string[], others: readonly Named[], from: number, to: number): { n: Named; start: number; end: number } | null {
  let best: { n: Named; start: number; end: number } | null = null;
  for (const n of others) {
    const f = findName(words, n, from, to);
    if (f && (!best || f.start < best.start)) best = { n, ...f };
  }
  return best;
}

export function findSizeClaims(object: SizeObject, all: readonly SizeObject[]): SizeClaim[] {
  if (!(object.olcham > 0)) return [];
  const others: Named[] = all
    .filter((o) => o.id !== object.id && o.olcham > 0 && o.nom.trim() !== '')
    .map((o) => ({ o, names: namesOf(o) }))
    .filter((n) => n.names.length > 0);
  if (others.length === 0) return [];
  const words = normalizeWords(object.izoh);
  const claims: SizeClaim[] = [];
  const done = new Set<string>();
  const add = (n: Named, aytilgan: number, start: number, after: number) => {
    if (done.has(n.o.id) || !(aytilgan > 0)) return;
    const f = findName(words, n, after, after + 11);
    const end = f ? f.end : Math.min(words.length, after + 6);
    done.add(n.o.id);
    claims.push({
      id: object.id,
      boshqa: n.o.id,
      iqtibos: words.slice(start, end).join(' '),
      aytilgan,
      haqiqiy: object.olcham / n.o.olcham,
    });
  };
  for (let i = 0; i < words.length; i++) {
    const w = words[i]!;
    if (w === 'times') {
      const num = numberBefore(words, i);
      if (!num) continue;
      const found = firstNamed(words, others, i + 1, words.length);
      if (!found) continue;
      const smaller = words.slice(i + 1, i + 4).some((x) => smallerWords.has(x));
      add(found.n, smaller ? 1 / num.value : num.value, num.start, i + 1);
    } else if (w === 'twice' || w === 'half' || w === 'third' || w === 'quarter') {
      let start = i;
      if (w === 'half' && words[i - 1] === 'a' && words[i - 2] === 'and') continue;
      if (w === 'third' || w === 'quarter') {
        if (words[i - 1] !== 'a' && words[i - 1] !== 'one') continue;
        start = i - 1;
      }
      const found = firstNamed(words, others, i + 1, i + 7);
      if (!found) continue;
      const value = w === 'twice' ? 2 : w === 'half' ? 0.5 : w === 'third' ? 1 / 3 : 0.25;
      add(found.n, value, start, i + 1);
    } else if (extentWords.has(w) || (w === 'in' && words[i + 1] === 'a' && words[i + 2] === 'row')) {
      for (const n of others) {
        for (const name of n.names) {
          const s = i - name.length;
          if (s < 1) continue;
          const seg = words.slice(s, i);
          const plural =
            name.length > 1
              ? seg.every((x, k) => (k === name.length - 1 ? wordMatches(x, name[k]!) : x === name[k]))
              : seg[0] === name[0] + 's' || seg[0] === name[0] + 'es';
          if (!plural) continue;
          const num = numberBefore(words, s);
          if (num && num.value > 1) add(n, num.value, num.start, s);
        }
      }
    }
  }
  return claims;
}

export function claimRatio(c: Pick<SizeClaim, 'aytilgan' | 'haqiqiy'>): number {
  return Math.max(c.aytilgan / c.haqiqiy, c.haqiqiy / c.aytilgan);
}

export function findWrongSizeClaims(objects: readonly SizeObject[]): SizeClaim[] {
  return objects.flatMap((o) => findSizeClaims(o, objects)).filter((c) => claimRatio(c) > sizeClaimThresholds.ogohlantirish);
}
