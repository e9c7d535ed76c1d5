import type { ElementGirdisi, ElementParametri, ElementTanlovi, Quti, YozuvElementi } from '../../elementTurlari';
import { roundedRectPath, type Kontekst, type MatnOlchagich } from '../../kompozitor/asos';
import { isRightToLeft } from '../../kompozitor/matn';
import { readElementParam } from '../../kompozitor/parametr';
import { uiText } from '../../../matnlar/index.ts';
import { quizFontFor, quizThemeOf, quizThemeSetting, selectSettingValue, type QuizTheme } from '../../quiz/mavzular';
import {
  applyGlow,
  cardOptionLetters,
  clearGlow,
  decodeOptionSpans,
  easeOutBack,
  easeOutCubic,
  fixOkinaForFont,
  optionHighlight,
  parseQuestionCard,
  phaseProgress,
  quizSubtitleBox,
  readingSpansKey,
  subtitleFlagKey,
  wrapTextLines,
} from '../../quiz/yordamchi';

export const TOGRI_TANLOVI: ElementTanlovi = {
  kalit: 'togri',
  nom: uiText('qzg.togri'),
  variantlar: cardOptionLetters.map((h) => ({ id: h, nom: h })),
};

export const JOY_TANLOVI: ElementTanlovi = {
  kalit: 'joylashuv',
  nom: uiText('qzg.joylashuv'),
  variantlar: [
    { id: 'ong', nom: uiText('qzg.joy.ong') },
    { id: 'past', nom: uiText('qzg.joy.past') },
  ],
};

export const OCHILISH: ElementParametri = { kalit: 'ochilish', nom: uiText('qzg.ochilish'), min: 0, max: 30, qadam: 0.5, standart: 2.5 };

interface Variant {
  satrlar: string[];
  x: number;
  y: number;
  eni: number;
  boyi: number;
}

export interface CardLayout {
  panel: Quti;
  g: number;
  o: number;
  v: number;
  savol: string[];
  savolFont: string;
  variantFont: string;
  variantlar: Variant[];
  /** The open question's answer box. */
  javob: Variant | null;
  javobMatn: string;
  ochiq: boolean;
  rtl: boolean;
}

function layoutAt(ctx: MatnOlchagich, g: ElementGirdisi, scale: number): CardLayout {
  const { eni: W, boyi: H } = g;
  const tik = H > W;
  const theme = quizThemeOf(g.sozlama);
  const shrift = quizFontFor(theme.shrift);
  const oddiy = quizFontFor(null);
  const card = parseQuestionCard(fixOkinaForFont(g.matn, shrift.shrift));
  const past = !tik && selectSettingValue(g.sozlama, JOY_TANLOVI) === 'past';
  const subtitr = g.sozlama[subtitleFlagKey] === 1;
  const limit = subtitr ? quizSubtitleBox(W, H).kartaPast : 0.95 * H;
  const p = (tik ? 0.95 * W : H) * scale;
  let gs = p * (past ? 0.05 : 0.052);
  const o = 0.04 * p;
  const v = 0.032 * p;
  const gap = 0.016 * p;
  const panelW = tik ? 0.9 * W : past ? 0.92 * W : 0.41 * W;
  const panelX = tik ? 0.05 * W : past ? 0.04 * W : 0.56 * W;
  const ichki = panelW - 2 * v;

  let savolFont = shrift.font(600, gs);
  ctx.font = savolFont;
  let savol = wrapTextLines(ctx, card.savol, ichki, 6);
  for (let i = 0; i < 4 && savol.length > 4; i++) {
    gs *= 0.86;
    savolFont = shrift.font(600, gs);
    ctx.font = savolFont;
    savol = wrapTextLines(ctx, card.savol, ichki, 6);
  }
  const savolH = savol.length * 1.22 * gs;

  const variantFont = oddiy.font(600, o);
  ctx.font = variantFont;
  const ochiq = card.variantlar.length < 2;
  const cols = past && !ochiq ? 2 : 1;
  const colW = (ichki - (cols - 1) * gap) / cols;
  const variantlar: Variant[] = [];
  let y = v + savolH + 0.8 * v;
  let javob: Variant | null = null;
  if (ochiq) {
    const satrlar = wrapTextLines(ctx, card.javob || '?', ichki - 3.1 * o, 3);
    const boyi = Math.max(2.3 * o, satrlar.length * 1.25 * o + 1.1 * o);
    javob = { satrlar, x: v, y, eni: ichki, boyi };
    y += boyi;
  } else {
    for (let i = 0; i < card.variantlar.length; i += cols) {
      const row = card.variantlar.slice(i, i + cols).map((t) => wrapTextLines(ctx, t, colW - 3.1 * o, 2));
      const boyi = Math.max(2.3 * o, ...row.map((s) => s.length * 1.25 * o + 1.1 * o));
      row.forEach((satrlar, c) => variantlar.push({ satrlar, x: v + c * (colW + gap), y, eni: colW, boyi }));
      y += boyi + gap;
    }
    if (variantlar.length > 0) y -= gap;
  }
  const boyi = y + v;
  let top: number;
  if (tik || past) top = limit - boyi;
  else {
    top = (H - boyi) / 2;
    const pastChegara = subtitr ? limit : 0.96 * H;
    if (top + boyi > pastChegara) top = pastChegara - boyi;
    top = Math.max(top, 0.04 * H);
  }
  const panel = { x: panelX, y: top, eni: panelW, boyi };
  const shift = (q: Variant): Variant => ({ ...q, x: q.x + panelX, y: q.y + top });
  return {
    panel, g: gs, o, v, savol, savolFont, variantFont,
    variantlar: variantlar.map(shift),
    javob: javob ? shift(javob) : null,
    javobMatn: card.javob,
    ochiq,
    rtl: isRightToLeft(card.savol),
  };
}

/** The card at scale 1, laid out again smaller (not below 0.55) while it would reach into the subtitle band. */
export function layoutQuestionCard(ctx: MatnOlchagich, g: ElementGirdisi): CardLayout {
  const { eni: W, boyi: H } = g;
  let scale = 1;
  let l = layoutAt(ctx, g, scale);
  if (g.sozlama[subtitleFlagKey] !== 1) return l;
  const room = quizSubtitleBox(W, H).kartaPast - (H > W ? 0.2 * H : 0.04 * H);
  while (l.panel.boyi > room && scale > 0.55) {
    scale = Math.max(0.55, (room / l.panel.boyi) * scale * 0.99);
    l = layoutAt(ctx, g, scale);
  }
  return l;
}

function revealTime(g: ElementGirdisi): number | null {
  if (!(g.davomiylik > 0)) return null;
  return Math.max(0, g.davomiylik - readElementParam(OCHILISH, g.sozlama) * 1000);
}

function tick(ctx: Kontekst, cx: number, cy: number, r: number, p: number, rang: string): void {
  const a: [number, number] = [cx - 0.45 * r, cy + 0.02 * r];
  const b: [number, number] = [cx - 0.1 * r, cy + 0.38 * r];
  const c: [number, number] = [cx + 0.5 * r, cy - 0.35 * r];
  ctx.save();
  ctx.strokeStyle = rang;
  ctx.lineWidth = 0.2 * r;
  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
  ctx.beginPath();
  ctx.moveTo(...a);
  const p1 = Math.min(1, p / 0.4);
  ctx.lineTo(a[0] + (b[0] - a[0]) * p1, a[1] + (b[1] - a[1]) * p1);
  if (p > 0.4) {
    const p2 = (p - 0.4) / 0.6;
    ctx.lineTo(b[0] + (c[0] - b[0]) * p2, b[1] + (c[1] - b[1]) * p2);
  }
  ctx.stroke();
  ctx.restore();
}

function lines(ctx: Kontekst, satrlar: string[], x: number, yMid: number, step: number, rang: string): void {
  ctx.fillStyle = rang;
  const y0 = yMid - ((satrlar.length - 1) * step) / 2;
  satrlar.forEach((s, i) => ctx.fillText(s, x, y0 + i * step));
}

function drawOption(ctx: Kontekst, l: CardLayout, theme: QuizTheme, q: Variant, i: number, g: ElementGirdisi, r: number): void {
  const t = g.vaqt;
  const kirish = easeOutCubic(phaseProgress(t, 250 + 120 * i, 510 + 120 * i));
  if (kirish <= 0) return;
  const oqish = decodeOptionSpans(g.sozlama[readingSpansKey]);
  const reveal = revealTime(g);
  const ochildi = reveal !== null && (t === undefined || t >= reveal);
  const s = reveal === null ? 0 : phaseProgress(t, reveal, reveal + 320);
  const togri = cardOptionLetters.indexOf(selectSettingValue(g.sozlama, TOGRI_TANLOVI) as 'A') === i;
  const h = ochildi ? 0 : optionHighlight(t, oqish[i]);
  const o = l.o;
  let k = 1 + 0.035 * h;
  let alfa = kirish;
  if (ochildi && togri) k = 1 + 0.06 * Math.sin(Math.PI * s);
  if (ochildi && !togri) alfa *= 1 - 0.62 * s;
  const cx = q.x + q.eni / 2;
  const cy = q.y + q.boyi / 2;
  ctx.save();
  ctx.globalAlpha *= alfa;
  ctx.translate((1 - kirish) * 0.06 * q.eni, 0);
  ctx.translate(cx, cy);
  ctx.scale(k, k);
  ctx.translate(-cx, -cy);
  const rr = Math.min(q.boyi / 2, r);
  ctx.fillStyle = theme.variantFon;
  roundedRectPath(ctx, q.x, q.y, q.eni, q.boyi, rr);
  ctx.fill();
  if (h > 0) {
    ctx.save();
    ctx.globalAlpha *= h;
    ctx.fillStyle = theme.urgu;
    ctx.fill();
    ctx.restore();
  }
  if (ochildi && togri) {
    ctx.save();
    ctx.globalAlpha *= s;
    applyGlow(ctx, theme, theme.togri, 0.6 * o);
    ctx.fillStyle = theme.togri;
    ctx.fill();
    clearGlow(ctx);
    ctx.restore();
  }
  ctx.lineWidth = Math.max(1, 0.06 * o);
  ctx.strokeStyle = theme.variantChet;
  ctx.stroke();
  const bx = q.x + 1.25 * o;
  const faol = h > 0.5;
  const yashil = ochildi && togri;
  ctx.fillStyle = yashil ? theme.togriMatn : faol ? theme.urgu : theme.harfFon;
  ctx.beginPath();
  ctx.arc(bx, cy, 0.75 * o, 0, 2 * Math.PI);
  ctx.fill();
  ctx.font = l.variantFont;
  ctx.textAlign = 'center';
  if (yashil && s > 0) tick(ctx, bx, cy, 0.75 * o, s, theme.togri);
  else {
    ctx.fillStyle = yashil ? theme.togri : faol ? theme.urguMatn : theme.harfMatn;
    ctx.fillText(cardOptionLetters[i]!, bx, cy);
  }
  ctx.textAlign = 'left';
  lines(ctx, q.satrlar, q.x + 2.4 * o, cy, 1.25 * o, yashil ? theme.togriMatn : faol ? theme.urguMatn : theme.matn);
  ctx.restore();
}

function drawAnswer(ctx: Kontekst, l: CardLayout, theme: QuizTheme, g: ElementGirdisi, r: number): void {
  const q = l.javob;
  if (!q) return;
  const kirish = easeOutCubic(phaseProgress(g.vaqt, 250, 510));
  if (kirish <= 0) return;
  const reveal = revealTime(g);
  const ochildi = reveal !== null && (g.vaqt === undefined || g.vaqt >= reveal);
  const s = reveal === null ? 0 : phaseProgress(g.vaqt, reveal, reveal + 320);
  const o = l.o;
  const rr = Math.min(q.boyi / 2, r);
  ctx.save();
  ctx.globalAlpha *= kirish;
  ctx.translate((1 - kirish) * 0.06 * q.eni, 0);
  roundedRectPath(ctx, q.x, q.y, q.eni, q.boyi, rr);
  ctx.font = l.variantFont;
  ctx.textAlign = 'center';
  const cx = q.x + q.eni / 2;
  const cy = q.y + q.boyi / 2;
  if (!ochildi) {
    ctx.fillStyle = theme.variantFon;
    ctx.fill();
    ctx.setLineDash([0.4 * o, 0.3 * o]);
    ctx.lineWidth = Math.max(1, 0.08 * o);
    ctx.strokeStyle = theme.variantChet;
    ctx.stroke();
    ctx.setLineDash([]);
    ctx.font = quizFontFor(theme.shrift).font(700, 1.4 * o);
    ctx.fillStyle = theme.xira;
    ctx.fillText('?', cx, cy);
  } else {
    applyGlow(ctx, theme, theme.togri, 0.6 * o);
    ctx.fillStyle = theme.togri;
    ctx.fill();
    clearGlow(ctx);
    ctx.lineWidth = Math.max(1, 0.08 * o);
    ctx.strokeStyle = theme.variantChet;
    ctx.stroke();
    const k = 0.6 + 0.4 * easeOutBack(s);
    ctx.translate(cx, cy);
    ctx.scale(k, k);
    ctx.translate(-cx, -cy);
    lines(ctx, q.satrlar, cx, cy, 1.25 * o, theme.togriMatn);
  }
  ctx.restore();
}

function draw(ctx: Kontekst, g: ElementGirdisi): void {
  const a = easeOutCubic(phaseProgress(g.vaqt, 0, 350));
  if (a <= 0) return;
  const l = layoutQuestionCard(ctx, g);
  const theme = quizThemeOf(g.sozlama);
  const r = l.g * theme.radius;
  const { x, y, eni, boyi } = l.panel;
  ctx.save();
  ctx.globalAlpha *= a;
  ctx.translate(0, (1 - a) * 0.03 * g.boyi);
  ctx.textBaseline = 'middle';
  applyGlow(ctx, theme, theme.panelChet, 0.8 * l.g);
  ctx.fillStyle = theme.panel;
  roundedRectPath(ctx, x, y, eni, boyi, 1.4 * r);
  ctx.fill();
  clearGlow(ctx);
  ctx.lineWidth = Math.max(1, r * (theme.nur ? 0.16 : 0.08));
  ctx.strokeStyle = theme.panelChet;
  ctx.stroke();
  ctx.font = l.savolFont;
  ctx.fillStyle = theme.matn;
  ctx.textAlign = l.rtl ? 'right' : 'left';
  const qx = l.rtl ? x + eni - l.v : x + l.v;
  l.savol.forEach((s, i) => ctx.fillText(s, qx, y + l.v + (i + 0.5) * 1.22 * l.g));
  if (l.ochiq) drawAnswer(ctx, l, theme, g, r);
  else l.variantlar.forEach((q, i) => drawOption(ctx, l, theme, q, i, g, r));
  ctx.restore();
}

const yozuv: YozuvElementi = {
  id: 'quiz-savol',
  tur: 'yozuv',
  guruh: 'quiz',
  nom: uiText('qzg.savol'),
  tartib: 101,
  sozlamalar: [OCHILISH],
  tanlovlar: [TOGRI_TANLOVI, quizThemeSetting, JOY_TANLOVI],
  chegarasiz: true,
  izoh: uiText('qzg.savolIzoh'),
  quti: (ctx, g) => {
    const l = layoutQuestionCard(ctx, g);
    const r = 0.4 * l.g * quizThemeOf(g.sozlama).radius;
    return { x: l.panel.x - r, y: l.panel.y - r, eni: l.panel.eni + 2 * r, boyi: l.panel.boyi + 2 * r };
  },
  chiz: draw,
};

export default yozuv;
