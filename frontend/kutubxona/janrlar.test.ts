import { describe, expect, it } from 'vitest';
import { genreTemplates, genreVariantTemplates, loadGenreModules, templateById, templateVariant, templateWithStyle, variantOfTemplate } from './janrlar';
import { normalizeTemplate } from './shablon';
import tarixiy from './shablonlar/tarixiy';
import stickman from './shablonlar/stickman';
import { rewordBrief } from './variantlar';

describe('loading the genre modules', () => {
  const good = (id: string, tartib: number) => ({ ...tarixiy, id, tartib });

  it('every shipped module loads, sorted by its order, with the table numbers and texts', () => {
    expect(genreTemplates.map((t) => [t.id, t.nom, t.davomiylik, `${t.sahnaMin}-${t.sahnaMax}`, t.videoUlush])).toEqual([
      ['tarixiy', 'Tarixiy', 12, '4-8', 30],
      ['sivilizatsiya', 'Qadimiy sivilizatsiyalar', 12, '4-8', 30],
      ['sirli', 'Sirli voqealar va detektiv', 15, '4-8', 25],
      ['psixologiya', 'Psixologiya', 10, '4-8', 20],
      ['stickman', 'Stickman psixologiya', 10, '4-8', 30],
      ['ilmiy', 'Ilmiy-ommabop va faktlar', 10, '4-8', 30],
      ['biznes', 'Biznes va motivatsiya', 8, '4-8', 25],
    ]);
    expect(genreTemplates.every((t) => !('tartib' in t) && !('korinish' in t))).toBe(true);
    expect(genreVariantTemplates).toHaveLength(28);
  });

  it('keeps the shipped texts within their lengths and shapes', () => {
    for (const t of genreTemplates) {
      const stick = t.id === 'stickman';
      expect([...t.tavsif].length, t.id).toBeGreaterThanOrEqual(80);
      expect([...t.tavsif].length, t.id).toBeLessThanOrEqual(120);
      expect(t.systemPrompt.length, t.id).toBeGreaterThanOrEqual(800);
      expect(t.systemPrompt.length, t.id).toBeLessThanOrEqual(1000);
      expect(t.rasmPrefiks.length, t.id).toBeGreaterThanOrEqual(stick ? 1600 : 700);
      expect(t.rasmPrefiks.length, t.id).toBeLessThanOrEqual(stick ? 1700 : 900);
      expect(t.rasmSuffiks, t.id).toMatch(/^AVOID: [^\n]+\.$/);
      expect(t.rasmSuffiks.length, t.id).toBeGreaterThanOrEqual(270);
      expect(t.rasmSuffiks.length, t.id).toBeLessThanOrEqual(430);
      expect(t.videoSuffiks, t.id).toMatch(/ Negative: no speech, no music, no text, /);
      expect(t.videoSuffiks.length, t.id).toBeGreaterThanOrEqual(430);
      expect(t.videoSuffiks.length, t.id).toBeLessThanOrEqual(640);
      expect(t.ohang, t.id).not.toContain('\n');
      expect(t.bobFonlari.length > 0, t.id).toBe(stick);
    }
  });

  it.each<[string, [string, unknown][], string[], string[]]>([
    ['a module without a system prompt', [['a.ts', { ...good('a', 1), systemPrompt: ' ' }], ['b.ts', good('b', 2)]], ['b'], ["a.ts: id, nom, system prompt, prefiks yoki tartib yo'q"]],
    ['a module without an order', [['a.ts', { ...good('a', 1), tartib: '1' }]], [], ["a.ts: id, nom, system prompt, prefiks yoki tartib yo'q"]],
    ['a module that exports nothing', [['a.ts', undefined]], [], ["a.ts: id, nom, system prompt, prefiks yoki tartib yo'q"]],
    ['an id unlike the file name', [['a.ts', good('b', 1)], ['c.ts', good('c', 3)], ['d.ts', good('d', 2)]], ['d', 'c'], ['a.ts: id fayl nomiga mos emas']],
    ['a user id', [['o-a.ts', good('o-a', 1)]], [], ['o-a.ts: id fayl nomiga mos emas']],
    ['a repeated id', [['a.ts', good('a', 2)], ['a.js', good('a', 1)]], ['a'], ['a.js: a takrorlangan']],
  ])('%s is left out with its message', (_name, modules, ids, errors) => {
    const loaded = loadGenreModules(modules);
    expect(loaded.templates.map((t) => t.id)).toEqual(ids);
    expect(loaded.errors).toEqual(errors);
  });

  it('normalises a module by the template rules with its own id kept', () => {
    const loaded = loadGenreModules([['x.ts', { ...good('x', 1), sahnaMin: 12, sahnaMax: 6, nom: 'n'.repeat(70) }]]);
    expect(loaded.templates[0]).toMatchObject({ id: 'x', sahnaMin: 12, sahnaMax: 12, nom: 'n'.repeat(60) });
  });
});

describe('derived looks', () => {
  it.each([
    ['uch3d', 'stickman--3d', 'Stickman psixologiya · 3D', '3D animated'],
    ['blok', 'stickman--blok', 'Stickman psixologiya · 3D bloklar', 'voxel-style'],
    ['stiker', 'stickman--stiker', 'Stickman psixologiya · Stiker', 'hand-drawn'],
    ['zombi', 'stickman--zombi', 'Stickman psixologiya · Zombi', 'cartoon zombie'],
  ] as const)('%s of stickman', (variant, id, nom, word) => {
    const base = templateById('stickman');
    const v = templateVariant(base, variant)!;
    expect(v.id).toBe(id);
    expect(v.nom).toBe(nom);
    expect(v.systemPrompt).toContain(`Keep the main character, a ${word} character with glasses, as the person`);
    expect(v.systemPrompt).toContain(`illustrated with ${word} scenes.`);
    expect(v.systemPrompt).toContain(`drawable as a clear ${word} shot:`);
    expect(v.systemPrompt).not.toMatch(/stick/i);
    expect([v.davomiylik, v.sahnaMin, v.sahnaMax, v.videoUlush, v.ohang]).toEqual([base.davomiylik, base.sahnaMin, base.sahnaMax, base.videoUlush, base.ohang]);
    expect(v.bobFonlari).toEqual([]);
    expect(v.rasmPrefiks).not.toContain('{setting}');
    expect(v.rasmSuffiks).toMatch(/^AVOID: .*, readable phone screens, colour swatches, cluttered rooms\.$/);
    expect(v.videoSuffiks).toMatch(variant === 'stiker' ? /^One single slow camera move, such as a gentle push-in or a pan across the painted background\./ : /^One single camera move\./);
    expect(v.videoSuffiks).toContain(' Negative: ');
    expect(v.personaj).toMatch(/exactly the same design in every scene\.$/);
  });

  it('the 3D look of a genre uses the frame with the genre setting', () => {
    const v = templateById('tarixiy--3d');
    expect(v.rasmPrefiks).toBe(
      'High-quality stylized 3D animated film look, fully rendered CGI with soft global illumination, gentle subsurface shading on skin, smooth rounded forms, rich tactile materials and shallow cinematic depth of field. Characters are appealing stylized 3D people with slightly enlarged heads, large expressive eyes and clear readable poses. Historical setting with period-accurate architecture, tools, carts, clothing and banners, warm sunlight and golden dust in the air. Vivid, well-balanced colour and clean composition with one clear subject.',
    );
    expect(v.rasmSuffiks).toMatch(/, modern objects, anachronisms, faces of real historical figures, gore\.$/);
  });

  it('rewords every stick-figure phrase, in any case, and the adjective before "cartoon"', () => {
    expect(rewordBrief('Bright Cartoon scenes of Simple Stick-Figure people; STICK FIGURES walk; a stick-figure hat; bold cartoon; cartoonish', 'zombi')).toBe(
      'Bright cartoon zombie scenes of cartoon zombie people; cartoon zombie characters walk; a cartoon zombie hat; bold cartoon zombie; cartoonish',
    );
  });

  it('every genre has all four looks, each with its texts', () => {
    for (const v of genreVariantTemplates) {
      expect(v.tavsif.length, v.id).toBeGreaterThan(60);
      expect(v.rasmSuffiks.length, v.id).toBeLessThanOrEqual(1500);
      expect(v.systemPrompt, v.id).not.toMatch(/stick.figure|stickman scenes/i);
    }
  });
});

describe('template lookups', () => {
  const user = normalizeTemplate({ id: 'o-mine', nom: 'Mine', systemPrompt: 'x' });
  const all = [...genreTemplates, user];

  it.each([
    ['an exact id', 'sirli', 'sirli'],
    ['a user template', 'o-mine', 'o-mine'],
    ['a derived look', 'sirli--zombi', 'sirli--zombi'],
    ['an unknown id', 'nope', 'psixologiya'],
    ['a look of an unknown base', 'nope--3d', 'psixologiya--3d'],
    ['a look of a user template', 'o-mine--stiker', 'psixologiya--stiker'],
  ])('%s', (_name, id, expected) => {
    expect(templateById(id, all).id).toBe(expected);
  });

  it('without the fallback genre the first template answers', () => {
    expect(templateById('nope', [user]).id).toBe('o-mine');
  });

  it.each([
    ['sirli', 'zombi', 'sirli--zombi'],
    ['sirli--3d', 'blok', 'sirli--blok'],
    ['sirli--3d', '2d', 'sirli'],
    ['sirli', '2d', 'sirli'],
    ['o-mine', 'uch3d', 'o-mine'],
    ['o-mine', '2d', 'o-mine'],
  ] as const)('templateWithStyle(%s, %s)', (id, variant, expected) => {
    expect(templateWithStyle(id, variant)).toBe(expected);
    expect(variantOfTemplate(expected)).toBe(expected.includes('--') ? variant : '2d');
  });

  it('the stickman module keeps its given background list', () => {
    expect(stickman.bobFonlari).toEqual(['soft muted teal', 'dusty sky blue', 'sage green', 'muted lavender', 'warm sand']);
  });
});
