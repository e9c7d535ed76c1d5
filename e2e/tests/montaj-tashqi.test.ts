// The open editor and writes of its project made elsewhere: by a second page of the program (the
// same window address opened again; one editor holds the project at a time, the other takes the hold
// over before it edits) and by another writer of the file through the program. The editor's autosave
// keeps them, they show in the editor, and its undo takes back only its own edits.
import type { Page } from '@playwright/test';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, test, type Lumivar } from './lumivar';
import { openSample } from './montajOch';
import { openReturning, quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

type Stored = { nom: string; kanalId: string | null; magnit: boolean; skript: string; kliplar: { id: string; turi: string; boshlanish: number; matn?: string }[] };

const stored = async (papka: string): Promise<Stored> => JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));

/** Another writer of the project: reads it with its version, changes it and writes it based on that version. */
async function writeElsewhere(lumivar: Lumivar, papka: string, f: (l: Record<string, unknown>) => void): Promise<void> {
  for (let urinish = 0; urinish < 5; urinish++) {
    const o = (await lumivar.invoke('loyiha_oqi', { papka, versiya: true })).body as { qiymat: Record<string, unknown>; versiya: string };
    f(o.qiymat);
    if ((await lumivar.invoke('loyiha_saqla', { papka, malumot: o.qiymat, asos: o.versiya })).status === 200) return;
  }
  throw new Error('the project kept changing');
}

async function clipIds(page: Page): Promise<string[]> {
  return (await page.locator('[data-klip]').evaluateAll((es) => es.map((e) => e.getAttribute('data-klip') ?? ''))).sort();
}

test('a channel picked on the card in a second page survives the editor\'s saves in the first, and its undo', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const kanal = { id: 'k-tarix', nom: 'Tarix kanali', til: 'uz' };
  expect((await lumivar.invoke('kanallar_yoz', { malumot: { versiya: 4, kanallar: [kanal] } })).status).toBe(200);
  const papka = await openSample(lumivar, page);
  const magnit = (await stored(papka)).magnit;

  const ikkinchi = await page.context().newPage();
  await openReturning(ikkinchi, lumivar.manzil);
  await ikkinchi.locator(`[data-songgi="${papka}"]`).click();
  await ikkinchi.locator(`[data-ochilgan-loyiha="${papka}"] [data-kanal-tanla]`).selectOption('k-tarix');
  await expect.poll(async () => (await stored(papka)).kanalId).toBe('k-tarix');

  // The editor's own edit, saved by its autosave: the channel stays.
  await page.bringToFront();
  await page.keyboard.press('m');
  await expect.poll(async () => (await stored(papka)).magnit, { timeout: 10_000 }).toBe(!magnit);
  expect((await stored(papka)).kanalId).toBe('k-tarix');

  // The editor holds the channel in its own history: undoing its edit saves a project that has it.
  await page.keyboard.press('Control+z');
  await expect.poll(async () => (await stored(papka)).magnit, { timeout: 10_000 }).toBe(magnit);
  expect((await stored(papka)).kanalId).toBe('k-tarix');
  await ikkinchi.close();
});

test('a change written elsewhere shows in the editor and stays through its undo, redo and next edit', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const papka = await openSample(lumivar, page);
  const clips = await clipIds(page);
  const magnit = (await stored(papka)).magnit;

  // The editor's own edit: every clip deleted.
  await page.keyboard.press('Control+a');
  await page.keyboard.press('Delete');
  await expect(page.locator('[data-klip]')).toHaveCount(0);
  await expect.poll(async () => (await stored(papka)).kliplar.length, { timeout: 10_000 }).toBe(0);

  await writeElsewhere(lumivar, papka, (l) => {
    l.nom = 'Tashqaridan';
    l.skript = 'Why do we dream?';
  });
  await expect(page.locator('.m-nom')).toHaveText('Tashqaridan');

  await page.keyboard.press('Control+z');
  await expect.poll(() => clipIds(page)).toEqual(clips);
  await expect(page.locator('.m-nom')).toHaveText('Tashqaridan');
  await expect.poll(async () => (await stored(papka)).kliplar.length, { timeout: 10_000 }).toBe(clips.length);
  expect(await stored(papka)).toMatchObject({ nom: 'Tashqaridan', skript: 'Why do we dream?' });

  await page.keyboard.press('Control+y');
  await expect(page.locator('[data-klip]')).toHaveCount(0);
  await expect.poll(async () => (await stored(papka)).kliplar.length, { timeout: 10_000 }).toBe(0);
  expect(await stored(papka)).toMatchObject({ nom: 'Tashqaridan', skript: 'Why do we dream?' });

  await page.keyboard.press('m');
  await expect.poll(async () => (await stored(papka)).magnit, { timeout: 10_000 }).toBe(!magnit);
  expect(await stored(papka)).toMatchObject({ nom: 'Tashqaridan', skript: 'Why do we dream?', kliplar: [] });
});

test('a write that lands after the card read the project and before the editor opened is in the editor', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const papka = await openSample(lumivar, page);
  // Back to the card, which keeps the project it read; then the file changes before the editor opens again.
  await page.locator('[data-chiqish]').click();
  await expect(page.locator(`[data-ochilgan-loyiha="${papka}"]`)).toBeVisible();
  await writeElsewhere(lumivar, papka, (l) => {
    l.nom = 'Ochilayotganda';
  });
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(page.locator('.m-nom')).toHaveText('Ochilayotganda');
  // The editor edits once the host has given it the project's hold.
  await expect(page.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'tutadi', { timeout: 15_000 });
  const magnit = (await stored(papka)).magnit;
  await page.keyboard.press('m');
  await expect.poll(async () => (await stored(papka)).magnit, { timeout: 10_000 }).toBe(!magnit);
  expect((await stored(papka)).nom).toBe('Ochilayotganda');
});

test('two editors on one project take turns: each adds a text, and an undo takes back only the text added since its take-over', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const papka = await openSample(lumivar, page);
  const before = (await stored(papka)).kliplar.map((k) => k.id);
  const added = async () => (await stored(papka)).kliplar.map((k) => k.id).filter((id) => !before.includes(id));
  const b = await openSecond(lumivar, page, papka);

  // B takes the hold and adds a text; A takes it back, shows B's text and adds its own.
  await takeOver(b);
  await b.keyboard.press('t');
  await expect.poll(added, { timeout: 10_000 }).toHaveLength(1);
  const [textB] = await added();
  await takeOver(page);
  await expect(page.locator(`[data-klip="${textB}"]`)).toHaveCount(1);
  await page.keyboard.press('t');
  await expect.poll(added, { timeout: 10_000 }).toHaveLength(2);
  const textA = (await added()).find((id) => id !== textB)!;
  await b.bringToFront();
  await expect(b.locator(`[data-klip="${textA}"]`)).toHaveCount(1);

  // B takes it again: its history starts at the stored project, its undo takes back nothing.
  await takeOver(b);
  await expect(b.locator('[data-qaytar]')).toBeDisabled();
  await b.keyboard.press('Control+z');
  await b.waitForTimeout(1500);
  expect((await added()).sort()).toEqual([textA, textB].sort());
  // B deletes its own text: A's stays, on disk and in both pages, with no warning.
  await b.locator(`[data-klip="${textB}"]`).click();
  await b.keyboard.press('Delete');
  await expect.poll(added, { timeout: 10_000 }).toEqual([textA]);
  await expect(b.locator(`[data-klip="${textA}"]`)).toHaveCount(1);
  await expect(b.locator(`[data-klip="${textB}"]`)).toHaveCount(0);
  await page.bringToFront();
  await expect(page.locator(`[data-klip="${textB}"]`)).toHaveCount(0);
  await expect(page.locator(`[data-klip="${textA}"]`)).toHaveCount(1);
  await expect(b.locator('[data-montaj]')).not.toContainText('boshqa joyda');

  // A new text in B takes an id neither page used.
  await b.bringToFront();
  await b.keyboard.press('t');
  await expect.poll(added, { timeout: 10_000 }).toHaveLength(2);
  const ids = (await stored(papka)).kliplar.map((k) => k.id);
  expect(new Set(ids).size).toBe(ids.length);
  expect(ids).not.toContain(textB);
  await b.close();
});

/** A second page of the program with the project open in its editor: read-only while the first one holds it. */
async function openSecond(lumivar: Lumivar, page: Page, papka: string): Promise<Page> {
  const b = await page.context().newPage();
  await openReturning(b, lumivar.manzil);
  await b.locator(`[data-songgi="${papka}"]`).click();
  await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(b.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'korish', { timeout: 15_000 });
  return b;
}

/** The page takes the hold over with «Shu yerda tahrirlash» and edits from then on. */
async function takeOver(p: Page): Promise<void> {
  await p.bringToFront();
  await expect(p.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'korish', { timeout: 15_000 });
  await p.locator('[data-tutish-ol]').click();
  await expect(p.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'tutadi', { timeout: 15_000 });
}

// Both pages press T, the second `apart` ms after the first: at 60 ms before the first one's save, at
// 350 ms while it waits. Only the holder adds a text; the other page shows it once it is stored.
for (const apart of [60, 350]) {
  test(`two editors of one project press T ${apart} ms apart: the holder's text alone is stored and shown in both`, async ({ lumivar, page }) => {
    test.setTimeout(120_000);
    const papka = await openSample(lumivar, page);
    const before = (await stored(papka)).kliplar.map((k) => k.id);
    const added = async () => (await stored(papka)).kliplar.map((k) => k.id).filter((id) => !before.includes(id));
    const b = await openSecond(lumivar, page, papka);
    await page.bringToFront();
    const boshi = Date.now();
    await page.keyboard.press('t');
    await new Promise((r) => setTimeout(r, Math.max(0, apart - (Date.now() - boshi))));
    await b.keyboard.press('t');
    await expect.poll(added, { timeout: 10_000 }).toHaveLength(1);
    await page.waitForTimeout(1500);
    const [text] = await added();
    expect(await added()).toEqual([text]);
    for (const p of [page, b]) await expect.poll(() => clipIds(p)).toEqual((await stored(papka)).kliplar.map((k) => k.id).sort());
    await b.close();
  });
}

test('two pages Shift+Delete a scene each on the magnetic main track, taking turns, then the second one\'s undo: the track has no hole', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  // S001–S004 of 15 s each, end to end from 0.
  const papka = await openSample(lumivar, page, 'qorongi', (l) => {
    l.magnit = true;
    l.kliplar = ['S001', 'S002', 'S003', 'S004'].map((sahnaId, i) => ({
      id: `k${i + 1}`, yolakId: 'y-video', turi: 'rasm', boshlanish: i * 15000, davomiylik: 15000, manba: { tur: 'sahna', sahnaId },
    }));
    l.keyingiId = 10;
  });
  const track = async () => (await stored(papka)).kliplar.map((k) => `${k.id}@${k.boshlanish / 1000}`).sort();

  const b = await openSecond(lumivar, page, papka);

  // A takes S003 out, closing its gap; B takes the hold over and takes S001 out.
  await page.bringToFront();
  await page.locator('[data-klip="k3"]').click();
  await page.keyboard.press('Shift+Delete');
  await expect.poll(track, { timeout: 10_000 }).toEqual(['k1@0', 'k2@15', 'k4@30']);
  await expect(b.locator('[data-klip="k3"]')).toHaveCount(0);
  await takeOver(b);
  await b.locator('[data-klip="k1"]').click();
  await b.keyboard.press('Shift+Delete');
  await expect.poll(track, { timeout: 10_000 }).toEqual(['k2@0', 'k4@15']);

  // B undoes its own delete: S001 comes back before S002, end to end; A shows it.
  await b.keyboard.press('Control+z');
  await expect.poll(track, { timeout: 10_000 }).toEqual(['k1@0', 'k2@15', 'k4@30']);
  await b.keyboard.press('Control+y');
  await expect.poll(track, { timeout: 10_000 }).toEqual(['k2@0', 'k4@15']);
  await b.keyboard.press('Control+z');
  await expect.poll(track, { timeout: 10_000 }).toEqual(['k1@0', 'k2@15', 'k4@30']);
  await expect(page.locator('[data-klip="k1"]')).toHaveCount(1, { timeout: 10_000 });
  await b.close();
});

/** The timeline's view as times (ms): where it starts and where it ends. */
async function timelineView(page: Page): Promise<{ bosh: number; oxir: number }> {
  return page.evaluate(() => {
    const t = document.querySelector<HTMLElement>('[data-taymlayn] .t')!;
    const bosh = t.querySelector<HTMLElement>('.t-burchak')!.offsetWidth;
    // The ruler's ticks give the scale.
    const belgilar = [...t.querySelectorAll<HTMLElement>('[data-olchagich] .t-belgi')];
    const vaqt = (s: string) => s.split(':').reduce((a, q) => a * 60 + Number(q), 0) * 1000;
    const pxMs = (belgilar[1].offsetLeft - belgilar[0].offsetLeft) / (vaqt(belgilar[1].textContent!) - vaqt(belgilar[0].textContent!));
    return { bosh: t.scrollLeft / pxMs, oxir: (t.scrollLeft + t.clientWidth - bosh) / pxMs };
  });
}

/** The project's length as stored (ms). */
const storedLength = async (papka: string): Promise<number> =>
  Math.max(...(await stored(papka)).kliplar.map((k) => k.boshlanish + (k as { davomiylik?: number }).davomiylik!));

test("the timeline's view comes back into the project when an undo or another page's undo makes it shorter under the view", async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  await page.setViewportSize({ width: 1366, height: 768 });
  const papka = await openSample(lumivar, page);
  const inside = async () => {
    const v = await timelineView(page);
    return v.bosh < (await storedLength(papka));
  };

  // The playhead put at 20 s in the empty tail, the view zoomed in around it: a text added there
  // makes the project longer than 20 s, and its undo 4 s again.
  const olchagich = (await page.locator('[data-olchagich]').boundingBox())!;
  await page.mouse.click(olchagich.x + 20 * 24, olchagich.y + olchagich.height / 2);
  for (let i = 0; i < 6; i++) await page.keyboard.press('=');
  await page.keyboard.press('t');
  await expect.poll(() => storedLength(papka), { timeout: 10_000 }).toBeGreaterThan(20000);
  await page.keyboard.press('Escape');
  expect((await timelineView(page)).bosh).toBeGreaterThan(4000);
  await page.keyboard.press('Control+z');
  await expect.poll(() => storedLength(papka), { timeout: 10_000 }).toBe(4000);
  await expect.poll(inside).toBe(true);
  await page.screenshot({ path: test.info().outputPath('qaytarishdan-keyin.png') });

  // Another page adds a text at 20 s and the view here follows the playhead to the project's new
  // end; that page's undo makes the project short again.
  const b = await openSecond(lumivar, page, papka);
  await takeOver(b);
  for (let i = 0; i < 20; i++) await b.keyboard.press('Shift+ArrowRight');
  await b.keyboard.press('t');
  await expect.poll(() => storedLength(papka), { timeout: 10_000 }).toBeGreaterThan(20000);
  await page.bringToFront();
  await expect(page.locator('[data-klip]')).toHaveCount(6);
  await page.keyboard.press('End');
  await expect.poll(async () => (await timelineView(page)).bosh).toBeGreaterThan(4000);
  await b.bringToFront();
  await b.keyboard.press('Escape');
  await b.keyboard.press('Control+z');
  await page.bringToFront();
  await expect(page.locator('[data-klip]')).toHaveCount(5);
  await expect.poll(inside).toBe(true);
  await page.screenshot({ path: test.info().outputPath('tashqi-qaytarishdan-keyin.png') });
  await b.close();
});
