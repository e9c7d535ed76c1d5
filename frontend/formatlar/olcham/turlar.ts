// Types and limits of the size-comparison document `aqlli/olcham.json`.

import type { CheckProblem, StoredCheck } from '../oqish';

export type SizeTypeId = 'maxluq' | 'dinozavr' | 'hayvon' | 'dengiz' | 'bino' | 'boshqa';
export type SizeMeasure = 'boy' | 'uzunlik' | 'diametr';
export type SizeSource = 'aniq' | 'taxminiy' | 'xayoliy';
export type SizeService = 'gemini' | 'chatgpt' | 'claude' | 'boshqa' | 'qolda';
export type SizeDirection = 'ongga' | 'chapga';
export type SizeStageBackground = 'osmon' | 'tuman' | 'studiya' | 'tun' | 'bulut';
export type SizeStageStyle = 'real' | 'soya';

export const sizeTypes: readonly SizeTypeId[] = ['maxluq', 'dinozavr', 'hayvon', 'dengiz', 'bino', 'boshqa'];
export const sizeMeasures: readonly SizeMeasure[] = ['boy', 'uzunlik', 'diametr'];
export const sizeSources: readonly SizeSource[] = ['aniq', 'taxminiy', 'xayoliy'];
export const sizeServices: readonly SizeService[] = ['gemini', 'chatgpt', 'claude', 'boshqa', 'qolda'];
export const sizeDirections: readonly SizeDirection[] = ['ongga', 'chapga'];
export const sizeSceneBackgrounds: readonly SizeStageBackground[] = ['osmon', 'tuman', 'studiya', 'tun', 'bulut'];
export const sizePictureLooks = ['real3d', 'multfilm3d', 'flat2d'] as const;
export const sizePictureBackgrounds = ['pushti', 'yashil', 'oq'] as const;
export const sizeCameraAngles = ['chorak', 'yon', 'old'] as const;

export type SizePictureBackground = (typeof sizePictureBackgrounds)[number];

export const sizeLimits = {
  soniMin: 5,
  soniMax: 100,
  soni: 15,
  saqlanadi: 110,
  koP: 60,
  qoshimcha: 5,
  mavzu: 1000,
  sarlavha: 120,
  outro: 300,
  nom: 80,
  izoh: 300,
  rasm: 500,
  muammo: 500,
  taklif: 500,
  iqtibos: 200,
  xulosa: 600,
  kamchiliklar: 80,
  javob: 60000,
  model: 100,
  olchamMin: 0.0001,
  olchamMax: 2e11,
  farq: 1e6,
  birXil: 0.03,
  raqamMax: 999,
  turishMin: 1500,
  turishMax: 8000,
  sezgirlik: 40,
  kesikMax: 20000,
  kesikManba: 100,
} as const;

export const sizeTimings = { kirish: 2500, turish: 2500, turishMin: 1500, turishMax: 8000, oxir: 3500 } as const;

export interface SizeSettings {
  tur: SizeTypeId;
  til: string;
  soni: number;
  xizmat: SizeService;
  model: string;
  qidiruv: boolean;
  tekshirAvto: boolean;
  uslub: (typeof sizePictureLooks)[number];
  fon: SizePictureBackground;
  korinish: (typeof sizeCameraAngles)[number];
  turish: number;
  sahnaFon: SizeStageBackground;
  diktor: boolean;
  musiqa: boolean;
  sfx: boolean;
  kayfiyat: string;
  rasmUsul: 'tizmor' | 'dastur';
  sahnaUslub: SizeStageStyle;
  kozlar: boolean;
  chizgich: boolean;
  yonalish: SizeDirection;
  ramka: boolean;
  bosqichlar: boolean;
  sir: boolean;
}

export interface SizeCutout {
  manba: string;
  sezgirlik: number;
  ichki: boolean;
  en: number;
  boy: number;
  soya: boolean;
}

export interface SizeObject {
  id: string;
  nom: string;
  olcham: number;
  olchov: SizeMeasure;
  izoh: string;
  rasm: string;
  manba: SizeSource;
  tasdiq: boolean;
  fon?: SizePictureBackground;
  kesik?: SizeCutout;
}

export interface SizeProblem extends CheckProblem {
  /** A size in metres the AI proposes. */
  olcham?: number;
}

export type SizeCheck = StoredCheck<SizeProblem>;

export interface SizeBrokenReply {
  qadam: 'royxat' | 'davom' | 'qoshimcha' | 'qayta' | 'tekshir';
  id: string | null;
  javob: string;
  muammo: { kod: 'bosh' | 'json' | 'obyektYoq' };
}

export interface SizeDoc {
  versiya: 1;
  mavzu: string;
  sarlavha: string;
  outro: string;
  sozlama: SizeSettings;
  obyektlar: SizeObject[];
  keyingi: number;
  tekshiruv: SizeCheck | null;
  buzuq: SizeBrokenReply | null;
}

const moodByType: Record<SizeTypeId, string> = {
  maxluq: 'dramatik',
  dinozavr: 'dramatik',
  hayvon: 'quvnoq',
  dengiz: 'sirli',
  bino: 'ilhomli',
  boshqa: 'ilhomli',
};

export function sizeMoodOf(tur: SizeTypeId): string {
  return moodByType[tur];
}

export function defaultMeasureOf(tur: SizeTypeId): SizeMeasure {
  return tur === 'dinozavr' || tur === 'dengiz' ? 'uzunlik' : 'boy';
}

export function isSizeType(v: unknown): v is SizeTypeId {
  return typeof v === 'string' && (sizeTypes as readonly string[]).includes(v);
}

/** Living types may have glowing eyes on silhouettes. */
export function isLivingSizeType(tur: SizeTypeId): boolean {
  return tur !== 'bino' && tur !== 'boshqa';
}

/** The number of an object id ("O07" -> 7), or null for an id of another shape. */
export function sizeObjectNumber(id: string): number | null {
  const m = /^O(\d{1,3})$/.exec(id);
  return m ? Number(m[1]) : null;
}

/** "O" and the number, at least two digits. */
export function sizeObjectId(n: number): string {
  return 'O' + String(n).padStart(2, '0');
}

/** A size in metres kept when finite and within the limits, else 0 (no size). */
export function cleanSize(v: unknown): number {
  if (typeof v !== 'number' || !Number.isFinite(v)) return 0;
  return v >= sizeLimits.olchamMin && v <= sizeLimits.olchamMax ? v : 0;
}
