// The size-comparison scene: objects placed in metres, the camera's keys, and one picture clip per
// object with keyframes that follow the camera.
import type { Keyframe } from '../../project/turlar';
import { fitRect } from '../../render/kompozitor/joylash';
import {
  cameraAt,
  isBoxVisible,
  projectObjectBox,
  type CameraKey,
  type PlacedObject,
} from '../../render/olcham/geometriya';
import { sizeTimings, type SizeDirection, type SizeMeasure } from './turlar';

export interface SceneItem {
  id: string;
  nom: string;
  yorliq: string;
  toifa?: string;
  olcham: number;
  olchov: SizeMeasure;
  /** Cut-out size in pixels. */
  en?: number;
  boy?: number;
}

/** A hold per object (missing entries hold the default) and the tail after the last. */
export interface HoldPlan {
  turish: readonly number[];
  oxir?: number;
}

export interface SizeClip {
  id: string;
  bosh: number;
  oxir: number;
  nuqtalar: Keyframe[];
}

export interface SizeScene {
  dunyo: PlacedObject[];
  kamera: CameraKey[];
  davomiylik: number;
  kliplar: SizeClip[];
}

const sampleStep = 40;
const minClip = 100;
const defaultHold = sizeTimings.kirish;

/** W×120 by H×120 pixels for a shape "W:H" (16:9 when a part is missing). */
export function canvasSizeForRatio(shakl: string): { W: number; H: number } {
  const m = /^\s*(\d+(?:\.\d+)?)\s*:\s*(\d+(?:\.\d+)?)\s*$/.exec(shakl);
  const w = m ? Number(m[1]) : 0;
  const h = m ? Number(m[2]) : 0;
  return w > 0 && h > 0 ? { W: w * 120, H: h * 120 } : { W: 1920, H: 1080 };
}

function aspectOf(it: SceneItem): number {
  return it.en && it.boy && it.en > 0 && it.boy > 0 ? it.en / it.boy : 1;
}

/** Objects side by side in the given order, a quarter of the larger width (or 0.6 of the height) apart. */
export function layoutSizeObjects(items: readonly SceneItem[], yonalish: SizeDirection): PlacedObject[] {
  const out: PlacedObject[] = [];
  for (const it of items) {
    const a = aspectOf(it);
    const tikka = it.olchov === 'boy' || (it.olchov === 'diametr' && a < 1);
    const h = tikka ? it.olcham : it.olcham / a;
    const w = tikka ? it.olcham * a : it.olcham;
    const prev = out[out.length - 1];
    const x = prev ? prev.x + prev.w / 2 + 0.25 * Math.max(prev.w, w, 0.6 * h) + w / 2 : w / 2;
    const o: PlacedObject = { id: it.id, nom: it.nom, yorliq: it.yorliq, x, w, h };
    if (it.toifa) o.toifa = it.toifa;
    out.push(o);
  }
  if (yonalish === 'chapga') for (const o of out) o.x = -o.x;
  return out;
}

function holdOf(holds: number | HoldPlan, i: number): number {
  if (typeof holds === 'number') return i === 0 ? defaultHold : holds;
  return holds.turish[i] ?? defaultHold;
}

/** Arrival and departure keys per object; the frame aspect is W/H. */
export function buildCameraPath(placed: readonly PlacedObject[], aspect: number, holds: number | HoldPlan): CameraKey[] {
  const keys: CameraKey[] = [];
  let t = 0;
  let prevVh = 0;
  placed.forEach((o, i) => {
    const r = Math.max(o.h / 0.62, o.w / 0.7 / aspect);
    const prev = placed[i - 1];
    let vh = r;
    if (prev) {
      const d = Math.abs(o.x - prev.x) + prev.w / 2;
      vh = Math.max(r, Math.min(d / 0.44 / aspect, Math.max(r, o.h / 0.42)));
      const travel = 1000 + 700 * Math.log10(Math.max(1, vh / prevVh));
      t += Math.round(Math.min(3600, Math.max(1300, travel)));
    }
    keys.push({ ms: t, cx: o.x, vh });
    t += holdOf(holds, i);
    if (i === placed.length - 1) t += typeof holds === 'number' ? sizeTimings.oxir : (holds.oxir ?? sizeTimings.oxir);
    keys.push({ ms: t, cx: o.x, vh });
    prevVh = vh;
  });
  return keys;
}

/** Every key time plus every 40 ms inside the segments where the camera moves. */
function sampleTimes(keys: readonly CameraKey[]): number[] {
  const set = new Set<number>(keys.map((k) => k.ms));
  for (let i = 0; i + 1 < keys.length; i++) {
    const a = keys[i]!;
    const b = keys[i + 1]!;
    if (a.cx === b.cx && a.vh === b.vh) continue;
    for (let t = a.ms + sampleStep; t < b.ms; t += sampleStep) set.add(t);
  }
  return [...set].sort((x, y) => x - y);
}

export function buildSizeScene(
  items: readonly SceneItem[],
  shakl: string,
  holds: number | HoldPlan,
  yonalish: SizeDirection,
): SizeScene {
  const { W, H } = canvasSizeForRatio(shakl);
  const dunyo = layoutSizeObjects(items, yonalish);
  const kamera = buildCameraPath(dunyo, W / H, holds);
  const davomiylik = kamera.length ? kamera[kamera.length - 1]!.ms : 0;
  const times = sampleTimes(kamera);
  const cams = times.map((t) => cameraAt(kamera, t));
  const kliplar: SizeClip[] = [];
  dunyo.forEach((o, idx) => {
    const boxes = cams.map((c) => projectObjectBox(o, c, W, H));
    const seen = boxes.map((b) => isBoxVisible(b, W, H));
    const first = seen.indexOf(true);
    if (first < 0) return;
    const last = seen.lastIndexOf(true);
    const i0 = Math.max(0, first - 1);
    const i1 = Math.min(times.length - 1, last + 1);
    const bosh = times[i0]!;
    const oxir = Math.max(bosh + minClip, i1 === times.length - 1 ? davomiylik : times[i1]!);
    const it = items[idx]!;
    const a = aspectOf(it);
    const fitted = fitRect(a * 1000, 1000, W, H).b;
    const nuqtalar: Keyframe[] = [];
    for (let i = i0; i <= i1; i++) {
      const b = boxes[i]!;
      nuqtalar.push({
        ms: times[i]! - bosh,
        joyX: (b.cx - W / 2) / W,
        joyY: (b.cy - H / 2) / H,
        olcham: b.boy / fitted,
        burilish: 0,
      });
    }
    kliplar.push({ id: o.id, bosh, oxir, nuqtalar });
  });
  return { dunyo, kamera, davomiylik, kliplar };
}
