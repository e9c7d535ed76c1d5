import { describe, expect, it } from 'vitest';
import {
  charactersDoc,
  checkCharacter,
  copyCharacter,
  findCharacter,
  namedReference,
  newCharacter,
  normalizeCharacter,
  normalizeCharactersDoc,
  type RecurringCharacter,
} from './personaj';

const character = (v: Partial<RecurringCharacter>): RecurringCharacter => normalizeCharacter({ id: 'o-1', nom: 'Ali', qulf: 'red cap', ...v })!;

describe('normalizeCharacter', () => {
  it.each<[string, unknown, Partial<RecurringCharacter> | null]>([
    ['a full entry', { id: 'o-a', nom: 'Ali', rol: 'guide', tur: 'zombi', qulf: 'red cap', referensNomi: 'P-ali-ref' }, { id: 'o-a', nom: 'Ali', rol: 'guide', tur: 'zombi', qulf: 'red cap', referensNomi: 'P-ali-ref' }],
    ['an id with blanks', { id: '  o-a  ' }, { id: 'o-a', tur: 'cartoon', referensNomi: 'P-o-a-ref' }],
    ['an unknown kind', { id: 'o-a', tur: 'robot' }, { tur: 'cartoon' }],
    ['texts cut', { id: 'o-a', nom: 'n'.repeat(61), rol: 'r'.repeat(201), qulf: 'q'.repeat(601), referensNomi: 'f'.repeat(81) }, { nom: 'n'.repeat(60), rol: 'r'.repeat(200), qulf: 'q'.repeat(600), referensNomi: 'f'.repeat(80) }],
    ['a built-in id', { id: 'k-1' }, null],
    ['no id', { nom: 'Ali' }, null],
    ['not an object', 'o-1', null],
  ])('%s', (_name, value, expected) => {
    const c = normalizeCharacter(value);
    if (expected === null) expect(c).toBeNull();
    else expect(c).toMatchObject(expected);
  });

  it('cuts the id to 60 before the default reference name', () => {
    const id = `o-${'a'.repeat(70)}`;
    expect(normalizeCharacter({ id })).toMatchObject({ id: id.slice(0, 60), referensNomi: `P-${id.slice(0, 60)}-ref` });
  });

  it('starts a new character of a kind with the default reference', () => {
    const c = newCharacter('blok');
    expect(c).toEqual({ id: expect.stringMatching(/^o-[0-9a-z]+-[0-9a-z]{5}$/), nom: '', rol: '', qulf: '', tur: 'blok', referensNomi: `P-${c.id}-ref` });
    expect(newCharacter().tur).toBe('cartoon');
  });
});

describe('the characters document', () => {
  it('keeps the first 200 valid entries and drops others', () => {
    const entries = [{ id: 'k-1' }, ...Array.from({ length: 250 }, (_, i) => ({ id: `o-${i}`, nom: `P${i}` }))];
    const doc = normalizeCharactersDoc({ versiya: 1, personajlar: entries });
    expect(doc.personajlar).toHaveLength(200);
    expect(doc.personajlar[0].id).toBe('o-0');
    expect(doc.personajlar[199].id).toBe('o-199');
    expect(charactersDoc(normalizeCharactersDoc({ personajlar: entries.slice(1) }).personajlar).personajlar).toHaveLength(200);
  });

  it('reads a newer document as none', () => {
    expect(normalizeCharactersDoc({ versiya: 2, personajlar: [{ id: 'o-1' }] })).toEqual({ personajlar: [], yangiroq: true });
    expect(normalizeCharactersDoc(null)).toEqual({ personajlar: [], yangiroq: false });
  });

  it('stores at version 1 and writes only the first 200', () => {
    const list = Array.from({ length: 201 }, (_, i) => character({ id: `o-${i}` }));
    const doc = charactersDoc(list);
    expect(doc.versiya).toBe(1);
    expect(doc.personajlar).toHaveLength(200);
  });
});

describe('character rules', () => {
  const builtIn = { id: 'bobo', nom: 'Bobo', rol: '', tur: 'cartoon', qulf: 'beard', referensNomi: 'P-bobo-ref' } as RecurringCharacter;
  const ali = character({ id: 'o-ali', nom: 'Ali' });

  it.each<[string, Partial<RecurringCharacter>, string | null]>([
    ['blank name', { nom: ' ' }, 'personaj.nomKerak'],
    ['blank look', { qulf: ' ' }, 'personaj.qulfKerak'],
    ['name of a built-in character', { nom: 'BOBO' }, 'personaj.nomBand'],
    ['name of another user character', { id: 'o-2', nom: 'ali' }, 'personaj.nomBand'],
    ['its own name', { nom: 'Ali' }, null],
  ])('%s', (_name, change, expected) => {
    expect(checkCharacter({ ...ali, ...change }, [ali], [builtIn])).toBe(expected);
  });

  it('copies under a new id with the default reference name', () => {
    expect(copyCharacter({ ...ali, referensNomi: 'P-ali-ref' }, 'nusxa', 'o-c')).toEqual({ ...ali, id: 'o-c', nom: 'Ali nusxa', referensNomi: 'P-o-c-ref' });
    expect(copyCharacter({ ...ali, nom: 'a'.repeat(58) }, 'nusxa', 'o-c').nom).toBe(`${'a'.repeat(58)} n`);
  });

  it.each<[string, string, string]>([
    ['plain', 'Ali', 'P-ali-ref'],
    ['apostrophes dropped', "G'ulom O‘g‘il", 'P-gulom-ogil-ref'],
    ['runs of other characters', '  Katta -- Bosh! ', 'P-katta-bosh-ref'],
    ['cut to 40 without a trailing hyphen', `${'a'.repeat(39)} b`, `P-${'a'.repeat(39)}-ref`],
    ['nothing left', 'Алишер', 'P-o-ali-ref'],
  ])('names the default reference: %s', (_name, nom, expected) => {
    expect(namedReference({ ...ali, nom }).referensNomi).toBe(expected);
  });

  it('leaves a reference name the user changed', () => {
    const own = { ...ali, referensNomi: 'mening-rasmim' };
    expect(namedReference(own)).toBe(own);
  });

  it('finds built-in characters first', () => {
    const shadow = { ...ali, id: 'bobo' };
    expect(findCharacter('bobo', [shadow], [builtIn])).toBe(builtIn);
    expect(findCharacter('o-ali', [ali], [builtIn])).toBe(ali);
    expect(findCharacter('o-yoq', [ali], [builtIn])).toBeNull();
  });
});
