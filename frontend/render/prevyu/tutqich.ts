// The arithmetic of the on-frame handles: moving with the centre snap, scaling by distance from
// the centre, turning with the right-angle snap, and the shown frame inside the panel.
import { computeBoxGeometry, computeDrawGeometry, evalKeyframesAt, type BoxGeometry } from '../kompozitor';
import type { ClipCrop, ClipTransform, Keyframe } from '../reja/turlar';
import type { FrameBox } from './turlar';

export const centreSnap = 0.012;
export const rotationSnap = 2;

export const snapCentre = (v: number, alt: boolean): number => (!alt && Math.abs(v) < centreSnap ? 0 : v);

export function snapRotation(daraja: number, alt: boolean): number {
  if (alt) return daraja;
  const yaqin = Math.round(daraja / 90) * 90;
  return Math.abs(daraja - yaqin) <= rotationSnap ? yaqin : daraja;
}

/** The canvas's shown box in the panel: width min(panel width, panel height × aspect), centred. */
export function shownFrame(panelEni: number, panelBoyi: number, nisbat: number): { x: number; y: number; eni: number; boyi: number } {
  const eni = Math.min(panelEni, panelBoyi * nisbat);
  const boyi = eni / nisbat;
  return { x: (panelEni - eni) / 2, y: (panelBoyi - boyi) / 2, eni, boyi };
}

/** The keyframed transform at the playhead (without the motion preset). */
export function transformAt(klip: { boshlanish: number; kadr: ClipTransform; nuqtalar: Keyframe[] }, ms: number): ClipTransform {
  return evalKeyframesAt(klip.nuqtalar, ms - klip.boshlanish, klip.kadr);
}

/** The outline of a picture (from its media size) or of a text or shape (from its box), in frame pixels. */
export function outlineOf(
  W: number,
  H: number,
  kadr: ClipTransform,
  kesish: ClipCrop,
  media: readonly [number, number] | undefined,
  quti: FrameBox | undefined,
): BoxGeometry | null {
  if (quti) return computeBoxGeometry(quti, W, H, kadr);
  if (!media) return null;
  const g = computeDrawGeometry(media[0], media[1], W, H, kadr, kesish);
  return { cx: g.cx, cy: g.cy, burchak: g.burchak, eni: g.dw * g.olcham, boyi: g.dh * g.olcham };
}

/**
 * A handle drag. A turn keeps the pointer's last angle and the turn so far, which grows by each
 * move's change taken the short way round, so crossing the pointer angle's ±180° seam is no jump.
 */
export type HandleDrag =
  | { tur: 'joy'; x0: number; y0: number; joyX: number; joyY: number }
  | { tur: 'olcham'; cx: number; cy: number; masofa: number; olcham: number }
  | { tur: 'burish'; cx: number; cy: number; burchak: number; burilish: number };

/** An angle in degrees in the rotation slider's range (−180, 180]. */
export function wrapDegrees(daraja: number): number {
  return daraja - 360 * Math.ceil((daraja - 180) / 360);
}

const pointerAngle = (x: number, y: number, cx: number, cy: number) => (Math.atan2(y - cy, x - cx) * 180) / Math.PI;

/**
 * A handle drag moved to a pointer (panel pixels; the shown frame's size for moves): the drag as it
 * goes on and the partial transform it gives.
 */
export function dragStep(
  d: HandleDrag,
  x: number,
  y: number,
  korinishEni: number,
  korinishBoyi: number,
  alt: boolean,
): { d: HandleDrag; qism: Partial<ClipTransform> } {
  if (d.tur === 'joy') {
    return { d, qism: { joyX: snapCentre(d.joyX + (x - d.x0) / korinishEni, alt), joyY: snapCentre(d.joyY + (y - d.y0) / korinishBoyi, alt) } };
  }
  if (d.tur === 'olcham') return { d, qism: { olcham: (d.olcham * Math.hypot(x - d.cx, y - d.cy)) / Math.max(1, d.masofa) } };
  const burchak = pointerAngle(x, y, d.cx, d.cy);
  const burilish = d.burilish + wrapDegrees(burchak - d.burchak);
  return { d: { ...d, burchak, burilish }, qism: { burilish: wrapDegrees(snapRotation(burilish, alt)) } };
}

/** A turn drag from a pointer at (x, y) around (cx, cy), starting from the turn `burilish`. */
export function startTurnDrag(x: number, y: number, cx: number, cy: number, burilish: number): HandleDrag {
  return { tur: 'burish', cx, cy, burchak: pointerAngle(x, y, cx, cy), burilish };
}
