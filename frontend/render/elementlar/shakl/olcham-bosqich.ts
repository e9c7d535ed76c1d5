import type { ElementGirdisi, ElementParametri, ShaklElementi } from '../../elementTurlari';
import { clamp, type Kontekst } from '../../kompozitor/asos';
import { readElementParam } from '../../kompozitor/parametr';
import { uiText } from '../../../matnlar/index.ts';

const yozuv: ElementParametri = { kalit: 'olchamYozuv', nom: uiText('olg.yozuv'), min: 0.6, max: 1.6, qadam: 0.1, standart: 1 };

function size(g: Pick<ElementGirdisi, 'eni' | 'boyi' | 'sozlama'>, s: number): number {
  return Math.min(0.095 * g.boyi, 0.07 * g.eni) * readElementParam(yozuv, g.sozlama) * (0.92 + 0.08 * s);
}

/** The stage caption: spaced serif capitals with a rule on each side. */
function drawStage(ctx: Kontekst, g: Pick<ElementGirdisi, 'eni' | 'boyi' | 'vaqt' | 'sozlama' | 'davomiylik'>): void {
  const matn = typeof g.sozlama.bosqich === 'string' ? g.sozlama.bosqich.trim().toUpperCase() : '';
  if (matn === '') return;
  const { eni: W, boyi: H } = g;
  const t = g.vaqt ?? 380;
  const s = Math.min(1, t / 380);
  const length = g.davomiylik > 0 ? g.davomiylik : 2500;
  const alpha = Math.min(s, clamp((length - t) / 420));
  if (alpha <= 0) return;
  const px = size(g, s);
  ctx.save();
  ctx.globalAlpha = alpha;
  ctx.font = `700 ${Math.max(1, Math.round(px))}px Georgia, 'Times New Roman', serif`;
  const spacing = 0.06 * px;
  const chars = [...matn];
  const widths = chars.map((c) => ctx.measureText(c).width);
  const total = widths.reduce((a, b) => a + b, 0) + spacing * Math.max(0, chars.length - 1);
  const cy = 0.4 * H;
  ctx.textBaseline = 'middle';
  ctx.textAlign = 'left';
  ctx.shadowColor = 'rgba(0,0,0,0.6)';
  ctx.shadowBlur = 0.15 * px;
  ctx.fillStyle = '#ffffff';
  let x = W / 2 - total / 2;
  chars.forEach((c, i) => {
    ctx.fillText(c, x, cy);
    x += widths[i]! + spacing;
  });
  const rule = Math.min(0.12 * W, 2 * px) * s;
  ctx.strokeStyle = 'rgba(255,255,255,0.7)';
  ctx.lineWidth = Math.max(1.5, 0.003 * H);
  ctx.beginPath();
  ctx.moveTo(W / 2 - total / 2 - 0.5 * px, cy);
  ctx.lineTo(W / 2 - total / 2 - 0.5 * px - rule, cy);
  ctx.moveTo(W / 2 + total / 2 + 0.5 * px, cy);
  ctx.lineTo(W / 2 + total / 2 + 0.5 * px + rule, cy);
  ctx.stroke();
  ctx.restore();
}

const shakl: ShaklElementi = {
  id: 'olcham-bosqich',
  tur: 'shakl',
  guruh: 'olcham',
  nom: uiText('olg.bosqichNom'),
  tartib: 84,
  rang: '#ffffff',
  sozlamalar: [yozuv],
  quti: (_ctx, g) => {
    const px = size(g, 1);
    return { x: 0.1 * g.eni, y: 0.4 * g.boyi - 0.7 * px, eni: 0.8 * g.eni, boyi: 1.4 * px };
  },
  chiz: (ctx, g) => drawStage(ctx, g),
};

export default shakl;
