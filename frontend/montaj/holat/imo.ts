// Timeline gesture arithmetic: time and pixels, ruler steps, snapping, trims, moves, band
// selection, click selection and pinch zoom. Every gesture yields a whole new project that the
// view shows while the gesture lasts and commits as one edit when it ends.
import { clipEnd, isMagnetTrack } from '../../project/tahrir/asos';
import { trimClipEnd, trimClipStart } from '../../project/tahrir/kesish';
import { expandToGroups, moveClips, snapTime } from '../../project/tahrir/kliplar';
import { moveMainTrackClips, rippleMainTrack, trimMainTrackClip } from '../../project/tahrir/magnit';
import type { Amal } from './jurnal';
import { named } from './nomliAmallar';
import { formatDuration } from '../../project/nomlar';
import type { ProjectDoc } from '../../project/turlar';
import { clampZoom } from './masshtab';

export const headerWidth = 168;
export const narrowHeaderWidth = 108;
export const rulerHeight = 30;
export const snapPx = 8;
export const edgeGrabPx = 8;
export const mouseDragThreshold = 4;
export const touchPanThreshold = 8;
export const longPressMs = 400;
export const minPinchDistance = 10;
export const emptyTailMs = 30000;
export const autoScrollPx = 24;
export const autoScrollEdge = 40;
export const minHandleWidth = 16;

export const rowHeight = (tur: string): number => (tur === 'video' ? 58 : 38);

/**
 * The furthest scroll offset a view that moves by itself may take: the project's end (`oxiriPx`)
 * stays at 90 % of the visible width or further right, and a project that fits shows from 0.
 */
export const viewLimit = (oxiriPx: number, korinadi: number): number => Math.max(0, oxiriPx - Math.max(0, korinadi) * 0.9);

export const msToPx = (ms: number, zoom: number): number => (ms / 1000) * zoom;
export const pxToMs = (px: number, zoom: number): number => (px / zoom) * 1000;

const rulerSteps = [100, 200, 500, 1000, 2000, 5000, 10000, 15000, 30000, 60000, 120000, 300000, 600000];

/** The first ruler step whose spacing is at least 70 px, else the last. */
export function rulerStep(zoom: number): number {
  return rulerSteps.find((s) => msToPx(s, zoom) >= 70) ?? rulerSteps[rulerSteps.length - 1];
}

/** A ruler mark's label: whole seconds, with tenths where the step is under a second. */
export function rulerLabel(ms: number, qadam: number): string {
  if (qadam >= 1000) return formatDuration(ms);
  const soniya = Math.floor(ms / 1000);
  return `${formatDuration(soniya * 1000)}.${Math.floor((ms - soniya * 1000) / 100)}`;
}

export interface SnapOptions {
  yopishish: boolean;
  alt: boolean;
  pleyhed: number;
  zoom: number;
}

/** A time snapped to 0, the playhead or the edges of the clips not being changed, within 8 px; null when snapping is off. */
function snapped(loyiha: ProjectDoc, vaqt: number, kochayotgan: readonly string[], o: SnapOptions): number | null {
  if (!o.yopishish || o.alt) return null;
  const s = snapTime(loyiha, vaqt, pxToMs(snapPx, o.zoom), kochayotgan, o.pleyhed);
  return s === vaqt ? null : s;
}

export interface GestureResult {
  loyiha: ProjectDoc;
  /** The time a snap line is drawn at, or null. */
  yopish: number | null;
  /** The magnetic main track kept the grabbed clip in its place though the pointer left it: the
   *  track only reorders, it leaves no gap. */
  magnitTutdi?: boolean;
  /** The timeline operation the result is, when it is a named one. */
  amal?: Amal;
}

/** A trim of one edge to the pointer's time; on the magnetic main track the gaps close. */
export function trimGesture(loyiha: ProjectDoc, id: string, tomon: 'chap' | 'ong', vaqt: number, o: SnapOptions): GestureResult {
  const klip = loyiha.kliplar.find((k) => k.id === id);
  if (!klip) return { loyiha, yopish: null };
  const yopish = snapped(loyiha, vaqt, [id], o);
  const nishon = Math.max(0, Math.round(yopish ?? vaqt));
  if (isMagnetTrack(loyiha, klip.yolakId)) {
    const chet = tomon === 'chap' ? klip.boshlanish : clipEnd(klip);
    const amal: Amal = { tur: 'kes', id, tomon, surilish: nishon - chet };
    return { loyiha: trimMainTrackClip(loyiha, id, tomon, amal.surilish), yopish, amal };
  }
  const chet = tomon === 'chap' ? klip.boshlanish : clipEnd(klip);
  return { loyiha: tomon === 'chap' ? trimClipStart(loyiha, id, nishon) : trimClipEnd(loyiha, id, nishon), yopish, amal: named('chet', id, tomon, nishon - chet) };
}

export interface MoveInput {
  /** The clip under the pointer when the move began. */
  tutilgan: string;
  /** Every chosen clip (the selection with its groups). */
  idlar: readonly string[];
  /** The pointer's travel in time, ms. */
  surilish: number;
  /** Rows travelled along the track list. */
  qatorSurilish: number;
  /** The pointer's time now (for the main-track reorder). */
  vaqt: number;
}

/**
 * A move of the chosen clips. On the magnetic main track without a change of row the clips are
 * reordered; otherwise the offset is applied (snapping the grabbed clip's start or end, the nearer
 * wins) and the main track closes its gaps afterwards when it is magnetic.
 */
export function moveGesture(loyiha: ProjectDoc, m: MoveInput, o: SnapOptions): GestureResult {
  const tutilgan = loyiha.kliplar.find((k) => k.id === m.tutilgan);
  if (!tutilgan) return { loyiha, yopish: null };
  const magnitda = isMagnetTrack(loyiha, tutilgan.yolakId);
  if (magnitda && m.qatorSurilish === 0) {
    const asosiyda = m.idlar.filter((id) => loyiha.kliplar.find((k) => k.id === id)?.yolakId === tutilgan.yolakId);
    const amal: Amal = { tur: 'kochir', idlar: asosiyda, vaqt: Math.max(0, m.vaqt) };
    const keyin = moveMainTrackClips(loyiha, asosiyda, amal.vaqt);
    const tashqarida = m.vaqt < tutilgan.boshlanish || m.vaqt > clipEnd(tutilgan);
    return { loyiha: keyin, yopish: null, magnitTutdi: keyin === loyiha && tashqarida, amal };
  }
  let idlar = m.idlar;
  if (m.qatorSurilish !== 0) idlar = idlar.filter((id) => loyiha.kliplar.find((k) => k.id === id)?.yolakId === tutilgan.yolakId);
  else idlar = idlar.filter((id) => !isMagnetTrack(loyiha, loyiha.kliplar.find((k) => k.id === id)?.yolakId ?? ''));

  let d = m.surilish;
  let yopish: number | null = null;
  const bosh = snapped(loyiha, tutilgan.boshlanish + d, idlar, o);
  const oxir = snapped(loyiha, clipEnd(tutilgan) + d, idlar, o);
  const dBosh = bosh === null ? Infinity : Math.abs(bosh - (tutilgan.boshlanish + d));
  const dOxir = oxir === null ? Infinity : Math.abs(oxir - (clipEnd(tutilgan) + d));
  if (bosh !== null && dBosh <= dOxir) {
    d = bosh - tutilgan.boshlanish;
    yopish = bosh;
  } else if (oxir !== null) {
    d = oxir - clipEnd(tutilgan);
    yopish = oxir;
  }
  const kochdi = moveClips(loyiha, idlar, d, m.qatorSurilish);
  const yolak = m.qatorSurilish === 0 ? null : (kochdi.kliplar.find((k) => k.id === tutilgan.id)?.yolakId ?? null);
  return { loyiha: kochdi === loyiha ? loyiha : rippleMainTrack(kochdi), yopish, amal: named('sur', [...idlar], d, tutilgan.id, yolak) };
}

export interface Modifiers {
  alt?: boolean;
  ctrl?: boolean;
  shift?: boolean;
}

/**
 * The selection after a press on a clip: Alt takes only that clip, otherwise the clip with its
 * group; Ctrl toggles them, Shift adds them, a press on a selected clip keeps the selection. The
 * first id is the focused clip the inspector shows, so a press on a selected clip brings it first.
 */
export function clickSelection(loyiha: ProjectDoc, tanlov: readonly string[], id: string, t: Modifiers): string[] {
  const bular = t.alt ? [id] : expandToGroups(loyiha, [id]);
  if (t.ctrl) {
    const hammasiBor = bular.every((b) => tanlov.includes(b));
    return hammasiBor ? tanlov.filter((x) => !bular.includes(x)) : [...new Set([...tanlov, ...bular])];
  }
  if (t.shift) return [...new Set([...tanlov, ...bular])];
  if (tanlov.includes(id)) return [id, ...tanlov.filter((x) => x !== id)];
  return bular;
}

export interface RowBox {
  yolakId: string;
  tepa: number;
  past: number;
}

export interface Band {
  x0: number;
  x1: number;
  y0: number;
  y1: number;
}

/** The clips of the shown rows whose row overlaps the band vertically and whose span overlaps it in time. */
export function bandSelection(loyiha: ProjectDoc, qatorlar: readonly RowBox[], band: Band, zoom: number): string[] {
  const t0 = pxToMs(Math.min(band.x0, band.x1), zoom);
  const t1 = pxToMs(Math.max(band.x0, band.x1), zoom);
  const y0 = Math.min(band.y0, band.y1);
  const y1 = Math.max(band.y0, band.y1);
  const yolaklar = new Set(qatorlar.filter((q) => q.past > y0 && q.tepa < y1).map((q) => q.yolakId));
  return loyiha.kliplar.filter((k) => yolaklar.has(k.yolakId) && k.boshlanish < t1 && clipEnd(k) > t0).map((k) => k.id);
}

/** The rows of tracks laid out top down under the ruler, each a pixel apart. */
export function rowBoxes(yolaklar: readonly { id: string; tur: string }[]): RowBox[] {
  const qutilar: RowBox[] = [];
  let y = rulerHeight;
  for (const q of yolaklar) {
    const b = rowHeight(q.tur);
    qutilar.push({ yolakId: q.id, tepa: y, past: y + b });
    y += b + 1;
  }
  return qutilar;
}

/**
 * The change of the vertical scroll that keeps the rows in view where they were when rows are
 * shown or hidden around them: the first row seen below the ruler before the change, when it is
 * still shown, stays on the same pixel.
 */
export function anchoredScroll(oldin: readonly RowBox[], keyin: readonly RowBox[], tepa: number): number {
  for (const q of oldin) {
    if (q.past <= tepa + rulerHeight) continue;
    const yangi = keyin.find((k) => k.yolakId === q.yolakId);
    if (yangi) return yangi.tepa - q.tepa;
  }
  return 0;
}

/** Two-finger zoom: start zoom × current distance / start distance; null below a 10 px start distance. */
export function pinchZoom(boshZoom: number, boshMasofa: number, masofa: number): number | null {
  if (boshMasofa < minPinchDistance) return null;
  return clampZoom((boshZoom * masofa) / boshMasofa);
}

/** Whether a clip box is wide enough and unlocked to show trim handles. */
export const hasTrimHandles = (eni: number, qulf: boolean): boolean => !qulf && eni >= minHandleWidth;

/** The scroll offset that keeps the playhead visible: jump so it stands at 10 % of the width. */
export function followPlayhead(scroll: number, korinadi: number, pleyhedPx: number): number {
  if (pleyhedPx >= scroll && pleyhedPx <= scroll + korinadi) return scroll;
  return Math.max(0, pleyhedPx - korinadi * 0.1);
}
