import { describe, expect, it } from 'vitest';
import { clipOf, doc, matn, ovoz, rasm, spans } from '../../project/namuna';
import type { Clip, ProjectDoc } from '../../project/turlar';
import type { Oraliq } from '../../render/reja/turlar';
import { newEditHistory, pushEditHistory, undoEdit } from '../holat/tarix';
import type { WordTimingDoc } from '../../ovoz/sozlarHujjati';
import { cutSilence, defaultSilenceMode, findSilenceCuts, parseSilenceChoice, runSilenceCut, type SilenceSettings } from './jimlik';

const fayl = (yol: string) => ({ manba: { tur: 'fayl' as const, yol } });
const speechOf = (m: Record<string, Oraliq[]>) => (yol: string) => m[yol];
const defaults: SilenceSettings = { minPauza: 500, qoldir: 250, rejim: 'diktor' };

describe('findSilenceCuts', () => {
  const voice = doc({ kliplar: [ovoz('v', 0, 10000, fayl('a.wav'))] });
  it.each([
    ['a 450 ms pause stays with minPauza 500', [[0, 2000], [2450, 10000]], {}, []],
    ['a 1000 ms pause with qoldir 250 becomes a 750 ms cut, 125 ms left each side', [[0, 2000], [3000, 10000]], {}, [[2125, 2875]]],
    ['a pause of exactly minPauza is cut', [[0, 2000], [2500, 10000]], {}, [[2125, 2375]]],
    ['leading and trailing pauses are cut up to the voice edges', [[1000, 8000]], {}, [[0, 875], [8125, 10000]]],
    ['a cut shorter than 100 ms is not made', [[0, 2000], [2500, 10000]], { qoldir: 450 }, []],
    ['qoldir 0 cuts the whole pause', [[0, 2000], [3000, 10000]], { qoldir: 0 }, [[2000, 3000]]],
    ['touching and overlapping speech is one interval', [[0, 2000], [2000, 3000], [2500, 10000]], {}, []],
  ] as const)('%s', (_, oraliq, o, kutilgan) => {
    const cuts = findSilenceCuts(voice, speechOf({ 'a.wav': oraliq.map(([a, b]) => [a, b] as Oraliq) }), { ...defaults, ...o });
    expect(cuts.map((c) => [c.bosh, c.oxir])).toEqual(kutilgan);
  });

  it('maps file time through the in-point and speed; an unanalysed file counts as speech; attached sounds are not narration', () => {
    const l = doc({
      kliplar: [
        ovoz('v1', 1000, 4000, { ...fayl('a.wav'), kesim: 2000, tezlik: 2 }),
        ovoz('v2', 6000, 2000, fayl('b.wav')),
        ovoz('auto', 9000, 3000, { ...fayl('a.wav'), bogliq: 'v1' }),
        ovoz('sfx', 20000, 1000, { ...fayl('a.wav'), yolakId: 'y-sfx' }),
      ],
    });
    // a.wav speaks 2000..4000 and 8000..10000 in file time: 1000..2000 and 4000..5000 on the timeline.
    const cuts = findSilenceCuts(l, speechOf({ 'a.wav': [[2000, 4000], [8000, 10000]] }), defaults);
    expect(cuts.map((c) => [c.bosh, c.oxir])).toEqual([
      [2125, 3875],
      [5125, 5875],
    ]);
  });

  it('gives nothing without voice clips', () => {
    expect(findSilenceCuts(doc({ kliplar: [rasm('r', 0, 5000)] }), () => null, defaults)).toEqual([]);
  });
});

/** Narration 0..6000 with speech 0..2000 and 3000..6000: one cut 2125..2875 (750 ms). */
const oneCut = speechOf({ 'a.wav': [[0, 2000], [3000, 6000]] });

describe('cutSilence', () => {
  it('in "diktor" mode the narration closes up while the pictures keep their places', () => {
    const l = doc({
      kliplar: [rasm('r1', 0, 3000), rasm('r2', 3000, 3000), ovoz('v', 0, 6000, { ...fayl('a.wav'), fadeKirish: 200 }), ovoz('m', 0, 6000, { yolakId: 'y-musiqa' })],
    });
    const r = cutSilence(l, oneCut, defaults);
    expect(r).toMatchObject({ son: 1, qisqardi: 750, xato: null });
    expect(spans(r.loyiha, 'y-video')).toEqual(['r1@0+3000', 'r2@3000+3000']);
    expect(spans(r.loyiha, 'y-musiqa')).toEqual(['m@0+6000']);
    const [left, right] = r.loyiha.kliplar.filter((k) => k.yolakId === 'y-ovoz').sort((a, b) => a.boshlanish - b.boshlanish);
    expect([left.id, left.boshlanish, left.davomiylik, left.kesim, left.fadeKirish]).toEqual(['v', 0, 2125, 0, 200]);
    expect([right.boshlanish, right.davomiylik, right.kesim]).toEqual([2125, 3125, 2875]);
  });

  it('in "hamma" mode every track but music is cut and the magnetic main track closes', () => {
    const l = doc({
      kliplar: [
        rasm('r1', 0, 2500),
        rasm('r2', 2500, 3500),
        matn('t-in', 2200, 400),
        matn('t-after', 4000, 1000, { sozVaqt: [0, 500] }),
        ovoz('v', 0, 6000, fayl('a.wav')),
        ovoz('m', 0, 6000, { yolakId: 'y-musiqa' }),
      ],
    });
    const r = cutSilence(l, oneCut, { ...defaults, rejim: 'hamma' });
    expect(r.xato).toBeNull();
    // r1 loses 2125..2500; r2 starts inside the cut and loses 2500..2875 from its start.
    expect(spans(r.loyiha, 'y-video')).toEqual(['r1@0+2125', 'r2@2125+3125']);
    expect(r.loyiha.kliplar.some((k) => k.id === 't-in')).toBe(false);
    expect(clipOf(r.loyiha, 't-after')).toMatchObject({ boshlanish: 3250, sozVaqt: [0, 500] });
    expect(spans(r.loyiha, 'y-musiqa')).toEqual(['m@0+6000']);
  });

  it('a clip starting inside the cut advances its in-point by the part inside times its speed', () => {
    const l = doc({
      kliplar: [
        ovoz('v1', 0, 2000, fayl('a.wav')),
        ovoz('v2', 2500, 3500, { ...fayl('b.wav'), kesim: 100, tezlik: 2 }),
      ],
    });
    // b.wav speaks from file 1100 (timeline 3000): the pause is 2000..3000.
    const r = cutSilence(l, speechOf({ 'a.wav': [[0, 2000]], 'b.wav': [[1100, 7100]] }), defaults);
    expect(clipOf(r.loyiha, 'v2')).toMatchObject({ boshlanish: 2125, davomiylik: 3125, kesim: 100 + 375 * 2 });
  });

  it.each([
    ['a locked voice track', (l: ProjectDoc) => ({ ...l, yolaklar: l.yolaklar.map((y) => (y.id === 'y-ovoz' ? { ...y, qulf: true } : y)) }), oneCut, 'qulf'],
    ['no pause long enough', (l: ProjectDoc) => l, speechOf({ 'a.wav': [[0, 6000]] }), 'yoq'],
  ] as const)('%s changes nothing', (_, f, nutq, xato) => {
    const l = f(doc({ kliplar: [ovoz('v', 0, 6000, fayl('a.wav'))] }));
    const r = cutSilence(l, nutq, defaults);
    expect(r).toMatchObject({ son: 0, qisqardi: 0, xato });
    expect(r.loyiha).toBe(l);
  });

  it('several cuts are taken last to first, and one undo restores the document exactly', () => {
    const l = doc({ kliplar: [rasm('r', 0, 12000), ovoz('v', 0, 12000, fayl('a.wav'))] });
    const nutq = speechOf({ 'a.wav': [[0, 2000], [3000, 5000], [7000, 9000], [10000, 11000]] });
    const r = cutSilence(l, nutq, { ...defaults, rejim: 'hamma' });
    expect(r).toMatchObject({ son: 4, qisqardi: 750 + 1750 + 750 + 875 });
    const onTrack = (y: string) => r.loyiha.kliplar.filter((k) => k.yolakId === y).sort((a, b) => a.boshlanish - b.boshlanish);
    // The pieces lie end to end and keep the speech with 125 ms on each inner side.
    const pieces = [
      [0, 2125],
      [2125, 2250],
      [4375, 2250],
      [6625, 1250],
    ];
    expect(onTrack('y-ovoz').map((k) => [k.boshlanish, k.davomiylik, k.kesim])).toEqual(pieces.map((p, i) => [...p, [0, 2875, 6875, 9875][i]]));
    expect(onTrack('y-video').map((k) => [k.boshlanish, k.davomiylik])).toEqual(pieces);
    const tarix = pushEditHistory(newEditHistory(l), r.loyiha);
    // All but the id counter, which stays past the ids the cut took.
    expect(undoEdit(tarix).joriy).toEqual({ ...l, keyingiId: r.loyiha.keyingiId });
  });
});

describe('runSilenceCut', () => {
  const skript = 'Salom dunyo';
  const subtitle = (id: string, b: number): Clip => matn(id, b, 800, { sozlama: { avtoSubtitr: 1, avtoUzunlik: 'orta', olcham: 60 }, element: 'oddiy' });
  const base = () =>
    doc({ skript, kliplar: [ovoz('v', 0, 6000, fayl('a.wav')), subtitle('s1', 0), subtitle('s2', 3000), matn('qolda', 4000, 500)] });
  const timing = (fayllar: string[], sk = skript): WordTimingDoc => ({
    versiya: 1,
    til: 'uz',
    tahlil: [],
    natija: {
      skript: sk,
      til: 'uz',
      usul: 'whisper',
      fayllar,
      moslandi: 2,
      sozlar: [
        { soz: 'Salom', fayl: 0, ms: 100, moslandi: true },
        { soz: 'dunyo', fayl: 0, ms: 3200, moslandi: true },
      ],
    },
  });

  it('rebuilds the automatic subtitles on the new narration time when the word timing is current', () => {
    const r = runSilenceCut(base(), oneCut, defaults, timing(['a.wav']), 'Subtitr');
    expect(r).toMatchObject({ son: 1, subtitr: 'yangi', qolda: 1 });
    const avto = r.loyiha.kliplar.filter((k) => k.sozlama.avtoSubtitr === 1);
    // "dunyo" was at 3200 in the file: 3200 - 750 on the timeline after the cut.
    expect(avto.map((k) => k.matn).join(' ')).toContain('dunyo');
    expect(Math.max(...avto.map((k) => k.boshlanish + k.davomiylik))).toBeLessThanOrEqual(5250);
    expect(avto.every((k) => k.sozlama.olcham === 60)).toBe(true);
    expect(clipOf(r.loyiha, 'qolda').boshlanish).toBe(4000);
  });

  it.each([
    ['another script', timing(['a.wav'], 'Boshqa matn')],
    ['other files', timing(['b.wav'])],
    ['no stored timing', null],
  ])('leaves the subtitles in place with %s', (_, hujjat) => {
    const r = runSilenceCut(base(), oneCut, defaults, hujjat, 'Subtitr');
    expect(r.subtitr).toBe('eski');
    expect(spans(r.loyiha).filter((s) => s.startsWith('s'))).toEqual(['s1@0+800', 's2@3000+800']);
  });

  it('reports no subtitle work when there are no automatic subtitles, and counts no hand-made texts in "hamma" mode', () => {
    const r = runSilenceCut(doc({ kliplar: [ovoz('v', 0, 6000, fayl('a.wav')), matn('t', 0, 500)] }), oneCut, { ...defaults, rejim: 'hamma' }, null, 'Subtitr');
    expect(r).toMatchObject({ subtitr: null, qolda: 0, son: 1 });
  });

  it('in "diktor" mode retimes the scenes to the narration when the timing is current, and says so when it is stale', () => {
    const sahna = (id: string, m: string) => ({ id, bob: '', tur: 'still' as const, davomiylik: 3000, caption: '', harakat: '', sfx: [], fayl: '', matn: m });
    const l = doc({
      skript,
      sahnalar: [sahna('S1', 'Salom'), sahna('S2', 'dunyo')],
      kliplar: [
        rasm('r1', 0, 3000, { manba: { tur: 'sahna', sahnaId: 'S1' } }),
        rasm('r2', 3000, 3000, { manba: { tur: 'sahna', sahnaId: 'S2' } }),
        ovoz('v', 0, 6000, fayl('a.wav')),
      ],
    });
    const yangi = runSilenceCut(l, oneCut, defaults, timing(['a.wav']), 'Subtitr');
    expect(yangi).toMatchObject({ sahna: 'yangi', subtitr: null });
    // "dunyo" is heard at 3200 in the file, 2450 on the timeline after the 750 ms cut.
    expect(clipOf(yangi.loyiha, 'r2').boshlanish).toBe(2450);
    const eski = runSilenceCut(l, oneCut, defaults, timing(['a.wav'], 'Boshqa'), 'Subtitr');
    expect(eski.sahna).toBe('eski');
    expect(spans(eski.loyiha, 'y-video')).toEqual(['r1@0+3000', 'r2@3000+3000']);
    expect(runSilenceCut(l, oneCut, { ...defaults, rejim: 'hamma' }, timing(['a.wav']), 'Subtitr').sahna).toBeNull();
  });
});

describe('the stored pause lengths', () => {
  it.each([
    ['nothing stored gives the defaults', null, { minPauza: 500, qoldir: 250 }],
    ['a stored choice is kept', '{"minPauza":1200,"qoldir":100}', { minPauza: 1200, qoldir: 100 }],
    ['values are brought into range and onto the slider step', '{"minPauza":90000,"qoldir":137}', { minPauza: 2000, qoldir: 150 }],
    ['wrong types and broken text fall back field by field', '{"minPauza":"900","qoldir":0}', { minPauza: 500, qoldir: 0 }],
    ['unreadable text gives the defaults', '{minPauza', { minPauza: 500, qoldir: 250 }],
  ] as const)('%s', (_, matnT, kutilgan) => {
    expect(parseSilenceChoice(matnT)).toEqual(kutilgan);
  });

  it('cuts only the narration when some scene has narration text, else every track', () => {
    const sahna = { id: 'S001', bob: '', tur: 'still' as const, davomiylik: 0, caption: '', harakat: '', sfx: [], fayl: '', matn: '' };
    expect(defaultSilenceMode(doc({ sahnalar: [sahna] }))).toBe('hamma');
    expect(defaultSilenceMode(doc({ sahnalar: [sahna, { ...sahna, id: 'S002', matn: 'Salom' }] }))).toBe('diktor');
  });
});
