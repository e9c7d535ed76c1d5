// Size-comparison stage geometry shared by the scene builder and the stage elements: objects
// placed in metres, the camera over time, and the projection of an object into a frame.

/** The ground line as a share of the frame height. */
export const groundLineRatio = 0.84;
/** Objects sink this share of their height below the ground line. */
export const sinkRatio = 0.012;
/** Below this height in pixels an object is not drawn. */
export const minVisiblePx = 1.5;

export interface PlacedObject {
  id: string;
  nom: string;
  yorliq: string;
  toifa?: string;
  /** Centre, width and height in metres. */
  x: number;
  w: number;
  h: number;
}

export interface CameraKey {
  ms: number;
  /** Centre in metres. */
  cx: number;
  /** Metres of height in view. */
  vh: number;
}

export interface ObjectBox {
  cx: number;
  cy: number;
  en: number;
  boy: number;
  chap: number;
  ong: number;
  tepa: number;
  yer: number;
  tag: number;
}

const smootherstep = (p: number) => p * p * p * (p * (6 * p - 15) + 10);

/** The camera at `ms`: log-eased zoom, and a horizontal move that follows the zoom's progress^1.4. */
export function cameraAt(keys: readonly CameraKey[], ms: number): { cx: number; vh: number } {
  if (keys.length === 0) return { cx: 0, vh: 1 };
  const first = keys[0]!;
  const last = keys[keys.length - 1]!;
  if (ms <= first.ms) return { cx: first.cx, vh: first.vh };
  if (ms >= last.ms) return { cx: last.cx, vh: last.vh };
  let i = 0;
  while (i < keys.length - 2 && keys[i + 1]!.ms <= ms) i++;
  const a = keys[i]!;
  const b = keys[i + 1]!;
  if (ms <= a.ms || (a.cx === b.cx && a.vh === b.vh) || b.ms <= a.ms) return { cx: a.cx, vh: a.vh };
  const p = smootherstep((ms - a.ms) / (b.ms - a.ms));
  const l0 = Math.log(a.vh);
  const l1 = Math.log(b.vh);
  const lvh = l0 + (l1 - l0) * p;
  const u = Math.abs(l1 - l0) > 1e-9 ? (lvh - l0) / (l1 - l0) : p;
  return { cx: a.cx + (b.cx - a.cx) * Math.pow(u, 1.4), vh: Math.exp(lvh) };
}

/** The object's box in a W×H frame for a camera. */
export function projectObjectBox(o: Pick<PlacedObject, 'x' | 'w' | 'h'>, kamera: { cx: number; vh: number }, W: number, H: number): ObjectBox {
  const s = H / kamera.vh;
  const cx = W / 2 + (o.x - kamera.cx) * s;
  const yer = groundLineRatio * H;
  const boy = o.h * s;
  const en = o.w * s;
  const tag = yer + sinkRatio * boy;
  return { cx, cy: tag - boy / 2, en, boy, chap: cx - en / 2, ong: cx + en / 2, tepa: tag - boy, yer, tag };
}

export function isBoxVisible(b: ObjectBox, W: number, H: number): boolean {
  return b.boy >= minVisiblePx && b.ong > 0 && b.chap < W && b.tepa < H;
}

const sig = (v: number) => Number(v.toPrecision(6));

/** Objects as a JSON array of [nom, yorliq, x, w, h] and the category when there is one. */
export function serializeSizeObjects(list: readonly PlacedObject[]): string {
  return JSON.stringify(
    list.map((o) => {
      const row: (string | number)[] = [o.nom, o.yorliq, sig(o.x), sig(o.w), sig(o.h)];
      if (o.toifa) row.push(o.toifa);
      return row;
    }),
  );
}

function readArray(text: string | undefined): unknown[] {
  if (typeof text !== 'string' || text === '') return [];
  try {
    const v: unknown = JSON.parse(text);
    return Array.isArray(v) ? v : [];
  } catch {
    return [];
  }
}

const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

/** Rows of at least five entries whose 3rd to 5th are finite numbers; ids are the row positions. */
export function parseSizeObjects(text: string | undefined): PlacedObject[] {
  const out: PlacedObject[] = [];
  readArray(text).forEach((row, i) => {
    if (!Array.isArray(row) || row.length < 5 || !finite(row[2]) || !finite(row[3]) || !finite(row[4])) return;
    const o: PlacedObject = {
      id: String(i),
      nom: typeof row[0] === 'string' ? row[0] : '',
      yorliq: typeof row[1] === 'string' ? row[1] : '',
      x: row[2],
      w: row[3],
      h: row[4],
    };
    if (typeof row[5] === 'string' && row[5] !== '') o.toifa = row[5];
    out.push(o);
  });
  return out;
}

export function serializeCameraKeys(keys: readonly CameraKey[]): string {
  return JSON.stringify(keys.map((k) => [sig(k.ms), sig(k.cx), sig(k.vh)]));
}

/** Rows of at least three finite numbers with vh > 0, sorted by time. */
export function parseCameraKeys(text: string | undefined): CameraKey[] {
  const out: CameraKey[] = [];
  for (const row of readArray(text)) {
    if (!Array.isArray(row) || row.length < 3 || !finite(row[0]) || !finite(row[1]) || !finite(row[2]) || row[2] <= 0) continue;
    out.push({ ms: row[0], cx: row[1], vh: row[2] });
  }
  return out.sort((a, b) => a.ms - b.ms);
}
