// The project card open in one page while the project is written in another: the card shows the
// new name and channel, and picking the old channel again writes it back.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { writeSampleProject } from '../eksport-namuna/namuna';
import { expect, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

const stored = async (papka: string): Promise<{ nom: string; kanalId: string | null }> => JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));

test('a card follows the channel and name written in another page, and its pick of the old channel is written', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  expect((await lumivar.invoke('kanallar_yoz', { malumot: { versiya: 4, kanallar: [{ id: 'k-tarix', nom: 'Tarix kanali', til: 'uz' }] } })).status).toBe(200);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Namuna');
  await writeSampleProject(papka, 4000);
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Namuna: eksport', ochilgan: '' }] } })).status).toBe(200);

  const card = (p: typeof page) => p.locator(`[data-ochilgan-loyiha="${papka}"]`);
  const open = async (p: typeof page) => {
    await openReturning(p, lumivar.manzil);
    await p.locator(`[data-songgi="${papka}"]`).click();
    await expect(card(p).locator('[data-kanal-tanla] option[value="k-tarix"]')).toHaveCount(1);
  };
  await open(page);
  await card(page).locator('[data-kanal-tanla]').selectOption('k-tarix');
  await expect.poll(async () => (await stored(papka)).kanalId).toBe('k-tarix');

  // The second page leaves the channel; another writer renames the project.
  const ikkinchi = await page.context().newPage();
  await open(ikkinchi);
  await expect(card(ikkinchi).locator('[data-kanal-tanla]')).toHaveValue('k-tarix');
  await card(ikkinchi).locator('[data-kanal-tanla]').selectOption('');
  await expect.poll(async () => (await stored(papka)).kanalId).toBeNull();
  const o = (await lumivar.invoke('loyiha_oqi', { papka, versiya: true })).body as { qiymat: Record<string, unknown>; versiya: string };
  o.qiymat.nom = 'Tarix sirlari';
  expect((await lumivar.invoke('loyiha_saqla', { papka, malumot: o.qiymat, asos: o.versiya })).status).toBe(200);

  await page.bringToFront();
  await expect(card(page).locator('[data-kanal-tanla]')).toHaveValue('');
  await expect(card(page).locator('h2')).toHaveText('Tarix sirlari');
  await card(page).locator('[data-kanal-tanla]').selectOption('k-tarix');
  await expect.poll(async () => (await stored(papka)).kanalId).toBe('k-tarix');
  expect((await stored(papka)).nom).toBe('Tarix sirlari');
  await ikkinchi.close();
});

test('a channel made in «Kanallar» of another page is offered on the open card and can be picked', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Namuna');
  await writeSampleProject(papka, 4000);
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Namuna: eksport', ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, lumivar.manzil);
  await page.locator(`[data-songgi="${papka}"]`).click();
  const select = page.locator(`[data-ochilgan-loyiha="${papka}"] [data-kanal-tanla]`);
  await expect(select).toBeEnabled();
  await expect(select.locator('option')).toHaveCount(1);

  const ikkinchi = await page.context().newPage();
  await openReturning(ikkinchi, lumivar.manzil, { 'zentovira:rejim': 'toliq' });
  await ikkinchi.locator('aside [data-nav="kanallar"]').click();
  await ikkinchi.locator('[data-kanal-yangi]').click();
  await ikkinchi.locator('input[name="nom"]').fill('Fan kanali');
  await ikkinchi.locator('[data-kanal-saqla]').click();
  await expect(ikkinchi.locator('[data-kx-xabar]')).toHaveText('«Fan kanali» kanali saqlandi.');
  const kanallar = JSON.parse(await readFile(path.join(lumivar.dataDir, 'kanallar.json'), 'utf8')) as { kanallar: { id: string; nom: string }[] };
  const id = kanallar.kanallar.find((k) => k.nom === 'Fan kanali')!.id;

  await page.bringToFront();
  await expect(select.locator(`option[value="${id}"]`)).toHaveText('Fan kanali');
  await select.selectOption(id);
  await expect.poll(async () => (await stored(papka)).kanalId).toBe(id);
  await page.screenshot({ path: test.info().outputPath('karta-kanal.png') });
  await ikkinchi.close();
});
