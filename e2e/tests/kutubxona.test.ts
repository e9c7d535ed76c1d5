// The library screens in the running program: a channel with a logo, a copied and edited template,
// a copied style with its sample, a new character, all still there after a reload; deleting a
// template that a channel uses; a delete refused while the channels document is a newer one's; and
// a 201st character refused.
import type { Page } from '@playwright/test';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';

// A 1×1 PNG.
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');

async function openSection(page: Page, bolim: string): Promise<void> {
  await page.locator(`aside [data-nav="${bolim}"]`).click();
  await expect(page.locator(`[data-bolim="${bolim}"]`).first()).toBeVisible();
}

const notice = (page: Page) => page.locator('[data-kx-xabar]');

test.describe('library screens', () => {
  test.use({
    lumivarOptions: {
      ...quietServices,
      prepare: async ({ home }) => {
        await writeFile(path.join(home, 'logo.PNG'), PNG);
      },
    },
  });

  test('entries made on the four screens survive a reload; deleting a used template moves its channel', async ({ lumivar, page }) => {
    // Four screens, a reload and a character save: about a minute alone, longer beside the other suites.
    test.setTimeout(180_000);
    await lumivar.addDialogAnswers([path.join(lumivar.home, 'notes.txt'), path.join(lumivar.home, 'logo.PNG')]);
    await openReturning(page, lumivar.manzil, { 'zentovira:rejim': 'toliq' });

    // A channel with a logo.
    await openSection(page, 'kanallar');
    await page.locator('[data-kanal-yangi]').click();
    await page.locator('input[name="nom"]').fill('Mening kanalim');
    await page.locator('select[name="suvTur"]').selectOption('logo');
    // The channel's choices are labelled with their own names, not their stored values.
    for (const [nom, matnlar] of [
      ['subtitr', ['Oddiy', 'Karaoke', 'Katta', 'Ramkali']],
      ['kamera', ['Sokin', "O'rtacha", 'Kuchli']],
      ['suvTur', ["Yo'q", 'Matn', 'Logo']],
      ['suvJoy', ['Chap yuqori', "O'ng yuqori", 'Chap past', "O'ng past"]],
    ] as const) await expect(page.locator(`select[name="${nom}"] option`)).toHaveText([...matnlar]);
    await page.locator('[data-logo-tanla]').click();
    await expect(page.locator('[data-logo-rasm]')).toBeVisible();
    await page.locator('[data-kanal-saqla]').click();
    await expect(notice(page)).toHaveText('«Mening kanalim» kanali saqlandi.');
    const kanallar = JSON.parse(await readFile(path.join(lumivar.dataDir, 'kanallar.json'), 'utf8'));
    expect(kanallar.versiya).toBe(4);
    expect(kanallar.kanallar[0].suvLogo).toMatch(new RegExp(`/logolar/${kanallar.kanallar[0].id}-\\d+\\.png$`));

    // A built-in template copied and edited.
    await openSection(page, 'shablonlar');
    await page.locator('[data-shablon="psixologiya"] [data-shablon-nusxa]').click();
    await expect(page.locator('input[name="nom"]')).toHaveValue('Psixologiya (nusxa)');
    await page.locator('textarea[name="tavsif"]').fill('Mening psixologiya shablonim');
    await expect(page.locator('[data-namuna-matn]')).toContainText('CHARACTERS: MAIN — the hero: a cartoon stick figure');
    await page.locator('[data-shablon-saqla]').click();
    await expect(notice(page)).toHaveText('«Psixologiya (nusxa)» shabloni saqlandi.');

    // A built-in style copied; its sample is drawn.
    await openSection(page, 'uslublar');
    await page.locator('[data-uslub="doska"] [data-uslub-nusxa]').click();
    await expect(page.locator('input[name="nom"]')).toHaveValue('Doska nusxa');
    await expect(page.locator('select[name="chiziq"] option')).toHaveText(['Tekis', "Qo'lda chizilgan", "Bo'r", 'Marker', 'Yangiliklar', 'Ingichka']);
    await expect(page.locator('select[name="animatsiya"] option')).toHaveText(['Chizib chiqish', 'Yorishib chiqish', 'Puls', "Yo'q"]);
    const namuna = page.locator('[data-uslub-formasi] [data-uslub-namuna] canvas');
    await expect.poll(() => namuna.evaluate((c: HTMLCanvasElement) => {
      const d = c.getContext('2d')!.getImageData(0, 0, c.width, c.height).data;
      let lit = 0;
      for (let i = 0; i < d.length; i += 4 * 97) if (d[i] + d[i + 1] + d[i + 2] > 60) lit++;
      return lit;
    })).toBeGreaterThan(1000);
    await page.locator('[data-uslub-saqla]').click();
    await expect(notice(page)).toHaveText('«Doska nusxa» uslubi saqlandi.');

    // A character added; a built-in name is refused first.
    await openSection(page, 'qahramonlar');
    await page.locator('[data-personaj-yangi]').click();
    await page.locator('input[name="nom"]').fill('KO\'ZOYNAKLI');
    await page.locator('textarea[name="qulf"]').fill('a tall man in a green coat');
    await page.locator('[data-personaj-saqla]').click();
    await expect(page.locator('[data-kx-xato]')).toHaveText('Bu nomli qahramon allaqachon bor.');
    await page.locator('input[name="nom"]').fill('Anvar aka');
    await page.locator('[data-personaj-saqla]').click();
    await expect(notice(page)).toHaveText('«Anvar aka» saqlandi.');

    await page.reload();
    await openSection(page, 'qahramonlar');
    await expect(page.locator('[data-personaj^="o-"]')).toContainText('Anvar aka');
    await expect(page.locator('[data-personaj^="o-"]')).toContainText('P-anvar-aka-ref');
    await openSection(page, 'uslublar');
    await expect(page.locator('[data-uslub^="o-"]')).toContainText('Doska nusxa');
    await openSection(page, 'shablonlar');
    const copied = page.locator('[data-shablon^="o-"]');
    await expect(copied).toContainText('Mening psixologiya shablonim');
    const templateId = await copied.getAttribute('data-shablon');
    await openSection(page, 'kanallar');
    await expect(page.locator('[data-kanal="Mening kanalim"]')).toBeVisible();

    // The channel takes the copied template; deleting the template moves the channel back.
    await page.locator('[data-kanal="Mening kanalim"] [data-kanal-tahrir]').click();
    await expect(page.locator('[data-logo-rasm]')).toBeVisible();
    await page.locator('select[name="shablon"]').selectOption(templateId!);
    await page.locator('[data-kanal-saqla]').click();
    await expect(notice(page)).toHaveText('«Mening kanalim» kanali saqlandi.');
    await openSection(page, 'shablonlar');
    await expect(page.locator('[data-shablon^="o-"]')).toContainText('Ishlatadi: Mening kanalim');
    await page.locator('[data-shablon^="o-"] [data-shablon-ochir]').click();
    await expect(notice(page)).toHaveText('Shablon o\'chirildi. Uni ishlatgan kanallar endi «Psixologiya» shablonida: Mening kanalim.');
    await expect(page.locator('[data-shablon^="o-"]')).toHaveCount(0);
    const keyin = JSON.parse(await readFile(path.join(lumivar.dataDir, 'kanallar.json'), 'utf8'));
    expect(keyin.kanallar.map((k: { shablon: string }) => k.shablon)).toEqual(['psixologiya']);
  });
});

test.describe('a newer channels document', () => {
  const kanallarMatni = JSON.stringify({ versiya: 5, kanallar: [{ id: 'k-1', nom: 'Kelajak', shablon: 'o-abc-123456' }] });
  const shablonlarMatni = JSON.stringify({ versiya: 2, shablonlar: [{ id: 'o-abc-123456', nom: 'Eski', systemPrompt: 'x' }] });
  test.use({
    lumivarOptions: {
      ...quietServices,
      prepare: async ({ dataDir }) => {
        await mkdir(dataDir, { recursive: true });
        await writeFile(path.join(dataDir, 'kanallar.json'), kanallarMatni);
        await writeFile(path.join(dataDir, 'shablonlar.json'), shablonlarMatni);
      },
    },
  });

  test('refuses to delete a template and leaves both documents as they were', async ({ lumivar, page }) => {
    await openReturning(page, lumivar.manzil, { 'zentovira:rejim': 'toliq' });
    await openSection(page, 'kanallar');
    await expect(page.locator('[data-hujjat-holati]')).toHaveText('Kanallar fayli dasturning yangiroq versiyasida yozilgan. Dasturni yangilang.');
    await expect(page.locator('[data-kanal-yangi]')).toHaveCount(0);
    await openSection(page, 'shablonlar');
    await page.locator('[data-shablon="o-abc-123456"] [data-shablon-ochir]').click();
    await expect(notice(page)).toHaveText('Kanallar fayli dasturning yangiroq versiyasida yozilgan. Dasturni yangilang.');
    await expect(page.locator('[data-shablon="o-abc-123456"]')).toBeVisible();
    expect(await readFile(path.join(lumivar.dataDir, 'kanallar.json'), 'utf8')).toBe(kanallarMatni);
    expect(await readFile(path.join(lumivar.dataDir, 'shablonlar.json'), 'utf8')).toBe(shablonlarMatni);
  });
});

test.describe('the channels screen open in two pages', () => {
  test.use({ lumivarOptions: quietServices });

  test('each page makes a channel: both stay in kanallar.json and both pages show both', async ({ lumivar, page }) => {
    const ikkinchi = await page.context().newPage();
    for (const p of [page, ikkinchi]) {
      await openReturning(p, lumivar.manzil, { 'zentovira:rejim': 'toliq' });
      await openSection(p, 'kanallar');
    }
    for (const [p, nom] of [[page, 'Tarix kanali'], [ikkinchi, 'Fan kanali']] as const) {
      await p.locator('[data-kanal-yangi]').click();
      await p.locator('input[name="nom"]').fill(nom);
      await p.locator('[data-kanal-saqla]').click();
      await expect(notice(p)).toHaveText(`«${nom}» kanali saqlandi.`);
    }
    const kanallar = JSON.parse(await readFile(path.join(lumivar.dataDir, 'kanallar.json'), 'utf8'));
    expect(kanallar.kanallar.map((k: { nom: string }) => k.nom).sort()).toEqual(['Fan kanali', 'Tarix kanali']);
    // The first page shows the second page's channel without being opened again.
    for (const p of [page, ikkinchi]) await expect(p.locator('[data-kanal]')).toHaveText([/Tarix kanali/, /Fan kanali/]);
    await page.screenshot({ path: test.info().outputPath('kanallar-ikki-sahifa.png') });
    await ikkinchi.close();
  });
});

test.describe('a full character list', () => {
  // Two hundred own characters, as the program writes them.
  const personajlar = Array.from({ length: 200 }, (_, i) => {
    const n = String(i + 1).padStart(3, '0');
    return { id: `o-m0abc${n}-x${n}`, nom: `Qahramon ${n}`, rol: '', tur: 'cartoon', qulf: `a person in coat number ${n}`, referensNomi: `P-qahramon-${n}-ref` };
  });
  test.use({
    lumivarOptions: {
      ...quietServices,
      prepare: async ({ dataDir }) => {
        await mkdir(dataDir, { recursive: true });
        await writeFile(path.join(dataDir, 'personajlar.json'), JSON.stringify({ versiya: 1, personajlar }));
      },
    },
  });

  test('refuses the 201st character before anything says it was saved, and keeps the 200 after a reload', async ({ lumivar, page }) => {
    await openReturning(page, lumivar.manzil, { 'zentovira:rejim': 'toliq' });
    await openSection(page, 'qahramonlar');
    const own = page.locator('[data-personaj^="o-"]');
    await expect(own).toHaveCount(200);
    await page.locator('[data-personaj-yangi]').click();
    await page.locator('input[name="nom"]').fill('Dilnoza');
    await page.locator('textarea[name="qulf"]').fill('a young woman in a blue scarf');
    await page.locator('[data-personaj-saqla]').click();
    await expect(page.locator('[data-kx-xato]')).toHaveText(
      "Qahramonlar ro'yxati to'la: o'zingizning qahramonlaringiz 200 tadan oshmaydi. Yangisini saqlash uchun birortasini o'chiring.",
    );
    await expect(notice(page)).toHaveCount(0);
    const stored = JSON.parse(await readFile(path.join(lumivar.dataDir, 'personajlar.json'), 'utf8'));
    expect(stored.personajlar.map((c: { nom: string }) => c.nom)).toEqual(personajlar.map((c) => c.nom));

    // The refused entry comes back in its form after a reload, marked as not saved, and is never written.
    await page.reload();
    await openSection(page, 'qahramonlar');
    await expect(page.locator('[data-saqlanmagan]')).toBeVisible();
    await expect(page.locator('input[name="nom"]')).toHaveValue('Dilnoza');
    await page.getByRole('button', { name: 'Bekor qilish' }).click();
    await expect(own).toHaveCount(200);
    await expect(own.filter({ hasText: 'Dilnoza' })).toHaveCount(0);
    const after = JSON.parse(await readFile(path.join(lumivar.dataDir, 'personajlar.json'), 'utf8'));
    expect(after.personajlar.map((c: { nom: string }) => c.nom)).toEqual(personajlar.map((c) => c.nom));
  });
});
