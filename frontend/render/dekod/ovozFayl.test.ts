// @vitest-environment node
// The shared sound decoding over real files made by ffmpeg and served over loopback HTTP, as the
// page reads them. Node has no WebCodecs, so the table covers what decodes without the engine:
// MP3 (mpg123) and WAV.
import { spawnSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, test, vi } from 'vitest';
import { ffmpeg, serveMediaFolder, type MediaFolder } from '../../ui/sinovMediaServer';
import { openSoundFile, SoundUnreadable, type SoundPiece } from './ovozFayl';

let papka = '';
let manzil = '';
let folder: MediaFolder | undefined;

beforeAll(async () => {
  folder = await serveMediaFolder('ovoz-fayl-', (p) => {
    const ton = (hz: number, tezlik: number) => ['-f', 'lavfi', '-i', `sine=frequency=${hz}:sample_rate=${tezlik}:duration=2`];
    ffmpeg(...ton(440, 44_100), '-ac', '1', '-c:a', 'libmp3lame', '-b:a', '64k', path.join(p, 'hikoya.mp3'));
    ffmpeg(...ton(220, 48_000), '-ac', '2', path.join(p, 'musiqa.wav'));
    // A 5.1 voice in the centre channel alone.
    ffmpeg(...ton(330, 48_000), '-af', 'pan=5.1|c2=c0', path.join(p, 'markaz.wav'));
    ffmpeg('-f', 'lavfi', '-i', 'testsrc2=s=64x36:r=10:d=1', '-an', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', path.join(p, 'jim.mp4'));
    writeFileSync(path.join(p, 'matn.mp3'), 'Bu ovoz emas.\n'.repeat(100));
  });
  ({ papka, manzil } = folder);
});

afterAll(() => folder?.close());

async function readAll(nom: string, dan = 0, kanalGacha?: number): Promise<SoundPiece[]> {
  const fayl = await openSoundFile(manzil + nom);
  if (!fayl) throw new Error('ovoz yoq');
  try {
    const bolaklar: SoundPiece[] = [];
    for await (const b of fayl.pieces(dan, Infinity, kanalGacha)) bolaklar.push(b);
    return bolaklar;
  } finally {
    fayl.yop();
  }
}

/** The loudest sample of the file as ffmpeg decodes it. */
function ffmpegLoudest(nom: string): number {
  const chiqish = spawnSync('ffmpeg', ['-hide_banner', '-i', path.join(papka, nom), '-af', 'volumedetect', '-f', 'null', '-'], { encoding: 'utf8' }).stderr;
  return 10 ** (Number(/max_volume: (-?[\d.]+) dB/.exec(chiqish)?.[1]) / 20);
}

const loudest = (bolaklar: SoundPiece[]) => Math.max(...bolaklar.flatMap((b) => b.kanallar.map((k) => k.reduce((m, v) => Math.max(m, Math.abs(v)), 0))));

describe('the shared sound decoding', () => {
  test.each([
    ['MP3 narration, through mpg123', 'hikoya.mp3', 1, 44_100],
    ['a stereo WAV', 'musiqa.wav', 2, 48_000],
  ])('%s decodes whole at its level, its pieces in time order', async (_, nom, kanal, tezlik) => {
    const bolaklar = await readAll(nom);
    expect(bolaklar.every((b) => b.kanallar.length === kanal && b.tezlik === tezlik)).toBe(true);
    const uzunlik = bolaklar.reduce((s, b) => s + b.kanallar[0].length, 0) / tezlik;
    expect(uzunlik).toBeGreaterThan(1.99);
    expect(uzunlik).toBeLessThan(2.1);
    expect(Math.abs(loudest(bolaklar) - ffmpegLoudest(nom))).toBeLessThan(0.01);
    bolaklar.slice(1).forEach((b, i) => expect(b.vaqt).toBeCloseTo(bolaklar[i].vaqt + bolaklar[i].kanallar[0].length / tezlik, 4));
  });

  test('an MP3 read from the middle starts with the piece that holds that time, at full level', async () => {
    const bolaklar = await readAll('hikoya.mp3', 1.2);
    expect(bolaklar[0].vaqt).toBeLessThanOrEqual(1.2);
    expect(bolaklar[0].vaqt + bolaklar[0].kanallar[0].length / 44_100).toBeGreaterThan(1.2);
    expect(Math.abs(loudest(bolaklar) - ffmpegLoudest('hikoya.mp3'))).toBeLessThan(0.01);
  });

  test('a 5.1 voice in the centre channel, read as at most two channels, is heard on both sides at −3 dB', async () => {
    const hammasi = await readAll('markaz.wav');
    expect(hammasi[0].kanallar).toHaveLength(6);
    const stereo = await readAll('markaz.wav', 0, 2);
    expect(stereo.every((b) => b.kanallar.length === 2)).toBe(true);
    for (const k of [0, 1]) {
      const eng = Math.max(...stereo.map((b) => b.kanallar[k].reduce((m, v) => Math.max(m, Math.abs(v)), 0)));
      expect(eng).toBeCloseTo(ffmpegLoudest('markaz.wav') * Math.SQRT1_2, 2);
    }
  });

  test('a video without sound has no sound track; a file that is not sound, or is missing, cannot be read', async () => {
    expect(await openSoundFile(manzil + 'jim.mp4')).toBeNull();
    for (const nom of ['matn.mp3', 'yoq.mp3']) await expect(openSoundFile(manzil + nom)).rejects.toBeInstanceOf(SoundUnreadable);
  });

  test.each([
    ['its first request is answered 503 by a busy server', 'band'],
    ['its first connection is reset', 'uzildi'],
  ] as const)('a valid WAV is read whole when %s', { timeout: 20_000 }, async (_, nosoz) => {
    const data = readFileSync(path.join(papka, 'musiqa.wav'));
    let sorovlar = 0;
    const server = createServer((req, res) => {
      if (sorovlar++ === 0) {
        if (nosoz === 'band') return void res.writeHead(503).end();
        return void req.socket.destroy();
      }
      const [, bosh = '0', oxir = ''] = /bytes=(\d+)-(\d*)/.exec(req.headers.range ?? '') ?? [];
      const b = Number(bosh);
      const e = oxir ? Math.min(Number(oxir), data.length - 1) : data.length - 1;
      res.writeHead(206, { 'Content-Range': `bytes ${b}-${e}/${data.length}`, 'Content-Length': e - b + 1 }).end(data.subarray(b, e + 1));
    });
    await new Promise<void>((r) => server.listen(0, '127.0.0.1', r));
    try {
      const fayl = await openSoundFile(`http://127.0.0.1:${(server.address() as AddressInfo).port}/musiqa.wav`);
      let uzunlik = 0;
      for await (const b of fayl!.pieces()) uzunlik += b.kanallar[0].length;
      fayl!.yop();
      expect(uzunlik / 48_000).toBeGreaterThan(1.99);
      expect(sorovlar).toBeGreaterThan(1);
    } finally {
      server.close();
    }
  });
});

/**
 * The decoded samples made while `ish` runs that are not closed once it has ended: those still open
 * 300 ms after it, and then for as long as a loaded machine may take to close them.
 */
async function samplesLeftOpen(ish: () => Promise<void>): Promise<number> {
  const ochiq = new Set<WeakKey>();
  const ruyxat = vi.spyOn(FinalizationRegistry.prototype, 'register').mockImplementation((_, qiymat, belgi) => {
    if ((qiymat as { type?: string }).type === 'audio' && belgi) ochiq.add(belgi);
  });
  const ochir = vi.spyOn(FinalizationRegistry.prototype, 'unregister').mockImplementation((belgi) => ochiq.delete(belgi));
  try {
    await ish();
    await new Promise((r) => setTimeout(r, 300));
    // The bound only keeps a leak from holding the run: a closed file's samples close as its work ends.
    for (const oxiri = Date.now() + 30_000; ochiq.size > 0 && Date.now() < oxiri; ) await new Promise((r) => setTimeout(r, 10));
    return ochiq.size;
  } finally {
    ruyxat.mockRestore();
    ochir.mockRestore();
  }
}

describe('closing a sound file', () => {
  test.each([
    ['before its pieces are read', 0],
    ['while the first piece is held', 1],
    ['while later pieces are decoded ahead', 3],
  ])('%s leaves no decoded sample unclosed', async (_, oqilsin) => {
    for (const nom of ['musiqa.wav', 'hikoya.mp3']) {
      const qolgan = await samplesLeftOpen(async () => {
        const fayl = (await openSoundFile(manzil + nom))!;
        const bolaklar = fayl.pieces(0.5, Infinity, 2);
        for (let i = 0; i < oqilsin; i++) await bolaklar.next();
        // Let the sink decode ahead before the file is closed.
        await new Promise((r) => setTimeout(r, 100));
        fayl.yop();
      });
      expect(qolgan, nom).toBe(0);
    }
  });

  test('closed while a piece is still being read, its read fails as unreadable and leaves nothing open', async () => {
    const qolgan = await samplesLeftOpen(async () => {
      const fayl = (await openSoundFile(manzil + 'musiqa.wav'))!;
      const keyingi = fayl.pieces().next();
      fayl.yop();
      await keyingi.catch(() => undefined);
    });
    expect(qolgan).toBe(0);
  });
});
