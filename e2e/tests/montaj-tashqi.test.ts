// The open editor and writes of its project made elsewhere: by a second page of the program (the
// same window address opened again) and by another writer of the file through the program. The
// editor's autosave keeps them, they show in the editor, and its undo takes back only its own edits.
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
  const magnit = (await stored(papka)).magnit;
  await page.keyboard.press('m');
  await expect.poll(async () => (await stored(papka)).magnit, { timeout: 10_000 }).toBe(!magnit);
  expect((await stored(papka)).nom).toBe('Ochilayotganda');
});

test('two editors on one project: each adds a text, and the first one\'s undo takes back only its own', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const papka = await openSample(lumivar, page);
  const before = (await stored(papka)).kliplar.map((k) => k.id);
  const added = async () => (await stored(papka)).kliplar.map((k) => k.id).filter((id) => !before.includes(id));

  const b = await page.context().newPage();
  await openReturning(b, lumivar.manzil);
  await b.locator(`[data-songgi="${papka}"]`).click();
  await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(b.locator('[data-montaj]')).toBeVisible();

  // B adds a text; A hears it, then adds its own.
  await b.keyboard.press('t');
  await expect.poll(added, { timeout: 10_000 }).toHaveLength(1);
  const [textB] = await added();
  await page.bringToFront();
  await expect(page.locator(`[data-klip="${textB}"]`)).toHaveCount(1);
  await page.keyboard.press('t');
  await expect.poll(added, { timeout: 10_000 }).toHaveLength(2);
  const textA = (await added()).find((id) => id !== textB)!;
  await b.bringToFront();
  await expect(b.locator(`[data-klip="${textA}"]`)).toHaveCount(1);

  // B's undo: its own text goes, A's stays, on disk and in both pages, with no warning.
  await b.keyboard.press('Control+z');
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

/**
 * A second page opens the sample project's editor too; each page presses T, the second `apart` ms
 * after the first, both before either hears the other, so both give their text the same id. With
 * `bSecondIn` the second page's playhead is a second in, else both add at 0.
 */
async function twoEditorsAddText(lumivar: Lumivar, page: Page, apart: number, bSecondIn: boolean) {
  const papka = await openSample(lumivar, page);
  const before = (await stored(papka)).kliplar.map((k) => k.id);
  /** The added texts on disk by where they start. */
  const addedAt = async () =>
    (await stored(papka)).kliplar
      .filter((k) => !before.includes(k.id))
      .map((k) => `${k.id}@${k.boshlanish}`)
      .sort();
  const storedIds = async () => (await stored(papka)).kliplar.map((k) => k.id).sort();

  const b = await page.context().newPage();
  await openReturning(b, lumivar.manzil);
  await b.locator(`[data-songgi="${papka}"]`).click();
  await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(b.locator('[data-montaj]')).toBeVisible();
  if (bSecondIn) await b.keyboard.press('Shift+ArrowRight');
  // The id each page first shows for a new clip: its own text, before either hears the other.
  for (const p of [page, b]) {
    await p.evaluate((bor) => {
      const w = window as unknown as { birinchiYangi?: string };
      new MutationObserver((_m, o) => {
        const id = [...document.querySelectorAll('[data-klip]')].map((e) => e.getAttribute('data-klip') ?? '').find((i) => !bor.includes(i));
        if (id === undefined) return;
        w.birinchiYangi = id;
        o.disconnect();
      }).observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-klip'] });
    }, before);
  }
  const firstNew = (p: Page) => p.evaluate(() => (window as unknown as { birinchiYangi?: string }).birinchiYangi);

  const boshi = Date.now();
  await page.keyboard.press('t');
  await new Promise((r) => setTimeout(r, Math.max(0, apart - (Date.now() - boshi))));
  await b.keyboard.press('t');
  await expect.poll(() => firstNew(page)).toBeDefined();
  await expect.poll(() => firstNew(b)).toBeDefined();
  const ortaq = await firstNew(page);
  expect(await firstNew(b), 'both editors gave their text the same id').toBe(ortaq);
  return { papka, b, addedAt, storedIds, ortaq: ortaq! };
}

// Both editors take the same id for their text: at 60 ms apart both saves race, at 350 ms the second
// editor hears the first one's write while its own is still waiting.
for (const apart of [60, 350]) {
  test(`two editors on one project add a text ${apart} ms apart: each one's undo takes back only its own, and a reopen shows what they showed`, async ({ lumivar, page }) => {
    test.setTimeout(120_000);
    const { papka, b, addedAt, storedIds } = await twoEditorsAddText(lumivar, page, apart, true);

    // A's text at the start, B's a second in.
    await expect.poll(addedAt, { timeout: 10_000 }).toHaveLength(2);
    const both = await addedAt();
    const textA = both.find((k) => k.endsWith('@0'))?.split('@')[0];
    const textB = both.find((k) => k.endsWith('@1000'))?.split('@')[0];
    expect(textA && textB && textA !== textB).toBeTruthy();
    for (const p of [page, b]) await expect.poll(() => clipIds(p)).toEqual(await storedIds());

    // A's undo takes back its text only; its redo brings it back.
    await page.keyboard.press('Control+z');
    await expect.poll(addedAt, { timeout: 10_000 }).toEqual([`${textB}@1000`]);
    for (const p of [page, b]) {
      await expect(p.locator(`[data-klip="${textA}"]`)).toHaveCount(0);
      await expect(p.locator(`[data-klip="${textB}"]`)).toHaveCount(1);
    }
    await page.keyboard.press('Control+y');
    await expect.poll(addedAt, { timeout: 10_000 }).toEqual(both);
    await expect(b.locator(`[data-klip="${textA}"]`)).toHaveCount(1);

    // B's undo takes back its text only.
    await b.keyboard.press('Control+z');
    await expect.poll(addedAt, { timeout: 10_000 }).toEqual([`${textA}@0`]);
    for (const p of [page, b]) {
      await expect(p.locator(`[data-klip="${textB}"]`)).toHaveCount(0);
      await expect(p.locator(`[data-klip="${textA}"]`)).toHaveCount(1);
      await expect(p.locator('[data-montaj]')).not.toContainText('boshqa joyda');
    }
    const shown = await clipIds(page);
    expect(await clipIds(b)).toEqual(shown);
    await b.close();

    // Reopened, the editor shows what both pages showed, and that is what is stored.
    await page.locator('[data-chiqish]').click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
    await expect(page.locator('[data-montaj]')).toBeVisible();
    await expect.poll(() => clipIds(page)).toEqual(shown);
    expect(await storedIds()).toEqual(shown);
    expect(await addedAt()).toEqual([`${textA}@0`]);
  });

  // The editor that saves second gives its text a new id; the other one's text holds the old one.
  test(`two editors add a text ${apart} ms apart: in the one whose text took a new id, typing in the inspector and Delete act on its own text`, async ({ lumivar, page }) => {
    test.setTimeout(120_000);
    const { papka, b, addedAt, ortaq } = await twoEditorsAddText(lumivar, page, apart, true);
    await expect.poll(addedAt, { timeout: 10_000 }).toHaveLength(2);
    const texts = async () => Object.fromEntries((await stored(papka)).kliplar.filter((k) => k.turi === 'matn' && k.matn !== 'Salom, dunyo!').map((k) => [k.id, k.matn]));
    // Each page's own text: A's at the start, B's a second in.
    const own = async (at: number) => (await addedAt()).find((k) => k.endsWith(`@${at}`))!.split('@')[0];
    const [ownA, ownB] = [await own(0), await own(1000)];
    const [renamed, other, mine, theirs] = ownA === ortaq ? [b, page, ownB, ownA] : [page, b, ownA, ownB];
    expect(mine).not.toBe(ortaq);
    await expect.poll(() => clipIds(renamed)).toContain(mine);

    // Its inspector still shows its own text, selected when it was added; what is typed there goes to it.
    await renamed.bringToFront();
    await renamed.locator('[data-yozuv-matn]').fill('Mening yozuvim');
    await renamed.keyboard.press('Escape');
    await expect.poll(texts, { timeout: 10_000 }).toEqual({ [theirs]: 'Yangi yozuv', [mine]: 'Mening yozuvim' });

    // Its Delete removes its own text, in both pages and on disk; the other's stays.
    await renamed.keyboard.press('Delete');
    await expect.poll(texts, { timeout: 10_000 }).toEqual({ [theirs]: 'Yangi yozuv' });
    for (const p of [renamed, other]) {
      await expect(p.locator(`[data-klip="${mine}"]`)).toHaveCount(0);
      await expect(p.locator(`[data-klip="${theirs}"]`)).toHaveCount(1);
    }
    await b.close();
  });

  test(`two editors add a text at one playhead ${apart} ms apart: both are kept, and each one's undo takes back its own alone`, async ({ lumivar, page }) => {
    test.setTimeout(120_000);
    const { b, addedAt } = await twoEditorsAddText(lumivar, page, apart, false);
    const texts = async () => (await addedAt()).filter((k) => k.endsWith('@0'));
    // Both settle with both texts: each page's save has come and been heard.
    await expect.poll(async () => (await texts()).length, { timeout: 10_000 }).toBe(2);
    const both = await texts();
    for (const p of [page, b]) for (const t of both) await expect(p.locator(`[data-klip="${t.split('@')[0]}"]`)).toHaveCount(1);

    // A's undo takes back one of them; B's undo takes back the other.
    await page.keyboard.press('Control+z');
    await expect.poll(texts, { timeout: 10_000 }).toHaveLength(1);
    const [left] = await texts();
    const [gone] = both.filter((t) => t !== left);
    for (const p of [page, b]) await expect(p.locator(`[data-klip="${gone.split('@')[0]}"]`)).toHaveCount(0);
    await b.bringToFront();
    await expect(b.locator(`[data-klip="${left.split('@')[0]}"]`)).toHaveCount(1);
    await b.keyboard.press('Control+z');
    await expect.poll(texts, { timeout: 10_000 }).toEqual([]);
    for (const p of [page, b]) await expect(p.locator(`[data-klip="${left.split('@')[0]}"]`)).toHaveCount(0);
    await b.close();
  });
}

test('two pages Shift+Delete a scene each on the magnetic main track, then the first one\'s undo: the track has no hole', async ({ lumivar, page }) => {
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

  const b = await page.context().newPage();
  await openReturning(b, lumivar.manzil);
  await b.locator(`[data-songgi="${papka}"]`).click();
  await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(b.locator('[data-montaj]')).toBeVisible();

  // A takes S003 out, closing its gap; B hears it and takes S001 out.
  await page.bringToFront();
  await page.locator('[data-klip="k3"]').click();
  await page.keyboard.press('Shift+Delete');
  await expect.poll(track, { timeout: 10_000 }).toEqual(['k1@0', 'k2@15', 'k4@30']);
  await b.bringToFront();
  await expect(b.locator('[data-klip="k3"]')).toHaveCount(0);
  await b.locator('[data-klip="k1"]').click();
  await b.keyboard.press('Shift+Delete');
  await expect.poll(track, { timeout: 10_000 }).toEqual(['k2@0', 'k4@15']);

  // A hears it and undoes its own delete: S003 comes back between S002 and S004, end to end.
  await page.bringToFront();
  await expect(page.locator('[data-klip="k1"]')).toHaveCount(0);
  await page.keyboard.press('Control+z');
  await expect.poll(track, { timeout: 10_000 }).toEqual(['k2@0', 'k3@15', 'k4@30']);
  await page.keyboard.press('Control+y');
  await expect.poll(track, { timeout: 10_000 }).toEqual(['k2@0', 'k4@15']);
  await page.keyboard.press('Control+z');
  await expect.poll(track, { timeout: 10_000 }).toEqual(['k2@0', 'k3@15', 'k4@30']);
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
  const b = await page.context().newPage();
  await openReturning(b, lumivar.manzil);
  await b.locator(`[data-songgi="${papka}"]`).click();
  await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(b.locator('[data-montaj]')).toBeVisible();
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
