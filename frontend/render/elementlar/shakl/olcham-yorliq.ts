import type { ElementGirdisi, ElementParametri, ElementTanlovi, ShaklElementi } from '../../elementTurlari';
import { clamp, roundedRectPath, type Kontekst } from '../../kompozitor/asos';
import { readElementParam } from '../../kompozitor/parametr';
import { uiText } from '../../../matnlar/index.ts';
import { selectSettingValue } from '../../quiz/mavzular';
import { cameraAt, parseCameraKeys, parseSizeObjects, projectObjectBox, type ObjectBox, type PlacedObject } from '../../olcham/geometriya';

export const YORLIQ_JOYLARI = ['past', 'tepa'] as const;

const JOY_TANLOVI: ElementTanlovi = {
  kalit: 'yorliqJoy',
  nom: uiText('olg.yorliqJoy'),
  variantlar: YORLIQ_JOYLARI.map((id) => ({ id, nom: uiText(`olg.yorliqJoy.${id}`) })),
};

const yozuv: ElementParametri = { kalit: 'olchamYozuv', nom: uiText('olg.yozuv'), min: 0.6, max: 1.8, qadam: 0.1, standart: 1 };
const serif = (vazn: number, px: number) => `${vazn} ${Math.max(1, Math.round(px))}px Georgia, 'Times New Roman', serif`;
const sans = (vazn: number, px: number) => `${vazn} ${Math.max(1, Math.round(px))}px Arial, sans-serif`;

/** Spans [from, to] in ms read from JSON text; bad entries are left out. */
export function readHiddenSpans(text: unknown): [number, number][] {
  if (typeof text !== 'string' || text === '') return [];
  try {
    const v: unknown = JSON.parse(text);
    if (!Array.isArray(v)) return [];
    return v.filter((s): s is [number, number] => Array.isArray(s) && s.length >= 2 && Number.isFinite(s[0]) && Number.isFinite(s[1]) && s[1] >= s[0]);
  } catch {
    return [];
  }
}

/** The labels' visibility at `t`: 0 inside a hidden span, ramping to 1 over 300 ms outside it. */
export function yashirKorinishi(spans: readonly [number, number][], t: number | undefined): number {
  if (t === undefined) return 1;
  let f = 1;
  for (const [a, b] of spans) {
    const inside = Math.min(t - a, b - t);
    f = Math.min(f, clamp((0 - inside) / 300));
  }
  return f;
}

export interface Rect {
  x: number;
  y: number;
  eni: number;
  boyi: number;
}

/**
 * A label rectangle moved out of the picture frame whose lower-left corner is `ramka` (shares of
 * the frame): to its left, or below it when there is no room on the left.
 */
export function ramkadanQoch(r: Rect, ramka: { chap: number; past: number } | null, W: number, H: number): Rect {
  if (!ramka) return r;
  const fx = ramka.chap * W;
  const fy = ramka.past * H;
  const gap = 0.01 * H;
  if (r.x + r.eni <= fx || r.y >= fy) return r;
  const left = fx - gap - r.eni;
  if (left >= gap) return { ...r, x: left };
  return { ...r, y: fy + gap };
}

function readFrame(v: unknown): { chap: number; past: number } | null {
  if (typeof v !== 'string' || v === '') return null;
  try {
    const r = JSON.parse(v) as { chap?: unknown; past?: unknown };
    return typeof r.chap === 'number' && typeof r.past === 'number' && Number.isFinite(r.chap) && Number.isFinite(r.past) ? { chap: r.chap, past: r.past } : null;
  } catch {
    return null;
  }
}

const share = (b: ObjectBox, W: number, H: number) => Math.max(b.boy / H, b.en / W);

function edgeFade(b: ObjectBox, W: number, floor: number): number {
  const d = Math.abs(b.cx - W / 2) / W;
  if (d <= 0.05) return 1;
  if (d >= 0.18) return floor;
  return 1 - ((d - 0.05) / 0.13) * (1 - floor);
}

function drawShadowStyle(ctx: Kontekst, g: Pick<ElementGirdisi, 'eni' | 'boyi' | 'sozlama'>, items: { o: PlacedObject; b: ObjectBox }[], vis: number, f: number): void {
  const { eni: W, boyi: H } = g;
  let best: { o: PlacedObject; b: ObjectBox } | null = null;
  for (const it of items) {
    if (share(it.b, W, H) < 0.06) continue;
    if (!best || Math.abs(it.b.cx - W / 2) < Math.abs(best.b.cx - W / 2)) best = it;
  }
  if (!best) return;
  const { o, b } = best;
  const alpha = clamp((share(b, W, H) - 0.06) / 0.04) * edgeFade(b, W, 0) * vis;
  if (alpha < 0.01) return;
  const nameSize = 0.05 * H * f;
  const catSize = 0.82 * nameSize;
  const measSize = 0.034 * H * f;
  ctx.save();
  ctx.font = serif(700, nameSize);
  const nameW = ctx.measureText(o.nom).width;
  ctx.font = serif(400, catSize);
  const cat = o.toifa ? ` | ${o.toifa}` : '';
  const catW = cat ? ctx.measureText(cat).width : 0;
  ctx.font = serif(700, measSize);
  const measW = ctx.measureText(o.yorliq).width;
  const eni = Math.max(nameW + catW, measW);
  const boyi = 1.15 * nameSize + 1.2 * measSize;
  let r: Rect = { x: b.cx - eni / 2, y: b.tepa - 0.02 * H - boyi, eni, boyi };
  r.x = clamp(r.x, 0.02 * W, W - 0.02 * W - eni);
  r.y = clamp(r.y, 0.02 * H, H - 0.02 * H - boyi);
  r = ramkadanQoch(r, readFrame(g.sozlama.ramka), W, H);
  ctx.globalAlpha = alpha;
  ctx.shadowColor = 'rgba(0,0,0,0.65)';
  ctx.shadowBlur = 0.012 * H;
  ctx.textBaseline = 'top';
  ctx.textAlign = 'left';
  const x0 = r.x + (eni - nameW - catW) / 2;
  ctx.fillStyle = '#ffffff';
  ctx.font = serif(700, nameSize);
  ctx.fillText(o.nom, x0, r.y);
  if (cat) {
    ctx.font = serif(400, catSize);
    ctx.fillStyle = 'rgba(235,235,235,0.88)';
    ctx.fillText(cat, x0 + nameW, r.y + 0.12 * nameSize);
  }
  ctx.font = serif(700, measSize);
  ctx.fillStyle = '#f2f2f2';
  ctx.fillText(o.yorliq, r.x + (eni - measW) / 2, r.y + 1.15 * nameSize);
  ctx.restore();
}

function drawCards(ctx: Kontekst, g: Pick<ElementGirdisi, 'eni' | 'boyi' | 'sozlama'>, items: { o: PlacedObject; b: ObjectBox }[], vis: number, f: number): void {
  const { eni: W, boyi: H } = g;
  const tepa = selectSettingValue(g.sozlama, JOY_TANLOVI) === 'tepa';
  const nameSize = 0.032 * H * f;
  const measSize = 0.026 * H * f;
  const pad = 0.35 * measSize;
  const gap = 0.006 * H;
  const edge = 0.01 * H;
  const rows: [number, number][][] = [[], []];
  const free = (row: [number, number][], a: number, b: number) => row.every(([l, r]) => b + gap <= l || a >= r + gap);
  const sorted = items
    .filter((it) => share(it.b, W, H) >= 0.06 && it.b.cx >= 0 && it.b.cx <= W)
    .sort((p, q) => Math.abs(p.b.cx - W / 2) - Math.abs(q.b.cx - W / 2) || q.b.boy - p.b.boy);
  ctx.save();
  ctx.textBaseline = 'top';
  ctx.textAlign = 'center';
  for (const { o, b } of sorted) {
    const alpha = clamp((share(b, W, H) - 0.06) / 0.04) * edgeFade(b, W, 0.4) * vis;
    if (alpha < 0.01) continue;
    ctx.font = sans(600, nameSize);
    const nameW = ctx.measureText(o.nom).width;
    ctx.font = sans(400, measSize);
    const measW = ctx.measureText(o.yorliq).width;
    const cardW = Math.max(nameW, measW) + 2 * pad;
    const cardH = nameSize + measSize + 2.4 * pad;
    ctx.font = sans(600, measSize);
    const stripText = `${o.nom} · ${o.yorliq}`;
    const stripW = ctx.measureText(stripText).width + 2 * pad;
    const stripH = measSize + 1.6 * pad;
    const place = (w: number, h: number, row: number) => {
      const x = clamp(b.cx - w / 2, edge, W - edge - w);
      const y = tepa
        ? b.tepa - 0.01 * H - h - (row === 1 ? cardH + gap : 0)
        : b.tag + 0.022 * H + (row === 1 ? cardH + gap : 0);
      return { x, y: clamp(y, edge, H - edge - h), w, h };
    };
    let spot: { x: number; y: number; w: number; h: number; strip: boolean } | null = null;
    const c = place(cardW, cardH, 0);
    if (free(rows[0]!, c.x, c.x + c.w)) {
      spot = { ...c, strip: false };
      rows[0]!.push([c.x, c.x + c.w]);
    } else {
      const s = place(stripW, stripH, 1);
      if (free(rows[1]!, s.x, s.x + s.w)) {
        spot = { ...s, strip: true };
        rows[1]!.push([s.x, s.x + s.w]);
      }
    }
    if (!spot) continue;
    ctx.globalAlpha = alpha;
    ctx.fillStyle = 'rgba(10, 12, 18, 0.62)';
    roundedRectPath(ctx, spot.x, spot.y, spot.w, spot.h, 0.25 * spot.h);
    ctx.fill();
    const cx = spot.x + spot.w / 2;
    if (spot.strip) {
      ctx.font = sans(600, measSize);
      ctx.fillStyle = '#ffffff';
      ctx.fillText(stripText, cx, spot.y + 0.8 * pad);
    } else {
      ctx.font = sans(600, nameSize);
      ctx.fillStyle = '#ffffff';
      ctx.fillText(o.nom, cx, spot.y + pad);
      ctx.font = sans(400, measSize);
      ctx.fillStyle = '#ffd25a';
      ctx.fillText(o.yorliq, cx, spot.y + 1.4 * pad + nameSize);
    }
  }
  ctx.restore();
}

function drawLabels(ctx: Kontekst, g: Pick<ElementGirdisi, 'eni' | 'boyi' | 'vaqt' | 'sozlama'>): void {
  const objects = parseSizeObjects(String(g.sozlama.dunyo ?? ''));
  const keys = parseCameraKeys(String(g.sozlama.kamera ?? ''));
  if (objects.length === 0 || keys.length === 0) return;
  const vis = yashirKorinishi(readHiddenSpans(g.sozlama.yashir), g.vaqt);
  if (vis < 0.01) return;
  const kam = cameraAt(keys, g.vaqt ?? 0);
  const items = objects.map((o) => ({ o, b: projectObjectBox(o, kam, g.eni, g.boyi) }));
  const f = readElementParam(yozuv, g.sozlama);
  if (g.sozlama.yorliqUslub === 'soya') drawShadowStyle(ctx, g, items, vis, f);
  else drawCards(ctx, g, items, vis, f);
}

const shakl: ShaklElementi = {
  id: 'olcham-yorliq',
  tur: 'shakl',
  guruh: 'olcham',
  nom: uiText('olg.yorliqNom'),
  tartib: 81,
  rang: '#ffffff',
  sozlamalar: [yozuv],
  tanlovlar: [JOY_TANLOVI],
  quti: (_ctx, g) => ({ x: 0, y: 0, eni: g.eni, boyi: g.boyi }),
  chiz: (ctx, g) => drawLabels(ctx, g),
};

export default shakl;
