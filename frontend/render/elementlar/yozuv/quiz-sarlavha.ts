import type { ElementGirdisi, ElementTanlovi, MatnQolipi, Quti, YozuvElementi } from '../../elementTurlari';
import { roundedRectPath, type Kontekst, type MatnOlchagich } from '../../kompozitor/asos';
import { readTextSetting } from '../../kompozitor/matn';
import { uiText } from '../../../matnlar/index.ts';
import { quizFontFor, quizThemeOf, quizThemeSetting, selectSettingValue } from '../../quiz/mavzular';
import { applyGlow, clearGlow, easeOutBack, fixOkinaForFont, phaseProgress, wrapTextLines } from '../../quiz/yordamchi';

export const SARLAVHA_TANLOVI: ElementTanlovi = {
  kalit: 'sarlavhaTuri',
  nom: uiText('qzg.sarlavhaTuri'),
  variantlar: [
    { id: 'belgi', nom: uiText('qzg.sarlavha.belgi') },
    { id: 'katta', nom: uiText('qzg.sarlavha.katta') },
  ],
};

const qolip: MatnQolipi = { vazn: 700, boyi: 0.06, eni: 0.06, past: 0.12, kenglik: 0.8 };

interface Satr {
  matn: string;
  font: string;
  hajm: number;
  y: number;
  eni: number;
  sarlavha: boolean;
  /** Index of the further line (0 for title lines). */
  k: number;
}

interface Joylash {
  turi: 'belgi' | 'katta';
  satrlar: Satr[];
  quti: Quti;
  hajm: number;
  /** Badge box, or the underline's y for a title. */
  chiziqY: number;
}

function layout(ctx: MatnOlchagich, g: ElementGirdisi): Joylash {
  const { eni: W, boyi: H } = g;
  const tik = H > W;
  const theme = quizThemeOf(g.sozlama);
  const shrift = quizFontFor(theme.shrift);
  const oddiy = quizFontFor(null);
  const satrlar0 = g.matn.split(/\r\n|\r|\n/).map((s) => fixOkinaForFont(s.trim(), shrift.shrift)).filter((s) => s !== '');
  const base = tik ? 0.95 * W : H;
  const factor = readTextSetting(g.sozlama, 'olcham') ?? 1;
  const turi = selectSettingValue(g.sozlama, SARLAVHA_TANLOVI) as 'belgi' | 'katta';
  if (turi === 'belgi') {
    const t = 0.05 * base * factor;
    const font = shrift.font(700, t);
    ctx.font = font;
    const matn = satrlar0[0] ?? '';
    const eni = ctx.measureText(matn).width;
    const x = W * (tik ? 0.05 : 0.035);
    const y = H * (tik ? 0.04 : 0.055);
    const bw = eni + 1.1 * t;
    const bh = 1.55 * t;
    return { turi, hajm: t, chiziqY: 0, satrlar: [{ matn, font, hajm: t, y: y + bh / 2, eni, sarlavha: true, k: 0 }], quti: { x, y, eni: bw, boyi: bh } };
  }
  const d = 0.11 * base * factor;
  const kenglik = W * (tik ? 0.86 : 0.8);
  const out: Satr[] = [];
  // Middles of the lines from the block's top; centred vertically afterwards.
  let y = 0;
  const titleFont = shrift.font(700, d);
  ctx.font = titleFont;
  for (const s of wrapTextLines(ctx, satrlar0[0] ?? '', kenglik, 3)) {
    out.push({ matn: s, font: titleFont, hajm: d, y: y + d / 2, eni: ctx.measureText(s).width, sarlavha: true, k: 0 });
    y += 1.08 * d;
  }
  const chiziq = (out.length > 0 ? out[out.length - 1]!.y : d / 2) + 0.62 * d;
  y += 0.35 * d;
  const kichik = 0.45 * d;
  const smallFont = oddiy.font(500, kichik);
  ctx.font = smallFont;
  satrlar0.slice(1).forEach((satr, k) => {
    for (const s of wrapTextLines(ctx, satr, kenglik, 2)) {
      out.push({ matn: s, font: smallFont, hajm: kichik, y: y + 0.725 * kichik, eni: ctx.measureText(s).width, sarlavha: false, k });
      y += 1.45 * kichik;
    }
  });
  const top = (H - y) / 2;
  const eng = Math.max(2.4 * d, ...out.map((s) => s.eni));
  return {
    turi,
    hajm: d,
    chiziqY: top + chiziq,
    satrlar: out.map((s) => ({ ...s, y: s.y + top })),
    quti: { x: (W - eng) / 2, y: top, eni: eng, boyi: y },
  };
}

function grow(q: Quti, r: number): Quti {
  return { x: q.x - r, y: q.y - r, eni: q.eni + 2 * r, boyi: q.boyi + 2 * r };
}

function draw(ctx: Kontekst, g: ElementGirdisi): void {
  const j = layout(ctx, g);
  const theme = quizThemeOf(g.sozlama);
  ctx.save();
  ctx.textBaseline = 'middle';
  if (j.turi === 'belgi') {
    const p = phaseProgress(g.vaqt, 0, 300);
    const { x, y, eni, boyi } = j.quti;
    const t = j.hajm;
    ctx.globalAlpha *= Math.min(1, 2 * p);
    const k = 0.4 + 0.6 * easeOutBack(p);
    ctx.translate(x, y + boyi / 2);
    ctx.scale(k, k);
    ctx.translate(-x, -(y + boyi / 2));
    applyGlow(ctx, theme, theme.urgu, 0.4 * t);
    ctx.fillStyle = theme.urgu;
    roundedRectPath(ctx, x, y, eni, boyi, Math.min(boyi / 2, t * (0.2 + theme.radius)));
    ctx.fill();
    clearGlow(ctx);
    const s = j.satrlar[0]!;
    ctx.font = s.font;
    ctx.fillStyle = theme.urguMatn;
    ctx.textAlign = 'center';
    ctx.fillText(s.matn, x + eni / 2, s.y);
    ctx.restore();
    return;
  }
  const W = g.eni;
  const d = j.hajm;
  const p = phaseProgress(g.vaqt, 0, 450);
  ctx.textAlign = 'center';
  for (const s of j.satrlar) {
    ctx.save();
    ctx.font = s.font;
    if (s.sarlavha) {
      ctx.globalAlpha *= Math.min(1, 1.6 * p);
      const k = 0.8 + 0.2 * easeOutBack(p);
      ctx.translate(W / 2, s.y);
      ctx.scale(k, k);
      ctx.translate(-W / 2, -s.y);
      ctx.shadowColor = 'rgba(0, 0, 0, 0.45)';
      ctx.shadowBlur = 0.12 * d;
      ctx.shadowOffsetY = 0.04 * d;
      applyGlow(ctx, theme, theme.urgu, 0.3 * d);
      ctx.fillStyle = theme.matn;
      ctx.fillText(s.matn, W / 2, s.y);
    } else {
      const q = phaseProgress(g.vaqt, 450 + 150 * s.k, 750 + 150 * s.k);
      ctx.globalAlpha *= q;
      ctx.fillStyle = theme.xira;
      ctx.fillText(s.matn, W / 2, s.y + (1 - q) * 0.6 * s.hajm);
    }
    ctx.restore();
  }
  const u = phaseProgress(g.vaqt, 300, 700);
  if (u > 0) {
    const w = 2.4 * d * u;
    ctx.fillStyle = theme.urgu;
    ctx.fillRect(W / 2 - w / 2, j.chiziqY, w, 0.09 * d);
  }
  ctx.restore();
}

const yozuv: YozuvElementi = {
  id: 'quiz-sarlavha',
  tur: 'yozuv',
  guruh: 'quiz',
  nom: uiText('qzg.sarlavha'),
  tartib: 102,
  qolip,
  kalitlar: ['olcham'],
  tanlovlar: [SARLAVHA_TANLOVI, quizThemeSetting],
  chegarasiz: true,
  izoh: uiText('qzg.sarlavhaIzoh'),
  quti: (ctx, g) => {
    const j = layout(ctx, g);
    return grow(j.quti, 0.3 * j.hajm);
  },
  chiz: draw,
};

export default yozuv;
