// Times of script words: filling the unmatched ones from the matched ones, snapping to speech
// intervals, and spreading words over speech when nothing was heard.
import { normalizeWordForMatch } from '../project/sozMoslash';

/** A speech interval [start ms, end ms]. */
export type Oraliq = [number, number];

const vazn = (soz: string) => Math.max(1, normalizeWordForMatch(soz).length);
const uzunVazn = (soz: string) => normalizeWordForMatch(soz).length + 1;

/**
 * Each script word's time: a matched word takes its heard word's time; the others are laid between
 * their matched neighbours by length, at the typical speaking rate where a side is open.
 */
export function interpolateWordTimes(
  sozlar: readonly string[],
  moslar: readonly number[],
  eshitilganMs: readonly number[],
  uzunlik: number,
): number[] {
  const n = sozlar.length;
  const w = sozlar.map(vazn);
  const vaqt = new Array<number>(n).fill(0);
  const moslangan: number[] = [];
  for (let i = 0; i < n; i++) {
    if (moslar[i] >= 0) {
      vaqt[i] = eshitilganMs[moslar[i]];
      moslangan.push(i);
    }
  }

  const namunalar: number[] = [];
  for (let k = 1; k < moslangan.length; k++) {
    const a = moslangan[k - 1];
    const b = moslangan[k];
    let jami = 0;
    for (let q = a; q < b; q++) jami += w[q];
    namunalar.push((vaqt[b] - vaqt[a]) / jami);
  }
  namunalar.sort((x, y) => x - y);
  const R = namunalar.length < 3 ? null : namunalar[Math.floor(namunalar.length / 2)];

  let s = 0;
  while (s < n) {
    if (moslar[s] >= 0) {
      s++;
      continue;
    }
    let t = s;
    while (t < n && moslar[t] < 0) t++;
    let W = 0;
    for (let q = s; q < t; q++) W += w[q];
    let c: number;
    if (s > 0) c = vaqt[s - 1];
    else if (R === null || t === n) c = 0;
    else c = Math.max(0, vaqt[t] - W * R);
    let e: number;
    if (t < n) e = vaqt[t];
    else if (R === null || s === 0) e = uzunlik;
    else e = Math.min(uzunlik, c + (W + w[s - 1]) * R);
    const U = s > 0 ? W + w[s - 1] : W;
    let yigindi = s > 0 ? w[s - 1] : 0;
    for (let k = s; k < t; k++) {
      vaqt[k] = c + ((e - c) * yigindi) / U;
      yigindi += w[k];
    }
    s = t;
  }
  return vaqt;
}

const GAP_OXIRI = /[.!?:;…]["'»”]?$/u;

/** Moves each word into the speech interval nearest its time and spreads each interval's words over it. */
export function snapToSpeech(sozlar: readonly string[], vaqtlar: readonly number[], oraliqlar: readonly Oraliq[]): number[] {
  if (oraliqlar.length === 0) return [...vaqtlar];
  const n = sozlar.length;
  const joy = new Array<number>(n).fill(0);
  let bosh = 0;
  for (let k = 0; k < n; k++) {
    const t = vaqtlar[k];
    let eng = bosh;
    let engMasofa = Infinity;
    for (let q = bosh; q < oraliqlar.length; q++) {
      const [a, b] = oraliqlar[q];
      const masofa = Math.max(a - t, t - b, 0);
      if (masofa < engMasofa) {
        engMasofa = masofa;
        eng = q;
      }
      if (a > t) break;
    }
    joy[k] = eng;
    bosh = eng;
  }
  // A sentence's last word that drifted into the next interval goes back to its sentence.
  for (let k = 1; k < n - 1; k++) {
    if (joy[k] > joy[k - 1] && joy[k + 1] === joy[k] && GAP_OXIRI.test(sozlar[k])) joy[k] = joy[k - 1];
  }
  const natija = new Array<number>(n).fill(0);
  let g = 0;
  while (g < n) {
    let oxir = g;
    while (oxir < n && joy[oxir] === joy[g]) oxir++;
    const [a, b] = oraliqlar[joy[g]];
    let jami = 0;
    for (let k = g; k < oxir; k++) jami += uzunVazn(sozlar[k]);
    let oldin = 0;
    for (let k = g; k < oxir; k++) {
      natija[k] = a + ((b - a) * oldin) / jami;
      oldin += uzunVazn(sozlar[k]);
    }
    g = oxir;
  }
  return natija;
}

/** Without heard words: the words laid over the speech time by length (all 0 without speech). */
export function spreadOverSpeech(sozlar: readonly string[], oraliqlar: readonly Oraliq[]): number[] {
  if (oraliqlar.length === 0) return sozlar.map(() => 0);
  const nutq = oraliqlar.reduce((s, [a, b]) => s + (b - a), 0);
  const vaznlar = sozlar.map(uzunVazn);
  const jami = vaznlar.reduce((s, v) => s + v, 0);
  let kursor = 0;
  return vaznlar.map((v) => {
    let qoldi = kursor;
    let vaqt = oraliqlar[oraliqlar.length - 1][0] + qoldi;
    for (let q = 0; q < oraliqlar.length; q++) {
      const [a, b] = oraliqlar[q];
      if (qoldi < b - a || q === oraliqlar.length - 1) {
        vaqt = a + qoldi;
        break;
      }
      qoldi -= b - a;
    }
    kursor += (v / jami) * nutq;
    return vaqt;
  });
}
