// The export dialog's arithmetic and remembered choices: quality and frame rate, estimates of size
// and time, the warnings they lead to, and the texts made from them. Pure functions.
import { parseJsonRecord } from '../../project/qiymat';
import type { AudioLayer, RenderLayer } from '../reja/turlar';
import { audioBitrate, frameCount, getVideoBitrate, orderEncoderPaths } from './kodek';
import type { Benchmark, EncoderChoice, EncoderPath } from './turlar';

export type Quality = '720p' | '1080p' | '1440p' | '4k';

export const qualities: readonly Quality[] = ['720p', '1080p', '1440p', '4k'];

export const shortSides: Readonly<Record<Quality, number>> = { '720p': 720, '1080p': 1080, '1440p': 1440, '4k': 2160 };

export interface DialogChoices {
  olcham: Quality;
  fps: 30 | 60;
  kodlash: EncoderChoice;
}

export const settingsKey = 'eksport:sozlama';

/** Whether a project has nothing to export: no length, or no clip that draws or sounds. */
export function isNothingToExport(jami: number, reja: readonly RenderLayer[], ovoz: readonly AudioLayer[]): boolean {
  return !(jami > 0) || (reja.length === 0 && ovoz.length === 0);
}

export const defaultChoices: DialogChoices = { olcham: '1080p', fps: 30, kodlash: 'avto' };

/** The stored choices, each kept only when valid; a low-end device always starts at 720p and 30 fps. */
export function readChoices(matn: string | null, pastQurilma: boolean): DialogChoices {
  // Unreadable storage gives the defaults.
  const qiymat = parseJsonRecord(matn) ?? {};
  const tanlov: DialogChoices = {
    olcham: qualities.includes(qiymat.olcham as Quality) ? (qiymat.olcham as Quality) : defaultChoices.olcham,
    fps: qiymat.fps === 30 || qiymat.fps === 60 ? qiymat.fps : defaultChoices.fps,
    kodlash: ['avto', 'karta', 'cpu'].includes(qiymat.kodlash as string) ? (qiymat.kodlash as EncoderChoice) : defaultChoices.kodlash,
  };
  return pastQurilma ? { ...tanlov, olcham: '720p', fps: 30 } : tanlov;
}

export interface DeviceHints {
  /** The device-memory hint in GB, when the browser gives one. */
  xotira?: number;
  qopolKorsatkich: boolean;
  teginishNuqtalari: number;
  oynaEni: number;
}

/** A positive memory hint of at most 4 GB; without a hint, a touch device with a narrow window. */
export function isLowEndDevice(h: DeviceHints): boolean {
  if (typeof h.xotira === 'number' && Number.isFinite(h.xotira)) return h.xotira > 0 && h.xotira <= 4;
  return (h.qopolKorsatkich || h.teginishNuqtalari > 0) && h.oynaEni < 1100;
}

const MiB = 1024 * 1024;

export function estimateBytes(eni: number, boyi: number, fps: number, jamiMs: number): number {
  return Math.ceil(((getVideoBitrate(eni, boyi, fps) + audioBitrate) / 8) * (jamiMs / 1000));
}

export function megabytesUp(baytlar: number): number {
  return Math.ceil(baytlar / MiB);
}

/** Frames per second the export can expect, or null; never faster than the frames can be drawn. */
export function expectedRate(kodlash: EncoderChoice, olchov: Benchmark | null): number | null {
  if (!olchov) return null;
  const yol: EncoderPath | undefined = kodlash === 'avto' ? orderEncoderPaths(olchov)[0] : kodlash;
  const tezlik = yol ? olchov[yol] : null;
  if (tezlik === null || !(tezlik > 0)) return null;
  return olchov.chizishMs > 0 ? Math.min(tezlik, 1000 / olchov.chizishMs) : tezlik;
}

export function timeEstimate(kadrlar: number, tezlik: number | null): number | null {
  return tezlik === null ? null : Math.round((kadrlar / tezlik) * 1000);
}

/** Slower than one and a half times the video, above 720p. */
export function isSlow(taxmin: number | null, qisqa: number, jamiMs: number): boolean {
  return taxmin !== null && qisqa > 720 && taxmin > 1.5 * jamiMs;
}

/** What the same export would take at 720p: faster by 1.8, and by the pixel ratio beyond 1080p. */
export function estimateAt720(kadrlar: number, tezlik: number | null, qisqa: number): number | null {
  if (tezlik === null) return null;
  const tezroq = tezlik * 1.8 * (qisqa >= 1440 ? (qisqa / 1080) ** 2 : 1);
  return timeEstimate(kadrlar, tezroq);
}

/** What the file needs on disk: the estimate with a tenth to spare. */
export function spaceNeeded(baytlar: number): number {
  return baytlar * 1.1;
}

export function isSpaceShort(baytlar: number, bosh: number | null): boolean {
  return bosh !== null && spaceNeeded(baytlar) > bosh;
}

/** Remaining ms from the progress so far, or null while there is too little to go on. */
export function remainingTime(ulush: number, otganMs: number): number | null {
  if (ulush <= 0.01 || otganMs < 1000) return null;
  const p = Math.min(1, ulush);
  return Math.max(0, Math.round((otganMs / p) * (1 - p)));
}

export function isHeavyForProcessor(t: DialogChoices): boolean {
  return t.kodlash === 'cpu' && (t.olcham !== '1080p' || t.fps === 60);
}

/** A file name from a project name: no characters a file system refuses, no trailing dots or blanks. */
export function sanitizeExportName(matn: string): string {
  const toza = matn.replace(/[<>:"/\\|?*\p{Cc}]/gu, '').replace(/[. ]+$/, '').trim();
  return toza === '' ? 'video' : toza;
}

const outOfMemory = [
  /bad_alloc/i,
  /out of memory/i,
  /memory access out of bounds/i,
  /Array buffer allocation failed/i,
  /allocation failed/i,
  /OOM/i,
  /RangeError.*(buffer|memory|length)/is,
  /Insufficient resources/i,
  /QuotaExceeded.*memory/is,
];

/** Whether a failure reads like the device ran out of memory. */
export function isOutOfMemory(matn: string): boolean {
  return outOfMemory.some((r) => r.test(matn));
}

/** The first six items joined by commas, with an ellipsis when there are more. */
export function shortList(bandlar: readonly string[]): string {
  return bandlar.length > 6 ? `${bandlar.slice(0, 6).join(', ')}, …` : bandlar.join(', ');
}

export { frameCount };
