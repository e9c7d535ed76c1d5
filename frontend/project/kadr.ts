// A clip's geometry records: their normalisers (applied by the project reader to every clip) and
// the keyframe operations that the split, trim and speed edits use.
import { isFiniteNumber, isRecord } from './qiymat';
import type { ClipCrop, ClipTransform, Keyframe, MotionPreset } from './turlar';

export function defaultClipTransform(): ClipTransform {
  return { joyX: 0, joyY: 0, olcham: 1, burilish: 0 };
}

export function defaultClipCrop(): ClipCrop {
  return { chap: 0, ong: 0, tepa: 0, past: 0 };
}

export function clamp(qiymat: number, past: number, yuqori: number): number {
  return Math.min(yuqori, Math.max(past, qiymat));
}

function clampedOr(qiymat: unknown, past: number, yuqori: number, standart: number): number {
  return isFiniteNumber(qiymat) ? clamp(qiymat, past, yuqori) : standart;
}

function asRecord(qiymat: unknown): Record<string, unknown> {
  return isRecord(qiymat) ? qiymat : {};
}

export function normalizeTransform(qiymat: unknown): ClipTransform {
  const q = asRecord(qiymat);
  return {
    joyX: clampedOr(q.joyX, -50, 50, 0),
    joyY: clampedOr(q.joyY, -50, 50, 0),
    olcham: clampedOr(q.olcham, 0.0005, 50, 1),
    burilish: clampedOr(q.burilish, -3600, 3600, 0),
  };
}

export function normalizeCrop(qiymat: unknown): ClipCrop {
  const q = asRecord(qiymat);
  const chap = clampedOr(q.chap, 0, 0.95, 0);
  const tepa = clampedOr(q.tepa, 0, 0.95, 0);
  return { chap, ong: clampedOr(q.ong, 0, 0.95 - chap, 0), tepa, past: clampedOr(q.past, 0, 0.95 - tepa, 0) };
}

export function normalizeKeyframes(qiymat: unknown): Keyframe[] {
  if (!Array.isArray(qiymat)) return [];
  const nuqtalar: Keyframe[] = [];
  for (const band of qiymat) {
    const q = asRecord(band);
    if (!isFiniteNumber(q.ms) || q.ms < 0) continue;
    nuqtalar.push({ ms: Math.round(q.ms), ...normalizeTransform(q) });
  }
  return nuqtalar.sort((a, b) => a.ms - b.ms);
}

export function normalizeMotionPreset(qiymat: unknown): MotionPreset | null {
  const q = asRecord(qiymat);
  if (typeof q.id !== 'string' || q.id === '') return null;
  const harakat: MotionPreset = { id: q.id, kuch: clampedOr(q.kuch, 0, 1, 0.12) };
  if (q.yumshoq === 'yumshoq' || q.yumshoq === 'sekinlashib') harakat.yumshoq = q.yumshoq;
  return harakat;
}

/** The transform at a time since the clip start: the nearest keyframe outside the list, linear between two. */
export function evalKeyframesAt(nuqtalar: readonly Keyframe[], ms: number, asos: ClipTransform): ClipTransform {
  if (nuqtalar.length === 0) return pickTransform(asos);
  const birinchi = nuqtalar[0];
  const oxirgi = nuqtalar[nuqtalar.length - 1];
  if (ms <= birinchi.ms) return pickTransform(birinchi);
  if (ms >= oxirgi.ms) return pickTransform(oxirgi);
  const keyin = nuqtalar.findIndex((n) => n.ms > ms);
  const a = nuqtalar[keyin - 1];
  const b = nuqtalar[keyin];
  const u = b.ms === a.ms ? 1 : (ms - a.ms) / (b.ms - a.ms);
  const ora = (x: number, y: number) => x + (y - x) * u;
  return { joyX: ora(a.joyX, b.joyX), joyY: ora(a.joyY, b.joyY), olcham: ora(a.olcham, b.olcham), burilish: ora(a.burilish, b.burilish) };
}

function pickTransform(n: ClipTransform): ClipTransform {
  return { joyX: n.joyX, joyY: n.joyY, olcham: n.olcham, burilish: n.burilish };
}

/** Keyframes re-based to a cut at t: shifted by -t, with an interpolated keyframe at 0 when some fell before it. */
export function keyframesAfterCut(nuqtalar: Keyframe[], t: number): Keyframe[] {
  if (nuqtalar.length === 0 || t === 0) return nuqtalar;
  const surilgan = nuqtalar.map((n) => ({ ...n, ms: n.ms - t }));
  if (surilgan[0].ms >= 0) return surilgan;
  return [{ ms: 0, ...evalKeyframesAt(nuqtalar, t, nuqtalar[0]) }, ...surilgan.filter((n) => n.ms > 0)];
}

/** Keyframes up to a cut at t, ending with the interpolated keyframe at t. */
export function keyframesBeforeCut(nuqtalar: Keyframe[], t: number): Keyframe[] {
  if (nuqtalar.length === 0 || nuqtalar[nuqtalar.length - 1].ms <= t) return nuqtalar;
  return [...nuqtalar.filter((n) => n.ms < t), { ms: t, ...evalKeyframesAt(nuqtalar, t, nuqtalar[0]) }];
}

export function scaleKeyframeTimes(nuqtalar: Keyframe[], f: number): Keyframe[] {
  if (f === 1) return nuqtalar;
  return nuqtalar.map((n) => ({ ...n, ms: Math.round(n.ms * f) }));
}
