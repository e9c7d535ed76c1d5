// The main window's shell in the real program: the first-run tour, the eight sections from the side
// panel and from the bottom bar, theme and mode across a reload, and the home page's look.
import type { Page } from '@playwright/test';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

const sections = [
  ['mavzular', 'Mavzular'],
  ['qahramonlar', 'Qahramonlar'],
  ['ovozlar', 'Ovozlar'],
  ['kanallar', 'Kanallar'],
  ['shablonlar', 'Shablonlar'],
  ['uslublar', 'Uslublar'],
  ['sozlamalar', 'Sozlamalar'],
] as const;

async function expectHome(page: Page): Promise<void> {
  await expect(page.locator('.hero-sarlavha')).toHaveText("G'oyadan tayyor videogacha.");
  await expect(page.locator('[data-bosh-holat="loyihalar"] h2')).toHaveText("Hali loyiha yo'q.");
}

test('a first start without projects shows the tour, and once skipped it stays closed', async ({ lumivar, page }) => {
  await page.goto(lumivar.manzil);
  const tour = page.getByRole('dialog', { name: 'Tanishuv' });
  await expect(tour).toBeVisible();
  await expect(tour.locator('h3')).toHaveText('Lumivarga xush kelibsiz');
  await expect(tour.getByRole('img', { name: '1-qadam, jami 5' })).toBeVisible();
  await expect(page.locator('[data-tn-orqaga]')).toHaveCount(0);
  expect(await page.evaluate(() => localStorage.getItem('zentovira:rejim'))).toBe('oddiy');

  await page.locator('[data-tn-keyingi]').click();
  await expect(tour.locator('h3')).toHaveText('Mavzuni yozing');
  await page.getByRole('button', { name: "O'tkazib yuborish" }).click();
  await expect(tour).toHaveCount(0);
  expect(await page.evaluate(() => localStorage.getItem('zentovira:tanishuv-korildi'))).toBe('1');

  await page.reload();
  await expectHome(page);
  await expect(page.getByRole('dialog')).toHaveCount(0);
});

test('every section opens from the side panel', async ({ lumivar, page }) => {
  await openReturning(page, lumivar.manzil, { 'zentovira:rejim': 'toliq' });
  await expectHome(page);
  await expect(page.locator('.pastki-menyu')).toBeHidden();
  for (const [id, sarlavha] of sections) {
    await page.locator(`aside [data-nav="${id}"]`).click();
    await expect(page.locator(`[data-bolim="${id}"] h1`)).toHaveText(sarlavha);
    await expect(page.locator(`aside [data-nav="${id}"]`)).toHaveAttribute('aria-current', 'page');
  }
  await page.locator('aside [data-nav="loyihalar"]').click();
  await expectHome(page);
});

test.describe('a narrow window', () => {
  test.use({ viewport: { width: 390, height: 800 } });

  test('reaches the four main sections from the bottom bar and the rest through its more button', async ({ lumivar, page }) => {
    await openReturning(page, lumivar.manzil, { 'zentovira:rejim': 'toliq' });
    const bar = page.getByRole('navigation', { name: "Asosiy bo'limlar" });
    await expect(bar).toBeVisible();
    await expect(page.locator('aside')).not.toBeInViewport();

    for (const [id, sarlavha] of sections.slice(0, 3)) {
      await bar.locator(`[data-pastki="${id}"]`).click();
      await expect(page.locator(`[data-bolim="${id}"] h1`)).toHaveText(sarlavha);
      await expect(bar.locator('.faol')).toHaveAttribute('data-pastki', id);
    }
    await bar.locator('[data-pastki="loyihalar"]').click();
    await expectHome(page);

    for (const [id, sarlavha] of sections.slice(3)) {
      await bar.locator('[data-pastki="koproq"]').click();
      await expect(page.locator('aside.yon.ochiq')).toBeInViewport({ ratio: 1 });
      await page.locator(`aside [data-nav="${id}"]`).click();
      await expect(page.locator(`[data-bolim="${id}"] h1`)).toHaveText(sarlavha);
      await expect(page.locator('aside')).not.toBeInViewport();
      await expect(bar.locator('.faol')).toHaveAttribute('data-pastki', 'koproq');
    }

    await bar.locator('[data-pastki="koproq"]').click();
    await page.locator('[data-yon-fon]').click({ position: { x: 370, y: 400 } });
    await expect(page.locator('aside')).not.toBeInViewport();
  });
});

test('the chosen theme and interface mode survive a reload', async ({ lumivar, page }) => {
  await openReturning(page, lumivar.manzil, { 'zentovira:rejim': 'toliq' });
  await page.locator('aside [data-nav="sozlamalar"]').click();
  await page.locator('[data-mavzu-tanlov] [data-mavzu="yorug"]').click();
  await page.locator('[data-rejim="oddiy"]').click();
  await expect(page.locator('html')).toHaveAttribute('data-mavzu', 'yorug');
  await expect(page.locator('[data-nav-kengaytirilgan]')).toHaveText('Kengaytirilgan');

  await page.reload();
  await expect(page.locator('html')).toHaveAttribute('data-mavzu', 'yorug');
  await expect(page.locator('[data-nav-kengaytirilgan]')).toBeVisible();
  await expect(page.locator('aside [data-nav="shablonlar"]')).toHaveCount(0);
  const bodyColour = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  expect(bodyColour).not.toBe('rgb(6, 12, 24)');

  await page.locator('aside [data-nav="sozlamalar"]').click();
  await expect(page.locator('[data-mavzu-tanlov] [aria-checked="true"]')).toHaveText("Yorug'");
  await expect(page.locator('[data-rejim-tanlov] [aria-checked="true"]')).toHaveText('Oddiy');
});

test('the hero draws its caret where the typing goes', async ({ lumivar, page }) => {
  await openReturning(page, lumivar.manzil);
  const maydon = page.locator('.hero-kiritish input');
  await maydon.click();
  await page.keyboard.type('Qadimgi Misr sirlari');
  await expect(maydon).toHaveValue('Qadimgi Misr sirlari');
  // The text's width is compared in one font: the page's own, which may still be loading after the keys.
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  // The caret is drawn in the frame after the keys: its place is read once it is drawn where the
  // caret stands, at the text's end.
  const joylar = async () =>
    page.evaluate(() => {
      const kursor = document.querySelector('.hero-kursor')?.getBoundingClientRect();
      const kirish = document.querySelector('.hero-kiritish input')!.getBoundingClientRect();
      const olchov = document.querySelector('.hero-olchov')!;
      const el = document.querySelector<HTMLInputElement>('.hero-kiritish input')!;
      // Whether the last drawing was of the caret where it stands now.
      const hozirgi = olchov.textContent === el.value.slice(0, el.selectionStart ?? 0);
      const matn = olchov.getBoundingClientRect().width;
      return kursor ? { x: kursor.left - kirish.left, matn, hozirgi, ichida: kursor.top >= kirish.top - 4 && kursor.bottom <= kirish.bottom + 4 } : null;
    });
  const turgan = async () => {
    await expect.poll(async () => { const j = await joylar(); return j !== null && j.hozirgi && Math.abs(j.x - j.matn) <= 2; }).toBe(true);
    return (await joylar())!;
  };
  const oxirida = await turgan();
  expect(oxirida.ichida).toBe(true);

  // Its blink, held in the dark half, comes back lit when the caret moves.
  const blink = () => page.evaluate(() => document.querySelector('.hero-kursor')?.getAnimations()[0]?.currentTime ?? null);
  await page.evaluate(() => {
    const a = document.querySelector('.hero-kursor')!.getAnimations()[0];
    a.pause();
    a.currentTime = 700;
  });
  expect(await blink()).toBe(700);
  for (let i = 0; i < 8; i += 1) await page.keyboard.press('ArrowLeft');
  await expect.poll(async () => (await joylar())?.x ?? Infinity).toBeLessThan(oxirida.x);
  const ortada = await turgan();
  expect(ortada.x).toBeLessThan(oxirida.x);
  expect(await blink()).toBe(0);

  await page.keyboard.press('Shift+ArrowLeft');
  await expect(page.locator('.hero-kursor')).toHaveCount(0);
});

test("the hero's topic field holds 500 characters, an emoji counting as one", async ({ lumivar, page }) => {
  await openReturning(page, lumivar.manzil);
  const maydon = page.locator('.hero-kiritish input');
  await maydon.click();
  await page.keyboard.insertText('🙂'.repeat(499));
  await page.keyboard.insertText('🌍x');
  await expect(maydon).toHaveValue(`${'🙂'.repeat(499)}🌍`);
});

const shots = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results/qobiq-ekran');

for (const [nom, viewport] of [
  ['keng', { width: 1180, height: 760 }],
  ['tor', { width: 390, height: 800 }],
] as const) {
  test.describe(`the home page at ${viewport.width}×${viewport.height}`, () => {
    test.use({ viewport });

    test('in both themes fits the window with every text in place', async ({ lumivar, page }) => {
      await mkdir(shots, { recursive: true });
      for (const mavzu of ['qorongi', 'yorug'] as const) {
        await openReturning(page, lumivar.manzil, { 'zentovira:rejim': 'toliq', 'zentovira:mavzu': mavzu });
        await expectHome(page);
        await page.evaluate(() => document.fonts.ready);
        // Nothing is wider than the window, and no text is a raw dictionary key.
        const eni = await page.evaluate(() => document.documentElement.scrollWidth);
        expect(eni).toBeLessThanOrEqual(viewport.width);
        const matn = await page.locator('[data-ilova="lumivar"]').innerText();
        expect(matn).not.toMatch(/\b(nav|hero|tepa|loyihalar|tn)\.[a-zA-Z]/);
        expect(matn).not.toContain('{');
        await page.screenshot({ path: path.join(shots, `bosh-${nom}-${mavzu}.png`) });
      }
    });
  });
}
