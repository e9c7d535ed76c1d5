// The editor's quiz graphics: the media panel's quiz tab shows every quiz graphic in the chosen
// screen theme; the theme is remembered, and a click adds the graphic at the playhead.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { writeSampleProject } from '../eksport-namuna/namuna';
import { expect, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

test('the quiz tab adds quiz graphics in the chosen theme at the playhead', async ({ lumivar, page }, info) => {
  test.setTimeout(120_000);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Grafika');
  await writeSampleProject(papka, 4000);
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Grafika', ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, lumivar.manzil, { 'pleyer:sifat': 'past' });
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(page.locator('[data-montaj]')).toBeVisible();

  await page.locator('[data-media-panel] [data-tab="quiz"]').click();
  const panel = page.locator('[data-quiz-grafika]');
  await expect(panel.locator('[data-quiz-namuna]')).toHaveCount(9);
  await panel.locator('[data-quiz-mavzu]').selectOption('neon');
  expect(await page.evaluate(() => localStorage.getItem('zentovira:quizMavzu'))).toBe('neon');
  // A hovered sample moves: the ring timer runs down all the time.
  const card = panel.locator('[data-quiz-namuna="savol"]');
  const ring = panel.locator('[data-quiz-namuna="halqa"]');
  await ring.hover();
  const moved = await ring.locator('canvas').evaluate(async (c: HTMLCanvasElement) => {
    const a = c.toDataURL();
    await new Promise((r) => setTimeout(r, 400));
    return a !== c.toDataURL();
  });
  expect(moved).toBe(true);
  await page.mouse.move(0, 0);
  await page.screenshot({ path: info.outputPath('quiz-grafika.png') });

  // A click adds the card at the playhead (0), with the theme and its length, and autosave stores it.
  await card.click();
  await panel.locator('[data-quiz-namuna="qum"]').click();
  await expect
    .poll(async () => {
      const l = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: { element: string | null; davomiylik: number; sozlama: Record<string, unknown> }[] };
      return l.kliplar.filter((k) => k.element?.startsWith('quiz-')).map((k) => [k.element, k.davomiylik, k.sozlama.quizMavzu, k.sozlama.korinish ?? k.sozlama.togri]);
    }, { timeout: 15_000 })
    .toEqual([['quiz-savol', 8000, 'neon', 'A'], ['quiz-taymer', 5000, 'neon', 'qum']]);
  const canvas = page.locator('canvas[data-prevyu]');
  await expect(canvas).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });
  await page.screenshot({ path: info.outputPath('quiz-grafika-taymlayn.png') });

  // The theme is remembered for the next opening.
  await page.reload();
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await page.locator('[data-media-panel] [data-tab="quiz"]').click();
  await expect(page.locator('[data-quiz-mavzu]')).toHaveValue('neon');
});
