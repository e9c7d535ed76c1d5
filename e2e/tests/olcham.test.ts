// A size-comparison video from the app shell: the wizard creates the project, the studio takes five
// objects by hand, reports the unsorted list and the missing sizes, sorts and confirms them, and the
// document is stored in the project; the studio opens again from the project's card.
import type { Locator, Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { readFile, readdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';
import { startWithGeminiKey, stopWithGeminiKey } from './kalitOmbori';
import { startFakeGemini } from './soxtaServer';
import { decodedPixels, exportFromEditor, probe } from './eksportSahifa';

const objects: [string, string, 'mm' | 'sm' | 'm' | 'km'][] = [
  ['Jirafa', '5.5', 'm'],
  ['Chumoli', '5', 'mm'],
  ['Mushuk', '25', 'sm'],
  ['Fil', '3.3', 'm'],
  ['Ot', '1.7', 'm'],
];

/** Opens the size-comparison wizard from the home page. */
async function openSizeWizard(page: Page, manzil: string): Promise<Locator> {
  await openReturning(page, manzil);
  await page.locator('[data-olcham-usul]').click();
  return page.getByRole('dialog', { name: "O'lcham taqqoslash videosi" });
}

/** The wizard set for ten animals from the ant to the giraffe. */
async function openAnimalsWizard(page: Page, manzil: string): Promise<Locator> {
  const wizard = await openSizeWizard(page, manzil);
  await wizard.locator('[data-tur="hayvon"]').click();
  await wizard.locator('[data-mavzu]').fill('Chumolidan jirafagacha');
  await wizard.locator('[data-soni="10"]').click();
  return wizard;
}

test.use({ lumivarOptions: quietServices });

test('a size-comparison list is written by hand, sorted, confirmed and stored', async ({ lumivar: program, page }, info) => {
  test.setTimeout(120_000);
  const wizard = await openAnimalsWizard(page, program.manzil);
  // The project goes into the default projects folder, which the wizard shows.
  await expect(wizard.locator('[data-joy]')).toHaveText(path.join(program.home, 'Downloads', 'Lumivar'));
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

  // Back to the projects home: the pending edit is written, and the project opens into its studio again.
  await studio.getByRole('button', { name: 'Loyihalarga qaytish' }).click();
  const root = path.join(program.home, 'Downloads', 'Lumivar');
  const papka = path.join(root, (await readdir(root))[0]!);
  await expect
    .poll(async () => {
      const doc = JSON.parse(await readFile(path.join(papka, 'aqlli', 'olcham.json'), 'utf8')) as { obyektlar: { nom: string; olcham: number; tasdiq: boolean }[] };
      return doc.obyektlar.map((o) => `${o.nom}:${o.olcham}:${o.tasdiq}`);
    })
    .toEqual(['Chumoli:0.005:true', 'Mushuk:0.25:true', 'Ot:1.7:true', 'Fil:3.3:true', 'Jirafa:5.5:true']);
  await expect(page.locator('[data-bosh-sahifa] [data-ochilgan-loyiha]')).toHaveCount(0);
  await page.locator(`[data-songgi="${papka}"]`).click();
  await expect(page.locator('[data-olcham-studio] [data-obyekt]')).toHaveCount(5);
});

test('a built-in topic starts the project with its objects in the chosen language', async ({ lumivar: program, page }, info) => {
  test.setTimeout(120_000);
  await page.setViewportSize({ width: 1366, height: 768 });
  const wizard = await openSizeWizard(page, program.manzil);
  await expect(wizard.locator('[data-tayyor="hayvonlar"]')).toContainText('13 ta · Chumoli → Jirafa');
  await wizard.locator('[data-tayyor="dengiz-yirtqichlari"]').click();
  await expect(wizard.locator('[data-mavzu]')).toHaveValue('Okean yirtqichlari: eng kichigidan eng kattasigacha');
  await wizard.locator('[data-til]').selectOption('en');
  await expect(wizard.locator('[data-mavzu]')).toHaveValue('Ocean predators from smallest to largest');
  // Languages are named in the UI's language.
  await expect(wizard.locator('[data-til] option:checked')).toHaveText('Inglizcha');
  await expect(wizard.locator('[data-tayyor-soni]')).toHaveText("Tayyor ro'yxat: 10 ta obyekt");
  // Each type card draws three objects of its list on the stage, over its gradient cover.
  await expect(wizard.locator('[data-tur-korinish="tayyor"]')).toHaveCount(6);
  await expect(wizard.locator('[data-tur="dengiz"]')).toHaveAttribute('aria-pressed', 'true');
  const stage = meanColour(await wizard.locator('[data-tur="hayvon"] canvas').screenshot());
  expect(stage[2]).toBeGreaterThan(stage[0]! + 20);
  await page.screenshot({ path: info.outputPath('olcham-usta.png') });
  await wizard.locator('[data-tur="maxluq"]').screenshot({ path: info.outputPath('olcham-tur-maxluq.png') });
  // Choosing it again clears it.
  await wizard.locator('[data-tayyor="dengiz-yirtqichlari"]').click();
  await expect(wizard.locator('[data-mavzu]')).toHaveValue('');
  await wizard.locator('[data-tayyor="hayvonlar"]').click();
  await expect(wizard.locator('[data-olcham-boshla]')).toHaveText('Loyihani yaratish');
  // The dialog's one action stays in sight while its long body scrolls.
  await expect(wizard.locator('[data-olcham-boshla]')).toBeInViewport({ ratio: 1 });
  await wizard.locator('[data-olcham-boshla]').click();

  const studio = page.locator('[data-olcham-studio]');
  await expect(studio.locator('[data-obyekt]')).toHaveCount(13);
  await expect(studio.locator('[data-obyekt="O01"] [data-nom]')).toHaveValue('Ant');
  await expect(studio.locator('[data-olcham-hisob]')).toContainText('videoga kiradi: 0 / 13');
  await expect(studio.locator('[data-ai-holat]')).toHaveCount(0);
});

test('the wizard starts the AI list and its check, a size is applied, and the scene goes to the editor and an MP4', async ({ page, context }, info) => {
  test.setTimeout(360_000);
  const prompts: string[] = [];
  const drawn: string[] = [];
  const fake = await startFakeGemini(({ body, json, images }) => {
    // Pictures: each object on the flat magenta background the prompt asks for.
    if (json.response_format?.type === 'image') {
      const name = /Subject: ([^.]+)\./.exec(body)?.[1] ?? '';
      drawn.push(name);
      return { type: 'image', mime_type: 'image/png', data: objectPicture(aiObjects.findIndex(([n]) => n === name)) };
    }
    // The image queue's look at a drawn picture.
    if (images > 0) return JSON.stringify({ ok: true, serious: [], fix: '' });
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
    const wizard = await openAnimalsWizard(page, program.manzil);
    await wizard.locator('[data-olcham-boshla]').click();

    // The list is written and checked at once; the check marks the lion's size.
    const studio = page.locator('[data-olcham-studio]');
    await expect(studio.locator('[data-obyekt]')).toHaveCount(5, { timeout: 30_000 });
    await expect(studio.locator('[data-olcham-xabar]')).toContainText('Tayyor: 5 ta obyekt.', { timeout: 30_000 });
    expect(prompts).toHaveLength(2);
    expect(prompts[0]).toContain('List 10 objects for one YouTube size comparison video');
    const lion = studio.locator('[data-obyekt="O03"]');
    await expect(lion.locator('[data-kod="fakt"]')).toContainText("Sherning bo'yi 1,2 m atrofida.");
    await expect(lion.locator('[data-kod="fakt"] [data-topdi]')).toHaveText('AI');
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

    // Prompts and scenes; the outside site's route is the first: promptlar.txt for the extension and
    // the assistant window, which files a picture downloaded for S001 into its scene.
    const pictures = studio.locator('[data-karta="rasmlar"]');
    await expect(studio.locator('[data-otish="sahna"]')).toHaveCount(0);
    await studio.locator('[data-otish="rasmlar"]').click();
    await expect(pictures).toBeInViewport();
    await pictures.locator('[data-rasm-yoz]').click();
    await expect(pictures.locator('[data-rasm-xabar]')).toHaveText("promptlar.txt yozildi (5 ta rasm) va loyiha sahnalari tayyor. Endi rasmlarni chizing.");
    const root = path.join(program.home, 'Downloads', 'Lumivar');
    const papka = path.join(root, (await readdir(root))[0]!);
    const queueFile = await readFile(path.join(papka, 'promptlar.txt'), 'utf8');
    expect(queueFile.split('\n').filter((l) => /^\[S00\d\]$/.test(l))).toEqual(['[S001]', '[S002]', '[S003]', '[S004]', '[S005]']);
    expect(queueFile).toContain('Subject: Chumoli. A Chumoli standing');
    const route = pictures.locator('[data-rasm-chizish]');
    await expect(route.locator('[data-rasm-usul="tizmor"]')).toHaveAttribute('aria-checked', 'true');
    await expect(route.locator('[data-rasm-hisob]')).toHaveText('0 / 5 sahnaning rasmi bor');
    await expect(route.locator('[data-flow-yol] code')).toHaveText(papka);
    await pictures.screenshot({ path: info.outputPath('olcham-flow.png') });
    await route.locator('[data-yordamchi-och]').click();
    const assistantPage = await context.newPage();
    await assistantPage.setViewportSize({ width: 380, height: 700 });
    await assistantPage.addInitScript(() => localStorage.setItem('fy.rejim', 'bittalab'));
    await assistantPage.goto(await program.windowAddress('yordamchi'));
    const assistant = assistantPage.locator('[data-yordamchi]');
    await expect(assistant.locator('[data-fy-qator]')).toHaveCount(5);
    await expect(assistant.locator('[data-joriy]')).toHaveAttribute('data-joriy', 'S001');
    await writeFile(path.join(program.home, 'Downloads', 'flow_chumoli.png'), Buffer.from(objectPicture(0), 'base64'));
    await expect(assistant.locator('[data-joriy]')).toHaveAttribute('data-joriy', 'S002', { timeout: 15_000 });
    expect(await readdir(path.join(papka, 'rasm'))).toEqual(['S001.png']);
    await assistantPage.screenshot({ path: info.outputPath('olcham-yordamchi.png') });
    await assistantPage.close();
    const cut = studio.locator('[data-karta="kesik"]');
    await expect(cut.locator('[data-kesik="O01"]')).toHaveAttribute('data-holat', 'kesilmagan', { timeout: 15_000 });
    await expect(route.locator('[data-rasm-hisob]')).toHaveText('1 / 5 sahnaning rasmi bor');

    // The program's own route draws the other four, then every background is cut away.
    await route.locator('[data-rasm-usul="dastur"]').click();
    await route.locator('[data-rasm-chiz]').click();
    const queue = page.locator('[data-rasm-navbat]');
    await expect(queue.locator('[data-holat="kutmoqda"]')).toHaveCount(4);
    await queue.locator('[data-boshla]').click();
    await expect(queue.locator('[data-holat="tayyor"]')).toHaveCount(4, { timeout: 60_000 });
    await page.locator('[data-oyna-yop]').click();
    expect(drawn.sort()).toEqual(aiObjects.slice(1).map(([n]) => n).sort());
    await expect(cut.locator('[data-holat="kesilmagan"]')).toHaveCount(5, { timeout: 15_000 });
    await expect(studio.locator('[data-karta="sahna"]')).toHaveCount(0);
    await cut.locator('[data-hammasini-kes]').click();
    await expect(cut.locator('[data-kesik-xabar]')).toHaveText('Fon olib tashlandi: 5 / 5.', { timeout: 30_000 });
    await expect(cut.locator('[data-holat="tayyor"]')).toHaveCount(5);
    await expect(cut.locator('[data-kesik="O05"] [data-kesik-rasm]')).toBeVisible();
    await page.screenshot({ path: info.outputPath('olcham-kesik.png'), fullPage: true });

    const docPath = path.join(papka, 'aqlli', 'olcham.json');
    await expect
      .poll(async () => (JSON.parse(await readFile(docPath, 'utf8')) as { obyektlar: { kesik?: { manba: string; en: number; boy: number } }[] }).obyektlar.map((o) => o.kesik && [o.kesik.manba, o.kesik.en, o.kesik.boy]))
      .toEqual(aiObjects.map((_, i) => [`S00${i + 1}.png`, ...pictureBox(i).crop]));
    expect((await readdir(path.join(papka, 'olcham'))).sort()).toEqual(['1', '2', '3', '4', '5'].flatMap((n) => [`s00${n}-soya.png`, `s00${n}.png`]));
    // The cut-out is transparent around the object and keeps its colour inside.
    const [corner, inside] = pngPixels(path.join(papka, 'olcham', 's003.png'), pictureBox(2).crop[0], [[0, 0], [pictureBox(2).crop[0] >> 1, pictureBox(2).crop[1] >> 1]]);
    expect(corner![3]).toBe(0);
    expect(inside).toEqual([224, 120, 20, 255]);

    // The scene card lays the five objects onto the timeline.
    const scene = studio.locator('[data-karta="sahna"]');
    await cut.locator('[data-otish="sahna"]').click();
    await expect(scene).toBeInViewport();
    // Music being made for a long hold stops at once; the laid scene stays and no music is placed.
    await scene.locator('[data-turish]').fill('8000');
    await scene.locator('[data-yig]').click();
    await expect(scene.locator('[data-sahna-xabar]')).toContainText('Fon musiqasi yasalmoqda', { timeout: 20_000 });
    await scene.locator('[data-yig-toxtat]').click();
    await expect(scene.locator('[data-sahna-xabar]')).toHaveText("To'xtatildi. Yozilgan obyektlar saqlandi.");
    await expect(scene.locator('[data-yig-toxtat]')).toHaveCount(0);
    const stopped = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: { sozlama: Record<string, unknown> }[] };
    expect(stopped.kliplar.filter((k) => k.sozlama.olchamObyekt)).toHaveLength(5);
    expect(stopped.kliplar.filter((k) => k.sozlama.sintezMusiqa === 1)).toHaveLength(0);
    expect(await readdir(path.join(papka, 'ovoz', 'musiqa')).catch(() => [])).toEqual([]);
    await scene.locator('[data-turish]').fill('1500');
    await scene.locator('[data-sahna-sozlama="chizgich"]').check();
    await expect(scene.locator('[data-sahna-hisob]')).toContainText('Sahnaga kiradi: 5 / 5 obyekt');
    // With narration on, pieces without a recording stop the run and offer to go on without a voice.
    await scene.locator('[data-diktor="ha"]').check();
    await expect(scene.locator('[data-sahna-hisob]')).toContainText("diktor: 7 bo'lak");
    await expect(scene.locator('[data-diktor-bolak="intro"]')).toContainText('Chumolidan jirafagacha');
    await expect(scene.locator('[data-sahna-hisob]')).toContainText("Diktor ovozi: 0 / 7 bo'lak");
    // The closing line is the card's own text: it is read and shown at the end.
    await scene.locator('[data-outro-matn]').fill('Qaysi biri eng katta edi?');
    await expect(scene.locator('[data-diktor-bolak="outro"]')).toContainText('Qaysi biri eng katta edi?');
    // A scene already laid is assembled again only after the user agrees to replace its clips.
    await scene.locator('[data-yig]').click();
    await expect(scene.locator('[data-qayta-yig-sorov]')).toContainText("qo'lda qo'shilgan kliplar joyida qoladi");
    await scene.locator('[data-qayta-yig-ha]').click();
    await expect(scene.locator('[data-sahna-xabar]')).toHaveText(
      "7 ta bo'lak ovozi yo'q: intro, O01, O02, O03, O04, O05, outro. Ularni quyidagi AI Studio panelida tayyorlang yoki ovozsiz yig'ing.",
      { timeout: 20_000 },
    );
    await page.screenshot({ path: info.outputPath('olcham-diktor.png'), fullPage: true });
    await scene.locator('[data-ovozsiz-yig]').click();
    await expect(scene.locator('[data-sahna-xabar]')).toContainText("Sahna yig'ildi: 5 ta obyekt", { timeout: 20_000 });
    await expect(scene.locator('[data-sahna-xabar]')).toContainText("Fon musiqasi qo'yildi.", { timeout: 90_000 });
    const loyiha = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: { element: string | null; sozlama: Record<string, unknown> }[] };
    expect(loyiha.kliplar.filter((k) => k.sozlama.olchamObyekt)).toHaveLength(5);
    expect(loyiha.kliplar.map((k) => k.element).filter(Boolean).sort()).toEqual(['olcham-chizgich', 'olcham-fon', 'olcham-sarlavha', 'olcham-sarlavha', 'olcham-yorliq']);
    expect(loyiha.kliplar.filter((k) => k.sozlama.sintezMusiqa === 1)).toHaveLength(1);
    await page.screenshot({ path: info.outputPath('olcham-sahna.png'), fullPage: true });

    // The editor opens on the montage; a frame mid-travel, then the MP4.
    await scene.locator('[data-montaj-och]').click();
    const canvas = page.locator('canvas[data-prevyu]');
    await expect(canvas).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });
    await page.screenshot({ path: info.outputPath('olcham-montaj-0.png') });
    // The first frame shows the stage (sky and title), not an empty black picture.
    const first = meanColour(await canvas.screenshot());
    expect(first[2]).toBeGreaterThan(first[0]! + 30);
    const mark = (await page.getByText('0:05', { exact: true }).first().boundingBox())!;
    await page.mouse.click(mark.x + 2, mark.y + mark.height / 2);
    await expect(page.locator('[data-pleyhed-vaqt]')).toHaveText('0:05');
    // The canvas carries the time of the frame it shows: wait for a finished frame of 0:05 itself.
    await expect
      .poll(() => canvas.evaluate((c) => ({ aniq: c.dataset.aniq, soniya: Math.floor(Number(c.dataset.ms) / 1000) })), { timeout: 20_000 })
      .toEqual({ aniq: 'true', soniya: 5 });
    await page.screenshot({ path: info.outputPath('olcham-montaj.png') });
    // Mid-travel the title has gone and the camera has moved on: the picture is another one.
    await expect.poll(async () => colourDistance(meanColour(await canvas.screenshot()), first), { timeout: 15_000 }).toBeGreaterThan(8);
    const { fayl } = await exportFromEditor(page, 180_000);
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

/** RGBA of a PNG file at the given points. */
function pngPixels(fayl: string, eni: number, nuqtalar: [number, number][]): number[][] {
  const rgba = execFileSync('ffmpeg', ['-v', 'error', '-i', fayl, '-f', 'rawvideo', '-pix_fmt', 'rgba', '-'], { maxBuffer: 16 << 20 });
  return nuqtalar.map(([x, y]) => Array.from(rgba.subarray((y * eni + x) * 4, (y * eni + x) * 4 + 4)));
}

/** The mean RGB of a screenshot (PNG bytes). */
function meanColour(png: Buffer): number[] {
  const rgb = execFileSync('ffmpeg', ['-v', 'error', '-i', '-', '-vf', 'scale=32:18', '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'], { input: png });
  const sum = [0, 0, 0];
  for (let i = 0; i < rgb.length; i++) sum[i % 3]! += rgb[i]!;
  return sum.map((v) => v / (rgb.length / 3));
}

/** The largest channel difference of two mean colours. */
function colourDistance(a: number[], b: number[]): number {
  return Math.max(...a.map((v, i) => Math.abs(v - b[i]!)));
}

/** Where object i stands in its 200×150 picture, and the size of its cut-out (2 px margin, none below). */
function pictureBox(i: number): { x: number; y: number; w: number; h: number; crop: [number, number] } {
  const w = 30 + 12 * i;
  const h = 60 + 10 * i;
  return { x: 100 - (w >> 1), y: 140 - h, w, h, crop: [w + 4, h + 2] };
}

/** Object i as an orange block on a flat magenta background, as PNG in Base64. */
function objectPicture(i: number): string {
  const b = pictureBox(Math.max(0, i));
  const draw = `drawbox=x=${b.x}:y=${b.y}:w=${b.w}:h=${b.h}:color=0xE07814:t=fill`;
  return execFileSync('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', `color=c=0xFF00FF:s=200x150,format=rgb24,${draw}`, '-frames:v', '1', '-f', 'image2pipe', '-vcodec', 'png', '-'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  }).toString('base64');
}
