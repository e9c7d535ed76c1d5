// Recurring characters (`personajlar.json`): the user's own characters.
import { cutText, isRecord, newCharacterId, oneOf, readListDoc, sameName, upsertById, firstOfEachId } from './qiymat';

export const charactersVersion = 1;
export const characterLimit = 200;
export const characterKinds = ['stickman', 'kattaBosh', 'cartoon', 'uch3d', 'blok', 'stiker', 'zombi'] as const;

export type CharacterKind = (typeof characterKinds)[number];

export interface RecurringCharacter {
  id: string;
  nom: string;
  rol: string;
  tur: CharacterKind;
  qulf: string;
  referensNomi: string;
}

const defaultReference = (id: string) => Array.from(`P-${id}-ref`).slice(0, 80).join('');

/** The entry, or null when its id is not a user character's. */
export function normalizeCharacter(value: unknown): RecurringCharacter | null {
  if (!isRecord(value)) return null;
  const id = cutText(value.id, 60);
  if (!id.startsWith('o-')) return null;
  return {
    id,
    nom: cutText(value.nom, 60),
    rol: cutText(value.rol, 200),
    tur: oneOf(value.tur, characterKinds, 'cartoon'),
    qulf: cutText(value.qulf, 600),
    referensNomi: cutText(value.referensNomi, 80) || defaultReference(id),
  };
}

export function newCharacter(tur: CharacterKind = 'cartoon'): RecurringCharacter {
  const id = newCharacterId();
  return { id, nom: '', rol: '', tur, qulf: '', referensNomi: defaultReference(id) };
}

export function normalizeCharactersDoc(stored: unknown): { personajlar: RecurringCharacter[]; yangiroq: boolean } {
  const { list, newer } = readListDoc(stored, 'personajlar', charactersVersion);
  const personajlar = firstOfEachId(list.map(normalizeCharacter).filter((c) => c !== null));
  return { personajlar: personajlar.slice(0, characterLimit), yangiroq: newer };
}

export function charactersDoc(personajlar: readonly RecurringCharacter[]): { versiya: number; personajlar: RecurringCharacter[] } {
  return { versiya: charactersVersion, personajlar: personajlar.slice(0, characterLimit) };
}

export function upsertCharacter(list: readonly RecurringCharacter[], character: RecurringCharacter): RecurringCharacter[] {
  return upsertById(list, character);
}

/** `builtIn` are the shipped characters; names are unique across both lists; a full list takes no new one. */
export function checkCharacter(
  character: RecurringCharacter,
  userList: readonly RecurringCharacter[],
  builtIn: readonly RecurringCharacter[],
): string | null {
  if (character.nom.trim() === '') return 'personaj.nomKerak';
  if (character.qulf.trim() === '') return 'personaj.qulfKerak';
  const clash = (c: RecurringCharacter) => c.id !== character.id && sameName(c.nom, character.nom);
  if (builtIn.some(clash) || userList.some(clash)) return 'personaj.nomBand';
  if (userList.length >= characterLimit && !userList.some((c) => c.id === character.id)) return 'personaj.toliq';
  return null;
}

export function copyCharacter(character: RecurringCharacter, suffix: string, newId: string): RecurringCharacter {
  const nom = Array.from(`${character.nom} ${suffix}`).slice(0, 60).join('');
  return { ...character, id: newId, nom, referensNomi: defaultReference(newId) };
}

/** A reference name still at its default takes the character's name: "P-<slug>-ref". */
export function namedReference(character: RecurringCharacter): RecurringCharacter {
  if (character.referensNomi !== defaultReference(character.id)) return character;
  const slug = character.nom
    .toLowerCase()
    .replace(/['‘’ʻʼ`´]/g, '')
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, 40)
    .replace(/-+$/, '');
  if (slug === '') return character;
  return { ...character, referensNomi: `P-${slug}-ref` };
}

/** Built-in characters are searched first. */
export function findCharacter(
  id: string,
  userList: readonly RecurringCharacter[],
  builtIn: readonly RecurringCharacter[],
): RecurringCharacter | null {
  return builtIn.find((c) => c.id === id) ?? userList.find((c) => c.id === id) ?? null;
}
