// @vitest-environment node
// The shared sound decoding over real files made by ffmpeg and served over loopback HTTP, as the
// page reads them. Node has no WebCodecs, so the table covers what decodes without the engine:
// MP3 (mpg123) and WAV.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { openSoundFile, SoundUnreadable, type SoundPiece } from './ovozFayl';

let papka = '';
let server: Server;
let manzil = '';

function ffmpeg(...args: string[]): void {
  execFileSync('ffmpeg', ['-v', 'error', '-y', ...args], { stdio: ['ignore', 'ignore', 'inherit'] });
}

beforeAll(async () => {
  papka = mkdtempSync(path.join(tmpdir(), 'ovoz-fayl-'));
  const ton = (hz: number, tezlik: number) => ['-f', 'lavfi', '-i', `sine=frequency=${hz}:sample_rate=${tezlik}:duration=2`];
  ffmpeg(...ton(440, 44_100), '-ac', '1', '-c:a', 'libmp3lame', '-b:a', '64k', path.join(papka, 'hikoya.mp3'));
  ffmpeg(...ton(220, 48_000), '-ac', '2', path.join(papka, 'musiqa.wav'));
  ffmpeg('-f', 'lavfi', '-i', 'testsrc2=s=64x36:r=10:d=1', '-an', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', path.join(papka, 'jim.mp4'));
  writeFileSync(path.join(papka, 'matn.mp3'), 'Bu ovoz emas.\n'.repeat(100));
  server = createServer((req, res) => {
    try {
      const data = readFileSync(path.join(papka, path.basename(req.url ?? '')));
      const oraliq = /bytes=(\d+)-(\d*)/.exec(req.headers.range ?? '');
      if (!oraliq) return void res.writeHead(200, { 'Content-Length': data.length }).end(data);
      const bosh = Number(oraliq[1]);
      const oxir = oraliq[2] ? Math.min(Number(oraliq[2]), data.length - 1) : data.length - 1;
      res.writeHead(206, { 'Content-Range': `bytes ${bosh}-${oxir}/${data.length}`, 'Content-Length': oxir - bosh + 1 }).end(data.subarray(bosh, oxir + 1));
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise<void>((r) => server.listen(0, '127.0.0.1', r));
  manzil = `http://127.0.0.1:${(server.address() as AddressInfo).port}/`;
});

afterAll(() => {
  server?.close();
  if (papka) rmSync(papka, { recursive: true, force: true });
});

async function readAll(nom: string, dan = 0): Promise<SoundPiece[]> {
  const fayl = await openSoundFile(manzil + nom);
  if (!fayl) throw new Error('ovoz yoq');
  try {
    const bolaklar: SoundPiece[] = [];
    for await (const b of fayl.pieces(dan)) bolaklar.push(b);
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

  test('a video without sound has no sound track; a file that is not sound, or is missing, cannot be read', async () => {
    expect(await openSoundFile(manzil + 'jim.mp4')).toBeNull();
    for (const nom of ['matn.mp3', 'yoq.mp3']) await expect(openSoundFile(manzil + nom)).rejects.toBeInstanceOf(SoundUnreadable);
  });
});
