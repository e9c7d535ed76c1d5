// The playhead and playback speed: J/K/L shuttle, frame and second steps, clip edges and the
// loop over a selected transition.
import { clipEnd } from '../../project/tahrir/asos';
import type { ProjectDoc } from '../../project/turlar';

/** 0 stopped, 1 normal play, or a shuttle speed of ±2, ±4, ±8. */
export type PlaybackSpeed = number;

export const frameStepMs = 1000 / 30;

/** J: backwards, doubling down to −8; from any forward or stopped speed −1. */
export function shuttleBack(tezlik: PlaybackSpeed): PlaybackSpeed {
  return tezlik < 0 ? Math.max(-8, tezlik * 2) : -1;
}

/** L: forwards, doubling up to 8; from any backward or stopped speed 1. */
export function shuttleForward(tezlik: PlaybackSpeed): PlaybackSpeed {
  return tezlik > 0 ? Math.min(8, tezlik * 2) : 1;
}

export const togglePlay = (tezlik: PlaybackSpeed): PlaybackSpeed => (tezlik === 0 ? 1 : 0);

export const clampPlayhead = (ms: number): number => (Number.isFinite(ms) ? Math.max(0, Math.round(ms)) : 0);

/** 0 and every clip start and end, sorted and unique. */
export function clipEdges(loyiha: ProjectDoc): number[] {
  const chetlar = new Set<number>([0]);
  for (const k of loyiha.kliplar) {
    chetlar.add(k.boshlanish);
    chetlar.add(clipEnd(k));
  }
  return [...chetlar].sort((a, b) => a - b);
}

export function previousEdge(loyiha: ProjectDoc, ms: number): number {
  const oldin = clipEdges(loyiha).filter((c) => c < ms);
  return oldin.length === 0 ? 0 : oldin[oldin.length - 1];
}

export function nextEdge(loyiha: ProjectDoc, ms: number): number {
  return clipEdges(loyiha).find((c) => c > ms) ?? ms;
}

/**
 * One animation frame of shuttle playback: the new playhead and whether playback stops at an end
 * (the project end going forwards, 0 going backwards).
 */
export function advanceShuttle(ms: number, tezlik: PlaybackSpeed, otganMs: number, jami: number): { ms: number; toxta: boolean } {
  const yangi = ms + tezlik * otganMs;
  if (tezlik > 0 && yangi >= jami) return { ms: jami, toxta: true };
  if (tezlik < 0 && yangi <= 0) return { ms: 0, toxta: true };
  return { ms: yangi, toxta: false };
}

/** The span the playhead loops over while a transition is selected: ±(half the transition + 400 ms) around the joint. */
export function transitionLoopSpan(bogin: number, otishMs: number): { bosh: number; oxir: number } {
  const yarim = otishMs / 2 + 400;
  return { bosh: Math.max(0, bogin - yarim), oxir: bogin + yarim };
}
