// Word timing from start to finish: recordings made here with espeak-ng, sox and ffmpeg are
// decoded by the voice-analysis worker in Chromium, and the word-timing runner (built from its
// sources beside the program's page and loaded into the program's own window page) times a small
// project of two recordings: one with ElevenLabs character timings beside it, one heard by the
// real recogniser with the small test model.
import { test, expect, type Lumivar } from './lumivar';
import type { Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { copyFile, mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
// @ts-expect-error a plain JavaScript module, shared with the benchmark
import { buildPageEntry } from '../eksport-namuna/sahifa.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const model = path.resolve(here, '../../tests/fixtures/whisper/for-tests-ggml-tiny.bin');

declare global {
  var sozVaqtiSinovi: {
    ochir(yol: string): Promise<{ soni: number; oraliq: [number, number][] } | { xato: string }>;
    ishla(so: { papka: string; yollar: string[]; skript: string; til: string; whisper: boolean }): Promise<{
      hujjat: { versiya: number; til: string; tahlil: { yol: string; model: string | null; uzunlik: number; oraliq: number[][]; sozlar: unknown[] }[]; natija: { usul: string; fayllar: string[]; sozlar: { soz: string; fayl: number; ms: number }[] } };
      holatlar: string[];
    }>;
  };
}

test.describe.configure({ mode: 'serial' });

let entry = '';
let ish = '';

const run = (cmd: string, args: string[]) => execFileSync(cmd, args, { stdio: ['ignore', 'ignore', 'pipe'] });

/** Speech by espeak-ng at 22,050 Hz, as WAV. */
function speak(matn: string, wav: string): void {
  run('espeak-ng', ['-w', wav, matn]);
}

test.beforeAll(async () => {
  test.setTimeout(180_000);
  entry = await mkdtemp(path.join(tmpdir(), 'lumivar-sozvaqti-sahifa-'));
  await buildPageEntry(entry, 'ovoz/sinov-sahifa', 'sinov.ts');
  ish = await mkdtemp(path.join(tmpdir(), 'lumivar-sozvaqti-'));
  // Two words with a long pause, as 48 kHz stereo WAV and as Opus in WebM; a video without sound.
  speak('one', path.join(ish, 'a.wav'));
  speak('two', path.join(ish, 'b.wav'));
  run('sox', [path.join(ish, 'a.wav'), '-r', '48000', '-c', '2', '-b', '16', path.join(ish, 'a48.wav')]);
  run('sox', [path.join(ish, 'b.wav'), '-r', '48000', '-c', '2', '-b', '16', path.join(ish, 'b48.wav')]);
  run('sox', ['-n', '-r', '48000', '-c', '2', '-b', '16', path.join(ish, 'jim.wav'), 'trim', '0', '1']);
  run('sox', [path.join(ish, 'a48.wav'), path.join(ish, 'jim.wav'), path.join(ish, 'b48.wav'), path.join(ish, 'ikki.wav')]);
  run('ffmpeg', ['-v', 'error', '-y', '-i', path.join(ish, 'ikki.wav'), '-c:a', 'libopus', path.join(ish, 'ikki.webm')]);
  run('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'color=c=red:s=64x64:d=1', '-c:v', 'libvpx', path.join(ish, 'video.webm')]);
});

test.afterAll(async () => {
  if (entry) await rm(entry, { recursive: true, force: true });
  if (ish) await rm(ish, { recursive: true, force: true });
});

test.afterEach(({ page }) => page.unrouteAll({ behavior: 'ignoreErrors' }));

async function openEntry(lumivar: Lumivar, page: Page): Promise<void> {
  const grant = await lumivar.invoke('media_ruxsat', { yollar: [entry] });
  expect(grant.body).toEqual([]);
  const manzil = `${lumivar.manzil}fayl${entry.split('/').map(encodeURIComponent).join('/')}/sinov.js`;
  const siyosat = (await fetch(lumivar.manzil)).headers.get('content-security-policy');
  const papkaManzili = manzil.slice(0, manzil.lastIndexOf('/') + 1);
  // The entry's scripts come through the media route; they get the page's own policy.
  await page.route((url) => url.href.startsWith(papkaManzili) && url.pathname.endsWith('.js'), async (route) => {
    const javob = await route.fetch();
    await route.fulfill({ response: javob, headers: { ...javob.headers(), 'content-security-policy': siyosat! } });
  });
  await page.goto(lumivar.manzil);
  await expect(page.locator('[data-ilova="lumivar"]')).toBeVisible();
  await page.addScriptTag({ url: manzil, type: 'module' });
  await page.waitForFunction(() => 'sozVaqtiSinovi' in globalThis);
}

test('the worker decodes WAV and WebM to 16 kHz mono and finds the two words', async ({ lumivar, page }) => {
  await openEntry(lumivar, page);
  const wav = await page.evaluate((y) => globalThis.sozVaqtiSinovi.ochir(y), path.join(ish, 'ikki.wav'));
  const webm = await page.evaluate((y) => globalThis.sozVaqtiSinovi.ochir(y), path.join(ish, 'ikki.webm'));
  const video = await page.evaluate((y) => globalThis.sozVaqtiSinovi.ochir(y), path.join(ish, 'video.webm'));

  const sekund = Number(execFileSync('soxi', ['-D', path.join(ish, 'ikki.wav')], { encoding: 'utf8' }));
  for (const r of [wav, webm]) {
    if ('xato' in r) throw new Error(r.xato);
    expect(Math.abs(r.soni - sekund * 16000)).toBeLessThan(16000 * 0.05);
    expect(r.oraliq).toHaveLength(2);
    expect(r.oraliq[1][0] - r.oraliq[0][1]).toBeGreaterThan(800); // the one-second pause
  }
  expect(video).toEqual({ xato: "ovoz o'qilmadi" });
});

test.describe('with the test model', () => {
  test.use({
    lumivarOptions: {
      prepare: async ({ dataDir }) => {
        await mkdir(path.join(dataDir, 'whisper'), { recursive: true });
        await copyFile(model, path.join(dataDir, 'whisper', 'ggml-small-q5_1.bin'));
      },
    },
  });

  test('a project of two recordings gets its sozlar.json', async ({ lumivar, page }) => {
    test.setTimeout(240_000);
    const papka = path.join(ish, 'loyiha');
    const tts = path.join(papka, 'ovoz', 'tts');
    await mkdir(tts, { recursive: true });
    // A synthesised piece with its character timings, and a recording for the recogniser.
    const mp3 = path.join(tts, 'elevenlabs-0123456789abcdef.mp3');
    run('ffmpeg', ['-v', 'error', '-y', '-i', path.join(ish, 'a.wav'), '-c:a', 'libmp3lame', mp3]);
    const harflar = [...'One'];
    await writeFile(
      path.join(tts, 'elevenlabs-0123456789abcdef.vaqt.json'),
      JSON.stringify({ characters: harflar, character_start_times_seconds: [0.1, 0.2, 0.3], character_end_times_seconds: [0.2, 0.3, 0.4] }),
    );
    const mik = path.join(papka, 'mik.wav');
    await copyFile(path.join(ish, 'ikki.wav'), mik);

    await openEntry(lumivar, page);
    const { hujjat, holatlar } = await page.evaluate(
      (so) => globalThis.sozVaqtiSinovi.ishla(so),
      { papka, yollar: [mp3, mik], skript: 'One two', til: 'en', whisper: true },
    );

    expect(hujjat.tahlil.map((t) => t.model)).toEqual(['elevenlabs-vaqt', 'small-q5']);
    expect(hujjat.tahlil[0].sozlar).toEqual([{ soz: 'One', ms: 100 }]);
    expect(hujjat.tahlil[1].oraliq).toHaveLength(2);
    expect(hujjat.natija.fayllar).toEqual([mp3, mik]);
    expect(hujjat.natija.sozlar.map((s) => s.soz)).toEqual(['One', 'two']);
    expect(hujjat.natija.sozlar[0]).toMatchObject({ fayl: 0, ms: 100 });
    expect(holatlar[0]).toBe("elevenlabs-0123456789abcdef.mp3 o'qilmoqda (1 / 2)");
    expect(holatlar.at(-1)).toBe('Skriptga moslanmoqda…');

    const saqlangan = JSON.parse(await readFile(path.join(papka, 'ovoz', 'sozlar.json'), 'utf8'));
    expect(saqlangan).toEqual(hujjat);
    // The job files are gone once the run ended.
    expect(existsSync(path.join(lumivar.dataDir, 'whisper', 'ish', '0.wav'))).toBe(false);
  });
});
