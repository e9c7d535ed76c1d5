import type { ElementGirdisi, ElementParametri, ElementTanlovi, ShaklElementi, Quti } from '../../elementTurlari';
import { roundedRectPath, type Kontekst } from '../../kompozitor/asos';
import { readElementParam } from '../../kompozitor/parametr';
import { uiText } from '../../../matnlar/index.ts';
import { quizFontFor, quizThemeOf, quizThemeSetting, selectSettingValue } from '../../quiz/mavzular';
import { applyGlow, clamp01, clearGlow, easeOutCubic, phaseProgress } from '../../quiz/yordamchi';

export const TAYMER_KORINISHLARI = ['halqa', 'chiziq', 'raqam', 'qum'] as const;

export const KORINISH_TANLOVI: ElementTanlovi = {
  kalit: 'korinish',
  nom: uiText('qzg.korinish'),
  variantlar: TAYMER_KORINISHLARI.map((id) => ({ id, nom: uiText(`qzg.taymer.${id}`) })),
};

const olcham: ElementParametri = { kalit: 'olcham', nom: uiText('qzg.olcham'), min: 0.5, max: 2, qadam: 0.05, standart: 1 };

export interface TimerState {
  /** Remaining ms. */
  qoldi: number;
  /** The number shown. */
  son: number;
  ulush: number;
  xavf: boolean;
  zarba: number;
}

export function timerState(vaqt: number | undefined, davomiylik: number): TimerState {
  const L = davomiylik > 0 ? davomiylik : 5000;
  const R = clamp01(L - (vaqt ?? 0), 0, L);
  const zarba = vaqt === undefined || R === 0 ? 0 : easeOutCubic(clamp01(((R % 1000) - 800) / 200));
  return { qoldi: R, son: Math.ceil(R / 1000), ulush: R / L, xavf: R > 0 && R <= 2000, zarba };
}

interface Joy {
  korinish: string;
  u: number;
  cx: number;
  cy: number;
  bar: number;
}

function place(g: Pick<ElementGirdisi, 'eni' | 'boyi' | 'sozlama'>): Joy {
  const { eni: W, boyi: H } = g;
  const tik = H > W;
  const korinish = selectSettingValue(g.sozlama, KORINISH_TANLOVI);
  const k = korinish === 'chiziq' ? 0.03 : korinish === 'raqam' ? 0.085 : 0.075;
  const u = Math.min(W, H) * k * readElementParam(olcham, g.sozlama);
  if (korinish === 'chiziq') return { korinish, u, cx: W / 2, cy: H * (tik ? 0.12 : 0.06), bar: W * (tik ? 0.8 : 0.5) };
  return { korinish, u, cx: tik ? 0.84 * W : W / 2, cy: tik ? 0.08 * H : 0.13 * H, bar: 0 };
}

function box(j: Joy): Quti {
  const { u, cx, cy, bar } = j;
  if (j.korinish === 'chiziq') return { x: cx - bar / 2 - 2.6 * u, y: cy - 1.4 * u, eni: bar + 5.2 * u, boyi: 2.8 * u };
  if (j.korinish === 'qum') return { x: cx - 0.95 * u, y: cy - 1.25 * u, eni: 1.9 * u, boyi: 2.95 * u };
  return { x: cx - 1.18 * u, y: cy - 1.18 * u, eni: 2.36 * u, boyi: 2.36 * u };
}

function number(ctx: Kontekst, font: string, son: number, x: number, y: number, rang: string): void {
  ctx.font = font;
  ctx.fillStyle = rang;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillText(String(son), x, y);
}

function draw(ctx: Kontekst, g: ElementGirdisi): void {
  const a = easeOutCubic(phaseProgress(g.vaqt, 0, 250));
  if (a <= 0) return;
  const j = place(g);
  const { u, korinish } = j;
  const theme = quizThemeOf(g.sozlama);
  const st = timerState(g.vaqt, g.davomiylik);
  const shrift = quizFontFor(theme.shrift ?? 'oswald');
  const urgu = st.xavf ? theme.xavf : theme.urgu;
  const silk = st.xavf && g.vaqt !== undefined ? Math.sin(0.09 * g.vaqt) * 0.07 * u : 0;
  const cx = j.cx + silk;
  const cy = j.cy;
  ctx.save();
  ctx.globalAlpha *= a;
  const k = (0.7 + 0.3 * a) * (1 + 0.07 * st.zarba);
  ctx.translate(cx, cy);
  ctx.scale(k, k);
  ctx.translate(-cx, -cy);
  if (korinish === 'halqa') {
    applyGlow(ctx, theme, urgu, 0.4 * u);
    ctx.fillStyle = theme.panel;
    ctx.beginPath();
    ctx.arc(cx, cy, 1.12 * u, 0, 2 * Math.PI);
    ctx.fill();
    clearGlow(ctx);
    ctx.lineWidth = 0.16 * u;
    ctx.strokeStyle = theme.variantChet;
    ctx.beginPath();
    ctx.arc(cx, cy, 0.92 * u, 0, 2 * Math.PI);
    ctx.stroke();
    if (st.ulush > 0) {
      ctx.strokeStyle = urgu;
      ctx.lineCap = 'round';
      ctx.beginPath();
      ctx.arc(cx, cy, 0.92 * u, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * st.ulush);
      ctx.stroke();
    }
    number(ctx, shrift.font(700, 0.95 * u), st.son, cx, cy, st.xavf ? theme.xavf : theme.matn);
  } else if (korinish === 'chiziq') {
    const b = j.bar;
    const x0 = cx - b / 2;
    ctx.fillStyle = theme.panel;
    roundedRectPath(ctx, x0 - 0.5 * u, cy - 0.9 * u, b + u, 1.8 * u, 0.9 * u);
    ctx.fill();
    const th = 0.84 * u;
    ctx.fillStyle = theme.variantFon;
    roundedRectPath(ctx, x0, cy - th / 2, b, th, th / 2);
    ctx.fill();
    ctx.fillStyle = urgu;
    roundedRectPath(ctx, x0, cy - th / 2, Math.max(th, b * st.ulush), th, th / 2);
    ctx.fill();
    const dx = x0 + b + 1.9 * u;
    applyGlow(ctx, theme, urgu, 0.4 * u);
    ctx.beginPath();
    ctx.arc(dx, cy, 1.3 * u, 0, 2 * Math.PI);
    ctx.fill();
    clearGlow(ctx);
    number(ctx, shrift.font(700, 1.5 * u), st.son, dx, cy, theme.urguMatn);
  } else if (korinish === 'raqam') {
    applyGlow(ctx, theme, urgu, 0.4 * u);
    ctx.fillStyle = urgu;
    roundedRectPath(ctx, cx - 1.1 * u, cy - 1.1 * u, 2.2 * u, 2.2 * u, 0.5 * u);
    ctx.fill();
    clearGlow(ctx);
    number(ctx, shrift.font(700, 1.4 * u), st.son, cx, cy - 0.15 * u, theme.urguMatn);
    const bx = cx - 0.8 * u;
    const by = cy + 0.65 * u;
    ctx.globalAlpha *= 0.35;
    ctx.fillStyle = theme.urguMatn;
    ctx.fillRect(bx, by, 1.6 * u, 0.12 * u);
    ctx.globalAlpha /= 0.35;
    ctx.fillRect(bx, by, 1.6 * u * st.ulush, 0.12 * u);
  } else {
    const w = 0.75 * u;
    const h = 0.95 * u;
    const bel = 0.08 * u;
    const top = cy - h;
    const bottom = cy + h;
    const glass = () => {
      ctx.beginPath();
      ctx.moveTo(cx - w, top);
      ctx.lineTo(cx + w, top);
      ctx.lineTo(cx + bel, cy);
      ctx.lineTo(cx + w, bottom);
      ctx.lineTo(cx - w, bottom);
      ctx.lineTo(cx - bel, cy);
      ctx.closePath();
    };
    ctx.fillStyle = theme.panel;
    glass();
    ctx.fill();
    ctx.save();
    glass();
    ctx.clip();
    ctx.fillStyle = urgu;
    const yuqori = h * st.ulush;
    ctx.fillRect(cx - w, cy - yuqori, 2 * w, yuqori);
    const past = h * (1 - st.ulush);
    ctx.fillRect(cx - w, bottom - past, 2 * w, past);
    if (st.qoldi > 0) ctx.fillRect(cx - 0.03 * u, cy, 0.06 * u, h);
    ctx.restore();
    ctx.lineWidth = 0.07 * u;
    ctx.strokeStyle = theme.variantChet;
    glass();
    ctx.stroke();
    ctx.fillStyle = theme.harfFon;
    roundedRectPath(ctx, cx - 0.9 * u, top - 0.14 * u, 1.8 * u, 0.16 * u, 0.08 * u);
    ctx.fill();
    roundedRectPath(ctx, cx - 0.9 * u, bottom - 0.02 * u, 1.8 * u, 0.16 * u, 0.08 * u);
    ctx.fill();
    number(ctx, shrift.font(700, 0.62 * u), st.son, cx, bottom + 0.55 * u, st.xavf ? theme.xavf : theme.matn);
  }
  ctx.restore();
}

const shakl: ShaklElementi = {
  id: 'quiz-taymer',
  tur: 'shakl',
  guruh: 'quiz',
  nom: uiText('qzg.taymer'),
  tartib: 101,
  rang: '#ffcc29',
  sozlamalar: [olcham],
  tanlovlar: [KORINISH_TANLOVI, quizThemeSetting],
  quti: (_ctx, g) => box(place(g)),
  chiz: draw,
};

export default shakl;
