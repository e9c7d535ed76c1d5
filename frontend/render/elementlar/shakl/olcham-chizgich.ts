import type { ElementGirdisi, ElementParametri, ShaklElementi } from '../../elementTurlari';
import { clamp, type Kontekst } from '../../kompozitor/asos';
import { readElementParam } from '../../kompozitor/parametr';
import { uiText } from '../../../matnlar/index.ts';
import { quizFontFor } from '../../quiz/mavzular';
import { formatMetricLength } from '../../olcham/birlik';
import { cameraAt, groundLineRatio, parseCameraKeys } from '../../olcham/geometriya';
import { seriesStepBelow } from './olcham-fon';

const yozuv: ElementParametri = { kalit: 'olchamYozuv', nom: uiText('olg.yozuv'), min: 0.6, max: 1.8, qadam: 0.1, standart: 1 };
const oswald = quizFontFor('oswald').font;

export interface RulerMark {
  qiymat: number;
  asosiy: boolean;
  /** 0..1: how firmly the mark shows at this zoom. */
  xira: number;
}

const series = (s: number) => {
  const p = Math.pow(10, Math.floor(Math.log10(s) + 1e-9));
  const m = Math.round(s / p);
  return m === 1 ? 2 * p : m === 2 ? 5 * p : 10 * p;
};

/** The ruler's marks for `h` metres between the ground line and the top. */
export function rulerMarks(h: number): RulerMark[] {
  if (!(h > 0) || !Number.isFinite(h)) return [];
  const L0 = Math.log10(h / 3);
  const main = seriesStepBelow(h / 3);
  const from = L0 - 0.9;
  let step = series(seriesStepBelow(Math.pow(10, from)));
  const found = new Map<string, { v: number; step: number }>();
  for (let i = 0; i < 30 && step <= h; i++, step = series(step)) {
    for (let m = 1; m <= 60 && m * step <= h; m++) {
      const v = Number((m * step).toPrecision(9));
      found.set(String(v), { v, step });
    }
  }
  const out: RulerMark[] = [];
  for (const { v, step: s } of found.values()) {
    const xira = clamp((Math.log10(s) - from) / 0.5);
    if (xira <= 0.02) continue;
    const r = v / main;
    out.push({ qiymat: v, asosiy: Math.abs(r - Math.round(r)) < 1e-6, xira });
  }
  return out.sort((a, b) => a.qiymat - b.qiymat);
}

function drawRuler(ctx: Kontekst, g: Pick<ElementGirdisi, 'eni' | 'boyi' | 'vaqt' | 'sozlama'>): void {
  const keys = parseCameraKeys(String(g.sozlama.kamera ?? ''));
  if (keys.length === 0) return;
  const { eni: W, boyi: H } = g;
  const { vh } = cameraAt(keys, g.vaqt ?? 0);
  const f = readElementParam(yozuv, g.sozlama);
  const til = typeof g.sozlama.til === 'string' && g.sozlama.til !== '' ? g.sozlama.til : 'uz';
  const yer = groundLineRatio * H;
  const marks = rulerMarks(groundLineRatio * vh)
    .map((m) => ({ ...m, y: yer - (m.qiymat * H) / vh, matn: formatMetricLength(m.qiymat, til) }))
    .filter((m) => m.y > 0);
  const mainFont = oswald(700, 0.03 * H * f);
  const minorFont = oswald(500, 0.022 * H * f);
  ctx.save();
  let widest = 0;
  for (const m of marks) {
    ctx.font = m.asosiy ? mainFont : minorFont;
    widest = Math.max(widest, ctx.measureText(m.matn).width);
  }
  const panel = Math.max(0.07 * H, widest + 0.03 * H);
  const gr = ctx.createLinearGradient(0, 0, 1.25 * panel, 0);
  gr.addColorStop(0, 'rgba(14, 14, 16, 0.72)');
  gr.addColorStop(0.8, 'rgba(14, 14, 16, 0.55)');
  gr.addColorStop(1, 'rgba(14, 14, 16, 0)');
  ctx.fillStyle = gr;
  ctx.fillRect(0, 0, 1.25 * panel, H);
  for (const m of marks) {
    ctx.globalAlpha = m.xira * (m.asosiy ? 0.34 : 0.22);
    ctx.strokeStyle = '#ffffff';
    ctx.beginPath();
    if (m.asosiy) {
      ctx.setLineDash([]);
      ctx.lineWidth = Math.max(1, H / 540);
      ctx.moveTo(0, m.y);
    } else {
      ctx.lineWidth = Math.max(1, H / 900);
      ctx.setLineDash([Math.max(2, H / 300), Math.max(3, H / 160)]);
      ctx.moveTo(0.55 * panel, m.y);
    }
    ctx.lineTo(W, m.y);
    ctx.stroke();
  }
  ctx.setLineDash([]);
  ctx.fillStyle = '#ffffff';
  ctx.textBaseline = 'alphabetic';
  for (const m of marks) {
    if (!m.asosiy && m.xira < 0.75) continue;
    const size = (m.asosiy ? 0.03 : 0.022) * H * f;
    if (m.y - 1.1 * size < 0) continue;
    ctx.globalAlpha = m.asosiy ? m.xira : 0.8 * m.xira;
    ctx.font = m.asosiy ? mainFont : minorFont;
    ctx.fillText(m.matn, 0.015 * H, m.y - 0.008 * H);
  }
  ctx.restore();
}

const shakl: ShaklElementi = {
  id: 'olcham-chizgich',
  tur: 'shakl',
  guruh: 'olcham',
  nom: uiText('olg.chizgichNom'),
  tartib: 82,
  rang: '#d9d9d9',
  sozlamalar: [yozuv],
  quti: (_ctx, g) => ({ x: 0, y: 0, eni: Math.max(0.07 * g.boyi, 0.12 * g.eni), boyi: g.boyi }),
  chiz: (ctx, g) => drawRuler(ctx, g),
};

export default shakl;
