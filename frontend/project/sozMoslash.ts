// Matching the script's words with the heard words: normal forms, similarity, the banded alignment
// and the removal of stray matches.

const CYRILLIC: Record<string, string> = {
  а: 'a', б: 'b', в: 'v', г: 'g', ғ: 'g', д: 'd', е: 'e', ё: 'yo', ж: 'j', з: 'z', и: 'i', й: 'y', к: 'k',
  қ: 'q', л: 'l', м: 'm', н: 'n', о: 'o', ў: 'o', п: 'p', р: 'r', с: 's', т: 't', у: 'u', ф: 'f', х: 'x',
  ҳ: 'h', ц: 's', ч: 'ch', ш: 'sh', щ: 'sh', ъ: '', ы: 'i', ь: '', э: 'e', ю: 'yu', я: 'ya', ә: 'a', ң: 'n',
  ө: 'o', ұ: 'u', ү: 'u', һ: 'h', і: 'i', ӣ: 'i', ӯ: 'u', ҷ: 'j',
};

function fold(s: string): string {
  return s
    .replace(/[şș]/g, 'sh')
    .replace(/[çč]/g, 'ch')
    .replace(/ı/g, 'i')
    .replace(/ə/g, 'a')
    .replace(/ğ/g, 'g')
    .replace(/kh/g, 'x')
    .replace(/gh/g, 'g')
    .replace(/[qk]/g, 'k')
    .replace(/[hx]/g, 'x')
    .replace(/w/g, 'v');
}

/** A word's form for comparisons and weights: folded Latin letters and digits only. */
export function normalizeWordForMatch(soz: string): string {
  let s = fold(soz.toLowerCase());
  s = Array.from(s, (c) => CYRILLIC[c] ?? c).join('');
  s = s.normalize('NFKD').replace(/\p{M}/gu, '').replace(/[^\p{L}\p{N}]/gu, '');
  return fold(s);
}

// Two rows of the edit-distance table, reused across calls (the alignment asks for many).
let qator1 = new Uint32Array(64);
let qator2 = new Uint32Array(64);

/** 1 - Levenshtein distance / the longer length (UTF-16 units); 1 for equal, 0 when either is empty. */
export function wordSimilarity(a: string, b: string): number {
  if (a === b) return 1;
  if (a.length === 0 || b.length === 0) return 0;
  if (qator1.length <= b.length) {
    qator1 = new Uint32Array(b.length * 2 + 1);
    qator2 = new Uint32Array(b.length * 2 + 1);
  }
  let oldingi = qator1;
  let joriy = qator2;
  for (let j = 0; j <= b.length; j++) oldingi[j] = j;
  for (let i = 1; i <= a.length; i++) {
    joriy[0] = i;
    for (let j = 1; j <= b.length; j++) {
      const narx = a.charCodeAt(i - 1) === b.charCodeAt(j - 1) ? 0 : 1;
      joriy[j] = Math.min(oldingi[j] + 1, joriy[j - 1] + 1, oldingi[j - 1] + narx);
    }
    [oldingi, joriy] = [joriy, oldingi];
  }
  return 1 - oldingi[b.length] / Math.max(a.length, b.length);
}

/** The script split at white space, keeping pieces with at least one letter or digit. */
export function scriptWords(skript: string): string[] {
  return skript.split(/\s+/u).filter((s) => /[\p{L}\p{N}]/u.test(s));
}

const CHAP = 0;
const YUQORI = 1;
const DIAGONAL = 2;
const QADAM = Math.fround(-0.4);
const NOMOS = Math.fround(-0.6);

/**
 * For each script word the index of its heard word, or -1. A dynamic programme over a band around
 * the diagonal, so memory grows with n x (2B + 1), never with n x m.
 */
export function alignWords(skript: readonly string[], eshitilgan: readonly string[]): number[] {
  const n = skript.length;
  const m = eshitilgan.length;
  const natija = new Array<number>(n).fill(-1);
  if (n === 0 || m === 0) return natija;

  const S = skript.map(normalizeWordForMatch);
  const H = eshitilgan.map(normalizeWordForMatch);
  const B = Math.max(300, Math.abs(n - m) + 100);
  const W = 2 * B + 1;
  const d = (i: number) => Math.round((i * m) / n);
  const ball = new Float32Array((n + 1) * W).fill(-Infinity);
  const yol = new Uint8Array((n + 1) * W);
  const joy = (i: number, j: number) => i * W + (j - (d(i) - B));
  const ol = (i: number, j: number) => (j < 0 || j > m || Math.abs(j - d(i)) > B ? -Infinity : ball[joy(i, j)]);
  const oxshash = (i: number, j: number) => wordSimilarity(S[i], H[j]);

  for (let i = 0; i <= n; i++) {
    const di = d(i);
    const jBosh = Math.max(0, di - B);
    const jOxir = Math.min(m, di + B);
    for (let j = jBosh; j <= jOxir; j++) {
      const k = joy(i, j);
      if (i === 0) {
        ball[k] = 0;
        yol[k] = CHAP;
        continue;
      }
      const yuqori = Math.fround(ol(i - 1, j) + QADAM);
      const chap = Math.fround(ol(i, j - 1) + QADAM);
      let diagonal = -Infinity;
      if (j > 0) {
        const sim = oxshash(i - 1, j - 1);
        diagonal = Math.fround(ol(i - 1, j - 1) + (sim >= 0.5 ? Math.fround(2 * sim) : NOMOS));
      }
      if (diagonal >= yuqori && diagonal >= chap) {
        ball[k] = diagonal;
        yol[k] = DIAGONAL;
      } else if (yuqori >= chap) {
        ball[k] = yuqori;
        yol[k] = YUQORI;
      } else {
        ball[k] = chap;
        yol[k] = CHAP;
      }
    }
  }

  let j = m;
  let eng = ol(n, m);
  for (let q = m - 1; q >= Math.max(0, d(n) - B); q--) {
    const b = ol(n, q);
    if (b > eng) {
      eng = b;
      j = q;
    }
  }
  let i = n;
  while (i > 0) {
    const harakat = yol[joy(i, j)];
    if (harakat === DIAGONAL && j > 0) {
      if (oxshash(i - 1, j - 1) >= 0.5) natija[i - 1] = j - 1;
      i--;
      j--;
    } else if (harakat === YUQORI || j === 0) {
      i--;
    } else {
      j--;
    }
  }
  return natija;
}

/**
 * Removes matches that sit alone far from the rest: runs break where the heard time jumps forward by
 * more than (script distance x 1.5 s) + 3 s; when some run holds 3 or more matches, every shorter
 * run is dropped.
 */
export function dropStrayMatches(moslar: readonly number[], eshitilganMs: readonly number[]): number[] {
  const runlar: number[][] = [];
  let oldingi = -1;
  moslar.forEach((h, i) => {
    if (h < 0) return;
    const sakrash = oldingi >= 0 && eshitilganMs[h] - eshitilganMs[moslar[oldingi]] > (i - oldingi) * 1500 + 3000;
    if (oldingi < 0 || sakrash) runlar.push([]);
    runlar[runlar.length - 1].push(i);
    oldingi = i;
  });
  const natija = [...moslar];
  if (!runlar.some((r) => r.length >= 3)) return natija;
  for (const r of runlar) if (r.length < 3) for (const i of r) natija[i] = -1;
  return natija;
}
