// Finding a named object in a scene picture: the picture size each service is sent, the locate
// request in the service's box format and the reading of its boxes.
import type { AiSettings } from '../../kopruk/buyruqlar/turlar';
export { pictureSizeFor } from '../../rasmlar/aiRasm';
import { replyJson, type ReplyShape } from '../../project/replyJson';
import type { FreeSide, ObjectBox } from './natija';

export type BoxFormat = 'box2d' | 'piksel';

export function boxFormatFor(xizmat: string, sozlama: Pick<AiSettings, 'boshqaKoordinata'>): BoxFormat {
  if (xizmat === 'gemini') return 'box2d';
  if (xizmat === 'boshqa') return sozlama.boshqaKoordinata === 'piksel' ? 'piksel' : 'box2d';
  return 'piksel';
}

export const locateSystemPrompt = 'You locate objects in images precisely. Reply with JSON only.';

export function buildLocatePrompt(obyektlar: readonly string[], format: BoxFormat, olcham: { w: number; h: number }, tomonSora = true): string {
  const q = ['Locate these objects in the image:'];
  obyektlar.forEach((o, i) => q.push(`${i + 1}. ${o}`));
  if (format === 'box2d') q.push('For each object give "box_2d" as [ymin, xmin, ymax, xmax] normalized to 0-1000.');
  else q.push(`The image is ${olcham.w}x${olcham.h} pixels. For each object give "box" as [x1, y1, x2, y2] in pixel coordinates with (0, 0) at the top-left.`);
  q.push('If an object is not visible, give null for it. Box the single most prominent instance and the whole object.');
  if (tomonSora) q.push('Also give "free_side": "left", "right", "top" or "bottom", the side of the object where an arrow can point at it without covering people or other important things.');
  q.push('Reply with JSON only, no other text, keeping the names exactly as listed:');
  q.push(locateFormat(format, tomonSora));
  return q.join('\n');
}

/** The reply format the prompt shows. */
function locateFormat(format: BoxFormat, tomonSora: boolean): string {
  const misol: Record<string, unknown> = { name: '...', [format === 'box2d' ? 'box_2d' : 'box']: [0, 0, 0, 0] };
  if (tomonSora) misol.free_side = 'right';
  return JSON.stringify({ objects: [misol] });
}

export interface LocatedObject {
  quti: ObjectBox | null;
  tomon?: FreeSide;
}

const nameKey = (s: string) => s.toLowerCase().replace(/[^\p{L}\p{N}]+/gu, ' ').trim();
const sides: readonly FreeSide[] = ['left', 'right', 'top', 'bottom'];
const thinnest = 0.005;

function readNumber(v: unknown): number | null {
  if (typeof v === 'number') return Number.isFinite(v) ? v : null;
  if (typeof v === 'string' && v.trim() !== '' && Number.isFinite(Number(v))) return Number(v);
  return null;
}

function readBox(b: Record<string, unknown>, format: BoxFormat, olcham: { w: number; h: number }): ObjectBox | null {
  const xom = b.box_2d ?? b.box ?? b.bbox;
  if (!Array.isArray(xom) || xom.length !== 4) return null;
  const n = xom.map(readNumber);
  if (n.some((x) => x === null)) return null;
  const [a, b1, c, d] = n as number[];
  let x0: number, y0: number, x1: number, y1: number;
  if (format === 'box2d') [y0, x0, y1, x1] = [a / 1000, b1 / 1000, c / 1000, d / 1000];
  else {
    if (olcham.w <= 0 || olcham.h <= 0) return null;
    [x0, y0, x1, y1] = [a / olcham.w, b1 / olcham.h, c / olcham.w, d / olcham.h];
  }
  const f = (x: number) => Math.round(Math.min(1, Math.max(0, x)) * 1e5) / 1e5;
  const [xa, xb] = [f(x0), f(x1)].sort((p, q) => p - q);
  const [ya, yb] = [f(y0), f(y1)].sort((p, q) => p - q);
  if (xb - xa < thinnest || yb - ya < thinnest) return null;
  return { x0: xa, y0: ya, x1: xb, y1: yb };
}

/** The `objects` reply (or a bare list of the found objects). */
const locateShape: ReplyShape = { keys: ['objects'], items: ['name', 'box_2d', 'box', 'bbox', 'free_side'] };

/**
 * The boxes of a locate reply per asked object, matched by normalised name, else by position when
 * the counts agree; null when the reply holds no JSON list.
 */
export function parseLocateReply(javob: string, obyektlar: readonly string[], format: BoxFormat, olcham: { w: number; h: number }): Map<string, LocatedObject> | null {
  const v = replyJson(javob, { ...locateShape, examples: [locateFormat(format, true), locateFormat(format, false)] });
  const royxat = Array.isArray(v) ? v : v && typeof v === 'object' && Array.isArray((v as { objects?: unknown }).objects) ? (v as { objects: unknown[] }).objects : null;
  if (royxat === null) return null;
  const yozuvlar = royxat.map((x) => (x && typeof x === 'object' && !Array.isArray(x) ? (x as Record<string, unknown>) : {}));
  const natija = new Map<string, LocatedObject>();
  const olingan = new Set<number>();
  const oqi = (b: Record<string, unknown>): LocatedObject => {
    const r: LocatedObject = { quti: readBox(b, format, olcham) };
    if (r.quti && sides.includes(b.free_side as FreeSide)) r.tomon = b.free_side as FreeSide;
    return r;
  };
  obyektlar.forEach((o) => {
    const i = yozuvlar.findIndex((b, j) => !olingan.has(j) && typeof b.name === 'string' && nameKey(b.name) === nameKey(o));
    if (i >= 0) {
      olingan.add(i);
      natija.set(o, oqi(yozuvlar[i]));
    }
  });
  if (natija.size < obyektlar.length && yozuvlar.length === obyektlar.length) {
    obyektlar.forEach((o, i) => {
      if (!natija.has(o) && !olingan.has(i)) natija.set(o, oqi(yozuvlar[i]));
    });
  }
  for (const o of obyektlar) if (!natija.has(o)) natija.set(o, { quti: null });
  return natija;
}
