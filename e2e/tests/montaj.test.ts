// The main road as far as it goes: a project folder is opened from the projects section into the
// montage editor, the preview plays with sound, a clip is moved and trimmed with the mouse, undone
// and redone with the keys, the autosave writes loyiha.json and the toolbar's export makes an MP4.
import type { Page } from '@playwright/test';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { exportFromEditor, probe } from './eksportSahifa';
import { expect, startLumivar, test } from './lumivar';
import { openSample, storedClip } from './montajOch';
import { quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

/** Counts what the page's audio does: contexts made and buffer sources started. */
async function watchAudio(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const g = globalThis as unknown as { ovozSinovi: { kontekstlar: AudioContext[]; boshlandi: number } };
    g.ovozSinovi = { kontekstlar: [], boshlandi: 0 };
    const Asl = AudioContext;
    globalThis.AudioContext = class extends Asl {
      constructor(o?: AudioContextOptions) {
        super(o);
        g.ovozSinovi.kontekstlar.push(this);
      }
    };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...a: Parameters<typeof start>) {
      g.ovozSinovi.boshlandi++;
      return start.apply(this, a);
    };
  });
}

const clipBox = async (page: Page, id: string) => (await page.locator(`[data-klip="${id}"]`).boundingBox())!;

test('a project opens into the editor, plays with sound, takes mouse edits and key undo, saves itself and exports', async ({ lumivar, page }) => {
  test.setTimeout(180_000);
  await watchAudio(page);
  const papka = await openSample(lumivar, page);

  // Opening put the time into the recent list.
  const songgilar = (await lumivar.invoke('songgilar_oqi')).body as { loyihalar: { yol: string; ochilgan: string }[] };
  expect(songgilar.loyihalar[0].yol).toBe(papka);
  expect(songgilar.loyihalar[0].ochilgan).not.toBe('');

  // Play: the worker draws advancing frames and the audio context runs with sources started.
  const canvas = page.locator('canvas[data-prevyu]');
  await expect(canvas).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });
  await page.locator('[data-ijro]').click();
  await expect.poll(async () => Number(await canvas.getAttribute('data-ms')), { timeout: 10_000 }).toBeGreaterThan(500);
  const ovoz = await page.evaluate(async () => {
    const g = (globalThis as unknown as { ovozSinovi: { kontekstlar: AudioContext[]; boshlandi: number } }).ovozSinovi;
    const k = g.kontekstlar[0];
    const t0 = k.currentTime;
    await new Promise((r) => setTimeout(r, 300));
    return { holat: k.state, otdi: k.currentTime - t0, boshlandi: g.boshlandi };
  });
  expect(ovoz.holat).toBe('running');
  expect(ovoz.otdi).toBeGreaterThan(0.1);
  expect(ovoz.boshlandi).toBeGreaterThan(0);
  await page.keyboard.press('Space');
  await expect(page.locator('[data-ijro]')).toHaveAttribute('aria-label', 'Ijro etish');
  const kadrlar = Number(await canvas.getAttribute('data-kadrlar'));
  expect(kadrlar).toBeGreaterThan(5);

  // Back to the start, then zoom in with the keys (the playhead keeps its place on the screen) so
  // that the text clip is wide enough to grab its edge, away from the auto-scrolling edge.
  await page.keyboard.press('Home');
  await expect(page.locator('[data-pleyhed-vaqt]')).toHaveText('0:00');
  for (let i = 0; i < 4; i++) await page.keyboard.press('=');
  const zoom = 24 * 1.25 ** 4;

  // Move the text clip right by one second with the mouse.
  let b = await clipBox(page, 'k3');
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2);
  await page.mouse.down();
  await page.mouse.move(b.x + b.width / 2 + zoom / 2, b.y + b.height / 2, { steps: 4 });
  await page.mouse.move(b.x + b.width / 2 + zoom, b.y + b.height / 2, { steps: 4 });
  await page.mouse.up();
  await expect.poll(async () => (await storedClip(papka, 'k3')).boshlanish, { timeout: 5000 }).toBeGreaterThan(1300);
  const kochgan = await storedClip(papka, 'k3');
  expect(kochgan.boshlanish).toBeLessThan(1500);
  await expect(page.locator('[data-saqlash]')).toHaveAttribute('data-saqlash', 'tayyor');

  // Trim its end half a second shorter by the right handle.
  b = await clipBox(page, 'k3');
  await page.mouse.move(b.x + b.width - 2, b.y + b.height / 2);
  await page.mouse.down();
  await page.mouse.move(b.x + b.width - 2 - zoom / 4, b.y + b.height / 2, { steps: 3 });
  await page.mouse.move(b.x + b.width - 2 - zoom / 2, b.y + b.height / 2, { steps: 3 });
  await page.mouse.up();
  await expect.poll(async () => (await storedClip(papka, 'k3')).davomiylik, { timeout: 5000 }).toBeLessThan(1000);
  const kesilgan = await storedClip(papka, 'k3');
  expect(kesilgan.boshlanish).toBe(kochgan.boshlanish);

  // Undo twice and redo once with the keys; the file follows.
  await page.keyboard.press('Control+z');
  await expect.poll(async () => (await storedClip(papka, 'k3')).davomiylik).toBe(1200);
  await page.keyboard.press('Control+z');
  await expect.poll(async () => (await storedClip(papka, 'k3')).boshlanish).toBe(400);
  await page.keyboard.press('Control+y');
  await expect.poll(async () => (await storedClip(papka, 'k3')).boshlanish).toBe(kochgan.boshlanish);
  await expect(page.locator('[data-takrorla]')).toBeEnabled();

  // A transition selected on the timeline shows its own panel and loops the playhead over the joint.
  await page.locator('[data-otish="k2"]').click();
  await expect(page.locator('[data-otish-panel] h2')).toHaveText("O'tish");
  await expect.poll(async () => Number(await canvas.getAttribute('data-ms'))).toBeGreaterThan(1000);
  await page.keyboard.press('Escape');
  await expect(page.locator('[data-otish-panel]')).toHaveCount(0);

  // Export from the toolbar.
  const fayl = path.join(papka, 'eksport', 'Namuna eksport.mp4');
  expect((await exportFromEditor(page, 120_000)).fayl).toBe(fayl);
  const { video, audio, duration } = probe(fayl);
  expect(video).toMatchObject({ codec_name: 'h264', width: 1280, height: 720, nb_read_frames: '120' });
  expect(audio).toMatchObject({ codec_name: 'aac', channels: 2 });
  expect(duration).toBeGreaterThan(3.95);
  expect(duration).toBeLessThan(4.1);
});

for (const [eni, boyi] of [
  [1180, 760],
  [1920, 1080],
] as const) {
  for (const mavzu of ['qorongi', 'yorug'] as const) {
    test.describe(`${eni}×${boyi}, ${mavzu}`, () => {
      test.use({ viewport: { width: eni, height: boyi } });
      test(`the editor lays out its panels in the window`, async ({ lumivar, page }, info) => {
        await openSample(lumivar, page, mavzu);
        await page.locator('[data-klip="k2"]').click();
        await expect(page.locator('[data-uskuna="kadr"]')).toBeVisible();
        await expect(page.locator('canvas[data-prevyu]')).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });
        await page.screenshot({ path: info.outputPath(`montaj-${eni}x${boyi}-${mavzu}.png`) });
        // Every panel lies inside the window, none squeezed away.
        const tashqarida = await page.evaluate(() =>
          ['.m-asboblar', '.mp', '.m-kadr', '.m-xususiyat', '.m-taymlayn'].filter((s) => {
            const r = document.querySelector(s)!.getBoundingClientRect();
            return r.top < 0 || r.left < 0 || r.right > innerWidth + 1 || r.bottom > innerHeight + 1 || r.width < 100;
          }),
        );
        expect(tashqarida).toEqual([]);
      });
    });
  }
}

// A page that goes right after an edit, while the autosave still waits: reloaded, or its program ended
// by a signal. The deletion is stored, as the program finds it after a restart.
const leaving = [
  { nom: 'the page is reloaded 30 ms later', ms: 30, signal: null },
  { nom: 'the page is reloaded 250 ms later', ms: 250, signal: null },
  { nom: 'SIGTERM comes at once', ms: 0, signal: 'SIGTERM' },
  { nom: 'SIGTERM comes 300 ms later', ms: 300, signal: 'SIGTERM' },
] as const;

for (const h of leaving) {
  test(`a clip deleted in the editor is stored when ${h.nom}`, async ({ page }) => {
    test.setTimeout(120_000);
    const home = await mkdtemp(path.join(tmpdir(), 'lumivar-ketish-'));
    const kliplar = async (papka: string): Promise<string[]> =>
      (JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: { id: string }[] }).kliplar.map((k) => k.id);
    try {
      const first = await startLumivar({ ...quietServices, home });
      let papka: string;
      try {
        papka = await openSample(first, page);
        expect(await kliplar(papka)).toContain('k3');
        await page.locator('[data-klip="k3"]').click();
        const bosildi = Date.now();
        await page.keyboard.press('Delete');
        // A loaded machine may have let the autosave go already: the outcome is the same either way.
        await expect(page.locator('[data-klip="k3"]')).toHaveCount(0);
        await page.waitForTimeout(Math.max(0, bosildi + h.ms - Date.now()));
        if (h.signal === null) {
          await page.reload();
          await expect.poll(() => kliplar(papka), { timeout: 5000 }).not.toContain('k3');
          // The reloaded page goes before its program does, so that no asset of it is left unserved.
          await page.waitForLoadState('load');
          await page.goto('about:blank');
        }
      } finally {
        await first.stop(h.signal ?? 'SIGTERM');
      }
      const second = await startLumivar({ ...quietServices, home });
      try {
        const l = (await second.invoke('loyiha_oqi', { papka })).body as { kliplar: { id: string }[] };
        expect(l.kliplar.map((k) => k.id)).not.toContain('k3');
      } finally {
        await second.stop();
      }
    } finally {
      await rm(home, { recursive: true, force: true });
    }
  });
}
