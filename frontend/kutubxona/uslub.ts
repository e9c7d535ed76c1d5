// Drawing styles (`uslublar.json`): the user's own styles laid over one of the built-in bases.
import { cutText, isRecord, newStyleId, oneOf, readListDoc, sameName, upsertById, firstOfEachId } from './qiymat';

export const stylesVersion = 1;

export const styleBaseIds = ['tarix', 'doska', 'yangiliklar', 'qorakino', 'marker'] as const;
export const lineKinds = ['tekis', 'qolda', 'bor', 'marker', 'yangilik', 'ingichka'] as const;
export const styleAnimations = ['chizish', 'yorishish', 'puls', 'yoq'] as const;
export const frameFilters = ['sepiya', 'oqqora', 'iliq', 'sovuq', 'kontrast', 'toyingan', 'pastel', 'kino', 'vinyetka', 'dona'] as const;

export type StyleBaseId = (typeof styleBaseIds)[number];

export interface VisualStyle {
  id: string;
  nom: string;
  asos: StyleBaseId;
  chiziq: (typeof lineKinds)[number];
  rang: string;
  urgu: string;
  qalinlik: number;
  animatsiya: (typeof styleAnimations)[number];
  kadrFiltr: (typeof frameFilters)[number] | null;
  shrift: string | null;
}

/**
 * What the normaliser needs of the built-in library: each base's own values and the text font ids.
 * The built-in catalogue supplies it.
 */
export interface StyleCatalogue {
  bases: Readonly<Record<StyleBaseId, Omit<VisualStyle, 'id' | 'nom' | 'asos'>>>;
  fontIds: readonly string[];
}

const userStyleId = /^o-[a-z0-9-]{1,40}$/;

export function isUserStyleId(id: unknown): id is string {
  return typeof id === 'string' && userStyleId.test(id);
}

const isFrameFilter = (f: unknown): f is VisualStyle['kadrFiltr'] & string =>
  typeof f === 'string' && (frameFilters as readonly string[]).includes(f);

const colour = /^#[0-9a-fA-F]{6}$/;

export function normalizeStyle(value: unknown, catalogue: StyleCatalogue): VisualStyle {
  const v = isRecord(value) ? value : {};
  const id = isUserStyleId(v.id) ? v.id : newStyleId();
  const asos = oneOf(v.asos, styleBaseIds, 'marker');
  const base = catalogue.bases[asos];
  const pickColour = (c: unknown, fallback: string) => (typeof c === 'string' && colour.test(c) ? c.toLowerCase() : fallback);
  return {
    id,
    nom: cutText(v.nom, 40) || id,
    asos,
    chiziq: oneOf(v.chiziq, lineKinds, base.chiziq),
    rang: pickColour(v.rang, base.rang),
    urgu: pickColour(v.urgu, base.urgu),
    qalinlik: base.qalinlik,
    animatsiya: oneOf(v.animatsiya, styleAnimations, base.animatsiya),
    kadrFiltr: v.kadrFiltr === null ? null : isFrameFilter(v.kadrFiltr) ? v.kadrFiltr : base.kadrFiltr,
    shrift: v.shrift === null ? null : typeof v.shrift === 'string' && catalogue.fontIds.includes(v.shrift) ? v.shrift : base.shrift,
  };
}

export function newStyle(catalogue: StyleCatalogue, asos: StyleBaseId = 'marker'): VisualStyle {
  const style = normalizeStyle({ asos }, catalogue);
  return { ...style, nom: '' };
}

export function normalizeStylesDoc(stored: unknown, catalogue: StyleCatalogue): { uslublar: VisualStyle[]; yangiroq: boolean } {
  const { list, newer } = readListDoc(stored, 'uslublar', stylesVersion);
  return { uslublar: firstOfEachId(list.filter(isRecord).map((s) => normalizeStyle(s, catalogue))), yangiroq: newer };
}

export function stylesDoc(uslublar: readonly VisualStyle[]): { versiya: number; uslublar: VisualStyle[] } {
  return { versiya: stylesVersion, uslublar: uslublar.map((s) => ({ ...s })) };
}

export function upsertStyle(list: readonly VisualStyle[], value: unknown, catalogue: StyleCatalogue): VisualStyle[] {
  return upsertById(list, normalizeStyle(value, catalogue));
}

/** `all` holds the built-in styles as well as the user's. */
export function checkStyleName(style: VisualStyle, all: readonly VisualStyle[]): string | null {
  if (style.nom.trim() === '') return 'uslub.nomKerak';
  if (all.some((s) => s.id !== style.id && sameName(s.nom, style.nom))) return 'uslub.nomBand';
  return null;
}

/** A copy under a new id named "<name> <suffix>" (cut to 37), numbered while the name is taken. */
export function copyStyle(style: VisualStyle, all: readonly VisualStyle[], suffix: string): VisualStyle {
  const base = Array.from(`${style.nom} ${suffix}`).slice(0, 37).join('');
  const taken = (name: string) => all.some((s) => sameName(s.nom, name));
  let nom = base;
  for (let n = 2; taken(nom); n++) nom = `${base} ${n}`;
  return { ...style, id: newStyleId(), nom };
}
