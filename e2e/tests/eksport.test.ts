// The export from start to finish: the export dialog (built from its sources beside the program's
// page and loaded into the program's own window page) exports the sample project through the real
// bridge, the real file sink and Chromium's encoders; the file is then checked with ffprobe and
// its frames against the compositor's stills.
import { test, expect, type Lumivar } from './lumivar';
import type { Locator, Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { ranglar, writeNarratedVideoProject, writeSampleProject } from '../eksport-namuna/namuna';
import { PSNR_MIN, buildTestEntry, decodedFrame, decodedFrameAt, decodedPixels, frameTimes, decodeWhole, expectColoursClose, loudestBetween, probe, lumaPsnr, testEntryAddress, topLevelBoxes, videoBitrate } from './eksportSahifa';

// The test's own decoding module (sinov.js) brings a second copy of the media library into the page,
// and the graphics card's encoder is made to fail on purpose in one test, which the export logs.
// (One pattern: an array of two would be read as a value and its fixture options.)
test.use({
  expectedPageErrors: [/^console: \[WARNING\]\nMediabunny was loaded twice\.|^console: Eksport yo'li karta ishlamadi: bu o'lchamni qo'llamaydi \(/],
});

test.describe.configure({ mode: 'serial' });

/** Times (s) of the detailed export's picture check: the first picture zooming in, the text over it, the crossfade, the second picture panning. */
const PSNR_TIMES = [0.2, 1.0, 2.25, 4.5];

let entry = '';
/** The entry's scripts that were served under the page's policy. */
const siyosatBilan: string[] = [];

test.beforeAll(async () => {
  test.setTimeout(180_000);
  entry = await buildTestEntry();
});

/**
 * Opens the program's page, loads the dialog's test entry into it and opens the dialog for `papka`.
 * The entry's scripts come through the media route, which sends no policy; they are given the
 * page's own, so the export worker runs under the policy it has inside the program.
 */
async function openDialog(lumivar: Lumivar, page: Page, papka: string): Promise<Locator> {
  const manzil = await testEntryAddress(lumivar, entry);
  const siyosat = (await fetch(lumivar.manzil)).headers.get('content-security-policy');
  expect(siyosat).toContain("'wasm-unsafe-eval'");
  const papkaManzili = manzil.slice(0, manzil.lastIndexOf('/') + 1);
  // The route is never taken off at a test's end: unrouting messages every worker the page has had,
  // and a helper worker ended together with its export worker can stay behind as a debugging
  // session whose reply never comes, so the unrouting would wait forever. A script still on its
  // way when the page closes is dropped here instead.
  await page.route((url) => url.href.startsWith(papkaManzili) && url.pathname.endsWith('.js'), async (route) => {
    siyosatBilan.push(route.request().url());
    try {
      const javob = await route.fetch();
      await route.fulfill({ response: javob, headers: { ...javob.headers(), 'content-security-policy': siyosat! } });
    } catch {
      await route.abort().catch(() => undefined);
    }
  });
  await page.goto(lumivar.manzil);
  await expect(page.locator('[data-ilova="lumivar"]')).toBeVisible();
  await page.addScriptTag({ url: manzil, type: 'module' });
  await page.waitForFunction(() => 'eksportSinovi' in globalThis);
  await page.evaluate((p) => globalThis.eksportSinovi.och(p), papka);
  const dialog = page.getByRole('dialog', { name: 'Videoni eksport qilish' });
  await expect(dialog).toBeVisible();
  return dialog;
}

test('the sample project is exported through the dialog to an H.264 + AAC MP4 whose frames match the compositor', async ({ lumivar, page }) => {
  test.setTimeout(360_000);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Namuna');
  await writeSampleProject(papka, 4000);
  // A video the user keeps: choosing its name without ".mp4" must not replace it.
  const eski = path.join(papka, 'eksport', 'Natija.mp4');
  await writeFile(eski, 'saqlanadi');
  await lumivar.addDialogAnswers(path.join(papka, 'eksport', 'Natija'));

  const dialog = await openDialog(lumivar, page, papka);
  const maqsad = dialog.locator('[data-eksport="maqsad"]');
  await expect(maqsad).toHaveText(path.join(papka, 'eksport', 'Namuna eksport.mp4'));
  await dialog.locator('[data-eksport="olcham"]').selectOption('720p');
  await dialog.locator('[data-eksport="fps"]').selectOption('30');
  await expect(dialog.locator('[data-eksport="hajm"]')).toHaveText('Taxminiy hajm: 3 MB, uzunligi 0:04 · 1280×720 · 120 kadr');
  await dialog.getByRole('button', { name: 'Tanlash…' }).click();
  await expect(maqsad).toHaveText(path.join(papka, 'eksport', 'Natija (1).mp4'));
  // The speed measurement of the default "avto" choice settles before the start.
  await expect(dialog.locator('[data-eksport="vaqt"]')).toHaveText(/^Taxminiy vaqt: ~|^Tezlikni oldindan/, { timeout: 60_000 });

  await dialog.getByRole('button', { name: 'Eksportni boshlash' }).click();
  const fayl = path.join(papka, 'eksport', 'Natija (1).mp4');
  await expect(dialog.locator('[data-eksport="tayyor"]')).toHaveText(`Tayyor: ${fayl}`, { timeout: 120_000 });
  expect(await readFile(eski, 'utf8')).toBe('saqlanadi');
  expect((await readdir(path.join(papka, 'eksport'))).sort()).toEqual(['Natija (1).mp4', 'Natija.mp4']);

  // The index ahead of the media, so that a player or an upload can start before the whole file is read.
  expect(await topLevelBoxes(fayl)).toEqual(['ftyp', 'moov', 'free', 'mdat']);
  const { video, audio, duration } = probe(fayl);
  expect(video).toMatchObject({ codec_name: 'h264', width: 1280, height: 720, nb_read_frames: '120', pix_fmt: 'yuv420p', color_range: 'tv', color_space: 'bt709', color_primaries: 'bt709', color_transfer: 'bt709' });
  expect(audio).toMatchObject({ codec_name: 'aac', profile: 'LC', sample_rate: '48000', channels: 2 });
  expect(duration).toBeGreaterThan(3.95);
  expect(duration).toBeLessThan(4.1);

  // The first picture's four fields at 1 s, the second picture's two halves at 3.2 s.
  const nuqtalar: [number, number][] = [
    [320, 180],
    [960, 180],
    [320, 540],
    [960, 540],
  ];
  const still1 = await page.evaluate(([p, n]) => globalThis.eksportSinovi.kadr(p, 720, 1000, n), [papka, nuqtalar] as const);
  expectColoursClose(still1, Object.values(ranglar.S001), 3);
  expectColoursClose(decodedPixels(fayl, 1.0, 1280, nuqtalar), still1, 12);
  const yarim: [number, number][] = [
    [300, 360],
    [980, 360],
  ];
  const still2 = await page.evaluate(([p, n]) => globalThis.eksportSinovi.kadr(p, 720, 3200, n), [papka, yarim] as const);
  expectColoursClose(still2, Object.values(ranglar.S002), 3);
  expectColoursClose(decodedPixels(fayl, 3.2, 1280, yarim), still2, 12);

  // The whole file decodes, and the narration at 1/8 (−18 dB) with the music at 0.6 × 1/8 ducked
  // to half under it comes to about −16 dB.
  const tovush = decodeWhole(fayl);
  expect(tovush.max).toBeGreaterThan(-18);
  expect(tovush.max).toBeLessThan(-14);
  expect(tovush.mean).toBeGreaterThan(-24);

  expect(siyosatBilan.some((u) => /\/assets\/eksport\.worker-[^/]*\.js$/.test(u))).toBe(true);

  await dialog.getByRole('button', { name: 'Papkani ochish' }).click();
  await expect.poll(() => lumivar.opened()).toContainEqual({ tur: 'fayl', qiymat: fayl });

  // The project is marked exported in the video archive once its quiet time has passed.
  const arxiv = path.join(lumivar.dataDir, 'video-arxiv.json');
  await expect.poll(async () => JSON.parse(await readFile(arxiv, 'utf8').catch(() => 'null')), { timeout: 10_000 }).toMatchObject({
    versiya: 1,
    yozuvlar: [{ id: 1, loyiha: papka, mavzu: 'Namuna: eksport', format: '16:9', uzunlik: 4, tur: 'oddiy' }],
  });
});

test('when the graphics card cannot encode, the file is started afresh and made on the processor', async ({ lumivar, page }) => {
  test.setTimeout(180_000);
  const papka = path.join(lumivar.home, 'Namuna');
  // A length that ends inside a second: the sound ends with the picture.
  await writeSampleProject(papka, 3500);
  const dialog = await openDialog(lumivar, page, papka);
  await dialog.locator('[data-eksport="olcham"]').selectOption('720p');
  // Headless Chromium has no hardware encoder here.
  await dialog.locator('[data-eksport="kodlash"]').selectOption('karta');
  await dialog.getByRole('button', { name: 'Eksportni boshlash' }).click();
  const fayl = path.join(papka, 'eksport', 'Namuna eksport.mp4');
  await expect(dialog.locator('[data-eksport="tayyor"]')).toHaveText(`Tayyor: ${fayl}`, { timeout: 120_000 });
  await expect(dialog.getByText(/^Video karta bilan chiqmadi: .+\. Video boshqa yo'l bilan boshidan chiqariladi\.$/)).toBeVisible();
  await expect(dialog.getByText(/\(Protsessor\)\.$/)).toBeVisible();
  expect(await readdir(path.join(papka, 'eksport'))).toEqual(['Namuna eksport.mp4']);
  const { video, duration } = probe(fayl);
  expect(video).toMatchObject({ codec_name: 'h264', nb_read_frames: '105' });
  expect(duration).toBeGreaterThan(3.45);
  expect(duration).toBeLessThan(3.56);
  decodeWhole(fayl);
});

test('a detailed 1080p30 export gets about the bitrate it asks for, and its frames match the compositor\'s stills', async ({ lumivar, page }) => {
  test.setTimeout(360_000);
  const papka = path.join(lumivar.home, 'Ayrimli');
  // Five runs between key frames: more than there are helpers, so a helper makes a second run.
  await writeSampleProject(papka, 10_000, true);
  const dialog = await openDialog(lumivar, page, papka);
  await dialog.locator('[data-eksport="olcham"]').selectOption('1080p');
  await dialog.locator('[data-eksport="fps"]').selectOption('30');
  await dialog.locator('[data-eksport="kodlash"]').selectOption('cpu');
  await dialog.getByRole('button', { name: 'Eksportni boshlash' }).click();
  const fayl = path.join(papka, 'eksport', 'Namuna eksport.mp4');
  await expect(dialog.locator('[data-eksport="tayyor"]')).toHaveText(`Tayyor: ${fayl}`, { timeout: 200_000 });
  expect(await topLevelBoxes(fayl)).toEqual(['ftyp', 'moov', 'free', 'mdat']);

  // 1080p30 asks for 8 Mbit/s.
  const bitrate = videoBitrate(fayl);
  expect(bitrate, `${(bitrate / 1e6).toFixed(2)} Mbit/s`).toBeGreaterThan(0.75 * 8e6);
  expect(bitrate, `${(bitrate / 1e6).toFixed(2)} Mbit/s`).toBeLessThan(1.25 * 8e6);

  for (const t of PSNR_TIMES) {
    const still = Buffer.from(await page.evaluate(([p, ms]) => globalThis.eksportSinovi.rasm(p, 1080, ms), [papka, t * 1000] as const), 'base64');
    const dB = lumaPsnr(decodedFrame(fayl, t), still);
    expect(dB, `PSNR at ${t} s`).toBeGreaterThan(PSNR_MIN);
  }

  // The video is drawn and encoded in runs between key frames side by side and joined in order:
  // every frame is there once at its own time, a key frame starts every run, and the frames on
  // either side of each join are the compositor's.
  const kadrlar = frameTimes(fayl);
  expect(kadrlar).toHaveLength(300);
  kadrlar.forEach(({ t }, n) => expect(Math.abs(t - n / 30), `frame ${n} at ${t} s`).toBeLessThan(0.001));
  expect(kadrlar.flatMap((k, n) => (k.kalit ? [n] : []))).toEqual([0, 60, 120, 180, 240]);
  for (const n of [59, 60, 239, 240, 299]) {
    const still = Buffer.from(await page.evaluate(([p, ms]) => globalThis.eksportSinovi.rasm(p, 1080, ms), [papka, (n * 1000) / 30] as const), 'base64');
    expect(lumaPsnr(decodedFrameAt(fayl, n, 30), still), `PSNR of frame ${n}`).toBeGreaterThan(PSNR_MIN);
  }
});

test('a 5.1 narration whose voice is in the centre channel alone is exported audible, mixed down to stereo', async ({ lumivar, page }) => {
  test.setTimeout(180_000);
  const papka = path.join(lumivar.home, 'Markaz');
  await writeNarratedVideoProject(papka, 'markaz');
  const dialog = await openDialog(lumivar, page, papka);
  await dialog.locator('[data-eksport="olcham"]').selectOption('720p');
  await dialog.locator('[data-eksport="kodlash"]').selectOption('cpu');
  await dialog.getByRole('button', { name: 'Eksportni boshlash' }).click();
  const fayl = path.join(papka, 'eksport', 'Namuna eksport.mp4');
  await expect(dialog.locator('[data-eksport="tayyor"]')).toHaveText(`Tayyor: ${fayl}`, { timeout: 120_000 });
  expect(probe(fayl).audio).toMatchObject({ codec_name: 'aac', channels: 2 });
  // The narration at 0–3 s is the only sound there: its tone at −18 dB comes −3 dB lower into each
  // side. Its first two channels alone are silent (about −91 dB).
  const ovoz = loudestBetween(fayl, 0.3, 2.7);
  expect(ovoz).toBeGreaterThan(-26);
  expect(ovoz).toBeLessThan(-17);
  // The phone video's own sound after it is there as before.
  expect(loudestBetween(fayl, 4.3, 6.7)).toBeGreaterThan(-30);
});

test('stopping a running export deletes its unfinished file and says so', async ({ lumivar, page }) => {
  test.setTimeout(300_000);
  const papka = path.join(lumivar.home, 'Uzun');
  await writeSampleProject(papka, 90_000);
  const dialog = await openDialog(lumivar, page, papka);
  await dialog.locator('[data-eksport="olcham"]').selectOption('1080p');
  await dialog.locator('[data-eksport="kodlash"]').selectOption('cpu');
  await dialog.getByRole('button', { name: 'Eksportni boshlash' }).click();
  // The first progress comes once the first run between key frames is muxed.
  await expect(dialog.locator('[data-eksport="holat"]')).toHaveText(/^([1-9]\d?)% · Protsessor$/, { timeout: 150_000 });
  const eksport = path.join(papka, 'eksport');
  expect(await readdir(eksport)).toEqual(['Namuna eksport.mp4.qism']);
  await dialog.getByRole('button', { name: "To'xtatish" }).click();
  await expect(dialog.locator('[data-eksport="xato"]')).toHaveText("Eksport to'xtatildi, chala fayl o'chirildi.");
  expect(await readdir(eksport)).toEqual([]);
  await expect(dialog.getByRole('button', { name: 'Eksportni boshlash' })).toBeEnabled();
});

test('a target without enough free space is refused before the start', async ({ lumivar, page }) => {
  const kichik = path.join(lumivar.home, 'kichik-disk');
  await mkdir(kichik);
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=1m', 'tmpfs', kichik], { stdio: 'ignore' });
  } catch {
    test.skip(true, 'a 1 MiB tmpfs cannot be mounted here (needs root)');
  }
  try {
    const papka = path.join(lumivar.home, 'Namuna');
    await writeSampleProject(papka, 4000);
    await lumivar.addDialogAnswers(path.join(kichik, 'Video.mp4'));
    const dialog = await openDialog(lumivar, page, papka);
    await dialog.locator('[data-eksport="olcham"]').selectOption('720p');
    await expect(dialog.getByRole('button', { name: 'Eksportni boshlash' })).toBeEnabled();
    await dialog.getByRole('button', { name: 'Tanlash…' }).click();
    await expect(dialog.locator('[data-eksport="maqsad"]')).toHaveText(path.join(kichik, 'Video.mp4'));
    // 4 s at 720p30: (5,000,000 + 192,000) / 8 × 4 bytes, with a tenth to spare.
    await expect(dialog.locator('[data-eksport="joy"]')).toHaveText("Diskda joy yetmaydi: kerak 3 MB, bo'sh 1 MB.");
    await expect(dialog.getByRole('button', { name: 'Eksportni boshlash' })).toBeDisabled();
    expect(await readdir(kichik)).toEqual([]);
  } finally {
    execFileSync('umount', [kichik], { stdio: 'ignore' });
  }
});
