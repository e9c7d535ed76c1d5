import { describe, expect, it } from 'vitest';
import { normalizeCharacter, type RecurringCharacter } from './personaj';
import {
  castFromStory,
  charactersCastBlock,
  charactersForGenre,
  charactersOfKind,
  cleanReferenceName,
  guessCharacterLook,
  guessPersonLook,
  mainCastFor,
  type PlanPerson,
  type StoryCastEntry,
  uniqueReferenceNames,
} from './qahramonlar';
import { builtinCharacters } from './tayyorPersonajlar';

const ids = (list: readonly { id: string }[]) => list.map((c) => c.id);
const own = (id: string, tur: string, qulf: string) => normalizeCharacter({ id, nom: id, tur, qulf })!;

describe('looks', () => {
  it.each([
    ['a woman with a ponytail', { jins: 'ayol', yosh: 'katta' }],
    ['a kind grandmother in a long dress', { jins: 'ayol', yosh: 'keksa' }],
    ['a tall man with a white beard', { jins: 'erkak', yosh: 'keksa' }],
    ['a ten-year-old in a hoodie', { jins: null, yosh: 'bola' }],
    ['a smaller stick figure with a bow', { jins: null, yosh: 'bola' }],
    ['a hunched figure in a bundle of rags, dressed in a mannequin suit', { jins: null, yosh: 'keksa' }],
  ])('character look of "%s"', (qulf, look) => {
    expect(guessCharacterLook(qulf)).toEqual(look);
  });

  it.each<[PlanPerson, object]>([
    [{ ism: 'Aziza', tasvir: 'She runs a bakery' }, { jins: 'ayol', yosh: null }],
    [{ ism: 'Sam', tasvir: 'he and his sister' }, { jins: null, yosh: null }],
    [{ ism: 'Тимур', tasvir: 'молодой парень' }, { jins: 'erkak', yosh: null }],
    [{ ism: 'Lola', tasvir: 'a little girl', jins: 'ayol' }, { jins: 'ayol', yosh: 'bola' }],
    [{ ism: 'Karim', tasvir: 'an old fisherman', yosh: 'yosh' }, { jins: null, yosh: 'katta' }],
    [{ ism: 'Karim', tasvir: 'an old fisherman' }, { jins: null, yosh: 'keksa' }],
    [{ ism: 'Bolder', tasvir: 'a shepherd' }, { jins: null, yosh: null }],
  ])('person look of %j', (person, look) => {
    expect(guessPersonLook(person)).toEqual(look);
  });
});

describe('characters for a template', () => {
  it('a kind serves its templates; a user template takes everyone', () => {
    expect(ids(charactersOfKind(builtinCharacters, 'stickman'))).toEqual(['kozoynakli', 'stk-qiz', 'stk-bola', 'stk-bobo']);
    expect(charactersOfKind(builtinCharacters, 'sirli--stiker')).toHaveLength(10);
    expect(charactersOfKind(builtinCharacters, 'o-mine')).toHaveLength(57);
    expect(charactersOfKind(builtinCharacters, 'tarixiy').every((c) => c.tur === 'kattaBosh')).toBe(true);
  });

  it('puts the genre default first', () => {
    expect(ids(charactersForGenre(builtinCharacters, 'psixologiya')).slice(0, 2)).toEqual(['xudili', 'plashli']);
    expect(ids(charactersForGenre(builtinCharacters, 'sirli--3d'))[0]).toBe('uch-kozoynakli');
  });

  it.each([
    ['', 'psixologiya', []],
    ['xudili', 'psixologiya', []],
    ['nobody', 'psixologiya', []],
    ['detektiv', 'psixologiya', [{ rol: 'MAIN', personajId: 'detektiv', ism: '' }]],
  ])('main cast of "%s" in %s', (id, template, cast) => {
    expect(mainCastFor(id, template, builtinCharacters)).toEqual(cast);
  });
});

describe('castFromStory', () => {
  const usable = (t: string) => charactersOfKind(builtinCharacters, t);
  const plan = (...personajlar: PlanPerson[]) => ({ personajlar });

  it('keeps a cast the user set and one without plan people', () => {
    const set: StoryCastEntry[] = [{ rol: 'MAIN', personajId: 'olim', ism: 'Ali' }];
    expect(castFromStory(set, plan({ ism: 'Vali' }), 'tarixiy', usable('tarixiy'))).toEqual(set);
    const lone: StoryCastEntry[] = [{ rol: 'MAIN', personajId: 'olim', ism: '' }];
    expect(castFromStory(lone, plan(), 'tarixiy', usable('tarixiy'))).toEqual(lone);
  });

  it('the genre hero stays MAIN and the people take A and B by keyword', () => {
    expect(castFromStory([], plan({ ism: 'Dr. Lee', tasvir: 'a nurse at the night shift' }, { ism: 'Gran', tasvir: 'his old grandmother' }, { ism: 'Extra' }), 'o-mine', builtinCharacters)).toEqual([
      { rol: 'MAIN', personajId: 'shifokor', ism: 'Dr. Lee' },
      { rol: 'A', personajId: 'blok-buvi', ism: 'Gran' },
      { rol: 'B', personajId: 'stk-qiz', ism: 'Extra' },
    ]);
    expect(castFromStory([], plan({ ism: 'Malika', tasvir: 'a student', jins: 'ayol' }), 'stickman', usable('stickman'))).toEqual([
      { rol: 'MAIN', personajId: 'kozoynakli', ism: '' },
      { rol: 'A', personajId: 'stk-qiz', ism: 'Malika' },
    ]);
  });

  it('a lone unnamed MAIN keeps its character', () => {
    expect(castFromStory([{ rol: 'MAIN', personajId: 'detektiv', ism: '' }], plan({ ism: 'Ann', tasvir: 'she is a detective too' }), 'psixologiya', usable('psixologiya'))).toEqual([
      { rol: 'MAIN', personajId: 'detektiv', ism: '' },
      { rol: 'A', personajId: 'kb-qiz', ism: 'Ann' },
    ]);
  });

  it('a nurse without the doctor among the usable characters falls to the score ranking', () => {
    const nurse = { ism: 'Rosa', tasvir: 'a nurse', jins: 'ayol' as const };
    expect(castFromStory([], plan(nurse), 'psixologiya', usable('psixologiya'))[1]).toEqual({ rol: 'A', personajId: 'kb-qiz', ism: 'Rosa' });
    const mine = [own('o-a', 'cartoon', 'a tall man with a beard'), own('o-b', 'cartoon', 'a woman in a red coat'), own('o-c', 'cartoon', 'a woman in green')];
    expect(castFromStory([], plan(nurse), 'o-x', mine)).toEqual([{ rol: 'MAIN', personajId: 'o-b', ism: 'Rosa' }]);
  });

  it('an incompatible person is skipped without taking a role', () => {
    const mine: RecurringCharacter[] = [own('o-a', 'cartoon', 'a man in a hat')];
    expect(castFromStory([], plan({ ism: 'Zara', tasvir: 'a girl', yosh: 'bola' }, { ism: 'Tom', tasvir: 'a man' }), 'o-x', mine)).toEqual([
      { rol: 'MAIN', personajId: 'o-a', ism: 'Tom' },
    ]);
    expect(castFromStory([], plan({ ism: 'Zara', tasvir: 'a girl', yosh: 'bola' }), 'o-x', mine)).toEqual([]);
  });
});

describe('cast blocks and reference names', () => {
  const cast = [
    { rol: 'MAIN', ism: '', qulf: 'look M', referensNomi: 'P-main-ref' },
    { rol: 'A', ism: 'Ann', qulf: 'look A', referensNomi: 'p-MAIN-ref' },
    { rol: 'B', ism: 'Bob', qulf: 'look B', referensNomi: 'P-(b),\nref' },
  ];

  it('one entry is one line, two are a list; at most two', () => {
    expect(charactersCastBlock(['A'], cast)).toBe('CHARACTERS: A (Ann) — look A');
    expect(charactersCastBlock(['B', 'A', 'MAIN'], cast)).toBe('CHARACTERS:\n- MAIN — look M\n- A (Ann) — look A');
    expect(charactersCastBlock(['C'], cast)).toBe('');
  });

  it('reference names are cleaned and distinct ignoring case', () => {
    expect(uniqueReferenceNames(['MAIN', 'A', 'B'], cast)).toEqual(['P-main-ref']);
    expect(uniqueReferenceNames(['B'], cast)).toEqual(['P- b ref']);
    expect(cleanReferenceName(`  [x]{y}<z> ${'w'.repeat(90)}`)).toBe(`x y z ${'w'.repeat(74)}`);
  });
});
