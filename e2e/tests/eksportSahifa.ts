// What the export tests share: the export dialog's test entry, built from its sources with the
// page's own bundler and served by the program as a granted folder, an export from the editor, and a
// check of an MP4 file.
import type { Locator, Page } from '@playwright/test';
import { expect, type Lumivar } from './lumivar';
import { runMark } from './qolganDasturlar';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdir, open, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
// @ts-expect-error a plain JavaScript module, shared with the benchmark
import { buildExportEntry } from '../eksport-namuna/sahifa.mjs';

declare global {
  var eksportSinovi: {
    och(papka: string): Promise<void>;
    kadr(papka: string, qisqa: number, t: number, nuqtalar: [number, number][]): Promise<number[][]>;
    rasm(papka: string, qisqa: number, t: number): Promise<string>;
  };
}

/** The folder of this run's export test entry; the run's teardown removes it. */
export function testEntryFolder(): string {
  return path.join(tmpdir(), `lumivar-eksport-sahifa-${process.env[runMark] ?? process.pid}`);
}

/**
 * The test entry (with its export worker and fonts), built once per run for every file that uses
 * it: the first caller builds it while the others wait for its mark; a build that failed leaves the
 * next caller to try again.
 */
export async function buildTestEntry(): Promise<string> {
  const papka = testEntryFolder();
  const tayyor = path.join(papka, '.tayyor');
  const qulf = `${papka}.qulf`;
  for (;;) {
    if (existsSync(tayyor)) return papka;
    try {
      await mkdir(qulf);
    } catch {
      await new Promise((r) => setTimeout(r, 250));
      continue;
    }
    try {
      if (!existsSync(tayyor)) {
        await buildExportEntry(papka);
        await writeFile(tayyor, '');
      }
      return papka;
    } finally {
      await rm(qulf, { recursive: true, force: true });
    }
  }
}

/** Grants the built entry to the program's window and answers the address of its script. */
export async function testEntryAddress(lumivar: Lumivar, papka: string): Promise<string> {
  const grant = await lumivar.invoke('media_ruxsat', { yollar: [papka] });
  expect(grant.body).toEqual([]);
  return `${lumivar.manzil}fayl${papka.split('/').map(encodeURIComponent).join('/')}/sinov.js`;
}

/**
 * From the open editor's toolbar: exports at 720p and 30 fps once the speed estimate has settled,
 * waits up to `kutish` ms for the finished MP4; answers the dialog and the written file.
 */
export async function exportFromEditor(page: Page, kutish: number): Promise<{ dialog: Locator; fayl: string }> {
  await page.locator('[data-eksport-och]').click();
  const dialog = page.getByRole('dialog', { name: 'Videoni eksport qilish' });
  await expect(dialog).toBeVisible();
  await dialog.locator('[data-eksport="olcham"]').selectOption('720p');
  await dialog.locator('[data-eksport="fps"]').selectOption('30');
  await expect(dialog.locator('[data-eksport="vaqt"]')).toHaveText(/^Taxminiy vaqt: ~|^Tezlikni oldindan/, { timeout: 60_000 });
  await dialog.getByRole('button', { name: 'Eksportni boshlash' }).click();
  const tayyor = dialog.locator('[data-eksport="tayyor"]');
  await expect(tayyor).toHaveText(/^Tayyor: .+\.mp4$/, { timeout: kutish });
  return { dialog, fayl: (await tayyor.innerText()).replace(/^Tayyor: /, '').trim() };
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
  duration?: string;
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

/** The whole decoded frame at t seconds as packed RGB. */
export function decodedFrame(fayl: string, t: number): Buffer {
  return execFileSync('ffmpeg', ['-v', 'error', '-i', fayl, '-ss', String(t), '-frames:v', '1', '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'], { maxBuffer: 64 << 20 });
}

/**
 * The least luma PSNR of a decoded frame of the detailed sample against the compositor's still. At
 * the 8 Mbit/s of 1080p30 the encoders give 35 to 48 dB there; a frame from another time of the
 * zoom, a starved encode or limited-range samples read as full-range fall to 30 dB and below.
 */
export const PSNR_MIN = 32;

/**
 * Peak signal-to-noise ratio of the BT.709 luma of two RGB pictures of the same size, in dB. Luma
 * alone: the 4:2:0 colour of any H.264 file loses much of a detailed picture's colour by itself.
 */
export function lumaPsnr(a: Uint8Array, b: Uint8Array): number {
  expect(a.length).toBe(b.length);
  let xato = 0;
  for (let i = 0; i < a.length; i += 3) {
    const d = 0.2126 * (a[i] - b[i]) + 0.7152 * (a[i + 1] - b[i + 1]) + 0.0722 * (a[i + 2] - b[i + 2]);
    xato += d * d;
  }
  return xato === 0 ? Infinity : 10 * Math.log10((255 * 255 * (a.length / 3)) / xato);
}

/** Every decoded frame's presentation time (s) in display order, and whether it is a key frame. */
export function frameTimes(fayl: string): { t: number; kalit: boolean }[] {
  const j = JSON.parse(
    execFileSync('ffprobe', ['-v', 'error', '-select_streams', 'v:0', '-show_entries', 'frame=pts_time,key_frame', '-of', 'json', fayl], { encoding: 'utf8', maxBuffer: 64 << 20 }),
  );
  return (j.frames as { pts_time: string; key_frame: number }[]).map((f) => ({ t: Number(f.pts_time), kalit: f.key_frame === 1 }));
}

/** The whole decoded frame with index n of a video at `fps`. */
export function decodedFrameAt(fayl: string, n: number, fps: number): Buffer {
  // Frames before the seek time are dropped: a quarter frame early lands on frame n itself.
  return decodedFrame(fayl, (n - 0.25) / fps);
}

/** The video stream's bitrate in bit/s: its packets' bytes over its length. */
export function videoBitrate(fayl: string): number {
  const j = JSON.parse(execFileSync('ffprobe', ['-v', 'error', '-select_streams', 'v:0', '-show_entries', 'stream=duration:packet=size', '-of', 'json', fayl], { encoding: 'utf8', maxBuffer: 64 << 20 }));
  const baytlar = (j.packets as { size: string }[]).reduce((s, p) => s + Number(p.size), 0);
  return (baytlar * 8) / Number(j.streams[0].duration);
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

/** The loudest sample (dB) of the file's sound between two times in seconds: of all its channels, or of channel `kanal` alone. */
export function loudestBetween(fayl: string, dan: number, gacha: number, kanal?: number): number {
  const suzgi = kanal === undefined ? 'volumedetect' : `pan=mono|c0=c${kanal},volumedetect`;
  const chiqish = spawnSync('ffmpeg', ['-hide_banner', '-ss', String(dan), '-t', String(gacha - dan), '-i', fayl, '-vn', '-af', suzgi, '-f', 'null', '-'], { encoding: 'utf8' }).stderr;
  return Number(/max_volume: (-?[\d.]+) dB/.exec(chiqish)?.[1]);
}
