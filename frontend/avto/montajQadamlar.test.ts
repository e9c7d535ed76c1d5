import { describe, expect, it } from 'vitest';
import { makeClip, newProject, type ProjectDoc } from '../project';
import type { AssemblyIo } from '../montaj/yigish/yigish';
import { emptyAvtoDoc, type AvtoDoc } from './hujjat';
import { assemblyStep, musicStep, type AssemblyStepDeps, type ModelChoice } from './montajQadamlar';
import { UserChoice } from './qadamlar';
import type { StepContext } from './yurgizuvchi';

const scene = (id: string) => ({ id, bob: '', tur: 'still' as const, davomiylik: 4000, caption: '', harakat: '', sfx: [], fayl: '', matn: 'Gap.' });
const project = (): ProjectDoc => ({ ...newProject('x'), skript: 'Gap. Gap.', sahnalar: [scene('S001'), scene('S002')] });
const ctx = (signal: AbortSignal, hujjat: AvtoDoc = emptyAvtoDoc(), progress: string[] = []): StepContext => ({ signal, hujjat, jarayon: (m) => progress.push(m) });
const tick = () => new Promise((r) => setTimeout(r, 0));

function assembly(o: { model: boolean; sozVaqti?: AssemblyIo['sozVaqti'] }) {
  let loyiha = project();
  const saved: ProjectDoc[] = [];
  const whisperRuns: boolean[] = [];
  const downloads: number[] = [];
  const tanlov = new UserChoice<ModelChoice>();
  const asked: (number | null)[] = [];
  const deps: AssemblyStepDeps = {
    loyiha: () => loyiha,
    saqla: async (l) => {
      loyiha = l;
      saved.push(l);
    },
    papka: async () => ({ papka: '/p', rasm: ['S001.png', 'S002.png'], video: [], ovoz: [] }),
    model: async () => ({ bor: o.model, hajm: 190_085_487 }),
    modelKerak: (mb) => asked.push(mb),
    modelTanlov: tanlov,
    modelYukla: async (baytda) => {
      downloads.push(1);
      baytda(95_000_000);
    },
    io: (whisper) => {
      whisperRuns.push(whisper);
      return {
        ruxsat: async () => [],
        uzunlik: async () => 8000,
        sozVaqti: o.sozVaqti ?? (async () => ({ natija: null, tahlil: [] })),
        klipUzunliklari: async () => new Map(),
      };
    },
    subtitrElementi: 'oddiy',
  };
  const hujjat = { ...emptyAvtoDoc(), ovozlar: ['/p/ovoz/tts/1.wav'] };
  return { step: assemblyStep(deps), saved, whisperRuns, downloads, tanlov, asked, hujjat };
}

describe('assembly step', () => {
  it('lays the scenes and the narration, saves the project and sums up', async () => {
    const a = assembly({ model: true });
    const progress: string[] = [];
    const r = await a.step(ctx(new AbortController().signal, a.hujjat, progress));
    expect(r).toEqual({ holat: 'tayyor', izoh: 'Ovoz: 1 ta fayl, subtitr: 0 ta qator, effektlar: 0 ta.' });
    expect(a.whisperRuns).toEqual([true]);
    const l = a.saved.at(-1)!;
    expect(l.kliplar.filter((k) => k.manba?.tur === 'sahna')).toHaveLength(2);
    expect(l.kliplar.filter((k) => k.manba?.tur === 'fayl').map((k) => k.manba)).toEqual([{ tur: 'fayl', yol: '/p/ovoz/tts/1.wav' }]);
    expect(progress).toContain('Sahnalar joylanmoqda');
    // A second run finds everything in place: nothing is laid twice.
    const again = await a.step(ctx(new AbortController().signal, a.hujjat));
    expect(again.holat).toBe('tayyor');
    expect(a.saved).toHaveLength(1);
  });

  it('names a word-timing failure in its note', async () => {
    const a = assembly({ model: true, sozVaqti: async () => Promise.reject(new Error('model buzuq')) });
    expect(await a.step(ctx(new AbortController().signal, a.hujjat))).toMatchObject({ holat: 'tayyor', izoh: expect.stringContaining("So'z vaqti aniqlanmadi: model buzuq") });
  });

  it('without the model waits for the word: fetch it and hear with it, or go on without', async () => {
    const a = assembly({ model: false });
    const progress: string[] = [];
    const running = a.step(ctx(new AbortController().signal, a.hujjat, progress));
    await tick();
    expect(a.asked).toEqual([181]);
    a.tanlov.give('yukla');
    expect((await running).holat).toBe('tayyor');
    expect([a.downloads.length, a.whisperRuns, a.asked]).toEqual([1, [true], [181, null]]);
    expect(progress[0]).toBe('91 / 181 MB');

    const b = assembly({ model: false });
    const without = b.step(ctx(new AbortController().signal, b.hujjat));
    await tick();
    b.tanlov.give('whispersiz');
    expect((await without).holat).toBe('tayyor');
    expect([b.downloads.length, b.whisperRuns]).toEqual([0, [false]]);

    const c = assembly({ model: false });
    const abort = new AbortController();
    const stopped = c.step(ctx(abort.signal, c.hujjat));
    await tick();
    abort.abort();
    expect(await stopped).toEqual({ holat: 'kutmoqda', izoh: "To'xtatildi." });
    expect(c.saved).toHaveLength(0);
  });
});

describe('music step', () => {
  const long = (): ProjectDoc => {
    const l = project();
    return { ...l, kliplar: [makeClip({ id: 'k1', yolakId: 'y-video', turi: 'rasm', boshlanish: 0, davomiylik: 90_000 })] };
  };

  it('places the generated piece as long as the project at the channel volume', async () => {
    let loyiha = long();
    const made: unknown[] = [];
    const step = musicStep({
      loyiha: () => loyiha,
      saqla: async (l) => void (loyiha = l),
      kayfiyat: 'dramatik',
      balandlik: 0.3,
      yarat: async (...a) => (made.push(a), '/p/ovoz/musiqa/dramatik-1-90000.wav'),
    });
    const progress: string[] = [];
    expect(await step(ctx(new AbortController().signal, emptyAvtoDoc(), progress))).toEqual({ holat: 'tayyor', izoh: 'Dramatik · 1.5 daqiqa' });
    expect(made).toEqual([['dramatik', 0, 90_000]]);
    const klip = loyiha.kliplar.find((k) => k.sozlama.sintezMusiqa === 1)!;
    expect([klip.davomiylik, klip.balandlik, loyiha.yolaklar.find((y) => y.id === klip.yolakId)?.tur]).toEqual([90_000, 0.3, 'musiqa']);
    expect(progress).toEqual(['Musiqa yaratilmoqda: Dramatik…']);

    // Music on the timeline: done at once.
    expect(await step(ctx(new AbortController().signal))).toEqual({ holat: 'tayyor', izoh: "Loyihada musiqa bor: qadam o'tkazildi." });
  });

  it.each<[string, () => ProjectDoc, string]>([
    ['a project too short for music', project, "Video juda qisqa: avval sahnalar yoki ovoz qo'shing."],
    ['a failing piece', long, 'Xato: worker yiqildi'],
  ])('%s fails with a message', async (_n, l, izoh) => {
    const step = musicStep({ loyiha: l, saqla: async () => {}, kayfiyat: 'tinch', balandlik: null, yarat: async () => Promise.reject(new Error('worker yiqildi')) });
    expect(await step(ctx(new AbortController().signal))).toEqual({ holat: 'xato', izoh });
  });
});
