// The silence cut: the narration's long pauses, found from the voice files' speech intervals, taken
// out of the timeline on the affected tracks in one edit; subtitles are then redone from the stored
// word timing when it still belongs to this narration.
import { keyframesAfterCut } from '../../project/kadr';
import { parseJsonRecord } from '../../project/qiymat';
import { hasSourceTime, isTrackLocked, nearest, rippleMainTrack, splitClipsAt } from '../../project/tahrir';
import { clipEnd, findTrack } from '../../project/tahrir/asos';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { mapSourceIntervals } from '../../render/reja/nutq';
import type { Oraliq } from '../../render/reja/turlar';
import { isTimingCurrent, voiceFilePathsInOrder, type WordTimingDoc } from '../../ovoz/sozlarHujjati';
import { isAutoSubtitle, placeAutoSubtitles, readAutoSubtitleInfo } from '../subtitr/joylash';
import { matchScenesToNarration } from '../yigish/moslash';
import { readStored, writeStored } from '../../ui/xotira';

export type SilenceMode = 'diktor' | 'hamma';

export interface SilenceSettings {
  /** Pauses shorter than this stay (ms). */
  minPauza: number;
  /** Silence left at each cut place, split between its two sides (ms). */
  qoldir: number;
  rejim: SilenceMode;
}

export const silenceDefaults = { minPauza: 500, qoldir: 250 } as const;
export const minPauseRange = { min: 400, max: 2000, step: 50 } as const;
export const keepRange = { min: 0, max: 500, step: 50 } as const;

/** The mode the cut starts in: narration only when some scene has narration text, else every track. */
export const defaultSilenceMode = (loyiha: ProjectDoc): SilenceMode => (loyiha.sahnalar.some((s) => s.matn.trim() !== '') ? 'diktor' : 'hamma');

/** Local-storage key of the pause lengths the user last set; the smart montage cuts with them too. */
export const silenceChoiceKey = 'zentovira:jimlik';

const onStep = (v: unknown, r: { min: number; max: number; step: number }, bosh: number) =>
  typeof v === 'number' && Number.isFinite(v) ? Math.min(r.max, Math.max(r.min, r.min + Math.round((v - r.min) / r.step) * r.step)) : bosh;

/** The stored pause lengths, each brought onto its slider; the defaults for anything missing or unreadable. */
export function parseSilenceChoice(matn: string | null): { minPauza: number; qoldir: number } {
  const o = parseJsonRecord(matn) ?? {};
  return { minPauza: onStep(o.minPauza, minPauseRange, silenceDefaults.minPauza), qoldir: onStep(o.qoldir, keepRange, silenceDefaults.qoldir) };
}

export function readSilenceChoice(): { minPauza: number; qoldir: number } {
  return parseSilenceChoice(readStored(silenceChoiceKey));
}

export function storeSilenceChoice(o: { minPauza: number; qoldir: number }): void {
  writeStored(silenceChoiceKey, JSON.stringify({ minPauza: o.minPauza, qoldir: o.qoldir }));
}

/** Shorter cuts are not made. */
const shortestCut = 100;

export interface SilenceCut {
  bosh: number;
  oxir: number;
}

/** A voice file's speech intervals in file ms; null or undefined when the file has no analysis. */
export type SpeechByPath = (yol: string) => readonly Oraliq[] | null | undefined;

export const fileOf = (k: Clip): string | null => (k.manba?.tur === 'fayl' ? k.manba.yol : null);

/** The narration: sound clips on voice tracks that belong to no other clip. */
export function voiceClips(loyiha: ProjectDoc): Clip[] {
  const ovoz = new Set(loyiha.yolaklar.filter((y) => y.tur === 'ovoz').map((y) => y.id));
  return loyiha.kliplar.filter((k) => k.turi === 'ovoz' && ovoz.has(k.yolakId) && k.bogliq === null);
}

function joinTouching(oraliqlar: Oraliq[]): Oraliq[] {
  const tartibli = [...oraliqlar].sort((a, b) => a[0] - b[0]);
  const natija: Oraliq[] = [];
  for (const [a, b] of tartibli) {
    const oldingi = natija[natija.length - 1];
    if (oldingi && a <= oldingi[1]) oldingi[1] = Math.max(oldingi[1], b);
    else natija.push([a, b]);
  }
  return natija;
}

/** The pauses to take out, in timeline ms, earliest first. */
export function findSilenceCuts(loyiha: ProjectDoc, nutq: SpeechByPath, o: { minPauza: number; qoldir: number }): SilenceCut[] {
  const kliplar = voiceClips(loyiha);
  if (kliplar.length === 0) return [];
  const oraliqlar: Oraliq[] = [];
  for (const k of kliplar) {
    const yol = fileOf(k);
    const fayldagi = yol === null ? null : nutq(yol);
    if (fayldagi === null || fayldagi === undefined) oraliqlar.push([k.boshlanish, clipEnd(k)]);
    else oraliqlar.push(...mapSourceIntervals(fayldagi, k));
  }
  const gap = joinTouching(oraliqlar);
  if (gap.length === 0) return [];
  const bosh = Math.min(...kliplar.map((k) => k.boshlanish));
  const oxir = Math.max(...kliplar.map(clipEnd));
  const h = o.qoldir / 2;
  const xom: [number, number][] = [];
  if (gap[0][0] - bosh >= o.minPauza) xom.push([bosh, gap[0][0] - h]);
  for (let i = 1; i < gap.length; i++) {
    if (gap[i][0] - gap[i - 1][1] >= o.minPauza) xom.push([gap[i - 1][1] + h, gap[i][0] - h]);
  }
  const soNgi = gap[gap.length - 1][1];
  if (oxir - soNgi >= o.minPauza) xom.push([soNgi + h, oxir]);
  return xom.map(([a, b]) => ({ bosh: nearest(a), oxir: nearest(b) })).filter((c) => c.oxir - c.bosh >= shortestCut);
}

export type SilenceError = 'qulf' | 'yoq';

export interface SilenceCutResult {
  loyiha: ProjectDoc;
  son: number;
  /** Total length taken out (ms). */
  qisqardi: number;
  xato: SilenceError | null;
}

function isAffected(loyiha: ProjectDoc, k: Clip, rejim: SilenceMode): boolean {
  if (k.bogliq !== null || isTrackLocked(loyiha, k.yolakId)) return false;
  const tur = findTrack(loyiha, k.yolakId)?.tur;
  return rejim === 'diktor' ? tur === 'ovoz' : tur !== 'musiqa';
}

function cutOne(loyiha: ProjectDoc, cut: SilenceCut, rejim: SilenceMode): ProjectDoc {
  const { bosh: B, oxir: E } = cut;
  const L = E - B;
  let l = loyiha;
  const ustidan = l.kliplar.filter((k) => isAffected(l, k, rejim) && k.boshlanish < B && clipEnd(k) > E).map((k) => k.id);
  if (ustidan.length > 0) {
    l = splitClipsAt(l, E, ustidan);
    l = splitClipsAt(l, B, ustidan);
  }
  const kliplar: Clip[] = [];
  for (const k of l.kliplar) {
    if (!isAffected(l, k, rejim)) {
      kliplar.push(k);
      continue;
    }
    const oxir = clipEnd(k);
    if (k.boshlanish >= E) kliplar.push({ ...k, boshlanish: k.boshlanish - L });
    else if (oxir <= B) kliplar.push(k);
    else if (k.boshlanish >= B && oxir <= E) continue;
    else if (k.boshlanish < B) kliplar.push({ ...k, davomiylik: k.davomiylik - (Math.min(oxir, E) - B) });
    else {
      const qism = E - k.boshlanish;
      kliplar.push({
        ...k,
        boshlanish: B,
        davomiylik: k.davomiylik - qism,
        kesim: hasSourceTime(k) ? k.kesim + nearest(qism * k.tezlik) : k.kesim,
        nuqtalar: keyframesAfterCut(k.nuqtalar, qism),
        ...(k.sozVaqt === undefined ? {} : { sozVaqt: k.sozVaqt.map((v) => v - qism) }),
      });
    }
  }
  return { ...l, kliplar };
}

/** Takes the pauses out of the affected tracks, last first, and closes the magnetic main track. */
export function cutSilence(loyiha: ProjectDoc, nutq: SpeechByPath, o: SilenceSettings): SilenceCutResult {
  const hech = { loyiha, son: 0, qisqardi: 0 };
  if (voiceClips(loyiha).some((k) => isTrackLocked(loyiha, k.yolakId))) return { ...hech, xato: 'qulf' };
  const cuts = findSilenceCuts(loyiha, nutq, o);
  if (cuts.length === 0) return { ...hech, xato: 'yoq' };
  let l = loyiha;
  for (let i = cuts.length - 1; i >= 0; i--) l = cutOne(l, cuts[i], o.rejim);
  l = rippleMainTrack(l);
  return { loyiha: l, son: cuts.length, qisqardi: cuts.reduce((s, c) => s + c.oxir - c.bosh, 0), xato: null };
}

export type Redone = 'yangi' | 'eski' | null;

export interface SilenceRunResult extends SilenceCutResult {
  subtitr: Redone;
  /** Scenes retimed to the narration (narration-only mode with scene texts). */
  sahna: Redone;
  /** Hand-made text clips left where they were (narration-only mode). */
  qolda: number;
}

/** The cut, then the automatic subtitles and the scenes redone from the stored word timing when it is current. */
export function runSilenceCut(
  loyiha: ProjectDoc,
  nutq: SpeechByPath,
  o: SilenceSettings,
  hujjat: WordTimingDoc | null,
  subtitrYolagi: string,
  manbaUzunliklari: ReadonlyMap<string, number> = new Map(),
): SilenceRunResult {
  const r = cutSilence(loyiha, nutq, o);
  const qolda = o.rejim === 'diktor' ? loyiha.kliplar.filter((k) => k.turi === 'matn' && k.guruh === null && !isAutoSubtitle(k)).length : 0;
  if (r.xato !== null) return { ...r, subtitr: null, sahna: null, qolda: 0 };
  let l = r.loyiha;
  const natija = hujjat?.natija ?? null;
  const joriy = natija !== null && isTimingCurrent(natija, l.skript, voiceFilePathsInOrder(l));
  const sozNutqi = (yol: string) => hujjat?.tahlil.find((t) => t.yol === yol)?.oraliq;
  let sahna: Redone = null;
  if (o.rejim === 'diktor' && l.sahnalar.some((s) => s.matn.trim() !== '')) {
    sahna = 'eski';
    if (joriy && natija !== null) {
      const m = matchScenesToNarration(l, natija, sozNutqi, manbaUzunliklari);
      if (m.xato === null) {
        l = m.loyiha;
        sahna = 'yangi';
      }
    }
  }
  let subtitr: Redone = null;
  const mavjud = readAutoSubtitleInfo(l);
  if (mavjud !== null) {
    subtitr = 'eski';
    if (joriy && natija !== null) {
      const s = placeAutoSubtitles(l, natija, sozNutqi, { uzunlik: mavjud.uzunlik, element: mavjud.element, nom: subtitrYolagi });
      if (s.xato === null) {
        l = s.loyiha;
        subtitr = 'yangi';
      }
    }
  }
  return { ...r, loyiha: l, subtitr, sahna, qolda };
}
