// The arithmetic of the on-frame handles: moving with the centre snap, scaling by distance from
// the centre, turning with the right-angle snap, the shown frame inside the panel and where the
// handles stand in it.
import { computeBoxGeometry, computeDrawGeometry, evalKeyframesAt, type BoxGeometry } from '../kompozitor';
import type { ClipCrop, ClipTransform, Keyframe } from '../reja/turlar';
import type { FrameBox } from './turlar';

export const centreSnap = 0.012;
export const rotationSnap = 2;
/** How far every handle stays inside the panel's edges, px. */
export const handleInset = 8;
/** How far the turn handle stands beyond the outline's lower edge, px. */
export const turnHandleGap = 22;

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

/** A point in panel pixels. */
export interface PanelPoint {
  x: number;
  y: number;
}

/**
 * The five handles of an outline given in panel pixels (centre, size, angle in radians): the
 * corners from the top left clockwise and the turn handle beyond the lower edge, turned with the
 * outline, each then kept `handleInset` inside the panel so that an outline as large as the panel
 * can still be scaled and turned.
 */
export function placeHandles(
  o: { cx: number; cy: number; eni: number; boyi: number; burchak: number },
  panelEni: number,
  panelBoyi: number,
): { burchaklar: [PanelPoint, PanelPoint, PanelPoint, PanelPoint]; burish: PanelPoint } {
  const cos = Math.cos(o.burchak);
  const sin = Math.sin(o.burchak);
  const clamp = (v: number, max: number) => Math.min(Math.max(v, handleInset), Math.max(handleInset, max - handleInset));
  const at = (dx: number, dy: number): PanelPoint => ({
    x: clamp(o.cx + dx * cos - dy * sin, panelEni),
    y: clamp(o.cy + dx * sin + dy * cos, panelBoyi),
  });
  const w = Math.abs(o.eni) / 2;
  const h = Math.abs(o.boyi) / 2;
  return { burchaklar: [at(-w, -h), at(w, -h), at(w, h), at(-w, h)], burish: at(0, h + turnHandleGap) };
}

/**
 * A handle drag. A turn keeps the pointer's last angle and the turn so far, which grows by each
 * move's change taken the short way round, so crossing the pointer angle's ±180° seam is no jump
 * and a turn past a half turn stays the turn it is.
 */
export type HandleDrag =
  | { tur: 'joy'; x0: number; y0: number; joyX: number; joyY: number }
  | { tur: 'olcham'; cx: number; cy: number; masofa: number; olcham: number }
  | { tur: 'burish'; cx: number; cy: number; burchak: number; burilish: number };

/** An angle in degrees as the same direction within (−180, 180]. */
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
  return { d: { ...d, burchak, burilish }, qism: { burilish: snapRotation(burilish, alt) } };
}

/** A turn drag from a pointer at (x, y) around (cx, cy), starting from the turn `burilish`. */
export function startTurnDrag(x: number, y: number, cx: number, cy: number, burilish: number): HandleDrag {
  return { tur: 'burish', cx, cy, burchak: pointerAngle(x, y, cx, cy), burilish };
}
