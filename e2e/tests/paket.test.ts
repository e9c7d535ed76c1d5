// A project packed through "Loyihani paketlash" (with a stopped first try) on one computer and opened
// through "Paketni ochish" on another: every file arrives, paths point into the new folder, the
// channel with its logo, the template, the style and the character are restored, and the project
// opens in the montage editor.
import { randomBytes } from 'node:crypto';
import { copyFile, mkdir, mkdtemp, open, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, startLumivar, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';

const shots = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results/paket-ekran');

const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==',
  'base64',
);

async function filesBelow(papka: string, olinsinmi: (nom: string) => boolean = () => true): Promise<Map<string, Buffer>> {
  const out = new Map<string, Buffer>();
  for (const e of await readdir(papka, { recursive: true, withFileTypes: true })) {
    const yol = path.join(e.parentPath, e.name);
    if (e.isFile() && olinsinmi(path.relative(papka, yol))) {
      out.set(path.relative(papka, yol), await readFile(yol));
    }
  }
  return out;
}

test('a project is packed through the dialog and opens on another computer with its library items', async ({ page }) => {
  test.setTimeout(180_000);
  let loyiha = '';
  let musiqa = '';
  const birinchi = await startLumivar({
    ...quietServices,
    prepare: async ({ home, dataDir }) => {
      loyiha = path.join(home, 'Ish', 'Tarix');
      musiqa = path.join(home, 'Musiqa', 'fon.mp3');
      const logo = path.join(home, 'logo.png');
      await mkdir(path.join(loyiha, 'rasm'), { recursive: true });
      await mkdir(path.join(loyiha, 'ssenariy'), { recursive: true });
      await mkdir(path.join(loyiha, 'eksport'), { recursive: true });
      await mkdir(path.dirname(musiqa), { recursive: true });
      await mkdir(dataDir, { recursive: true });
      await writeFile(path.join(loyiha, 'rasm', 'S001.png'), PNG);
      await writeFile(musiqa, randomBytes(3000));
      await writeFile(logo, PNG);
      // A large, incompressible work file in the export folder: packing it takes long enough to stop
      // (seconds of deflating, even on a quiet machine).
      const jurnal = await open(path.join(loyiha, 'eksport', 'jurnal.bin'), 'w');
      const blok = randomBytes(64 << 20);
      for (let i = 0; i < 16; i++) await jurnal.write(blok);
      await jurnal.close();
      await writeFile(
        path.join(loyiha, 'loyiha.json'),
        JSON.stringify({
          versiya: 13,
          nom: 'Tarix',
          kanalId: 'k-tarix',
          nisbat: '16:9',
          sahnalar: [{ id: 'S001', davomiylik: 3000, fayl: path.join(loyiha, 'rasm', 'S001.png') }],
          yolaklar: [{ id: 'y-ovoz', tur: 'ovoz', nom: 'Ovoz' }],
          kliplar: [{ id: 'k1', yolakId: 'y-ovoz', turi: 'ovoz', boshlanish: 0, davomiylik: 3000, manba: { tur: 'fayl', yol: musiqa } }],
          keyingiId: 2,
        }),
      );
      await writeFile(
        path.join(loyiha, 'ssenariy', 'ish.json'),
        JSON.stringify({ versiya: 3, sozlama: { shablon: 'o-shablon' }, qahramonlar: [{ personajId: 'o-ali' }] }),
      );
      const yoz = (nom: string, v: unknown) => writeFile(path.join(dataDir, nom), JSON.stringify(v));
      await yoz('kanallar.json', {
        versiya: 4,
        kanallar: [{ id: 'k-tarix', nom: 'Tarix kanali', shablon: 'o-shablon', montaj: 'o-uslub', suvTur: 'logo', suvLogo: logo }],
      });
      await yoz('shablonlar.json', { versiya: 2, shablonlar: [{ id: 'o-shablon', nom: 'Mening shablonim' }] });
      await yoz('uslublar.json', { versiya: 1, uslublar: [{ id: 'o-uslub', nom: 'Mening uslubim', asos: 'marker' }] });
      await yoz('personajlar.json', { versiya: 1, personajlar: [{ id: 'o-ali', nom: 'Ali' }] });
    },
  });
  const paket = path.join(birinchi.home, 'paketlar', 'Tarix.lumpak');
  const tashish = await mkdtemp(path.join(tmpdir(), 'lumivar-paket-'));
  const asl = new Map<string, Buffer>();
  try {
    await mkdir(path.dirname(paket), { recursive: true });
    await birinchi.addDialogAnswers(loyiha, paket, paket);
    await openReturning(page, birinchi.manzil);
    await page.locator('[data-papka-och]').click();
    const karta = page.locator('[data-ochilgan-loyiha]');
    await expect(karta).toHaveAttribute('data-ochilgan-loyiha', loyiha);
    await karta.locator('[data-boshqa-amallar]').click();
    await karta.locator('[data-paketla]').click();

    const oyna = page.locator('[data-paket-eksport]');
    await expect(oyna).toHaveAttribute('data-paket-eksport', 'tayyor');
    await expect(oyna.locator('[data-pk="loyiha"]')).toHaveText('3 fayl, 0.0 MB');
    await expect(oyna.locator('[data-pk="tashqi"]')).toHaveText('1');
    await expect(oyna.locator('[data-pk="global"]')).toHaveText("kanal, logo, o'z shabloni, o'z uslubi, 1 ta personaj");

    await oyna.locator('[data-pk="eksport"]').check();
    await expect(oyna.locator('[data-pk="loyiha"]')).toHaveText('4 fayl, 1024 MB');
    await expect(oyna.locator('[data-pk="jami"]')).toHaveText('~1024 MB');
    await page.screenshot({ path: path.join(shots, 'paketlash.png') });

    await oyna.locator('[data-pk="boshla"]').click();
    await expect(oyna.locator('[role="progressbar"]')).toBeVisible();
    // The stop goes out once the writer is under way, so it cannot arrive before the writer starts.
    await expect(oyna.locator('[role="progressbar"]')).not.toHaveAttribute('aria-valuenow', '0');
    await expect(oyna.locator('[data-pk="eksport"]')).toBeDisabled();
    await expect(page.locator('[data-oyna-yop]')).toHaveCount(0);
    await page.screenshot({ path: path.join(shots, 'paketlash-yozilmoqda.png') });
    await oyna.locator('[data-pk="toxtat"]').click();
    await expect(oyna.locator('[data-pk="xato"]')).toHaveText("To'xtatildi.");
    await expect(oyna).toHaveAttribute('data-paket-eksport', 'tayyor');
    expect(await readdir(path.dirname(paket))).toEqual([]);

    await oyna.locator('[data-pk="eksport"]').uncheck();
    await expect(oyna.locator('[data-pk="loyiha"]')).toHaveText('3 fayl, 0.0 MB');
    await oyna.locator('[data-pk="boshla"]').click();
    await expect(oyna.locator('[data-pk="bitdi"]')).toContainText(`Tayyor: ${paket} (`);
    await page.screenshot({ path: path.join(shots, 'paketlash-tayyor.png') });
    await copyFile(paket, path.join(tashish, 'Tarix.lumpak'));
    // Every file but the project document, whose paths the opening rewrites, arrives byte for byte.
    for (const [nom, baytlar] of await filesBelow(loyiha, (nom) => !nom.startsWith('eksport'))) if (nom !== 'loyiha.json') asl.set(nom, baytlar);
    asl.set('tashqi/001-fon.mp3', await readFile(musiqa));
  } finally {
    await birinchi.stop();
  }

  // Another computer: a fresh home with an empty library, whose characters a newer program wrote.
  const newerCharacters = JSON.stringify({ versiya: 2, personajlar: [] });
  const ikkinchi = await startLumivar({
    ...quietServices,
    prepare: async ({ home, dataDir }) => {
      await copyFile(path.join(tashish, 'Tarix.lumpak'), path.join(home, 'Tarix.lumpak'));
      await mkdir(dataDir, { recursive: true });
      await writeFile(path.join(dataDir, 'personajlar.json'), newerCharacters);
    },
  });
  try {
    const yangi = path.join(ikkinchi.home, 'Downloads', 'Lumivar', 'tarix');
    await ikkinchi.addDialogAnswers(path.join(ikkinchi.home, 'Tarix.lumpak'));
    await openReturning(page, ikkinchi.manzil);
    await page.locator('[data-paket-ochish]').click();
    const oyna = page.locator('[data-paket-import]');
    await expect(oyna).toHaveAttribute('data-paket-import', 'tayyor');
    await expect(oyna.locator('[data-po="nom"]')).toHaveText('Tarix');
    await expect(oyna.locator('[data-po="manzil"]')).toHaveText(yangi);
    await page.screenshot({ path: path.join(shots, 'paketni-ochish.png') });
    await oyna.locator('[data-po="och"]').click();

    const karta = page.locator('[data-ochilgan-loyiha]');
    await expect(karta).toHaveAttribute('data-ochilgan-loyiha', yangi);
    await expect(karta.locator('[data-xabar]')).toHaveText([
      'Paketdan ochildi: 5 fayl.',
      "Qo'shildi: kanal, o'z shabloni, montaj uslubi.",
      'Qahramonlar fayli dasturning yangiroq versiyasida yozilgan. Dasturni yangilang.',
      "API kalitlari paketda bo'lmaydi: kerak bo'lsa Sozlamalarda kiriting.",
    ]);
    await karta.scrollIntoViewIfNeeded();
    await page.screenshot({ path: path.join(shots, 'paketdan-ochildi.png') });

    const kelgan = await filesBelow(yangi);
    for (const [nom, baytlar] of asl) expect(kelgan.get(nom)?.equals(baytlar), nom).toBe(true);
    expect(kelgan.get('tashqi/logo.png')?.equals(PNG)).toBe(true);
    expect(kelgan.has('eksport/jurnal.bin')).toBe(false);

    const hujjat = JSON.parse(await readFile(path.join(yangi, 'loyiha.json'), 'utf8'));
    expect(hujjat.sahnalar[0].fayl).toBe(path.join(yangi, 'rasm', 'S001.png'));
    expect(hujjat.kliplar[0].manba.yol).toBe(path.join(yangi, 'tashqi', '001-fon.mp3'));

    const oqi = async (buyruq: string) => (await ikkinchi.invoke(buyruq)).body as Record<string, Array<Record<string, string>>>;
    const kanal = (await oqi('kanallar_oqi')).kanallar[0];
    expect([kanal.id, kanal.nom, kanal.suvTur]).toEqual(['k-tarix', 'Tarix kanali', 'logo']);
    expect((await readFile(kanal.suvLogo)).equals(PNG)).toBe(true);
    expect((await oqi('shablonlar_oqi')).shablonlar.map((s) => s.id)).toEqual(['o-shablon']);
    expect((await oqi('uslublar_oqi')).uslublar.map((s) => s.id)).toEqual(['o-uslub']);
    expect(await readFile(path.join(ikkinchi.dataDir, 'personajlar.json'), 'utf8')).toBe(newerCharacters);

    await karta.locator('[data-montaj-och]').click();
    await expect(page.locator('[data-montaj]')).toBeVisible();
    await expect(page.locator('[data-montaj]')).toContainText('Tarix');
    await page.screenshot({ path: path.join(shots, 'paket-montajda.png') });
  } finally {
    await ikkinchi.stop();
    await rm(tashish, { recursive: true, force: true });
  }
});
