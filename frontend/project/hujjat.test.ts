import { describe, expect, it } from 'vitest';
import { allocateId, countSceneMedia, defaultTracks, getProjectLength, makeClip, newProject, parseProject } from './hujjat';
import { doc, matn, ovoz, rasm, video } from './namuna';
import { splitClipsAt } from './tahrir';
import type { Clip, ProjectDoc } from './turlar';

/** Reads a stored value that is a current document with the given fields over a small valid one. */
function read(ustiga: Record<string, unknown>): ProjectDoc {
  const stored = { ...JSON.parse(JSON.stringify(doc())), ...ustiga };
  const { loyiha } = parseProject(stored);
  if (!loyiha) throw new Error('no document');
  return loyiha;
}

/** Reads one stored clip (over a plain image clip k1) and gives the clip, or null when dropped. */
function readClip(ustiga: Record<string, unknown>): Clip | null {
  const klip = { ...JSON.parse(JSON.stringify(rasm('k1', 0, 1000))), ...ustiga };
  return read({ kliplar: [klip] }).kliplar[0] ?? null;
}

describe('a new project', () => {
  it('has the defaults, the five tracks and the time in ISO form, with overrides laid over them', () => {
    const loyiha = newProject('Tarix', { nisbat: '9:16' }, new Date(Date.UTC(2025, 0, 2, 3, 4, 5, 6)));
    expect(loyiha).toEqual({
      versiya: 13, nom: 'Tarix', kanalId: null, uslub: null, suv: true, nisbat: '9:16', manba: null, boblar: [], sahnalar: [],
      yolaklar: defaultTracks(), kliplar: [], keyingiId: 1, magnit: true, media: [], avtoSfx: { rejim: 'yoq', balandlik: 0.6 },
      pasayish: { yoqiq: true, kuch: 0.5 }, skript: '', yaratildi: '2025-01-02T03:04:05.006Z',
    });
  });

  it('takes a fresh copy of the default tracks every time', () => {
    const a = newProject('a');
    a.yolaklar[0].nom = 'boshqa';
    expect(newProject('b').yolaklar[0].nom).toBe('Yozuv');
  });
});

describe('reading a stored project', () => {
  it('turns an old document in seconds into scene clips with groups, captions and a hero video', () => {
    const { loyiha, yangiroq } = parseProject({
      versiya: 1,
      nom: 'Eski',
      boblar: [{ boshlanish: 4.5, nom: 'Ikkinchi' }],
      sahnalar: [
        { id: 'S001', boshlanish: 0, davomiylik: 4.5, caption: 'Salom' },
        { id: 'S002', boshlanish: 4.5, davomiylik: 3, tur: 'hero' },
      ],
      yolaklar: [{ id: 'x', tur: 'video' }],
      kliplar: [{ id: 'k1', yolakId: 'x', turi: 'rasm', davomiylik: 1 }],
      keyingiId: 50,
    });
    expect(yangiroq).toBe(false);
    expect(loyiha!.yolaklar).toEqual(defaultTracks());
    expect(loyiha!.boblar).toEqual([{ boshlanish: 4500, nom: 'Ikkinchi' }]);
    expect(loyiha!.kliplar).toEqual([
      makeClip({ id: 'k2', yolakId: 'y-video', turi: 'rasm', boshlanish: 0, davomiylik: 4500, manba: { tur: 'sahna', sahnaId: 'S001' }, guruh: 'g1' }),
      makeClip({ id: 'k3', yolakId: 'y-matn', turi: 'matn', boshlanish: 0, davomiylik: 4500, matn: 'Salom', element: 'kartochka', guruh: 'g1' }),
      makeClip({ id: 'k4', yolakId: 'y-video', turi: 'video', boshlanish: 4500, davomiylik: 3000, manba: { tur: 'sahna', sahnaId: 'S002' }, jim: true }),
    ]);
    expect(loyiha!.keyingiId).toBe(5);
    expect(loyiha!.sahnalar[0]).toEqual({ id: 'S001', bob: '', tur: 'still', davomiylik: 4500, caption: 'Salom', harakat: '', sfx: [], fayl: '', matn: '' });
    expect(loyiha!.versiya).toBe(13);
  });

  it.each<[string, unknown, number]>([
    ['a missing version', undefined, 1000],
    ['the version as the text 13', '13', 1000],
    ['version 1.5', 1.5, 1000],
    ['version 2', 2, 1],
    ['version 13', 13, 1],
  ])('reads times with %s as %s times the stored number', (_nom, versiya, omil) => {
    const { loyiha } = parseProject({ versiya, sahnalar: [{ id: 'S001', davomiylik: 2 }], boblar: [{ boshlanish: 3 }] });
    expect(loyiha!.sahnalar[0].davomiylik).toBe(2 * omil);
    expect(loyiha!.boblar[0].boshlanish).toBe(3 * omil);
  });

  it.each<[string, unknown, boolean]>([
    ['a newer version', { versiya: 14 }, true],
    ['null', null, false],
    ['a list', [], false],
    ['a text', 'loyiha', false],
    ['a number', 13, false],
  ])('gives no document for %s', (_nom, qiymat, yangiroq) => {
    expect(parseProject(qiymat)).toEqual({ loyiha: null, yangiroq });
  });

  it('reads its own output unchanged', () => {
    const toliq = doc({
      kanalId: 'k-1',
      manba: { tur: 'stickman', papka: '/paket' },
      boblar: [{ boshlanish: 0, nom: 'Kirish' }],
      sahnalar: [{ id: 'S001', bob: 'hook', tur: 'hero', davomiylik: 4000, caption: 'c', harakat: 'slow push-in', sfx: ['boom'], fayl: 'rasm/S001.png', matn: 'm' }],
      kliplar: [
        video('k1', 0, 4000, {
          manba: { tur: 'sahna', sahnaId: 'S001', variant: 'S001-2.mp4' }, kesim: 300, tezlik: 1.5, manbaUzunlik: 9000, guruh: 'g2', jim: true,
          fadeKirish: 100, fadeChiqish: 200, kadr: { joyX: 0.1, joyY: -0.2, olcham: 1.2, burilish: 5 }, kesish: { chap: 0.1, ong: 0.2, tepa: 0, past: 0.3 },
          nuqtalar: [{ ms: 0, joyX: 0, joyY: 0, olcham: 1, burilish: 0 }], harakat: { id: 'zoom-kirish', kuch: 0.2, yumshoq: 'yumshoq' },
          sozlama: { filtr: 'sepiya', aqlliKamera: 1 }, otish: { id: 'crossfade', davomiylik: 800 }, bogliq: 'k3',
        }),
        matn('k3', 0, 4000, { element: 'kartochka', guruh: 'g2', sozVaqt: [0, 400] }),
        ovoz('k4', 0, 4000, { manba: { tur: 'kutubxona', id: 'boom' }, balandlik: 0.8 }),
      ],
      media: [{ yol: '/m/a.mp4', turi: 'video', uzunlik: 5000 }],
      avtoSfx: { rejim: 'aqlli', balandlik: 1 },
      pasayish: { yoqiq: false, kuch: 0.3 },
      skript: 'matn',
    });
    expect(parseProject(JSON.parse(JSON.stringify(toliq)))).toEqual({ loyiha: toliq, yangiroq: false });
  });

  it.each<[string, Record<string, unknown>, Partial<Clip> | null]>([
    ['a length that rounds to 0', { davomiylik: 0.4 }, null],
    ['an empty id', { id: '' }, null],
    ['an unknown kind', { turi: 'gif' }, null],
    ['a track that does not exist', { yolakId: 'y-yoq' }, null],
    ['a negative start', { boshlanish: -5 }, { boshlanish: 0 }],
    ['a fractional start', { boshlanish: 12.5, kesim: 'x' }, { boshlanish: 13, kesim: 0 }],
    ['a volume of 5', { balandlik: 5 }, { balandlik: 2 }],
    ['a speed of -1', { tezlik: -1 }, { tezlik: 1 }],
    ['a speed of 8', { tezlik: 8 }, { tezlik: 8 }],
    ['a source length of 0', { manbaUzunlik: 0 }, { manbaUzunlik: null }],
    ['a transition of 50 ms', { otish: { id: 'crossfade', davomiylik: 50 } }, { otish: { id: 'crossfade', davomiylik: 100 } }],
    ['a transition without length', { otish: { id: 'crossfade' } }, { otish: { id: 'crossfade', davomiylik: 500 } }],
    ['a transition without element', { otish: { id: '', davomiylik: 600 } }, { otish: null }],
    ['a transform out of range', { kadr: { joyX: 80, olcham: 0, burilish: 'x' } }, { kadr: { joyX: 50, joyY: 0, olcham: 0.0005, burilish: 0 } }],
    ['a motion with a strength of 3', { harakat: { id: 'pan-ong', kuch: 3, yumshoq: 'tez' } }, { harakat: { id: 'pan-ong', kuch: 1 } }],
    ['a motion without id', { harakat: { kuch: 0.5 } }, { harakat: null }],
    ['settings of other types', { sozlama: { a: 1, b: 'x', c: null, d: {}, e: [1], f: true } }, { sozlama: { a: 1, b: 'x' } }],
    ['settings as a list', { sozlama: [1, 2] }, { sozlama: {} }],
    ['a library source without id', { manba: { tur: 'kutubxona', id: '' } }, { manba: null }],
    ['a scene source with an empty variant', { manba: { tur: 'sahna', sahnaId: 'S001', variant: '' } }, { manba: { tur: 'sahna', sahnaId: 'S001' } }],
    ['a file source without path', { manba: { tur: 'fayl' } }, { manba: null }],
    ['an empty element and attachment', { element: '', bogliq: '', guruh: '' }, { element: null, bogliq: null, guruh: null }],
    ['a text that is not text', { matn: 5 }, { matn: '' }],
  ])('reads a clip with %s', (_nom, ustiga, kutilgan) => {
    const klip = readClip(ustiga);
    if (kutilgan === null) expect(klip).toBeNull();
    else expect(klip).toMatchObject(kutilgan);
  });

  it.each<[string, Clip, unknown, number[] | undefined]>([
    ['rounded word times', matn('k1', 0, 1000), [0, 1.6, 250.4], [0, 2, 250]],
    ['an empty list', matn('k1', 0, 1000), [], undefined],
    ['a list holding a text', matn('k1', 0, 1000), [0, 'x'], undefined],
    ['no list', matn('k1', 0, 1000), 'x', undefined],
    ['an image clip', rasm('k1', 0, 1000), [0, 100], undefined],
  ])('keeps word times only as %s allow', (_nom, asos, sozVaqt, kutilgan) => {
    const klip = read({ kliplar: [{ ...JSON.parse(JSON.stringify(asos)), sozVaqt }] }).kliplar[0];
    expect(klip.sozVaqt).toEqual(kutilgan);
    expect('sozVaqt' in klip).toBe(kutilgan !== undefined);
  });

  it('cuts a crop so that at most 95% of each direction goes', () => {
    const klip = readClip({ kesish: { chap: 0.9, ong: 0.5, tepa: -1, past: 2 } })!;
    expect(klip.kesish.chap).toBe(0.9);
    expect(klip.kesish.ong).toBeCloseTo(0.05, 10);
    expect(klip.kesish).toMatchObject({ tepa: 0, past: 0.95 });
  });

  it('sorts keyframes by time and drops those without a time', () => {
    const klip = readClip({ nuqtalar: [{ ms: 500, olcham: 2 }, { ms: -1 }, { olcham: 3 }, { ms: 99.6, joyX: 1 }] })!;
    expect(klip.nuqtalar.map((n) => [n.ms, n.olcham, n.joyX])).toEqual([[100, 1, 1], [500, 2, 0]]);
  });

  it.each<[string, Record<string, unknown>, boolean]>([
    ['a scene video', { turi: 'video', manba: { tur: 'sahna', sahnaId: 'S001' } }, true],
    ['a file video', { turi: 'video', manba: { tur: 'fayl', yol: '/a.mp4' } }, false],
    ['a scene video stored as not muted', { turi: 'video', jim: false, manba: { tur: 'sahna', sahnaId: 'S001' } }, false],
    ['a scene picture', { manba: { tur: 'sahna', sahnaId: 'S001' } }, false],
  ])('reads muting of %s', (_nom, ustiga, jim) => {
    expect(readClip({ jim: undefined, ...ustiga })!.jim).toBe(jim);
  });

  it('reads tracks: unknown kinds and empty ids dropped, the name defaulting to the kind, locked only when true', () => {
    const loyiha = read({
      yolaklar: [
        { id: 'a', tur: 'video', nom: '', qulf: 'ha', ochiq: 0 },
        { id: 'b', tur: 'rasm' },
        { id: '', tur: 'matn' },
        { id: 'c', tur: 'musiqa', nom: 'Fon', qulf: true, ochiq: false },
      ],
      kliplar: [],
    });
    expect(loyiha.yolaklar).toEqual([
      { id: 'a', tur: 'video', nom: 'video', qulf: false, ochiq: true },
      { id: 'c', tur: 'musiqa', nom: 'Fon', qulf: true, ochiq: false },
    ]);
  });

  it('reads scenes: hero only when exactly so, only text sound effects, scenes without id dropped', () => {
    const loyiha = read({ sahnalar: [{ id: 'S001', tur: 'HERO', sfx: ['boom', 3, null], caption: 7 }, { id: '', matn: 'x' }, 'S003'] });
    expect(loyiha.sahnalar).toEqual([{ id: 'S001', bob: '', tur: 'still', davomiylik: 0, caption: '', harakat: '', sfx: ['boom'], fayl: '', matn: '' }]);
  });

  it('keeps a track or clip whose id an earlier one has, under a new id past every id, and one media entry per path', () => {
    const loyiha = read({
      keyingiId: 3,
      yolaklar: [...defaultTracks(), { id: 'y-video', tur: 'matn', nom: 'Ikkinchi' }],
      // What a reused id left: the user's text k3 beside the run's picture k3.
      kliplar: [rasm('k1', 0, 1000), rasm('k3', 1000, 1000, { guruh: 'g4' }), matn('k3', 0, 500, { matn: 'Mening matnim' }), rasm('k2', 2000, 1000), matn('k3', 600, 100)],
      media: [
        { yol: '/m/a.png', turi: 'rasm' },
        { yol: '/m/a.png', turi: 'video', uzunlik: 3 },
        { yol: '/m/A.png', turi: 'rasm', uzunlik: 0.2 },
        { yol: '', turi: 'rasm' },
        { yol: '/m/b.txt', turi: 'matn' },
      ],
    });
    expect(loyiha.yolaklar.map((y) => `${y.id}:${y.tur}`)).toEqual(['y-matn:matn', 'y-video:video', 'y-ovoz:ovoz', 'y-sfx:sfx', 'y-musiqa:musiqa', 'y5:matn']);
    expect(loyiha.kliplar.map((k) => `${k.id}:${k.turi}:${k.matn}`)).toEqual(['k1:rasm:', 'k3:rasm:', 'k6:matn:Mening matnim', 'k2:rasm:', 'k7:matn:k3']);
    expect(loyiha.keyingiId).toBe(8);
    expect(loyiha.media).toEqual([
      { yol: '/m/a.png', turi: 'rasm', uzunlik: null },
      { yol: '/m/A.png', turi: 'rasm', uzunlik: null },
    ]);
    // Read again, it is as it was: the new ids are stable.
    expect(parseProject(JSON.parse(JSON.stringify(loyiha))).loyiha).toEqual(loyiha);
  });

  it.each<[string, unknown, number]>([
    ['0', 0, 1],
    ['-3', -3, 1],
    ['missing', undefined, 1],
    ['7.9', 7.9, 7],
    ['a text', '9', 1],
  ])('reads a counter of %s without numbered ids as %s', (_nom, keyingiId, kutilgan) => {
    expect(read({ keyingiId, yolaklar: defaultTracks(), kliplar: [] }).keyingiId).toBe(kutilgan);
  });

  it.each<[string, unknown, Record<string, unknown>, number]>([
    ['a missing counter and clip k5', undefined, { kliplar: [rasm('k5', 0, 1000)] }, 6],
    ['a low counter and group g9', 2, { kliplar: [rasm('k1', 0, 1000, { guruh: 'g9' })] }, 10],
    ['a track y7', 3, { yolaklar: [...defaultTracks(), { id: 'y7', tur: 'video' }], kliplar: [] }, 8],
    ['an attachment to a missing clip k12', 1, { kliplar: [ovoz('k1', 0, 1000, { bogliq: 'k12' })] }, 13],
    ['a smart split piece of a missing clip k20', 1, { kliplar: [rasm('k1', 0, 1000, { sozlama: { aqlliBolak: 'k20' } })] }, 21],
    ['a counter already past every id', 40, { kliplar: [rasm('k5', 0, 1000)] }, 40],
    ['ids that are no numbers', 1, { kliplar: [rasm('k-1', 0, 1000), rasm('kx', 1000, 1000), rasm('k', 2000, 1000)] }, 1],
  ])('raises the counter past the stored ids with %s', (_nom, keyingiId, ustiga, kutilgan) => {
    expect(read({ keyingiId, ...ustiga }).keyingiId).toBe(kutilgan);
  });

  it.each<[string, Partial<ProjectDoc>, string, number]>([
    ['a counter past every id', { keyingiId: 7, kliplar: [rasm('k3', 0, 1000)] }, 'k7', 8],
    ['a counter behind a clip id', { keyingiId: 1, kliplar: [rasm('k3', 0, 1000)] }, 'k4', 5],
    ['a counter behind a group a clip refers to', { keyingiId: 2, kliplar: [rasm('k1', 0, 1000, { guruh: 'g12' })] }, 'k13', 14],
  ])('allocates a new id with %s that no id of the document equals', (_nom, ustiga, id, keyingiId) => {
    const r = allocateId(doc(ustiga), 'k');
    expect(r.id).toBe(id);
    expect(r.loyiha.keyingiId).toBe(keyingiId);
  });

  it('gives a clip split after reading an id that no stored clip has', () => {
    const loyiha = read({ keyingiId: 1, kliplar: [rasm('k1', 0, 2000), rasm('k2', 2000, 2000)] });
    const bolingan = splitClipsAt(loyiha, 1000, ['k1']);
    expect(bolingan.kliplar.map((k) => k.id)).toEqual(['k1', 'k2', 'k3']);
  });

  it.each<[string, Record<string, unknown>, Partial<ProjectDoc>]>([
    ['without ducking', { pasayish: undefined }, { pasayish: { yoqiq: false, kuch: 0.5 } }],
    ['with ducking stored as 1', { pasayish: { yoqiq: 1, kuch: 5 } }, { pasayish: { yoqiq: false, kuch: 1 } }],
    ['with odd sound-effect settings', { avtoSfx: { rejim: 'hammasi', balandlik: 0 } }, { avtoSfx: { rejim: 'yoq', balandlik: 0.05 } }],
    ['with odd flags', { suv: 0, magnit: null, nisbat: '4:3' }, { suv: true, magnit: true, nisbat: '16:9' }],
    ['with texts of other types', { nom: 1, skript: null, yaratildi: 5, kanalId: 3 }, { nom: '', skript: '', yaratildi: '', kanalId: null }],
    ['with a package source of another kind', { manba: { tur: 'boshqa', papka: '/p' } }, { manba: null }],
    ['with a style of a built-in id', { uslub: { id: 'doska', rang: '#000000' } }, { uslub: { id: 'doska', nom: 'Doska', asos: 'doska', chiziq: 'bor', rang: '#f6f3ea', urgu: '#ffe36e', qalinlik: 1.3, animatsiya: 'chizish', kadrFiltr: null, shrift: 'cabin' } }],
    ['with an own style on an unknown base', { uslub: { id: 'o-abc', nom: ' Mening ', asos: 'neon', rang: '#ABCDEF', qalinlik: 9, shrift: 'yoq', kadrFiltr: null } }, { uslub: { id: 'o-abc', nom: 'Mening', asos: 'marker', chiziq: 'marker', rang: '#abcdef', urgu: '#ffd400', qalinlik: 1, animatsiya: 'chizish', kadrFiltr: null, shrift: 'marker' } }],
    ['with a style of an unknown id', { uslub: { id: 'neon' } }, { uslub: null }],
  ])('reads a document %s', (_nom, ustiga, kutilgan) => {
    expect(read(ustiga)).toMatchObject(kutilgan);
  });
});

describe('project measures', () => {
  it('gives the largest clip end as the length, 0 without clips', () => {
    expect(getProjectLength(doc({ kliplar: [rasm('k1', 0, 5000), ovoz('k2', 1000, 7000), matn('k3', 2000, 100)] }))).toBe(8000);
    expect(getProjectLength(doc())).toBe(0);
  });

  it('counts scenes with pictures, hero scenes with videos and scenes with variants', () => {
    const sahna = (id: string, tur: 'hero' | 'still') => ({ id, bob: '', tur, davomiylik: 1000, caption: '', harakat: '', sfx: [], fayl: '', matn: '' });
    const loyiha = doc({ sahnalar: [sahna('S001', 'hero'), sahna('S002', 'still'), sahna('S003', 'hero')] });
    expect(countSceneMedia(loyiha, ['S001.png', 'S001-2.png', 'S003.jpg', 'S004.png', 'S002.mp4'], ['S001.mp4', 'S002.mp4'])).toEqual({
      rasmBor: 2, rasmKerak: 3, klipBor: 1, klipKerak: 2, variantli: 1,
    });
  });
});
