// What the export tests share: the export dialog's test entry, built from its sources with the
// page's own bundler and served by the program as a granted folder, and a check of an MP4 file.
import { expect, type Lumivar } from './lumivar';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtemp, open, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
// @ts-expect-error a plain JavaScript module, shared with the benchmark
import { buildExportEntry } from '../eksport-namuna/sahifa.mjs';

declare global {
  var eksportSinovi: {
    och(papka: string): Promise<void>;
    kadr(papka: string, qisqa: number, t: number, nuqtalar: [number, number][]): Promise<number[][]>;
  };
}

/** Builds the test entry (with its export worker and fonts) into a fresh folder; answers the folder. */
export async function buildTestEntry(): Promise<string> {
  const papka = await mkdtemp(path.join(tmpdir(), 'lumivar-eksport-sahifa-'));
  await buildExportEntry(papka);
  return papka;
}

export async function removeTestEntry(papka: string): Promise<void> {
  if (papka) await rm(papka, { recursive: true, force: true });
}

/** Grants the built entry to the program's window and answers the address of its script. */
export async function testEntryAddress(lumivar: Lumivar, papka: string): Promise<string> {
  const grant = await lumivar.invoke('media_ruxsat', { yollar: [papka] });
  expect(grant.body).toEqual([]);
  return `${lumivar.manzil}fayl${papka.split('/').map(encodeURIComponent).join('/')}/sinov.js`;
}

export interface Stream {
  codec_type: string;
  codec_name: string;
  profile?: string;
  width?: number;
  height?: number;
  nb_read_frames?: string;
  pix_fmt?: string;
  color_range?: string;
  color_space?: string;
  color_primaries?: string;
  color_transfer?: string;
  sample_rate?: string;
  channels?: number;
}

export function probe(fayl: string): { video: Stream; audio: Stream; duration: number } {
  const j = JSON.parse(execFileSync('ffprobe', ['-v', 'error', '-count_frames', '-show_streams', '-show_format', '-of', 'json', fayl], { encoding: 'utf8' }));
  return {
    video: j.streams.find((s: Stream) => s.codec_type === 'video'),
    audio: j.streams.find((s: Stream) => s.codec_type === 'audio'),
    duration: Number(j.format.duration),
  };
}

/** RGB of the decoded frame at t seconds at the given points, as a player that honours the tags shows it. */
export function decodedPixels(fayl: string, t: number, eni: number, nuqtalar: [number, number][]): number[][] {
  const rgb = execFileSync('ffmpeg', ['-v', 'error', '-i', fayl, '-ss', String(t), '-frames:v', '1', '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'], {
    maxBuffer: 64 << 20,
  });
  return nuqtalar.map(([x, y]) => Array.from(rgb.subarray((y * eni + x) * 3, (y * eni + x) * 3 + 3)));
}

export function expectColoursClose(haqiqiy: number[][], kutilgan: readonly (readonly number[])[], chegara: number): void {
  haqiqiy.forEach((rgb, i) => rgb.forEach((v, k) => expect(Math.abs(v - kutilgan[i][k]), `point ${i}: ${rgb} vs ${kutilgan[i]}`).toBeLessThanOrEqual(chegara)));
}

/**
 * Decodes the whole file (an error fails), checks that the muxer saw no repeated or backward
 * packet times, and answers the loudest and the mean level of its first two seconds in dB.
 */
export function decodeWhole(fayl: string): { max: number; mean: number } {
  execFileSync('ffmpeg', ['-v', 'error', '-xerror', '-i', fayl, '-f', 'null', '-']);
  const chiqish = spawnSync('ffmpeg', ['-hide_banner', '-i', fayl, '-t', '2', '-af', 'volumedetect', '-f', 'null', '-'], { encoding: 'utf8' }).stderr;
  expect(chiqish).not.toContain('non monotonically increasing dts');
  const dB = (soz: string) => Number(/(-?[\d.]+) dB/.exec(chiqish.split('\n').find((l) => l.includes(soz)) ?? '')?.[1]);
  return { max: dB('max_volume'), mean: dB('mean_volume') };
}

/** The file's top-level box types in order (a 64-bit size when the 32-bit one is 1; 0 runs to the end). */
export async function topLevelBoxes(fayl: string): Promise<string[]> {
  const f = await open(fayl, 'r');
  try {
    const uzunlik = (await f.stat()).size;
    const qutilar: string[] = [];
    const bosh = Buffer.alloc(16);
    for (let joy = 0; joy + 8 <= uzunlik; ) {
      await f.read(bosh, 0, 16, joy);
      let hajm = bosh.readUInt32BE(0);
      qutilar.push(bosh.toString('latin1', 4, 8));
      if (hajm === 1) hajm = Number(bosh.readBigUInt64BE(8));
      else if (hajm === 0) hajm = uzunlik - joy;
      if (hajm < 8) throw new Error(`box of ${hajm} bytes at ${joy}`);
      joy += hajm;
    }
    return qutilar;
  } finally {
    await f.close();
  }
}
