// The shell's layout faults that only a real browser shows: where the process row breaks, what a
// phone's full-screen dialog lets through, and the spacing under the settings' mode switch.
import type { Page } from '@playwright/test';
import { expect, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

/** The home page of a returning user in the complete mode, with its process row and fonts in place. */
async function openHome(page: Page, manzil: string): Promise<void> {
  await openReturning(page, manzil, { 'zentovira:rejim': 'toliq' });
  await expect(page.locator('.jarayon-qadam')).toHaveCount(4);
  await page.evaluate(() => document.fonts.ready);
}

/** The process row as boxes: each step's card and arrow, and the hand-written note. */
async function processRow(page: Page) {
  return page.evaluate(() => {
    const box = (el: Element | null) => {
      if (!el || getComputedStyle(el).display === 'none') return null;
      const r = el.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width };
    };
    const steps = [...document.querySelectorAll('.jarayon-qator > li:not(.jarayon-eslatma)')].map((li) => ({
      card: box(li.querySelector('.jarayon-qadam'))!,
      arrow: box(li.querySelector('.jarayon-strelka')),
    }));
    return { steps, note: box(document.querySelector('.jarayon-eslatma')) };
  });
}

for (const { width, height, note } of [
  { width: 1180, height: 760, note: true },
  { width: 1151, height: 760, note: true },
  { width: 1150, height: 760, note: false },
  { width: 900, height: 700, note: false },
  { width: 768, height: 700, note: false },
]) {
  test.describe(`at ${width} px`, () => {
    test.use({ viewport: { width, height } });

    test(`the four steps share one row of equal cards${note ? ' with the note beside them' : ' and the note is hidden'}`, async ({ lumivar, page }) => {
      await openHome(page, lumivar.manzil);
      const row = await processRow(page);
      const tops = new Set(row.steps.map((s) => Math.round(s.card.top)));
      expect(tops.size).toBe(1);
      const widths = row.steps.map((s) => s.card.width);
      expect(Math.max(...widths) - Math.min(...widths)).toBeLessThanOrEqual(1);
      if (note) {
        expect(row.note).not.toBeNull();
        const last = row.steps[3].card;
        expect(row.note!.left).toBeGreaterThanOrEqual(last.left + last.width);
        expect(row.note!.top).toBeLessThan(last.top + 110);
      } else {
        expect(row.note).toBeNull();
      }
    });
  });
}

test.describe('on a phone', () => {
  test.use({ viewport: { width: 390, height: 800 } });

  test('no step starts its row with an arrow', async ({ lumivar, page }) => {
    await openHome(page, lumivar.manzil);
    const row = await processRow(page);
    const rowStart = Math.min(...row.steps.map((s) => s.card.left));
    for (const step of row.steps) {
      expect(step.arrow).toBeNull();
      expect(step.card.left === rowStart || step.card.left > rowStart + 100).toBe(true);
    }
  });

  test('a full-screen dialog hides the page behind it', async ({ lumivar, page }) => {
    await page.goto(lumivar.manzil);
    const tour = page.getByRole('dialog', { name: 'Tanishuv' });
    await expect(tour).toBeVisible();
    const surface = await tour.evaluate((el) => {
      const style = getComputedStyle(el);
      return { background: style.backgroundColor, blur: style.backdropFilter };
    });
    expect(surface.background).toMatch(/^rgb\(/);
    expect(surface.blur).toBe('none');
  });
});

test('the tour button keeps clear of the mode switch above it', async ({ lumivar, page }) => {
  await openHome(page, lumivar.manzil);
  await page.locator('aside [data-nav="sozlamalar"]').click();
  // The section's code may still be loading when the button is clicked.
  await expect(page.locator('[data-tanishuv-och]')).toBeVisible();
  const gap = await page.evaluate(() => {
    const segment = document.querySelector('[data-rejim-tanlov]')!.getBoundingClientRect();
    const button = document.querySelector('[data-tanishuv-och]')!.getBoundingClientRect();
    return button.top - segment.bottom;
  });
  expect(gap).toBeGreaterThanOrEqual(10);
});
