import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { doc, ovoz, rasm } from '../../project/namuna';
import { clipOf } from '../../project/namuna';
import { moodForGenre, musicFileName, musicLength, placeGeneratedMusic, readGeneratedMusicClip } from './musiqa';
import { encodeWav, musicMoods, synthesizeMusic, XorShift32, type Mood } from './sintez';

const digest = (b: Uint8Array) => createHash('sha256').update(b).digest('hex');
const wav = (k: Mood, ms: number, v: number) => encodeWav(synthesizeMusic(k, ms, v));

describe('music synthesis', () => {
  it('xorshift32 follows its recurrence and turns a zero seed into one', () => {
    const r = new XorShift32(0);
    let s = 1;
    s ^= s << 13;
    s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5;
    expect(r.next()).toBe((s >>> 0) / 2 ** 32);
  });

  it.each(musicMoods.map((m) => [m]))('%s: the same mood, variant and length give byte-identical files', (kayfiyat) => {
    const a = wav(kayfiyat, 6000, 1);
    expect(digest(wav(kayfiyat, 6000, 1))).toBe(digest(a));
    expect(digest(wav(kayfiyat, 6000, 2))).not.toBe(digest(a));
    // Never silent and never over full scale.
    const v = new DataView(a.buffer);
    let eng = 0;
    for (let i = 44; i < a.length; i += 2) eng = Math.max(eng, Math.abs(v.getInt16(i, true)));
    expect(eng).toBeGreaterThan(1000);
    expect(eng).toBeLessThanOrEqual(32767);
  });

  it('writes a 44.1 kHz 16-bit stereo WAV of at least five seconds, and variant 4 plays as variant 1', () => {
    const b = wav('tinch', 3000, 4);
    const v = new DataView(b.buffer);
    const ascii = (o: number, n: number) => String.fromCharCode(...b.slice(o, o + n));
    expect([ascii(0, 4), ascii(8, 8), ascii(36, 4)]).toEqual(['RIFF', 'WAVEfmt ', 'data']);
    expect([v.getUint32(16, true), v.getUint16(20, true), v.getUint16(22, true), v.getUint32(24, true), v.getUint32(28, true), v.getUint16(32, true), v.getUint16(34, true)]).toEqual([
      16, 1, 2, 44100, 176400, 4, 16,
    ]);
    expect(v.getUint32(40, true)).toBe(4 * 5 * 44100);
    expect(v.getUint32(4, true)).toBe(36 + 4 * 5 * 44100);
    expect(digest(b)).toBe(digest(wav('tinch', 3000, 1)));
  });
});

describe('generated music in the project', () => {
  it.each([
    ['tinch', 0, 60000, 'tinch-1-60000.wav'],
    ['ertak', 2, 12345.6, 'ertak-3-12346.wav'],
  ] as const)('%s variant %i of %f ms is %s', (k, v, ms, nom) => expect(musicFileName(k, v, ms)).toBe(nom));

  it.each([
    ['stickman-oq', 'ilhomli'],
    ['tarixiy', 'dramatik'],
    ['ilmiy', 'biznes'],
    ['boshqa', 'tinch'],
    [null, 'tinch'],
  ] as const)('template %s suggests %s', (s, m) => expect(moodForGenre(s)).toBe(m));

  it('replaces earlier generated music on its own track, leaves hand-placed music, and measures length without music', () => {
    let l = doc({ kliplar: [rasm('k1', 0, 9000), ovoz('k2', 0, 12000)] });
    const a = placeGeneratedMusic(l, { yol: '/p/ovoz/musiqa/tinch-1-12000.wav', uzunlik: 12000, balandlik: 0.15, kayfiyat: 'tinch', variant: 0, yolakNomi: 'Musiqa' });
    expect(a.xato).toBeNull();
    l = a.loyiha;
    expect(musicLength(l)).toBe(12000);
    expect(readGeneratedMusicClip(l)).toEqual({ kayfiyat: 'tinch', variant: 0, uzunlik: 12000 });
    const birinchi = l.kliplar.find((k) => k.sozlama.sintezMusiqa === 1)!;
    const b = placeGeneratedMusic(l, { yol: '/p/ovoz/musiqa/sirli-2-12000.wav', uzunlik: 12000, balandlik: 0.2, kayfiyat: 'sirli', variant: 1, yolakNomi: 'Musiqa' }).loyiha;
    const musiqalar = b.kliplar.filter((k) => k.sozlama.sintezMusiqa === 1);
    expect(musiqalar).toHaveLength(1);
    expect(musiqalar[0]).toMatchObject({ yolakId: birinchi.yolakId, boshlanish: 0, davomiylik: 12000, balandlik: 0.2, manba: { tur: 'fayl', yol: '/p/ovoz/musiqa/sirli-2-12000.wav' } });
    expect(b.media.map((m) => m.yol)).toContain('/p/ovoz/musiqa/sirli-2-12000.wav');
    expect(clipOf(b, 'k2').davomiylik).toBe(12000);

    const qulf = { ...b, yolaklar: b.yolaklar.map((y) => (y.id === birinchi.yolakId ? { ...y, qulf: true } : y)) };
    expect(placeGeneratedMusic(qulf, { yol: '/x.wav', uzunlik: 1000, balandlik: 0.1, kayfiyat: 'tinch', variant: 0, yolakNomi: 'Musiqa' })).toEqual({ loyiha: qulf, xato: 'qulf' });
  });
});
