// Two pages of the program editing one project on the magnetic main track: their edits end as the
// operations they were, in the order their writes landed, on every track, and an undo takes out
// exactly its own operation.
import type { Page } from '@playwright/test';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, test, type Lumivar } from './lumivar';
import { openSample } from './montajOch';
import { openReturning, quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

type Stored = { yolaklar: { id: string; tur: string }[]; kliplar: { id: string; yolakId: string; turi: string; boshlanish: number; davomiylik: number; matn?: string }[] };

const stored = async (papka: string): Promise<Stored> => JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));

/** Every clip stored, as "id@start" in seconds, sorted by start. */
async function track(papka: string): Promise<string[]> {
  return (await stored(papka)).kliplar.sort((a, b) => a.boshlanish - b.boshlanish).map((k) => `${k.id}@${k.boshlanish / 1000}`);
}

/** Scenes of 15 s on the main track (null: a 15 s hole), and further clips. */
async function openTwo(lumivar: Lumivar, page: Page, sahnalar: (string | null)[], boshqa: Record<string, unknown>[] = []): Promise<{ papka: string; b: Page }> {
  const papka = await openSample(lumivar, page, 'qorongi', (l) => {
    l.magnit = true;
    l.kliplar = [
      ...sahnalar.flatMap((sahnaId, i) =>
        sahnaId === null ? [] : [{ id: `k${Number(sahnaId.slice(1))}`, yolakId: 'y-video', turi: 'rasm', boshlanish: i * 15000, davomiylik: 15000, manba: { tur: 'sahna', sahnaId } }],
      ),
      ...boshqa,
    ];
    l.keyingiId = 10;
  });
  const b = await page.context().newPage();
  await openReturning(b, lumivar.manzil);
  await b.locator(`[data-songgi="${papka}"]`).click();
  await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(b.locator('[data-montaj]')).toBeVisible();
  return { papka, b };
}

async function press(p: Page, klip: string, key: string): Promise<void> {
  await p.bringToFront();
  await p.locator(`[data-klip="${klip}"]`).click();
  await p.keyboard.press(key);
}

test('a stored hole stays through two pages\' Shift+Deletes and the first one\'s undo', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', null, 'S002', 'S003', 'S004']);
  await press(page, 'k3', 'Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k2@30', 'k4@45']);
  await expect(b.locator('[data-klip="k3"]')).toHaveCount(0);
  await press(b, 'k2', 'Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k4@30']);

  await page.bringToFront();
  await expect(page.locator('[data-klip="k2"]')).toHaveCount(0);
  await page.keyboard.press('Control+z');
  const undone = ['k1@0', 'k3@30', 'k4@45'];
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(undone);
  await page.keyboard.press('Control+y');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k4@30']);
  await page.keyboard.press('Control+z');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(undone);
  // B shows what is stored.
  await expect(b.locator('[data-klip="k3"]')).toHaveCount(1);
  await b.close();
});

test('the first page\'s own plain-Delete hole stays through two Shift+Deletes and its undo', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002', 'S003', 'S004']);
  await press(page, 'k1', 'Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k2@15', 'k3@30', 'k4@45']);
  await press(page, 'k3', 'Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k2@15', 'k4@30']);
  await expect(b.locator('[data-klip="k3"]')).toHaveCount(0);
  await press(b, 'k2', 'Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k4@15']);

  await page.bringToFront();
  await expect(page.locator('[data-klip="k2"]')).toHaveCount(0);
  await page.keyboard.press('Control+z');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k3@15', 'k4@30']);
  await b.close();
});

test('a plain Delete and a Shift+Delete 300 ms apart keep the user\'s hole, and the undo keeps the order', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002', 'S003', 'S004']);
  await b.bringToFront();
  await b.locator('[data-klip="k1"]').click();
  await press(page, 'k3', 'Delete');
  await b.bringToFront();
  await page.waitForTimeout(300);
  await b.keyboard.press('Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k2@0', 'k4@30']);

  await page.bringToFront();
  await expect(page.locator('[data-klip="k1"]')).toHaveCount(0);
  await page.keyboard.press('Control+z');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k2@0', 'k3@15', 'k4@30']);
  await b.close();
});

test('a caption on a text track moves with two pages\' ripples and back by the first one\'s undo', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const izoh = { id: 'k9', yolakId: 'y-matn', turi: 'matn', boshlanish: 50000, davomiylik: 3000, matn: 'Izoh', element: 'oddiy' };
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002', 'S003', 'S004'], [izoh]);
  await press(page, 'k2', 'Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k3@15', 'k4@30', 'k9@35']);
  await expect(b.locator('[data-klip="k2"]')).toHaveCount(0);
  await press(b, 'k1', 'Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k3@0', 'k4@15', 'k9@20']);

  await page.bringToFront();
  await expect(page.locator('[data-klip="k1"]')).toHaveCount(0);
  await page.keyboard.press('Control+z');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k2@0', 'k3@15', 'k4@30', 'k9@35']);
  await b.close();
});

test('two texts added at one playhead in two pages end on two lanes', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002']);
  await page.bringToFront();
  await page.keyboard.press('t');
  await b.bringToFront();
  await b.keyboard.press('t');
  const texts = async () => (await stored(papka)).kliplar.filter((k) => k.turi === 'matn');
  await expect.poll(async () => (await texts()).length, { timeout: 10_000 }).toBe(2);
  const [x, y] = await texts();
  expect(x.boshlanish).toBe(y.boshlanish);
  expect(x.yolakId).not.toBe(y.yolakId);
  // Each page shows both, one above the other.
  for (const p of [page, b]) {
    await p.bringToFront();
    await expect(p.locator(`[data-klip="${x.id}"]`)).toHaveCount(1);
    await expect(p.locator(`[data-klip="${y.id}"]`)).toHaveCount(1);
    const [bx, by] = [await p.locator(`[data-klip="${x.id}"]`).boundingBox(), await p.locator(`[data-klip="${y.id}"]`).boundingBox()];
    expect(bx!.y).not.toBe(by!.y);
  }
  await b.close();
});
