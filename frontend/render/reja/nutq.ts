// Speech in a voice recording, found from its waveform peaks, and speech intervals carried onto
// the timeline. Intervals are [start, end) in ms.
import type { Oraliq } from './turlar';

const BIN_MS = 20;
const PAST_ULUSH = 0.1;
const YUQORI_ULUSH = 0.95;
const CHEGARA_JOYI = 0.35;
const NUTQ_BIRLASHISH_MS = 350;
const ENG_QISQA_NUTQ_MS = 120;
const OVOZ_BIRLASHISH_MS = 1000;
// Far below the closest a threshold between two byte levels comes to a whole level without being one.
const YAXLITLASH_XATOSI = 1e-9;

function bayt(qiymat: number): number {
  return Math.min(255, Math.max(0, Math.round(qiymat) || 0));
}

function percentile(gistogramma: number[], soni: number, ulush: number): number {
  let qoldiq = Math.floor(soni * ulush);
  for (let qiymat = 0; qiymat < 256; qiymat++) {
    qoldiq -= gistogramma[qiymat];
    if (qoldiq < 0) return qiymat;
  }
  return 255;
}

/** Speech intervals of a file from its peaks: one byte 0..255 per 20 ms bin. */
export function detectSpeechIntervals(peaks: ArrayLike<number>): Oraliq[] {
  const soni = peaks.length;
  if (soni === 0) return [];
  const gistogramma = new Array<number>(256).fill(0);
  for (let i = 0; i < soni; i++) gistogramma[bayt(peaks[i])]++;
  // The threshold sits on a logarithmic scale between the quiet floor and the loud end, so it
  // follows the recording's own level; the floor of 1 keeps pure silence from counting as speech.
  const past = Math.max(percentile(gistogramma, soni, PAST_ULUSH), 1);
  const yuqori = Math.max(percentile(gistogramma, soni, YUQORI_ULUSH), past);
  const aniq = Math.exp(Math.log(past) + (Math.log(yuqori) - Math.log(past)) * CHEGARA_JOYI);
  // Peaks are whole levels, so the comparison is too: the lowest level that reaches the threshold.
  // exp(ln L) can come out a hair above L, which would leave a recording held at one level silent.
  const chegara = Math.ceil(aniq - YAXLITLASH_XATOSI);

  const yugurishlar: Oraliq[] = [];
  let boshi = -1;
  for (let i = 0; i < soni; i++) {
    if (bayt(peaks[i]) >= chegara) {
      if (boshi < 0) boshi = i;
    } else if (boshi >= 0) {
      yugurishlar.push([boshi * BIN_MS, i * BIN_MS]);
      boshi = -1;
    }
  }
  if (boshi >= 0) yugurishlar.push([boshi * BIN_MS, soni * BIN_MS]);

  const birlashgan: Oraliq[] = [];
  for (const [a, b] of yugurishlar) {
    const oldingi = birlashgan[birlashgan.length - 1];
    if (oldingi && a - oldingi[1] < NUTQ_BIRLASHISH_MS) oldingi[1] = Math.max(oldingi[1], b);
    else birlashgan.push([a, b]);
  }
  return birlashgan.filter(([a, b]) => b - a >= ENG_QISQA_NUTQ_MS);
}

/** Sorted by start, neighbours less than a second apart joined into one. */
export function mergeIntervals(oraliqlar: readonly Oraliq[]): Oraliq[] {
  const tartibli = oraliqlar.map(([a, b]): Oraliq => [a, b]).sort((x, y) => x[0] - y[0]);
  const natija: Oraliq[] = [];
  for (const [a, b] of tartibli) {
    const oldingi = natija[natija.length - 1];
    if (oldingi && a - oldingi[1] < OVOZ_BIRLASHISH_MS) oldingi[1] = Math.max(oldingi[1], b);
    else natija.push([a, b]);
  }
  return natija;
}

/** The timeline placement of a clip that plays its source from `kesim` at speed `tezlik`. */
export interface ClipVaqti {
  boshlanish: number;
  davomiylik: number;
  kesim: number;
  tezlik: number;
}

/** Intervals in source ms carried onto the timeline through the clip, cut to the clip. */
export function mapSourceIntervals(oraliqlar: readonly Oraliq[], klip: ClipVaqti): Oraliq[] {
  const boshi = klip.boshlanish;
  const oxiri = klip.boshlanish + klip.davomiylik;
  const natija: Oraliq[] = [];
  for (const [a, b] of oraliqlar) {
    const x = Math.max(boshi, boshi + (a - klip.kesim) / klip.tezlik);
    const y = Math.min(oxiri, boshi + (b - klip.kesim) / klip.tezlik);
    if (y > x) natija.push([x, y]);
  }
  return natija;
}
