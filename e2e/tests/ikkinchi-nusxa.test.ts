// A second copy of the program, started while the first holds the kept port, serves its page on
// another port, where the page's own storage is empty: the theme, the mode and the seen tour the
// user chose in the first copy must still hold there.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { expect, startLumivar, test } from './lumivar';
import { quietServices } from './qobiq-sahifa';

test('a second copy on another port keeps the theme, the mode and the seen tour', async ({ browser }) => {
  const home = await mkdtemp(path.join(tmpdir(), 'lumivar-nusxa-'));
  const birinchi = await startLumivar({ ...quietServices, home });
  try {
    const page = await browser.newPage();
    await page.goto(birinchi.manzil);
    await page.getByRole('button', { name: "O'tkazib yuborish" }).click();
    await page.locator('aside [data-nav="sozlamalar"]').click();
    await page.locator('[data-mavzu-tanlov] [data-mavzu="yorug"]').click();
    await page.locator('[data-rejim-tanlov] [data-rejim="toliq"]').click();
    await expect(page.locator('html')).toHaveAttribute('data-mavzu', 'yorug');
    await expect
      .poll(async () => (await birinchi.invoke('afzalliklar_oqi', {})).body)
      .toEqual({ versiya: 1, mavzu: 'yorug', rejim: 'toliq', tanishuv: '1' });

    const ikkinchi = await startLumivar({ ...quietServices, home });
    try {
      expect(ikkinchi.port).not.toBe(birinchi.port);
      const yangi = await browser.newPage();
      await yangi.goto(ikkinchi.manzil);
      await expect(yangi.locator('html')).toHaveAttribute('data-mavzu', 'yorug');
      // The page's own storage takes the stored mode, and the start decides no tour.
      await expect.poll(() => yangi.evaluate(() => localStorage.getItem('zentovira:rejim'))).toBe('toliq');
      await expect(yangi.locator('.hero-sarlavha')).toBeVisible();
      await yangi.waitForTimeout(300);
      await expect(yangi.getByRole('dialog', { name: 'Tanishuv' })).toHaveCount(0);
      await yangi.locator('aside [data-nav="sozlamalar"]').click();
      await expect(yangi.locator('[data-rejim-tanlov] [data-rejim="toliq"]')).toHaveAttribute('aria-checked', 'true');
    } finally {
      await ikkinchi.stop();
    }
  } finally {
    await birinchi.stop();
    await rm(home, { recursive: true, force: true });
  }
});
