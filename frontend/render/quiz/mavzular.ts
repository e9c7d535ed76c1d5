// The quiz screen themes: every colour of the question card, timer, badge, intro, background and
// subtitles, and the theme setting that each quiz element carries.
import type { ElementTanlovi } from '../elementTurlari';
import { findFont, fallbackFamily, fontForWeight, type StyleFont } from '../shriftlar';

export interface QuizTheme {
  id: string;
  /** uiText key of the name. */
  nom: string;
  panel: string;
  panelChet: string;
  matn: string;
  xira: string;
  variantFon: string;
  variantChet: string;
  harfFon: string;
  harfMatn: string;
  urgu: string;
  urguMatn: string;
  togri: string;
  togriMatn: string;
  xavf: string;
  fonA: string;
  fonB: string;
  naqsh: string;
  /** Font id, or null for the default font. */
  shrift: string | null;
  radius: number;
  nur: boolean;
}

type Row = [string, string, string, string, string, string, string, string, string, string, string, string, string, string, string, string, string, string | null, number, boolean];

const rows: Row[] = [
  ['klassik', 'rgba(18, 28, 74, 0.92)', 'rgba(255, 255, 255, 0.14)', '#ffffff', '#b9c3ff', 'rgba(255, 255, 255, 0.1)', 'rgba(255, 255, 255, 0.22)', '#ffcc29', '#14183a', '#ffcc29', '#14183a', '#2ecc71', '#ffffff', '#ff4d4f', '#1b2a8a', '#0b1033', 'rgba(255, 255, 255, 0.07)', 'oswald', 0.5, false],
  ['neon', 'rgba(8, 6, 22, 0.9)', '#ff2bd6', '#ffffff', '#9ef3ff', 'rgba(0, 240, 255, 0.07)', '#00e5ff', '#ff2bd6', '#ffffff', '#00e5ff', '#06051a', '#39ff88', '#03140a', '#ff3355', '#1a0638', '#030212', 'rgba(255, 43, 214, 0.12)', 'oswald', 0.35, true],
  ['qogoz', 'rgba(247, 238, 214, 0.97)', '#6b4f2a', '#2b2118', '#6b5a44', 'rgba(107, 79, 42, 0.08)', 'rgba(107, 79, 42, 0.45)', '#c0392b', '#fff8ea', '#c0392b', '#fff8ea', '#2e8b57', '#fff8ea', '#c0392b', '#efe2c2', '#cdb88c', 'rgba(107, 79, 42, 0.1)', 'garamond', 0.2, false],
  ['noir', 'rgba(10, 10, 10, 0.93)', '#d4af37', '#f2efe6', '#b8ad8a', 'rgba(212, 175, 55, 0.08)', 'rgba(212, 175, 55, 0.5)', '#d4af37', '#0a0a0a', '#d4af37', '#0a0a0a', '#2a9d8f', '#ffffff', '#e63946', '#262626', '#050505', 'rgba(212, 175, 55, 0.08)', 'oswald', 0.12, false],
  ['bolalar', 'rgba(255, 255, 255, 0.96)', '#ff8a3d', '#2d2a6e', '#6b68b0', '#fff4d6', '#ffc24b', '#ff6b6b', '#ffffff', '#ff8a3d', '#ffffff', '#4cc76a', '#ffffff', '#ff4757', '#7ad3ff', '#b18cff', 'rgba(255, 255, 255, 0.22)', null, 0.9, false],
  ['konfet', 'rgba(255, 255, 255, 0.96)', '#ffd43b', '#2a0f5c', '#6c4fb0', '#f3ecff', '#c9b3ff', '#7b2ff7', '#ffffff', '#ffd43b', '#2a0f5c', '#22c55e', '#ffffff', '#ff3b6b', '#8b3dff', '#4c11c9', 'rgba(255, 255, 255, 0.12)', 'oswald', 0.8, false],
  ['komiks', 'rgba(255, 251, 235, 0.98)', '#111111', '#111111', '#4b4b4b', '#ffffff', '#111111', '#e63946', '#ffffff', '#ffcc00', '#111111', '#1fae5b', '#ffffff', '#e63946', '#ffcc00', '#ff8a00', 'rgba(17, 17, 17, 0.14)', 'marker', 0.25, false],
  ['minimal', 'rgba(255, 255, 255, 0.95)', 'rgba(0, 0, 0, 0.08)', '#111111', '#5f6368', '#f3f4f6', 'rgba(0, 0, 0, 0.1)', '#111111', '#ffffff', '#2563eb', '#ffffff', '#16a34a', '#ffffff', '#dc2626', '#f5f7fb', '#dde3ee', 'rgba(37, 99, 235, 0.08)', null, 0.3, false],
];

export const quizThemes: readonly QuizTheme[] = rows.map(
  ([id, panel, panelChet, matn, xira, variantFon, variantChet, harfFon, harfMatn, urgu, urguMatn, togri, togriMatn, xavf, fonA, fonB, naqsh, shrift, radius, nur]) => ({
    id, nom: `qzg.mavzu.${id}`, panel, panelChet, matn, xira, variantFon, variantChet, harfFon, harfMatn, urgu, urguMatn, togri, togriMatn, xavf, fonA, fonB, naqsh, shrift, radius, nur,
  }),
);

/** The choice every quiz element carries. */
export const quizThemeSetting: ElementTanlovi = {
  kalit: 'quizMavzu',
  nom: 'qzg.mavzu',
  variantlar: quizThemes.map((t) => ({ id: t.id, nom: t.nom })),
};

type Sozlama = Readonly<Record<string, string | number>>;

/** The stored value when it is one of the options, else the first option's id. */
export function selectSettingValue(sozlama: Sozlama | undefined, tanlov: ElementTanlovi): string {
  const v = sozlama?.[tanlov.kalit];
  return typeof v === 'string' && tanlov.variantlar.some((o) => o.id === v) ? v : tanlov.variantlar[0]!.id;
}

export function quizThemeOf(sozlama: Sozlama | undefined): QuizTheme {
  const id = selectSettingValue(sozlama, quizThemeSetting);
  return quizThemes.find((t) => t.id === id)!;
}

export interface QuizFont {
  shrift: StyleFont | undefined;
  /** Canvas font text for a weight and size. */
  font(vazn: number, hajm: number): string;
}

export function quizFontFor(id: string | null | undefined): QuizFont {
  const shrift = findFont(id);
  return {
    shrift,
    font(vazn, hajm) {
      const px = Math.max(1, Math.round(hajm));
      if (!shrift) return `${vazn} ${px}px ${fallbackFamily}`;
      const f = fontForWeight(shrift, vazn);
      return `${f.kursiv}${f.vazn} ${px}px ${f.oila}`;
    },
  };
}
