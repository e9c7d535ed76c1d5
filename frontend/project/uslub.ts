// Drawing styles as the project document holds them: the five built-in styles, the reading of a
// stored style copy, and the style fields that styled text and shape clips carry in `sozlama`.
import { cutChars, isRecord } from './qiymat';
import type { SettingsPatch, VisualStyle } from './turlar';

export const builtinStyles: readonly VisualStyle[] = [
  { id: 'tarix', nom: 'Tarix kitobi', asos: 'tarix', chiziq: 'qolda', rang: '#5b2d14', urgu: '#8b1e1e', qalinlik: 1, animatsiya: 'chizish', kadrFiltr: 'sepiya', shrift: 'garamond' },
  { id: 'doska', nom: 'Doska', asos: 'doska', chiziq: 'bor', rang: '#f6f3ea', urgu: '#ffe36e', qalinlik: 1.3, animatsiya: 'chizish', kadrFiltr: null, shrift: 'cabin' },
  { id: 'yangiliklar', nom: 'Yangiliklar', asos: 'yangiliklar', chiziq: 'yangilik', rang: '#e01b24', urgu: '#ffffff', qalinlik: 1.2, animatsiya: 'puls', kadrFiltr: null, shrift: 'oswald' },
  { id: 'qorakino', nom: 'Qora kino', asos: 'qorakino', chiziq: 'ingichka', rang: '#ffffff', urgu: '#ffffff', qalinlik: 0.55, animatsiya: 'yorishish', kadrFiltr: 'oqqora', shrift: 'courier' },
  { id: 'marker', nom: "Marker-qog'oz", asos: 'marker', chiziq: 'marker', rang: '#111111', urgu: '#ffd400', qalinlik: 1, animatsiya: 'chizish', kadrFiltr: null, shrift: 'marker' },
];

const lineKinds = ['tekis', 'qolda', 'bor', 'marker', 'yangilik', 'ingichka'];
const animations = ['chizish', 'yorishish', 'puls', 'yoq'];
const frameFilters = ['sepiya', 'oqqora', 'iliq', 'sovuq', 'kontrast', 'toyingan', 'pastel', 'kino', 'vinyetka', 'dona'];
const fontIds = ['garamond', 'cabin', 'oswald', 'courier', 'marker'];
const ownStyleId = /^o-[a-z0-9-]{1,40}$/;
const colour = /^#[0-9a-fA-F]{6}$/;

function builtinStyle(id: string): VisualStyle | undefined {
  return builtinStyles.find((u) => u.id === id);
}

/** A user style's fields read over its base style, which supplies every default. */
export function normalizeOwnStyle(qiymat: Record<string, unknown>, id: string): VisualStyle {
  const asos = builtinStyle(typeof qiymat.asos === 'string' ? qiymat.asos : '') ?? builtinStyle('marker')!;
  const tanlov = (q: unknown, royxat: string[], standart: string) => (typeof q === 'string' && royxat.includes(q) ? q : standart);
  const rang = (q: unknown, standart: string) => (typeof q === 'string' && colour.test(q) ? q.toLowerCase() : standart);
  const nom = typeof qiymat.nom === 'string' ? cutChars(qiymat.nom.trim(), 40) : '';
  return {
    id,
    nom: nom === '' ? id : nom,
    asos: asos.id,
    chiziq: tanlov(qiymat.chiziq, lineKinds, asos.chiziq),
    rang: rang(qiymat.rang, asos.rang),
    urgu: rang(qiymat.urgu, asos.urgu),
    qalinlik: asos.qalinlik,
    animatsiya: tanlov(qiymat.animatsiya, animations, asos.animatsiya),
    kadrFiltr: qiymat.kadrFiltr === null ? null : tanlov(qiymat.kadrFiltr, frameFilters, asos.kadrFiltr ?? '') || null,
    shrift: qiymat.shrift === null ? null : tanlov(qiymat.shrift, fontIds, asos.shrift ?? '') || null,
  };
}

/** The project's `uslub`: a built-in id reads as that built-in style, an own style id as the normalised style, else null. */
export function readProjectStyle(qiymat: unknown): VisualStyle | null {
  if (!isRecord(qiymat)) return null;
  const q = qiymat;
  if (typeof q.id !== 'string') return null;
  const tayyor = builtinStyle(q.id);
  if (tayyor) return { ...tayyor };
  return ownStyleId.test(q.id) ? normalizeOwnStyle(q, q.id) : null;
}

export function isBuiltinStyle(uslub: VisualStyle): boolean {
  return !uslub.id.startsWith('o-');
}

/**
 * The style fields written into a styled clip's settings; a null field removes its key. A built-in
 * style writes only its id, since the compositor knows the rest.
 */
export function styleSettingsOf(uslub: VisualStyle | null): SettingsPatch {
  const bosh: SettingsPatch = {
    uslub: null, asos: null, uslubNom: null, chiziq: null, uslubRang: null, urgu: null, animatsiya: null, shrift: null, filtrTavsiya: null,
  };
  if (uslub === null) return bosh;
  if (isBuiltinStyle(uslub)) return { ...bosh, uslub: uslub.id };
  return {
    uslub: uslub.id,
    asos: uslub.asos,
    uslubNom: uslub.nom,
    chiziq: uslub.chiziq,
    uslubRang: uslub.rang,
    urgu: uslub.urgu,
    animatsiya: uslub.animatsiya,
    shrift: uslub.shrift ?? 'yoq',
    filtrTavsiya: uslub.kadrFiltr ?? 'yoq',
  };
}
