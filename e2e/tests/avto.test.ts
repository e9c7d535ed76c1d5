// The automatic mode from the project card against a loopback Gemini: the script step runs the
// pipeline, is stopped in the middle of a request and resumed after a restart of the program without
// asking any finished stage again; the review pause is ended, the images step waits for the scene
// pictures until they appear in the project folder and the voice step for the user's own files.
// Screenshots of the card at each state.
// The keyring is shared by the whole test session: the test holds the session's key lock while a
// key is stored and leaves none behind.
import type { Page } from '@playwright/test';
import type http from 'node:http';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, startLumivar, test, type Lumivar } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';
import { takeKeyringLock, releaseKeyringLock, clearKeys } from './kalitOmbori';
import { startFakeGemini } from './soxtaServer';
import { dreamReply } from './tushHikoyasi';

const shots = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results/avto-ekran');

function replyTo(prompt: string): { stage: string; text: string } {
  return dreamReply(prompt, 'Nega tush koramiz', 'a calm bedroom') ?? { stage: 'nomalum', text: 'nothing' };
}

const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');

async function openAvto(program: Lumivar, page: Page, papka: string): Promise<void> {
  expect((await program.invoke('kalit_saqla', { xizmat: 'gemini', qiymat: 'AIzaSy-avto-sinovi-1234567' })).status).toBe(200);
  expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tushlar', ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, program.manzil);
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-boshqa-amallar]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-avto-och]`).click();
  await expect(page.locator(`[data-avto="${papka}"] [data-avto-qadam="skript"]`)).toBeVisible();
}

test('automatic mode: stop mid-script, resume after a restart, review pause, images step waits for pictures', async ({ page }) => {
  test.setTimeout(240_000);
  await mkdir(shots, { recursive: true });
  const asked: string[] = [];
  let holdScript = true;
  const held: http.ServerResponse[] = [];
  const fake = await startFakeGemini(({ prompt }, res) => {
    const { stage, text } = replyTo(prompt);
    asked.push(stage);
    if (stage === 'skript' && holdScript) {
      held.push(res);
      return null;
    }
    return text;
  });
  const root = await mkdtemp(path.join(os.tmpdir(), 'lumivar-avto-'));
  const papka = path.join(root, 'Tushlar');
  await mkdir(papka, { recursive: true });
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify({ versiya: 13, nom: 'Tushlar', nisbat: '16:9', skript: '', sahnalar: [], kliplar: [] }));
  await mkdir(path.join(papka, 'ssenariy'), { recursive: true });
  await writeFile(
    path.join(papka, 'ssenariy', 'ish.json'),
    JSON.stringify({ versiya: 3, mavzu: 'Nega tush koramiz', sozlama: { shablon: 'ilmiy', til: 'uz', davomiylik: 2, xizmat: 'gemini', qidiruv: false, muharrirAvto: true } }),
  );
  await takeKeyringLock();
  let program = await startLumivar({ env: { ...quietServices.env, LUMIVAR_URL_GEMINI: fake.origin } });
  try {
    await clearKeys(program, 'gemini');
    await openAvto(program, page, papka);
    const card = page.locator(`[data-avto="${papka}"]`);
    const step = (q: string) => card.locator(`[data-avto-qadam="${q}"]`);
    await expect(step('skript')).toHaveAttribute('data-holat', 'kutmoqda');
    await expect(card.locator('[data-avto-boshla]')).toHaveText('Boshlash');
    await page.screenshot({ path: path.join(shots, '1-boshlash.png'), fullPage: true });

    // Start: the plan is answered, the script request hangs; stop in the middle of it.
    await card.locator('[data-avto-boshla]').click();
    await expect(step('skript')).toHaveAttribute('data-holat', 'ishlamoqda');
    await expect.poll(() => asked).toEqual(['reja', 'skript']);
    await expect(card.locator('[data-avto-jarayon]')).toHaveText('Skript yozilmoqda');
    await page.screenshot({ path: path.join(shots, '2-ishlamoqda.png'), fullPage: true });
    await card.locator('[data-avto-toxtat]').click();
    await expect(step('skript')).toHaveAttribute('data-holat', 'kutmoqda');
    await expect(step('skript').locator('[data-avto-izoh]')).toHaveText("To'xtatildi.");
    await expect(card.locator('[data-avto-boshla]')).toHaveText('Davom ettirish');
    await page.screenshot({ path: path.join(shots, '3-toxtatildi.png'), fullPage: true });
    const stopped = JSON.parse(await readFile(path.join(papka, 'aqlli', 'avto.json'), 'utf8'));
    expect(stopped).toMatchObject({ versiya: 1, qadamlar: { skript: { holat: 'kutmoqda', izoh: "To'xtatildi." } } });
    for (const r of held.splice(0)) r.destroy();

    // A restart of the program: the work goes on from the stored documents.
    await clearKeys(program, 'gemini');
    await program.stop();
    holdScript = false;
    program = await startLumivar({ env: { ...quietServices.env, LUMIVAR_URL_GEMINI: fake.origin } });
    await openAvto(program, page, papka);
    await expect(card.locator('[data-avto-boshla]')).toHaveText('Davom ettirish');
    await card.locator('[data-avto-boshla]').click();
    await expect(card.locator('[data-avto-korish]')).toBeVisible({ timeout: 30_000 });
    await expect(step('skript')).toHaveAttribute('data-holat', 'tayyor');
    // The plan was asked once in all; nothing finished before the stop was asked again.
    expect(asked.filter((s) => s === 'reja')).toHaveLength(1);
    expect(asked.filter((s) => s === 'tekshir')).toHaveLength(1);
    expect(asked.filter((s) => s === 'sahna')).toHaveLength(3);
    await expect(step('skript').locator('[data-avto-izoh]')).toContainText('3 ta sahna');
    await page.screenshot({ path: path.join(shots, '4-korish.png'), fullPage: true });

    // The review ends; the images step starts by itself and waits for the pictures.
    await card.locator('[data-avto-korildi]').click();
    await expect(step('rasmlar')).toHaveAttribute('data-holat', 'ishlamoqda');
    await expect(card.locator('[data-avto-hisob]')).toHaveText('0 / 3 sahnaning rasmi bor');
    await page.screenshot({ path: path.join(shots, '5-rasmlar.png'), fullPage: true });
    await mkdir(path.join(papka, 'rasm'), { recursive: true });
    for (const id of ['S001', 'S002', 'S003']) await writeFile(path.join(papka, 'rasm', `${id}.png`), PNG);
    await expect(step('rasmlar')).toHaveAttribute('data-holat', 'tayyor', { timeout: 15_000 });
    await expect(step('rasmlar').locator('[data-avto-izoh]')).toHaveText('Hamma rasmlar bor: 3 / 3.');
    // The voice step starts by itself and waits for the user's narration files.
    await expect(step('ovoz')).toHaveAttribute('data-holat', 'ishlamoqda');
    await page.screenshot({ path: path.join(shots, '6-ovoz.png'), fullPage: true });
    const ovozlar = [path.join(root, 'qism10.wav'), path.join(root, 'qism2.wav')];
    for (const f of ovozlar) await writeFile(f, Buffer.alloc(64));
    await program.addDialogAnswers(ovozlar);
    await card.locator('[data-ovoz-rejim="fayl"]').click();
    await card.locator('[data-avto-ovoz-fayl]').click();
    await expect(step('ovoz')).toHaveAttribute('data-holat', 'tayyor');
    await expect(step('ovoz').locator('[data-avto-izoh]')).toHaveText("2 ta ovoz fayli qo'shildi.");
    // The assembly starts by itself; without the recogniser's model it asks first.
    await expect(step('yigish')).toHaveAttribute('data-holat', 'ishlamoqda');
    await expect(card.locator('[data-avto-model]')).toBeVisible();
    await page.screenshot({ path: path.join(shots, '7-yigish-model.png'), fullPage: true });
    await card.locator('[data-avto-whispersiz]').click();
    await expect(step('yigish')).toHaveAttribute('data-holat', 'tayyor', { timeout: 30_000 });
    // The empty stand-in files have no readable length: named in the note, not placed.
    await expect(step('yigish').locator('[data-avto-izoh]')).toContainText("Uzunligi o'qilmagan fayllar: qism2.wav, qism10.wav.");
    // The smart montage runs by itself; this fake gives no usable marks, so the step fails with each
    // section's reason and may be tried again or passed by.
    await expect(step('aqlli')).toHaveAttribute('data-holat', 'xato', { timeout: 30_000 });
    await expect(step('aqlli')).toContainText('«Xotira»: javobda kutilgan JSON topilmadi');
    await expect(card.locator('[data-avto-otkaz="aqlli"]')).toBeVisible();
    await page.screenshot({ path: path.join(shots, '8-aqlli.png'), fullPage: true });

    const final = JSON.parse(await readFile(path.join(papka, 'aqlli', 'avto.json'), 'utf8'));
    expect(final).toMatchObject({
      versiya: 1,
      korildi: true,
      qadamlar: { skript: { holat: 'tayyor' }, rasmlar: { holat: 'tayyor' }, ovoz: { holat: 'tayyor' }, yigish: { holat: 'tayyor' }, aqlli: { holat: 'xato' } },
      ovozlar: [ovozlar[1], ovozlar[0]],
    });
    const project = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));
    expect(project.sahnalar.map((s: { id: string }) => s.id)).toEqual(['S001', 'S002', 'S003']);
    expect(await readFile(path.join(papka, 'promptlar.txt'), 'utf8')).toContain('a calm bedroom');
  } finally {
    for (const r of held) r.destroy();
    await clearKeys(program, 'gemini').catch(() => {});
    await program.stop();
    await fake.close();
    await releaseKeyringLock();
    await rm(root, { recursive: true, force: true });
  }
});

test("the home page's one-request video opens the automatic mode's simple variant under that title", async ({ lumivar, page }) => {
  test.setTimeout(90_000);
  await openReturning(page, lumivar.manzil);
  await page.locator('[data-bitta-sorov]').click();
  const form = page.getByRole('dialog', { name: "Bitta so'rovdan video" });
  await form.locator('textarea[name="mavzu"]').fill('Nega tush koramiz');
  await form.locator('input[name="nom"]').fill('Tushlar');
  await form.locator('[data-yarat]').click();
  const screen = page.locator('[data-avto]');
  await expect(screen.locator('h2')).toHaveText("Bitta so'rovdan video");
  // Script, images, voice and the one line for assembly, smart montage and music.
  await expect(screen.locator('[data-avto-qadam]:visible')).toHaveCount(4);
  await page.screenshot({ path: path.join(shots, 'bitta-sorov.png') });
});
