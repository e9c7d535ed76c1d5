// One editor holds a project: the editor opened second in another page shows the stored project
// read-only and follows the holder's writes; it takes the hold over with one click (the holder writes
// what it has first, the field being typed too), and edits by itself once the holder's page goes.
import type { Page } from '@playwright/test';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { expect, startLumivar, test, type Lumivar } from './lumivar';
import { openSample } from './montajOch';
import { openReturning, quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

type Stored = { yolaklar: { id: string; tur: string }[]; kliplar: { id: string; yolakId: string; turi: string; boshlanish: number; davomiylik: number; matn?: string }[] };

const storedText = (papka: string) => readFile(path.join(papka, 'loyiha.json'), 'utf8');
const stored = async (papka: string): Promise<Stored> => JSON.parse(await storedText(papka));

/** Every clip stored, as "id@start" in seconds, sorted by start. */
async function track(papka: string): Promise<string[]> {
  return (await stored(papka)).kliplar.sort((a, b) => a.boshlanish - b.boshlanish || a.id.localeCompare(b.id)).map((k) => `${k.id}@${k.boshlanish / 1000}`);
}

const holds = (p: Page) => expect(p.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'tutadi', { timeout: 15_000 });
const readOnly = (p: Page) => expect(p.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'korish', { timeout: 15_000 });

/** A second page of the program with the project open in its editor. */
async function openSecond(lumivar: Lumivar, page: Page, papka: string): Promise<Page> {
  const b = await page.context().newPage();
  await openReturning(b, lumivar.manzil);
  await b.locator(`[data-songgi="${papka}"]`).click();
  await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(b.locator('[data-montaj]')).toBeVisible();
  return b;
}

/** Scenes of 15 s on the magnetic main track, open in A (the holder) and then in B. */
async function openTwo(lumivar: Lumivar, page: Page, sahnalar: string[]): Promise<{ papka: string; b: Page }> {
  const papka = await openSample(lumivar, page, 'qorongi', (l) => {
    l.magnit = true;
    l.kliplar = sahnalar.map((sahnaId, i) => ({ id: `k${i + 1}`, yolakId: 'y-video', turi: 'rasm', boshlanish: i * 15000, davomiylik: 15000, manba: { tur: 'sahna', sahnaId } }));
    l.keyingiId = 10;
  });
  await holds(page);
  const b = await openSecond(lumivar, page, papka);
  await readOnly(b);
  return { papka, b };
}

/** Waits past the autosave, so that a write a page would make has landed. */
const pastAutosave = (p: Page) => p.waitForTimeout(1500);

test('the second editor is read-only for keys, a drag, an inspector field and a window that changes the project, and follows the holder', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002', 'S003']);
  await b.bringToFront();
  await expect(b.locator('[data-tutish-chizigi]')).toContainText("Bu loyiha boshqa oynada tahrirlanmoqda: bu yerda faqat ko'rish mumkin.");
  await expect(b.locator('[data-tutish-ol]')).toHaveText('Shu yerda tahrirlash');
  const oldin = await storedText(papka);

  for (const key of ['Delete', 'Shift+Delete', 's', 't', 'Control+c', 'Control+v', 'Control+x', 'Control+d', 'Control+z', 'Control+y', 'm']) {
    await b.locator('[data-klip="k2"]').click();
    await b.keyboard.press(key);
  }
  // A drag of a clip moves nothing.
  const box = (await b.locator('[data-klip="k2"]').boundingBox())!;
  await b.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await b.mouse.down();
  await b.mouse.move(box.x + box.width / 2 + 150, box.y + box.height / 2, { steps: 8 });
  await b.mouse.up();
  // The inspector shows the selected clip's values, every field disabled.
  await b.locator('[data-klip="k2"]').click();
  await expect(b.locator('[data-xususiyat] fieldset[disabled]')).toHaveCount(1);
  await expect(b.locator('[data-xususiyat] input').first()).toBeDisabled();
  // The windows that change the project do not open; export and the keyboard help do.
  for (const w of ['[data-yigish-och]', '[data-aqlli-och]', '[data-diktor-och]']) await expect(b.locator(w)).toBeDisabled();
  await expect(b.locator('[data-eksport-och]')).toBeEnabled();
  await expect(b.locator('[data-yolak-qosh]')).toBeDisabled();
  await pastAutosave(b);
  expect(await storedText(papka)).toBe(oldin);
  await expect(b.locator('[data-klip]')).toHaveCount(3);

  // The holder's Delete (its hole kept) shows in the other page.
  await page.bringToFront();
  await page.locator('[data-klip="k2"]').click();
  await page.keyboard.press('Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k3@30']);
  await expect(b.locator('[data-klip="k2"]')).toHaveCount(0, { timeout: 10_000 });
  await expect(b.locator('[data-klip="k3"]')).toHaveCount(1);
  await b.close();
});

test("taking over keeps the holder's field being typed: stored and shown in both pages", async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002']);
  await page.bringToFront();
  await page.keyboard.press('t');
  const textId = await expect
    .poll(async () => (await stored(papka)).kliplar.find((k) => k.turi === 'matn')?.id ?? null, { timeout: 10_000 })
    .not.toBeNull()
    .then(async () => (await stored(papka)).kliplar.find((k) => k.turi === 'matn')!.id);
  // Typed, not left: the field holds a change the project does not have yet.
  await page.locator('[data-yozuv-matn]').fill('Yarim yozilgan matn');

  await b.bringToFront();
  await expect(b.locator(`[data-klip="${textId}"]`)).toHaveCount(1, { timeout: 10_000 });
  await b.locator('[data-tutish-ol]').click();
  await holds(b);
  await readOnly(page);
  expect((await stored(papka)).kliplar.find((k) => k.id === textId)?.matn).toBe('Yarim yozilgan matn');
  await b.locator(`[data-klip="${textId}"]`).click();
  await expect(b.locator('[data-yozuv-matn]')).toHaveValue('Yarim yozilgan matn');
  await page.bringToFront();
  await page.locator(`[data-klip="${textId}"]`).click();
  await expect(page.locator('[data-yozuv-matn]')).toHaveValue('Yarim yozilgan matn');
  await expect(page.locator('[data-yozuv-matn]')).toBeDisabled();

  // The new holder's history starts at the stored project: its undo has nothing to take back.
  await b.bringToFront();
  await expect(b.locator('[data-qaytar]')).toBeDisabled();
  await b.close();
});

test("closing the holder's tab frees the hold: the other page edits within a few seconds", async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002', 'S003']);
  await page.bringToFront();
  await page.locator('[data-klip="k1"]').click();
  await page.keyboard.press('Delete');
  // Closed right after the edit (a plain Delete keeps its hole): its last write goes with the release.
  await page.close({ runBeforeUnload: true });
  await holds(b);
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k2@15', 'k3@30']);
  await expect(b.locator('[data-klip="k1"]')).toHaveCount(0);
  await b.locator('[data-klip="k3"]').click();
  await b.keyboard.press('Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k2@15']);
});

test("a crashed holder's page frees the hold: the other page edits within a few seconds", async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002', 'S003']);
  const oldin = await storedText(papka);
  // The holder's renderer dies without a word to the program: only its socket closes.
  await page.goto('chrome://crash').catch(() => undefined);
  await holds(b);
  expect(await storedText(papka)).toBe(oldin);
  await b.locator('[data-klip="k3"]').click();
  await b.keyboard.press('Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k2@15']);
});

test('an editor in a second copy of the program on the same home is read-only until the first copy goes, then edits by itself', async ({ browser }) => {
  test.setTimeout(180_000);
  const home = await mkdtemp(path.join(tmpdir(), 'lumivar-tutish-'));
  const birinchi = await startLumivar({ ...quietServices, home });
  try {
    const page = await browser.newPage();
    const papka = await openSample(birinchi, page, 'qorongi', (l) => {
      l.magnit = true;
      l.kliplar = ['S001', 'S002'].map((sahnaId, i) => ({ id: `k${i + 1}`, yolakId: 'y-video', turi: 'rasm', boshlanish: i * 15000, davomiylik: 15000, manba: { tur: 'sahna', sahnaId } }));
      l.keyingiId = 10;
    });
    await holds(page);
    const ikkinchi = await startLumivar({ ...quietServices, home });
    try {
      const b = await browser.newPage();
      await openReturning(b, ikkinchi.manzil);
      await b.locator(`[data-songgi="${papka}"]`).click();
      await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
      await readOnly(b);
      await expect(b.locator('[data-tutish-chizigi]')).toContainText("Bu loyiha dasturning boshqa nusxasida tahrirlanmoqda: bu yerda faqat ko'rish mumkin.");
      const oldin = await storedText(papka);
      await b.locator('[data-klip="k2"]').click();
      await b.keyboard.press('Delete');
      await pastAutosave(b);
      expect(await storedText(papka)).toBe(oldin);

      // The first copy ends: the second one holds the project without a click and edits it.
      await birinchi.stop();
      await holds(b);
      await b.locator('[data-klip="k2"]').click();
      await b.keyboard.press('Delete');
      await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0']);
    } finally {
      await ikkinchi.stop();
    }
  } finally {
    await birinchi.stop();
    await rm(home, { recursive: true, force: true });
  }
});

// The cases two editing pages once ended apart, attempted again: the second page's part does nothing,
// and the project ends as the holder's operations alone give.
test('a split scene, another page\'s Shift+Delete and two undos end as the holder\'s operations give', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002', 'S003', 'S004']);
  await b.bringToFront();
  await b.locator('[data-klip="k1"]').click();
  await b.keyboard.press('Shift+Delete');
  await page.bringToFront();
  await page.locator('[data-klip="k3"]').click();
  // The playhead 5 s into S003.
  for (let i = 0; i < 35; i++) await page.keyboard.press('Shift+ArrowRight');
  await page.keyboard.press('s');
  await page.keyboard.press('Control+d');
  await b.bringToFront();
  await b.keyboard.press('Control+z');
  await page.bringToFront();
  await page.keyboard.press('Control+z');
  await page.keyboard.press('Control+z');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k2@15', 'k3@30', 'k4@45']);
  await expect(b.locator('[data-klip]')).toHaveCount(4, { timeout: 10_000 });
  await b.close();
});

test("the sound pass in the other page does nothing: the holder's undo keeps every scene's sound on its cut", async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002', 'S003', 'S004', 'S005']);
  await page.bringToFront();
  await page.locator('[data-klip="k2"]').click();
  await page.keyboard.press('Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k3@15', 'k4@30', 'k5@45']);
  await b.bringToFront();
  await b.locator('[data-tab="ovoz"]').click();
  await expect(b.locator('[data-avto-rejim="aqlli"]')).toBeDisabled();
  await page.bringToFront();
  await page.keyboard.press('Control+z');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k2@15', 'k3@30', 'k4@45', 'k5@60']);
  await b.close();
});

test("a text track added in the other page does not exist: the holder's text stays on a track it shows", async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002']);
  await b.bringToFront();
  await expect(b.locator('[data-yolak-qosh]')).toBeDisabled();
  await page.bringToFront();
  await page.keyboard.press('t');
  await expect.poll(async () => (await stored(papka)).kliplar.filter((k) => k.turi === 'matn').length, { timeout: 10_000 }).toBe(1);
  await b.bringToFront();
  await b.keyboard.press('Control+z');
  await pastAutosave(b);
  const l = await stored(papka);
  const text = l.kliplar.find((k) => k.turi === 'matn')!;
  expect(l.yolaklar.map((y) => y.id)).toContain(text.yolakId);
  await expect(b.locator(`[data-klip="${text.id}"]`)).toHaveCount(1);
  await expect(page.locator(`[data-klip="${text.id}"]`)).toHaveCount(1);
  await b.close();
});
