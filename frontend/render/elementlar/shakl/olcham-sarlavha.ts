import type { ElementGirdisi, ElementParametri, ShaklElementi } from '../../elementTurlari';
import { clamp, type Kontekst, type MatnOlchagich } from '../../kompozitor/asos';
import { readElementParam } from '../../kompozitor/parametr';
import { uiText } from '../../../matnlar/index.ts';
import { quizFontFor } from '../../quiz/mavzular';

const yozuv: ElementParametri = { kalit: 'olchamYozuv', nom: uiText('olg.yozuv'), min: 0.6, max: 1.6, qadam: 0.1, standart: 1 };
const oswald = quizFontFor('oswald').font;

export interface TitleWord {
  soz: string;
  urgu: boolean;
}

/** Words of a title; words between asterisks are emphasised. */
export function sozlarga(matn: string): TitleWord[] {
  const out: TitleWord[] = [];
  let urgu = false;
  for (const part of matn.split('*')) {
    for (const soz of part.split(/\s+/)) if (soz !== '') out.push({ soz, urgu });
    urgu = !urgu;
  }
  return out;
}

interface Layout {
  d: number;
  top: number;
  kirish: string;
  qatorlar: TitleWord[][];
}

function lay(ctx: MatnOlchagich, g: Pick<ElementGirdisi, 'eni' | 'boyi' | 'vaqt' | 'sozlama'>): Layout | null {
  const sarlavha = typeof g.sozlama.sarlavha === 'string' ? g.sozlama.sarlavha.trim() : '';
  if (sarlavha === '') return null;
  const { eni: W, boyi: H } = g;
  const tik = H > W;
  const t = g.vaqt ?? 450;
  const s = Math.min(1, t / 450);
  const d = Math.min(H * (tik ? 0.05 : 0.08), W * (tik ? 0.085 : 0.06)) * readElementParam(yozuv, g.sozlama);
  ctx.font = oswald(700, d);
  const space = ctx.measureText(' ').width;
  const words = sozlarga(sarlavha);
  const qatorlar: TitleWord[][] = [[]];
  let width = 0;
  for (const w of words) {
    const ww = ctx.measureText(w.soz).width;
    const row = qatorlar[qatorlar.length - 1]!;
    if (row.length > 0 && width + space + ww > 0.86 * W && qatorlar.length < 3) {
      qatorlar.push([w]);
      width = ww;
    } else {
      row.push(w);
      width += (row.length > 1 ? space : 0) + ww;
    }
  }
  const kirish = typeof g.sozlama.kirish === 'string' ? g.sozlama.kirish.trim().toUpperCase() : '';
  return { d, top: H * (tik ? 0.1 : 0.08) + (1 - s) * 0.03 * H, kirish, qatorlar };
}

function drawTitle(ctx: Kontekst, g: Pick<ElementGirdisi, 'eni' | 'boyi' | 'vaqt' | 'sozlama' | 'davomiylik'>): void {
  const L = lay(ctx, g);
  if (!L) return;
  const { eni: W, boyi: H } = g;
  const t = g.vaqt ?? 450;
  const length = g.davomiylik > 0 ? g.davomiylik : 4000;
  const alpha = Math.min(Math.min(1, t / 450), clamp((length - t) / 400));
  if (alpha <= 0) return;
  ctx.save();
  ctx.globalAlpha = alpha;
  ctx.shadowColor = 'rgba(0, 0, 0, 0.55)';
  ctx.shadowBlur = 0.12 * L.d;
  ctx.shadowOffsetY = 0.04 * L.d;
  ctx.textBaseline = 'top';
  let y = L.top;
  if (L.kirish !== '') {
    const k = 0.38 * L.d;
    ctx.font = oswald(500, k);
    ctx.fillStyle = 'rgba(255,255,255,0.86)';
    ctx.textAlign = 'center';
    const chars = [...L.kirish];
    const spacing = 0.35 * k;
    const total = chars.reduce((sum, c) => sum + ctx.measureText(c).width, 0) + spacing * (chars.length - 1);
    let x = W / 2 - total / 2;
    ctx.textAlign = 'left';
    for (const c of chars) {
      ctx.fillText(c, x, y);
      x += ctx.measureText(c).width + spacing;
    }
    y += 1.7 * k;
  }
  ctx.font = oswald(700, L.d);
  ctx.textAlign = 'left';
  const space = ctx.measureText(' ').width;
  for (const row of L.qatorlar) {
    const widths = row.map((w) => ctx.measureText(w.soz).width);
    const total = widths.reduce((a, b) => a + b, 0) + space * Math.max(0, row.length - 1);
    let x = W / 2 - total / 2;
    row.forEach((w, i) => {
      ctx.fillStyle = w.urgu ? '#ffd25a' : '#ffffff';
      ctx.fillText(w.soz, x, y);
      x += widths[i]! + space;
    });
    y += 1.15 * L.d;
  }
  ctx.restore();
  void H;
}

const shakl: ShaklElementi = {
  id: 'olcham-sarlavha',
  tur: 'shakl',
  guruh: 'olcham',
  nom: uiText('olg.sarlavhaNom'),
  tartib: 82,
  rang: '#ffffff',
  sozlamalar: [yozuv],
  quti: (ctx, g) => {
    const L = lay(ctx, g);
    if (!L) return { x: 0, y: 0, eni: 0, boyi: 0 };
    const h = (L.kirish !== '' ? 0.38 * L.d * 1.7 : 0) + L.qatorlar.length * 1.15 * L.d;
    return { x: 0.07 * g.eni, y: L.top, eni: 0.86 * g.eni, boyi: h };
  },
  chiz: (ctx, g) => drawTitle(ctx, g),
};

export default shakl;
