// Touch on the timeline in the running program: two fingers pinch-zoom around their midpoint, one
// finger pans, a tap selects, and a long press grabs a clip so that the finger moves it.
import type { CDPSession, Page } from '@playwright/test';
import { expect, test } from './lumivar';
import { openSample, storedClip } from './montajOch';
import { quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices, hasTouch: true, viewport: { width: 1180, height: 760 } });

type Point = { x: number; y: number };

async function touch(cdp: CDPSession, type: 'touchStart' | 'touchMove' | 'touchEnd', nuqtalar: Point[]): Promise<void> {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: nuqtalar.map((n, id) => ({ x: n.x, y: n.y, id })) });
}

/** Moves the fingers from one set of points to another in even steps. */
async function slide(cdp: CDPSession, dan: Point[], ga: Point[], qadam = 8): Promise<void> {
  for (let i = 1; i <= qadam; i++) {
    await touch(cdp, 'touchMove', dan.map((d, j) => ({ x: d.x + ((ga[j].x - d.x) * i) / qadam, y: d.y + ((ga[j].y - d.y) * i) / qadam })));
  }
}

const clipBox = async (page: Page, id: string) => (await page.locator(`[data-klip="${id}"]`).boundingBox())!;

test('pinch zooms, one finger pans, a tap selects and a long press moves a clip', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const papka = await openSample(lumivar, page);
  const cdp = await page.context().newCDPSession(page);
  await expect(page.locator('[data-pleyhed-vaqt]')).toHaveText('0:00');

  // Zoom in with the keys first so that the timeline is wider than its view and can scroll.
  for (let i = 0; i < 4; i++) await page.keyboard.press('=');
  const z0 = 24 * 1.25 ** 4;
  await expect.poll(async () => (await clipBox(page, 'k1')).width).toBeCloseTo(2 * z0, 0);
  const t = page.locator('[data-taymlayn] .t');
  expect(await t.evaluate((el) => el.scrollLeft)).toBe(0);

  // Pinch on the empty music lane, from 100 px to 200 px apart, 400 px into the lane: the zoom
  // doubles and the time under the fingers' midpoint stays under it (the view scrolls by 400 px).
  const lane = (await page.locator('[data-lane="y-musiqa"]').boundingBox())!;
  const y = lane.y + lane.height / 2;
  const cx = lane.x + 400;
  await touch(cdp, 'touchStart', [{ x: cx - 50, y }, { x: cx + 50, y }]);
  await slide(cdp, [{ x: cx - 50, y }, { x: cx + 50, y }], [{ x: cx - 100, y }, { x: cx + 100, y }]);
  await touch(cdp, 'touchEnd', []);
  await expect.poll(async () => (await clipBox(page, 'k1')).width).toBeCloseTo(4 * z0, 0);
  await expect.poll(async () => t.evaluate((el) => el.scrollLeft)).toBeCloseTo(400, -1);

  // One finger moved at once pans the view (no long press), and selects nothing; back again.
  await touch(cdp, 'touchStart', [{ x: cx + 200, y }]);
  await slide(cdp, [{ x: cx + 200, y }], [{ x: cx - 100, y }]);
  await touch(cdp, 'touchEnd', []);
  await expect.poll(async () => t.evaluate((el) => el.scrollLeft)).toBeCloseTo(700, -1);
  await expect(page.locator('[data-klip].tanlangan')).toHaveCount(0);
  await touch(cdp, 'touchStart', [{ x: cx - 300, y }]);
  await slide(cdp, [{ x: cx - 300, y }], [{ x: cx + 450, y }]);
  await touch(cdp, 'touchEnd', []);
  await expect.poll(async () => t.evaluate((el) => el.scrollLeft)).toBe(0);
  const zoom = 4 * z0 / 2;

  // A tap selects the text clip, and its inspector opens.
  let b = await clipBox(page, 'k3');
  await touch(cdp, 'touchStart', [{ x: b.x + b.width / 2, y: b.y + b.height / 2 }]);
  await touch(cdp, 'touchEnd', []);
  await expect(page.locator('[data-klip="k3"]')).toHaveClass(/tanlangan/);
  await expect(page.locator('[data-uskuna="yozuv"]')).toBeVisible();

  // A long press grabs it; then the finger moves it one second to the right.
  b = await clipBox(page, 'k3');
  const bosh = { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  await touch(cdp, 'touchStart', [bosh]);
  await page.waitForTimeout(700);
  await slide(cdp, [bosh], [{ x: bosh.x + zoom, y: bosh.y }]);
  await touch(cdp, 'touchEnd', []);
  await expect.poll(async () => (await storedClip(papka, 'k3')).boshlanish, { timeout: 5000 }).toBeGreaterThan(1300);
  expect((await storedClip(papka, 'k3')).boshlanish).toBeLessThan(1500);
  // One undo step takes it back.
  await page.keyboard.press('Control+z');
  await expect.poll(async () => (await storedClip(papka, 'k3')).boshlanish).toBe(400);
});
