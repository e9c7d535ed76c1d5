// The export in WebKitGTK 4.1, the engine of the program's desktop window, set up as the program
// sets up its own view: under Xvfb the sample project is exported through the dialog with the
// engine's own H.264 and AAC encoders (GStreamer), and the file is checked like Chromium's. The
// engine's own sound decoding is met too: MP3 narration and a video's AAC sound, exported and played.
import { test, expect, type Lumivar } from './lumivar';
import type { Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { rename } from 'node:fs/promises';
import path from 'node:path';
import { chertishlar, kesimlar, ranglar, sahnaRanglari, writeClickProject, writeNarratedVideoProject, writeSampleProject } from '../eksport-namuna/namuna';
import { PSNR_MIN, buildTestEntry, decodedFrame, decodedPixels, decodeWhole, expectColoursClose, loudestBetween, probe, testEntryAddress, topLevelBoxes, lumaPsnr, videoBitrate } from './eksportSahifa';
import { exportDriver, openEditorSteps, runSteps, runUnderXvfb, webkitMissing as missing } from './webkitOyna';

// The test's own decoding module (sinov.js) brings a second copy of the media library into the page.
// Whichever copy runs second logs it: the test's module, or the editor's code the page loads ahead.
test.use({ expectedPageErrors: [/^console: \[WARNING\]\nMediabunny was loaded twice\./] });

/** The dialog's stored choices for the sound exports: the smallest size keeps them quick. */
const small = { olcham: '720p', fps: 30, kodlash: 'avto' };

let entry = '';

test.beforeAll(async () => {
  test.setTimeout(180_000);
  if (missing() === null) entry = await buildTestEntry();
});

/** Exports the project in `papka` through the dialog in a WebKitGTK window; answers the dialog's result line and the driver's output. */
async function exportLine(lumivar: Lumivar, papka: string, tanlov?: object): Promise<{ qator: string | undefined; out: string }> {
  const manzil = await testEntryAddress(lumivar, entry);
  const out = await runUnderXvfb(lumivar, [exportDriver, lumivar.manzil, manzil, papka, '200', ...(tanlov ? [JSON.stringify(tanlov)] : [])]);
  return { qator: out.split('\n').find((l) => l.startsWith('natija ') || l.startsWith('xato ')), out };
}

/** Exports the project in `papka` through the dialog in a WebKitGTK window; answers the file. */
async function exportInWebKit(lumivar: Lumivar, papka: string, tanlov?: object): Promise<string> {
  const { qator, out } = await exportLine(lumivar, papka, tanlov);
  const fayl = path.join(papka, 'eksport', 'Namuna eksport.mp4');
  expect(qator, out).toMatch(new RegExp(`^natija Tayyor: ${fayl.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')} \\| `));
  expect(await topLevelBoxes(fayl)).toEqual(['ftyp', 'moov', 'free', 'mdat']);
  return fayl;
}

test('WebKitGTK exports the sample project with its own encoders to H.264 + AAC-LC', async ({ lumivar }) => {
  test.skip(missing() !== null, missing() ?? '');
  test.setTimeout(240_000);
  const papka = path.join(lumivar.home, 'Namuna');
  await writeSampleProject(papka, 4000);
  const fayl = await exportInWebKit(lumivar, papka);
  const { video, audio, duration } = probe(fayl);
  expect(video).toMatchObject({ codec_name: 'h264', width: 1920, height: 1080, nb_read_frames: '120', color_range: 'tv', color_space: 'bt709', color_transfer: 'bt709' });
  expect(audio).toMatchObject({ codec_name: 'aac', profile: 'LC', sample_rate: '48000', channels: 2 });
  expect(duration).toBeGreaterThan(3.95);
  const nuqtalar: [number, number][] = [
    [480, 270],
    [1440, 270],
    [480, 810],
    [1440, 810],
  ];
  expectColoursClose(decodedPixels(fayl, 1.0, 1920, nuqtalar), Object.values(ranglar.S001), 14);
  const tovush = decodeWhole(fayl);
  expect(tovush.max).toBeGreaterThan(-18);
  expect(tovush.max).toBeLessThan(-14);
});

test("WebKitGTK's detailed 1080p30 export has its index ahead of the media and frames that match the compositor's stills", async ({ lumivar, page }) => {
  test.skip(missing() !== null, missing() ?? '');
  test.setTimeout(300_000);
  const papka = path.join(lumivar.home, 'Ayrimli');
  await writeSampleProject(papka, 6000, true);
  const fayl = await exportInWebKit(lumivar, papka);
  // The engine's encoder (GStreamer's openh264enc) spends about 5.8 of the 8 Mbit/s asked here, and
  // no encoder setting the page can give changes that: its bitrate is not checked in this engine.
  expect(videoBitrate(fayl)).toBeGreaterThan(0.5 * 8e6);

  // The stills come from Chromium: times without text, whose glyphs the two engines draw apart.
  await page.goto(lumivar.manzil);
  await page.addScriptTag({ url: await testEntryAddress(lumivar, entry), type: 'module' });
  await page.waitForFunction(() => 'eksportSinovi' in globalThis);
  for (const t of [0.2, 2.25, 4.5]) {
    const still = Buffer.from(await page.evaluate(([p, ms]) => globalThis.eksportSinovi.rasm(p, 1080, ms), [papka, t * 1000] as const), 'base64');
    const dB = lumaPsnr(decodedFrame(fayl, t), still);
    expect(dB, `PSNR at ${t} s`).toBeGreaterThan(PSNR_MIN);
  }
});

test("WebKitGTK exports MP3 narration and a video's AAC sound, each heard where it sits", async ({ lumivar }) => {
  test.skip(missing() !== null, missing() ?? '');
  test.setTimeout(240_000);
  const papka = path.join(lumivar.home, 'Hikoya');
  await writeNarratedVideoProject(papka);
  const fayl = await exportInWebKit(lumivar, papka, small);
  expect(probe(fayl).duration).toBeGreaterThan(6.9);
  // Both tones sit at -18 dBFS; a lost sound measures about -91 dB.
  for (const [dan, gacha] of [
    [0.3, 2.7],
    [4.3, 6.7],
  ]) {
    const dB = loudestBetween(fayl, dan, gacha);
    expect(dB, `${dan}-${gacha} s`).toBeGreaterThan(-21);
    expect(dB, `${dan}-${gacha} s`).toBeLessThan(-15);
  }
});

test('WebKitGTK exports a 5.1 AAC narration whose voice is in the centre channel alone, the centre 3 dB lower in each side', async ({ lumivar }) => {
  test.skip(missing() !== null, missing() ?? '');
  test.setTimeout(240_000);
  const papka = path.join(lumivar.home, 'Markaz');
  await writeNarratedVideoProject(papka, 'markaz');
  const fayl = await exportInWebKit(lumivar, papka, small);
  expect(probe(fayl).audio).toMatchObject({ codec_name: 'aac', channels: 2 });
  // The narration at 0–3 s is the only sound there: its tone at −18 dB comes into each side at
  // −21 dB. Cut to its first two channels it would be silent (about −91 dB).
  const [chap, ong] = [0, 1].map((kanal) => loudestBetween(fayl, 0.3, 2.7, kanal));
  for (const dB of [chap, ong]) {
    expect(dB).toBeGreaterThan(-22.5);
    expect(dB).toBeLessThan(-19.5);
  }
  expect(Math.abs(chap - ong)).toBeLessThan(0.5);
  // It ends where its three seconds end: nothing sounds before the video at 4 s.
  expect(loudestBetween(fayl, 3.2, 3.9)).toBeLessThan(-60);
  // The phone video's own stereo sound after it is there as before.
  expect(loudestBetween(fayl, 4.3, 6.7)).toBeGreaterThan(-30);
});

// Text in place of the narration; a video whose Opus sound has six channels, which the engine decodes
// to nothing (its decoder never ends). Every sound is checked at the export's start, so both fail at
// once, the second with words saying why. The bound counts from the click to the shown failure, read
// every half second; the text's row also waits for the narration's speech analysis. Idle, both come
// within 2 s of the click (before, the channels' failure came some 30 s in); the bound, two thirds of
// that, leaves room for a loaded machine.
for (const [buzuq, fayl, sabab, msGacha] of [
  ['matn', 'hikoya.mp3', "faylining ovozini o'qib bo'lmadi \\(fayl buzuq yoki formati qo'llanmaydi\\)\\.", 20_000],
  ['kanallar', 'telefon.mp4', "faylining ovozi ikkitadan ko'p kanalli \\(masalan, 5\\.1\\)\\. Bunday ovozni bu oynada o'qib bo'lmaydi\\.", 20_000],
] as const) {
  test(`a sound file that cannot be read fails the export in WebKitGTK at its start, naming the file (${buzuq})`, async ({ lumivar }) => {
    test.skip(missing() !== null, missing() ?? '');
    test.setTimeout(240_000);
    const papka = path.join(lumivar.home, 'Buzuq');
    await writeNarratedVideoProject(papka, buzuq);
    const { qator, out } = await exportLine(lumivar, papka, small);
    expect(qator, out).toMatch(new RegExp(`^xato Eksport bo'lmadi: ${fayl.replace('.', '\\.')} ${sabab} \\| `));
    expect(Number(/\| (\d+) ms$/.exec(qator!)?.[1]), out).toBeLessThan(msGacha);
    expect(existsSync(path.join(papka, 'eksport', 'Namuna eksport.mp4'))).toBe(false);
  });
}

test("playing the editor's preview over MP3 narration and a video's AAC sound in WebKitGTK plays both and keeps the page alive", async ({ lumivar }) => {
  test.skip(missing() !== null, missing() ?? '');
  test.setTimeout(180_000);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Hikoya');
  await writeNarratedVideoProject(papka);
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Hikoya', ochilgan: '' }] } })).status).toBe(200);
  // Opens the project into the editor, plays from the start past the video's middle and answers the
  // sample rates of the sound buffers started: 44.1 kHz is the MP3, 48 kHz the AAC.
  const qadam = openEditorSteps(
    papka,
    { 'pleyer:sifat': 'past' },
    `  const c = q('canvas[data-prevyu]');
  if (s.bosqich === 'montaj') {
    if (c?.getAttribute('data-aniq') !== 'true') return '';
    s.tezliklar = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...a) { s.tezliklar.push(this.buffer?.sampleRate ?? 0); return start.apply(this, a); };
    q('[data-ijro]').click();
    s.bosqich = 'ijro';
    return '';
  }
  const ms = Number(c?.getAttribute('data-ms') ?? 0);
  const oqilmadi = q('[data-ovoz-oqilmadi]')?.textContent ?? null;
  if (ms < 6000 && oqilmadi === null) return '';
  return 'natija ' + JSON.stringify({ ms, tezliklar: [...new Set(s.tezliklar)].sort(), oqilmadi });`,
  );
  const { natija, out } = await runSteps(lumivar, qadam, 150);
  expect(natija, out).not.toBeNull();
  expect(JSON.parse(natija!)).toMatchObject({ tezliklar: [44100, 48000], oqilmadi: null });
});

/** Exports the project in `papka` through the dialog in Chromium at 720p and `fps`; answers the file. */
async function exportInChromium(lumivar: Lumivar, page: Page, papka: string, fps: number): Promise<string> {
  await page.goto(lumivar.manzil);
  await page.addScriptTag({ url: await testEntryAddress(lumivar, entry), type: 'module' });
  await page.waitForFunction(() => 'eksportSinovi' in globalThis);
  await page.evaluate((p) => globalThis.eksportSinovi.och(p), papka);
  const dialog = page.getByRole('dialog', { name: 'Videoni eksport qilish' });
  await dialog.locator('[data-eksport="olcham"]').selectOption('720p');
  await dialog.locator('[data-eksport="fps"]').selectOption(String(fps));
  await expect(dialog.locator('[data-eksport="vaqt"]')).toHaveText(/^Taxminiy vaqt: ~|^Tezlikni oldindan/, { timeout: 60_000 });
  await dialog.getByRole('button', { name: 'Eksportni boshlash' }).click();
  const fayl = path.join(papka, 'eksport', 'Namuna eksport.mp4');
  await expect(dialog.locator('[data-eksport="tayyor"]')).toHaveText(`Tayyor: ${fayl}`, { timeout: 120_000 });
  return fayl;
}

/** Where each click of the click project starts in the file's sound (ms): the first sample above a fifth of the click's level, searched from 100 ms before its place. */
function clickOnsets(fayl: string): number[] {
  const pcm = execFileSync('ffmpeg', ['-v', 'error', '-i', fayl, '-vn', '-ac', '1', '-ar', '48000', '-f', 'f32le', 'pipe:1'], { maxBuffer: 1 << 26 });
  const x = new Float32Array(pcm.buffer, pcm.byteOffset, pcm.length / 4);
  return chertishlar.map((ms) => {
    const dan = Math.round(((ms - 100) * 48000) / 1000);
    for (let i = dan; i < Math.min(x.length, dan + 48000 * 0.3); i++) if (Math.abs(x[i]) > 0.1) return (i * 1000) / 48000;
    return NaN;
  });
}

/** The frames at which the picture turns to the click project's next scene. */
function sceneCuts(fayl: string): number[] {
  const rgb = execFileSync('ffmpeg', ['-v', 'error', '-i', fayl, '-vf', 'scale=4:4', '-f', 'rawvideo', '-pix_fmt', 'rgb24', 'pipe:1'], { maxBuffer: 1 << 26 });
  const sahnalar: number[] = [];
  for (let joy = 0; joy + 48 <= rgb.length; joy += 48) {
    const markaz = [...rgb.subarray(joy + 15, joy + 18)];
    const masofa = sahnaRanglari.map((r) => r.reduce((s, v, k) => s + Math.abs(v - markaz[k]), 0));
    sahnalar.push(masofa.indexOf(Math.min(...masofa)));
  }
  return sahnalar.flatMap((s, n) => (n > 0 && s !== sahnalar[n - 1] ? [n] : []));
}

for (const fps of [30, 60] as const) {
  test(`WebKitGTK's ${fps} fps export, like Chromium's, has its sound as long as its picture and its scenes cut on their frames, and each click where the timeline puts it and where Chromium's export has it`, async ({ lumivar, page }) => {
    test.skip(missing() !== null, missing() ?? '');
    test.setTimeout(300_000);
    const papka = path.join(lumivar.home, 'Chertish');
    await writeClickProject(papka);
    const webkit = path.join(papka, 'webkit.mp4');
    await rename(await exportInWebKit(lumivar, papka, { ...small, fps }), webkit);
    const chromium = await exportInChromium(lumivar, page, papka, fps);

    for (const [motor, fayl] of [
      ['Chromium', chromium],
      ['WebKitGTK', webkit],
    ]) {
      const { video, audio } = probe(fayl);
      expect(video.nb_read_frames).toBe(String(3 * fps));
      // The sound runs to the picture's end and past it by less than one AAC frame.
      const ortiq = Number(audio.duration) - Number(video.duration);
      expect(ortiq, `${motor}: sound ${audio.duration} s, picture ${video.duration} s`).toBeGreaterThanOrEqual(-0.002);
      expect(ortiq, `${motor}: sound ${audio.duration} s, picture ${video.duration} s`).toBeLessThan(1024 / 48000);
      expect(sceneCuts(fayl)).toEqual(kesimlar.map((ms) => (ms * fps) / 1000));
    }

    const [wk, ch] = [clickOnsets(webkit), clickOnsets(chromium)];
    chertishlar.forEach((ms, i) => {
      expect(Math.abs(wk[i] - ms), `WebKitGTK's click at ${ms} ms came at ${wk[i]} ms`).toBeLessThanOrEqual(5);
      expect(Math.abs(wk[i] - ch[i]), `click at ${ms} ms: WebKitGTK ${wk[i]} ms, Chromium ${ch[i]} ms`).toBeLessThanOrEqual(5);
    });
  });
}
