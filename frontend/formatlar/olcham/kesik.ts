// Cut-outs of generated object pictures: the flat background is removed by a colour-distance flood
// fill from the borders with soft edges, small specks are dropped, edge colours are un-mixed from the
// background, and the object is cropped; a dark silhouette keeps glowing eyes.

/** An RGBA picture, as the 2D canvas gives it. */
export interface Pixels {
  width: number;
  height: number;
  data: Uint8ClampedArray;
}

export interface CutoutBox {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface CutoutResult {
  /** The whole picture with the background made transparent. */
  piksellar: Uint8ClampedArray;
  /** The crop: the object's box with a small margin, none below; null when no object was found. */
  quti: CutoutBox | null;
  /** The border colour taken as the background. */
  fon: [number, number, number];
  /** Share of the picture's pixels that belong to the object. */
  ulush: number;
  /** The object touches an edge of the picture. */
  chetda: boolean;
  /** The border is one flat colour. */
  fonTekismi: boolean;
}

export const silhouetteColour: [number, number, number] = [38, 38, 42];
export const defaultSensitivity = 40;

/** Longest side a picture is cut out at; larger pictures are scaled down first. */
export const cutoutMaxSide = 4096;

export function cutoutThresholds(sezgirlik: number): { qattiq: number; yumshoq: number } {
  const s = Number.isFinite(sezgirlik) ? Math.min(100, Math.max(0, sezgirlik)) : defaultSensitivity;
  const qattiq = 12 + 1.4 * s;
  return { qattiq, yumshoq: 1.6 * qattiq + 8 };
}

const dist = (r: number, g: number, b: number, c: readonly number[]) => Math.hypot(r - c[0]!, g - c[1]!, b - c[2]!);

function median(values: number[]): number {
  values.sort((a, b) => a - b);
  return values[Math.floor(values.length / 2)]!;
}

/** A border line's colours (near-background kept, others replaced), smoothed by a running median. */
function borderLine(data: Uint8ClampedArray, starts: number, stride: number, length: number, fon: readonly number[]): Float32Array {
  const raw = new Float32Array(length * 3);
  for (let i = 0; i < length; i++) {
    const o = (starts + i * stride) * 4;
    const near = dist(data[o]!, data[o + 1]!, data[o + 2]!, fon) < 90;
    for (let c = 0; c < 3; c++) raw[i * 3 + c] = near ? data[o + c]! : fon[c]!;
  }
  const r = Math.max(2, Math.round(length / 30));
  const out = new Float32Array(length * 3);
  const window: number[] = [];
  for (let i = 0; i < length; i++) {
    const a = Math.max(0, i - r);
    const b = Math.min(length - 1, i + r);
    for (let c = 0; c < 3; c++) {
      window.length = 0;
      for (let k = a; k <= b; k++) window.push(raw[k * 3 + c]!);
      out[i * 3 + c] = median(window);
    }
  }
  return out;
}

export function cutOutBackground(img: Pixels, o: { sezgirlik: number; ichki: boolean }): CutoutResult {
  const W = img.width;
  const H = img.height;
  const n = W * H;
  if (!(Number.isInteger(W) && Number.isInteger(H) && W > 0 && H > 0) || img.data.length < n * 4) {
    return { piksellar: new Uint8ClampedArray(0), quti: null, fon: [0, 0, 0], ulush: 0, chetda: false, fonTekismi: false };
  }
  const src = img.data;
  const { qattiq, yumshoq } = cutoutThresholds(o.sezgirlik);

  // Background colour: the per-channel median of border samples.
  const step = Math.max(1, Math.floor((W + H) / 400));
  const samples: number[] = [];
  const sample = (x: number, y: number) => samples.push((y * W + x) * 4);
  for (let x = 0; x < W; x += step) {
    sample(x, 0);
    sample(x, H - 1);
  }
  for (let y = 0; y < H; y += step) {
    sample(0, y);
    sample(W - 1, y);
  }
  const fon = [0, 1, 2].map((c) => median(samples.map((s) => src[s + c]!))) as [number, number, number];
  const flat = samples.filter((s) => dist(src[s]!, src[s + 1]!, src[s + 2]!, fon) < 70).length >= 0.7 * samples.length;

  // Background field interpolated between the smoothed border lines.
  const top = borderLine(src, 0, 1, W, fon);
  const bottom = borderLine(src, (H - 1) * W, 1, W, fon);
  const left = borderLine(src, 0, W, H, fon);
  const right = borderLine(src, W - 1, W, H, fon);
  const field = new Float32Array(n * 3);
  const d = new Float32Array(n);
  for (let y = 0; y < H; y++) {
    const v = H > 1 ? y / (H - 1) : 0;
    for (let x = 0; x < W; x++) {
      const u = W > 1 ? x / (W - 1) : 0;
      const i = y * W + x;
      let sum = 0;
      for (let c = 0; c < 3; c++) {
        const across = left[y * 3 + c]! + (right[y * 3 + c]! - left[y * 3 + c]!) * u;
        const down = top[x * 3 + c]! + (bottom[x * 3 + c]! - top[x * 3 + c]!) * v;
        const f = (across + down) / 2;
        field[i * 3 + c] = f;
        const diff = src[i * 4 + c]! - f;
        sum += diff * diff;
      }
      d[i] = Math.sqrt(sum);
    }
  }

  const opacity = new Uint8Array(n).fill(255);
  const neighbours = (i: number, visit: (j: number) => void) => {
    const x = i % W;
    if (x > 0) visit(i - 1);
    if (x < W - 1) visit(i + 1);
    if (i >= W) visit(i - W);
    if (i < n - W) visit(i + W);
  };
  const soften = (i: number) => {
    const di = d[i]!;
    let r = di;
    neighbours(i, (j) => {
      if (d[j]! > r) r = d[j]!;
    });
    if (di >= Math.max(yumshoq, 0.9 * r)) return;
    const a = Math.max(1, Math.round(255 * Math.min(1, (di - qattiq) / (Math.max(r, yumshoq) - qattiq))));
    if (a < opacity[i]!) opacity[i] = a;
  };

  // Flood fill from the borders.
  const queued = new Uint8Array(n);
  const queue = new Int32Array(n);
  let head = 0;
  let tail = 0;
  const push = (i: number) => {
    if (queued[i] || d[i]! >= qattiq) return;
    queued[i] = 1;
    queue[tail++] = i;
  };
  for (let x = 0; x < W; x++) {
    push(x);
    push((H - 1) * W + x);
  }
  for (let y = 0; y < H; y++) {
    push(y * W);
    push(y * W + W - 1);
  }
  while (head < tail) {
    const i = queue[head++]!;
    opacity[i] = 0;
    neighbours(i, (j) => {
      if (d[j]! < qattiq) push(j);
      else soften(j);
    });
  }

  // Enclosed background.
  if (o.ichki) {
    for (let i = 0; i < n; i++) if (!queued[i] && d[i]! < qattiq) opacity[i] = 0;
    for (let i = 0; i < n; i++) {
      if (opacity[i] !== 0 || queued[i]) continue;
      neighbours(i, (j) => {
        if (opacity[j]! > 0 && d[j]! >= qattiq) soften(j);
      });
    }
  }

  // Islands: small groups of solid pixels are dropped, and faint pixels away from a kept group.
  const group = new Int32Array(n).fill(-1);
  const sizes: number[] = [];
  for (let i = 0; i < n; i++) {
    if (group[i] !== -1 || opacity[i]! <= 128) continue;
    const g = sizes.length;
    let count = 0;
    head = tail = 0;
    queue[tail++] = i;
    group[i] = g;
    while (head < tail) {
      const k = queue[head++]!;
      count++;
      neighbours(k, (j) => {
        if (group[j] === -1 && opacity[j]! > 128) {
          group[j] = g;
          queue[tail++] = j;
        }
      });
    }
    sizes.push(count);
  }
  const largest = sizes.reduce((a, b) => Math.max(a, b), 0);
  const minGroup = Math.max(30, 0.01 * largest);
  const kept = (i: number) => group[i]! >= 0 && sizes[group[i]!]! >= minGroup;
  for (let i = 0; i < n; i++) if (group[i]! >= 0 && !kept(i)) opacity[i] = 0;
  for (let i = 0; i < n; i++) {
    const a = opacity[i]!;
    if (a === 0 || a > 128) continue;
    let near = false;
    neighbours(i, (j) => {
      if (kept(j)) near = true;
    });
    if (!near) opacity[i] = 0;
  }

  // Colours un-mixed from the background field.
  const out = new Uint8ClampedArray(n * 4);
  let solid = 0;
  for (let i = 0; i < n; i++) {
    const a = opacity[i]!;
    if (a === 0) continue;
    const o4 = i * 4;
    if (a === 255) {
      out[o4] = src[o4]!;
      out[o4 + 1] = src[o4 + 1]!;
      out[o4 + 2] = src[o4 + 2]!;
    } else {
      const k = a / 255;
      for (let c = 0; c < 3; c++) out[o4 + c] = Math.round((src[o4 + c]! - (1 - k) * field[i * 3 + c]!) / k);
    }
    out[o4 + 3] = Math.round((src[o4 + 3]! * a) / 255);
    if (out[o4 + 3]! > 128) solid++;
  }

  const base = { piksellar: out, fon, ulush: solid / n, fonTekismi: flat };
  return { ...base, ...objectBox(out, W, H, solid) };
}

/** The box of solid pixels, trimmed of thin rows and columns and grown into the crop. */
function objectBox(px: Uint8ClampedArray, W: number, H: number, solid: number): { quti: CutoutBox | null; chetda: boolean } {
  if (solid === 0 || solid < 0.002 * W * H) return { quti: null, chetda: false };
  let x0 = W;
  let y0 = H;
  let x1 = -1;
  let y1 = -1;
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      if (px[(y * W + x) * 4 + 3]! <= 128) continue;
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
  }
  const chetda = x0 === 0 || y0 === 0 || x1 === W - 1 || y1 === H - 1;
  const strong = (x: number, y: number) => px[(y * W + x) * 4 + 3]! > 200;
  const rowCount = (y: number) => {
    let c = 0;
    for (let x = x0; x <= x1; x++) if (strong(x, y)) c++;
    return c;
  };
  const colCount = (x: number) => {
    let c = 0;
    for (let y = y0; y <= y1; y++) if (strong(x, y)) c++;
    return c;
  };
  const rowMin = Math.max(3, Math.round(0.015 * (x1 - x0 + 1)));
  while (y1 > y0 && rowCount(y1) < rowMin) y1--;
  while (y0 < y1 && rowCount(y0) < rowMin) y0++;
  const colMin = Math.max(3, Math.round(0.015 * (y1 - y0 + 1)));
  while (x1 > x0 && colCount(x1) < colMin) x1--;
  while (x0 < x1 && colCount(x0) < colMin) x0++;
  const cx0 = Math.max(0, x0 - 2);
  const cy0 = Math.max(0, y0 - 2);
  const cx1 = Math.min(W - 1, x1 + 2);
  return { quti: { x: cx0, y: cy0, w: cx1 - cx0 + 1, h: y1 - cy0 + 1 }, chetda };
}

/** The pixels of a box of a picture. */
export function cropPixels(px: Uint8ClampedArray, W: number, box: CutoutBox): Uint8ClampedArray {
  const out = new Uint8ClampedArray(box.w * box.h * 4);
  for (let y = 0; y < box.h; y++) {
    const from = ((box.y + y) * W + box.x) * 4;
    out.set(px.subarray(from, from + box.w * 4), y * box.w * 4);
  }
  return out;
}

function isEyePixel(r: number, g: number, b: number): boolean {
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  if (max < 170 || max - min < 110) return false;
  if (r === max && r > 1.9 * g && r > 1.9 * b) return true;
  if (g === max && g > 1.6 * r && g > 1.6 * b) return true;
  return r > 200 && g > 170 && b < 90;
}

/** Every visible pixel in the silhouette colour; small bright eyes keep their colour and glow. */
export function silhouetteWithEyes(img: Pixels, rang: readonly number[] = silhouetteColour): { piksellar: Uint8ClampedArray; kozlar: number } {
  const W = img.width;
  const H = img.height;
  const n = W * H;
  const src = img.data;
  const eye = new Uint8Array(n);
  let eyes = 0;
  for (let i = 0; i < n; i++) {
    const o = i * 4;
    if (src[o + 3]! > 0 && isEyePixel(src[o]!, src[o + 1]!, src[o + 2]!)) {
      eye[i] = 1;
      eyes++;
    }
  }
  const keep = eyes > 0 && eyes <= 0.02 * n;
  const out = new Uint8ClampedArray(n * 4);
  const glow = (o: number, c: number) => Math.min(255, Math.round(src[o + c]! * 1.15));
  for (let i = 0; i < n; i++) {
    const o = i * 4;
    if (src[o + 3] === 0) continue;
    out[o + 3] = src[o + 3]!;
    if (keep && eye[i]) {
      for (let c = 0; c < 3; c++) out[o + c] = glow(o, c);
      continue;
    }
    let colour: readonly number[] = rang;
    if (keep) {
      const x = i % W;
      const y = (i - x) / W;
      let best = 0;
      let at = -1;
      for (let dy = -2; dy <= 2; dy++) {
        for (let dx = -2; dx <= 2; dx++) {
          const xx = x + dx;
          const yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= W || yy >= H || !eye[yy * W + xx]) continue;
          const w = 1 - Math.hypot(dx, dy) / 3;
          if (w > best) {
            best = w;
            at = (yy * W + xx) * 4;
          }
        }
      }
      if (at >= 0) {
        const k = 0.55 * best;
        colour = [0, 1, 2].map((c) => Math.round(rang[c]! + (glow(at, c) - rang[c]!) * k));
      }
    }
    out[o] = colour[0]!;
    out[o + 1] = colour[1]!;
    out[o + 2] = colour[2]!;
  }
  return { piksellar: out, kozlar: keep ? eyes : 0 };
}
