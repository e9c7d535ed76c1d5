import { describe, expect, it } from 'vitest';
import { clipsFromScenes, makeClip } from './hujjat';
import { doc, matn, ovoz, rasm } from './namuna';
import type { Clip, ProjectDoc, Scene } from './turlar';
import {
  computeStepStates,
  getFirstOpenStep,
  getMontageProgress,
  getStepAction,
  parseMontageSteps,
  parseRoadAutoState,
  serializeMontageSteps,
  skipMontageStep,
  summarizeRoad,
  unskipLastStep,
  type ProjectStatus,
  type RoadStep,
  type StepState,
} from './yol';

const sahna = (id: string): Scene => ({ id, bob: '', tur: 'still', davomiylik: 5000, caption: '', harakat: '', sfx: [], fayl: '', matn: '' });
const musiqa = (id: string): Clip => makeClip({ id, yolakId: 'y-musiqa', turi: 'ovoz', boshlanish: 0, davomiylik: 1000 });

/** A project folder as the road sees it; every field defaults to an empty project. */
function holat(u: { sahnalar?: number; rasmBor?: number; kliplar?: Clip[]; eksport?: string[]; seo?: boolean; aqlli?: boolean; otkaz?: ProjectStatus['otkazilgan']; avto?: ProjectStatus['avto']; ish?: ProjectStatus['ish'] } = {}): ProjectStatus {
  const n = u.sahnalar ?? 0;
  const loyiha: ProjectDoc = doc({ sahnalar: Array.from({ length: n }, (_, i) => sahna(`S${i + 1}`)), kliplar: u.kliplar ?? [] });
  return {
    loyiha,
    media: { rasmBor: u.rasmBor ?? 0, rasmKerak: n, klipBor: 0, klipKerak: 0, variantli: 0 },
    ish: u.ish ?? null,
    avto: u.avto ?? null,
    eksport: u.eksport ?? [],
    seoBor: u.seo ?? false,
    aqlliQollandi: u.aqlli ?? false,
    otkazilgan: u.otkaz ?? [],
  };
}

/** Each step as "holat", with "/o" when skipped. */
function compact(states: StepState[]): Record<RoadStep, string> {
  return Object.fromEntries(states.map((s) => [s.qadam, s.holat + (s.otkazildi ? '/o' : '')])) as Record<RoadStep, string>;
}

const K = 'kutmoqda';
const J = 'jarayonda';
const T = 'tayyor';

describe('road step states of a project folder', () => {
  const birRasm = [rasm('k1', 0, 1000)];
  // What the script step writes into an empty project: each scene's picture and its caption card.
  const scriptLayout = clipsFromScenes([
    { ...sahna('S1'), caption: 'Birinchi', boshlanish: 0 },
    { ...sahna('S2'), caption: 'Ikkinchi', boshlanish: 5000 },
  ]).kliplar;
  it.each<[string, ProjectStatus, Partial<Record<RoadStep, string>>]>([
    ['an empty project', holat(), { ssenariy: K, rasmlar: K, ovoz: K, yigish: K, bezash: K, eksport: K, youtube: K }],
    ['a topic typed in the script work', holat({ ish: { skript: '', reja: null, mavzu: 'Qadimgi Rim' } }), { ssenariy: J }],
    ['a blank script and topic', holat({ ish: { skript: '  ', reja: null, mavzu: ' ' } }), { ssenariy: K }],
    ['scenes without a picture', holat({ sahnalar: 4 }), { ssenariy: T, rasmlar: K }],
    ['one picture of four', holat({ sahnalar: 4, rasmBor: 1 }), { rasmlar: J }],
    ['every picture', holat({ sahnalar: 4, rasmBor: 4 }), { rasmlar: T }],
    ['images marked done by the automatic mode', holat({ sahnalar: 4, avto: { tayyor: ['rasmlar'], ovozlar: [] } }), { rasmlar: T }],
    ['voice files made by the automatic mode', holat({ avto: { tayyor: [], ovozlar: ['/p/ovoz/1.wav'] } }), { ovoz: J }],
    ['narration on the voice track', holat({ kliplar: [ovoz('v', 0, 1000)] }), { ovoz: T }],
    ['a picture on the video track before any narration', holat({ kliplar: birRasm }), { yigish: K }],
    ['a picture on the video track with the narration', holat({ kliplar: [...birRasm, ovoz('v', 0, 1000)] }), { yigish: T }],
    ['the script\'s first layout: scene pictures and caption cards', holat({ sahnalar: 2, kliplar: scriptLayout }), { ssenariy: T, rasmlar: K, ovoz: K, yigish: K, bezash: K }],
    ['the script\'s layout with narration and subtitles', holat({ sahnalar: 2, kliplar: [...scriptLayout, ovoz('v', 0, 1000), matn('t', 0, 500, { yolakId: 'y-matn' })] }), { yigish: T, bezash: J }],
    ['music alone', holat({ kliplar: [musiqa('m')] }), { bezash: J }],
    ['music and subtitles', holat({ kliplar: [musiqa('m'), matn('t', 0, 500)] }), { bezash: T }],
    ['subtitles and smart marks without music', holat({ kliplar: [matn('t', 0, 500)], aqlli: true }), { bezash: J }],
    ['an exported video without narration', holat({ kliplar: birRasm, eksport: ['eski.txt', 'b.MP4', 'a.mp4'] }), { ovoz: 'kutmoqda/o', bezash: 'kutmoqda/o', eksport: T }],
    ['narration skipped by the user', holat({ otkaz: ['ovoz'] }), { ovoz: 'kutmoqda/o' }],
    ['smart marks applied and music skipped', holat({ aqlli: true, otkaz: ['musiqa'] }), { bezash: 'jarayonda/o' }],
    ['only music skipped', holat({ otkaz: ['musiqa'] }), { bezash: K }],
    ['seo texts written', holat({ seo: true }), { youtube: T }],
  ])('%s', (_nom, h, kutilgan) => {
    expect(compact(computeStepStates(h))).toMatchObject(kutilgan);
  });

  it('reports the counts, the decoration parts and the last exported video', () => {
    const s = computeStepStates(holat({ sahnalar: 3, rasmBor: 7, kliplar: [musiqa('m')], eksport: ['b.mp4', 'a.mkv', 'c.srt'] }));
    expect(s[0]).toEqual({ qadam: 'ssenariy', holat: T, jami: 3 });
    expect(s[1]).toEqual({ qadam: 'rasmlar', holat: T, bor: 3, jami: 3 });
    expect(s[4].qismlar).toEqual({ aqlli: false, musiqa: true, subtitr: false });
    expect(s[5]).toEqual({ qadam: 'eksport', holat: T, fayl: 'b.mp4' });
  });

  it('moves the first open step past a narration skipped by an export', () => {
    const s = computeStepStates(holat({ sahnalar: 2, rasmBor: 2, kliplar: [rasm('k', 0, 1000)], eksport: ['v.mp4'] }));
    expect(getFirstOpenStep(s)?.qadam).toBe('youtube');
    expect(getFirstOpenStep(computeStepStates(holat({ sahnalar: 2, rasmBor: 2, kliplar: [rasm('k', 0, 1000)], eksport: ['v.mp4'], seo: true })))).toBeNull();
  });
});

describe('the six-step road summary', () => {
  it.each<[string, ProjectStatus, string, number, string, string]>([
    ['an empty project', holat(), 'skript', 1, K, 'yigish'],
    ['assembled without decoration', holat({ sahnalar: 1, rasmBor: 1, kliplar: [rasm('k', 0, 1), ovoz('v', 0, 1)] }), 'montaj', 4, J, 'bezash'],
    ['decoration started before assembly', holat({ sahnalar: 1, rasmBor: 1, kliplar: [ovoz('v', 0, 1), musiqa('m')] }), 'montaj', 4, J, 'yigish'],
    ['assembled and decoration skipped', holat({ sahnalar: 1, rasmBor: 1, kliplar: [rasm('k', 0, 1), ovoz('v', 0, 1)], aqlli: true, otkaz: ['musiqa'] }), 'eksport', 5, T, 'bezash'],
  ])('%s', (_nom, h, joriy, raqam, montajHolat, montajAsl) => {
    const r = summarizeRoad(computeStepStates(h));
    expect(r.qadamlar.map((q) => q.qadam)).toEqual(['skript', 'rasmlar', 'ovoz', 'montaj', 'eksport', 'youtube']);
    expect([r.joriy?.qadam, r.raqam, r.jami]).toEqual([joriy, raqam, 6]);
    const montaj = r.qadamlar[3];
    expect([montaj.holat, montaj.asl]).toEqual([montajHolat, montajAsl]);
  });

  it('numbers a finished road 6 with every step closed', () => {
    const r = summarizeRoad(computeStepStates(holat({ sahnalar: 1, rasmBor: 1, kliplar: [rasm('k', 0, 1)], eksport: ['v.mp4'], seo: true })));
    expect([r.joriy, r.raqam, r.yopilganSoni]).toEqual([null, 6, 6]);
  });
});

describe('what a step opens', () => {
  it.each<[RoadStep, boolean, 'ssenariy' | 'rasmlar' | 'avto' | null, unknown]>([
    ['ovoz', true, null, { tur: 'avto' }],
    ['ovoz', false, null, { tur: 'montaj', oyna: 'diktor' }],
    ['ovoz', true, 'avto', null],
    ['ssenariy', false, 'ssenariy', null],
    ['ssenariy', true, 'ssenariy', null],
    ['ssenariy', false, null, { tur: 'ssenariy' }],
    ['rasmlar', false, null, { tur: 'rasmlar' }],
    ['yigish', false, null, { tur: 'montaj', oyna: 'yigish' }],
    ['bezash', false, null, { tur: 'montaj', oyna: 'aqlli' }],
    ['eksport', true, null, { tur: 'montaj', oyna: 'eksport' }],
    ['youtube', true, 'avto', { tur: 'montaj', oyna: 'seo' }],
  ])('%s (AI key %s, on %s)', (qadam, aiBor, oyna, kutilgan) => {
    expect(getStepAction(qadam, { oyna, aiBor })).toEqual(kutilgan);
  });
});

describe('montage sub-steps and their document', () => {
  it('skips a step once and undoes the last skip only', () => {
    let d = parseMontageSteps(null);
    d = skipMontageStep(skipMontageStep(d, 'musiqa'), 'musiqa');
    expect(d.otkazilgan).toEqual(['musiqa']);
    const ikki = skipMontageStep(skipMontageStep(parseMontageSteps(null), 'ovoz'), 'aqlli');
    expect(unskipLastStep(ikki).otkazilgan).toEqual(['ovoz']);
    expect(unskipLastStep(parseMontageSteps(null))).toEqual(parseMontageSteps(null));
  });

  it.each<[string, string | null, unknown]>([
    ['a missing file', null, { otkazilgan: [], aqlliQollandi: false }],
    ['broken text', '{"otk', { otkazilgan: [], aqlliQollandi: false }],
    ['a list', '[1]', { otkazilgan: [], aqlliQollandi: false }],
    ['unknown and repeated entries', '{"versiya":1,"otkazilgan":["aqlli","eksport",3,"aqlli","ovoz"],"aqlliQollandi":true}', { otkazilgan: ['aqlli', 'ovoz'], aqlliQollandi: true }],
  ])('reads %s', (_nom, matn, kutilgan) => {
    expect(parseMontageSteps(matn)).toEqual(kutilgan);
  });

  it('writes the version with the document and reads it back', () => {
    const d = { otkazilgan: ['ovoz' as const], aqlliQollandi: true };
    expect(JSON.parse(serializeMontageSteps(d))).toEqual({ versiya: 1, ...d });
    expect(parseMontageSteps(serializeMontageSteps(d))).toEqual(d);
  });

  it.each<[string, Clip[], string[], ReturnType<typeof parseMontageSteps>, string | null, number]>([
    ['nothing done', [], [], { otkazilgan: [], aqlliQollandi: false }, 'ovoz', 1],
    ['narration skipped', [], [], { otkazilgan: ['ovoz'], aqlliQollandi: false }, 'yigish', 2],
    ['narrated and assembled', [ovoz('v', 0, 1), rasm('k', 0, 1)], [], { otkazilgan: [], aqlliQollandi: false }, 'aqlli', 3],
    ['smart marks applied', [ovoz('v', 0, 1), rasm('k', 0, 1)], [], { otkazilgan: [], aqlliQollandi: true }, 'musiqa', 4],
    ['exported', [ovoz('v', 0, 1), rasm('k', 0, 1)], ['v.mp4'], { otkazilgan: [], aqlliQollandi: false }, null, 5],
  ])('%s', (_nom, kliplar, eksport, fayl, joriy, raqam) => {
    const r = getMontageProgress({ loyiha: doc({ kliplar }), avto: null, eksport, fayl });
    expect([r.joriy, r.raqam, r.jami, r.otkazilganBor]).toEqual([joriy, raqam, 5, fayl.otkazilgan.length > 0]);
  });
});

describe('the automatic mode state the road reads', () => {
  it.each<[string, string | null, unknown]>([
    ['no file', null, null],
    ['broken text', 'x', null],
    ['a document without a version', '{"qadamlar":{"rasmlar":{"holat":"tayyor"}}}', { tayyor: [], ovozlar: [] }],
    ['a newer program\'s document', '{"versiya":2,"qadamlar":{"rasmlar":{"holat":"tayyor"}},"ovozlar":["/a.wav"]}', { tayyor: [], ovozlar: [] }],
    ['steps and voice files', '{"versiya":1,"qadamlar":{"rasmlar":{"holat":"tayyor"},"ovoz":{"holat":"xato"}},"ovozlar":["/a.wav",1,""]}', { tayyor: ['rasmlar'], ovozlar: ['/a.wav'] }],
  ])('%s', (_nom, matn, kutilgan) => {
    expect(parseRoadAutoState(matn)).toEqual(kutilgan);
  });
});
