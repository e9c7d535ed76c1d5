import type { ElementGirdisi, ElementParametri, ElementTanlovi, YozuvElementi } from '../../elementTurlari';
import { roundedRectPath, type Kontekst, type MatnOlchagich } from '../../kompozitor/asos';
import { readElementParam } from '../../kompozitor/parametr';
import { uiText } from '../../../matnlar/index.ts';
import { quizFontFor, quizThemeOf, quizThemeSetting, selectSettingValue, type QuizTheme } from '../../quiz/mavzular';
import {
  charReadWeight,
  chunkAtTime,
  chunkTimesKey,
  clamp01,
  decodeChunkTimes,
  easeOutBack,
  easeOutCubic,
  quizSubtitleBox,
  wrapTextLines,
  type Span,
} from '../../quiz/yordamchi';

export const SUBTITR_USLUBLARI = [
  'qora', 'oq', 'kontur', 'shablon', 'karaoke', 'shorts', 'karaokeQuti', 'karaokeKatta', 'sozmaSoz', 'neon', 'lenta',
] as const;

export const SUBTITR_USLUB_TANLOVI: ElementTanlovi = {
  kalit: 'subtitrUslub',
  nom: uiText('qzg.subtitrUslub'),
  variantlar: SUBTITR_USLUBLARI.map((id) => ({ id, nom: uiText(`qzg.subtitrUslub.${id}`) })),
};

export const SUBTITR_KATTALIK: ElementParametri = { kalit: 'kattalik', nom: uiText('qzg.subtitrKattalik'), min: 0.6, max: 1.6, qadam: 0.05, standart: 1 };

interface Look {
  quti: string | null;
  chet: string | null;
  matn: string;
  kontur: string | null;
  font: (vazn: number, hajm: number) => string;
}

const oswald = quizFontFor('oswald').font;
const oddiy = quizFontFor(null).font;

function lookOf(uslub: string, theme: QuizTheme): Look {
  switch (uslub) {
    case 'oq': return { quti: 'rgba(255, 255, 255, 0.94)', chet: null, matn: '#111111', kontur: null, font: oddiy };
    case 'kontur':
    case 'shorts':
    case 'karaokeQuti':
    case 'karaokeKatta':
    case 'sozmaSoz': return { quti: null, chet: null, matn: '#ffffff', kontur: '#000000', font: oswald };
    case 'shablon': return { quti: theme.panel, chet: theme.panelChet, matn: theme.matn, kontur: null, font: quizFontFor(theme.shrift).font };
    case 'neon': return { quti: null, chet: null, matn: '#ffffff', kontur: null, font: oswald };
    case 'lenta': return { quti: theme.urgu, chet: null, matn: theme.urguMatn, kontur: null, font: oswald };
    default: return { quti: 'rgba(0, 0, 0, 0.66)', chet: null, matn: '#ffffff', kontur: null, font: oddiy };
  }
}

/** Each word's share of the span by its reading weight, boundaries rounded. */
export function wordSpansByWeight(chunk: string, [a, b]: Span): Span[] {
  const sozlar = chunk.split(/\s+/).filter((s) => s !== '');
  const w = sozlar.map((s) => [...s].reduce((n, c) => n + charReadWeight(c), 1));
  const jami = w.reduce((n, x) => n + x, 0);
  let acc = 0;
  return w.map((x) => {
    const s = Math.round(a + ((b - a) * acc) / jami);
    acc += x;
    return [s, Math.round(a + ((b - a) * acc) / jami)];
  });
}

/** The first span that ends after t; the last one when none does or without a time. */
export function spanIndexAt(spans: readonly Span[], t: number | undefined): number {
  if (t === undefined) return spans.length - 1;
  const i = spans.findIndex(([, b]) => b > t);
  return i < 0 ? spans.length - 1 : i;
}

/** Groups of up to 3 words and 18 characters. */
export function groupShortsWords(chunk: string): string[] {
  const out: string[] = [];
  let joriy: string[] = [];
  for (const soz of chunk.split(/\s+/).filter((s) => s !== '')) {
    const sinov = [...joriy, soz].join(' ');
    if (joriy.length > 0 && (joriy.length >= 3 || [...sinov].length > 18)) {
      out.push(joriy.join(' '));
      joriy = [soz];
    } else joriy.push(soz);
  }
  if (joriy.length > 0) out.push(joriy.join(' '));
  return out;
}

interface Chunk {
  matn: string;
  span: Span;
  paydo: number;
}

function currentChunk(g: ElementGirdisi): Chunk | null {
  const lines = g.matn.split(/\r\n|\r|\n/).map((s) => s.trim());
  const times = decodeChunkTimes(g.sozlama[chunkTimesKey]);
  const L = g.davomiylik > 0 ? g.davomiylik : 0;
  if (times.length === 0) {
    const matn = lines.find((s) => s !== '');
    return matn === undefined ? null : { matn, span: [0, L], paydo: 1 };
  }
  const { indeks, paydo } = chunkAtTime(times, g.vaqt);
  if (indeks === null || indeks >= lines.length || lines[indeks] === '') return null;
  return { matn: lines[indeks]!, span: times[indeks]!, paydo };
}

function draw(ctx: Kontekst, g: ElementGirdisi): void {
  const chunk = currentChunk(g);
  if (!chunk) return;
  const { eni: W, boyi: H } = g;
  const band = quizSubtitleBox(W, H);
  const theme = quizThemeOf(g.sozlama);
  const uslub = selectSettingValue(g.sozlama, SUBTITR_USLUB_TANLOVI);
  const look = lookOf(uslub, theme);
  const kattalik = readElementParam(SUBTITR_KATTALIK, g.sozlama);
  const t = g.vaqt;
  const fade = t === undefined ? 1 : Math.min(clamp01(t / 150), g.davomiylik > 0 ? clamp01((g.davomiylik - t) / 150) : 1);
  if (fade <= 0) return;
  ctx.save();
  ctx.globalAlpha *= fade;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.lineJoin = 'round';

  if (uslub === 'shorts') {
    const guruhlar = groupShortsWords(chunk.matn);
    const spans = guruhlar.length > 0 ? groupSpans(guruhlar, chunk.span) : [];
    const i = spanIndexAt(spans, t);
    const matn = (guruhlar[i] ?? '').toLocaleUpperCase();
    let size = 1.55 * band.px * kattalik;
    ctx.font = oswald(700, size);
    const eni = ctx.measureText(matn).width;
    if (eni > 0.96 * band.eni) size *= (0.96 * band.eni) / eni;
    const pop = t === undefined ? 1 : clamp01((t - (spans[i]?.[0] ?? 0)) / 220);
    const k = 0.6 + 0.4 * easeOutBack(pop);
    ctx.translate(W / 2, band.cy);
    ctx.scale(k, k);
    ctx.font = oswald(700, size);
    ctx.lineWidth = 0.2 * size;
    ctx.strokeStyle = '#000000';
    ctx.strokeText(matn, 0, 0);
    ctx.fillStyle = '#ffd83d';
    ctx.fillText(matn, 0, 0);
    ctx.restore();
    return;
  }

  const gs = band.px * kattalik;
  const matn = uslub === 'lenta' ? chunk.matn.toLocaleUpperCase() : chunk.matn;
  const font = look.font(700, gs);
  ctx.font = font;
  const satrlar = wrapTextLines(ctx as MatnOlchagich, matn, band.eni - 1.6 * gs, 2);
  const widest = Math.max(...satrlar.map((s) => ctx.measureText(s).width));
  const bw = widest + 1.4 * gs;
  const bh = satrlar.length * 1.28 * gs + 0.7 * gs;
  const x = (W - bw) / 2;
  const y = band.cy - bh / 2;
  const wordStyle = uslub === 'karaoke' || uslub === 'karaokeQuti' || uslub === 'karaokeKatta' || uslub === 'sozmaSoz';
  if (!wordStyle) ctx.globalAlpha *= 0.35 + 0.65 * easeOutCubic(chunk.paydo);
  if (uslub === 'lenta') {
    ctx.translate(W / 2, band.cy);
    ctx.rotate((-2 * Math.PI) / 180);
    ctx.translate(-W / 2, -band.cy);
    ctx.save();
    ctx.shadowColor = 'rgba(0, 0, 0, 0.35)';
    ctx.shadowBlur = 0.4 * gs;
    ctx.shadowOffsetY = 0.15 * gs;
    const ext = 0.35 * bh;
    ctx.beginPath();
    ctx.moveTo(x - ext / 2, y);
    ctx.lineTo(x + bw + ext / 2, y);
    ctx.lineTo(x + bw, y + bh);
    ctx.lineTo(x, y + bh);
    ctx.closePath();
    ctx.fillStyle = look.quti!;
    ctx.fill();
    ctx.restore();
  } else if (look.quti) {
    roundedRectPath(ctx, x, y, bw, bh, 0.45 * gs);
    ctx.fillStyle = look.quti;
    ctx.fill();
    if (look.chet) {
      ctx.lineWidth = 0.08 * gs;
      ctx.strokeStyle = look.chet;
      ctx.stroke();
    }
  }
  const y0 = band.cy - ((satrlar.length - 1) * 1.28 * gs) / 2;
  if (!wordStyle) {
    satrlar.forEach((s, i) => {
      const ly = y0 + i * 1.28 * gs;
      if (uslub === 'neon') {
        ctx.save();
        ctx.shadowColor = '#00e5ff';
        ctx.shadowBlur = 0.9 * gs;
        ctx.fillStyle = '#ffffff';
        ctx.fillText(s, W / 2, ly);
        ctx.shadowColor = '#ffffff';
        ctx.shadowBlur = 0.35 * gs;
        ctx.fillText(s, W / 2, ly);
        ctx.restore();
        return;
      }
      if (look.kontur) {
        ctx.lineWidth = 0.2 * gs;
        ctx.strokeStyle = look.kontur;
        ctx.strokeText(s, W / 2, ly);
      }
      ctx.fillStyle = look.matn;
      ctx.fillText(s, W / 2, ly);
    });
    ctx.restore();
    return;
  }
  // Word styles: the words laid out along their lines, the spoken one marked.
  const spans = wordSpansByWeight(matn, chunk.span);
  const spoken = t === undefined ? spans.length - 1 : spans.findIndex(([a, b]) => a <= t && t < b);
  let n = 0;
  ctx.textAlign = 'left';
  satrlar.forEach((s, i) => {
    const ly = y0 + i * 1.28 * gs;
    const words = s.split(' ');
    const total = ctx.measureText(s).width;
    let wx = (W - total) / 2;
    const space = ctx.measureText(' ').width;
    for (const w of words) {
      const ww = ctx.measureText(w).width;
      const k = n;
      const aytildi = spoken >= 0 ? k < spoken : t !== undefined && spans[k] !== undefined && t >= spans[k]![1];
      const hozir = k === spoken;
      ctx.save();
      let colour = look.matn;
      if (uslub === 'karaoke') {
        if (hozir) colour = '#ffd83d';
        else if (!aytildi) ctx.globalAlpha *= 0.55;
      } else if (uslub === 'karaokeQuti' && hozir) {
        ctx.fillStyle = theme.urgu;
        roundedRectPath(ctx, wx - 0.12 * gs, ly - 0.62 * gs, ww + 0.24 * gs, 1.24 * gs, 0.25 * gs);
        ctx.fill();
        colour = theme.urguMatn;
      } else if (uslub === 'karaokeKatta' && hozir) {
        colour = '#ffd83d';
        ctx.translate(wx + ww / 2, ly);
        ctx.scale(1.18, 1.18);
        ctx.translate(-(wx + ww / 2), -ly);
      } else if (uslub === 'sozmaSoz') {
        const start = spans[k]?.[0] ?? 0;
        if (t !== undefined && t < start) {
          ctx.restore();
          wx += ww + space;
          n++;
          continue;
        }
        const pop = t === undefined ? 1 : clamp01((t - start) / 200);
        const sc = 0.5 + 0.5 * easeOutBack(pop);
        ctx.translate(wx + ww / 2, ly);
        ctx.scale(sc, sc);
        ctx.translate(-(wx + ww / 2), -ly);
      }
      if (look.kontur && !(uslub === 'karaokeQuti' && hozir)) {
        ctx.lineWidth = 0.2 * gs;
        ctx.strokeStyle = look.kontur;
        ctx.strokeText(w, wx, ly);
      }
      ctx.fillStyle = colour;
      ctx.fillText(w, wx, ly);
      ctx.restore();
      wx += ww + space;
      n++;
    }
  });
  ctx.restore();
}

/** Each shorts group timed by the reading weight of its words. */
function groupSpans(guruhlar: string[], span: Span): Span[] {
  const words = wordSpansByWeight(guruhlar.join(' '), span);
  const out: Span[] = [];
  let k = 0;
  for (const gr of guruhlar) {
    const n = gr.split(' ').length;
    out.push([words[k]![0], words[k + n - 1]![1]]);
    k += n;
  }
  return out;
}

const yozuv: YozuvElementi = {
  id: 'quiz-subtitr',
  tur: 'yozuv',
  guruh: 'quiz',
  nom: uiText('qzg.subtitr'),
  tartib: 103,
  sozlamalar: [SUBTITR_KATTALIK],
  tanlovlar: [SUBTITR_USLUB_TANLOVI, quizThemeSetting],
  chegarasiz: true,
  izoh: uiText('qzg.subtitrIzoh'),
  quti: (_ctx, g) => {
    const b = quizSubtitleBox(g.eni, g.boyi);
    return { x: (g.eni - b.eni) / 2, y: b.cy - b.boyi / 2, eni: b.eni, boyi: b.boyi };
  },
  chiz: draw,
};

export default yozuv;
