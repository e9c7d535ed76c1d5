// Narration by speech synthesis on the road: the voice step opens the narrator window, whose
// synthesis panel has a loopback Gemini read the script chunk by chunk with progress shown; the
// chunks land in the project's speech cache and on the voice track in chunk order, and a second
// press costs nothing. The keyring is shared by the test session: the key lock is held meanwhile.
import { createHash } from 'node:crypto';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, test } from './lumivar';
import { startWithGeminiKey, stopWithGeminiKey } from './kalitOmbori';
import { projectDoc, stillScene } from './loyihaHujjati';
import { openReturning } from './qobiq-sahifa';
import { startFakeGemini } from './soxtaServer';
import { toneWav } from './tovush';

// One test's picture clip names a scene picture that is not drawn yet.
test.use({ expectedPageErrors: [/status of 404 \(Not Found\) \(\S*\/tahrirli\/rasm\/S001\.png\)$/] });

const shots = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results/tts-ekran');

/** Three paragraphs of about 1,000 characters: each closes its own chunk. */
function script(): string {
  const paragraph = (n: number) => Array.from({ length: 40 }, (_, i) => `Part ${n} sentence ${i + 1} is here.`).join(' ');
  return [1, 2, 3].map(paragraph).join('\n\n');
}

/** The cache file of a plain Gemini request: the first 8 bytes of the request digest. */
function cacheName(model: string, ovoz: string, matn: string): string {
  const h = createHash('sha256');
  for (const q of ['gemini', model, ovoz, matn]) h.update(Buffer.concat([Buffer.from(q, 'utf8'), Buffer.alloc(1)]));
  return `gemini-${h.digest('hex').slice(0, 16)}.wav`;
}

test('the script is read by the speech service chunk by chunk into the voice track', async ({ page }) => {
  test.setTimeout(120_000);
  const asked: string[] = [];
  // A chunk's audio is two seconds long: each is far shorter than its text should take.
  const wav = toneWav(2000).toString('base64');
  const fake = await startFakeGemini(async ({ json }) => {
    asked.push((json.input as { content: { text: string }[] }[])[0].content[0].text);
    // Slow enough for the progress to be seen.
    await new Promise((resolve) => setTimeout(resolve, 600));
    return { type: 'audio', data: wav };
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-tts-sinovi-123456');
  try {
    const papka = path.join(program.home, 'Loyihalar', 'ovozli');
    await mkdir(papka, { recursive: true });
    await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(projectDoc('Ovozli loyiha', { skript: script() })));
    const songgi = { versiya: 1, loyihalar: [{ yol: papka, nom: 'Ovozli loyiha', ochilgan: new Date().toISOString() }] };
    expect((await program.invoke('songgilar_yoz', { malumot: songgi })).status).toBe(200);

    await openReturning(page, program.manzil);
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator('[data-qadam="ovoz"] [data-qadam-och]').click();
    const oyna = page.locator('[data-diktor]');
    const panel = oyna.locator('[data-tts]');
    await expect(panel).toBeVisible();
    await expect(panel.locator('[data-tts-hisob]')).toHaveText(/^\d+ belgi, 3 ta bo'lak, taxminan 3\.\d daqiqa ovoz\. Tayyor: 0 ta, xizmatdan so'raladi: 3 ta\.$/);
    await expect(panel.locator('[data-tts-zaxira]')).toHaveText("Zaxira yo'q: ElevenLabs kaliti yoki ovozi tanlanmagan. Limit tugasa yaratish to'xtaydi.");
    await page.screenshot({ path: path.join(shots, 'panel.png') });

    await panel.locator('[data-tts-yarat]').click();
    await expect(panel.locator('[data-tts-ish]')).toContainText(/^[123] \/ 3 bo'lak yaratilmoqda…$/);
    await expect(panel.locator('[data-tts-toxtat]')).toBeVisible();
    await page.screenshot({ path: path.join(shots, 'jarayon.png') });

    await expect(panel.locator('[data-tts-natija]')).toContainText("Tayyor: 3 ta bo'lak Ovoz yo'lagida. Endi so'z vaqtini aniqlash mumkin.", { timeout: 60_000 });
    await expect(panel.locator('[data-tts-natija]')).toContainText("Matniga nisbatan juda qisqa, tinglab tekshiring. Bo'lak: 1, 2, 3.");
    await expect(panel.locator('[data-tts-hisob]')).toContainText("Tayyor: 3 ta, xizmatdan so'raladi: 0 ta.");
    // The result is in sight, and no warning speaks of the clips this run just placed.
    await expect(panel.locator('[data-tts-natija]')).toBeInViewport();
    // In sight above the dialog's actions, not under them.
    const natija = (await panel.locator('[data-tts-natija]').boundingBox())!;
    const amallar = (await page.locator('[data-diktor] + .ek-amallar').boundingBox())!;
    expect(natija.y + natija.height).toBeLessThanOrEqual(amallar.y);
    await expect(panel.getByText("Ovoz yo'lagida klip bor")).toHaveCount(0);
    await page.screenshot({ path: path.join(shots, 'tayyor.png') });

    expect(asked.map((t) => t.slice(0, 7))).toEqual(['Part 1 ', 'Part 2 ', 'Part 3 ']);
    const tts = path.join(papka, 'ovoz', 'tts');
    const fayllar = (await readdir(tts)).filter((n) => /^gemini-[0-9a-f]{16}\.wav$/.test(n));
    expect(fayllar).toHaveLength(3);

    // The chunks sit on the voice track in chunk order, one after another.
    await expect
      .poll(async () => {
        const l = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: { yolakId: string; boshlanish: number; manba?: { yol?: string } }[] };
        return l.kliplar.filter((k) => k.yolakId === 'y-ovoz').sort((a, b) => a.boshlanish - b.boshlanish).map((k) => path.basename(k.manba?.yol ?? ''));
      }, { timeout: 15_000 })
      .toHaveLength(3);
    const l = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: { yolakId: string; boshlanish: number; manba: { yol: string } }[] };
    const tartib = l.kliplar.filter((k) => k.yolakId === 'y-ovoz').sort((a, b) => a.boshlanish - b.boshlanish).map((k) => k.manba.yol);
    expect(tartib).toEqual(asked.map((matn) => path.join(tts, cacheName('gemini-3.8-flash-tts', 'Kore', matn))));

    // A second press reads every chunk from the cache.
    await expect(panel.locator('[data-tts-yarat]')).toBeEnabled();
    await panel.locator('[data-tts-yarat]').click();
    await expect(panel.locator('[data-tts-natija]')).toContainText("Tayyor: 3 ta bo'lak", { timeout: 30_000 });
    expect(asked).toHaveLength(3);
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});

test('an edit made while the narration is synthesised survives it, and the other runs wait for it', async ({ page }) => {
  test.setTimeout(120_000);
  let release = () => {};
  const held = new Promise<void>((resolve) => (release = resolve));
  const wav = toneWav(2000).toString('base64');
  const fake = await startFakeGemini(async () => {
    await held;
    return { type: 'audio', data: wav };
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-tts-sinovi-tahrir');
  try {
    const papka = path.join(program.home, 'Loyihalar', 'tahrirli');
    await mkdir(path.join(papka, 'rasm'), { recursive: true });
    // A picture clip added as a loose file, named like the scene's picture that is not there yet.
    const rasm = path.join(papka, 'rasm', 'S001.png');
    const klip = { id: 'k1', yolakId: 'y-video', turi: 'rasm', boshlanish: 0, davomiylik: 3000, manba: { tur: 'fayl', yol: rasm } };
    const hujjat = projectDoc('Tahrirli loyiha', { skript: 'One short sentence to read.', sahnalar: [stillScene('S001')], kliplar: [klip] });
    await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(hujjat));
    const songgi = { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tahrirli loyiha', ochilgan: new Date().toISOString() }] };
    expect((await program.invoke('songgilar_yoz', { malumot: songgi })).status).toBe(200);
    const saqlangan = async () => JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: { id: string; yolakId: string; manba?: { tur: string } }[] };

    await openReturning(page, program.manzil);
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator('[data-qadam="ovoz"] [data-qadam-och]').click();
    const oyna = page.locator('[data-diktor]');
    const panel = oyna.locator('[data-tts]');
    await expect(panel.locator('[data-tts-hisob]')).toContainText("xizmatdan so'raladi: 1 ta.");
    const sozVaqti = oyna.locator('[data-soz-vaqti] .dk-tugmalar button').first();
    await expect(sozVaqti).toBeEnabled();

    await panel.locator('[data-tts-yarat]').click();
    await expect(panel.locator('[data-tts-toxtat]')).toBeVisible();
    // The word-timing run cannot start while the synthesis runs.
    await expect(sozVaqti).toBeDisabled();

    // Meanwhile the scene's picture arrives in the folder: the editor links the clip to its scene.
    await writeFile(rasm, Buffer.from('89504e470d0a1a0a', 'hex'));
    await expect
      .poll(async () => {
        await page.evaluate(() => window.dispatchEvent(new Event('focus')));
        return (await saqlangan()).kliplar.find((k) => k.id === 'k1')?.manba?.tur;
      }, { timeout: 20_000 })
      .toBe('sahna');

    release();
    await expect(panel.locator('[data-tts-natija]')).toContainText("Tayyor: 1 ta bo'lak Ovoz yo'lagida.", { timeout: 60_000 });
    await expect(sozVaqti).toBeEnabled();
    // The narration is on the voice track and the link made during the run is still there.
    await expect
      .poll(async () => {
        const l = await saqlangan();
        return [l.kliplar.filter((k) => k.yolakId === 'y-ovoz').length, l.kliplar.find((k) => k.id === 'k1')?.manba?.tur];
      }, { timeout: 15_000 })
      .toEqual([1, 'sahna']);
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});
