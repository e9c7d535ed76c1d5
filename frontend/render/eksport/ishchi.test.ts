import { afterEach, describe, expect, test, vi } from 'vitest';
import { uiText } from '../../matnlar';
import type { AudioLayer } from '../reja/turlar';
import { TooManyChannels } from '../dekod/kanallar';
import { SoundUnreadable } from '../dekod/ovozFayl';
import { AudioMixer } from './aralash';
import { runRequest, type JobPlatform } from './ishchi';
import { loadLogo } from './ishchiPlatforma';
import type { EncodeSession } from './kodlash';
import type { ExportSettings, ExportWorkerEvent } from './turlar';
import { PageRequests } from './yozuvchi';

const base: ExportSettings = { eni: 1920, boyi: 1080, fps: 30, jamiMs: 10_000, kodlash: 'cpu', reja: [], ovoz: [], suv: null, sinovXato: null };

interface SessionLog {
  fps: number;
  codec: string;
  ovozBor: boolean;
  kadrlar: { timestamp: number; duration: number; kalit: boolean }[];
  ovoz: number[];
  /** Samples in each sound block. */
  namunalar: number[];
  bekor: boolean;
  tugadi: boolean;
}

interface FakeOptions {
  /** Which configurations the platform accepts. */
  qollaydi?: (c: VideoEncoderConfig) => boolean;
  /** Frame index (0-based) at which a path's encoder fails, by hardware preference. */
  buzilish?: Partial<Record<string, number>>;
  oqilmadi?: string[];
  sinov?: Partial<Record<string, number | Error>>;
  /** The sound files cannot be read from this source second on, failing with this error. */
  ovozBuzuq?: { dan: number; xato: Error };
}

function fakePlatform(o: FakeOptions = {}) {
  const sessiyalar: SessionLog[] = [];
  const chizildi: number[] = [];
  let soat = 0;
  const p: JobPlatform = {
    tayyorla: async () => undefined,
    videoSupported: async (c) => (o.qollaydi ? o.qollaydi(c) : true),
    drawer: async () => ({
      canvas: {} as OffscreenCanvas,
      oqilmadi: new Set(o.oqilmadi ?? []),
      chiz: async (t) => {
        chizildi.push(t);
        soat += 5;
      },
      yop: () => undefined,
    }),
    mixer: (s) =>
      new AudioMixer(s.ovoz, () => ({
        oqi: async (_dan, gacha) => {
          if (o.ovozBuzuq && gacha > o.ovozBuzuq.dan) throw o.ovozBuzuq.xato;
          return { kanallar: [new Float32Array(100_000)], boshlanish: 0, tezlik: 48_000 };
        },
        yop: () => undefined,
      })),
    session: async (nomzod, ovozBor, _canvas, yoz): Promise<EncodeSession> => {
      const log: SessionLog = { fps: nomzod.fps, codec: nomzod.config.codec, ovozBor, kadrlar: [], ovoz: [], namunalar: [], bekor: false, tugadi: false };
      sessiyalar.push(log);
      const buzilish = o.buzilish?.[nomzod.config.hardwareAcceleration ?? ''];
      let xato: unknown = undefined;
      return {
        async videoKodla(timestamp, duration, kalit) {
          log.kadrlar.push({ timestamp, duration, kalit });
          if (buzilish !== undefined && log.kadrlar.length - 1 === buzilish) xato = new Error('Encoding error.');
        },
        videoNavbat: () => 0,
        videoBoshadi: async () => undefined,
        ovozKodla: (k, vaqt) => void (log.ovoz.push(vaqt), log.namunalar.push(k[0].length)),
        kut: async () => undefined,
        xato: () => xato,
        tugat: async () => {
          await yoz(new Uint8Array([1, 2, 3]), 0);
          log.tugadi = true;
        },
        bekor: async () => void (log.bekor = true),
      };
    },
    kadr: () => ({ close: () => undefined }) as VideoFrame,
    sinovKodla: async (config) => {
      const n = o.sinov?.[config.hardwareAcceleration ?? ''];
      if (n instanceof Error) throw n;
      return n ?? 100;
    },
    hozir: () => soat,
  };
  return { p, sessiyalar, chizildi };
}

/** Runs a job with a page that answers every request at once and records what it was sent. */
async function run(s: ExportSettings, p: JobPlatform, benchmark = false) {
  const xabarlar: ExportWorkerEvent[] = [];
  const sahifa: PageRequests = new PageRequests((x) => {
    xabarlar.push(x);
    if (x.tur === 'yoz' || x.tur === 'qayta') queueMicrotask(() => sahifa.javob(x.id));
  });
  const send = (x: ExportWorkerEvent) => void xabarlar.push(x);
  await runRequest({ tur: benchmark ? 'olchov' : 'boshla', sozlama: s }, p, send, sahifa);
  return xabarlar;
}

const jarayonlar = (x: ExportWorkerEvent[]) => x.filter((m) => m.tur === 'jarayon').map((m) => (m as { kadr: number }).kadr);

describe('the export job', () => {
  test('a 10-second 30 fps export makes 300 frames with key frames every 2 s and reports each second of video', async () => {
    const f = fakePlatform({ oqilmadi: ['k7'] });
    const x = await run(base, f.p);
    const [s] = f.sessiyalar;
    expect(s.kadrlar.length).toBe(300);
    expect(s.kadrlar[1]).toEqual({ timestamp: 33_333, duration: 33_333, kalit: false });
    expect(s.kadrlar[299].timestamp).toBe(9_966_667);
    expect(s.kadrlar.flatMap((k, n) => (k.kalit ? [n] : []))).toEqual([0, 60, 120, 180, 240]);
    expect(f.chizildi[1]).toBeCloseTo(33.333, 3);
    expect(x[0]).toEqual({ tur: 'bosqich', bosqich: 'kodlash', yol: 'cpu' });
    expect(jarayonlar(x)).toEqual([0, 30, 60, 90, 120, 150, 180, 210, 240, 270]);
    expect(x.filter((m) => m.tur === 'jarayon').every((m) => (m as { jami: number }).jami === 300)).toBe(true);
    expect(x.at(-1)).toEqual({ tur: 'tugadi', yol: 'cpu', kodek: 'avc1.640028', oqilmadi: ['k7'] });
    expect(x.find((m) => m.tur === 'yoz')).toMatchObject({ pozitsiya: 0, id: 0 });
  });

  test('a project without sound clips has no audio track; with sound each block is encoded before the frames it covers, the last one cut where the video ends', async () => {
    const f = fakePlatform();
    await run({ ...base, jamiMs: 1000 }, f.p);
    expect(f.sessiyalar[0]).toMatchObject({ ovozBor: false, ovoz: [] });

    const g = fakePlatform();
    const ovoz: AudioLayer[] = [{ id: 'k1', url: 'u', boshlanish: 0, davomiylik: 2500, kesim: 0, tezlik: 1, balandlik: 1, fadeKirish: 0, fadeChiqish: 0 }];
    await run({ ...base, jamiMs: 2500, ovoz }, g.p);
    expect(g.sessiyalar[0].ovozBor).toBe(true);
    expect(g.sessiyalar[0].ovoz).toEqual([0, 1_000_000, 2_000_000]);
    expect(g.sessiyalar[0].namunalar).toEqual([48_000, 48_000, 24_000]);
  });

  test.each([
    ['from its start: at the start, before any encoding', 0, new Error('EncodingError: Decode error'), false, []],
    ['half-way: when the mix reaches it, without trying the other path', 1.5, new Error('EncodingError: Decode error'), false, [[true, false]]],
    ['as sound of more channels than the engine hands over', 0, new SoundUnreadable('u', new TooManyChannels(6, 'aac')), true, []],
  ] as const)('a sound file that cannot be read %s ends the export with its clip', async (_, dan, xato, kanallarKop, sessiyalar) => {
    const f = fakePlatform({ ovozBuzuq: { dan, xato } });
    const ovoz: AudioLayer[] = [{ id: 'k4', url: 'u', boshlanish: 0, davomiylik: 2500, kesim: 0, tezlik: 1, balandlik: 1, fadeKirish: 0, fadeChiqish: 0 }];
    const x = await run({ ...base, kodlash: 'avto', jamiMs: 2500, ovoz, yollar: ['karta', 'cpu'] }, f.p);
    expect(f.sessiyalar.map((s) => [s.bekor, s.tugadi])).toEqual(sessiyalar);
    expect(x.some((m) => m.tur === 'qayta')).toBe(false);
    if (dan === 0) expect(x).toEqual([{ tur: 'xato', ovozOqilmadi: 'k4', kanallarKop }]);
    expect(x.at(-1)).toEqual({ tur: 'xato', ovozOqilmadi: 'k4', kanallarKop });
  });

  test('when the card settles on half the rate of a 60 fps export, the whole video is drawn, encoded and muxed at 30 fps', async () => {
    const f = fakePlatform({ qollaydi: (c) => c.hardwareAcceleration !== 'prefer-hardware' || c.framerate === 30 });
    const x = await run({ ...base, fps: 60, kodlash: 'karta', jamiMs: 4000 }, f.p);
    const [s] = f.sessiyalar;
    expect(s).toMatchObject({ fps: 30, codec: 'avc1.640028' });
    expect(s.kadrlar.length).toBe(120);
    expect(s.kadrlar[1]).toEqual({ timestamp: 33_333, duration: 33_333, kalit: false });
    expect(s.kadrlar.flatMap((k, n) => (k.kalit ? [n] : []))).toEqual([0, 60]);
    expect(f.chizildi.length).toBe(120);
    expect(jarayonlar(x)).toEqual([0, 30, 60, 90]);
    expect(x.at(-1)).toMatchObject({ tur: 'tugadi', yol: 'karta' });
  });

  test('when the first path fails at frame index 500 of 900, the page restarts the file and the second path starts from frame 0', async () => {
    const f = fakePlatform({ buzilish: { 'prefer-hardware': 500 } });
    const x = await run({ ...base, kodlash: 'karta', jamiMs: 30_000 }, f.p);
    const qayta = x.find((m) => m.tur === 'qayta');
    expect(qayta).toEqual({ tur: 'qayta', yol: 'karta', sabab: 'Encoding error. (kadr 501/900)', id: 0 });
    expect(f.sessiyalar.map((s) => [s.kadrlar.length, s.bekor, s.tugadi])).toEqual([
      [501, true, false],
      [900, false, true],
    ]);
    const bosqichlar = x.filter((m) => m.tur === 'bosqich');
    expect(bosqichlar).toEqual([
      { tur: 'bosqich', bosqich: 'kodlash', yol: 'karta' },
      { tur: 'bosqich', bosqich: 'kodlash', yol: 'cpu' },
    ]);
    expect(x.indexOf(qayta!)).toBeLessThan(x.indexOf(bosqichlar[1]));
    expect(x.at(-1)).toMatchObject({ tur: 'tugadi', yol: 'cpu' });
  });

  test('when every path fails the last failure is reported; a path without a configuration fails with its sentence', async () => {
    const f = fakePlatform({ qollaydi: (c) => c.hardwareAcceleration === 'prefer-hardware', buzilish: { 'prefer-hardware': 0 } });
    const x = await run({ ...base, kodlash: 'karta', jamiMs: 1000 }, f.p);
    expect(x.find((m) => m.tur === 'qayta')).toMatchObject({ sabab: 'Encoding error. (kadr 1/30)' });
    expect(x.at(-1)).toEqual({ tur: 'xato', matn: "bu o'lchamni qo'llamaydi" });
  });

  test('"avto" without a measured order runs the speed test first and follows its order', async () => {
    const f = fakePlatform({ sinov: { 'prefer-hardware': 200, 'prefer-software': 100 } });
    const x = await run({ ...base, kodlash: 'avto', jamiMs: 1000 }, f.p);
    expect(x.slice(0, 3)).toEqual([
      { tur: 'bosqich', bosqich: 'sinov' },
      { tur: 'sinov', karta: 50, cpu: 100, kartaXato: null, cpuXato: null, chizishMs: 5 },
      { tur: 'bosqich', bosqich: 'kodlash', yol: 'cpu' },
    ]);
  });

  test('no path at all ends with the no-encoder report', async () => {
    const f = fakePlatform({ qollaydi: () => false });
    const x = await run({ ...base, kodlash: 'avto', jamiMs: 1000 }, f.p);
    expect(x.at(-1)).toEqual({ tur: 'xato', kod: 'yolYoq' });
    expect(f.sessiyalar).toEqual([]);
  });

  test('the benchmark reports both paths and the average draw time of the ten sample frames', async () => {
    const f = fakePlatform({ qollaydi: (c) => c.hardwareAcceleration === 'prefer-software', sinov: { 'prefer-software': new Error('Encoder creation error.') } });
    const x = await run(base, f.p, true);
    expect(x).toEqual([{ tur: 'olchov', karta: null, cpu: null, kartaXato: "bu o'lchamni qo'llamaydi", cpuXato: 'Encoder creation error.', chizishMs: 5 }]);
    expect(f.chizildi.slice(0, 10)).toEqual(Array.from({ length: 10 }, (_, n) => (n * 9999) / 10));
  });
});

describe('a logo that cannot be read', () => {
  afterEach(() => vi.unstubAllGlobals());

  test.each([
    ['the speed measurement', true],
    ['the export', false],
  ])('ends %s with its sentence as the only answer', async (_, benchmark) => {
    vi.stubGlobal('fetch', vi.fn(async () => new Response('', { status: 404 })));
    const f = fakePlatform();
    const p: JobPlatform = { ...f.p, tayyorla: async (s) => void (await loadLogo(s)) };
    const suv = { tur: 'logo', logoUrl: 'http://127.0.0.1/fayl/logo.png', joy: 'ong-past', olcham: 0.2, korinish: 1 } as const;
    const x = await run({ ...base, kodlash: 'avto', jamiMs: 1000, suv }, p, benchmark);
    expect(x).toEqual([{ tur: 'xato', matn: uiText('eksport.logoTopilmadi') }]);
    expect(f.chizildi).toEqual([]);
  });
});

describe('requests to the page', () => {
  test('each chunk is copied, its buffer handed over, and the worker waits for the answer with its id', async () => {
    const yuborilgan: { x: ExportWorkerEvent; kochir?: Transferable[] }[] = [];
    const sahifa = new PageRequests((x, kochir) => yuborilgan.push({ x, kochir }));
    const asl = new Uint8Array([9, 8, 7, 6]).subarray(1, 3);
    let yozildi = false;
    const kutish = sahifa.yoz(asl, 28).then(() => (yozildi = true));
    const qayta = sahifa.qayta('karta', 'x');
    const [yoz] = yuborilgan;
    expect(yoz.x).toEqual({ tur: 'yoz', malumot: new Uint8Array([8, 7]), pozitsiya: 28, id: 0 });
    expect((yoz.x as { malumot: Uint8Array }).malumot.buffer).not.toBe(asl.buffer);
    expect(yoz.kochir).toEqual([(yoz.x as { malumot: Uint8Array }).malumot.buffer]);
    expect(yuborilgan[1].x).toEqual({ tur: 'qayta', yol: 'karta', sabab: 'x', id: 1 });
    sahifa.javob(7);
    await Promise.resolve();
    expect(yozildi).toBe(false);
    sahifa.javob(0);
    await kutish;
    sahifa.javob(1);
    await qayta;
  });
});
