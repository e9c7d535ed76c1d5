import { describe, expect, it } from 'vitest';
import { makeClip, newProject } from '../../project/hujjat';
import type { ProjectDoc, Scene } from '../../project/turlar';
import { buildWordTimingResult, type WordTimingFile, type WordTimingResult } from '../../ovoz/sozlarHujjati';
import { newEditHistory, pushEditHistory, undoEdit } from '../holat/tarix';
import { matchScenesToNarration } from './moslash';
import { isSceneSound, matchSoundName, placeSceneSounds } from './sahnaTovush';
import { formatMissingSounds, layScenesOnTrack, measureClipSources, runAssembly, surveyAssemblyInputs, type AssemblyIo } from './yigish';
import { addMediaClip } from '../../project/tahrir/qoshish';

const scene = (id: string, matn: string, o: Partial<Scene> = {}): Scene => ({
  id, bob: '', tur: 'still', davomiylik: 3000, caption: '', harakat: '', sfx: [], fayl: '', matn, ...o,
});

const ovozYol = '/l/ovoz/01 diktor.mp3';

/** Heard words: each given word at the given ms in the one recording. */
function timing(sozlar: [string, number][]): WordTimingResult {
  return { usul: 'whisper', til: 'en', skript: '', fayllar: [ovozYol], moslandi: sozlar.length, sozlar: sozlar.map(([soz, ms]) => ({ soz, fayl: 0, ms, moslandi: true })) };
}

/** A project with the scenes on the main track and one voice clip of the given length. */
function laid(sahnalar: Scene[], ovozMs: number, video: Record<string, number> = {}): ProjectDoc {
  let l = newProject('t', { sahnalar });
  l = layScenesOnTrack(l).loyiha;
  l = {
    ...l,
    kliplar: [
      ...l.kliplar.map((k) => (k.manba?.tur === 'sahna' && video[k.manba.sahnaId] ? { ...k, turi: 'video' as const, manbaUzunlik: video[k.manba.sahnaId] } : k)),
      makeClip({ id: 'v1', yolakId: 'y-ovoz', turi: 'ovoz', boshlanish: 0, davomiylik: ovozMs, manba: { tur: 'fayl', yol: ovozYol } }),
    ],
  };
  return l;
}

const mainStarts = (l: ProjectDoc) => l.kliplar.filter((k) => k.yolakId === 'y-video').sort((a, b) => a.boshlanish - b.boshlanish).map((k) => k.boshlanish);
const noSpeech = () => undefined;

describe('layScenesOnTrack', () => {
  it('lays scenes back to back, at least 500 ms each, grouped with their captions', () => {
    const l = newProject('t', { sahnalar: [scene('S1', 'a', { davomiylik: 0, caption: 'Bir' }), scene('S2', 'b', { tur: 'hero', davomiylik: 2000 })] });
    const r = layScenesOnTrack(l);
    expect(r.soni).toBe(2);
    const [a, b] = r.loyiha.kliplar.filter((k) => k.yolakId === 'y-video');
    expect([a.boshlanish, a.davomiylik, a.turi]).toEqual([0, 500, 'rasm']);
    expect([b.boshlanish, b.davomiylik, b.turi, b.jim]).toEqual([500, 2000, 'video', true]);
    const caption = r.loyiha.kliplar.find((k) => k.yolakId === 'y-matn')!;
    expect(caption.guruh).toBe(a.guruh);
    expect(caption.matn).toBe('Bir');
    expect(r.loyiha.keyingiId).toBe(5);
    // A second run adds no second copy.
    expect(layScenesOnTrack(r.loyiha)).toEqual({ loyiha: r.loyiha, soni: 0 });
  });
});

describe('matchScenesToNarration', () => {
  const uch = [scene('S1', 'alpha beta'), scene('S2', 'gamma delta'), scene('S3', 'epsilon zeta')];

  it('starts each scene at its first word, the first at 0, and fills to the voice end', () => {
    const l = laid(uch, 9000);
    const r = matchScenesToNarration(l, timing([['alpha', 400], ['beta', 900], ['gamma', 2500], ['delta', 3000], ['epsilon', 6100], ['zeta', 7000]]), noSpeech);
    expect(r.xato).toBeNull();
    expect(mainStarts(r.loyiha)).toEqual([0, 2500, 6100]);
    const oxirgi = r.loyiha.kliplar.find((k) => k.boshlanish === 6100)!;
    expect(oxirgi.davomiylik).toBe(9000 - 6100);
    expect(r.son).toBe(3);
  });

  it('spreads a scene whose sentence was not heard between its neighbours and lists it', () => {
    const sahnalar = [scene('S1', 'alpha beta'), scene('S2', 'qqq www'), scene('S3', 'gamma delta'), scene('S4', 'epsilon zeta')];
    const r = matchScenesToNarration(laid(sahnalar, 8000), timing([['alpha', 0], ['beta', 500], ['gamma', 4000], ['delta', 4500], ['epsilon', 6000], ['zeta', 6500]]), noSpeech);
    expect(r.topilmadi).toEqual(['S2']);
    expect(mainStarts(r.loyiha)).toEqual([0, 2000, 4000, 6000]);
    expect(r.son).toBe(3);
  });

  it('keeps consecutive starts at least 100 ms apart', () => {
    const r = matchScenesToNarration(laid(uch, 5000), timing([['alpha', 0], ['beta', 100], ['gamma', 1000], ['delta', 1100], ['epsilon', 1000], ['zeta', 1200]]), noSpeech);
    expect(mainStarts(r.loyiha)).toEqual([0, 1000, 1100]);
  });

  it('changes nothing when fewer than half the scene words are heard', () => {
    const l = laid(uch, 5000);
    const r = matchScenesToNarration(l, timing([['alpha', 0], ['beta', 100], ['xxx', 1000], ['yyy', 1100], ['zzz', 1200]]), noSpeech);
    expect(r.xato).toBe('mos');
    expect(r.loyiha).toBe(l);
  });

  it.each([
    ['a 3 s video filling 5 s plays at 0.6', 5000, 0.6, 'sekinlashdi'],
    ['a 3 s video filling 10 s plays at 0.5 and does not reach', 10000, 0.5, 'yetmaydi'],
  ] as const)('%s', (_n, oxir, tezlik, royxat) => {
    const l = laid([scene('S1', 'alpha beta gamma')], oxir, { S1: 3000 });
    const r = matchScenesToNarration(l, timing([['alpha', 0], ['beta', 500], ['gamma', 900]]), noSpeech);
    const k = r.loyiha.kliplar.find((x) => x.yolakId === 'y-video')!;
    expect([k.davomiylik, k.tezlik]).toEqual([oxir, tezlik]);
    expect(r[royxat]).toEqual(['S1']);
  });

  it('reports a locked main track and a project without scene text', () => {
    const l = laid(uch, 5000);
    const qulf = { ...l, yolaklar: l.yolaklar.map((y) => (y.id === 'y-video' ? { ...y, qulf: true } : y)) };
    expect(matchScenesToNarration(qulf, timing([['alpha', 0]]), noSpeech).xato).toBe('qulf');
    const matnsiz = laid([scene('S1', '')], 5000);
    expect(matchScenesToNarration(matnsiz, timing([['alpha', 0]]), noSpeech).xato).toBe('sahna');
  });
});

describe('scene sounds', () => {
  it.each([
    ['whoosh fast x3', 'whoosh-tez', 3],
    ['boom x9', 'boom', 4],
    ['door creak', 'gichirlash-uzun', 1],
    ['double clap', 'qarsak', 2],
    ['3 x coin', 'tanga', 3],
    ['soft ding', 'ding-past', 1],
  ])('%s -> %s x%d', (nom, id, takror) => {
    const m = matchSoundName(nom);
    expect(m?.tovush.id).toBe(id);
    expect(m?.takror).toBe(takror);
  });

  it('does not match a name no rule covers, nor a rule word inside another word', () => {
    expect(matchSoundName('distant thunder of violins')).toBeNull();
    expect(matchSoundName('shopping')).toBeNull();
  });

  it('places repeats inside the scene, lists unknown names, and a second run replaces the first', () => {
    let l = laid([scene('S1', 'a', { davomiylik: 4000, sfx: ['whoosh fast x3', 'zzz unknown'] }), scene('S2', 'b', { sfx: ['boom'] })], 7000);
    const r = placeSceneSounds(l, { yolakNomi: 'SFX paket' });
    expect(r.topilmadi).toEqual([{ sahna: 'S1', nom: 'zzz unknown' }]);
    const starts = r.loyiha.kliplar.filter(isSceneSound).map((k) => k.boshlanish);
    expect(starts).toEqual([0, 300, 600, 4000]);
    expect(r.loyiha.yolaklar.filter((y) => y.nom === 'SFX paket')).toHaveLength(1);
    l = placeSceneSounds(r.loyiha, { yolakNomi: 'SFX paket' }).loyiha;
    expect(l.kliplar.filter(isSceneSound)).toHaveLength(4);
    expect(l.yolaklar.filter((y) => y.nom === 'SFX paket')).toHaveLength(1);
  });

  it('keeps the previous sound whole when the next one is dropped for want of room', () => {
    // "boom" (1.8 s) at 0 and "ding" at 500; a hand-placed sound at 550 leaves "ding" 50 ms, too short to place.
    const l = laid([scene('S1', 'a', { davomiylik: 1000, sfx: ['boom', 'ding'] }), scene('S2', 'b')], 4000);
    const paket = {
      ...l,
      yolaklar: [...l.yolaklar, { id: 'y-paket', tur: 'sfx' as const, nom: 'SFX paket', qulf: false, ochiq: true }],
      kliplar: [...l.kliplar, makeClip({ id: 'q', yolakId: 'y-paket', turi: 'ovoz', boshlanish: 550, davomiylik: 300 })],
    };
    const r = placeSceneSounds(paket, { yolakNomi: 'SFX paket' });
    expect(r.loyiha.kliplar.filter(isSceneSound).map((k) => [k.boshlanish, k.davomiylik, k.fadeChiqish])).toEqual([[0, 550, 80]]);
    expect(r.sigmadi).toBe(1);
  });

  it('lists at most 15 scenes of missing names', () => {
    const royxat = Array.from({ length: 17 }, (_, i) => ({ sahna: `S${i + 1}`, nom: 'x' }));
    expect(formatMissingSounds([{ sahna: 'S1', nom: 'a' }, { sahna: 'S1', nom: 'b' }, { sahna: 'S2', nom: 'c' }])).toBe('S1: a, b; S2: c');
    expect(formatMissingSounds(royxat).endsWith('S15: x; … (+2)')).toBe(true);
  });
});

describe('runAssembly', () => {
  const sahnalar = [scene('S001', 'The sun rises.'), scene('S002', 'Birds start to sing.'), scene('S003', 'People wake up.')];
  const boshi = newProject('t', { sahnalar });
  const papka = { papka: '/l', rasm: ['S001.png', 'S002.png'], video: [], ovoz: ['01 diktor.mp3', 'fon musiqa.mp3'] };
  const words: [string, number][] = [
    ['the', 200], ['sun', 400], ['rises', 700], ['birds', 3200], ['start', 3500], ['to', 3700], ['sing', 3900], ['people', 6400], ['wake', 6700], ['up', 7000],
  ];
  const io = (uzunlik: Record<string, number | null>): AssemblyIo => ({
    ruxsat: async () => undefined,
    uzunlik: async (yol) => uzunlik[yol] ?? null,
    sozVaqti: async ({ yollar, skript }) => {
      expect(yollar).toEqual([ovozYol]);
      expect(skript).toContain('Birds start to sing.');
      return { natija: timing(words), tahlil: [] };
    },
    klipUzunliklari: async () => new Map(),
  });

  it('surveys the folder: missing scene files, narration and music by name, the script from the scenes', () => {
    const reja = surveyAssemblyInputs(boshi, papka);
    expect(reja.sahna).toEqual({ soni: 3, faylsiz: ['S003'], bor: false, yolakYoq: false });
    expect(reja.ovozlar.map((i) => [i.nom, i.joy])).toEqual([['01 diktor.mp3', 'diktor'], ['fon musiqa.mp3', 'musiqa']]);
    expect(reja.skriptdan).toBe('sahnalar');
  });

  it('assembles in one edit that a single undo takes back exactly', async () => {
    const reja = surveyAssemblyInputs(boshi, papka);
    const qadamlar: string[] = [];
    const r = await runAssembly({
      l: boshi,
      reja,
      tanlov: { sahnalar: true, ovozlar: reja.ovozlar, sozVaqti: true, subtitr: { uzunlik: 'orta', element: 'oddiy' }, aqlli: true, paketSfx: false },
      io: {
        ...io({ [ovozYol]: 9000, '/l/ovoz/fon musiqa.mp3': null }),
        nomzodlar: async () => [{ tur: 'katta', sahna: 'S002', soz: 'start to sing', yozuv: 'SING', obyekt: '', plashka: 'ism', sabab: '', id: 'b1' }],
      },
      nomlar: { ovoz: 'Ovoz', musiqa: 'Musiqa', subtitr: 'Subtitr' },
      holat: (q) => void (qadamlar.at(-1) !== q && qadamlar.push(q)),
      bekormi: () => false,
    });
    expect(r).not.toBeNull();
    const n = r!;
    expect(qadamlar).toEqual(['sahnalar', 'olchash', 'ovozlar', 'sozVaqti', 'moslash', 'subtitr', 'aqlli']);
    // The stored mark goes where its words are heard, without any AI request.
    expect(n.loyiha.kliplar.filter((k) => k.sozlama.aqlli === 1).map((k) => [k.matn, k.boshlanish])).toEqual([['SING', 3500]]);
    expect([n.aqlli, n.aqlliTaxminiy]).toEqual([1, 0]);
    expect([n.sahnalar, n.ovozlar, n.oqilmadi, n.sozVaqti, n.moslandi]).toEqual([3, 1, ['fon musiqa.mp3'], 'bor', 3]);
    expect(mainStarts(n.loyiha)).toEqual([0, 3200, 6400]);
    expect(n.subtitr).toBeGreaterThan(0);
    expect(n.loyiha.skript).toContain('The sun rises.');

    const tarix = undoEdit(pushEditHistory(newEditHistory(boshi), n.loyiha));
    // All but the id counter, which stays past the ids the assembly took.
    expect(tarix.joriy).toEqual({ ...boshi, keyingiId: n.loyiha.keyingiId });
  });

  /** Runs the assembly from `l0` while `edit` changes the project during the word timing; answers its result and the project as it ends. */
  async function assembledWhileEdited(l0: ProjectDoc, edit: (l: ProjectDoc) => ProjectDoc, ustiga: Partial<AssemblyIo> = {}) {
    const reja = surveyAssemblyInputs(l0, papka);
    let hozir = l0;
    let ochiq = () => {};
    const kut = new Promise<void>((r) => (ochiq = r));
    const ish = runAssembly({
      l: l0,
      reja,
      tanlov: { sahnalar: true, ovozlar: reja.ovozlar.slice(0, 1), sozVaqti: true, subtitr: null, paketSfx: false },
      io: { ...io({ [ovozYol]: 9000 }), sozVaqti: async (x) => (await kut, io({}).sozVaqti(x)), ...ustiga },
      nomlar: { ovoz: 'Ovoz', musiqa: 'Musiqa', subtitr: 'Subtitr' },
      holat: () => undefined,
      bekormi: () => false,
      qolla: (f) => {
        const r = f(hozir);
        hozir = r.loyiha;
        return r;
      },
    });
    hozir = edit(hozir);
    ochiq();
    const r = (await ish)!;
    return { r, hozir };
  }

  it('lays its result on the project as it is when the work ends: an edit made during the word timing survives', async () => {
    // The user renames the project while the recogniser runs.
    const { r, hozir } = await assembledWhileEdited(boshi, (l) => ({ ...l, nom: 'Tong' }));
    expect(r.loyiha).toBe(hozir);
    expect(hozir.nom).toBe('Tong');
    expect([r.sahnalar, r.ovozlar, r.moslandi]).toEqual([3, 1, 3]);
    expect(mainStarts(hozir)).toEqual([0, 3200, 6400]);
  });

  it('slows each scene video by its own source length when an id was taken during the word timing', async () => {
    // Two hero scenes: S001's video is 10 s, S002's 3 s; S002 must fill 3.2 s.
    const qahramon = newProject('t', { sahnalar: sahnalar.map((x) => ({ ...x, tur: 'hero' as const })) });
    const manbalar: Record<string, number> = { S001: 10000, S002: 3000, S003: 10000 };
    const olchangan: string[] = [];
    // Generated music lands while the recogniser runs, taking the next clip id.
    const { hozir } = await assembledWhileEdited(qahramon, (l) => addMediaClip(l, { yol: '/l/musiqa/fon.mp3', turi: 'ovoz', uzunlik: 9000 }, 'y-musiqa', 0).loyiha, {
      klipUzunliklari: (l) =>
        measureClipSources(l, async (k) => {
          olchangan.push(k.id);
          return k.manba?.tur === 'sahna' ? manbalar[k.manba.sahnaId] : null;
        }),
    });
    const tezlik = Object.fromEntries(
      hozir.kliplar.flatMap((k) => (k.manba?.tur === 'sahna' ? [[k.manba.sahnaId, k.tezlik]] : [])),
    );
    expect(olchangan).toHaveLength(3);
    expect(tezlik).toEqual({ S001: 1, S002: 0.93, S003: 1 });
  });

  it('puts a stored mark where its words are heard when the narration is two files laid end to end', async () => {
    const ikki = newProject('t', { sahnalar: [scene('S001', 'The sun rises over the old harbour.'), scene('S002', 'Fishermen pull their heavy nets.')] });
    const yollar = ['/l/ovoz/01 diktor.mp3', '/l/ovoz/02 diktor.mp3'];
    const fayl = (yol: string, uzunlik: number, sozlar: [string, number][]): WordTimingFile => ({
      yol, hajm: 1, ozgargan: 1, til: 'en', model: 'small-q5', dtw: false, uzunlik, oraliq: sozlar.map(([, ms]): [number, number] => [ms, ms + 250]), sozlar: sozlar.map(([soz, ms]) => ({ soz, ms })),
    });
    const tahlil = [
      fayl(yollar[0], 10000, [['The', 300], ['sun', 600], ['rises', 1000], ['over', 1500], ['the', 1800], ['old', 2100], ['harbour.', 2500]]),
      fayl(yollar[1], 6000, [['Fishermen', 500], ['pull', 900], ['their', 1100], ['heavy', 1300], ['nets.', 1700]]),
    ];
    const reja = surveyAssemblyInputs(ikki, { papka: '/l', rasm: ['S001.png', 'S002.png'], video: [], ovoz: ['01 diktor.mp3', '02 diktor.mp3'] });
    let natija: WordTimingResult | null = null;
    const r = await runAssembly({
      l: ikki,
      reja,
      tanlov: { sahnalar: true, ovozlar: reja.ovozlar, sozVaqti: true, subtitr: null, aqlli: true, paketSfx: false },
      io: {
        ruxsat: async () => undefined,
        uzunlik: async (yol) => (yol === yollar[0] ? 10000 : 6000),
        sozVaqti: async ({ yollar: y, skript }) => {
          natija = buildWordTimingResult(skript, 'en', tahlil.filter((t) => y.includes(t.yol)));
          return { natija, tahlil };
        },
        klipUzunliklari: async () => new Map(),
        nomzodlar: async () => [{ tur: 'katta', sahna: 'S002', soz: 'heavy nets', yozuv: 'NETS', obyekt: '', plashka: 'ism', sabab: '', id: 'b1' }],
      },
      nomlar: { ovoz: 'Ovoz', musiqa: 'Musiqa', subtitr: 'Subtitr' },
      holat: () => undefined,
      bekormi: () => false,
    });
    const l = r!.loyiha;
    expect(l.kliplar.filter((k) => k.turi === 'ovoz').map((k) => [k.boshlanish, k.davomiylik])).toEqual([[0, 10000], [10000, 6000]]);
    const mark = l.kliplar.find((k) => k.sozlama.aqlli === 1)!;
    // "heavy" as the timing step heard it, in the second file's time.
    const heavy = natija!.sozlar.find((w) => w.soz === 'heavy')!;
    expect(heavy.fayl).toBe(1);
    expect([mark.boshlanish, r!.aqlliTaxminiy]).toEqual([10000 + heavy.ms, 0]);
    const s2 = l.kliplar.find((k) => k.manba?.tur === 'sahna' && k.manba.sahnaId === 'S002')!;
    expect(mark.boshlanish).toBeGreaterThanOrEqual(s2.boshlanish);
    expect(mark.boshlanish).toBeLessThan(s2.boshlanish + s2.davomiylik);
  });

  it.each([
    ['one scene', ['S002'], ['S001', 'S003'], [0, 6400]],
    ['every scene', ['S001', 'S002', 'S003'], [], []],
  ])('leaves %s whose clip the user deleted during the word timing deleted, and names it', async (_, ochir, qoldi, boshlar) => {
    // The scenes as an earlier assembly laid them.
    const { r, hozir } = await assembledWhileEdited(layScenesOnTrack(boshi).loyiha, (l) => ({
      ...l,
      kliplar: l.kliplar.filter((k) => !(k.manba?.tur === 'sahna' && ochir.includes(k.manba.sahnaId))),
    }));
    expect(r.ochirildi).toEqual(ochir);
    expect(hozir.kliplar.flatMap((k) => (k.manba?.tur === 'sahna' ? [k.manba.sahnaId] : []))).toEqual(qoldi);
    expect(mainStarts(hozir)).toEqual(boshlar);
    expect(r.ovozlar).toBe(1);
  });

  it('keeps planned lengths when word timing fails, and gives null on cancel', async () => {
    const reja = surveyAssemblyInputs(boshi, papka);
    const xatoli: AssemblyIo = { ...io({ [ovozYol]: 9000 }), sozVaqti: async () => Promise.reject(new Error('model yo‘q')) };
    const so = {
      l: boshi,
      reja,
      tanlov: { sahnalar: true, ovozlar: reja.ovozlar.slice(0, 1), sozVaqti: true, subtitr: null, paketSfx: false },
      nomlar: { ovoz: 'Ovoz', musiqa: 'Musiqa', subtitr: 'Subtitr' },
      holat: () => undefined,
    };
    const r = await runAssembly({ ...so, io: xatoli, bekormi: () => false });
    expect([r!.sozVaqti, r!.sozXato, r!.moslandi]).toEqual(['xato', 'model yo‘q', null]);
    expect(mainStarts(r!.loyiha)).toEqual([0, 3000, 6000]);
    const bekor: AssemblyIo = { ...xatoli, sozVaqti: async () => Promise.reject(new Error('bekor')) };
    expect(await runAssembly({ ...so, io: bekor, bekormi: () => false })).toBeNull();
  });
});
