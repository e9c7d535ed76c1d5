// Text on the frame: the clip's text settings and colours, line layout with wrapping, the appear
// animations, and which word is being spoken.
import type { ElementGirdisi, MatnQolipi, Quti } from '../elementTurlari';
import { adaptApostrophes, findFont, fontForWeight, type StyleFont } from '../shriftlar';
import { clamp, roundedRectPath, type Kontekst, type MatnOlchagich } from './asos';
import { resolveProjectStyle } from './uslub';

type Sozlama = Record<string, string | number>;

export const textAppearances = ['sekin', 'sakrash', 'pastdan', 'yozuv', 'kattalashib'] as const;
export type Paydo = (typeof textAppearances)[number];

const hexColour = /^#[0-9a-fA-F]{6}$/;

function colourSetting(sozlama: Sozlama, kalit: string): string | null {
  const q = sozlama[kalit];
  return typeof q === 'string' && hexColour.test(q) ? q.toLowerCase() : null;
}

function unitSetting(sozlama: Sozlama, kalit: string, standart: number): number {
  const q = sozlama[kalit];
  return typeof q === 'number' && Number.isFinite(q) ? clamp(q) : standart;
}

export interface TextColors {
  matn: string | null;
  chegara: string | null;
  fon: { rang: string; shaffof: number } | null;
  soya: number;
  paydo: Paydo | null;
}

export function readTextColors(sozlama: Sozlama | undefined): TextColors {
  const s = sozlama ?? {};
  const fon = colourSetting(s, 'fon');
  const paydo = s.paydo;
  return {
    matn: colourSetting(s, 'matnRang'),
    chegara: colourSetting(s, 'chegaraRang'),
    fon: fon === null ? null : { rang: fon, shaffof: unitSetting(s, 'fonShaffof', 0.7) },
    soya: unitSetting(s, 'soya', 0),
    paydo: typeof paydo === 'string' && (textAppearances as readonly string[]).includes(paydo) ? (paydo as Paydo) : null,
  };
}

export const textSliders = {
  olcham: { min: 0.5, max: 2, qadam: 0.05 },
  balandlik: { min: 0.02, max: 0.95, qadam: 0.01 },
  kenglik: { min: 0.4, max: 1, qadam: 0.01 },
  chegara: { min: 0, max: 2, qadam: 0.05 },
} as const;

export type TextSlider = keyof typeof textSliders;

/** A finite number clamped to the slider's range, else unset. */
export function readTextSetting(sozlama: Sozlama | undefined, kalit: TextSlider): number | undefined {
  const q = sozlama?.[kalit];
  if (typeof q !== 'number' || !Number.isFinite(q)) return undefined;
  const { min, max } = textSliders[kalit];
  return clamp(q, min, max);
}

/** The outline thickness factor of a clip (1 when unset). */
export function outlineFactor(sozlama: Sozlama | undefined): number {
  return readTextSetting(sozlama, 'chegara') ?? 1;
}

/** "#rrggbb" and an opacity as a canvas colour; the opacity rounded to three decimals. */
export function hexToRgba(hex: string, shaffof: number): string {
  const n = Number.parseInt(hex.slice(1, 7), 16);
  const a = Math.round(clamp(shaffof) * 1000) / 1000;
  return `rgba(${(n >> 16) & 255}, ${(n >> 8) & 255}, ${n & 255}, ${a})`;
}

const segmenter: { segment(s: string): Iterable<{ segment: string }> } | null =
  typeof Intl !== 'undefined' && 'Segmenter' in Intl ? new Intl.Segmenter(undefined, { granularity: 'grapheme' }) : null;

/** User-perceived characters: grapheme clusters where the platform can segment, else code points. */
export function graphemes(matn: string): string[] {
  return segmenter ? Array.from(segmenter.segment(matn), (s) => s.segment) : [...matn];
}

export interface Appearance {
  alfa: number;
  olcham: number;
  /** Downward offset as a share of the frame height. */
  siljish: number;
  /** Draw only this many graphemes; null for the whole text. */
  kesish: number | null;
}

const neutral: Appearance = { alfa: 1, olcham: 1, siljish: 0, kesish: null };

export function textAppearance(girdi: Pick<ElementGirdisi, 'matn' | 'sozlama' | 'vaqt'>): Appearance {
  const paydo = readTextColors(girdi.sozlama).paydo;
  if (paydo === null || girdi.vaqt === undefined) return neutral;
  if (paydo === 'yozuv') {
    const soni = graphemes(girdi.matn).length;
    const n = clamp(girdi.vaqt / clamp(soni * 40, 300, 1200));
    return n >= 1 ? neutral : { ...neutral, kesish: Math.floor(soni * n) };
  }
  const n = clamp(girdi.vaqt / 300);
  if (n >= 1) return neutral;
  const r = 1 - (1 - n) ** 3;
  switch (paydo) {
    case 'sekin':
      return { ...neutral, alfa: n };
    case 'pastdan':
      return { ...neutral, alfa: Math.min(1, 1.5 * n), siljish: 0.06 * (1 - r) };
    case 'kattalashib':
      return { ...neutral, alfa: Math.min(1, 2 * n), olcham: 1 + 0.6 * (1 - r) };
    case 'sakrash':
      return { ...neutral, alfa: Math.min(1, 2 * n), olcham: 0.6 + 0.4 * (1 + 2.70158 * (n - 1) ** 3 + 1.70158 * (n - 1) ** 2) };
  }
}

// ---- Words ----

export function splitWords(matn: string): string[] {
  return matn.split(/\s+/).filter((s) => s !== '');
}

/** The word whose time has come (the last at or before `ms`; 0 before the first); none without matching times. */
export function spokenWordIndex(matn: string, vaqtlar: readonly number[] | undefined, ms: number): number | null {
  if (!vaqtlar || vaqtlar.length === 0 || vaqtlar.length !== splitWords(matn).length) return null;
  let faol = 0;
  vaqtlar.forEach((v, i) => {
    if (v <= ms) faol = i;
  });
  return faol;
}

/** The word at a fraction of the text, by letter counts. */
export function wordIndexAt(matn: string, ulush: number): number {
  const sozlar = splitWords(matn);
  const uzunlik = sozlar.map((s) => [...s].length);
  const jami = uzunlik.reduce((a, b) => a + b, 0);
  let yigindi = 0;
  for (let i = 0; i < sozlar.length; i++) {
    yigindi += uzunlik[i];
    if (yigindi > ulush * jami) return i;
  }
  return Math.max(0, sozlar.length - 1);
}

const rtlLetter = /[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF]/u;
const anyLetter = /\p{L}/u;

/** Right to left when the first letter is Hebrew or Arabic. */
export function isRightToLeft(matn: string): boolean {
  for (const ch of matn) {
    if (rtlLetter.test(ch)) return true;
    if (anyLetter.test(ch)) return false;
  }
  return false;
}

/** Where each word of a line starts, measured as whole prefixes so kerning and spaces come out as drawn. */
export function measureWordOffsets(olch: (s: string) => number, sozlar: readonly string[], boshX: number, rtl: boolean): number[] {
  const oldingi = (i: number) => (i === 0 ? '' : sozlar.slice(0, i).join(' ') + ' ');
  if (!rtl) return sozlar.map((_, i) => boshX + olch(oldingi(i)));
  const hammasi = olch(sozlar.join(' '));
  return sozlar.map((s, i) => boshX + hammasi - olch(oldingi(i)) - olch(s));
}

// ---- Layout ----

/**
 * Greedy wrapping: paragraphs at line breaks, words added while the line fits; a word that does not
 * fit starts a new line, and a single word wider than the width stands alone.
 */
export function wrapTextToWidth(ctx: MatnOlchagich, matn: string, kenglik: number): string[] {
  const qatorlar: string[] = [];
  for (const paragraf of matn.split(/\r\n|\r|\n/)) {
    const sozlar = splitWords(paragraf);
    if (sozlar.length === 0) {
      qatorlar.push('');
      continue;
    }
    let qator = sozlar[0];
    for (const soz of sozlar.slice(1)) {
      const sinov = `${qator} ${soz}`;
      if (ctx.measureText(sinov).width <= kenglik) qator = sinov;
      else {
        qatorlar.push(qator);
        qator = soz;
      }
    }
    qatorlar.push(qator);
  }
  return qatorlar;
}

export interface TextLayout {
  hajm: number;
  oraliq: number;
  qatorlar: string[];
  /** First baseline. */
  y0: number;
  quti: Quti;
  /** The canvas font text the lines are measured and drawn with. */
  shrift: string;
  /** The text as laid out (apostrophes adapted, upper-cased when asked). */
  matn: string;
}

/** The font a text clip is drawn in: its own choice, else the project style's; none draws in Arial. */
export function textFontOf(sozlama: Sozlama | undefined): StyleFont | undefined {
  const oz = sozlama?.matnShrift;
  return findFont(typeof oz === 'string' ? oz : undefined) ?? findFont(resolveProjectStyle(sozlama)?.shrift);
}

export function canvasFont(font: StyleFont | undefined, vazn: number, hajm: number): string {
  if (!font) return `${vazn} ${hajm}px Arial, sans-serif`;
  const f = fontForWeight(font, vazn);
  return `${f.kursiv}${f.vazn} ${hajm}px ${f.oila}`;
}

/** The text as a style draws it: apostrophes for the font, upper case with the Uzbek rules when asked. */
export function preparedText(matn: string, sozlama: Sozlama | undefined, font: StyleFont | undefined): string {
  const moslangan = font ? adaptApostrophes(matn, font) : matn;
  return sozlama?.kattaHarf === 1 ? moslangan.toLocaleUpperCase('uz') : moslangan;
}

/** Lays the text out by a template; `oila` replaces the clip's font (the emoji element draws in emoji fonts). */
export function layoutTextElement(ctx: MatnOlchagich, girdi: ElementGirdisi, qolip: MatnQolipi, oila?: string): TextLayout {
  const { eni: W, boyi: H, sozlama } = girdi;
  const o = readTextSetting(sozlama, 'olcham');
  const b = readTextSetting(sozlama, 'balandlik');
  const k = readTextSetting(sozlama, 'kenglik');
  const hajm = Math.round(Math.min(H * qolip.boyi, W * qolip.eni) * (o ?? 1));
  const ulush = H > W && qolip.pastTor !== undefined ? qolip.pastTor : qolip.past;
  let oxirgi = b === undefined ? H * ulush : H * (1 - b);
  const font = oila === undefined ? textFontOf(sozlama) : undefined;
  const shrift = oila === undefined ? canvasFont(font, qolip.vazn, hajm) : `${qolip.vazn} ${hajm}px ${oila}`;
  const matn = preparedText(girdi.matn, sozlama, font);
  ctx.font = shrift;
  const qatorlar = wrapTextToWidth(ctx, matn, W * (k ?? qolip.kenglik));
  const oraliq = 1.2 * hajm;
  const eng = Math.max(0, ...qatorlar.map((q) => ctx.measureText(q).width));
  if (o !== undefined || b !== undefined || k !== undefined) {
    const chet = 0.3 * hajm;
    const past = oxirgi + 0.25 * hajm;
    if (past > H - chet) oxirgi -= past - (H - chet);
    const tepa = oxirgi - (qatorlar.length - 1) * oraliq - 0.85 * hajm;
    if (tepa < chet) oxirgi += chet - tepa;
  }
  const y0 = oxirgi - (qatorlar.length - 1) * oraliq;
  const quti = { x: W / 2 - eng / 2, y: y0 - 0.85 * hajm, eni: eng, boyi: oxirgi + 0.25 * hajm - (y0 - 0.85 * hajm) };
  return { hajm, oraliq, qatorlar, y0, quti, shrift, matn };
}

/** A box grown by a margin on every side. */
export function growBox(q: Quti, chet: number): Quti {
  return { x: q.x - chet, y: q.y - chet, eni: q.eni + 2 * chet, boyi: q.boyi + 2 * chet };
}

/** Centred lines, each stroked (when the outline factor is above 0) and then filled. */
export function drawTextLines(ctx: Kontekst, layout: TextLayout, W: number, toldirish: string, chegara: number, chegaraRang = '#000000'): void {
  ctx.font = layout.shrift;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'alphabetic';
  ctx.lineJoin = 'round';
  if (chegara > 0) {
    ctx.lineWidth = layout.hajm * chegara;
    ctx.strokeStyle = chegaraRang;
  }
  ctx.fillStyle = toldirish;
  layout.qatorlar.forEach((qator, i) => {
    const y = layout.y0 + i * layout.oraliq;
    if (chegara > 0) ctx.strokeText(qator, W / 2, y);
    ctx.fillText(qator, W / 2, y);
  });
}

/** A rounded box behind the lines, 0.4 × size beyond them. */
export function drawTextBackground(ctx: Kontekst, layout: TextLayout, rang: string, shaffof: number): void {
  const q = growBox(layout.quti, 0.4 * layout.hajm);
  roundedRectPath(ctx, q.x, q.y, q.eni, q.boyi, 0.3 * layout.hajm);
  ctx.fillStyle = hexToRgba(rang, shaffof);
  ctx.fill();
}
