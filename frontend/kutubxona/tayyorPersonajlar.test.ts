import { describe, expect, it } from 'vitest';
import { characterKinds } from './personaj';
import { builtinCharacters, characterCard, characterKindOf, defaultCharacterByGenre, genresOfDefaultCharacter, kindTemplates, templateCharacterKind } from './tayyorPersonajlar';

describe('built-in characters', () => {
  it('57 distinct entries of the seven kinds, each with its texts and picture', () => {
    expect(builtinCharacters).toHaveLength(57);
    expect(new Set(builtinCharacters.map((c) => c.id)).size).toBe(57);
    const perKind = Object.fromEntries(characterKinds.map((k) => [k, builtinCharacters.filter((c) => c.tur === k).length]));
    expect(perKind).toEqual({ stickman: 4, kattaBosh: 8, cartoon: 7, uch3d: 9, blok: 9, stiker: 10, zombi: 10 });
    for (const c of builtinCharacters) {
      expect(c.id.startsWith('o-'), c.id).toBe(false);
      expect(c.referensNomi).toBe(`P-${c.id}-ref`);
      expect(c.nom.trim() !== '' && [...c.nom].length <= 60, c.id).toBe(true);
      expect(c.rol.trim() !== '' && [...c.rol].length <= 200, c.id).toBe(true);
      expect(c.qulf.length, c.id).toBeLessThanOrEqual(600);
      expect(c.qulf, c.id).toMatch(/^[^;]+; exactly the same design in every scene\.$/);
      expect(characterCard(c.id, c.tur).rasm, c.id).toMatch(/\.svg$|^data:image\/svg\+xml,/);
    }
    expect(builtinCharacters.find((c) => c.id === 'zombi-qiz')!.qulf).toBe(
      'a goofy cartoon zombie with pale green skin and big round bulging eyes, with one long dark braid, wearing a terracotta jacket and cream trousers; exactly the same design in every scene.',
    );
  });

  it.each([
    ['stickman', 'kozoynakli'],
    ['psixologiya', 'xudili'],
    ['tarixiy--3d', 'uch-plashli'],
    ['biznes--blok', 'blok-biznesmen'],
    ['sirli--3d', null],
    ['sivilizatsiya--blok', null],
    ['tarixiy--stiker', 'stiker-sallali'],
    ['psixologiya--zombi', 'zombi-xudili'],
    ['o-mine', null],
  ])('the default main character of %s', (template, id) => {
    expect(defaultCharacterByGenre(template)).toBe(id);
    if (id) expect(builtinCharacters.some((c) => c.id === id)).toBe(true);
  });

  it('kinds serve their templates', () => {
    expect(kindTemplates('cartoon')).toEqual([]);
    expect(kindTemplates('zombi')).toHaveLength(7);
    expect(kindTemplates('kattaBosh')).not.toContain('stickman');
    expect(genresOfDefaultCharacter('kozoynakli')).toEqual(['stickman']);
    expect(characterKindOf('blok-bola')).toBe('blok');
    expect(characterKindOf('o-x')).toBeNull();
  });

  it.each([
    ['stickman', 'stickman'],
    ['psixologiya', 'kattaBosh'],
    ['sirli--3d', 'uch3d'],
    ['tarixiy--stiker', 'stiker'],
    ['psixologiya--zombi', 'zombi'],
    ['o-mine', 'cartoon'],
  ])('a new character for %s starts as %s', (template, kind) => {
    expect(templateCharacterKind(template)).toBe(kind);
  });
});
