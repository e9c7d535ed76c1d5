// A size-comparison video from the app shell: the wizard creates the project, the studio takes five
// objects by hand, reports the unsorted list and the missing sizes, sorts and confirms them, and the
// document is stored in the project; the studio opens again from the project's card.
import { readFile, readdir } from 'node:fs/promises';
import path from 'node:path';
import { expect, startLumivar, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';

const objects: [string, string, 'mm' | 'sm' | 'm' | 'km'][] = [
  ['Jirafa', '5.5', 'm'],
  ['Chumoli', '5', 'mm'],
  ['Mushuk', '25', 'sm'],
  ['Fil', '3.3', 'm'],
  ['Ot', '1.7', 'm'],
];

test('a size-comparison list is written by hand, sorted, confirmed and stored', async ({ page }, info) => {
  test.setTimeout(120_000);
  const program = await startLumivar({ env: quietServices.env });
  await openReturning(page, program.manzil);

  await page.locator('[data-olcham-usul]').click();
  const wizard = page.getByRole('dialog', { name: "O'lcham taqqoslash videosi" });
  await wizard.locator('[data-tur="hayvon"]').click();
  await wizard.locator('[data-mavzu]').fill('Chumolidan jirafagacha');
  await wizard.locator('[data-soni="10"]').click();
  await wizard.locator('[data-olcham-boshla]').click();

  const studio = page.locator('[data-olcham-studio]');
  await expect(studio.locator('[data-karta="royxat"]')).toContainText("Ro'yxat bo'sh");
  for (const [i, [nom, olcham, birlik]] of objects.entries()) {
    await studio.locator('[data-obyekt-qosh]').click();
    const row = studio.locator('[data-obyekt]').nth(i);
    await expect(row).toHaveAttribute('data-obyekt', `O0${i + 1}`);
    await expect(row.locator('[data-kod="bosh"]')).toHaveCount(1);
    await row.locator('[data-nom]').fill(nom);
    await row.locator('[data-birlik]').selectOption(birlik);
    await row.locator('[data-olcham]').fill(olcham);
    await row.locator('[data-olcham]').blur();
    await expect(row.locator('[data-kod="bosh"]')).toHaveCount(0);
  }
  // Editing a size confirms the object; the list is out of order until sorted.
  await expect(studio.locator('[data-olcham-hisob]')).toContainText('videoga kiradi: 5 / 5');
  await expect(studio.locator('[data-olcham-hisob]')).toContainText('5 mm → 5,5 m');
  await studio.locator('[data-tartibla]').click();
  await expect
    .poll(() => studio.locator('[data-obyekt] [data-nom]').evaluateAll((els) => els.map((e) => (e as HTMLInputElement).value)))
    .toEqual(['Chumoli', 'Mushuk', 'Ot', 'Fil', 'Jirafa']);
  await expect(studio.locator('[data-kod="tartib"]')).toHaveCount(0);
  await studio.locator('[data-obyekt="O05"] [data-tasdiq]').uncheck();
  await expect(studio.locator('[data-olcham-hisob]')).toContainText('videoga kiradi: 4 / 5');
  await studio.locator('[data-hammasini-tasdiqla]').click();
  await expect(studio.locator('[data-olcham-hisob]')).toContainText('videoga kiradi: 5 / 5');
  await page.screenshot({ path: info.outputPath('olcham-studio.png'), fullPage: true });

  // Back to the projects home: the pending edit is written, and the card offers the studio again.
  await studio.getByRole('button', { name: 'Loyihalarga qaytish' }).click();
  const root = path.join(program.home, 'Downloads', 'Lumivar');
  const papka = path.join(root, (await readdir(root))[0]!);
  await expect
    .poll(async () => {
      const doc = JSON.parse(await readFile(path.join(papka, 'aqlli', 'olcham.json'), 'utf8')) as { obyektlar: { nom: string; olcham: number; tasdiq: boolean }[] };
      return doc.obyektlar.map((o) => `${o.nom}:${o.olcham}:${o.tasdiq}`);
    })
    .toEqual(['Chumoli:0.005:true', 'Mushuk:0.25:true', 'Ot:1.7:true', 'Fil:3.3:true', 'Jirafa:5.5:true']);
  await page.locator('[data-olcham-studiya] button').click();
  await expect(page.locator('[data-olcham-studio] [data-obyekt]')).toHaveCount(5);
});
