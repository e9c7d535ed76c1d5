import { describe, expect, it } from 'vitest';
import { TooManyChannels } from '../render/dekod/kanallar';
import { runWordTiming, type WordTimingIo, type WordTimingProgress } from './sozVaqti';
import { isTimingCurrent, readWordTimingDoc, type WordTimingDoc } from './sozlarHujjati';

// One second of "speech" as 16 kHz samples.
const pcm = () => new Int16Array(16_000);

function sohta(ustiga: Partial<WordTimingIo> = {}) {
  const yozilgan: WordTimingDoc[] = [];
  const ochirilgan: string[] = [];
  const ishlar: { id: string; til: string; soniya: number }[] = [];
  let toxtatildi = 0;
  const io: WordTimingIo = {
    ruxsat: async () => [],
    oqi: async () => null,
    ozgartir: async (papka, f) => {
      const h = f(yozilgan.at(-1) ?? readWordTimingDoc(await io.oqi(papka).catch(() => null)).hujjat);
      yozilgan.push(structuredClone(h));
      return h;
    },
    izi: async (yol) => ({ hajm: yol.length, ozgargan: 1000 }),
    manzil: (yol) => `http://media${yol}`,
    ochir: async (url) => {
      ochirilgan.push(url);
      return { pcm: pcm(), oraliq: [[0, 1000]] };
    },
    vaqtlar: async (_, yol) =>
      yol.includes('elevenlabs')
        ? { characters: ['B', 'i', 'r', ' ', 'i', 'k', 'k', 'i'], character_start_times_seconds: [0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8], character_end_times_seconds: [0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9] }
        : null,
    wav: async () => '7',
    ishla: async (id, til, soniya, foizda) => {
      ishlar.push({ id, til, soniya });
      foizda(50);
      return { json: JSON.stringify({ transcription: [{ tokens: [{ text: ' uch', offsets: { from: 200 } }, { text: ' tort', offsets: { from: 600 } }] }] }), dtw: false };
    },
    toxtat: async () => void toxtatildi++,
    kut: async () => undefined,
    ...ustiga,
  };
  return { io, yozilgan, ochirilgan, ishlar, toxtatildi: () => toxtatildi };
}

const sorov = (ustiga: Partial<Parameters<typeof runWordTiming>[0]> = {}) => {
  const holatlar: WordTimingProgress[] = [];
  return {
    holatlar,
    so: {
      papka: '/loyiha',
      yollar: ['/loyiha/ovoz/tts/elevenlabs-1.mp3', '/loyiha/ovoz/mik.wav'],
      skript: ' Bir ikki uch tort ',
      til: 'uz',
      whisper: true,
      bekor: new AbortController().signal,
      holat: (h: WordTimingProgress) => holatlar.push(h),
      ...ustiga,
    },
  };
};

describe('runWordTiming', () => {
  it('hears each file its own way, stores each analysis at once and then the result', async () => {
    const s = sohta();
    const { so, holatlar } = sorov();
    const hujjat = await runWordTiming(so, s.io);

    expect(s.ishlar).toEqual([{ id: '7', til: 'uz', soniya: 1 }]);
    expect(s.yozilgan).toHaveLength(3);
    expect(s.yozilgan[0].tahlil.map((t) => t.model)).toEqual(['elevenlabs-vaqt']);
    expect(hujjat.tahlil.map((t) => [t.model, t.dtw, t.uzunlik, t.sozlar.map((w) => w.soz)])).toEqual([
      ['elevenlabs-vaqt', true, 1000, ['Bir', 'ikki']],
      ['small-q5', false, 1000, ['uch', 'tort']],
    ]);
    expect(hujjat.til).toBe('uz');
    expect(hujjat.natija).toMatchObject({ usul: 'whisper', skript: 'Bir ikki uch tort', moslandi: 4 });
    expect(hujjat.natija?.sozlar.map((w) => [w.fayl, w.ms])).toEqual([
      [0, 100],
      [0, 500],
      [1, 0],
      [1, 444],
    ]);
    expect(holatlar).toEqual([
      { matn: "elevenlabs-1.mp3 o'qilmoqda (1 / 2)", ulush: 0 },
      { matn: "mik.wav o'qilmoqda (2 / 2)", ulush: 0.5 },
      { matn: 'mik.wav: 50% (2 / 2)', ulush: (1 + 0.1 + 0.45) / 2 },
      { matn: 'Skriptga moslanmoqda…', ulush: 1 },
    ]);
  });

  it('leaves a recording of more channels than the engine hands over out of the timing and names it; another unreadable one fails the run', async () => {
    // As the voice worker rejects in WebKitGTK for 5.1 AAC.
    const ochir = async (url: string) => {
      if (url.includes('olti')) throw new Error("ovoz o'qilmadi", { cause: new TooManyChannels(6, 'aac') });
      if (url.includes('buzuq')) throw new Error("ovoz o'qilmadi");
      return { pcm: pcm(), oraliq: [[0, 1000]] as [number, number][] };
    };
    const chetda: string[] = [];
    const { so } = sorov({ yollar: ['/loyiha/ovoz/tts/elevenlabs-1.mp3', '/loyiha/ovoz/olti-kanal.m4a', '/loyiha/ovoz/mik.wav'], chetda: (nom) => chetda.push(nom) });
    const hujjat = await runWordTiming(so, sohta({ ochir }).io);
    expect(chetda).toEqual(['olti-kanal.m4a']);
    expect(hujjat.tahlil.map((t) => t.yol)).toEqual(['/loyiha/ovoz/tts/elevenlabs-1.mp3', '/loyiha/ovoz/mik.wav']);
    expect(hujjat.natija).toMatchObject({ moslandi: 4, chetda: ['/loyiha/ovoz/olti-kanal.m4a'] });
    // The result belongs to the voice files as they are, the one left out among them: it is current.
    expect(isTimingCurrent(hujjat.natija, so.skript, so.yollar)).toBe(true);

    // With every file left out there is nothing to time: the run fails and names the file.
    const { so: hammasi } = sorov({ yollar: ['/loyiha/ovoz/olti-kanal.m4a'], chetda: (nom) => chetda.push(nom) });
    await expect(runWordTiming(hammasi, sohta({ ochir }).io)).rejects.toThrow("So'z vaqtiga olinmadi: olti-kanal.m4a faylining ovozi");

    const { so: buzuq } = sorov({ yollar: ['/loyiha/ovoz/buzuq.m4a', '/loyiha/ovoz/mik.wav'], chetda: (nom) => chetda.push(nom) });
    await expect(runWordTiming(buzuq, sohta({ ochir }).io)).rejects.toThrow("buzuq.m4a o'qilmadi: ovoz o'qilmadi");
  });

  it('reuses stored analyses of unchanged files', async () => {
    const birinchi = sohta();
    const { so } = sorov();
    const saqlangan = await runWordTiming(so, birinchi.io);

    const ikkinchi = sohta({ oqi: async () => saqlangan });
    const hujjat = await runWordTiming({ ...so, skript: 'uch tort' }, ikkinchi.io);
    expect(ikkinchi.ochirilgan).toEqual([]);
    expect(ikkinchi.yozilgan).toHaveLength(1);
    expect(hujjat.natija?.skript).toBe('uch tort');

    // Without the recogniser, a recogniser's analysis is not reused, while ElevenLabs timings are.
    const uchinchi = sohta({ oqi: async () => saqlangan });
    const yangi = await runWordTiming({ ...so, whisper: false }, uchinchi.io);
    expect(uchinchi.ochirilgan).toEqual(['http://media/loyiha/ovoz/mik.wav']);
    expect(yangi.tahlil.map((t) => t.model)).toEqual(['elevenlabs-vaqt', 'small-q5', null]);
  });

  it('never writes over a document of a newer program', async () => {
    const s = sohta({ oqi: async () => ({ versiya: 2, til: 'uz', tahlil: [], natija: null }) });
    await expect(runWordTiming(sorov().so, s.io)).rejects.toThrow("So'z vaqti fayli dasturning yangiroq versiyasida yozilgan. Dasturni yangilang.");
    expect(s.yozilgan).toEqual([]);
    expect(s.ochirilgan).toEqual([]);
  });

  it('counts an unreadable document as empty', async () => {
    const s = sohta({ oqi: async () => Promise.reject("sozlar.json fayli buzilgan: x") });
    await expect(runWordTiming(sorov().so, s.io)).resolves.toMatchObject({ versiya: 1 });
  });

  it.each([
    ['outside the program', { manzil: () => null }, 'Bu faqat dasturda ishlaydi.'],
    ['a file that does not decode', { ochir: async () => Promise.reject(new Error("ovoz o'qilmadi")) }, "elevenlabs-1.mp3 o'qilmadi: ovoz o'qilmadi"],
    ['a recogniser failure', { ishla: async () => Promise.reject('Whisper javob bermay qoldi.') }, 'Whisper javob bermay qoldi.'],
  ])('fails %s with its sentence', async (_, ustiga, xato) => {
    await expect(runWordTiming(sorov().so, sohta(ustiga as Partial<WordTimingIo>).io)).rejects.toThrow(xato);
  });

  it('an abort during recognition stops the recogniser and fails with "bekor", keeping earlier analyses', async () => {
    const toxtat = new AbortController();
    const s = sohta({
      ishla: () => {
        toxtat.abort();
        return Promise.reject('bekor');
      },
    });
    await expect(runWordTiming(sorov({ bekor: toxtat.signal }).so, s.io)).rejects.toThrow('bekor');
    expect(s.toxtatildi()).toBe(1);
    expect(s.yozilgan.map((h) => h.tahlil.length)).toEqual([1]);
  });
});
