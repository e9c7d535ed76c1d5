import type { ElementGirdisi, ShaklElementi } from '../../elementTurlari';
import { roundedRectPath, type Kontekst } from '../../kompozitor/asos';
import { uiText } from '../../../matnlar/index.ts';
import { wrapTextLines } from '../../quiz/yordamchi';
import { descriptionHeight, frameBox, frameOpening, sizeCompareLayout } from '../../olcham/ramka';

const top = (g: Pick<ElementGirdisi, 'sozlama'>) => {
  const v = g.sozlama.ramkaTepa;
  return typeof v === 'number' && Number.isFinite(v) ? Math.min(0.35, Math.max(0, v)) : 0;
};

/** The picture frame's dark panel, border and description; the picture itself is its own clip. */
function drawFrame(ctx: Kontekst, g: Pick<ElementGirdisi, 'eni' | 'boyi' | 'vaqt' | 'sozlama' | 'davomiylik'>): void {
  const { eni: W, boyi: H } = g;
  const p = frameOpening(g.vaqt, g.davomiylik > 0 ? g.davomiylik : Infinity);
  if (p < 0.005) return;
  const f = frameBox(W, H, top(g));
  const tavsif = typeof g.sozlama.tavsif === 'string' ? g.sozlama.tavsif.trim() : '';
  const size = sizeCompareLayout.tavsif * H;
  ctx.save();
  ctx.font = `500 ${Math.max(1, Math.round(size))}px Arial, sans-serif`;
  const lines = tavsif === '' ? [] : wrapTextLines(ctx, tavsif, 0.88 * f.tomon, sizeCompareLayout.tavsifQator);
  const extra = descriptionHeight(lines.length, H);
  const cx = f.x + f.tomon / 2;
  const cy = f.y + (f.tomon + extra) / 2;
  ctx.translate(cx, cy);
  ctx.scale(p, p);
  ctx.translate(-cx, -cy);
  ctx.globalAlpha = Math.min(1, 1.4 * p);
  ctx.shadowColor = 'rgba(0,0,0,0.55)';
  ctx.shadowBlur = 0.02 * H;
  ctx.fillStyle = 'rgba(16, 17, 20, 0.84)';
  roundedRectPath(ctx, f.x, f.y, f.tomon, f.tomon + extra, 0.05 * f.tomon);
  ctx.fill();
  ctx.shadowColor = 'rgba(0,0,0,0)';
  ctx.shadowBlur = 0;
  ctx.strokeStyle = 'rgba(255,255,255,0.88)';
  ctx.lineWidth = Math.max(1.5, 0.004 * H);
  ctx.stroke();
  ctx.fillStyle = '#ececec';
  ctx.textAlign = 'center';
  ctx.textBaseline = 'top';
  lines.forEach((line, i) => ctx.fillText(line, cx, f.y + f.tomon + 0.2 * size + i * 1.25 * size));
  ctx.restore();
}

const shakl: ShaklElementi = {
  id: 'olcham-ramka',
  tur: 'shakl',
  guruh: 'olcham',
  nom: uiText('olg.ramkaNom'),
  tartib: 83,
  rang: '#ffffff',
  sozlamalar: [],
  quti: (_ctx, g) => {
    const f = frameBox(g.eni, g.boyi, top(g));
    return { x: f.x, y: f.y, eni: f.tomon, boyi: f.tomon };
  },
  chiz: (ctx, g) => drawFrame(ctx, g),
};

export default shakl;
