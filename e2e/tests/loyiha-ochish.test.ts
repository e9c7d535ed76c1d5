// Opening a prompt package and importing a ZIP of pictures through the real dialogs (answered from the
// dialog-answer file), and the topics gallery with a used topic, against the headless program.
import { execFileSync } from 'node:child_process';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, startLumivar, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';
import { streamedMp3 } from './tovush';

const shots = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results/loyiha-ochish-ekran');

const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==',
  'base64',
);

test('a prompt package opens as a project and a ZIP of pictures lands in its folder', async ({ page }) => {
  const lumivar = await startLumivar({
    ...quietServices,
    prepare: async ({ home }) => {
      const paket = path.join(home, 'paketlar', 'Stickman Tarix');
      await mkdir(path.join(paket, 'rasm'), { recursive: true });
      await writeFile(
        path.join(paket, 'montaj.csv'),
        'id,bob,tur,davomiylik_s,fayl,narration,caption\nS001,Kirish,still,4,rasm/S001.png,Salom,Bosh\nS002,Oxiri,still,3,rasm/S002.png,Xayr,\n',
      );
      await writeFile(path.join(paket, 'boblar.txt'), '0:00 Kirish\n0:04 Oxiri\n');
      await writeFile(path.join(paket, 'rasm', 'S001.txt'), 'A man on a hill');
      await writeFile(path.join(paket, 'rasm', 'S002.txt'), 'A house at night');
      const ichi = path.join(home, 'zip-ichi');
      await mkdir(path.join(ichi, 'rasmlar'), { recursive: true });
      await writeFile(path.join(ichi, 'rasmlar', 'S001.png'), PNG);
      await writeFile(path.join(ichi, 'rasmlar', 'S002.png'), PNG);
      await writeFile(path.join(ichi, 'eslatma.txt'), 'not media');
      execFileSync('zip', ['-qr', path.join(home, 'rasmlar.zip'), 'rasmlar', 'eslatma.txt'], { cwd: ichi });
    },
  });
  try {
    const paket = path.join(lumivar.home, 'paketlar', 'Stickman Tarix');
    const loyiha = path.join(lumivar.home, 'Downloads', 'Lumivar', 'stickman-tarix');
    await lumivar.addDialogAnswers(paket, [path.join(lumivar.home, 'rasmlar.zip')]);
    await openReturning(page, lumivar.manzil);

    await page.locator('[data-stickman-och]').click();
    const karta = page.locator('[data-ochilgan-loyiha]');
    await expect(karta.locator('h2')).toHaveText('Stickman Tarix');
    await expect(karta).toHaveAttribute('data-ochilgan-loyiha', loyiha);
    await expect(karta.locator('[data-xabar]')).toHaveText(["promptlar.txt yozildi: uni Flow yordamchisi'da ochish mumkin."]);
    await expect(karta.locator('[data-sahnalar]')).toHaveText('2');
    await expect(karta.locator('[data-rasmlar]')).toHaveText('0 / 2');
    await expect(karta).toContainText(`Stickman paketi (faqat o'qiladi): ${paket}`);
    expect(await readFile(path.join(loyiha, 'promptlar.txt'), 'utf8')).toBe(
      '#TIZMOR 1\n#loyiha: Stickman Tarix\n#nisbat: 16:9\n\n[S001]\nA man on a hill\n\n[S002]\nA house at night\n',
    );
    await page.screenshot({ path: path.join(shots, 'paket-ochildi.png'), fullPage: true });

    await karta.locator('[data-media-qosh]').click();
    await expect(karta.locator('[data-xabar]')).toHaveText(["ZIP ochildi: 2 ta rasm, 0 ta video, 0 ta ovoz, 1 ta fayl o'tkazib yuborildi."]);
    await expect(karta.locator('[data-rasmlar]')).toHaveText('2 / 2');
    expect((await readFile(path.join(loyiha, 'rasm', 'S001.png'))).equals(PNG)).toBe(true);
    await page.screenshot({ path: path.join(shots, 'zip-ochildi.png'), fullPage: true });

    const songgilar = (await lumivar.invoke('songgilar_oqi')).body as { loyihalar: Array<{ yol: string; nom: string }> };
    expect(songgilar.loyihalar.map((l) => [l.yol, l.nom])).toEqual([[loyiha, 'Stickman Tarix']]);
  } finally {
    await lumivar.stop();
  }
});

test("a package project's cards show the package's picture, and a sound added on the card keeps its length", async ({ page }) => {
  const lumivar = await startLumivar({
    ...quietServices,
    prepare: async ({ home }) => {
      const paket = path.join(home, 'paketlar', 'Qal\'a');
      await mkdir(path.join(paket, 'rasm'), { recursive: true });
      await writeFile(path.join(paket, 'montaj.csv'), 'id,bob,tur,davomiylik_s,fayl,narration,caption\nS001,Kirish,still,4,rasm/S001.png,Salom,\n');
      await writeFile(path.join(paket, 'rasm', 'S001.png'), PNG);
      await writeFile(path.join(home, 'hikoya.mp3'), streamedMp3(20));
    },
  });
  try {
    const loyiha = path.join(lumivar.home, 'Downloads', 'Lumivar', 'qala');
    await lumivar.addDialogAnswers(path.join(lumivar.home, 'paketlar', 'Qal\'a'), [path.join(lumivar.home, 'hikoya.mp3')]);
    await openReturning(page, lumivar.manzil);

    await page.locator('[data-stickman-och]').click();
    const karta = page.locator('[data-ochilgan-loyiha]');
    await expect(karta).toHaveAttribute('data-ochilgan-loyiha', loyiha);
    await karta.locator('[data-media-qosh]').click();
    const ovoz = async () => {
      const l = JSON.parse(await readFile(path.join(loyiha, 'loyiha.json'), 'utf8')) as { media: Array<{ yol: string; uzunlik: number | null }> };
      return l.media.find((m) => m.yol.endsWith('hikoya.mp3'))?.uzunlik ?? null;
    };
    await expect.poll(ovoz).not.toBeNull();
    expect(Math.abs((await ovoz())! - 20000)).toBeLessThan(300);

    // Back home, the last project's card and its recent card draw the picture from the package folder.
    await karta.locator('[data-orqaga]').click();
    await expect(page.locator('[data-muqova]')).toHaveCount(2);
    await page.screenshot({ path: path.join(shots, 'paket-muqova.png'), fullPage: true });
  } finally {
    await lumivar.stop();
  }
});

test('the topics gallery shows its categories and marks a used topic', async ({ page }) => {
  const lumivar = await startLumivar({
    ...quietServices,
    prepare: async ({ dataDir }) => {
      await mkdir(dataDir, { recursive: true });
      await writeFile(
        path.join(dataDir, 'mavzular.json'),
        JSON.stringify({
          versiya: 1,
          oz: [],
          tarix: [{ kanalId: null, mavzu: 'Temur davri', sarlavha: '', katalogId: 'tar-01', loyiha: '/ish/temur-davri', sana: '2026-12-01T10:00:00.000Z' }],
          quiz: [],
        }),
      );
    },
  });
  try {
    await openReturning(page, lumivar.manzil, { 'zentovira:rejim': 'toliq' });
    await page.locator('aside [data-nav="mavzular"]').click();
    const tabs = page.locator('[data-mavzular] [role="tab"]');
    await expect(tabs).toHaveCount(13);
    await expect(tabs.first()).toHaveText('Hammasi 153');
    await expect(page.locator('[data-mavzu-id]')).toHaveCount(153);
    await expect(page.locator('[data-mavzu-id="tar-01"]')).toHaveCount(0);

    await page.locator('[data-yashir]').uncheck();
    const used = page.locator('[data-mavzu-id="tar-01"]');
    await expect(used).toContainText('Ishlatilgan: temur-davri');
    await page.locator('[data-toifa="tarix"]').click();
    await expect(page.locator('[data-mavzu-id]')).toHaveCount(17);
    await page.screenshot({ path: path.join(shots, 'mavzular.png'), fullPage: false });

    await page.locator('[data-mavzular] select').nth(1).selectOption('sirli');
    await page.locator('[role="tab"]').first().click();
    await expect(page.locator('[data-mavzu-id]').first()).toHaveAttribute('data-mavzu-id', /^sir-/);
    await page.screenshot({ path: path.join(shots, 'mavzular-sirli.png'), fullPage: false });
  } finally {
    await lumivar.stop();
  }
});
