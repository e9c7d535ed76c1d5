// Edits of a clip's frame: its transform (into the keyframe at the playhead when it has keyframes),
// keyframes, crop, motion preset and length. Each returns the same project when nothing changes,
// and leaves clips of locked tracks alone.
import { defaultClipCrop, defaultClipTransform, evalKeyframesAt, normalizeCrop, normalizeMotionPreset, normalizeTransform } from '../../project/kadr';
import { isMagnetTrack, unlockedClip } from '../../project/tahrir/asos';
import { trimClipEnd } from '../../project/tahrir/kesish';
import { replaceClip } from '../../project/tahrir/asos';
import { trimMainTrackClip } from '../../project/tahrir/magnit';
import type { Clip, ClipCrop, ClipTransform, MotionPreset, ProjectDoc } from '../../project/turlar';

/** A keyframe within 20 ms of the playhead counts as there. */
export const keyframeReachMs = 20;

const sameTransform = (a: ClipTransform, b: ClipTransform) => a.joyX === b.joyX && a.joyY === b.joyY && a.olcham === b.olcham && a.burilish === b.burilish;

/** The index of the clip's keyframe at a time (relative to the clip start), or −1. */
export function keyframeAt(klip: Clip, nisbiy: number): number {
  return klip.nuqtalar.findIndex((n) => Math.abs(n.ms - nisbiy) <= keyframeReachMs);
}

/** Changes part of the transform; with keyframes the change goes into the keyframe at the playhead (made when missing). */
export function setClipTransform(loyiha: ProjectDoc, id: string, qism: Partial<ClipTransform>, pleyhed: number): ProjectDoc {
  const klip = unlockedClip(loyiha, id);
  if (!klip) return loyiha;
  if (klip.nuqtalar.length === 0) {
    const kadr = normalizeTransform({ ...klip.kadr, ...qism });
    return sameTransform(kadr, klip.kadr) ? loyiha : replaceClip(loyiha, { ...klip, kadr });
  }
  const nisbiy = Math.max(0, Math.min(klip.davomiylik, Math.round(pleyhed - klip.boshlanish)));
  const i = keyframeAt(klip, nisbiy);
  const asos = i >= 0 ? klip.nuqtalar[i] : { ms: nisbiy, ...evalKeyframesAt(klip.nuqtalar, nisbiy, klip.kadr) };
  const yangi = { ms: asos.ms, ...normalizeTransform({ ...asos, ...qism }) };
  if (i >= 0 && sameTransform(yangi, klip.nuqtalar[i])) return loyiha;
  const nuqtalar = i >= 0 ? klip.nuqtalar.map((n, j) => (j === i ? yangi : n)) : [...klip.nuqtalar, yangi].sort((a, b) => a.ms - b.ms);
  return replaceClip(loyiha, { ...klip, nuqtalar });
}

/** The turn a quarter clockwise from `burilish`, kept in the rotation slider's -180..180 degrees. */
export function quarterTurn(burilish: number): number {
  const v = burilish + 90;
  return v > 180 ? v - 360 : v;
}

/** Where the rotation slider's −180..180 degrees show a turn: the turn itself within them, else the same direction. */
export function turnOnDial(burilish: number): number {
  if (Math.abs(burilish) <= 180) return burilish;
  return ((((burilish + 180) % 360) + 360) % 360) - 180;
}

/** Turns the clip a quarter clockwise from the turn it shows at the playhead. */
export function quarterTurnAt(loyiha: ProjectDoc, id: string, pleyhed: number): ProjectDoc {
  const klip = loyiha.kliplar.find((k) => k.id === id);
  if (!klip) return loyiha;
  const nisbiy = Math.max(0, Math.min(klip.davomiylik, pleyhed - klip.boshlanish));
  return setClipTransform(loyiha, id, { burilish: quarterTurn(evalKeyframesAt(klip.nuqtalar, nisbiy, klip.kadr).burilish) }, pleyhed);
}

/** Removes the keyframe at the playhead, or puts one there when there is none. */
export function toggleKeyframe(loyiha: ProjectDoc, id: string, pleyhed: number): ProjectDoc {
  const klip = loyiha.kliplar.find((k) => k.id === id);
  if (!klip) return loyiha;
  return keyframeAt(klip, Math.round(pleyhed - klip.boshlanish)) >= 0 ? removeKeyframe(loyiha, id, pleyhed) : addKeyframe(loyiha, id, pleyhed);
}

/** Puts a keyframe at the playhead holding the transform shown there; none when one is there or the playhead is outside. */
export function addKeyframe(loyiha: ProjectDoc, id: string, pleyhed: number): ProjectDoc {
  const klip = unlockedClip(loyiha, id);
  if (!klip) return loyiha;
  const nisbiy = Math.round(pleyhed - klip.boshlanish);
  if (nisbiy < 0 || nisbiy > klip.davomiylik || keyframeAt(klip, nisbiy) >= 0) return loyiha;
  const nuqta = { ms: nisbiy, ...evalKeyframesAt(klip.nuqtalar, nisbiy, klip.kadr) };
  return replaceClip(loyiha, { ...klip, nuqtalar: [...klip.nuqtalar, nuqta].sort((a, b) => a.ms - b.ms) });
}

export function removeKeyframe(loyiha: ProjectDoc, id: string, pleyhed: number): ProjectDoc {
  const klip = unlockedClip(loyiha, id);
  if (!klip) return loyiha;
  const i = keyframeAt(klip, Math.round(pleyhed - klip.boshlanish));
  if (i < 0) return loyiha;
  return replaceClip(loyiha, { ...klip, nuqtalar: klip.nuqtalar.filter((_, j) => j !== i) });
}

/** The timeline time of the previous or next keyframe from the playhead, or null. */
export function neighbourKeyframe(klip: Clip, pleyhed: number, yonalish: -1 | 1): number | null {
  const nisbiy = pleyhed - klip.boshlanish;
  const vaqtlar = klip.nuqtalar.map((n) => n.ms).filter((ms) => (yonalish < 0 ? ms < nisbiy - keyframeReachMs : ms > nisbiy + keyframeReachMs));
  if (vaqtlar.length === 0) return null;
  return klip.boshlanish + (yonalish < 0 ? Math.max(...vaqtlar) : Math.min(...vaqtlar));
}

export function setClipCrop(loyiha: ProjectDoc, id: string, qism: Partial<ClipCrop>): ProjectDoc {
  const klip = unlockedClip(loyiha, id);
  if (!klip) return loyiha;
  const kesish = normalizeCrop({ ...klip.kesish, ...qism });
  const k = klip.kesish;
  if (kesish.chap === k.chap && kesish.ong === k.ong && kesish.tepa === k.tepa && kesish.past === k.past) return loyiha;
  return replaceClip(loyiha, { ...klip, kesish });
}

/** Back to the centred, whole, unturned picture without keyframes. */
export function resetFrame(loyiha: ProjectDoc, id: string): ProjectDoc {
  const klip = unlockedClip(loyiha, id);
  if (!klip) return loyiha;
  const kadr = defaultClipTransform();
  const kesish = defaultClipCrop();
  if (sameTransform(kadr, klip.kadr) && klip.nuqtalar.length === 0 && JSON.stringify(kesish) === JSON.stringify(klip.kesish)) return loyiha;
  return replaceClip(loyiha, { ...klip, kadr, kesish, nuqtalar: [] });
}

export function setMotionPreset(loyiha: ProjectDoc, id: string, harakat: MotionPreset | null): ProjectDoc {
  const klip = unlockedClip(loyiha, id);
  if (!klip || (klip.turi !== 'rasm' && klip.turi !== 'video')) return loyiha;
  const yangi = harakat === null ? null : normalizeMotionPreset(harakat);
  if (JSON.stringify(yangi) === JSON.stringify(klip.harakat)) return loyiha;
  return replaceClip(loyiha, { ...klip, harakat: yangi });
}

/** A new length (ms): an end trim, or the main-track trim that closes the gaps. */
export function setClipLength(loyiha: ProjectDoc, id: string, davomiylik: number): ProjectDoc {
  const klip = loyiha.kliplar.find((k) => k.id === id);
  if (!klip || !(davomiylik > 0)) return loyiha;
  if (isMagnetTrack(loyiha, klip.yolakId)) return trimMainTrackClip(loyiha, id, 'ong', Math.round(davomiylik) - klip.davomiylik);
  return trimClipEnd(loyiha, id, klip.boshlanish + Math.round(davomiylik));
}
