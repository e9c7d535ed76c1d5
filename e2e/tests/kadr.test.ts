// Frames drawn by the compositor in a worker in Chromium, compared with committed reference
// pictures, plus pixel probes of what the frames must show. The page under test is built from
// e2e/kadr-namuna/sahifa with the page's own Vite (fonts and the element catalogue as in the app).
// LUMIVAR_KADR_YANGILA=1 rewrites the reference pictures; look at them before committing.
import type { Page } from '@playwright/test';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
// @ts-expect-error a plain JavaScript module, shared with the benchmark
import { kadrSahifasi } from '../kadr-namuna/xizmat.mjs';
import { expect, test, watchErrors } from './sahifaXatolari';

const namunaPapka = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../kadr-namuna');
const yangila = process.env.LUMIVAR_KADR_YANGILA === '1';

interface KadrSinov {
  chiz(nom: unknown, eni?: number, boyi?: number): Promise<string>;
  solishtir(a: string, b: string, chegara?: number): Promise<{ farq: number; jami: number }>;
  piksel(png: string, x: number, y: number): Promise<[number, number, number]>;
}
declare const kadrSinov: KadrSinov;

let sahifa: { manzil: string; yop(): Promise<void> };

test.beforeAll(async () => {
  sahifa = await kadrSahifasi();
});

test.afterAll(async () => {
  await sahifa?.yop();
});

async function ochiq(page: Page): Promise<string[]> {
  const xatolar = watchErrors(page);
  await page.goto(sahifa.manzil);
  await page.waitForSelector('body[data-tayyor="1"]', { state: 'attached' });
  return xatolar;
}

const chiz = (page: Page, nom: unknown, eni = 640, boyi = 360) => page.evaluate(([n, e, b]) => kadrSinov.chiz(n, e as number, b as number), [nom, eni, boyi] as const);
const piksel = (page: Page, png: string, x: number, y: number) => page.evaluate(([p, a, b]) => kadrSinov.piksel(p as string, a as number, b as number), [png, x, y] as const);

const references = ['rasmlar', 'xiraFon', 'otish', 'kafel', 'matn', 'uslub', 'yoqPrevyu', 'yoqEksport', 'quizSavol', 'quizOchilish', 'quizIntro', 'olchamSahna', 'olchamSoya'];

for (const nom of references) {
  test(`frame "${nom}" matches its reference picture`, async ({ page }) => {
    const xatolar = await ochiq(page);
    const png = await chiz(page, nom);
    const fayl = path.join(namunaPapka, `${nom}.png`);
    if (yangila) await writeFile(fayl, Buffer.from(png, 'base64'));
    const namuna = (await readFile(fayl)).toString('base64');
    const { farq, jami } = await page.evaluate(([a, b]) => kadrSinov.solishtir(a, b), [png, namuna] as const);
    expect(farq, 'the sizes differ').toBeGreaterThanOrEqual(0);
    // Anti-aliasing may move a few edge pixels between builds of the browser; nothing more.
    expect(farq / jami).toBeLessThan(0.003);
    expect(xatolar).toEqual([]);
  });
}

test('a frame drawn again from the copies the compositor keeps of unchanged pictures is the same picture', async ({ page }) => {
  await ochiq(page);
  // The first draw samples every picture; the second makes the copies; the third draws from them.
  for (const nom of ['rasmlar', 'xiraFon', 'kafel', 'quizIntro']) {
    const birinchi = await chiz(page, nom);
    await chiz(page, nom);
    const uchinchi = await chiz(page, nom);
    const { farq } = await page.evaluate(([a, b]) => kadrSinov.solishtir(a, b, 2), [birinchi, uchinchi] as const);
    expect(farq, nom).toBe(0);
  }
});

const near = (rang: number[], kutilgan: number[], chegara = 12) =>
  expect(rang.every((c, i) => Math.abs(c - kutilgan[i]) <= chegara), `${rang} ≈ ${kutilgan}`).toBe(true);

test('a circle transition at its joint shows the incoming picture inside and the outgoing one outside', async ({ page }) => {
  await ochiq(page);
  const png = await chiz(page, 'otish');
  const ichida = await piksel(page, png, 320, 40);
  const tashqarida = await piksel(page, png, 20, 20);
  near(ichida, [0x3b, 0x1f, 0x6e]);
  expect(tashqarida[2]).toBeGreaterThan(140);
  expect(tashqarida[0]).toBeLessThan(80);
});

test('a missing picture covers the preview with the dark panel and leaves the export frame to the layer below', async ({ page }) => {
  await ochiq(page);
  near(await piksel(page, await chiz(page, 'yoqPrevyu'), 20, 20), [0x1c, 0x1f, 0x26], 1);
  const eksport = await piksel(page, await chiz(page, 'yoqEksport'), 20, 20);
  expect(eksport[2]).toBeGreaterThan(140);
});

test('at the end of a crossfade the letterboxed incoming picture shows black bars, not the outgoing picture', async ({ page }) => {
  await ochiq(page);
  const layer = (id: string, q: object) => ({
    id, turi: 'rasm', url: `namuna://${id}`, matn: '', boshlanish: 0, davomiylik: 3000, kesim: 0, tezlik: 1,
    kadr: { joyX: 0, joyY: 0, olcham: 1, burilish: 0 }, kesish: { chap: 0, ong: 0, tepa: 0, past: 0 }, nuqtalar: [],
    harakat: null, element: null, sozlama: {}, ...q,
  });
  const link = { id: 'crossfade', vaqt: 3000, davomiylik: 1000 };
  const plan = (t: number) => ({
    reja: [layer('a', { chiqish: { ...link, qoshni: 'b' } }), layer('b', { boshlanish: 3000, kirish: { ...link, qoshni: 'a' } })],
    rasmlar: { a: 'manzara', b: 'portret' },
    t,
    belgilar: false,
  });
  const boshi = await chiz(page, plan(2500));
  const oxiri = await chiz(page, plan(3499));
  expect((await piksel(page, boshi, 20, 20))[2]).toBeGreaterThan(140);
  near(await piksel(page, oxiri, 20, 20), [0, 0, 0], 3);
  near(await piksel(page, oxiri, 320, 180), await piksel(page, await chiz(page, plan(3600)), 320, 180), 3);
});
