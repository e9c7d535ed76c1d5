// Word matching for the scene split: words folded to a common spelling, their similarity and the
// banded alignment of a script's words with another word sequence.

const cyrillic: Record<string, string> = {
  а: 'a', б: 'b', в: 'v', г: 'g', ғ: 'g', д: 'd', е: 'e', ё: 'yo', ж: 'j', з: 'z', и: 'i', й: 'y', к: 'k', қ: 'q',
  л: 'l', м: 'm', н: 'n', о: 'o', ў: 'o', п: 'p', р: 'r', с: 's', т: 't', у: 'u', ф: 'f', х: 'x', ҳ: 'h', ц: 's',
  ч: 'ch', ш: 'sh', щ: 'sh', ъ: '', ы: 'i', ь: '', э: 'e', ю: 'yu', я: 'ya', ә: 'a', ң: 'n', ө: 'o', ұ: 'u', ү: 'u',
  һ: 'h', і: 'i', ӣ: 'i', ӯ: 'u', ҷ: 'j',
};

function foldLatin(w: string): string {
  return w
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

/** A word folded for comparison: lower case, Latin spellings unified, Cyrillic transliterated, marks dropped. */
export function normalizeWordForMatch(word: string): string {
  let w = foldLatin(word.toLowerCase());
  w = Array.from(w, (c) => cyrillic[c] ?? c).join('');
  w = w.normalize('NFKD').replace(/\p{M}/gu, '').replace(/[^\p{L}\p{N}]/gu, '');
  return foldLatin(w);
}

function levenshtein(a: string, b: string): number {
  let prev = Array.from({ length: b.length + 1 }, (_, j) => j);
  for (let i = 1; i <= a.length; i++) {
    const cur = [i];
    for (let j = 1; j <= b.length; j++) {
      cur[j] = Math.min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
    }
    prev = cur;
  }
  return prev[b.length];
}

export function wordSimilarity(a: string, b: string): number {
  if (a === b) return 1;
  if (a === '' || b === '') return 0;
  return 1 - levenshtein(a, b) / Math.max(a.length, b.length);
}

const enum Move {
  left,
  up,
  diagonal,
}

/** For each script word the index of its matched word on the other side, or −1. */
export function alignWords(script: readonly string[], heard: readonly string[]): number[] {
  const n = script.length;
  const m = heard.length;
  const out = new Array<number>(n).fill(-1);
  if (n === 0 || m === 0) return out;
  const s = script.map(normalizeWordForMatch);
  const h = heard.map(normalizeWordForMatch);
  const band = Math.max(300, Math.abs(n - m) + 100);
  const diag = (i: number) => Math.round((i * m) / n);
  const lo = (i: number) => Math.max(0, diag(i) - band);
  const hi = (i: number) => Math.min(m, diag(i) + band);

  const scores: Float32Array[] = [];
  const moves: Uint8Array[] = [];
  const score = (i: number, j: number) => (i < 0 || j < lo(i) || j > hi(i) ? -Infinity : scores[i][j - lo(i)]);
  for (let i = 0; i <= n; i++) {
    const from = lo(i);
    const row = new Float32Array(hi(i) - from + 1);
    const mv = new Uint8Array(row.length);
    scores.push(row);
    moves.push(mv);
    for (let j = from; j <= hi(i); j++) {
      if (i === 0) {
        row[j - from] = 0;
        mv[j - from] = Move.left;
        continue;
      }
      const up = score(i - 1, j) - 0.4;
      const left = j - 1 >= from ? row[j - 1 - from] - 0.4 : -Infinity;
      let diagonal = -Infinity;
      if (j > 0) {
        const sim = wordSimilarity(s[i - 1], h[j - 1]);
        diagonal = score(i - 1, j - 1) + (sim >= 0.5 ? 2 * sim : -0.6);
      }
      if (diagonal >= up && diagonal >= left) {
        row[j - from] = diagonal;
        mv[j - from] = Move.diagonal;
      } else if (up >= left) {
        row[j - from] = up;
        mv[j - from] = Move.up;
      } else {
        row[j - from] = left;
        mv[j - from] = Move.left;
      }
    }
  }
  let j = m;
  let best = -Infinity;
  for (let c = m; c >= lo(n); c--) {
    const v = score(n, c);
    if (v > best) {
      best = v;
      j = c;
    }
  }
  let i = n;
  while (i > 0) {
    const mv = j >= lo(i) && j <= hi(i) ? moves[i][j - lo(i)] : Move.up;
    if (mv === Move.diagonal && j > 0) {
      if (wordSimilarity(s[i - 1], h[j - 1]) >= 0.5) out[i - 1] = j - 1;
      i--;
      j--;
    } else if (mv === Move.up || j === 0) {
      i--;
    } else {
      j--;
    }
  }
  return out;
}
