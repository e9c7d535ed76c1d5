// @vitest-environment node
// Lengths read by the page's demuxer from real files made by ffmpeg, served over loopback HTTP with
// ranges as the program serves media. The header-less MP3 is made as a streaming speech service sends
// it: libmp3lame written to a pipe, so no Xing/Info header is written.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { demuxedDuration } from './demuxedDuration';
import { pickDuration } from './mediaPrevyu';
import { ffmpeg, serveMediaFolder, type MediaFolder } from './sinovMediaServer';

let papka = '';
let manzil = '';
let folder: MediaFolder | undefined;

const ton = (soniya: number) => ['-f', 'lavfi', '-i', `sine=frequency=440:sample_rate=44100:duration=${soniya}`, '-ac', '1'];

beforeAll(async () => {
  folder = await serveMediaFolder('uzunlik-', (p) => {
    writeFileSync(path.join(p, 'oqim.mp3'), ffmpeg(...ton(10), '-c:a', 'libmp3lame', '-b:a', '128k', '-f', 'mp3', 'pipe:1'));
    ffmpeg(...ton(3), '-c:a', 'libmp3lame', '-b:a', '64k', path.join(p, 'sarlavhali.mp3'));
    ffmpeg(...ton(2), path.join(p, 'ovoz.wav'));
    ffmpeg('-f', 'lavfi', '-i', 'testsrc2=s=64x36:r=10:d=4', '-an', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', path.join(p, 'jim.mp4'));
    writeFileSync(path.join(p, 'matn.mp3'), 'Bu ovoz emas.\n'.repeat(100));
  });
  ({ papka, manzil } = folder);
});

afterAll(() => folder?.close());

describe("the demuxer's length", () => {
  test('the piped MP3 really has no Xing/Info header, and the file written by name has one', () => {
    const sarlavha = /Xing|Info/;
    expect(readFileSync(path.join(papka, 'oqim.mp3')).subarray(0, 4096).toString('latin1')).not.toMatch(sarlavha);
    expect(readFileSync(path.join(papka, 'sarlavhali.mp3')).subarray(0, 4096).toString('latin1')).toMatch(sarlavha);
  });

  test.each([
    ['an MP3 without a Xing/Info header', 'oqim.mp3', true, 10],
    ['an MP3 with one', 'sarlavhali.mp3', true, 3],
    ['a WAV', 'ovoz.wav', true, 2],
    ['a video without sound, as a video', 'jim.mp4', false, 4],
  ])('%s measures its true length', async (_, nom, faqatOvoz, soniya) => {
    const olchov = await demuxedDuration(manzil + nom, faqatOvoz);
    expect(olchov).not.toBeNull();
    expect(Math.abs(olchov! - soniya)).toBeLessThan(0.06);
  });

  test.each([
    ['a video without sound, as sound', 'jim.mp4'],
    ['text in place of an MP3', 'matn.mp3'],
    ['a missing file', 'yoq.mp3'],
  ])('%s has no length', async (_, nom) => {
    expect(await demuxedDuration(manzil + nom, true)).toBeNull();
  });
});

describe('which reader gives the length', () => {
  const sources = (engine: number | null, demuxer: number | null) => ({ engine: async () => engine, demuxer: async () => demuxer });
  test.each([
    ["a sound: the demuxer's frames, not the engine's estimate", 'ovoz', 5.01, 10.031, 10031],
    ["a sound the demuxer cannot read: the engine's", 'ovoz', 4.2, null, 4200],
    ["a video: the engine's", 'video', 7.5, 7.48, 7500],
    ["a video the engine gives no length: the demuxer's", 'video', null, 7.48, 7480],
    ['neither reads it', 'ovoz', null, null, null],
  ] as const)('%s', async (_, turi, engine, demuxer, ms) => {
    expect(await pickDuration(turi, sources(engine, demuxer))).toBe(ms);
  });
});
