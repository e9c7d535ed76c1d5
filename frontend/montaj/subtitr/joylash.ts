// Automatic subtitles: the narration's words carried onto the timeline through the voice clips,
// one text clip per line on a subtitle track of their own, redone whole on every run; hand-made
// text clips are never touched.

import { byStart, clipEnd, isTrackLocked, nearest, spansOverlap } from '../../project/tahrir/asos';
import { addSubtitleTrack } from '../../project/tahrir/qoshish';
import { dropEmptiedTracks } from '../../project/tahrir/yolaklar';
import type { Clip, ProjectDoc, SettingsMap } from '../../project/turlar';
import { buildSubtitleLines, defaultLineLength, type LineLength, type PlacedWord, type SubtitleLine } from './satrlar';

/** The parts of a word-timing result the subtitles read. */
export interface WordTimes {
  fayllar: readonly string[];
  sozlar: readonly { soz: string; fayl: number; ms: number }[];
}
/** A file's speech intervals [start, end] in file ms; null or undefined when not analysed. */
export type SpeechOf = (yol: string) => readonly (readonly [number, number])[] | null | undefined;

/** Look fields copied between subtitle clips. */
export const subtitleLookFields = ['olcham', 'balandlik', 'kenglik', 'chegara', 'matnRang', 'chegaraRang', 'fon', 'fonShaffof', 'kattaHarf', 'soya', 'paydo', 'matnShrift', 'rang'] as const;

export const isAutoSubtitle = (k: Clip) => k.turi === 'matn' && k.sozlama.avtoSubtitr === 1;

/** The voice clips (on voice tracks, playing a file) grouped by file path, each list by start. */
function voiceClipsByFile(loyiha: ProjectDoc): Map<string, Clip[]> {
  const ovozYolaklari = new Set(loyiha.yolaklar.filter((y) => y.tur === 'ovoz').map((y) => y.id));
  const faylKliplari = new Map<string, Clip[]>();
  for (const k of [...loyiha.kliplar].sort(byStart)) {
    if (!ovozYolaklari.has(k.yolakId) || k.manba?.tur !== 'fayl') continue;
    const royxat = faylKliplari.get(k.manba.yol) ?? [];
    royxat.push(k);
    faylKliplari.set(k.manba.yol, royxat);
  }
  return faylKliplari;
}

/**
 * Each word on the timeline through the voice clip that plays its moment of its file (its start,
 * in-point and speed); among clips playing the same moment, the first not earlier than the previous
 * word. null for a word that no clip plays.
 */
export function placeWordsOnTimeline(loyiha: ProjectDoc, natija: WordTimes): ({ klip: Clip; boshlanish: number } | null)[] {
  const faylKliplari = voiceClipsByFile(loyiha);
  let oldingi = -Infinity;
  return natija.sozlar.map((s) => {
    const yol = natija.fayllar[s.fayl];
    const nomzodlar = (faylKliplari.get(yol) ?? []).filter((k) => k.kesim <= s.ms && s.ms < k.kesim + k.davomiylik * k.tezlik);
    if (nomzodlar.length === 0) return null;
    const vaqtda = (k: Clip) => nearest(k.boshlanish + (s.ms - k.kesim) / k.tezlik);
    const klip = nomzodlar.find((k) => vaqtda(k) >= oldingi) ?? nomzodlar[0];
    oldingi = vaqtda(klip);
    return { klip, boshlanish: oldingi };
  });
}

/**
 * The words on the timeline with their speech ends; `tushmadi` counts the words no clip plays, of
 * them `ovozsiz` those whose file no voice clip plays at all (its clip deleted).
 */
export function mapWordsToTimeline(loyiha: ProjectDoc, natija: WordTimes, nutq: SpeechOf): { sozlar: PlacedWord[]; tushmadi: number; ovozsiz: number } {
  const sozlar: PlacedWord[] = [];
  const chalinadi = voiceClipsByFile(loyiha);
  let tushmadi = 0;
  let ovozsiz = 0;
  placeWordsOnTimeline(loyiha, natija).forEach((joy, i) => {
    if (joy === null) {
      tushmadi++;
      if (!chalinadi.has(natija.fayllar[natija.sozlar[i].fayl])) ovozsiz++;
      return;
    }
    const s = natija.sozlar[i];
    const { klip, boshlanish } = joy;
    const oxiri = clipEnd(klip);
    const bolak = nutq(natija.fayllar[s.fayl])?.find(([a, b]) => a <= s.ms && s.ms <= b);
    const bolakOxiri = bolak ? Math.min(oxiri, nearest(klip.boshlanish + (bolak[1] - klip.kesim) / klip.tezlik)) : oxiri;
    sozlar.push({ soz: s.soz, boshlanish, bolakOxiri: Math.max(bolakOxiri, boshlanish), klipOxiri: oxiri });
  });
  return { sozlar, tushmadi, ovozsiz };
}

function lookOf(klip: Clip): SettingsMap {
  const natija: SettingsMap = {};
  for (const f of subtitleLookFields) if (klip.sozlama[f] !== undefined) natija[f] = klip.sozlama[f];
  return natija;
}

export type PlaceError = 'bosh' | 'qulf';

/** Removes every automatic subtitle and the tracks they leave empty (unless the only one of their kind). */
function removeAutoSubtitles(loyiha: ProjectDoc): ProjectDoc | null {
  const eski = loyiha.kliplar.filter(isAutoSubtitle);
  if (eski.some((k) => isTrackLocked(loyiha, k.yolakId))) return null;
  if (eski.length === 0) return loyiha;
  const kliplar = loyiha.kliplar.filter((k) => !isAutoSubtitle(k));
  const yolaklar = dropEmptiedTracks(loyiha.yolaklar, kliplar, new Set(eski.map((k) => k.yolakId)));
  return { ...loyiha, kliplar, yolaklar };
}

/** Puts subtitle lines on a new track and raises the scene captions they would cover. */
function placeLines(
  loyiha: ProjectDoc,
  satrlar: readonly SubtitleLine[],
  o: { uzunlik: LineLength; element: string; uslub: SettingsMap; nom: string },
): { loyiha: ProjectDoc; kotarildi: number; ustma: number } {
  const { loyiha: l, idlar } = addSubtitleTrack(loyiha, satrlar, o.element, o.nom);
  const yangi = new Map(idlar.map((id, i) => [id, satrlar[i]]));
  let kliplar: Clip[] = l.kliplar.map((k) => {
    const s = yangi.get(k.id);
    return s ? { ...k, sozVaqt: s.sozVaqt, sozlama: { ...k.sozlama, ...o.uslub, avtoSubtitr: 1, avtoUzunlik: o.uzunlik } } : k;
  });
  const ustida = (k: Clip) => satrlar.some((s) => spansOverlap(s.boshlanish, s.boshlanish + s.davomiylik, k.boshlanish, clipEnd(k)));
  const balandlik = l.nisbat === '9:16' ? 0.74 : 0.82;
  let kotarildi = 0;
  kliplar = kliplar.map((k) => {
    if (k.turi !== 'matn' || k.guruh === null || isAutoSubtitle(k) || k.sozlama.aqlli === 1) return k;
    if (k.sozlama.balandlik !== undefined || isTrackLocked(l, k.yolakId) || !ustida(k)) return k;
    kotarildi++;
    return { ...k, sozlama: { ...k.sozlama, balandlik } };
  });
  const pastdagi = kliplar.filter((k) => k.turi === 'matn' && !yangi.has(k.id) && !(Number(k.sozlama.balandlik ?? 0) > 0.6));
  const ustma = satrlar.filter((s) => pastdagi.some((k) => spansOverlap(s.boshlanish, s.boshlanish + s.davomiylik, k.boshlanish, clipEnd(k)))).length;
  return { loyiha: { ...l, kliplar }, kotarildi, ustma };
}

export interface AutoSubtitleOptions {
  uzunlik: LineLength;
  element: string;
  uslub?: SettingsMap;
  nom: string;
}

export interface AutoSubtitleResult {
  loyiha: ProjectDoc;
  son: number;
  /** Words no clip plays; of them `ovozsiz` are of files no voice clip plays at all. */
  tushmadi: number;
  ovozsiz: number;
  ustma: number;
  kotarildi: number;
  xato: PlaceError | null;
}

export function placeAutoSubtitles(loyiha: ProjectDoc, natija: WordTimes, nutq: SpeechOf, o: AutoSubtitleOptions): AutoSubtitleResult {
  const { sozlar, tushmadi, ovozsiz } = mapWordsToTimeline(loyiha, natija, nutq);
  const satrlar = buildSubtitleLines(sozlar, o.uzunlik, loyiha.nisbat);
  const hech = { loyiha, son: 0, tushmadi, ovozsiz, ustma: 0, kotarildi: 0 };
  if (satrlar.length === 0) return { ...hech, xato: 'bosh' };
  const mavjud = loyiha.kliplar.find(isAutoSubtitle);
  const uslub = o.uslub ?? (mavjud ? lookOf(mavjud) : loyiha.nisbat === '9:16' ? { balandlik: 0.28 } : {});
  const tozalangan = removeAutoSubtitles(loyiha);
  if (tozalangan === null) return { ...hech, xato: 'qulf' };
  const joy = placeLines(tozalangan, satrlar, { uzunlik: o.uzunlik, element: o.element, uslub, nom: o.nom });
  return { loyiha: joy.loyiha, son: satrlar.length, tushmadi, ovozsiz, ustma: joy.ustma, kotarildi: joy.kotarildi, xato: null };
}

/** The line length and element of the first automatic subtitle, or null when there is none. */
export function readAutoSubtitleInfo(loyiha: ProjectDoc): { uzunlik: LineLength; element: string } | null {
  const k = loyiha.kliplar.find(isAutoSubtitle);
  if (!k) return null;
  const u = k.sozlama.avtoUzunlik;
  return { uzunlik: u === 'qisqa' || u === 'uzun' || u === 'orta' ? u : defaultLineLength, element: k.element ?? 'oddiy' };
}


/** Merged spans of the voice clips, clips touching within 1 ms joined. */
function voiceSpans(loyiha: ProjectDoc): [number, number][] {
  const ovoz = new Set(loyiha.yolaklar.filter((y) => y.tur === 'ovoz').map((y) => y.id));
  const spans: [number, number][] = [];
  for (const k of loyiha.kliplar.filter((k) => ovoz.has(k.yolakId) && k.turi === 'ovoz').sort(byStart)) {
    const oxirgi = spans[spans.length - 1];
    if (oxirgi && k.boshlanish <= oxirgi[1] + 1) oxirgi[1] = Math.max(oxirgi[1], clipEnd(k));
    else spans.push([k.boshlanish, clipEnd(k)]);
  }
  return spans;
}

/**
 * Rebuilds the automatic subtitles from the subtitle clips themselves (for a new frame shape): the
 * words keep their times, the lines are broken again for the project's shape.
 */
export function placeAutoSubtitlesFromClips(loyiha: ProjectDoc, nom: string): { loyiha: ProjectDoc; son: number } {
  const eski = loyiha.kliplar.filter(isAutoSubtitle).sort(byStart);
  const info = readAutoSubtitleInfo(loyiha);
  if (eski.length === 0 || info === null) return { loyiha, son: 0 };
  const spans = voiceSpans(loyiha);
  const rasmOxiri = loyiha.kliplar.filter((k) => k.turi !== 'matn').reduce((e, k) => Math.max(e, clipEnd(k)), 0);
  const sozlar: PlacedWord[] = [];
  for (const k of eski) {
    const parcha = k.matn.split(/\s+/u).filter((s) => s !== '');
    const vaqt = k.sozVaqt !== undefined && k.sozVaqt.length === parcha.length ? k.sozVaqt : null;
    parcha.forEach((soz, i) => {
      const o = vaqt ? vaqt[i] : Math.round((k.davomiylik * i) / parcha.length);
      if (o < 0 || o >= k.davomiylik) return;
      const t = k.boshlanish + o;
      const span = spans.find(([a, b]) => a <= t && t < b);
      const oxir = span ? span[1] : t < rasmOxiri ? rasmOxiri : clipEnd(k);
      sozlar.push({ soz, boshlanish: t, bolakOxiri: oxir, klipOxiri: oxir });
    });
  }
  sozlar.sort((a, b) => a.boshlanish - b.boshlanish);
  const satrlar = buildSubtitleLines(sozlar, info.uzunlik, loyiha.nisbat);
  const uslub = lookOf(eski[0]);
  if (loyiha.nisbat === '9:16') uslub.balandlik = 0.28;
  const tozalangan = removeAutoSubtitles(loyiha);
  if (tozalangan === null || satrlar.length === 0) return { loyiha, son: 0 };
  const joy = placeLines(tozalangan, satrlar, { uzunlik: info.uzunlik, element: info.element, uslub, nom });
  return { loyiha: joy.loyiha, son: satrlar.length };
}
