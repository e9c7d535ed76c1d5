import { describe, expect, it } from 'vitest';
import { checkTemplate, copyTemplate, normalizeTemplate, normalizeTemplatesDoc, templatesDoc, upsertTemplate, type VideoTemplate } from './shablon';

describe('normalizeTemplate', () => {
  it('gives the defaults and a new user id to an empty value', () => {
    expect(normalizeTemplate(null)).toEqual({
      id: expect.stringMatching(/^o-[0-9a-z]+-[0-9a-z]{6}$/),
      nom: '', tavsif: '', systemPrompt: '', ohang: '', davomiylik: 10, sahnaMin: 4, sahnaMax: 8, videoUlush: 20,
      rasmPrefiks: '', rasmSuffiks: '', videoSuffiks: '', bobFonlari: [], personaj: '',
    });
  });

  it.each<[string, Record<string, unknown>, Partial<VideoTemplate>]>([
    ['a user id is kept', { id: 'o-abc-123456' }, { id: 'o-abc-123456' }],
    ['scene bounds the wrong way round', { sahnaMin: 12, sahnaMax: 6 }, { sahnaMin: 12, sahnaMax: 12 }],
    ['a too short shortest scene', { sahnaMin: 1 }, { sahnaMin: 2, sahnaMax: 8 }],
    ['the longest scene follows a long shortest one', { sahnaMin: 15 }, { sahnaMin: 15, sahnaMax: 15 }],
    ['scene bounds rounded and clamped', { sahnaMin: 5.6, sahnaMax: 30 }, { sahnaMin: 6, sahnaMax: 20 }],
    ['minutes rounded and clamped', { davomiylik: 0.2 }, { davomiylik: 1 }],
    ['minutes over the limit', { davomiylik: 45 }, { davomiylik: 20 }],
    ['video share clamped', { videoUlush: 130 }, { videoUlush: 100 }],
    ['video share not a number', { videoUlush: '50' }, { videoUlush: 20 }],
    ['texts cut', { nom: 'n'.repeat(61), tavsif: 't'.repeat(201), systemPrompt: 's'.repeat(8001), ohang: 'o'.repeat(301), rasmPrefiks: 'p'.repeat(3001), rasmSuffiks: 'r'.repeat(1501), videoSuffiks: 'v'.repeat(2001), personaj: 'c'.repeat(601) },
      { nom: 'n'.repeat(60), tavsif: 't'.repeat(200), systemPrompt: 's'.repeat(8000), ohang: 'o'.repeat(300), rasmPrefiks: 'p'.repeat(3000), rasmSuffiks: 'r'.repeat(1500), videoSuffiks: 'v'.repeat(2000), personaj: 'c'.repeat(600) }],
    ['the background placeholder stays', { rasmPrefiks: 'flat, {{BG}}' }, { rasmPrefiks: 'flat, {{BG}}' }],
    ['chapter backgrounds cleaned', { bobFonlari: [' cho\'l ', '', '   ', 5, 'x'.repeat(70), null] }, { bobFonlari: ["cho'l", 'x'.repeat(60)] }],
    ['at most 12 chapter backgrounds', { bobFonlari: Array.from({ length: 15 }, (_, i) => `b${i}`) }, { bobFonlari: Array.from({ length: 12 }, (_, i) => `b${i}`) }],
    ['chapter backgrounds not a list', { bobFonlari: 'cho\'l' }, { bobFonlari: [] }],
  ])('%s', (_name, value, expected) => {
    expect(normalizeTemplate({ id: 'o-1', ...value })).toMatchObject(expected);
  });

  it.each([['psixologiya'], ['k-abc'], [`o-${'a'.repeat(59)}`], [42]])('replaces the id %s with a new user id', (id) => {
    const t = normalizeTemplate({ id });
    expect(t.id).not.toBe(id);
    expect(t.id).toMatch(/^o-/);
  });
});

describe('the templates document', () => {
  it.each<[string, unknown, string[], boolean]>([
    ['nothing stored', null, [], false],
    ['an old document', { versiya: 1, shablonlar: [{ id: 'o-1', nom: 'A' }, 'x'] }, ['A'], false],
    ['the current version', { versiya: 2, shablonlar: [{ id: 'o-1', nom: 'A' }, { id: 'o-2', nom: 'B' }] }, ['A', 'B'], false],
    ['a newer program', { versiya: 3, shablonlar: [{ id: 'o-1', nom: 'A' }] }, [], true],
  ])('%s', (_name, stored, names, newer) => {
    const doc = normalizeTemplatesDoc(stored);
    expect(doc.shablonlar.map((t) => t.nom)).toEqual(names);
    expect(doc.yangiroq).toBe(newer);
  });

  it('is stored at version 2', () => {
    const t = normalizeTemplate({ id: 'o-1' });
    expect(templatesDoc([t])).toEqual({ versiya: 2, shablonlar: [t] });
  });
});

describe('template rules', () => {
  const builtIn = normalizeTemplate({ id: 'o-b', nom: 'Psixologiya', systemPrompt: 'x' });
  const mine = normalizeTemplate({ id: 'o-m', nom: 'Mening', systemPrompt: 'Write.', bobFonlari: ['cho\'l'] });

  it.each<[string, Partial<VideoTemplate>, string | null]>([
    ['blank name', { nom: ' ' }, 'shablon.nomKerak'],
    ['name of a built-in template', { nom: 'psixologiya' }, 'shablon.nomBand'],
    ['blank system prompt', { systemPrompt: '  ' }, 'shablon.promptKerak'],
    ['its own name', { nom: 'MENING' }, null],
  ])('%s', (_name, change, expected) => {
    expect(checkTemplate({ ...mine, ...change }, [builtIn, mine])).toBe(expected);
  });

  it('numbers copies while the name is taken and copies the background list', () => {
    const first = copyTemplate(mine, [builtIn, mine], 'nusxa', 'o-c1');
    expect(first).toMatchObject({ id: 'o-c1', nom: 'Mening (nusxa)', systemPrompt: 'Write.' });
    expect(first.bobFonlari).toEqual(mine.bobFonlari);
    expect(first.bobFonlari).not.toBe(mine.bobFonlari);
    const second = copyTemplate(mine, [builtIn, mine, first], 'nusxa', 'o-c2');
    expect(second.nom).toBe('Mening (nusxa 2)');
    expect(copyTemplate(mine, [mine, first, second], 'NUSXA', 'o-c3').nom).toBe('Mening (NUSXA 3)');
  });

  it('cuts a long name so the copy fits', () => {
    const long = { ...mine, nom: 'a'.repeat(60) };
    expect(copyTemplate(long, [long], 'nusxa', 'o-c').nom).toBe(`${'a'.repeat(49)} (nusxa)`);
  });

  it('replaces by id after normalising', () => {
    const list = upsertTemplate([mine], { ...mine, sahnaMin: 30 });
    expect(list).toHaveLength(1);
    expect(list[0]).toMatchObject({ sahnaMin: 20, sahnaMax: 20 });
  });
});
