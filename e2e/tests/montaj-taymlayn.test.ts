// The timeline at a laptop's 1366×768: fitting shows the project from its start, a card dragged
// from the media panel lands on the lane it was aimed at, and a clip the magnetic main track keeps
// in place says why.
import type { Page } from '@playwright/test';
import { expect, test } from './lumivar';
import { openSample, storedClip } from './montajOch';
import { quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices, viewport: { width: 1366, height: 768 } });

type Doc = { kliplar: { id: string; davomiylik: number; otish?: unknown }[] };

/** The sample made 10 s long: the second picture and the music last to 10 s. */
const tenSeconds = (l: Record<string, unknown>) => {
  for (const k of (l as Doc).kliplar) {
    if (k.id === 'k2') k.davomiylik = 8000;
    if (k.id === 'k5') k.davomiylik = 10000;
  }
};

const box = async (page: Page, selector: string) => (await page.locator(selector).boundingBox())!;

test('fitting the project after zooming in and scrolling right shows it whole from 0:00', async ({ lumivar, page }, info) => {
  test.setTimeout(120_000);
  await openSample(lumivar, page, 'qorongi', tenSeconds);
  const t = page.locator('[data-taymlayn] .t');
  for (let i = 0; i < 8; i++) await page.keyboard.press('=');
  const lane = await box(page, '[data-lane="y-video"]');
  await page.mouse.move(lane.x + 200, lane.y + lane.height / 2);
  await page.keyboard.down('Shift');
  await page.mouse.wheel(0, 500);
  await page.keyboard.up('Shift');
  await expect.poll(() => t.evaluate((e) => e.scrollLeft)).toBeGreaterThan(300);
  await page.screenshot({ path: info.outputPath('1-surilgan.png') });

  await page.keyboard.press('Shift+Z');
  await expect.poll(() => t.evaluate((e) => e.scrollLeft)).toBe(0);
  // The ruler starts at 0:00 and the last picture ends inside the view.
  await expect(page.locator('.t-belgi').first()).toHaveText('0:00');
  const oxirgi = await box(page, '[data-klip="k2"]');
  const korinish = await box(page, '[data-taymlayn] .t');
  expect(oxirgi.x + oxirgi.width).toBeLessThanOrEqual(korinish.x + korinish.width);
  await page.screenshot({ path: info.outputPath('2-sigdirilgan.png') });

  // The button does the same.
  await page.keyboard.press('Home');
  for (let i = 0; i < 8; i++) await page.keyboard.press('=');
  await page.keyboard.down('Shift');
  await page.mouse.wheel(0, 500);
  await page.keyboard.up('Shift');
  await expect.poll(() => t.evaluate((e) => e.scrollLeft)).toBeGreaterThan(300);
  await page.getByRole('button', { name: "Hammasini sig'dirish (Shift+Z)" }).click();
  await expect.poll(() => t.evaluate((e) => e.scrollLeft)).toBe(0);

  // Zoomed in to half-second marks, each mark reads its own time.
  for (let i = 0; i < 40; i++) await page.keyboard.press('=');
  await t.evaluate((e) => (e.scrollLeft = 0));
  await expect(page.locator('.t-belgi').nth(1)).toHaveText('0:00.5');
  await expect(page.locator('.t-belgi').nth(2)).toHaveText('0:01.0');
  await expect(page.locator('.t-belgi').nth(3)).toHaveText('0:01.5');
});

test('a transition dragged from the media panel lands on the joint it was aimed at, though empty lanes appear', async ({ lumivar, page }, info) => {
  test.setTimeout(120_000);
  // No text clip and no transition: the text lane is empty and hidden until a drag starts.
  const papka = await openSample(lumivar, page, 'qorongi', (l) => {
    const d = l as Doc;
    d.kliplar = d.kliplar.filter((k) => k.id !== 'k3');
    for (const k of d.kliplar) k.otish = null;
  });
  await expect(page.locator('[data-lane="y-matn"]')).toHaveCount(0);
  await page.locator('[data-tab="otish"]').click();
  const karta = await box(page, '[data-otish-karta="tasodifiy"]');
  // Aimed where the user sees the joint before the drag: the end of the first picture.
  const k1 = await box(page, '[data-klip="k1"]');
  const nishon = { x: k1.x + k1.width - 2, y: k1.y + k1.height / 2 };
  const videoOldin = await box(page, '[data-lane="y-video"]');

  await page.mouse.move(karta.x + karta.width / 2, karta.y + karta.height / 2);
  await page.mouse.down();
  await page.mouse.move(karta.x + karta.width / 2 + 20, karta.y + karta.height / 2 + 20, { steps: 4 });
  await expect(page.locator('[data-lane="y-matn"]')).toHaveCount(1);
  await page.mouse.move(nishon.x, nishon.y, { steps: 8 });
  // The lanes shown for the drag never move the lane under the pointer.
  expect((await box(page, '[data-lane="y-video"]')).y).toBe(videoOldin.y);
  await page.screenshot({ path: info.outputPath('sudrov.png') });
  await page.mouse.up();

  await expect(page.locator('[data-otish="k2"]')).toHaveCount(1);
  await expect(page.locator('[data-xabar]')).toHaveCount(0);
  await expect.poll(async () => (await storedClip(papka, 'k2')).otish ?? null, { timeout: 10_000 }).not.toBeNull();
  // The drag over, the lanes are as they were.
  await expect(page.locator('[data-lane="y-matn"]')).toHaveCount(0);
  expect((await box(page, '[data-lane="y-video"]')).y).toBe(videoOldin.y);
});

test('the last clip of the magnetic main track dragged to the right stays, and the message line says why', async ({ lumivar, page }, info) => {
  test.setTimeout(120_000);
  const papka = await openSample(lumivar, page);
  const k2 = await box(page, '[data-klip="k2"]');
  await page.mouse.move(k2.x + k2.width / 2, k2.y + k2.height / 2);
  await page.mouse.down();
  await page.mouse.move(k2.x + k2.width / 2 + 60, k2.y + k2.height / 2, { steps: 4 });
  await page.mouse.move(k2.x + k2.width + 60, k2.y + k2.height / 2, { steps: 4 });
  await page.mouse.up();
  await expect(page.locator('[data-xabar]')).toHaveText(
    "Magnit yo'lak yoqiq: asosiy video yo'lagida klip faqat boshqa klip oldiga yoki ortiga o'tadi, bo'sh joy qolmaydi. Erkin surish uchun magnitni o'chiring (M).",
  );
  await page.screenshot({ path: info.outputPath('magnit.png') });
  expect((await storedClip(papka, 'k2')).boshlanish).toBe(2000);

  // With the magnet off (M) the same drag moves it and leaves a gap.
  await page.keyboard.press('m');
  await page.mouse.move(k2.x + k2.width / 2, k2.y + k2.height / 2);
  await page.mouse.down();
  await page.mouse.move(k2.x + k2.width / 2 + 30, k2.y + k2.height / 2, { steps: 4 });
  await page.mouse.move(k2.x + k2.width / 2 + 60, k2.y + k2.height / 2, { steps: 4 });
  await page.mouse.up();
  await expect.poll(async () => (await storedClip(papka, 'k2')).boshlanish, { timeout: 10_000 }).toBeGreaterThan(2000);
});
