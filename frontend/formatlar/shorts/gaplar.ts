// Narration sentences of a project for picking a Short: taken from the automatic subtitles (or the
// scenes' texts), each with the bounds it is cut at; the default pick and the runs the pick makes.
import { getProjectLength } from '../../project/hujjat';
import { byStart, clipEnd } from '../../project/tahrir/asos';
import type { Clip, ProjectDoc } from '../../project/turlar';

export interface Sentence {
  matn: string;
  bosh: number;
  oxir: number;
  /** Where the sentence is cut from the video, ms. */
  kesBosh: number;
  kesOxir: number;
}

export type SentenceSource = 'subtitr' | 'sahna';

export interface ShortSelection {
  /** Chosen sentence indexes. */
  belgi: number[];
  hook: number | null;
}

/** A run of consecutive chosen sentences, inclusive. */
export interface SentenceRun {
  dan: number;
  gacha: number;
}

/** A span of the source video, ms. */
export interface ShortCut {
  bosh: number;
  oxir: number;
}

export const shortMaxMs = 60000;
export const shortMinMs = 1000;
export const defaultTargetMs = 8000;
const defaultSlackMs = 2000;
const sentenceGapMs = 15000;
const sentenceEnd = /[.!?\u2026]["'\u00bb\u201d\u2019)\]]?$/u;

export const sentenceLength = (s: Sentence): number => s.kesOxir - s.kesBosh;

interface TimedWord {
  soz: string;
  ms: number;
  oxir: number;
}

function subtitleWords(klip: Clip): TimedWord[] {
  const sozlar = klip.matn.split(/\s+/u).filter((s) => s !== '');
  const vaqt = klip.sozVaqt;
  const mos = vaqt !== undefined && vaqt.length === sozlar.length;
  return sozlar.map((soz, i) => ({
    soz,
    ms: klip.boshlanish + (mos ? vaqt[i] : Math.round((klip.davomiylik * i) / sozlar.length)),
    oxir: clipEnd(klip),
  }));
}

function sentencesFromWords(sozlar: TimedWord[]): { matn: string; bosh: number; oxir: number }[] {
  const natija: { matn: string; bosh: number; oxir: number }[] = [];
  let joriy: TimedWord[] = [];
  const yop = () => {
    if (joriy.length === 0) return;
    natija.push({ matn: joriy.map((w) => w.soz).join(' '), bosh: joriy[0].ms, oxir: joriy[joriy.length - 1].oxir });
    joriy = [];
  };
  for (const w of sozlar) {
    if (joriy.length > 0 && w.ms - joriy[0].ms > sentenceGapMs) yop();
    joriy.push(w);
    if (sentenceEnd.test(w.soz)) yop();
  }
  yop();
  return natija;
}

function withCutBounds(gaplar: { matn: string; bosh: number; oxir: number }[], E: number): Sentence[] {
  const oxirlar = gaplar.map((g, i) => (i + 1 < gaplar.length ? Math.min(g.oxir, gaplar[i + 1].bosh) : g.oxir));
  return gaplar.map((g, i) => {
    const oldingi = i > 0 ? oxirlar[i - 1] : null;
    const keyingi = i + 1 < gaplar.length ? gaplar[i + 1].bosh : null;
    const oxir = oxirlar[i];
    const kesBosh = Math.round(Math.max(0, oldingi !== null ? Math.min(g.bosh - 60, Math.max(g.bosh - 250, oldingi)) : g.bosh - 250));
    const ochiq = keyingi !== null ? Math.max(g.bosh + 1, Math.min(oxir + 120, keyingi - 60)) : oxir + 120;
    const kesOxir = Math.max(kesBosh + 1, Math.round(Math.min(E, ochiq)));
    return { matn: g.matn, bosh: g.bosh, oxir, kesBosh, kesOxir };
  });
}

function sceneSentences(loyiha: ProjectDoc): Sentence[] {
  const videoYolak = new Set(loyiha.yolaklar.filter((y) => y.tur === 'video').map((y) => y.id));
  const matni = new Map(loyiha.sahnalar.map((s) => [s.id, s.matn.replace(/\s+/gu, ' ').trim()]));
  const natija: Sentence[] = [];
  let oxirgi = -Infinity;
  for (const k of loyiha.kliplar.filter((k) => videoYolak.has(k.yolakId) && k.manba?.tur === 'sahna').sort(byStart)) {
    const matn = k.manba?.tur === 'sahna' ? (matni.get(k.manba.sahnaId) ?? '') : '';
    if (matn === '' || k.boshlanish < oxirgi) continue;
    natija.push({ matn, bosh: k.boshlanish, oxir: clipEnd(k), kesBosh: k.boshlanish, kesOxir: clipEnd(k) });
    oxirgi = clipEnd(k);
  }
  return natija;
}

/** The narration's sentences, from the automatic subtitles when there are any, else from the scenes. */
export function collectNarrationSentences(loyiha: ProjectDoc): { gaplar: Sentence[]; manba: SentenceSource | null } {
  const subtitrlar = loyiha.kliplar.filter((k) => k.turi === 'matn' && k.sozlama.avtoSubtitr === 1).sort(byStart);
  if (subtitrlar.length > 0) {
    const sozlar = subtitrlar.flatMap(subtitleWords).sort((a, b) => a.ms - b.ms);
    const gaplar = withCutBounds(sentencesFromWords(sozlar), getProjectLength(loyiha));
    if (gaplar.length > 0) return { gaplar, manba: 'subtitr' };
  }
  const gaplar = sceneSentences(loyiha);
  return { gaplar, manba: gaplar.length > 0 ? 'sahna' : null };
}

/** From the first sentence on, as long as the total stays within the target and its slack. */
export function pickDefaultShortSentences(gaplar: readonly Sentence[], maqsad = defaultTargetMs): ShortSelection {
  const belgi: number[] = [];
  let jami = 0;
  for (let i = 0; i < gaplar.length && jami < maqsad; i++) {
    const u = sentenceLength(gaplar[i]);
    if (jami !== 0 && jami + u > maqsad + defaultSlackMs) break;
    belgi.push(i);
    jami += u;
  }
  return { belgi, hook: belgi.length > 0 ? belgi[0] : null };
}

/** Runs of consecutive chosen indexes in video order, with the hook's run moved to the front. */
export function orderShortRanges(tanlov: ShortSelection, soni: number): SentenceRun[] {
  const idlar = [...new Set(tanlov.belgi.filter((i) => Number.isInteger(i) && i >= 0 && i < soni))].sort((a, b) => a - b);
  const runs: SentenceRun[] = [];
  for (const i of idlar) {
    const oxirgi = runs[runs.length - 1];
    if (oxirgi && oxirgi.gacha === i - 1) oxirgi.gacha = i;
    else runs.push({ dan: i, gacha: i });
  }
  const h = tanlov.hook;
  const j = h === null ? -1 : runs.findIndex((r) => r.dan <= h && h <= r.gacha);
  return j <= 0 ? runs : [runs[j], ...runs.slice(0, j), ...runs.slice(j + 1)];
}

export function shortRangesToCuts(gaplar: readonly Sentence[], tanlov: ShortSelection): ShortCut[] {
  return orderShortRanges(tanlov, gaplar.length).map((r) => ({ bosh: gaplar[r.dan].kesBosh, oxir: gaplar[r.gacha].kesOxir }));
}

export const cutsLength = (kesimlar: readonly ShortCut[]): number => kesimlar.reduce((s, k) => s + (k.oxir - k.bosh), 0);

/** Toggles a sentence; unchecking the hook's sentence clears the hook. */
export function toggleSentence(tanlov: ShortSelection, i: number): ShortSelection {
  if (tanlov.belgi.includes(i)) return { belgi: tanlov.belgi.filter((x) => x !== i), hook: tanlov.hook === i ? null : tanlov.hook };
  return { belgi: [...tanlov.belgi, i].sort((a, b) => a - b), hook: tanlov.hook };
}
