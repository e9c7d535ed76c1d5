// A channel's logo watermark after a fresh start: the program is started, the project whose channel
// has a logo is opened straight from its recent card (no channel screen is opened in the run) and
// exported from the editor; the logo's pixels are in the exported frame. In Chromium and in the
// desktop window's engine (WebKitGTK). A channel whose logo file is gone: the export dialog says so.
import { execFileSync } from 'node:child_process';
import { readFile, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { decodedPixels, expectColoursClose, exportFromEditor } from './eksportSahifa';
import { expect, test, type Lumivar } from './lumivar';
import { openSample } from './montajOch';
import { writeSampleProject } from '../eksport-namuna/namuna';
import { openEditorSteps, runSteps, webkitMissing } from './webkitOyna';

const magenta = [255, 0, 255] as const;
const kanalId = 'k-logoli';

/** A magenta square logo stored for the channel as the channel form stores it, and the channel with its watermark; answers the stored logo's path. */
async function writeLogoChannel(lumivar: Lumivar): Promise<string> {
  const manba = path.join(lumivar.home, 'logo.png');
  execFileSync('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'color=c=0xFF00FF:s=64x64', '-frames:v', '1', manba], { stdio: ['ignore', 'ignore', 'inherit'] });
  const saqla = await lumivar.invoke('logo_saqla', { id: kanalId, manba });
  expect(saqla.status, JSON.stringify(saqla.body)).toBe(200);
  const kanal = { id: kanalId, nom: 'Logoli', suvTur: 'logo', suvLogo: saqla.body as string, suvJoy: 'ong-past', suvOlcham: 20, suvShaffoflik: 100 };
  expect((await lumivar.invoke('kanallar_yoz', { malumot: { versiya: 4, kanallar: [kanal] } })).status).toBe(200);
  return kanal.suvLogo;
}

const withChannel = (l: Record<string, unknown>) => {
  l.kanalId = kanalId;
  l.suv = true;
};

/**
 * Points inside the logo of a 720p frame: a square of 20 % of the width (256 px) in the lower right
 * corner, 21.6 px from the edges.
 */
const logoPoints: [number, number][] = [
  [1130, 570],
  [1050, 490],
];

test('a fresh start exports the project of a channel with a logo straight from its recent card, the logo in its frames', async ({ lumivar, page }) => {
  test.setTimeout(240_000);
  await writeLogoChannel(lumivar);
  await openSample(lumivar, page, 'qorongi', withChannel);
  const { dialog, fayl } = await exportFromEditor(page, 150_000);
  await expect(dialog.locator('[data-eksport="xato"]')).toHaveCount(0);
  for (const t of [1.0, 3.2]) expectColoursClose(decodedPixels(fayl, t, 1280, logoPoints), [magenta, magenta], 16);
});

test.describe('a channel whose logo file was deleted', () => {
  test.use({ expectedPageErrors: [/^console: Failed to load resource: the server responded with a status of 404 \(Not Found\) \(\S*\/logolar\/k-logoli-/] });

  test("the export dialog says the speed could not be measured because the logo cannot be read, instead of measuring forever, and closes", async ({ lumivar, page }) => {
    test.setTimeout(90_000);
    await rm(await writeLogoChannel(lumivar));
    await openSample(lumivar, page, 'qorongi', withChannel);
    await page.locator('[data-eksport-och]').click();
    const dialog = page.getByRole('dialog', { name: 'Videoni eksport qilish' });
    const sabab = "Logo o'qilmadi (fayli topilmadi: o'chirilgan yoki ko'chirilgan bo'lishi mumkin). Logoni «Kanallar» bo'limida qayta tanlang.";
    await expect(dialog.locator('[data-eksport="olchovSabab"]')).toHaveText(sabab, { timeout: 30_000 });
    await expect(dialog.locator('[data-eksport="vaqt"]')).toHaveText("Tezlikni oldindan o'lchab bo'lmadi — eksport baribir ishlaydi.");
    await expect(dialog.locator('[data-eksport="xato"]')).toHaveCount(0);
    await dialog.screenshot({ path: test.info().outputPath('dialog.png') });
    await dialog.getByRole('button', { name: 'Eksportni boshlash' }).click();
    await expect(dialog.locator('[data-eksport="xato"]')).toHaveText(`Eksport bo'lmadi: ${sabab}`, { timeout: 30_000 });
    await expect(dialog.getByRole('button', { name: 'Eksportni boshlash' })).toBeEnabled();
    await dialog.locator('.ek-amallar').getByRole('button', { name: 'Yopish' }).click();
    await expect(dialog).toHaveCount(0);
  });
});

test('in the desktop window too, a fresh start exports the project of a channel with a logo, the logo in its frames', async ({ lumivar }) => {
  test.skip(webkitMissing() !== null, webkitMissing() ?? '');
  test.setTimeout(300_000);
  await writeLogoChannel(lumivar);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Namuna');
  await writeSampleProject(papka, 4000);
  const fayl = path.join(papka, 'loyiha.json');
  const loyiha = JSON.parse(await readFile(fayl, 'utf8'));
  withChannel(loyiha);
  await writeFile(fayl, JSON.stringify(loyiha));
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Namuna: eksport', ochilgan: '' }] } })).status).toBe(200);
  const qadam = openEditorSteps(
    papka,
    { 'pleyer:sifat': 'past', 'eksport:sozlama': JSON.stringify({ olcham: '720p', fps: 30, kodlash: 'avto' }) },
    `  const matn = (t) => q(t)?.textContent ?? '';
  if (s.bosqich === 'montaj') {
    const b = q('[data-eksport-och]');
    if (!b) return '';
    b.click();
    s.bosqich = 'dialog';
    return '';
  }
  if (s.bosqich === 'dialog') {
    const boshla = q('[data-eksport="boshlash"]');
    if (!boshla || boshla.disabled || !/^Taxminiy vaqt: ~|^Tezlikni oldindan/.test(matn('[data-eksport="vaqt"]'))) return '';
    boshla.click();
    s.bosqich = 'eksport';
    return '';
  }
  const tayyor = matn('[data-eksport="tayyor"]');
  const xato = matn('[data-eksport="xato"]');
  if (!tayyor && !xato) return '';
  return 'natija ' + JSON.stringify({ tayyor, xato });`,
  );
  const { natija, out } = await runSteps(lumivar, qadam, 240);
  expect(natija, out).not.toBeNull();
  const mp4 = path.join(papka, 'eksport', 'Namuna eksport.mp4');
  expect(JSON.parse(natija!), out).toEqual({ tayyor: `Tayyor: ${mp4}`, xato: '' });
  for (const t of [1.0, 3.2]) expectColoursClose(decodedPixels(mp4, t, 1280, logoPoints), [magenta, magenta], 16);
});
