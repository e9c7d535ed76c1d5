// A size-comparison video from the app shell: the wizard creates the project, the studio takes five
// objects by hand, reports the unsorted list and the missing sizes, sorts and confirms them, and the
// document is stored in the project; the studio opens again from the project's card.
import { mkdir, readFile, readdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, startLumivar, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';
import { startWithGeminiKey, stopWithGeminiKey } from './kalitOmbori';
import { startFakeGemini } from './soxtaServer';
import { decodedPixels, probe } from './eksportSahifa';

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

test('the wizard starts the AI list and its check, a size is applied, and the scene goes to the editor and an MP4', async ({ page }, info) => {
  test.setTimeout(360_000);
  const prompts: string[] = [];
  const fake = await startFakeGemini(({ body }) => {
    prompts.push(body);
    return body.includes('strict fact-checker')
      ? JSON.stringify({ summary: 'Bitta xato', issues: [{ id: 'o3', type: 'fact', severity: 'minor', problem: "Sherning bo'yi 1,2 m atrofida.", fix: '1.2', quote: '2 m', size_m: 1.2 }] })
      : JSON.stringify({
          title: 'Chumolidan *jirafagacha*',
          outro: 'Qaysi biri sizni hayratga soldi?',
          items: aiObjects.map(([name, size_m, note]) => ({ name, size_m, measure: 'height', source: 'real', note, picture: `A ${name} standing` })),
        });
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-olcham-sinovi-1234');
  try {
    await openReturning(page, program.manzil);

    await page.locator('[data-olcham-usul]').click();
    const wizard = page.getByRole('dialog', { name: "O'lcham taqqoslash videosi" });
    await wizard.locator('[data-tur="hayvon"]').click();
    await wizard.locator('[data-mavzu]').fill('Chumolidan jirafagacha');
    await wizard.locator('[data-soni="10"]').click();
    await wizard.locator('[data-olcham-boshla]').click();

    // The list is written and checked at once; the check marks the lion's size.
    const studio = page.locator('[data-olcham-studio]');
    await expect(studio.locator('[data-obyekt]')).toHaveCount(5, { timeout: 30_000 });
    await expect(studio.locator('[data-olcham-xabar]')).toContainText('Tayyor: 5 ta obyekt.', { timeout: 30_000 });
    expect(prompts).toHaveLength(2);
    expect(prompts[0]).toContain('List 10 objects for one YouTube size comparison video');
    const lion = studio.locator('[data-obyekt="O03"]');
    await expect(lion.locator('[data-kod="fakt"]')).toContainText("Sherning bo'yi 1,2 m atrofida.");
    await page.screenshot({ path: info.outputPath('olcham-ai.png'), fullPage: true });
    await lion.getByRole('button', { name: "1,2 m ni qo'llash" }).click();
    await expect(lion.locator('[data-kod="fakt"]')).toHaveCount(0);
    await expect(lion.locator('[data-tasdiq]')).toBeChecked();
    await expect(studio.locator('[data-ai-tuzat]')).toHaveCount(0);

    // A second check asks only once more and reports nothing new for the fixed object.
    await studio.locator('[data-ai-tekshir]').click();
    await expect.poll(() => prompts.length).toBe(3);
    await expect(studio.locator('[data-ai-holat]')).toHaveCount(0, { timeout: 20_000 });
    await studio.locator('[data-hammasini-tasdiqla]').click();
    await expect(studio.locator('[data-olcham-hisob]')).toContainText('videoga kiradi: 5 / 5');

    // Two objects get cut-out pictures; the scene card lays them onto the timeline.
    await studio.getByRole('button', { name: 'Loyihalarga qaytish' }).click();
    const root = path.join(program.home, 'Downloads', 'Lumivar');
    const papka = path.join(root, (await readdir(root))[0]!);
    const docPath = path.join(papka, 'aqlli', 'olcham.json');
    await expect.poll(async () => (JSON.parse(await readFile(docPath, 'utf8')) as { obyektlar: { tasdiq: boolean }[] }).obyektlar.every((o) => o.tasdiq)).toBe(true);
    await mkdir(path.join(papka, 'olcham'), { recursive: true });
    const doc = JSON.parse(await readFile(docPath, 'utf8')) as { sozlama: Record<string, unknown>; obyektlar: { id: string; kesik?: unknown }[] };
    for (const o of doc.obyektlar.filter((x) => x.id === 'O04' || x.id === 'O05')) {
      const scene = `s00${o.id.slice(2)}`;
      await writeFile(path.join(papka, 'olcham', `${scene}.png`), Buffer.from(cutout, 'base64'));
      o.kesik = { manba: `${scene.toUpperCase()}.png`, sezgirlik: 40, ichki: true, en: 30, boy: 40, soya: false };
    }
    doc.sozlama.turish = 1500;
    doc.sozlama.chizgich = true;
    await writeFile(docPath, JSON.stringify(doc, null, 2));
    await page.locator('[data-olcham-studiya] button').click();
    const scene = page.locator('[data-olcham-studio] [data-karta="sahna"]');
    await expect(scene.locator('[data-sahna-hisob]')).toContainText('Sahnaga kiradi: 2 / 5 obyekt');
    await scene.locator('[data-yig]').click();
    await expect(scene.locator('[data-sahna-xabar]')).toContainText("Sahna yig'ildi: 2 ta obyekt", { timeout: 20_000 });
    const loyiha = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: { element: string | null; sozlama: Record<string, unknown> }[] };
    expect(loyiha.kliplar.filter((k) => k.sozlama.olchamObyekt)).toHaveLength(2);
    expect(loyiha.kliplar.map((k) => k.element).filter(Boolean).sort()).toEqual(['olcham-chizgich', 'olcham-fon', 'olcham-sarlavha', 'olcham-sarlavha', 'olcham-yorliq']);
    await page.screenshot({ path: info.outputPath('olcham-sahna.png'), fullPage: true });

    // The editor opens on the montage; a frame mid-travel, then the MP4.
    await scene.locator('[data-montaj-och]').click();
    const canvas = page.locator('canvas[data-prevyu]');
    await expect(canvas).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });
    await page.screenshot({ path: info.outputPath('olcham-montaj-0.png') });
    const mark = (await page.getByText('0:05', { exact: true }).first().boundingBox())!;
    await page.mouse.click(mark.x + 2, mark.y + mark.height / 2);
    await expect(page.locator('[data-pleyhed-vaqt]')).not.toHaveText('0:00');
    await expect(canvas).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });
    await page.screenshot({ path: info.outputPath('olcham-montaj.png') });
    await page.locator('[data-eksport-och]').click();
    const dialog = page.getByRole('dialog', { name: 'Videoni eksport qilish' });
    await dialog.locator('[data-eksport="olcham"]').selectOption('720p');
    await dialog.locator('[data-eksport="fps"]').selectOption('30');
    await expect(dialog.locator('[data-eksport="vaqt"]')).toHaveText(/^Taxminiy vaqt: ~|^Tezlikni oldindan/, { timeout: 60_000 });
    await dialog.getByRole('button', { name: 'Eksportni boshlash' }).click();
    await expect(dialog.locator('[data-eksport="tayyor"]')).toHaveText(/^Tayyor: .*\.mp4$/, { timeout: 180_000 });
    const fayl = ((await dialog.locator('[data-eksport="tayyor"]').textContent()) ?? '').replace(/^Tayyor: /, '');
    const { video, duration } = probe(fayl);
    expect(video).toMatchObject({ codec_name: 'h264', width: 1280, height: 720 });
    const stored = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: { boshlanish: number; davomiylik: number; element: string | null }[] };
    const end = Math.max(...stored.kliplar.filter((k) => k.element === 'olcham-fon').map((k) => k.boshlanish + k.davomiylik)) / 1000;
    expect(Math.abs(duration - end)).toBeLessThan(0.1);
    // The first frame shows the sky above the ground and the grey ground below it.
    const [sky, ground] = decodedPixels(fayl, 0.05, 1280, [[900, 60], [900, 700]]);
    expect(sky![2]).toBeGreaterThan(sky![0]! + 60);
    expect(Math.abs(ground![0]! - ground![2]!)).toBeLessThan(40);
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});

const aiObjects: [string, number, string][] = [
  ['Chumoli', 0.005, 'Chumoli atigi besh millimetr.'],
  ['Mushuk', 0.25, "Mushukning bo'yi yigirma besh santimetr."],
  ['Sher', 2, "Sherning bo'yi ikki metr."],
  ['Fil', 3.3, "Filning bo'yi uch metrdan oshadi."],
  ['Jirafa', 5.5, "Jirafaning bo'yi besh yarim metr."],
];

/** A 30×40 orange creature on transparency. */
const cutout =
  'iVBORw0KGgoAAAANSUhEUgAAAB4AAAAoCAYAAADpE0oSAAAAdUlEQVR42u3Y0Q2AMAiE4c7lik7mVLqAGtpy/NEeCc/fCwkcrX2xjn07S7GnRlAZHkElOAL3oGn4CDqNz6DDeAbajWeiYVyBhnAEVqKv+FpwBXqLGzYsgStRFPdwGf7XovA+XvTYQ+9qNEmg2QlNi2g+Vv1ALrZxGkJu8750AAAAAElFTkSuQmCC';
