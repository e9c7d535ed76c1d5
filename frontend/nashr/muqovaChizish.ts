// Drawing a thumbnail variant: the base picture (cover-cropped, or whole over a blurred copy), the
// darkening gradient and the text in its look, laid out as fractions of the frame.
import { adaptApostrophes, findFont, type StyleFont } from '../render/shriftlar';
import type { ThumbLook, ThumbVariant } from './muqova';

type Ctx = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

export interface Picture {
  source: CanvasImageSource;
  w: number;
  h: number;
}

export interface TextLine {
  matn: string;
  size: number;
  /** Centre of the line. */
  cx: number;
  cy: number;
  width: number;
}

export interface TextBox {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface TextLayout {
  lines: TextLine[];
  box: TextBox | null;
  font: StyleFont | undefined;
}

export function lookFont(look: ThumbLook): { font: StyleFont | undefined; weight: number } {
  return look === 'marker' ? { font: findFont('marker'), weight: 400 } : { font: findFont('oswald'), weight: 700 };
}

export function fontText(look: ThumbLook, size: number): string {
  const { font, weight } = lookFont(look);
  return `${weight} ${size}px ${font ? `${font.oila}, ` : ''}Arial, sans-serif`;
}

/** The lines a variant shows: non-empty, blanks collapsed, capitalised when asked; "ikki" splits one line in two. */
export function thumbLines(v: Pick<ThumbVariant, 'matn' | 'kattaHarf' | 'shablon'>): string[] {
  const text = v.kattaHarf ? v.matn.toLocaleUpperCase() : v.matn;
  const { font } = lookFont(v.shablon);
  const lines = adaptApostrophes(text, font)
    .split('\n')
    .map((l) => l.replace(/\s+/gu, ' ').trim())
    .filter((l) => l !== '');
  if (v.shablon === 'ikki' && lines.length === 1) {
    const words = lines[0].split(' ');
    if (words.length >= 2) {
      const half = Math.max(1, Math.floor(words.length / 2));
      return [words.slice(0, half).join(' '), words.slice(half).join(' ')];
    }
  }
  return lines;
}

export type Measure = (text: string, font: string) => number;

/** Sizes, line positions and the block of the text, kept 3 % of the shorter side inside the frame. */
export function layoutThumbText(measure: Measure, W: number, H: number, v: ThumbVariant): TextLayout {
  const { font } = lookFont(v.shablon);
  const lines = thumbLines(v);
  if (lines.length === 0) return { lines: [], box: null, font };
  const base = v.olcham * H;
  let sizes = lines.map((_, i) => (v.shablon === 'ikki' && lines.length === 2 && i === 0 ? 0.55 * base : base));
  const marginOf = (size: number) => (v.shablon === 'plashka' ? 0.5 : 0.25) * size;
  const widthAt = (s: number[]) => lines.map((l, i) => measure(l, fontText(v.shablon, s[i])));
  let widths = widthAt(sizes);
  const widest = Math.max(...widths.map((w, i) => w + marginOf(sizes[i])));
  if (widest > 0.92 * W) {
    const k = (0.92 * W) / widest;
    sizes = sizes.map((s) => s * k);
    widths = widthAt(sizes);
  }
  const lineHeight = (s: number) => (v.shablon === 'plashka' ? 1.3 : 1.08) * s;
  const extra = v.shablon === 'marker' ? 0.35 * sizes[sizes.length - 1] : 0;
  const blockW = Math.max(...widths.map((w, i) => w + marginOf(sizes[i])));
  const blockH = sizes.reduce((n, s) => n + lineHeight(s), 0) + extra;
  const pad = 0.03 * Math.min(W, H);
  const x = Math.min(Math.max(v.x * W - blockW / 2, pad), Math.max(pad, W - pad - blockW));
  const y = Math.min(Math.max(v.y * H - blockH / 2, pad), Math.max(pad, H - pad - blockH));
  let top = y;
  const out = lines.map((matn, i) => {
    const h = lineHeight(sizes[i]);
    const line = { matn, size: sizes[i], cx: x + blockW / 2, cy: top + h / 2, width: widths[i] };
    top += h;
    return line;
  });
  return { lines: out, box: { x, y, w: blockW, h: blockH }, font };
}

/** The crop of a cover fit with zoom and pan: the source rectangle drawn over the whole frame. */
export function coverCrop(pic: { w: number; h: number }, W: number, H: number, zoom: number, panX: number, panY: number) {
  const scale = Math.max(W / pic.w, H / pic.h) * zoom;
  const cw = W / scale;
  const ch = H / scale;
  const sx = (pic.w - cw) / 2 + (panX * (pic.w - cw)) / 2;
  const sy = (pic.h - ch) / 2 + (panY * (pic.h - ch)) / 2;
  return { sx, sy, cw, ch, scale };
}

/** The whole picture fitted inside the frame with zoom and pan. */
export function containRect(pic: { w: number; h: number }, W: number, H: number, zoom: number, panX: number, panY: number) {
  const scale = Math.min(W / pic.w, H / pic.h) * zoom;
  const w = pic.w * scale;
  const h = pic.h * scale;
  const fx = W - w;
  const fy = H - h;
  return { x: fx / 2 + (panX * fx) / 2, y: fy / 2 + (panY * fy) / 2, w, h, scale };
}

/** How much the base picture is enlarged at this output size. */
export function baseEnlargement(pic: { w: number; h: number }, W: number, H: number, v: ThumbVariant): number {
  return v.butun ? containRect(pic, W, H, v.zoom, v.panX, v.panY).scale : coverCrop(pic, W, H, v.zoom, v.panX, v.panY).scale;
}

function roundRect(ctx: Ctx, x: number, y: number, w: number, h: number, r: number): void {
  ctx.beginPath();
  ctx.moveTo(x + r, y);
  ctx.arcTo(x + w, y, x + w, y + h, r);
  ctx.arcTo(x + w, y + h, x, y + h, r);
  ctx.arcTo(x, y + h, x, y, r);
  ctx.arcTo(x, y, x + w, y, r);
  ctx.closePath();
}

export function renderThumbnail(ctx: Ctx, W: number, H: number, v: ThumbVariant, pic: Picture | null): TextLayout {
  ctx.save();
  ctx.fillStyle = '#1d1d22';
  ctx.fillRect(0, 0, W, H);
  if (pic && pic.w > 0 && pic.h > 0) {
    if (v.butun) {
      const bleed = 0.04 * Math.max(W, H);
      const back = coverCrop(pic, W + 2 * bleed, H + 2 * bleed, 1, 0, 0);
      ctx.save();
      ctx.filter = `blur(${0.035 * Math.min(W, H)}px) brightness(62%)`;
      ctx.drawImage(pic.source, back.sx, back.sy, back.cw, back.ch, -bleed, -bleed, W + 2 * bleed, H + 2 * bleed);
      ctx.restore();
      const r = containRect(pic, W, H, v.zoom, v.panX, v.panY);
      ctx.drawImage(pic.source, r.x, r.y, r.w, r.h);
    } else {
      const c = coverCrop(pic, W, H, v.zoom, v.panX, v.panY);
      ctx.drawImage(pic.source, c.sx, c.sy, c.cw, c.ch, 0, 0, W, H);
    }
  }
  const layout = layoutThumbText((t, f) => {
    ctx.font = f;
    return ctx.measureText(t).width;
  }, W, H, v);
  if (v.xira && layout.box) {
    const cx = layout.box.x + layout.box.w / 2;
    const cy = layout.box.y + layout.box.h / 2;
    let g: CanvasGradient;
    if (H > W) {
      const fromTop = cy < H / 2;
      g = fromTop ? ctx.createLinearGradient(0, 0, 0, 0.6 * H) : ctx.createLinearGradient(0, H, 0, 0.4 * H);
    } else {
      const fromLeft = cx < W / 2;
      g = fromLeft ? ctx.createLinearGradient(0, 0, 0.7 * W, 0) : ctx.createLinearGradient(W, 0, 0.3 * W, 0);
    }
    g.addColorStop(0, 'rgba(0,0,0,0.62)');
    g.addColorStop(1, 'rgba(0,0,0,0)');
    ctx.fillStyle = g;
    ctx.fillRect(0, 0, W, H);
  }
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  layout.lines.forEach((line, i) => {
    const s = line.size;
    ctx.font = fontText(v.shablon, s);
    if (v.shablon === 'plashka') {
      const w = line.width + 0.5 * s;
      const h = 1.18 * s;
      ctx.save();
      ctx.shadowColor = 'rgba(0,0,0,0.45)';
      ctx.shadowBlur = 0.18 * s;
      ctx.shadowOffsetY = 0.06 * s;
      ctx.fillStyle = v.fon;
      roundRect(ctx, line.cx - w / 2, line.cy - h / 2, w, h, 0.12 * s);
      ctx.fill();
      ctx.restore();
      ctx.fillStyle = '#FFFFFF';
      ctx.fillText(line.matn, line.cx, line.cy);
      return;
    }
    ctx.save();
    ctx.lineJoin = 'round';
    ctx.lineWidth = (v.shablon === 'marker' ? 0.12 : 0.18) * s;
    ctx.strokeStyle = '#000000';
    ctx.shadowColor = 'rgba(0,0,0,0.55)';
    ctx.shadowBlur = 0.14 * s;
    ctx.shadowOffsetY = 0.06 * s;
    ctx.strokeText(line.matn, line.cx, line.cy);
    ctx.restore();
    const white = v.shablon === 'marker' || (v.shablon === 'ikki' && layout.lines.length === 2 && i === 0);
    ctx.fillStyle = white ? '#FFFFFF' : v.rang;
    ctx.fillText(line.matn, line.cx, line.cy);
    if (v.shablon === 'marker' && i === layout.lines.length - 1) {
      const left = line.cx - line.width / 2;
      const right = line.cx + line.width / 2;
      const y0 = line.cy + 0.66 * s;
      ctx.beginPath();
      ctx.moveTo(left, y0);
      ctx.quadraticCurveTo(line.cx, y0 - 0.1 * s, right, y0 - 0.02 * s);
      ctx.strokeStyle = v.rang;
      ctx.lineWidth = 0.14 * s;
      ctx.lineCap = 'round';
      ctx.stroke();
    }
  });
  ctx.restore();
  return layout;
}
