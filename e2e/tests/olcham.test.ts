// A size-comparison video from the app shell: the wizard creates the project, the studio takes five
// objects by hand, reports the unsorted list and the missing sizes, sorts and confirms them, and the
// document is stored in the project; the studio opens again from the project's card.
import type http from 'node:http';
import { readFile, readdir } from 'node:fs/promises';
import path from 'node:path';
import { expect, startLumivar, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';
import { takeKeyringLock, releaseKeyringLock } from './kalitOmbori';
import { startLoopbackFake } from './soxtaServer';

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

test('the wizard starts the AI list and its check; a proposed size is applied with one click', async ({ page }, info) => {
  test.setTimeout(120_000);
  const prompts: string[] = [];
  const fake = await startLoopbackFake((req: http.IncomingMessage, res: http.ServerResponse) => {
    let body = '';
    req.setEncoding('utf8').on('data', (s: string) => (body += s));
    req.on('end', () => {
      res.setHeader('Content-Type', 'application/json');
      if (req.url !== '/v1beta/interactions') return void res.writeHead(404).end('{}');
      prompts.push(body);
      const checking = body.includes('strict fact-checker');
      const text = checking
        ? JSON.stringify({ summary: 'Bitta xato', issues: [{ id: 'o3', type: 'fact', severity: 'minor', problem: "Sherning bo'yi 1,2 m atrofida.", fix: '1.2', quote: '2 m', size_m: 1.2 }] })
        : JSON.stringify({
            title: 'Chumolidan *jirafagacha*',
            outro: 'Qaysi biri sizni hayratga soldi?',
            items: aiObjects.map(([name, size_m, note]) => ({ name, size_m, measure: 'height', source: 'real', note, picture: `A ${name} standing` })),
          });
      res.end(JSON.stringify({ status: 'completed', steps: [{ type: 'model_output', content: [{ type: 'text', text }] }] }));
    });
  });
  await takeKeyringLock();
  const program = await startLumivar({ env: { ...quietServices.env, LUMIVAR_URL_GEMINI: fake.origin } });
  try {
    const soni = (await program.invoke('kalitlar_soni', { xizmat: 'gemini' })).body as number;
    for (let i = 0; i < soni; i++) await program.invoke('kalit_ochir_n', { xizmat: 'gemini', n: 0 });
    expect((await program.invoke('kalit_saqla', { xizmat: 'gemini', qiymat: 'AIzaSy-olcham-sinovi-1234' })).status).toBe(200);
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
  } finally {
    await program.stop();
    await fake.close();
    await releaseKeyringLock().catch(() => {});
  }
});

const aiObjects: [string, number, string][] = [
  ['Chumoli', 0.005, 'Chumoli atigi besh millimetr.'],
  ['Mushuk', 0.25, "Mushukning bo'yi yigirma besh santimetr."],
  ['Sher', 2, "Sherning bo'yi ikki metr."],
  ['Fil', 3.3, "Filning bo'yi uch metrdan oshadi."],
  ['Jirafa', 5.5, "Jirafaning bo'yi besh yarim metr."],
];
