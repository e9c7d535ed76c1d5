// The shapes of the element catalogue's records: text styles, motions, shapes, transitions and
// colour filters, and the catalogue that indexes them. Element modules and the compositor helpers
// they use import these types from here, apart from the registry that loads the modules.
import type { Kontekst, MatnOlchagich } from './kompozitor/asos';

export type ElementTuri = 'yozuv' | 'harakat' | 'shakl' | 'otish' | 'filtr';

/** A numeric parameter of an element, stored in the clip's settings under `kalit`. */
export interface ElementParametri {
  kalit: string;
  nom: string;
  min: number;
  max: number;
  qadam: number;
  standart: number;
  /** English id for AI prompts (filters only). */
  ai?: string;
}

/** A choice parameter, stored in the clip's settings under `kalit` as the variant id. */
export interface ElementTanlovi {
  kalit: string;
  nom: string;
  variantlar: { id: string; nom: string }[];
}

/** Text layout template: sizes are shares of the frame height and width (the smaller wins). */
export interface MatnQolipi {
  vazn: number;
  boyi: number;
  eni: number;
  past: number;
  pastTor?: number;
  kenglik: number;
}

/** A box in frame pixels. */
export interface Quti {
  x: number;
  y: number;
  eni: number;
  boyi: number;
}

/** What a text or shape element is drawn from; `vaqt` is absent in still samples (every animation complete). */
export interface ElementGirdisi {
  matn: string;
  eni: number;
  boyi: number;
  ulush: number;
  /** Index of the word being spoken, from the clip's word times; null when unknown. */
  faol: number | null;
  vaqt?: number;
  rang: string | null;
  sozlama: Record<string, string | number>;
  davomiylik: number;
}

/** Added to (`joyX`, `joyY`, `burilish`) or multiplied into (`olcham`) the keyframed transform. */
export interface HarakatDelta {
  joyX: number;
  joyY: number;
  olcham: number;
  burilish: number;
}

export interface OtishHolati {
  ulush: number;
  eni: number;
  boyi: number;
}

interface ElementAsosi {
  id: string;
  nom: string;
  tartib: number;
}

export interface YozuvElementi extends ElementAsosi {
  tur: 'yozuv';
  guruh?: 'quiz' | 'olcham';
  qolip?: MatnQolipi;
  sozlamalar?: ElementParametri[];
  tanlovlar?: ElementTanlovi[];
  kalitlar?: ('olcham' | 'balandlik' | 'kenglik')[];
  chegarasiz?: boolean;
  izoh?: string;
  quti(ctx: MatnOlchagich, girdi: ElementGirdisi): Quti;
  chiz(ctx: Kontekst, girdi: ElementGirdisi): void;
}

export interface ShaklElementi extends ElementAsosi {
  tur: 'shakl';
  guruh?: 'quiz' | 'olcham';
  rang: string;
  ovozlar?: string[];
  sozlamalar: ElementParametri[];
  tanlovlar?: ElementTanlovi[];
  quti(ctx: MatnOlchagich, girdi: ElementGirdisi): Quti;
  chiz(ctx: Kontekst, girdi: ElementGirdisi): void;
}

export interface HarakatElementi extends ElementAsosi {
  tur: 'harakat';
  toifa?: 'sokin' | 'urgu';
  hisob(ulush: number, kuch: number, davomiylik: number): HarakatDelta;
}

export interface OtishElementi extends ElementAsosi {
  tur: 'otish';
  toifa: 'yumshoq' | 'dinamik' | 'effektli';
  ovozlar: string[];
  /** Progress of the editor's still sample; 0.5 when absent. */
  namuna?: number;
  chiz(ctx: Kontekst, holat: OtishHolati, chizA: () => void, chizB: () => void): void;
}

export interface FiltrElementi extends ElementAsosi {
  tur: 'filtr';
  ai: string;
  sozlamalar: ElementParametri[];
  css(sozlama: Record<string, string | number>): string;
  /** Drawn over the picture's destination rectangle after the filter, at the frame time in ms. */
  qoplama?(ctx: Kontekst, quti: Quti, ms: number): void;
}

export type Element = YozuvElementi | ShaklElementi | HarakatElementi | OtishElementi | FiltrElementi;

export interface ElementKatalogi {
  yozuv: ReadonlyMap<string, YozuvElementi>;
  harakat: ReadonlyMap<string, HarakatElementi>;
  shakl: ReadonlyMap<string, ShaklElementi>;
  otish: ReadonlyMap<string, OtishElementi>;
  filtr: ReadonlyMap<string, FiltrElementi>;
  xatolar: string[];
}
