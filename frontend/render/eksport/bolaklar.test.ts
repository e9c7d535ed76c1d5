import fc from 'fast-check';
import { describe, expect, test } from 'vitest';
import type { AudioLayer } from '../reja/turlar';
import { AudioMixer } from './aralash';
import { encodeVideo, mixAhead, planSegments } from './bolaklar';
import { runExportJob, type JobPlatform } from './ishchi';
import type { EncodedSegment, SegmentPacket, SegmentPart } from './kodlash';
import type { ExportSettings, ExportWorkerEvent } from './turlar';
import { PageRequests } from './yozuvchi';

const base: ExportSettings = { eni: 1920, boyi: 1080, fps: 30, jamiMs: 10_000, kodlash: 'cpu', reja: [], ovoz: [], suv: null, sinovXato: null };

/** An avcC record with one SPS and one PPS whose last byte is `v`. */
const avcc = (v: number) => Uint8Array.of(1, 0x64, 0, 0x28, 0xff, 0xe1, 0, 4, 0x67, 0x64, 0, v, 1, 0, 2, 0x68, v);
const config = (v: number): VideoDecoderConfig => ({ codec: 'avc1.640028', description: avcc(v) });

type Log = { tur: 'video'; paket: SegmentPacket; dc?: VideoDecoderConfig } | { tur: 'ovoz'; vaqtUs: number; namunalar: number };

interface FakeOptions {
  soni?: number;
  /** How long (ms) helper h takes for a run starting at frame `dan`. */
  kechikish?: (h: number, dan: number) => number;
  /** Parameter sets of helper h (by the last byte of its SPS). */
  parametr?: (h: number) => number;
  /** Helper h fails while making this frame index. */
  buzilish?: { h: number; kadr: number };
}

function fake(o: FakeOptions = {}) {
  const log: Log[] = [];
  /** The most runs a helper was asked for ahead of the first run not yet muxed. */
  const holat = { bekor: false, tugadi: false, yopilgan: 0, oldinda: 0, sessiya: 0 };
  const p: JobPlatform = {
    tayyorla: async () => undefined,
    videoSupported: async () => true,
    drawer: async () => ({ canvas: {} as OffscreenCanvas, oqilmadi: new Set(), chiz: async () => undefined, yop: () => undefined }),
    mixer: (s) =>
      new AudioMixer(s.ovoz, () => ({
        oqi: async () => ({ kanallar: [new Float32Array(100_000)], boshlanish: 0, tezlik: 48_000 }),
        yop: () => undefined,
      })),
    session: async () => {
      holat.sessiya++;
      throw new Error('one place');
    },
    helperCount: () => o.soni ?? 3,
    async segmentOutput(_nomzod, _s, _ovozBor, yoz, _kadrlar, soni) {
      const helpers = Array.from({ length: soni }, (_, h) => ({
        async kodla(dan: number, gacha: number): Promise<EncodedSegment> {
          holat.oldinda = Math.max(holat.oldinda, dan / 60 - Math.floor(videolar(log).length / 60));
          await new Promise((f) => setTimeout(f, o.kechikish?.(h, dan) ?? 0));
          if (o.buzilish?.h === h && o.buzilish.kadr >= dan && o.buzilish.kadr < gacha) throw Object.assign(new Error('Encoding error.'), { kadr: o.buzilish.kadr });
          const paketlar = Array.from({ length: gacha - dan }, (_, i) => ({
            data: Uint8Array.of(0, 0, 0, 1, 0x65, dan + i) as Uint8Array<ArrayBuffer>,
            timestamp: Math.round(((dan + i) * 1e6) / 30),
            duration: 33_333,
            kalit: i === 0,
          }));
          return { paketlar, decoderConfig: config(o.parametr?.(h) ?? 1), oqilmadi: h === 1 ? ['k9'] : [] };
        },
        yop: () => void holat.yopilgan++,
      }));
      return {
        helpers,
        muxer: {
          video: (paket, dc) => void log.push({ tur: 'video', paket, dc }),
          ovozKodla: (k, vaqtUs) => void log.push({ tur: 'ovoz', vaqtUs, namunalar: k[0].length }),
          kut: async () => undefined,
          xato: () => undefined,
          tugat: async () => {
            await yoz(new Uint8Array([1]), 0);
            holat.tugadi = true;
          },
          bekor: async () => void (holat.bekor = true),
        },
      };
    },
    kadr: () => ({ close: () => undefined }) as VideoFrame,
    sinovKodla: async () => 100,
    hozir: () => 0,
  };
  return { p, log, holat };
}

async function encode(s: ExportSettings, p: JobPlatform) {
  const xabarlar: ExportWorkerEvent[] = [];
  const natija = await encodeVideo('cpu', s, p, (x) => void xabarlar.push(x), async () => undefined);
  return { natija, xabarlar };
}

const videolar = (log: Log[]) => log.flatMap((l) => (l.tur === 'video' ? [l] : []));

describe('a video made in segments', () => {
  test('runs between key frames, however they finish, reach the muxer in order with the sound ahead of the pictures it covers', async () => {
    const ovoz: AudioLayer[] = [{ id: 'k1', url: 'u', boshlanish: 0, davomiylik: 9_500, kesim: 0, tezlik: 1, balandlik: 1, fadeKirish: 0, fadeChiqish: 0 }];
    // The first helper is slow, so later runs finish first.
    const f = fake({ kechikish: (h) => (h === 0 ? 15 : 1) });
    const { natija, xabarlar } = await encode({ ...base, jamiMs: 9_500, ovoz }, f.p);
    const v = videolar(f.log);
    expect(v.map((l) => l.paket.timestamp)).toEqual(Array.from({ length: 285 }, (_, n) => Math.round((n * 1e6) / 30)));
    expect(v.flatMap((l, n) => (l.paket.kalit ? [n] : []))).toEqual([0, 60, 120, 180, 240]);
    expect(v.filter((l) => l.dc).map((l) => l.paket.timestamp)).toEqual([0]);
    // Each sound block comes before the first picture at or after its start; the last is cut at 9.5 s.
    const ovozlar = f.log.flatMap((l, i) => (l.tur === 'ovoz' ? [{ ...l, i }] : []));
    expect(ovozlar.map((o) => o.vaqtUs)).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9].map((s) => s * 1e6));
    expect(ovozlar.at(-1)!.namunalar).toBe(24_000);
    for (const o of ovozlar) {
      const birinchi = f.log.findIndex((l) => l.tur === 'video' && l.paket.timestamp >= o.vaqtUs);
      expect(o.i).toBeLessThan(birinchi);
    }
    expect(xabarlar[0]).toEqual({ tur: 'bosqich', bosqich: 'kodlash', yol: 'cpu' });
    expect(xabarlar.filter((x) => x.tur === 'jarayon').map((x) => (x as { kadr: number }).kadr)).toEqual([0, 30, 60, 90, 120, 150, 180, 210, 240, 270]);
    expect(natija).toEqual({ kodek: 'avc1.640028', oqilmadi: ['k9'] });
    expect(f.holat).toMatchObject({ tugadi: true, bekor: false, yopilgan: 3, sessiya: 0 });
  });

  test('helpers run at most two runs each ahead of the muxer while an earlier run is slow', async () => {
    const f = fake({ soni: 2, kechikish: (_h, dan) => (dan === 0 ? 40 : 1) });
    await encode({ ...base, jamiMs: 60_000 }, f.p);
    expect(f.holat.oldinda).toBe(3);
    expect(videolar(f.log)).toHaveLength(1800);
  });

  test("a run whose helper chose other parameter sets carries them in front of its key frame's pictures", async () => {
    const f = fake({ soni: 2, parametr: (h) => h + 1, kechikish: (h) => h * 3 });
    await encode({ ...base, jamiMs: 6_000 }, f.p);
    const birinchilar = videolar(f.log).filter((l) => l.paket.kalit);
    const bir = Uint8Array.of(0, 0, 0, 1, 0x65);
    for (const l of birinchilar) {
      const d = l.paket.data;
      if (d.length === 6) expect(d.subarray(0, 5)).toEqual(bir);
      else expect(Array.from(d.subarray(0, 16))).toEqual([0, 0, 0, 4, 0x67, 0x64, 0, 2, 0, 0, 0, 2, 0x68, 2, 0, 0]);
    }
    // The second helper made at least one run, and only its runs carry parameter sets.
    expect(birinchilar.some((l) => l.paket.data.length > 6)).toBe(true);
    expect(birinchilar[0].paket.data).toHaveLength(6);
  });

  test('a helper failure stops every helper, abandons the file and names the frame; the page then restarts the file for the next path', async () => {
    const f = fake({ buzilish: { h: 2, kadr: 125 } });
    await expect(encode(base, f.p)).rejects.toThrow('Encoding error. (kadr 126/300)');
    expect(f.holat).toMatchObject({ bekor: true, tugadi: false, yopilgan: 3 });

    const g = fake({ buzilish: { h: 0, kadr: 0 } });
    const xabarlar: ExportWorkerEvent[] = [];
    const sahifa: PageRequests = new PageRequests((x) => {
      xabarlar.push(x);
      if (x.tur === 'yoz' || x.tur === 'qayta') queueMicrotask(() => sahifa.javob(x.id));
    });
    await runExportJob({ ...base, kodlash: 'karta' }, g.p, (x) => void xabarlar.push(x), sahifa);
    expect(xabarlar.filter((x) => x.tur === 'qayta')).toEqual([{ tur: 'qayta', yol: 'karta', sabab: 'Encoding error. (kadr 1/300)', id: 0 }]);
    expect(xabarlar.at(-1)).toEqual({ tur: 'xato', matn: 'Encoding error. (kadr 1/300)' });
  });

  test.each([
    ['one helper', { soni: 1 }, 10_000],
    ['a video of one run', { soni: 4 }, 2_000],
  ])('%s: the video is made in one place', async (_nom, o, jamiMs) => {
    const f = fake(o);
    await expect(encode({ ...base, jamiMs }, f.p)).rejects.toThrow('one place');
    expect(f.holat.sessiya).toBe(1);
  });

  test('the runs are the key-frame intervals, the last one short', () => {
    expect(planSegments(150, 30)).toEqual([
      { dan: 0, gacha: 60 },
      { dan: 60, gacha: 120 },
      { dan: 120, gacha: 150 },
    ]);
    expect(planSegments(240, 60)).toEqual([
      { dan: 0, gacha: 120 },
      { dan: 120, gacha: 240 },
    ]);
  });
});

describe('progress of a video made in segments', () => {
  interface Job {
    dan: number;
    gacha: number;
    /** Frames posted so far. */
    yuborilgan: number;
    /** Packets kept for the answer when the muxer takes no early packets. */
    ushlangan: SegmentPacket[];
    qism?: (q: SegmentPart) => void;
    tayyor: (b: EncodedSegment) => void;
  }
  const packets = (dan: number, gacha: number): SegmentPacket[] =>
    Array.from({ length: gacha - dan }, (_, i) => ({
      data: Uint8Array.of(0, 0, 0, 1, 0x65, (dan + i) & 0xff) as Uint8Array<ArrayBuffer>,
      timestamp: Math.round(((dan + i) * 1e6) / 30),
      duration: 33_333,
      kalit: i === 0,
    }));
  const settle = () => new Promise((f) => setTimeout(f, 0));

  test('each second is reported once its frames are muxed, never before, however the helpers post their seconds', async () => {
    await fc.assert(
      fc.asyncProperty(
        fc.integer({ min: 3, max: 16 }),
        fc.integer({ min: 2, max: 4 }),
        fc.array(fc.nat(), { minLength: 200, maxLength: 200 }),
        async (soniyalar, soni, tanlov) => {
          const fps = 30;
          const jami = soniyalar * fps;
          const ishlar: Job[] = [];
          const muxlangan: number[] = [];
          const hisobot: number[] = [];
          const p: JobPlatform = {
            ...fake().p,
            helperCount: () => soni,
            async segmentOutput(_nomzod, _s, _ovozBor, _yoz, _kadrlar, n) {
              const helpers = Array.from({ length: n }, () => ({
                kodla: (dan: number, gacha: number, qism?: (q: SegmentPart) => void) =>
                  new Promise<EncodedSegment>((tayyor) => void ishlar.push({ dan, gacha, yuborilgan: 0, ushlangan: [], qism, tayyor })),
                yop: () => undefined,
              }));
              const muxer = {
                video: (paket: SegmentPacket) => void muxlangan.push(Math.round((paket.timestamp * 30) / 1e6)),
                ovozKodla: () => undefined,
                kut: async () => undefined,
                xato: () => undefined,
                tugat: async () => undefined,
                bekor: async () => undefined,
              };
              return { helpers, muxer };
            },
          };
          const send = (x: ExportWorkerEvent) => {
            if (x.tur !== 'jarayon') return;
            // Never ahead of the frames in the muxer.
            expect(x.kadr).toBeLessThan(muxlangan.length);
            hisobot.push(x.kadr);
          };
          const ish = encodeVideo('cpu', { ...base, jamiMs: soniyalar * 1000 }, p, send, async () => undefined);
          ish.catch(() => undefined);
          // Frames posted by the helpers so far, by index.
          const yuborilgan = new Set<number>();
          let qadam = 0;
          for (;;) {
            await settle();
            // Everything posted that follows on from frame 0 is muxed, and each of its seconds reported.
            let uzluksiz = 0;
            while (yuborilgan.has(uzluksiz)) uzluksiz++;
            expect(muxlangan.length).toBe(uzluksiz);
            expect(hisobot).toEqual(Array.from({ length: Math.ceil(uzluksiz / fps) }, (_, i) => i * fps));
            const ochiq = ishlar.filter((j) => j.yuborilgan < j.gacha - j.dan);
            if (ochiq.length === 0) break;
            // One helper posts its next second; the last one ends its run.
            const j = ochiq[tanlov[qadam++ % tanlov.length] % ochiq.length];
            const dan = j.dan + j.yuborilgan;
            const gacha = Math.min(j.gacha, dan + fps);
            const paketlar = packets(dan, gacha);
            j.yuborilgan += gacha - dan;
            for (let m = dan; m < gacha; m++) yuborilgan.add(m);
            const oxiri = gacha === j.gacha;
            if (oxiri) j.tayyor({ paketlar: [...j.ushlangan, ...paketlar], decoderConfig: config(1), oqilmadi: [] });
            else if (j.qism) j.qism({ paketlar, decoderConfig: config(1) });
            else j.ushlangan.push(...paketlar);
          }
          await ish;
          // Each packet once, in order.
          expect(muxlangan).toEqual(Array.from({ length: jami }, (_, n) => n));
        },
      ),
      { numRuns: 60 },
    );
  });
});

describe('sound mixed ahead of the muxer', () => {
  test('blocks are mixed in order before they are taken, at most the window ahead, and none past the end', async () => {
    const soralgan: number[] = [];
    const ahead = mixAhead(
      {
        blok: async (a: number) => {
          soralgan.push(a);
          return [Float32Array.of(a), Float32Array.of(a)] as [Float32Array, Float32Array];
        },
      },
      5500,
      3,
    );
    await new Promise((f) => setTimeout(f, 0));
    // Mixed while nobody waits for them: the whole window.
    expect(soralgan).toEqual([0, 1000, 2000]);
    const olingan: number[] = [];
    for (let i = 0; i < 6; i++) olingan.push((await ahead.olish())[0][0]);
    expect(olingan).toEqual([0, 1000, 2000, 3000, 4000, 5000]);
    expect(soralgan).toEqual([0, 1000, 2000, 3000, 4000, 5000]);
    await expect(ahead.olish()).rejects.toThrow();
  });

  test("a block's failure meets the muxer where it takes that block, and later blocks still come", async () => {
    const ahead = mixAhead(
      {
        blok: async (a: number) => {
          if (a === 1000) throw new Error('buzuq');
          return [Float32Array.of(a), Float32Array.of(a)] as [Float32Array, Float32Array];
        },
      },
      3000,
      2,
    );
    expect((await ahead.olish())[0][0]).toBe(0);
    await expect(ahead.olish()).rejects.toThrow('buzuq');
    expect((await ahead.olish())[0][0]).toBe(2000);
  });
});
