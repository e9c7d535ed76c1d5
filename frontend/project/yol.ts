// The road a project walks (script, images, voice, assembly, decoration, export, publishing): each
// step's state worked out from the project's files, the six-step summary, the first open step and
// what each step opens.
import type { SceneMediaCounts } from './hujjat';
import { isRecord, parseJsonRecord } from './qiymat';
import type { ProjectDoc, TrackKind } from './turlar';

export const roadSteps = ['ssenariy', 'rasmlar', 'ovoz', 'yigish', 'bezash', 'eksport', 'youtube'] as const;
export type RoadStep = (typeof roadSteps)[number];

export type StepStatus = 'tayyor' | 'jarayonda' | 'kutmoqda';

export interface StepState {
  qadam: RoadStep;
  holat: StepStatus;
  otkazildi?: true;
  /** Scenes (script), or scenes needing a picture (images). */
  jami?: number;
  bor?: number;
  qismlar?: { aqlli: boolean; musiqa: boolean; subtitr: boolean };
  fayl?: string;
}

/** What the road reads of the script work document. */
export interface RoadScriptWork {
  skript: string;
  reja: unknown;
  mavzu: string;
}

/** What the road reads of the automatic mode's document: the steps it marked done and its voice files. */
export interface RoadAutoState {
  tayyor: readonly string[];
  ovozlar: readonly string[];
}

export type MontageSubStep = 'ovoz' | 'yigish' | 'aqlli' | 'musiqa' | 'eksport';
export type SkippableStep = 'ovoz' | 'aqlli' | 'musiqa';
export const skippableSteps: readonly SkippableStep[] = ['ovoz', 'aqlli', 'musiqa'];

/** `aqlli/montaj-qadam.json`. */
export interface MontageStepsDoc {
  otkazilgan: SkippableStep[];
  aqlliQollandi: boolean;
}

export interface ProjectStatus {
  loyiha: ProjectDoc;
  /** Scenes having a picture or a video (`rasmBor`) out of all scenes (`rasmKerak`). */
  media: SceneMediaCounts;
  ish: RoadScriptWork | null;
  avto: RoadAutoState | null;
  eksport: readonly string[];
  seoBor: boolean;
  aqlliQollandi: boolean;
  otkazilgan: readonly SkippableStep[];
}

export const autoPipelineSteps: readonly RoadStep[] = ['ssenariy', 'rasmlar', 'ovoz', 'yigish', 'bezash'];

const videoExtensions = /\.(mp4|mov|webm|mkv)$/i;

/** The exported videos among the names of the export folder, sorted. */
export function exportedVideos(nomlar: readonly string[]): string[] {
  return nomlar.filter((n) => videoExtensions.test(n)).sort();
}

function clipOnTrackKind(loyiha: ProjectDoc, tur: TrackKind, turlar: readonly string[]): boolean {
  const yolaklar = new Set(loyiha.yolaklar.filter((y) => y.tur === tur).map((y) => y.id));
  return loyiha.kliplar.some((k) => yolaklar.has(k.yolakId) && turlar.includes(k.turi));
}

/**
 * Subtitles on a text track. The script's first layout puts each scene's caption card there, grouped
 * with the scene's picture; those cards are not subtitles.
 */
function subtitlesOnTextTrack(loyiha: ProjectDoc): boolean {
  const matnYolaklari = new Set(loyiha.yolaklar.filter((y) => y.tur === 'matn').map((y) => y.id));
  const sahnaGuruhlari = new Set(loyiha.kliplar.flatMap((k) => (k.manba?.tur === 'sahna' && k.guruh !== null ? [k.guruh] : [])));
  return loyiha.kliplar.some((k) => matnYolaklari.has(k.yolakId) && k.turi === 'matn' && (k.guruh === null || !sahnaGuruhlari.has(k.guruh)));
}

function autoDone(avto: RoadAutoState | null, qadam: string): boolean {
  return avto !== null && avto.tayyor.includes(qadam);
}

export function computeStepStates(h: ProjectStatus): StepState[] {
  const { loyiha, avto } = h;
  const sahnalar = loyiha.sahnalar.length;

  const ssenariy: StepState =
    sahnalar > 0
      ? { qadam: 'ssenariy', holat: 'tayyor', jami: sahnalar }
      : { qadam: 'ssenariy', holat: h.ish !== null && (h.ish.skript.trim() !== '' || h.ish.reja !== null || h.ish.mavzu.trim() !== '') ? 'jarayonda' : 'kutmoqda' };

  const n = h.media.rasmKerak;
  const b = Math.min(n, h.media.rasmBor);
  const rasmHolat: StepStatus =
    sahnalar === 0 ? 'kutmoqda' : (n > 0 && b >= n) || autoDone(avto, 'rasmlar') ? 'tayyor' : b > 0 ? 'jarayonda' : 'kutmoqda';
  const rasmlar: StepState = { qadam: 'rasmlar', holat: rasmHolat, bor: b, jami: n };

  const videolar = exportedVideos(h.eksport);
  const fayl = videolar.at(-1);
  const eksportBor = fayl !== undefined;

  const ovozBor = clipOnTrackKind(loyiha, 'ovoz', ['ovoz']);
  const ovoz: StepState = { qadam: 'ovoz', holat: ovozBor ? 'tayyor' : avto !== null && avto.ovozlar.length > 0 ? 'jarayonda' : 'kutmoqda' };
  if (!ovozBor && (eksportBor || h.otkazilgan.includes('ovoz'))) ovoz.otkazildi = true;

  // The script already lays each scene's picture on the video track, so pictures there count as
  // assembled only once the narration is in place (or passed over).
  const ovozYopiq = ovozBor || ovoz.otkazildi === true;
  const yigish: StepState = {
    qadam: 'yigish',
    holat: (ovozYopiq && clipOnTrackKind(loyiha, 'video', ['rasm', 'video'])) || autoDone(avto, 'yigish') ? 'tayyor' : 'kutmoqda',
  };

  const qismlar = {
    aqlli: autoDone(avto, 'aqlli') || h.aqlliQollandi,
    musiqa: clipOnTrackKind(loyiha, 'musiqa', ['ovoz']) || autoDone(avto, 'musiqa'),
    subtitr: subtitlesOnTextTrack(loyiha),
  };
  const qismSoni = [qismlar.aqlli, qismlar.musiqa, qismlar.subtitr].filter(Boolean).length;
  const bezash: StepState = {
    qadam: 'bezash',
    holat: qismlar.musiqa && qismSoni >= 2 ? 'tayyor' : qismSoni > 0 ? 'jarayonda' : 'kutmoqda',
    qismlar,
  };

  const eksport: StepState = fayl === undefined ? { qadam: 'eksport', holat: 'kutmoqda' } : { qadam: 'eksport', holat: 'tayyor', fayl };
  const youtube: StepState = { qadam: 'youtube', holat: h.seoBor ? 'tayyor' : 'kutmoqda' };

  const aqlliYopiq = qismlar.aqlli || h.otkazilgan.includes('aqlli');
  const musiqaYopiq = qismlar.musiqa || h.otkazilgan.includes('musiqa');
  if (bezash.holat !== 'tayyor' && (eksportBor || (aqlliYopiq && musiqaYopiq))) bezash.otkazildi = true;

  return [ssenariy, rasmlar, ovoz, yigish, bezash, eksport, youtube];
}

function isClosed(s: StepState): boolean {
  return s.holat === 'tayyor' || s.otkazildi === true;
}

export function getFirstOpenStep(holatlar: readonly StepState[]): StepState | null {
  return holatlar.find((s) => !isClosed(s)) ?? null;
}

export type SummaryStep = 'skript' | 'rasmlar' | 'ovoz' | 'montaj' | 'eksport' | 'youtube';

export interface SummaryStepState {
  qadam: SummaryStep;
  holat: StepStatus;
  otkazildi?: true;
  asl: RoadStep;
}

export interface RoadSummary {
  qadamlar: SummaryStepState[];
  joriy: SummaryStepState | null;
  raqam: number;
  jami: 6;
  yopilganSoni: number;
}

export function summarizeRoad(holatlar: readonly StepState[]): RoadSummary {
  const ol = (q: RoadStep) => holatlar.find((s) => s.qadam === q) ?? { qadam: q, holat: 'kutmoqda' as const };
  const oddiy = (qadam: SummaryStep, s: StepState): SummaryStepState => ({ qadam, holat: s.holat, asl: s.qadam, ...(s.otkazildi ? { otkazildi: true as const } : {}) });
  const yigish = ol('yigish');
  const bezash = ol('bezash');
  const montaj: SummaryStepState = {
    qadam: 'montaj',
    holat:
      yigish.holat === 'tayyor' && isClosed(bezash)
        ? 'tayyor'
        : yigish.holat !== 'kutmoqda' || bezash.holat !== 'kutmoqda'
          ? 'jarayonda'
          : 'kutmoqda',
    asl: yigish.holat === 'tayyor' ? 'bezash' : 'yigish',
  };
  const qadamlar = [oddiy('skript', ol('ssenariy')), oddiy('rasmlar', ol('rasmlar')), oddiy('ovoz', ol('ovoz')), montaj, oddiy('eksport', ol('eksport')), oddiy('youtube', ol('youtube'))];
  const yopiq = (s: SummaryStepState) => s.holat === 'tayyor' || s.otkazildi === true;
  const i = qadamlar.findIndex((s) => !yopiq(s));
  return {
    qadamlar,
    joriy: i < 0 ? null : qadamlar[i],
    raqam: i < 0 ? 6 : i + 1,
    jami: 6,
    yopilganSoni: qadamlar.filter(yopiq).length,
  };
}

/** The window of the montage editor that a step opens. */
export type EditorWindow = 'diktor' | 'yigish' | 'aqlli' | 'eksport' | 'seo';

export type StepAction = { tur: 'avto' } | { tur: 'ssenariy' } | { tur: 'rasmlar' } | { tur: 'montaj'; oyna: EditorWindow };

export type OpenScreen = 'ssenariy' | 'rasmlar' | 'avto' | null;

const editorWindows: Partial<Record<RoadStep, EditorWindow>> = {
  ovoz: 'diktor',
  yigish: 'yigish',
  bezash: 'aqlli',
  eksport: 'eksport',
  youtube: 'seo',
};

export function getStepAction(qadam: RoadStep, { oyna, aiBor }: { oyna: OpenScreen; aiBor: boolean }): StepAction | null {
  if ((qadam === 'ssenariy' && oyna === 'ssenariy') || (qadam === 'rasmlar' && oyna === 'rasmlar')) return null;
  if (aiBor && autoPipelineSteps.includes(qadam)) return oyna === 'avto' ? null : { tur: 'avto' };
  if (qadam === 'ssenariy') return { tur: 'ssenariy' };
  if (qadam === 'rasmlar') return { tur: 'rasmlar' };
  const ekran = editorWindows[qadam];
  return ekran === undefined ? null : { tur: 'montaj', oyna: ekran };
}

// ---------------------------------------------------------------------------------------------
// Montage sub-steps

export const montageSubSteps: readonly MontageSubStep[] = ['ovoz', 'yigish', 'aqlli', 'musiqa', 'eksport'];

export interface MontageProgress {
  joriy: MontageSubStep | null;
  raqam: number;
  jami: 5;
  otkazilganBor: boolean;
}

export function getMontageProgress(kirish: {
  loyiha: ProjectDoc;
  avto: RoadAutoState | null;
  eksport: readonly string[];
  fayl: MontageStepsDoc;
}): MontageProgress {
  const media: SceneMediaCounts = { rasmBor: 0, rasmKerak: 0, klipBor: 0, klipKerak: 0, variantli: 0 };
  const holatlar = computeStepStates({
    loyiha: kirish.loyiha,
    media,
    ish: null,
    avto: kirish.avto,
    eksport: kirish.eksport,
    seoBor: false,
    aqlliQollandi: kirish.fayl.aqlliQollandi,
    otkazilgan: kirish.fayl.otkazilgan,
  });
  const ol = (q: RoadStep) => holatlar.find((s) => s.qadam === q) as StepState;
  const bezash = ol('bezash');
  const bezashYopiq = isClosed(bezash);
  const bajarildi: Record<MontageSubStep, boolean> = {
    ovoz: isClosed(ol('ovoz')),
    yigish: ol('yigish').holat === 'tayyor',
    aqlli: bezashYopiq || bezash.qismlar?.aqlli === true,
    musiqa: bezashYopiq || bezash.qismlar?.musiqa === true,
    eksport: ol('eksport').holat === 'tayyor',
  };
  const otkazilgan = new Set<string>(kirish.fayl.otkazilgan);
  const i = montageSubSteps.findIndex((q) => !bajarildi[q] && !otkazilgan.has(q));
  return { joriy: i < 0 ? null : montageSubSteps[i], raqam: i < 0 ? 5 : i + 1, jami: 5, otkazilganBor: otkazilgan.size > 0 };
}

export const emptyMontageSteps = (): MontageStepsDoc => ({ otkazilgan: [], aqlliQollandi: false });

/** Reads the stored text; unreadable text or a missing file is the empty document. */
export function parseMontageSteps(matn: string | null): MontageStepsDoc {
  const r = parseJsonRecord(matn);
  if (!r) return emptyMontageSteps();
  const otkazilgan: SkippableStep[] = [];
  if (Array.isArray(r.otkazilgan)) {
    for (const s of r.otkazilgan) {
      const qadam = skippableSteps.find((k) => k === s);
      if (qadam !== undefined && !otkazilgan.includes(qadam)) otkazilgan.push(qadam);
    }
  }
  return { otkazilgan, aqlliQollandi: r.aqlliQollandi === true };
}

export function skipMontageStep(hujjat: MontageStepsDoc, qadam: SkippableStep): MontageStepsDoc {
  if (hujjat.otkazilgan.includes(qadam)) return hujjat;
  return { ...hujjat, otkazilgan: [...hujjat.otkazilgan, qadam] };
}

export function unskipLastStep(hujjat: MontageStepsDoc): MontageStepsDoc {
  if (hujjat.otkazilgan.length === 0) return hujjat;
  return { ...hujjat, otkazilgan: hujjat.otkazilgan.slice(0, -1) };
}

export function serializeMontageSteps(hujjat: MontageStepsDoc): string {
  return JSON.stringify({ versiya: 1, otkazilgan: hujjat.otkazilgan, aqlliQollandi: hujjat.aqlliQollandi }, null, 1);
}

const avtoDocVersion = 1;
const autoStepNames = ['skript', 'rasmlar', 'ovoz', 'yigish', 'aqlli', 'musiqa'];

/**
 * Reads what the road needs of `aqlli/avto.json`; anything unreadable is no state. A document without
 * a numeric version, or written by a newer program, reads as the default one: nothing done.
 */
export function parseRoadAutoState(matn: string | null): RoadAutoState | null {
  const r = parseJsonRecord(matn);
  if (!r) return null;
  if (typeof r.versiya !== 'number' || Number.isNaN(r.versiya) || r.versiya > avtoDocVersion) return { tayyor: [], ovozlar: [] };
  const qadamlar = isRecord(r.qadamlar) ? r.qadamlar : {};
  const tayyor = autoStepNames.filter((k) => {
    const v = qadamlar[k];
    return typeof v === 'object' && v !== null && (v as Record<string, unknown>).holat === 'tayyor';
  });
  const ovozlar = Array.isArray(r.ovozlar) ? r.ovozlar.filter((s): s is string => typeof s === 'string' && s.length >= 1 && s.length <= 999).slice(0, 500) : [];
  return { tayyor, ovozlar };
}
