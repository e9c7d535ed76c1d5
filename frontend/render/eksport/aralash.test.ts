import { describe, expect, test } from 'vitest';
import type { AudioLayer } from '../reja/turlar';
import { AudioMixer, catmullRom, softClip, type DecodedSound, type SoundReader } from './aralash';
import { LayerSoundReader, type OpenSound, type SoundPiece } from './ovozOquvchi';

const layer = (q: Partial<AudioLayer>): AudioLayer => ({
  id: 'k1',
  url: 'asset:/a.wav',
  boshlanish: 0,
  davomiylik: 2000,
  kesim: 0,
  tezlik: 1,
  balandlik: 1,
  fadeKirish: 0,
  fadeChiqish: 0,
  ...q,
});

/** A reader over a constant signal at the given rate, covering the whole source from 0 s. */
function constantReader(qiymat: number, tezlik = 48_000, kanal = 1) {
  const chaqiruvlar: [number, number][] = [];
  let yopildi = false;
  const reader: SoundReader = {
    async oqi(dan, gacha) {
      chaqiruvlar.push([dan, gacha]);
      const uzunlik = Math.ceil(gacha * tezlik) + 4;
      return { kanallar: Array.from({ length: kanal }, (_, i) => new Float32Array(uzunlik).fill(qiymat * (i + 1))), boshlanish: 0, tezlik } satisfies DecodedSound;
    },
    yop() {
      yopildi = true;
    },
  };
  return { reader, chaqiruvlar, yopildi: () => yopildi };
}

describe('mixing the sound plan', () => {
  test.each([
    [1.5, 0.9996],
    [-1.5, -0.9996],
    [0.8, 0.8],
    [-0.5, -0.5],
  ])('a mixed sample of %s comes out as about %s', (x, y) => {
    expect(softClip(x)).toBeCloseTo(y, 4);
  });

  test('Catmull-Rom passes through the samples and clamps its neighbours at the ends', () => {
    const x = Float32Array.from([0, 1, 4, 9]);
    expect(catmullRom(x, 2)).toBe(4);
    // The curve reproduces a quadratic: (1.5)² between 1 and 4.
    expect(catmullRom(x, 1.5)).toBeCloseTo(2.25, 5);
    expect(catmullRom(x, 0)).toBe(0);
    expect(catmullRom(x, 3)).toBe(9);
  });

  test('a mono layer feeds both channels with its gain, only inside the layer', async () => {
    const s = constantReader(0.5);
    const mixer = new AudioMixer([layer({ boshlanish: 500, davomiylik: 1000, balandlik: 0.5 })], () => s.reader);
    const [chap, ong] = await mixer.blok(0);
    expect(chap[0]).toBe(0);
    expect(chap[23_999]).toBe(0);
    expect(chap[24_000]).toBeCloseTo(0.25, 6);
    expect(ong[47_999]).toBeCloseTo(0.25, 6);
    // The reader is asked for the source times of the overlap only.
    expect(s.chaqiruvlar).toEqual([[0, 0.5]]);
  });

  test('a stereo layer keeps its channels, a second layer adds on top, and the sum is soft-clipped', async () => {
    const a = constantReader(0.4, 48_000, 2);
    const b = constantReader(0.5);
    const mixer = new AudioMixer([layer({ id: 'a' }), layer({ id: 'b', url: 'asset:/b.wav' })], (l) => (l.id === 'a' ? a.reader : b.reader));
    const [chap, ong] = await mixer.blok(0);
    expect(chap[100]).toBeCloseTo(softClip(0.9), 5);
    expect(ong[100]).toBeCloseTo(softClip(1.3), 5);
  });

  test('speed and the source rate are handled by where the samples are read', async () => {
    const tezlik = 24_000;
    const reader: SoundReader = {
      async oqi() {
        // A ramp: sample i holds i / 24000, so the value read is the source second itself.
        return { kanallar: [Float32Array.from({ length: 3 * tezlik }, (_, i) => i / tezlik)], boshlanish: 0, tezlik };
      },
      yop() {},
    };
    const mixer = new AudioMixer([layer({ kesim: 200, tezlik: 2, davomiylik: 1000, balandlik: 0.5 })], () => reader);
    const [chap] = await mixer.blok(0);
    // At 250 ms on the timeline the source is at 0.2 + 0.25 × 2 = 0.7 s, at half volume.
    expect(chap[12_000]).toBeCloseTo(0.35, 4);
  });

  test('a reader opens with the first block that overlaps its layer and closes with the first that does not', async () => {
    const s = constantReader(0.1);
    let ochildi = 0;
    const mixer = new AudioMixer([layer({ boshlanish: 1000, davomiylik: 1000 })], () => {
      ochildi++;
      return s.reader;
    });
    await mixer.blok(0);
    expect(ochildi).toBe(0);
    await mixer.blok(1000);
    expect(ochildi).toBe(1);
    expect(s.yopildi()).toBe(false);
    await mixer.blok(2000);
    expect(s.yopildi()).toBe(true);
  });
});

function pieces(tezlik: number, uzunlik: number, soni: number, kanal = 2): SoundPiece[] {
  return Array.from({ length: soni }, (_, i) => ({
    vaqt: (i * uzunlik) / tezlik,
    tezlik,
    kanallar: Array.from({ length: kanal }, (_, k) => new Float32Array(uzunlik).fill(i + k / 10)),
  }));
}

function opener(bolaklar: SoundPiece[] | null | 'xato') {
  const holat = { ochildi: 0, olindi: 0, yopildi: false, dan: -1 };
  const och = async (_: string, dan: number): Promise<OpenSound | null> => {
    holat.ochildi++;
    holat.dan = dan;
    if (bolaklar === 'xato') throw new Error('buzuq fayl');
    if (bolaklar === null) return null;
    let i = 0;
    return {
      bolaklar: {
        next: async () => {
          holat.olindi++;
          return i < bolaklar.length ? { done: false, value: bolaklar[i++] } : { done: true, value: undefined };
        },
      },
      yop: () => void (holat.yopildi = true),
    };
  };
  return { och, holat };
}

describe('the sound reader of one layer', () => {
  test('decodes forward only as far as asked, keeps the pieces still needed and joins them', async () => {
    const o = opener(pieces(1000, 500, 10));
    const reader = new LayerSoundReader('u', 0.25, o.och);
    const birinchi = (await reader.oqi(0.25, 1.25))!;
    expect(o.holat.dan).toBe(0.25);
    expect(o.holat.olindi).toBe(3);
    expect(birinchi.boshlanish).toBe(0);
    expect(birinchi.kanallar[0].length).toBe(1500);
    const ikkinchi = (await reader.oqi(1.25, 2.25))!;
    // The pieces ending before 1.24 s are dropped: [0, 0.5) and [0.5, 1.0).
    expect(ikkinchi.boshlanish).toBe(1);
    expect(ikkinchi.kanallar[1][0]).toBeCloseTo(2.1, 5);
    expect(ikkinchi.kanallar[0].length).toBe(1500);
    reader.yop();
    expect(o.holat.yopildi).toBe(true);
  });

  test('a mono source gives one channel; the end of the track stops decoding', async () => {
    const o = opener(pieces(1000, 500, 2, 1));
    const reader = new LayerSoundReader('u', 0, o.och);
    const s = (await reader.oqi(0, 5))!;
    expect(s.kanallar.length).toBe(1);
    expect(s.kanallar[0].length).toBe(1000);
    await reader.oqi(5, 6);
    expect(o.holat.olindi).toBe(3);
  });

  test('a file without a sound track is silent and is not opened again', async () => {
    const o = opener(null);
    const reader = new LayerSoundReader('u', 0, o.och);
    expect(await reader.oqi(0, 1)).toBeNull();
    expect(await reader.oqi(1, 2)).toBeNull();
    expect(o.holat.ochildi).toBe(1);
  });

  test('a reader closed while its file opens closes the file as it opens, and reads nothing', async () => {
    const o = opener(pieces(1000, 500, 4));
    let ochilsin = () => undefined as void;
    const ochildi = new Promise<void>((r) => (ochilsin = r));
    const reader = new LayerSoundReader('u', 0, async (url, dan) => {
      await ochildi;
      return o.och(url, dan);
    });
    const oqish = reader.oqi(0, 1);
    reader.yop();
    ochilsin();
    expect(await oqish).toBeNull();
    expect(o.holat.yopildi).toBe(true);
    expect(o.holat.olindi).toBe(0);
  });

  test('a mixer closed while a block still mixes opens no reader for the layers after it', async () => {
    let davom = () => undefined as void;
    const sekin: SoundReader = {
      oqi: () => new Promise((r) => (davom = () => r(null))),
      yop: () => undefined,
    };
    const ochilgan: string[] = [];
    const mixer = new AudioMixer([layer({ id: 'a' }), layer({ id: 'b', url: 'asset:/b.wav' })], (l) => {
      ochilgan.push(l.id);
      return l.id === 'a' ? sekin : constantReader(0.1).reader;
    });
    const blok = mixer.blok(0);
    await Promise.resolve();
    mixer.yop();
    davom();
    await blok;
    expect(ochilgan).toEqual(['a']);
  });

  test.each([
    ['cannot be opened', opener('xato').och],
    [
      'fails while decoding',
      async (): Promise<OpenSound> => ({
        bolaklar: { next: () => Promise.reject(new Error('EncodingError: Decode error')) },
        yop: () => undefined,
      }),
    ],
  ])('a file whose sound %s fails the mix with its clip, never leaving it silent', async (_, och) => {
    const mixer = new AudioMixer([layer({ id: 'k7', boshlanish: 500 })], (l) => new LayerSoundReader(l.url, 0, och));
    await expect(mixer.blok(0)).rejects.toMatchObject({ name: 'UnreadableSoundLayer', klip: 'k7' });
  });
});
