// Small drawing and timing helpers shared by the quiz elements, the quiz montage and the studio's
// previews: the question-card text, word wrapping, progress and easing, glow, the subtitle band,
// the diagonal stripes of the backgrounds, and the option reading spans and subtitle chunk times
// kept in clip settings.
import type { Kontekst, MatnOlchagich } from '../kompozitor/asos';
import { adaptApostrophes, type StyleFont } from '../shriftlar';
import type { QuizTheme } from './mavzular';

export const cardOptionLetters = ['A', 'B', 'C', 'D'] as const;

/** Setting keys of quiz elements. */
export const subtitleFlagKey = 'subtitr';
export const readingSpansKey = 'oqish';
export const chunkTimesKey = 'vaqtlar';

export function clamp01(v: number, lo = 0, hi = 1): number {
  return v < lo ? lo : v > hi ? hi : v;
}

/** Progress of `t` from `a` to `b`; 1 without a time (still samples show every animation complete). */
export function phaseProgress(t: number | undefined, a: number, b: number): number {
  if (t === undefined) return 1;
  return clamp01((t - a) / Math.max(1, b - a));
}

export function easeOutCubic(x: number): number {
  return 1 - (1 - x) ** 3;
}

export function easeOutBack(x: number): number {
  return 1 + 2.70158 * (x - 1) ** 3 + 1.70158 * (x - 1) ** 2;
}

export function fixOkinaForFont(matn: string, font: StyleFont | undefined): string {
  return adaptApostrophes(matn, font);
}

type Ctx = { shadowColor: string; shadowBlur: number };

export function applyGlow(ctx: Ctx, theme: QuizTheme, rang: string, blur: number): void {
  if (!theme.nur) return;
  ctx.shadowColor = rang;
  ctx.shadowBlur = blur;
}

export function clearGlow(ctx: Ctx): void {
  ctx.shadowColor = 'rgba(0, 0, 0, 0)';
  ctx.shadowBlur = 0;
}

/**
 * Each input line wrapped by words to the width; empty lines skipped. Past `limit` lines the last
 * kept one loses characters until it fits with "…".
 */
export function wrapTextLines(ctx: MatnOlchagich, matn: string, kenglik: number, limit = 99): string[] {
  const out: string[] = [];
  for (const satr of matn.split(/\r\n|\r|\n/)) {
    const sozlar = satr.split(/\s+/).filter((s) => s !== '');
    if (sozlar.length === 0) continue;
    let joriy = '';
    for (const soz of sozlar) {
      const sinov = joriy === '' ? soz : `${joriy} ${soz}`;
      if (joriy !== '' && ctx.measureText(sinov).width > kenglik) {
        out.push(joriy);
        joriy = soz;
      } else joriy = sinov;
    }
    out.push(joriy);
  }
  if (out.length <= limit) return out;
  const kept = out.slice(0, limit);
  let oxirgi = [...kept[limit - 1]!];
  while (oxirgi.length > 0 && ctx.measureText(oxirgi.join('') + '…').width > kenglik) oxirgi = oxirgi.slice(0, -1);
  kept[limit - 1] = oxirgi.join('').trimEnd() + '…';
  return kept;
}

export interface QuestionCard {
  savol: string;
  variantlar: string[];
  javob: string;
}

const optionLine = /^\s*([A-Da-d])\s*[).:]\s?(.*)$/;

export function parseQuestionCard(matn: string): QuestionCard {
  const savol: string[] = [];
  const variantlar: string[] = [];
  let javob = '';
  for (const satr of matn.replace(/\r\n?/g, '\n').split('\n')) {
    const v = optionLine.exec(satr);
    if (v) {
      if (variantlar.length < 4) variantlar.push(v[2]!.trim());
      continue;
    }
    const t = satr.trim();
    if (t.startsWith('=')) {
      javob = t.slice(1).trim();
      continue;
    }
    if (t !== '' && variantlar.length === 0) savol.push(t);
  }
  return { savol: savol.join('\n'), variantlar, javob };
}

export function formatQuestionCard(savol: string, variantlar: readonly string[], javob?: string | null): string {
  const lines = [savol];
  if (variantlar.length >= 2) variantlar.slice(0, 4).forEach((o, i) => lines.push(`${cardOptionLetters[i]}) ${o}`));
  else if (javob) lines.push(`= ${javob}`);
  return lines.join('\n');
}

export interface SubtitleBox {
  px: number;
  cy: number;
  boyi: number;
  eni: number;
  /** Where a question card must end above the band. */
  kartaPast: number;
}

export function quizSubtitleBox(W: number, H: number): SubtitleBox {
  if (H > W) {
    const px = 0.95 * W * 0.042;
    return { px, cy: 0.84 * H, boyi: 3.4 * px, eni: 0.9 * W, kartaPast: 0.78 * H };
  }
  const px = 0.042 * H;
  return { px, cy: 0.915 * H, boyi: 3.4 * px, eni: 0.84 * W, kartaPast: 0.835 * H };
}

export function charReadWeight(c: string): number {
  if ('.!?…'.includes(c)) return 8;
  if ('—–;:'.includes(c)) return 5;
  if (c === ',') return 4;
  return 1;
}

export type Span = [number, number];

function decodePairs(matn: unknown, limit: number): Span[] {
  if (typeof matn !== 'string' || matn.trim() === '') return [];
  const out: Span[] = [];
  for (const juft of matn.split(',')) {
    const m = /^\s*(-?[\d.]+)\s*-\s*(-?[\d.]+)\s*$/.exec(juft);
    if (!m) continue;
    const a = Number(m[1]);
    const b = Number(m[2]);
    if (!Number.isFinite(a) || !Number.isFinite(b) || a < 0 || a >= b) continue;
    out.push([a, b]);
    if (out.length === limit) break;
  }
  return out;
}

const encodePairs = (pairs: readonly Span[]) => pairs.map(([a, b]) => `${Math.round(a)}-${Math.round(b)}`).join(',');

/** At most four valid option reading spans [from, to] ms. */
export function decodeOptionSpans(matn: unknown): Span[] {
  const out: Span[] = [];
  for (const s of decodePairs(matn, 4)) {
    if (out.length > 0 && s[0] < out[out.length - 1]![0]) break;
    out.push(s);
  }
  return out;
}
export const encodeOptionSpans = encodePairs;

/** 0 outside the span (120 ms ramp up before it, 250 ms fade after), 1 inside. */
export function optionHighlight(t: number | undefined, span: Span | undefined): number {
  if (t === undefined || !span) return 0;
  const [a, b] = span;
  if (t < a - 120 || t > b + 250) return 0;
  if (t < a) return (t - (a - 120)) / 120;
  if (t <= b) return 1;
  return 1 - (t - b) / 250;
}

export function decodeChunkTimes(matn: unknown): Span[] {
  return decodePairs(matn, Number.POSITIVE_INFINITY);
}
export const encodeChunkTimes = encodePairs;

export interface ChunkAt {
  /** Index of the chunk, or null. */
  indeks: number | null;
  paydo: number;
}

export function chunkAtTime(pairs: readonly Span[], t: number | undefined): ChunkAt {
  if (t === undefined) return { indeks: pairs.length > 0 ? 0 : null, paydo: 1 };
  const i = pairs.findIndex(([a, b]) => a <= t && t < b);
  if (i < 0) return { indeks: null, paydo: 0 };
  return { indeks: i, paydo: Math.min(1, (t - pairs[i]![0]) / 100) };
}

/** Diagonal stripes over W×H, one every `2t`, `lineWidth` thick, moved along by `shift`. */
export function strokeDiagonalStripes(ctx: Kontekst, W: number, H: number, t: number, lineWidth: number, shift: number): void {
  ctx.lineWidth = lineWidth;
  ctx.beginPath();
  for (let a = -H - 2 * t + shift; a < W + 2 * t; a += 2 * t) {
    ctx.moveTo(a, 0);
    ctx.lineTo(a + H, H);
  }
  ctx.stroke();
}
