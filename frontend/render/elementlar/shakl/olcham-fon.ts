import type { ElementGirdisi, ElementTanlovi, ShaklElementi } from '../../elementTurlari';
import { clamp, type Kontekst } from '../../kompozitor/asos';
import { uiText } from '../../../matnlar/index.ts';
import { selectSettingValue } from '../../quiz/mavzular';
import { mulberry32 } from '../../../project/tasodif';
import { cameraAt, groundLineRatio, parseCameraKeys, parseSizeObjects, projectObjectBox } from '../../olcham/geometriya';

interface Stage {
  osmonA: string;
  osmonB: string;
  yerA: string;
  yerB: string;
  chiziq: string;
}

const stages: Record<string, Stage> = {
  osmon: { osmonA: '#4f8fd6', osmonB: '#cfe3f5', yerA: '#9aa3ad', yerB: '#5d6670', chiziq: 'rgba(255,255,255,0.22)' },
  tuman: { osmonA: '#aeb6bd', osmonB: '#dfe3e6', yerA: '#8d9399', yerB: '#55595e', chiziq: 'rgba(255,255,255,0.16)' },
  studiya: { osmonA: '#1d2026', osmonB: '#3a3f48', yerA: '#2d3138', yerB: '#121418', chiziq: 'rgba(255,255,255,0.10)' },
  tun: { osmonA: '#060b1e', osmonB: '#22305a', yerA: '#1f2a44', yerB: '#0b1020', chiziq: 'rgba(150,190,255,0.16)' },
  bulut: { osmonA: '#5f6468', osmonB: '#b4b7ba', yerA: '#2e2925', yerB: '#120f0d', chiziq: 'rgba(255,255,255,0.05)' },
};

export const OLCHAM_FONLARI = ['osmon', 'tuman', 'studiya', 'tun', 'bulut'] as const;

export const FON_TANLOVI: ElementTanlovi = {
  kalit: 'olchamFon',
  nom: uiText('olg.fon'),
  variantlar: OLCHAM_FONLARI.map((id) => ({ id, nom: uiText(`olg.fon.${id}`) })),
};

/** The space share of the "bulut" stage: 0 among the clouds, 1 in space. */
export function kosmosUlushi(vh: number): number {
  return clamp((Math.log10(Math.max(vh, 1e-9)) - 4.3) / (5.3 - 4.3));
}

/** The largest value of the 1-2-5 series not above `v`. */
export function seriesStepBelow(v: number): number {
  const p = Math.pow(10, Math.floor(Math.log10(v)));
  const m = v / p;
  return (m >= 5 ? 5 : m >= 2 ? 2 : 1) * p;
}

function nextSeriesStep(s: number): number {
  const p = Math.pow(10, Math.floor(Math.log10(s) + 1e-9));
  const m = Math.round(s / p);
  return m === 1 ? 2 * p : m === 2 ? 5 * p : 10 * p;
}

function drawSpace(ctx: Kontekst, W: number, yer: number, u: number): void {
  ctx.save();
  ctx.globalAlpha = u;
  const g = ctx.createLinearGradient(0, 0, 0, yer);
  g.addColorStop(0, '#030409');
  g.addColorStop(0.75, '#0b0e17');
  g.addColorStop(1, '#1c2130');
  ctx.fillStyle = g;
  ctx.fillRect(0, 0, W, yer);
  const r = mulberry32(4421);
  ctx.fillStyle = '#ffffff';
  for (let i = 0; i < 240; i++) {
    const x = r() * W;
    const y = r() * yer;
    const size = 0.4 + r() * 1.4;
    ctx.globalAlpha = u * (0.35 + 0.65 * r()) * (1 - 0.8 * (y / yer));
    ctx.fillRect(x, y, size, size);
  }
  ctx.restore();
}

function drawClouds(ctx: Kontekst, W: number, yer: number, vh: number, alpha: number): void {
  if (alpha <= 0.01) return;
  const drift = Math.log10(Math.max(vh, 1e-6));
  ctx.save();
  for (let layer = 0; layer < 3; layer++) {
    const r = mulberry32(9173 + 131 * layer);
    const scale = 0.5 + 0.25 * layer;
    for (let c = 0; c < 7; c++) {
      const baseX = r() * 1.4 - 0.2;
      const baseY = 0.1 + r() * 0.55;
      const size = (0.05 + r() * 0.05) * yer * scale;
      const puffs = 5 + Math.floor(r() * 4);
      const x0 = ((((baseX - drift * 0.12 * (layer + 1)) % 1.4) + 1.4) % 1.4 - 0.2) * W;
      const y0 = (baseY + drift * 0.18 * (layer + 1)) * yer;
      for (let p = 0; p < puffs; p++) {
        const px = x0 + (r() - 0.5) * size * 3.2;
        const py = y0 + (r() - 0.5) * size * 0.8;
        const pr = size * (0.6 + r() * 0.6);
        const g = ctx.createRadialGradient(px, py, 0, px, py, pr);
        g.addColorStop(0, `rgba(232,234,236,${0.55 * alpha})`);
        g.addColorStop(1, 'rgba(200,204,208,0)');
        ctx.save();
        ctx.translate(px, py);
        ctx.scale(2.2, 1);
        ctx.translate(-px, -py);
        ctx.fillStyle = g;
        ctx.beginPath();
        ctx.arc(px, py, pr, 0, 2 * Math.PI);
        ctx.fill();
        ctx.restore();
      }
    }
  }
  ctx.restore();
}

function drawGrid(ctx: Kontekst, W: number, H: number, yer: number, kam: { cx: number; vh: number }, rang: string): void {
  const s = H / kam.vh;
  const target = (W / s) / 12;
  const a = seriesStepBelow(target);
  const b = nextSeriesStep(a);
  const mix = clamp((Math.log10(target) - Math.log10(a)) / (Math.log10(b) - Math.log10(a)));
  ctx.save();
  ctx.strokeStyle = rang;
  ctx.lineWidth = Math.max(1, H / 900);
  for (const [step, alpha] of [[a, 1 - mix], [b, mix]] as const) {
    if (alpha <= 0.01) continue;
    ctx.globalAlpha = alpha;
    const left = kam.cx - (W / 2 / s) * 2.4;
    const right = kam.cx + (W / 2 / s) * 2.4;
    ctx.beginPath();
    for (let k = Math.ceil(left / step); k * step <= right; k++) {
      const x = W / 2 + (k * step - kam.cx) * s;
      ctx.moveTo(x, yer);
      ctx.lineTo(W / 2 + (x - W / 2) * 2.2, H);
    }
    ctx.stroke();
  }
  ctx.globalAlpha = 0.6;
  ctx.beginPath();
  for (let k = 1; k <= 6; k++) {
    const y = yer + (H - yer) * Math.pow(k / 6, 1.6);
    ctx.moveTo(0, y);
    ctx.lineTo(W, y);
  }
  ctx.stroke();
  ctx.restore();
}

function drawShadows(ctx: Kontekst, g: Pick<ElementGirdisi, 'eni' | 'boyi' | 'sozlama'>, kam: { cx: number; vh: number }): void {
  const { eni: W, boyi: H } = g;
  for (const o of parseSizeObjects(String(g.sozlama.dunyo ?? ''))) {
    const b = projectObjectBox(o, kam, W, H);
    if (b.boy < 3 || b.ong < 0 || b.chap > W) continue;
    const rx = 0.5 * b.en;
    const ry = Math.max(1.5, Math.min(0.07 * b.en, 0.035 * H));
    ctx.save();
    ctx.translate(b.cx, b.yer);
    ctx.scale(1, ry / rx);
    const gr = ctx.createRadialGradient(0, 0, 0, 0, 0, rx);
    gr.addColorStop(0, 'rgba(0,0,0,0.42)');
    gr.addColorStop(0.5, 'rgba(0,0,0,0.18)');
    gr.addColorStop(1, 'rgba(0,0,0,0)');
    ctx.fillStyle = gr;
    ctx.beginPath();
    ctx.arc(0, 0, rx, 0, 2 * Math.PI);
    ctx.fill();
    ctx.restore();
  }
}

/** The stage: sky and ground, clouds or space, the ground grid, shadows and the horizon glow. */
export function drawSizeStage(ctx: Kontekst, g: Pick<ElementGirdisi, 'eni' | 'boyi' | 'vaqt' | 'sozlama'>): void {
  const { eni: W, boyi: H } = g;
  const id = selectSettingValue(g.sozlama, FON_TANLOVI);
  const st = stages[id] ?? stages.osmon!;
  const yer = groundLineRatio * H;
  const keys = parseCameraKeys(String(g.sozlama.kamera ?? ''));
  const kam = keys.length > 0 ? cameraAt(keys, g.vaqt ?? 0) : null;
  ctx.save();
  const sky = ctx.createLinearGradient(0, 0, 0, yer);
  sky.addColorStop(0, st.osmonA);
  sky.addColorStop(1, st.osmonB);
  ctx.fillStyle = sky;
  ctx.fillRect(0, 0, W, yer);
  const ground = ctx.createLinearGradient(0, yer, 0, H);
  ground.addColorStop(0, st.yerA);
  ground.addColorStop(1, st.yerB);
  ctx.fillStyle = ground;
  ctx.fillRect(0, yer, W, H - yer);
  let u = 0;
  if (id === 'bulut') {
    const vh = kam?.vh ?? 10;
    u = kosmosUlushi(vh);
    drawClouds(ctx, W, yer, vh, 1 - u);
    if (u > 0) drawSpace(ctx, W, yer, u);
  }
  if (kam) {
    drawGrid(ctx, W, H, yer, kam, st.chiziq);
    drawShadows(ctx, g, kam);
  }
  const glow = ctx.createLinearGradient(0, yer - 0.06 * H, 0, yer + 0.02 * H);
  const a = id === 'bulut' ? 0.08 * (1 - u) + 0.04 : 0.1;
  glow.addColorStop(0, 'rgba(255,255,255,0)');
  glow.addColorStop(0.75, `rgba(255,255,255,${a})`);
  glow.addColorStop(1, 'rgba(255,255,255,0)');
  ctx.fillStyle = glow;
  ctx.fillRect(0, yer - 0.06 * H, W, 0.08 * H);
  ctx.restore();
}

const shakl: ShaklElementi = {
  id: 'olcham-fon',
  tur: 'shakl',
  guruh: 'olcham',
  nom: uiText('olg.fonNom'),
  tartib: 80,
  rang: '#4f8fd6',
  sozlamalar: [],
  tanlovlar: [FON_TANLOVI],
  quti: (_ctx, g) => ({ x: 0, y: 0, eni: g.eni, boyi: g.boyi }),
  chiz: (ctx, g) => drawSizeStage(ctx, g),
};

export default shakl;
