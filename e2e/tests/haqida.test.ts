// The About card on the settings page of the real program: the running version, the open-source
// notices fetched as their own chunk on the first request, their search, and the credit link.
import type { Page } from '@playwright/test';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

async function openSettings(page: Page, manzil: string, saqlangan: Record<string, string> = {}): Promise<void> {
  await openReturning(page, manzil, { 'zentovira:rejim': 'toliq', ...saqlangan });
  const bar = page.locator('.pastki-menyu');
  if (await bar.isVisible()) await bar.locator('[data-pastki="koproq"]').click();
  await page.locator('aside [data-nav="sozlamalar"]').click();
  await expect(page.locator('[data-bolim="sozlamalar"] h1')).toHaveText('Sozlamalar');
}

/** The number of all entries, read from the count line. */
async function entryCount(page: Page): Promise<number> {
  const soni = await page.locator('[data-lt-soni]').innerText();
  expect(soni).toMatch(/^\d+ ta kutubxona va shrift\. Nomini bosing — litsenziya matni ochiladi\.$/);
  return Number(soni.split(' ')[0]);
}

test('the About card shows the version, and the notices load on request and can be searched', async ({ lumivar, page }) => {
  const chunks: string[] = [];
  page.on('request', (r) => {
    if (r.url().includes('litsenziyalar')) chunks.push(r.url());
  });
  await openSettings(page, lumivar.manzil);
  const karta = page.locator('[data-bolim="sozlamalar"] > section.karta').last();
  await expect(karta).toHaveAttribute('data-dastur-haqida', '');
  await expect(karta.locator('h2')).toHaveText('Dastur haqida');
  await expect(karta.locator('[data-haqida-versiya]')).toHaveText('Lumivar · Versiya 0.10.3 · https://lumivar.uz');
  await expect(karta.locator('[data-yangilanish-tekshir]')).toHaveText('Yangilanishni tekshirish');
  expect(chunks).toEqual([]);

  const toggle = karta.locator('[data-litsenziyalar]');
  await toggle.click();
  await expect(toggle).toHaveText('Litsenziyalarni yashirish');
  const items = karta.locator('.lt-royxat > li');
  const jami = await entryCount(page);
  expect(jami).toBeGreaterThan(10);
  await expect(items).toHaveCount(jami);
  expect(chunks).toHaveLength(1);
  expect(chunks[0]).toMatch(/\/assets\/litsenziyalar[^/]*\.js$/);

  const search = karta.getByRole('searchbox', { name: "Nom yoki litsenziya bo'yicha qidirish" });
  await search.fill('  MiT ');
  const kept = await items.evaluateAll((lis) =>
    lis.map((li) => `${li.querySelector('.lt-nom')!.textContent} ${li.querySelector('.lt-litsenziya')!.textContent}`),
  );
  expect(kept.length).toBeGreaterThan(0);
  expect(kept.length).toBeLessThan(jami);
  for (const qator of kept) expect(qator.toLowerCase()).toContain('mit');
  await expect(items.filter({ has: page.locator('.lt-nom', { hasText: /^react \d/ }) })).toHaveCount(1);
  expect(await entryCount(page)).toBe(jami);

  const react = items.filter({ has: page.locator('.lt-nom', { hasText: /^react \d/ }) });
  await react.locator('summary').click();
  await expect(react.locator('.lt-matn').first()).toContainText('MIT License');

  await search.fill('');
  await expect(items).toHaveCount(jami);

  await toggle.click();
  await expect(karta.locator('.lt-royxat')).toHaveCount(0);
  await toggle.click();
  await expect(items).toHaveCount(jami);
  expect(chunks).toHaveLength(1);
});

test('a notices chunk that fails to load shows the error, and the next click loads it', async ({ lumivar, page }) => {
  let failed = 0;
  await page.route('**/assets/litsenziyalar*', async (route) => {
    if (failed++ === 0) await route.abort('connectionreset');
    else await route.continue();
  });
  await openSettings(page, lumivar.manzil);
  const karta = page.locator('[data-dastur-haqida]');
  const toggle = karta.locator('[data-litsenziyalar]');
  await toggle.click();
  await expect(karta.locator('.xabar.xato')).not.toBeEmpty();
  await expect(toggle).toHaveText('Uchinchi tomon litsenziyalari');
  await expect(karta.locator('.lt-royxat')).toHaveCount(0);

  await toggle.click();
  await expect(karta.locator('.xabar.xato')).toHaveCount(0);
  await expect(karta.locator('.lt-royxat > li')).toHaveCount(await entryCount(page));
  expect(failed).toBe(2);
});

test('the credit line opens the makers\' site', async ({ lumivar, page }) => {
  await openSettings(page, lumivar.manzil);
  const jamoa = page.locator('[data-haqida-jamoa]');
  await expect(jamoa).toHaveText('Dastur muallifi: lumivar.uz — savol va takliflaringizni saytda qoldiring.');
  await jamoa.getByRole('button', { name: 'lumivar.uz' }).click();
  await expect.poll(() => lumivar.opened()).toEqual([{ tur: 'havola', qiymat: 'https://lumivar.uz/' }]);
});

test('in a plain browser the card reads "Brauzerda ochilgan (sinov)", has no update panel, and the notices still load', async ({ page, plainAddress }) => {
  await openSettings(page, plainAddress);
  const karta = page.locator('[data-dastur-haqida]');
  await expect(karta.locator('[data-haqida-versiya]')).toHaveText('Lumivar · Brauzerda ochilgan (sinov) · https://lumivar.uz');
  await expect(karta.locator('[data-yangilanish]')).toHaveCount(0);
  await karta.locator('[data-litsenziyalar]').click();
  await expect(karta.locator('.lt-royxat > li')).toHaveCount(await entryCount(page));
});

const shots = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results/haqida-ekran');

for (const [nom, viewport, mavzular] of [
  ['keng', { width: 1180, height: 760 }, ['qorongi', 'yorug']],
  ['tor', { width: 390, height: 800 }, ['qorongi']],
] as const) {
  test.describe(`the About card at ${viewport.width}×${viewport.height}`, () => {
    test.use({ viewport });

    test('fits the window with the notices open', async ({ lumivar, page }) => {
      await mkdir(shots, { recursive: true });
      for (const mavzu of mavzular) {
        await openSettings(page, lumivar.manzil, { 'zentovira:mavzu': mavzu });
        const karta = page.locator('[data-dastur-haqida]');
        // Before the licence texts (which may hold braces) are in the page: no raw key, no open placeholder.
        const matn = await karta.innerText();
        expect(matn).not.toMatch(/\b(haqida|yangilanish|versiya)\.[a-zA-Z]/);
        expect(matn).not.toContain('{');
        await karta.locator('[data-litsenziyalar]').click();
        const birinchi = karta.locator('.lt-royxat > li').first();
        await birinchi.locator('summary').click();
        await karta.locator('[data-haqida-versiya]').scrollIntoViewIfNeeded();
        await page.evaluate(() => document.fonts.ready);
        const eni = await page.evaluate(() => document.documentElement.scrollWidth);
        expect(eni).toBeLessThanOrEqual(viewport.width);
        await expect(karta.locator('.lt-royxat .lt-tur').first()).not.toHaveText(/^haqida\./);
        await page.screenshot({ path: path.join(shots, `haqida-${nom}-${mavzu}.png`) });
        await karta.locator('.lt-royxat').scrollIntoViewIfNeeded();
        await page.screenshot({ path: path.join(shots, `haqida-royxat-${nom}-${mavzu}.png`) });
      }
    });
  });
}
