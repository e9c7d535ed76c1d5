/// <reference types="vite/client" />
// The built-in characters, the templates each kind serves, the genres' default main characters and
// the character cards.
import { genreTemplates } from './janrlar';
import { type CharacterKind, type RecurringCharacter, characterKinds } from './personaj';
import { characterRows } from './personajlar/royxat';
import { type DerivedVariant, splitVariantId, variantIdSuffix } from './variantlar';

const sameDesign = '; exactly the same design in every scene.';

export const builtinCharacters: readonly RecurringCharacter[] = characterRows.map(([id, tur, nom, rol, qulf]) => ({
  id,
  nom,
  rol,
  tur,
  qulf: qulf + sameDesign,
  referensNomi: `P-${id}-ref`,
}));

const kattaBoshGenres = ['tarixiy', 'ilmiy', 'biznes', 'sivilizatsiya', 'sirli', 'psixologiya'];

const variantKinds: Readonly<Partial<Record<CharacterKind, DerivedVariant>>> = { uch3d: 'uch3d', blok: 'blok', stiker: 'stiker', zombi: 'zombi' };

/** The built-in template ids a character kind serves. */
export function kindTemplates(kind: CharacterKind): string[] {
  if (kind === 'stickman') return ['stickman'];
  if (kind === 'kattaBosh') return [...kattaBoshGenres];
  const variant = variantKinds[kind];
  return variant ? genreTemplates.map((t) => t.id + variantIdSuffix[variant]) : [];
}

/** Whether a template id is on some kind's list; characters of any kind suit a template that is not. */
export function isKindTemplate(templateId: string): boolean {
  return characterKinds.some((k) => kindTemplates(k).includes(templateId));
}

/** The kind of character a template draws: the kind whose list has it, else cartoon. */
export function templateCharacterKind(templateId: string): CharacterKind {
  return characterKinds.find((k) => kindTemplates(k).includes(templateId)) ?? 'cartoon';
}

const genreDefaults: Readonly<Record<string, string>> = {
  stickman: 'kozoynakli',
  tarixiy: 'plashli',
  ilmiy: 'olim',
  biznes: 'biznesmen',
  sivilizatsiya: 'patli',
  sirli: 'detektiv',
  psixologiya: 'xudili',
};

const blockAndThreeD = ['stickman', 'tarixiy', 'ilmiy', 'biznes'];
const stickerDefaults: Readonly<Record<string, string>> = {
  tarixiy: 'stiker-sallali',
  sivilizatsiya: 'stiker-patli',
  sirli: 'stiker-detektiv',
  psixologiya: 'stiker-xudili',
  stickman: 'stiker-kozoynakli',
  ilmiy: 'stiker-olim',
  biznes: 'stiker-biznesmen',
};
const zombieDefaults: Readonly<Record<string, string>> = {
  tarixiy: 'zombi-plashli',
  sivilizatsiya: 'zombi-patli',
  sirli: 'zombi-detektiv',
  psixologiya: 'zombi-xudili',
  stickman: 'zombi-kozoynakli',
  ilmiy: 'zombi-olim',
  biznes: 'zombi-biznesmen',
};

/** The default main character of a built-in template or one of its looks, or null. */
export function defaultCharacterByGenre(templateId: string): string | null {
  const split = splitVariantId(templateId);
  if (!split) return genreDefaults[templateId] ?? null;
  const { base, variant } = split;
  switch (variant) {
    case 'uch3d':
      return blockAndThreeD.includes(base) ? `uch-${genreDefaults[base]}` : null;
    case 'blok':
      return blockAndThreeD.includes(base) ? `blok-${genreDefaults[base]}` : null;
    case 'stiker':
      return stickerDefaults[base] ?? null;
    case 'zombi':
      return zombieDefaults[base] ?? null;
  }
}

const defaultIds = new Set<string>(
  genreTemplates.flatMap((t) => [t.id, ...Object.values(variantIdSuffix).map((s) => t.id + s)]).map(defaultCharacterByGenre).filter((id) => id !== null),
);

/** Whether the character is the default main character of some genre or genre look. */
export function isGenreDefaultCharacter(id: string): boolean {
  return defaultIds.has(id);
}

/** The templates (ids) whose default main character this is. */
export function genresOfDefaultCharacter(id: string): string[] {
  return genreTemplates
    .flatMap((t) => [t.id, ...Object.values(variantIdSuffix).map((s) => t.id + s)])
    .filter((tid) => defaultCharacterByGenre(tid) === id);
}

/** The kind of a built-in or user character, or null when neither list has it. */
export function characterKindOf(id: string, userList: readonly RecurringCharacter[] = []): CharacterKind | null {
  return (builtinCharacters.find((c) => c.id === id) ?? userList.find((c) => c.id === id))?.tur ?? null;
}

const pictures = import.meta.glob('./personajlar/rasm/*.svg', { eager: true, query: '?url', import: 'default' }) as Record<string, string>;

/** The address of a built-in character's sample picture, or null. */
export function characterPicture(id: string): string | null {
  return pictures[`./personajlar/rasm/${id}.svg`] ?? null;
}

const kindBackgrounds: Readonly<Record<CharacterKind, string>> = {
  stickman: 'linear-gradient(160deg, #7fb7b0, #4f8f88)',
  kattaBosh: 'linear-gradient(160deg, #f2d9a6, #d9a45f)',
  cartoon: 'linear-gradient(160deg, #f7c6c0, #e0837a)',
  uch3d: 'linear-gradient(160deg, #a9c8f5, #5b86d6)',
  blok: 'linear-gradient(160deg, #b8e08a, #6aa84f)',
  stiker: 'linear-gradient(160deg, #f7ead2, #e6c79a)',
  zombi: 'linear-gradient(160deg, #8f7bb8, #4b3b6e)',
};

export interface CharacterCard {
  /** The kind's background (a CSS image). */
  fon: string;
  /** The kind, whose icon the screen shows. */
  tur: CharacterKind;
  /** The sample picture's address; user characters have none. */
  rasm: string | null;
}

export function characterCard(id: string, kind: CharacterKind): CharacterCard {
  return { fon: kindBackgrounds[kind], tur: kind, rasm: characterPicture(id) };
}
