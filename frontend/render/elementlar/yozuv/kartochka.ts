import type { ElementGirdisi, MatnQolipi, Quti, YozuvElementi } from '../../elementTurlari';
import { clamp, roundedRectPath, smoothstep, type MatnOlchagich } from '../../kompozitor/asos';
import { hexToRgba, layoutTextElement, readTextColors, type TextLayout } from '../../kompozitor/matn';

/** The side bar's colour when the clip sets none. */
export const KARTOCHKA_URGU = '#ff7a59';

const qolip: MatnQolipi = { vazn: 800, boyi: 0.044, eni: 0.05, past: 0.15, pastTor: 0.17, kenglik: 0.4 };

/**
 * The card's slide: in over 380 ms, out over the last 260 ms of clips longer than 640 ms. `surish`
 * is the horizontal shift as a multiple of the card's right edge (negative: to the left).
 */
export function kartochkaHarakati(vaqt: number | undefined, davomiylik: number): { alfa: number; surish: number } {
  if (vaqt === undefined) return { alfa: 1, surish: 0 };
  const n = clamp(vaqt / 380);
  const o = davomiylik > 640 ? smoothstep(1 - (davomiylik - vaqt) / 260) : 0;
  return { alfa: Math.min(1, 1.6 * n) * (1 - o), surish: -((1 - n) ** 3 * 0.6 + 0.25 * o) };
}

interface Karta {
  l: TextLayout;
  quti: Quti;
  ichki: number;
  chiziq: number;
  /** How far the card (and its lines) moved down to stay inside the frame. */
  pastga: number;
}

function card(ctx: MatnOlchagich, g: ElementGirdisi): Karta {
  const l = layoutTextElement(ctx, g, qolip);
  const s = l.hajm;
  const ichki = 0.62 * s;
  const chiziq = Math.max(2, 0.16 * s);
  ctx.font = l.shrift;
  const eng = Math.max(s, ...l.qatorlar.map((q) => ctx.measureText(q).width));
  const x = g.eni * (g.boyi > g.eni ? 0.06 : 0.045);
  const tepa = l.quti.y - 0.75 * ichki;
  const pastga = Math.max(0, 0.035 * g.boyi - tepa);
  return { l, ichki, chiziq, pastga, quti: { x, y: tepa + pastga, eni: eng + 2 * ichki + chiziq, boyi: l.quti.boyi + 1.5 * ichki } };
}

const yozuv: YozuvElementi = {
  id: 'kartochka',
  tur: 'yozuv',
  nom: 'Sarlavha kartochka',
  tartib: 6,
  qolip,
  kalitlar: ['olcham', 'balandlik', 'kenglik'],
  chegarasiz: true,
  quti: (ctx, g) => card(ctx, g).quti,
  chiz: (ctx, g) => {
    const { l, quti: q, ichki, chiziq, pastga } = card(ctx, g);
    const r = readTextColors(g.sozlama);
    const harakat = kartochkaHarakati(g.vaqt, g.davomiylik);
    if (harakat.alfa <= 0) return;
    const s = l.hajm;
    ctx.save();
    ctx.globalAlpha *= harakat.alfa;
    ctx.translate(harakat.surish * (q.x + q.eni), 0);
    ctx.save();
    roundedRectPath(ctx, q.x, q.y, q.eni, q.boyi, 0.42 * s);
    ctx.shadowColor = 'rgba(0, 0, 0, 0.22)';
    ctx.shadowBlur = 0.7 * s;
    ctx.shadowOffsetY = 0.14 * s;
    ctx.fillStyle = r.fon ? hexToRgba(r.fon.rang, r.fon.shaffof) : 'rgba(255, 255, 255, 0.96)';
    ctx.fill();
    ctx.restore();
    ctx.save();
    roundedRectPath(ctx, q.x, q.y, q.eni, q.boyi, 0.42 * s);
    ctx.clip();
    ctx.fillStyle = g.rang ?? KARTOCHKA_URGU;
    ctx.fillRect(q.x, q.y, chiziq, q.boyi);
    ctx.restore();
    ctx.font = l.shrift;
    ctx.textAlign = 'left';
    ctx.textBaseline = 'alphabetic';
    ctx.fillStyle = r.matn ?? '#1f2430';
    l.qatorlar.forEach((qator, i) => ctx.fillText(qator, q.x + chiziq + ichki, l.y0 + pastga + i * l.oraliq));
    ctx.restore();
  },
};

export default yozuv;
