import { describe, expect, it } from 'vitest';
import { checkStyleName, copyStyle, newStyle, normalizeStyle, normalizeStylesDoc, stylesDoc, type StyleCatalogue, type VisualStyle } from './uslub';

const base = (chiziq: VisualStyle['chiziq'], rang: string, urgu: string, qalinlik: number, kadrFiltr: VisualStyle['kadrFiltr'], shrift: string | null) =>
  ({ chiziq, rang, urgu, qalinlik, animatsiya: 'chizish', kadrFiltr, shrift }) as const;

const catalogue: StyleCatalogue = {
  bases: {
    tarix: base('qolda', '#3b2a1a', '#aa3311', 3, 'sepiya', 'garamond'),
    doska: base('bor', '#ffffff', '#ffd700', 4, null, 'cabin'),
    yangiliklar: base('yangilik', '#ffffff', '#e53935', 3, null, 'oswald'),
    qorakino: base('ingichka', '#eeeeee', '#ffffff', 2, 'oqqora', 'courier'),
    marker: base('marker', '#111111', '#e53935', 5, null, 'marker'),
  },
  fontIds: ['garamond', 'cabin', 'oswald', 'courier', 'marker'],
};

describe('normalizeStyle', () => {
  it('takes a base that is not one from the marker style, and ignores a stored weight', () => {
    expect(normalizeStyle({ id: 'o-neon', nom: 'Neon', asos: 'neon', qalinlik: 9 }, catalogue)).toEqual({
      id: 'o-neon', nom: 'Neon', asos: 'marker', chiziq: 'marker', rang: '#111111', urgu: '#e53935', qalinlik: 5,
      animatsiya: 'chizish', kadrFiltr: null, shrift: 'marker',
    });
  });

  it.each<[string, Record<string, unknown>, Partial<VisualStyle>]>([
    ['a base supplies its defaults', { asos: 'tarix' }, { chiziq: 'qolda', rang: '#3b2a1a', qalinlik: 3, kadrFiltr: 'sepiya', shrift: 'garamond' }],
    ['own fields over the base', { asos: 'tarix', chiziq: 'tekis', rang: '#ABCDEF', urgu: '#00ff00', animatsiya: 'puls', kadrFiltr: 'kino', shrift: 'oswald' },
      { chiziq: 'tekis', rang: '#abcdef', urgu: '#00ff00', animatsiya: 'puls', kadrFiltr: 'kino', shrift: 'oswald' }],
    ['bad colours', { asos: 'doska', rang: 'red', urgu: '#ffd70' }, { rang: '#ffffff', urgu: '#ffd700' }],
    ['bad enums', { asos: 'doska', chiziq: 'qalin', animatsiya: 'sakrash' }, { chiziq: 'bor', animatsiya: 'chizish' }],
    ['null filter and font stay null', { asos: 'tarix', kadrFiltr: null, shrift: null }, { kadrFiltr: null, shrift: null }],
    ['unknown filter and font give the base', { asos: 'tarix', kadrFiltr: 'neon', shrift: 'comic' }, { kadrFiltr: 'sepiya', shrift: 'garamond' }],
    ['a blank name gives the id', { nom: '  ' }, { nom: 'o-1' }],
    ['a long name is cut', { nom: 'u'.repeat(45) }, { nom: 'u'.repeat(40) }],
  ])('%s', (_name, value, expected) => {
    expect(normalizeStyle({ id: 'o-1', ...value }, catalogue)).toMatchObject(expected);
  });

  it.each([['marker'], ['o-'], ['o-Katta'], [`o-${'a'.repeat(41)}`], [null]])('gives the id %s a new user id', (id) => {
    expect(normalizeStyle({ id }, catalogue).id).toMatch(/^o-[0-9a-z]+-[0-9a-z]{4}$/);
  });

  it('starts a new style on a base with an empty name', () => {
    expect(newStyle(catalogue, 'doska')).toMatchObject({ nom: '', asos: 'doska', chiziq: 'bor' });
  });
});

describe('the styles document and rules', () => {
  it.each<[string, unknown, number, boolean]>([
    ['nothing stored', null, 0, false],
    ['the current version', { versiya: 1, uslublar: [{ id: 'o-1' }, 3] }, 1, false],
    ['a newer program', { versiya: 2, uslublar: [{ id: 'o-1' }] }, 0, true],
  ])('%s', (_name, stored, count, newer) => {
    const doc = normalizeStylesDoc(stored, catalogue);
    expect(doc.uslublar).toHaveLength(count);
    expect(doc.yangiroq).toBe(newer);
  });

  const marker = normalizeStyle({ id: 'o-m', nom: 'Marker' }, catalogue);
  const mine = normalizeStyle({ id: 'o-x', nom: 'Mening' }, catalogue);

  it('stores a copy at version 1', () => {
    const doc = stylesDoc([mine]);
    expect(doc).toEqual({ versiya: 1, uslublar: [mine] });
    expect(doc.uslublar[0]).not.toBe(mine);
  });

  it.each<[string, string, string | null]>([
    ['blank', ' ', 'uslub.nomKerak'],
    ['taken', 'MARKER', 'uslub.nomBand'],
    ['own', 'mening', null],
  ])('name check: %s', (_name, nom, expected) => {
    expect(checkStyleName({ ...mine, nom }, [marker, mine])).toBe(expected);
  });

  it('numbers copies while the name is taken', () => {
    const first = copyStyle(mine, [marker, mine], 'nusxa');
    expect(first.nom).toBe('Mening nusxa');
    expect(first.id).not.toBe(mine.id);
    expect(copyStyle(mine, [marker, mine, first], 'nusxa').nom).toBe('Mening nusxa 2');
    expect(copyStyle({ ...mine, nom: 'a'.repeat(40) }, [], 'nusxa').nom).toBe(`${'a'.repeat(37)}`);
  });
});
