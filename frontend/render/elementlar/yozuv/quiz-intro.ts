import type { ElementGirdisi, YozuvElementi } from '../../elementTurlari';
import type { Kontekst, MatnOlchagich } from '../../kompozitor/asos';
import { uiText } from '../../../matnlar/index.ts';
import { quizFontFor } from '../../quiz/mavzular';
import {
  parseStarredWords,
  quizAnswerAnimation,
  quizBackgroundKind,
  quizCardLayout,
  quizPaletteOf,
  quizRevealState,
  type IntroCard,
  type QuizPalette,
} from '../../quiz/intro';
import { clamp01, easeOutBack, phaseProgress, strokeDiagonalStripes } from '../../quiz/yordamchi';

interface Soz {
  matn: string;
  urgu: boolean;
  x: number;
  y: number;
  eni: number;
}

interface Sarlavha {
  hajm: number;
  sozlar: Soz[];
  tepa: number;
  past: number;
  badge: string;
}

const oswald = quizFontFor('oswald');

function cards(g: ElementGirdisi): IntroCard[] {
  const n = typeof g.sozlama.kartalar === 'number' ? g.sozlama.kartalar : 0;
  const seed = typeof g.sozlama.kartaUrug === 'string' ? g.sozlama.kartaUrug : '';
  return quizCardLayout(n, seed, g.eni, g.boyi);
}

function layoutTitle(ctx: MatnOlchagich, g: ElementGirdisi, kartali: boolean): Sarlavha {
  const { eni: W, boyi: H } = g;
  const tik = H > W;
  const [birinchi = '', ikkinchi = ''] = g.matn.split(/\r\n|\r|\n/);
  const sozlar = parseStarredWords(birinchi).map((w) => ({ ...w, soz: w.soz.toLocaleUpperCase() }));
  let hajm = tik ? 0.12 * W : H * (kartali ? 0.11 : 0.13);
  const kenglik = tik ? 0.88 * W : 0.84 * W;
  let qatorlar: { soz: string; urgu: boolean; eni: number }[][] = [];
  for (let urinish = 0; urinish <= 6; urinish++) {
    ctx.font = oswald.font(700, hajm);
    const bosh = ctx.measureText(' ').width;
    qatorlar = [[]];
    let eni = 0;
    for (const w of sozlar) {
      const e = ctx.measureText(w.soz).width;
      const joriy = qatorlar[qatorlar.length - 1]!;
      if (joriy.length > 0 && eni + bosh + e > kenglik) {
        qatorlar.push([]);
        eni = 0;
      }
      qatorlar[qatorlar.length - 1]!.push({ ...w, eni: e });
      eni += (eni > 0 ? bosh : 0) + e;
    }
    if (qatorlar.length <= 3 || urinish === 6) break;
    hajm *= 0.86;
  }
  ctx.font = oswald.font(700, hajm);
  const bosh = ctx.measureText(' ').width;
  const qadam = 1.08 * hajm;
  const markaz = (tik ? (kartali ? 0.3 : 0.42) : kartali ? 0.27 : 0.4) * H;
  const tepa = markaz - (qatorlar.length * qadam) / 2;
  const out: Soz[] = [];
  qatorlar.forEach((q, i) => {
    const jami = q.reduce((s, w) => s + w.eni, 0) + bosh * (q.length - 1);
    let x = (W - jami) / 2;
    for (const w of q) {
      out.push({ matn: w.soz, urgu: w.urgu, x, y: tepa + (i + 0.5) * qadam, eni: w.eni });
      x += w.eni + bosh;
    }
  });
  return { hajm, sozlar: out, tepa, past: tepa + qatorlar.length * qadam, badge: ikkinchi.trim() };
}

function background(ctx: Kontekst, g: ElementGirdisi, p: QuizPalette, teshiklar: IntroCard[]): void {
  const { eni: W, boyi: H } = g;
  const s = (g.vaqt ?? 0) / 1000;
  ctx.save();
  ctx.beginPath();
  ctx.rect(0, 0, W, H);
  for (const c of teshiklar) cardPath(ctx, c, W, H, 1);
  ctx.clip('evenodd');
  const grad = ctx.createRadialGradient(W / 2, 0.42 * H, 0, W / 2, 0.42 * H, 0.75 * Math.max(W, H));
  grad.addColorStop(0, p.fonA);
  grad.addColorStop(1, p.fonB);
  ctx.fillStyle = grad;
  ctx.fillRect(0, 0, W, H);
  ctx.fillStyle = p.naqsh;
  ctx.strokeStyle = p.naqsh;
  const m = Math.max(W, H);
  const kind = quizBackgroundKind(g.sozlama.naqsh);
  if (kind === 'nur') {
    for (let k = 0; k < 18; k++) {
      const a = 0.12 * s + (2 * Math.PI * k) / 18;
      ctx.beginPath();
      ctx.moveTo(W / 2, 0.42 * H);
      ctx.arc(W / 2, 0.42 * H, m * 1.5, a, a + Math.PI / 18);
      ctx.closePath();
      ctx.fill();
    }
  } else if (kind === 'nuqta') {
    const t = 0.05 * m;
    const d = (0.02 * m * s) % t;
    for (let y = d; y < H; y += t) for (let x = d; x < W; x += t) ctx.fillRect(x - 0.08 * t, y - 0.08 * t, 0.16 * t, 0.16 * t);
  } else if (kind === 'tolqin') {
    ctx.lineWidth = 0.008 * m;
    for (let k = 0; k < 12; k++) {
      ctx.beginPath();
      for (let i = 0; i <= 48; i++) {
        const x = (W * i) / 48;
        const y = (k * H) / 9 + Math.sin(x / (0.1 * m) + s + k) * 0.02 * m;
        if (i === 0) ctx.moveTo(x, y);
        else ctx.lineTo(x, y);
      }
      ctx.stroke();
    }
  } else if (kind === 'chiziq') {
    const t = 0.06 * m;
    strokeDiagonalStripes(ctx, W, H, t, 0.4 * t, (0.04 * m * s) % (2 * t));
  } else if (kind === 'doira') {
    ctx.lineWidth = 0.012 * m;
    const t = 0.08 * m;
    const d = (0.04 * m * s) % t;
    for (let r = d; r < m; r += t) {
      ctx.beginPath();
      ctx.arc(W / 2, 0.42 * H, r, 0, 2 * Math.PI);
      ctx.stroke();
    }
  } else {
    const t = 0.08 * m;
    const d = (0.03 * m * s) % t;
    ctx.lineWidth = 0.004 * m;
    ctx.beginPath();
    for (let x = d; x < W; x += t) {
      ctx.moveTo(x, 0);
      ctx.lineTo(x, H);
    }
    for (let y = d; y < H; y += t) {
      ctx.moveTo(0, y);
      ctx.lineTo(W, y);
    }
    ctx.stroke();
  }
  ctx.restore();
}

/** A card's rectangle (scaled about its centre, tilted) added to the current path. */
function cardPath(ctx: Kontekst, c: IntroCard, W: number, H: number, k: number, grow = 0): void {
  const cx = c.cx * W;
  const cy = c.cy * H;
  const w = (c.eni * W) / 2 * k + grow;
  const h = (c.boyi * H) / 2 * k + grow;
  const a = (c.burilish * Math.PI) / 180;
  const cos = Math.cos(a);
  const sin = Math.sin(a);
  const pts = [[-w, -h], [w, -h], [w, h], [-w, h]].map(([x, y]) => [cx + x! * cos - y! * sin, cy + x! * sin + y! * cos]);
  ctx.moveTo(pts[0]![0]!, pts[0]![1]!);
  for (const p of pts.slice(1)) ctx.lineTo(p[0]!, p[1]!);
  ctx.closePath();
}

function drawCards(ctx: Kontekst, g: ElementGirdisi, list: IntroCard[]): void {
  const { eni: W, boyi: H } = g;
  const frame = 0.014 * Math.min(W, H);
  list.forEach((c, i) => {
    const st = quizRevealState(i, g.vaqt);
    if (st.osish <= 0) return;
    const teshik = st.osish >= 1;
    const k = teshik ? 1 : 0.35 + 0.65 * easeOutBack(st.osish);
    ctx.save();
    ctx.beginPath();
    cardPath(ctx, c, W, H, k, frame);
    if (teshik) cardPath(ctx, c, W, H, k);
    ctx.shadowColor = 'rgba(0, 0, 0, 0.35)';
    ctx.shadowBlur = 2 * frame;
    ctx.shadowOffsetY = 0.6 * frame;
    ctx.fillStyle = '#f4f5f8';
    ctx.fill('evenodd');
    ctx.restore();
    if (st.qopqoq > 0) {
      ctx.save();
      ctx.globalAlpha *= teshik ? st.qopqoq : 1;
      ctx.beginPath();
      cardPath(ctx, c, W, H, k);
      ctx.fillStyle = '#ffffff';
      ctx.fill();
      ctx.restore();
    }
  });
}

function drawWord(ctx: Kontekst, g: ElementGirdisi, p: QuizPalette, w: Soz, k: number, hajm: number): void {
  const t = g.vaqt;
  const c = phaseProgress(t, 120 + 90 * k, 500 + 90 * k);
  if (c <= 0) return;
  const e = easeOutBack(c);
  const { eni: W, boyi: H } = g;
  let dx = 0;
  let dy = 0;
  let scale = 1;
  let turn = 0;
  switch (quizAnswerAnimation(g.sozlama.harakat)) {
    case 'sakrash': scale = 0.3 + 0.7 * e; break;
    case 'tushish': dy = -(1 - e) * 0.18 * H; break;
    case 'sirpanish': dx = -(1 - e) * 0.12 * W; break;
    case 'kattalashish': scale = 2.2 - 1.2 * clamp01(c); break;
    default:
      scale = 0.4 + 0.6 * e;
      turn = Math.sin(3 * Math.PI * c) * (1 - c) * 0.25;
  }
  if (w.urgu && c >= 1 && t !== undefined) scale *= 1 + 0.035 * Math.sin(2 * Math.PI * 0.8 * (t / 1000));
  const cx = w.x + w.eni / 2 + dx;
  const cy = w.y + dy;
  ctx.save();
  ctx.globalAlpha *= Math.min(1, 3 * c);
  ctx.translate(cx, cy);
  ctx.rotate(turn);
  ctx.scale(scale, scale);
  ctx.font = oswald.font(700, hajm);
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillStyle = 'rgba(0, 0, 0, 0.35)';
  ctx.fillText(w.matn, 0.05 * hajm, 0.07 * hajm);
  ctx.lineJoin = 'round';
  ctx.lineWidth = 0.17 * hajm;
  ctx.strokeStyle = p.kontur;
  ctx.strokeText(w.matn, 0, 0);
  ctx.fillStyle = w.urgu ? p.urgu : p.matn;
  ctx.fillText(w.matn, 0, 0);
  ctx.restore();
}

function draw(ctx: Kontekst, g: ElementGirdisi): void {
  const { eni: W, boyi: H } = g;
  const p = quizPaletteOf(g.sozlama.palitra);
  const list = cards(g);
  const teshiklar = list.filter((_, i) => quizRevealState(i, g.vaqt).osish >= 1);
  background(ctx, g, p, teshiklar);
  drawCards(ctx, g, list);
  const s = layoutTitle(ctx, g, list.length > 0);
  s.sozlar.forEach((w, k) => drawWord(ctx, g, p, w, k, s.hajm));
  if (s.badge !== '') {
    const boshi = 120 + 90 * Math.max(0, s.sozlar.length - 1) + 150;
    const q = phaseProgress(g.vaqt, boshi, boshi + 320);
    if (q > 0) {
      const b = 0.36 * s.hajm;
      const matn = s.badge.toLocaleUpperCase();
      ctx.save();
      ctx.font = oswald.font(700, b);
      const eni = ctx.measureText(matn).width + 2.2 * b;
      const boyi = 1.9 * b;
      const cy = s.past + 1.6 * b;
      const k = 0.5 + 0.5 * easeOutBack(q);
      ctx.globalAlpha *= Math.min(1, 2 * q);
      ctx.translate(W / 2, cy);
      ctx.scale(k, k);
      ctx.fillStyle = '#ffffff';
      ctx.beginPath();
      ctx.roundRect(-eni / 2, -boyi / 2, eni, boyi, boyi / 2);
      ctx.fill();
      ctx.fillStyle = p.fonB;
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      ctx.fillText(matn, 0, 0);
      ctx.restore();
    }
  }
  const kanal = typeof g.sozlama.kanal === 'string' ? g.sozlama.kanal.trim() : '';
  if (kanal !== '') {
    const size = 0.028 * Math.min(W, H);
    ctx.save();
    ctx.globalAlpha *= 0.6 * phaseProgress(g.vaqt, 300, 800);
    ctx.translate(W - 1.6 * size, H / 2);
    ctx.rotate(-Math.PI / 2);
    ctx.font = oswald.font(700, size);
    ctx.fillStyle = '#ffffff';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText([...kanal.toLocaleUpperCase()].join(' '), 0, 0);
    ctx.restore();
  }
}

const yozuv: YozuvElementi = {
  id: 'quiz-intro',
  tur: 'yozuv',
  guruh: 'quiz',
  nom: uiText('qzg.intro'),
  tartib: 104,
  chegarasiz: true,
  izoh: uiText('qzg.introIzoh'),
  quti: (_ctx, g) => ({ x: 0, y: 0, eni: g.eni, boyi: g.boyi }),
  chiz: draw,
};

export default yozuv;
