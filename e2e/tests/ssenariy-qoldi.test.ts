// A script run that fails after its screen was left: the card shows why, and so does the script
// screen opened again. The keyring is shared by the whole test session: the test holds the session's
// key lock while a key is stored and leaves none behind.
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { startWithGeminiKey, stopWithGeminiKey } from './kalitOmbori';
import { projectDoc, track } from './loyihaHujjati';
import { expect, test } from './lumivar';
import { openReturning } from './qobiq-sahifa';
import { startFakeGemini } from './soxtaServer';

const plan = {
  titles: ['Nega tush koramiz'],
  hook: 'Nega har kecha tush koramiz?',
  promise: 'Tushlaringizni tushunasiz.',
  chapters: [{ name: 'Uxlayotgan miya', idea: 'Miya kechasi ishlaydi' }],
  conclusion: 'Yaxshi uxlang.',
  cta: 'Obuna boling.',
};
const quota = 'Quota exceeded for this project.';
// The Uzbek sentence, then the service's own words.
const refused = `Xizmat so'rovni rad etdi (kod 400). ${quota}`;

test('a script run that fails after «Orqaga» shows its reason, in Uzbek with the service words after it, on the card and on the script screen opened again', async ({ page }) => {
  test.setTimeout(150_000);
  let fail: (() => void) | null = null;
  const fake = await startFakeGemini(({ prompt }, res) => {
    if (prompt.startsWith('Plan a YouTube video')) return '```json\n' + JSON.stringify(plan) + '\n```';
    // The script request waits until the screen is left, then fails.
    return new Promise((resolve) => {
      fail = () => {
        res.writeHead(400).end(JSON.stringify({ error: { code: 400, message: quota, status: 'FAILED_PRECONDITION' } }));
        resolve(null);
      };
    });
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-ssenariy-qoldi-1234567');
  try {
    const papka = path.join(program.home, 'Loyihalar', 'Tushlar');
    await mkdir(papka, { recursive: true });
    const loyiha = projectDoc('Tushlar', { yolaklar: [track('y-video', 'video', 'Video'), track('y-ovoz', 'ovoz', 'Ovoz')], keyingiId: 1, yaratildi: new Date().toISOString() });
    await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(loyiha));
    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tushlar', ochilgan: '' }] } })).status).toBe(200);

    await page.setViewportSize({ width: 1366, height: 768 });
    await openReturning(page, program.manzil);
    await page.locator(`[data-songgi="${papka}"]`).click();
    const card = page.locator(`[data-ochilgan-loyiha="${papka}"]`);
    await card.locator('[data-qadam-och="ssenariy"]').click();
    const screen = page.locator('[data-ssenariy-ekran]');
    await screen.locator('[data-ss-mavzu]').fill('Nega tush koramiz');
    await screen.locator('[data-ss-yoz]').click();
    await expect.poll(() => fail !== null, { timeout: 30_000 }).toBe(true);
    await screen.locator('[data-ss-orqaga]').click();
    await expect(card).toBeVisible();

    fail!();
    const left = card.locator('[data-ssenariy-qoldi]');
    await expect(left).toContainText(refused, { timeout: 30_000 });
    expect(program.stderr()).toContain(`xizmat javobi (kod 400): ${quota}`);
    await left.scrollIntoViewIfNeeded();
    await page.screenshot({ path: test.info().outputPath('karta-qoldi-1366.png') });
    await page.setViewportSize({ width: 1920, height: 1080 });
    await page.screenshot({ path: test.info().outputPath('karta-qoldi-1920.png') });

    await card.locator('[data-qadam-och="ssenariy"]').click();
    await expect(page.locator('[data-ssenariy-ekran]')).toContainText(refused);
    await page.screenshot({ path: test.info().outputPath('ssenariy-qoldi-1920.png') });
    await page.locator('[data-ss-orqaga]').click();
    await expect(card).toBeVisible();
    await expect(card.locator('[data-ssenariy-qoldi]')).toHaveCount(0);
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});
