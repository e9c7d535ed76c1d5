import { describe, expect, it } from 'vitest';
import { newProject, type ProjectDoc } from '../project';
import { normalizeChannel, normalizeCharacter, type RecurringCharacter } from '../kutubxona';
import { buildPackagePlan, collectOutsideFiles, packageSizeTargets, pickPackedGlobals, sourceSceneFiles, type PackagePlanInput } from './reja';

const scene = (id: string, fayl = '') => ({ id, bob: '', tur: 'still' as const, davomiylik: 3000, caption: '', harakat: '', sfx: [], fayl, matn: '' });

function input(loyiha: Partial<ProjectDoc>, more: Partial<PackagePlanInput> = {}): PackagePlanInput {
  return {
    papka: '/home/u/Lumivar/tarix',
    loyiha: { ...newProject('Tarix', {}, new Date(0)), ...loyiha },
    jsonlar: [],
    manba: null,
    kanal: null,
    shablon: null,
    uslub: null,
    personajlar: [],
    dastur: '0.10.3',
    ...more,
  };
}

describe('package plan', () => {
  it('finds outside files once by separator, keeps case variants apart, and skips the project folder', () => {
    const i = input(
      { sahnalar: [scene('S001', '/home/u/Lumivar/tarix/rasm/S001.png'), scene('S002', '/home/u/Music/b.mp3')] },
      {
        jsonlar: [
          { nom: 'aqlli/avto.json', matn: JSON.stringify({ ovoz: ['/home/u/Music/a.mp3', '\\home\\u\\Music\\a.mp3', '/home/u/music/A.MP3'] }) },
          { nom: 'aqlli/avto.json', matn: '{ buzuq' },
        ],
      },
    );
    expect(collectOutsideFiles(i)).toEqual(['/home/u/Music/a.mp3', '/home/u/Music/b.mp3', '/home/u/music/A.MP3']);
  });

  it('picks the source folder\'s scene files by scene id', () => {
    const loyiha = { ...newProject('T'), sahnalar: [scene('S001'), scene('S002')] };
    const manba = { papka: 'D:\\Manba\\', rasm: ['S001.png', 's002-2.JPG', 'T1.png', 'cover.png'], video: ['S003.mp4'] };
    expect(sourceSceneFiles(loyiha, manba)).toEqual([
      { yol: 'D:\\Manba\\rasm\\S001.png', ichida: 'manba/rasm/S001.png' },
      { yol: 'D:\\Manba\\rasm\\s002-2.JPG', ichida: 'manba/rasm/s002-2.JPG' },
    ]);
  });

  it('numbers only found outside files, packs the logo and the globals, and puts the manifest first', () => {
    const kanal = { ...normalizeChannel({ id: 'k1', nom: 'Kanal' }), suvLogo: '/home/u/logo', suvTur: 'logo' as const };
    const personaj = normalizeCharacter({ id: 'o-ali', nom: 'Ali' }) as RecurringCharacter;
    const i = input(
      { sahnalar: [scene('S001', '/yoq/a.png'), scene('S002', '/bor/b c.png')], manba: { tur: 'stickman', papka: '/manba' } },
      { kanal, personajlar: [personaj], manba: { papka: '/manba', rasm: ['S001.png'], video: [] } },
    );
    expect(packageSizeTargets(i)).toEqual(['/bor/b c.png', '/yoq/a.png', '/manba/rasm/S001.png', '/home/u/logo']);
    const sizes = new Map([
      ['/bor/b c.png', 100],
      ['/manba/rasm/S001.png', 20],
      ['/home/u/logo', 3],
    ]);
    const plan = buildPackagePlan(i, sizes, new Date(Date.UTC(2026, 11, 14, 1, 2, 3, 4)));
    expect(plan.fayllar).toEqual([
      { yol: '/bor/b c.png', ichida: 'tashqi/001-b c.png' },
      { yol: '/manba/rasm/S001.png', ichida: 'manba/rasm/S001.png' },
      { yol: '/home/u/logo', ichida: 'global/logo.png' },
    ]);
    expect(plan.tashqiHajm).toBe(123);
    expect(plan.matnlar.map((m) => m.ichida)).toEqual(['paket.json', 'global/kanal.json', 'global/personajlar.json']);
    expect(JSON.parse(plan.matnlar[1].matn).suvLogo).toBe('');
    expect(plan.matnlar[0].matn).toBe(JSON.stringify(plan.manifest, null, 1));
    expect(plan.manifest).toEqual({
      format: 'lumivar-paket',
      versiya: 1,
      dastur: '0.10.3',
      yaratildi: '2026-12-14T01:02:03.004Z',
      nom: 'Tarix',
      eskiPapka: '/home/u/Lumivar/tarix',
      tashqi: [{ eski: '/bor/b c.png', ichida: 'tashqi/001-b c.png', hajm: 100 }],
      manba: { eskiPapka: '/manba', fayllar: ['manba/rasm/S001.png'] },
      global: { kanal: 'k1', logo: 'global/logo.png', shablon: null, uslub: null, personajlar: ['o-ali'] },
      topilmadi: ['/yoq/a.png'],
    });
  });
});

describe('what of the library a package takes', () => {
  it('takes the channel, the own template and style, and the cast\'s own characters', async () => {
    const { normalizeTemplate, normalizeStyle, styleCatalogue, isBuiltinStyleId } = await import('../kutubxona');
    const kanal = { ...normalizeChannel({ id: 'k1' }), shablon: 'o-kanal', montaj: 'o-uslub' };
    const lists = {
      kanallar: [kanal],
      shablonlar: [normalizeTemplate({ id: 'o-ish' }), normalizeTemplate({ id: 'o-kanal' })],
      uslublar: [normalizeStyle({ id: 'o-uslub' }, styleCatalogue)],
      personajlar: ['o-a', 'o-b', 'o-c'].map((id) => normalizeCharacter({ id }) as RecurringCharacter),
    };
    const loyiha = { ...newProject('T'), kanalId: 'k1' };
    const ish = { sozlama: { shablon: 'o-ish' }, qahramonlar: [{ personajId: 'o-c' }, { personajId: 'tayyor-1' }, { personajId: 'o-a' }] };
    const g = pickPackedGlobals(loyiha, ish, lists, isBuiltinStyleId);
    expect([g.kanal?.id, g.shablon?.id, g.uslub?.id, g.personajlar.map((p) => p.id)]).toEqual(['k1', 'o-ish', 'o-uslub', ['o-a', 'o-c']]);

    const ikkinchi = pickPackedGlobals(loyiha, null, { ...lists, kanallar: [{ ...kanal, shablon: 'psixologiya', montaj: 'marker' }] }, isBuiltinStyleId);
    expect([ikkinchi.shablon, ikkinchi.uslub, ikkinchi.personajlar]).toEqual([null, null, []]);
    expect(pickPackedGlobals({ ...loyiha, kanalId: null }, ish, lists, isBuiltinStyleId).kanal).toBeNull();
  });
});
