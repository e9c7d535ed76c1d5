// Which frames of a scene video the smart montage reads: the one its objects are looked for in, and
// the samples that tell a still-like video (a picture that barely moves) from a real one.
import type { Clip } from '../../project/turlar';

/**
 * The second of the file whose frame stands for the scene: the middle of the part the clip plays
 * (its trim-in plus half its length at its speed), else the middle of the file; always inside it.
 */
export function objectFrameSeconds(klip: Pick<Clip, 'kesim' | 'davomiylik' | 'tezlik'> | null, uzunlik: number): number {
  const oxiri = Math.max(0, uzunlik);
  if (klip === null) return oxiri / 2;
  const tezlik = klip.tezlik > 0 ? klip.tezlik : 1;
  const orta = (klip.kesim + (klip.davomiylik * tezlik) / 2) / 1000;
  return Math.min(oxiri, Math.max(0, orta));
}

/** Sample times for the still test: a fifth in, the middle and a fifth before the end. */
export const stillSampleSeconds = (uzunlik: number): number[] => [0.2, 0.5, 0.8].map((f) => Math.max(0, uzunlik) * f);

/** The width still samples are compared at; small, so compression noise and tiny drift average out. */
export const stillSampleWidth = 64;

export interface FramePixels {
  /** RGBA, as a 2D canvas gives it. */
  data: Uint8ClampedArray;
  w: number;
  h: number;
}

/** Mean difference of the colour channels of two frames of one size, 0..1. */
export function frameDifference(a: FramePixels, b: FramePixels): number {
  if (a.w !== b.w || a.h !== b.h || a.data.length !== b.data.length || a.data.length === 0) return 1;
  let jami = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    jami += Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
  }
  return jami / ((a.data.length / 4) * 3 * 255);
}

/** A sample pair that differs more than this is motion, not compression noise. */
export const stillLimit = 0.015;

/** Still-like: at least two samples, and no two of them differ beyond the limit. */
export function isStillLike(namunalar: readonly FramePixels[]): boolean {
  if (namunalar.length < 2) return false;
  for (let i = 0; i < namunalar.length; i++) {
    for (let j = i + 1; j < namunalar.length; j++) if (frameDifference(namunalar[i], namunalar[j]) > stillLimit) return false;
  }
  return true;
}
