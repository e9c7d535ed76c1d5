// The five built-in drawing styles as the library lists them, the project's style fields read back,
// the styles' appear animation and the two frame filters of the built-in styles.
import { builtinStyles as projectBuiltinStyles, styleSettingsOf } from '../project/uslub';
import type { VisualStyle as ProjectStyle } from '../project/turlar';
import type { StyleBaseId, StyleCatalogue, VisualStyle } from './uslub';

export { styleSettingsOf };

/** The built-in styles; each is its own base. */
export const builtinStyles = projectBuiltinStyles as readonly VisualStyle[];

export const styleFontIds = ['garamond', 'cabin', 'oswald', 'courier', 'marker'] as const;

/** What the user-style normaliser needs: each base's values and the font ids. */
export const styleCatalogue: StyleCatalogue = {
  bases: Object.fromEntries(
    builtinStyles.map(({ id, nom: _n, asos: _a, ...rest }) => [id, rest]),
  ) as StyleCatalogue['bases'],
  fontIds: styleFontIds,
};

/** The CSS filter of each frame filter that the built-in styles use. */
export const frameFilterCss: Readonly<Record<string, string>> = {
  sepiya: 'sepia(0.8) contrast(1.05) brightness(0.97)',
  oqqora: 'grayscale(1) contrast(1.12)',
};

export function isBuiltinStyleId(id: string): id is StyleBaseId {
  return builtinStyles.some((s) => s.id === id);
}

/** A built-in style, else the user's style with that id, else null. */
export function findStyle(id: string, userStyles: readonly VisualStyle[]): VisualStyle | null {
  return builtinStyles.find((s) => s.id === id) ?? userStyles.find((s) => s.id === id) ?? null;
}

const lineKinds = ['tekis', 'qolda', 'bor', 'marker', 'yangilik', 'ingichka'];
const animations = ['chizish', 'yorishish', 'puls', 'yoq'];
const colour = /^#[0-9a-fA-F]{6}$/;

/**
 * The style of a clip from the fields the style choice wrote into its settings: a built-in id gives
 * that style; another id gives its base (by `asos`, else the first built-in) with the stored fields
 * laid over it where they are valid; no `uslub` gives none.
 */
export function resolveProjectStyle(sozlama: Record<string, string | number> | undefined): ProjectStyle | null {
  const id = sozlama?.uslub;
  if (typeof id !== 'string' || id === '') return null;
  const tayyor = projectBuiltinStyles.find((u) => u.id === id);
  if (tayyor) return tayyor;
  const s = sozlama as Record<string, string | number>;
  const asos = projectBuiltinStyles.find((u) => u.id === s.asos) ?? projectBuiltinStyles[0];
  const matn = (k: string) => (typeof s[k] === 'string' ? (s[k] as string) : undefined);
  const rang = (k: string, standart: string) => {
    const q = matn(k);
    return q !== undefined && colour.test(q) ? q.toLowerCase() : standart;
  };
  const tanlov = (k: string, royxat: string[], standart: string) => {
    const q = matn(k);
    return q !== undefined && royxat.includes(q) ? q : standart;
  };
  const yoqli = (k: string, standart: string | null) => {
    const q = matn(k);
    if (q === 'yoq') return null;
    return q !== undefined && q !== '' ? q : standart;
  };
  return {
    id,
    nom: matn('uslubNom') || asos.nom,
    asos: asos.id,
    chiziq: tanlov('chiziq', lineKinds, asos.chiziq),
    rang: rang('uslubRang', asos.rang),
    urgu: rang('urgu', asos.urgu),
    qalinlik: asos.qalinlik,
    animatsiya: tanlov('animatsiya', animations, asos.animatsiya),
    kadrFiltr: yoqli('filtrTavsiya', asos.kadrFiltr),
    shrift: yoqli('shrift', asos.shrift),
  };
}

const sameStyle = (a: ProjectStyle, b: ProjectStyle) =>
  a.nom === b.nom && a.asos === b.asos && a.chiziq === b.chiziq && a.rang === b.rang && a.urgu === b.urgu &&
  a.animatsiya === b.animatsiya && (a.kadrFiltr ?? null) === (b.kadrFiltr ?? null) && (a.shrift ?? null) === (b.shrift ?? null);

/** The stored user style when the project's copy of it differs from it, else null. */
export function styleIfChanged(projectStyle: ProjectStyle | null, userStyles: readonly VisualStyle[]): VisualStyle | null {
  if (!projectStyle || !projectStyle.id.startsWith('o-')) return null;
  const stored = userStyles.find((s) => s.id === projectStyle.id);
  return stored && !sameStyle(projectStyle, stored) ? stored : null;
}

export interface StyleAnimation {
  /** Drawn fraction. */
  chiz: number;
  alfa: number;
  olcham: number;
}

const clamp01 = (x: number) => (x < 0 ? 0 : x > 1 ? 1 : x);
const smoothstep = (p: number) => {
  const x = clamp01(p);
  return x * x * (3 - 2 * x);
};

/** The state of a style's appear animation `ms` after the element appeared; without a time it is finished. */
export function styleAnimationState(animatsiya: string | undefined, ms: number | undefined): StyleAnimation {
  if (ms === undefined) return { chiz: 1, alfa: 1, olcham: 1 };
  switch (animatsiya) {
    case 'chizish':
      return { chiz: smoothstep(ms / 650), alfa: 1, olcham: 1 };
    case 'yorishish':
      return { chiz: 1, alfa: smoothstep(ms / 500), olcham: 1 };
    case 'puls': {
      const p = clamp01(ms / 700);
      return { chiz: 1, alfa: Math.min(1, 4 * p), olcham: 1 + 0.25 * (1 - p) ** 2 * Math.cos(3 * Math.PI * p) };
    }
    default:
      return { chiz: 1, alfa: 1, olcham: 1 };
  }
}
