// The story cast: recurring characters standing in for the plan's people, their looks in the
// picture prompts, and which characters suit a template.
import { type RecurringCharacter, findCharacter } from './personaj';
import {
  builtinCharacters,
  defaultCharacterByGenre,
  isGenreDefaultCharacter,
  isKindTemplate,
  kindTemplates,
} from './tayyorPersonajlar';

export const castRoles = ['MAIN', 'A', 'B'] as const;
export type CastRole = (typeof castRoles)[number];

export interface StoryCastEntry {
  rol: CastRole;
  personajId: string;
  /** The story person's name. */
  ism: string;
}

/** A cast entry with its character's locked look. */
export interface CastLook {
  rol: string;
  ism: string;
  qulf: string;
  referensNomi: string;
}

/** One of the plan's recurring people. */
export interface PlanPerson {
  ism: string;
  tasvir?: string;
  jins?: 'erkak' | 'ayol';
  yosh?: 'bola' | 'yosh' | 'katta' | 'keksa';
}

export interface Look {
  jins: 'erkak' | 'ayol' | null;
  yosh: 'bola' | 'katta' | 'keksa' | null;
}

// A term is matched anywhere in the text; "=term" only as a whole word. A whole Cyrillic term is a
// stem, so it may be followed by an ending.
const notLetter = '(?<![\\p{L}\\p{N}])';
const termPatterns = new Map<string, RegExp>();

function termPattern(term: string): RegExp {
  let re = termPatterns.get(term);
  if (!re) {
    const whole = term.startsWith('=');
    const word = (whole ? term.slice(1) : term).replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    const stem = /[\u0400-\u04ff]/.test(word);
    re = new RegExp(whole ? `${notLetter}${word}${stem ? '' : '(?![\\p{L}\\p{N}])'}` : word, 'u');
    termPatterns.set(term, re);
  }
  return re;
}

const hasAny = (text: string, terms: readonly string[]) => terms.some((t) => termPattern(t).test(text));
const whole = (...words: string[]) => words.map((w) => `=${w}`);

/** A character's gender and age read from its locked look. */
export function guessCharacterLook(qulf: string): Look {
  const t = qulf.toLowerCase();
  let jins: Look['jins'] = null;
  if (hasAny(t, [...whole('woman', 'girl', 'grandmother', 'bun', 'dress'), 'braid', 'ponytail', 'headscarf'])) jins = 'ayol';
  else if (hasAny(t, [...whole('man', 'boy', 'grandfather'), 'beard', 'stubble'])) jins = 'erkak';
  let yosh: Look['yosh'] = 'katta';
  if (hasAny(t, [...whole('child', 'kid'), 'ten-year-old', 'smaller stick figure'])) yosh = 'bola';
  else if (hasAny(t, ['grandfather', 'grandmother', 'elderly', 'white beard', 'hunched'])) yosh = 'keksa';
  return { jins, yosh };
}

const femaleWords = whole(
  'she', 'her', 'hers', 'woman', 'women', 'girl', 'wife', 'mother', 'mom', 'sister', 'daughter', 'queen', 'princess', 'lady',
  'grandmother', 'granny', 'widow', 'actress', 'waitress', 'ayol', 'qiz', 'opa', 'singil', 'ona', 'buvi', 'kampir', 'kelin', 'momo',
  'женщин', 'девушк', 'бабушк',
);
const maleWords = whole(
  'he', 'him', 'his', 'man', 'men', 'boy', 'husband', 'father', 'dad', 'brother', 'son', 'king', 'prince', 'lord', 'grandfather',
  'grandpa', 'widower', 'erkak', 'yigit', 'ota', 'aka', 'uka', 'bobo', 'chol', 'мужчин', 'парень', 'дедушк',
);
const childWords = whole('child', 'children', 'kid', 'kids', 'boy', 'toddler', 'schoolboy', 'schoolgirl', 'little girl', 'bola', 'ребен', 'мальчик');
const oldWords = whole('old', 'elderly', 'aged', 'grandfather', 'grandmother', 'grandpa', 'granny', 'widow', 'keksa', 'chol', 'bobo', 'buvi', 'kampir', 'momo', 'старик', 'бабушк', 'дедушк');

/** A plan person's gender and age: the plan's own when given, else read from the name and description. */
export function guessPersonLook(person: PlanPerson): Look {
  const t = `${person.ism ?? ''} ${person.tasvir ?? ''}`.toLowerCase();
  let jins: Look['jins'] = person.jins ?? null;
  if (!jins) {
    const female = hasAny(t, femaleWords);
    const male = hasAny(t, maleWords);
    jins = female && !male ? 'ayol' : male && !female ? 'erkak' : null;
  }
  let yosh: Look['yosh'] = null;
  if (person.yosh) yosh = person.yosh === 'yosh' ? 'katta' : person.yosh;
  else if (hasAny(t, childWords)) yosh = 'bola';
  else if (hasAny(t, oldWords)) yosh = 'keksa';
  return { jins, yosh };
}

/** Keyword rules that name the characters fitting a person, first match first. */
const castRules: readonly (readonly [readonly string[], readonly string[]])[] = [
  [['grandm', 'granny', 'old woman', 'elderly woman', 'buvi', 'kampir', 'momo', 'бабушк'], ['blok-buvi', 'uch-buvi', 'buvi', 'stk-bobo']],
  [['grandf', 'grandpa', 'old man', 'elderly', '=old', 'bobo', '=chol', 'keksa', 'дедушк', 'старик', '=dede'], ['blok-bobo', 'uch-bobo', 'bobo', 'stk-bobo']],
  [['child', 'kid', 'little', '=boy', 'bola', "o'g'il", 'ogil', '=son', 'ukasi', 'мальчик', 'ребен', 'çocuk'], ['blok-bola', 'uch-bola', 'stk-bola', 'talaba']],
  [['student', 'pupil', 'talaba', "o'quvchi", 'oquvchi', 'студент', 'öğrenci'], ['blok-qiz', 'uch-qiz', 'talaba', 'kb-qiz', 'stk-qiz']],
  [['doctor', 'nurse', 'physician', 'shifokor', 'vrach', 'hamshira', 'врач', 'doktor'], ['shifokor']],
  [['teacher', 'professor', "o'qituvchi", 'oqituvchi', 'ustoz', 'domla', 'учител', 'öğretmen'], ['oqituvchi']],
  [['detective', 'investigat', 'inspector', 'detektiv', 'tergovchi', 'детектив', 'dedektif'], ['detektiv']],
  [['traveler', 'traveller', 'explorer', 'tourist', 'sayyoh', 'sayohatchi', 'путешеств', 'gezgin'], ['blok-plashli', 'uch-plashli', 'sayohatchi', 'plashli']],
  [['scientist', 'researcher', 'engineer', 'olim', 'muhandis', 'учён', 'ученый', 'bilim insan'], ['blok-olim', 'uch-olim', 'olim']],
  [['business', 'entrepreneur', 'boss', 'manager', 'ceo', 'tadbirkor', 'rahbar', 'бизнес', 'girişim'], ['blok-biznesmen', 'uch-biznesmen', 'biznesmen']],
  [
    ['girl', 'woman', 'wife', 'mother', 'sister', 'daughter', ...whole('her', 'she', 'qiz', 'opa', 'ona', 'kız', 'ayol', 'singil', 'xotin', 'kelin', 'девушк', 'женщин', 'kadın')],
    ['blok-qiz', 'uch-qiz', 'qiz', 'kb-qiz', 'stk-qiz'],
  ],
  [
    whole('man', 'guy', 'he', 'his', 'aka', 'ota', 'adam', 'husband', 'father', 'brother', 'yigit', 'erkak', 'парень', 'мужчин', 'erkek'),
    ['blok-yigit', 'uch-yigit', 'yigit', 'sayohatchi', 'kozoynakli'],
  ],
];

function compatible(person: Look, character: Look): boolean {
  if ((person.yosh === 'bola') !== (character.yosh === 'bola')) return false;
  if (character.yosh === 'keksa' && person.yosh !== null && person.yosh !== 'keksa') return false;
  if (person.jins === 'ayol' && character.jins !== 'ayol') return false;
  if (person.jins === 'erkak' && character.jins === 'ayol') return false;
  return true;
}

/** The character that best stands in for a person among the free ones, or null. */
export function pickCharacter(person: PlanPerson, free: readonly RecurringCharacter[]): RecurringCharacter | null {
  const look = guessPersonLook(person);
  const candidates = free.filter((c) => compatible(look, guessCharacterLook(c.qulf)));
  if (candidates.length === 0) return null;
  const text = `${person.ism ?? ''} ${person.tasvir ?? ''}`.toLowerCase();
  for (const [terms, ids] of castRules) {
    if (!hasAny(text, terms)) continue;
    const id = ids.find((i) => candidates.some((c) => c.id === i));
    if (id) return candidates.find((c) => c.id === id)!;
  }
  const age = look.yosh ?? 'katta';
  let best = candidates[0];
  let bestScore = -1;
  for (const c of candidates) {
    const cl = guessCharacterLook(c.qulf);
    const score = (look.jins !== null && look.jins === cl.jins ? 4 : 0) + (cl.yosh === age ? 2 : 0) + (isGenreDefaultCharacter(c.id) ? 0 : 1);
    if (score > bestScore) {
      best = c;
      bestScore = score;
    }
  }
  return best;
}

/** The characters usable with a template: all of them for a template no kind serves. */
export function charactersOfKind(characters: readonly RecurringCharacter[], templateId: string): RecurringCharacter[] {
  if (!isKindTemplate(templateId)) return [...characters];
  return characters.filter((c) => kindTemplates(c.tur).includes(templateId));
}

/** The usable characters with the genre's default main character first. */
export function charactersForGenre(characters: readonly RecurringCharacter[], templateId: string): RecurringCharacter[] {
  const usable = charactersOfKind(characters, templateId);
  const main = defaultCharacterByGenre(templateId);
  const at = usable.findIndex((c) => c.id === main);
  if (at <= 0) return usable;
  return [usable[at], ...usable.slice(0, at), ...usable.slice(at + 1)];
}

/** The cast a chosen main character gives: none for no choice, the genre's default or an unknown id. */
export function mainCastFor(characterId: string, templateId: string, characters: readonly RecurringCharacter[]): StoryCastEntry[] {
  if (characterId === '' || characterId === defaultCharacterByGenre(templateId)) return [];
  if (!characters.some((c) => c.id === characterId)) return [];
  return [{ rol: 'MAIN', personajId: characterId, ism: '' }];
}

/**
 * The story cast filled from the plan's people. A cast the user already set (anything but one unnamed
 * MAIN entry) is kept; `characters` are those usable with the template.
 */
export function castFromStory(
  current: readonly StoryCastEntry[],
  plan: { personajlar?: readonly PlanPerson[] } | null | undefined,
  templateId: string,
  characters: readonly RecurringCharacter[],
): StoryCastEntry[] {
  const loneMain = current.length === 1 && current[0].rol === 'MAIN' && current[0].ism.trim() === '';
  if (current.length > 0 && !loneMain) return [...current];
  const people = plan?.personajlar ?? [];
  if (people.length === 0) return [...current];
  const result: StoryCastEntry[] = [];
  const used = new Set<string>();
  const mainId = loneMain ? current[0].personajId : defaultCharacterByGenre(templateId);
  if (mainId && characters.some((c) => c.id === mainId)) {
    result.push({ rol: 'MAIN', personajId: mainId, ism: '' });
    used.add(mainId);
  }
  for (const person of people) {
    const rol = castRoles.find((r) => !result.some((e) => e.rol === r));
    if (!rol) break;
    const picked = pickCharacter(person, characters.filter((c) => !used.has(c.id)));
    if (!picked) continue;
    result.push({ rol, personajId: picked.id, ism: person.ism });
    used.add(picked.id);
  }
  return result.length === 0 ? [...current] : result;
}

/** The cast entries whose character has a locked look, with that look. */
export function castWithLockedLooks(cast: readonly StoryCastEntry[], userCharacters: readonly RecurringCharacter[]): CastLook[] {
  return cast.flatMap((entry) => {
    const character = findCharacter(entry.personajId, userCharacters, builtinCharacters);
    const qulf = character?.qulf.trim() ?? '';
    if (!character || qulf === '') return [];
    return [{ rol: entry.rol, ism: entry.ism, qulf, referensNomi: character.referensNomi }];
  });
}

const inPicture = (roles: readonly string[], cast: readonly CastLook[]) => cast.filter((c) => roles.includes(c.rol)).slice(0, 2);

/** The CHARACTERS block for the roles in a picture (at most two entries), or the empty text. */
export function charactersCastBlock(roles: readonly string[], cast: readonly CastLook[]): string {
  const shown = inPicture(roles, cast);
  const label = (c: CastLook) => (c.ism.trim() !== '' ? `${c.rol} (${c.ism.trim()})` : c.rol);
  if (shown.length === 0) return '';
  if (shown.length === 1) return `CHARACTERS: ${label(shown[0])} — ${shown[0].qulf}`;
  return ['CHARACTERS:', ...shown.map((c) => `- ${label(c)} — ${c.qulf}`)].join('\n');
}

/** A reference name fit for a prompt: no brackets, commas or line breaks, single blanks, 80 at most. */
export function cleanReferenceName(text: string): string {
  const clean = text.replace(/[()[\]{}<>,\r\n]/g, ' ').replace(/\s+/g, ' ').trim();
  return Array.from(clean).slice(0, 80).join('').trim();
}

/** The distinct cleaned reference names of the characters in a picture (at most two). */
export function uniqueReferenceNames(roles: readonly string[], cast: readonly CastLook[]): string[] {
  const names: string[] = [];
  for (const c of inPicture(roles, cast)) {
    const name = cleanReferenceName(c.referensNomi);
    if (name !== '' && !names.some((n) => n.toLowerCase() === name.toLowerCase())) names.push(name);
  }
  return names;
}
