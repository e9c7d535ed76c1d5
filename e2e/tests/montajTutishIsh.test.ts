// A run outside the montage editor that lays clips holds the project for its length: while an editor
// holds the project (taken here over the command route, as an editor's page takes it), the automatic
// mode's assembly step stops with the fixed line and lays nothing; once the editor lets go it runs.
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';
import { takeKeyringLock, releaseKeyringLock, clearKeys } from './kalitOmbori';

const shots = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results/montaj-tutish-ish');
const band = "Loyiha montaj muharririda tahrirlanmoqda: muharrirni yoping, so'ng qayta urinib ko'ring.";

test.use({ lumivarOptions: quietServices });

test('the automatic assembly stops while an editor holds the project and leaves the stored project as it was', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  await mkdir(shots, { recursive: true });
  const root = await mkdtemp(path.join(os.tmpdir(), 'lumivar-tutish-'));
  const papka = path.join(root, 'Tushlar');
  await mkdir(path.join(papka, 'aqlli'), { recursive: true });
  await mkdir(path.join(papka, 'ssenariy'), { recursive: true });
  const loyiha = JSON.stringify({ versiya: 13, nom: 'Tushlar', nisbat: '16:9', skript: '', sahnalar: [{ id: 'S001', matn: 'Bir' }], kliplar: [] });
  await writeFile(path.join(papka, 'loyiha.json'), loyiha);
  await writeFile(
    path.join(papka, 'ssenariy', 'ish.json'),
    JSON.stringify({ versiya: 3, mavzu: 'Nega tush koramiz', sozlama: { shablon: 'ilmiy', til: 'uz', davomiylik: 2, xizmat: 'gemini', qidiruv: false, muharrirAvto: true } }),
  );
  const ovoz = path.join(root, 'qism1.wav');
  await writeFile(ovoz, Buffer.alloc(64));
  await writeFile(
    path.join(papka, 'aqlli', 'avto.json'),
    JSON.stringify({ versiya: 1, korildi: true, qadamlar: { skript: { holat: 'tayyor' }, rasmlar: { holat: 'tayyor' }, ovoz: { holat: 'tayyor' } }, ovozlar: [ovoz] }),
  );
  await takeKeyringLock();
  try {
    // An editor holds the project.
    const tut = await lumivar.invoke('montaj_tut', { papka, tutuvchi: 'muharrir-e2e-1', tur: 'muharrir' });
    expect(tut.body).toMatchObject({ tutdi: true });
    expect((await lumivar.invoke('kalit_saqla', { xizmat: 'gemini', qiymat: 'AIzaSy-tutish-sinovi-12345' })).status).toBe(200);
    expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tushlar', ochilgan: '' }] } })).status).toBe(200);
    await openReturning(page, lumivar.manzil);
    await page.setViewportSize({ width: 1366, height: 768 });
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-boshqa-amallar]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-avto-och]`).click();
    const card = page.locator(`[data-avto="${papka}"]`);
    const yigish = card.locator('[data-avto-qadam="yigish"]');
    await card.locator('[data-avto-boshla]').click();
    await expect(yigish).toHaveAttribute('data-holat', 'xato', { timeout: 30_000 });
    await expect(yigish.locator('[data-avto-izoh]')).toHaveText(band);
    await page.screenshot({ path: path.join(shots, 'band.png') });
    expect(await readFile(path.join(papka, 'loyiha.json'), 'utf8')).toBe(loyiha);

    // The editor lets go: the step runs (and asks about the recogniser's model first).
    expect((await lumivar.invoke('montaj_qoy', { papka, tutuvchi: 'muharrir-e2e-1' })).status).toBe(200);
    await card.locator('[data-avto-boshla]').click();
    await expect(yigish).toHaveAttribute('data-holat', 'ishlamoqda');
    // While the run holds it, an editor is told so.
    const editor = await lumivar.invoke('montaj_tut', { papka, tutuvchi: 'muharrir-e2e-2', tur: 'muharrir' });
    expect(editor.body).toMatchObject({ tutdi: false, egasi: 'oyna', tur: 'ish' });
  } finally {
    await clearKeys(lumivar, 'gemini').catch(() => {});
    await releaseKeyringLock();
    await rm(root, { recursive: true, force: true });
  }
});
