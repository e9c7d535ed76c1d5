// The assistant window as a second window of the running program: opened from the montage editor, it
// shows the project's scene prompts under its own address and grants, copies the current prompt,
// and files a picture that appears in the Downloads folder into that scene.
import { execFileSync } from 'node:child_process';
import { mkdir, readFile, readdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import type { BrowserContext, Page } from '@playwright/test';
import { sceneClips, stillScene } from './loyihaHujjati';
import { expect, test, type Lumivar } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';
import { clearKeys, releaseKeyringLock, takeKeyringLock } from './kalitOmbori';

test.use({ lumivarOptions: quietServices });

async function writeProject(papka: string, scenes = ['S001', 'S002']): Promise<void> {
  await mkdir(papka, { recursive: true });
  const loyiha = {
    versiya: 13,
    nom: 'Yordamchi sinovi',
    nisbat: '16:9',
    sahnalar: scenes.map((id) => stillScene(id, { bob: 'Kirish', davomiylik: 2000, fayl: `rasm/${id}.png`, matn: id })),
    kliplar: sceneClips(scenes, 2000),
    keyingiId: 3,
  };
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(loyiha));
  const scene = { S001: 'a red door', S002: 'a green field', S003: 'a blue sky' } as Record<string, string>;
  await writeFile(path.join(papka, 'promptlar.txt'), '#TIZMOR 1\n' + scenes.map((id) => `\n[${id}]\nSCENE: ${scene[id]}\n`).join(''));
}

/** Opens the project from the recent list into the editor and its assistant window in a narrow page. */
async function openAssistant(lumivar: Lumivar, page: Page, context: BrowserContext, papka: string, nom: string) {
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom, ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, lumivar.manzil);
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await page.locator('[data-koproq]').click();
  await page.locator('[data-yordamchi-och]').click();
  const window = await context.newPage();
  await window.setViewportSize({ width: 380, height: 700 });
  await window.goto(await lumivar.windowAddress('yordamchi'));
  return { window, assistant: window.locator('[data-yordamchi]') };
}

test('the assistant window opens beside the editor, copies the prompt and files a download into its scene', async ({ lumivar, page, context }) => {
  test.setTimeout(90_000);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Yordamchi');
  await writeProject(papka);
  const downloads = path.join(lumivar.home, 'Downloads');
  await mkdir(downloads, { recursive: true });
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Yordamchi sinovi', ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, lumivar.manzil);
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await page.locator('[data-koproq]').click();
  await page.locator('[data-yordamchi-och]').click();

  const manzil = await lumivar.windowAddress('yordamchi');
  expect(manzil).not.toBe(lumivar.manzil);
  // Its own grants: the assistant may scan Downloads but not save a project.
  expect((await lumivar.invoke('yuklamalar_yangi', { dan: 0 }, { address: manzil })).status).toBe(200);
  expect((await lumivar.invoke('loyiha_saqla', { papka, malumot: {} }, { address: manzil })).status).toBe(403);

  const window = await context.newPage();
  await window.setViewportSize({ width: 380, height: 700 });
  await window.addInitScript(() => localStorage.setItem('fy.rejim', 'bittalab'));
  await window.goto(manzil);
  await expect(window).toHaveTitle('Flow yordamchisi');
  const assistant = window.locator('[data-yordamchi]');
  await expect(assistant.locator('[data-fy-qator]')).toHaveCount(2);
  await expect(assistant.locator('[data-joriy]')).toHaveAttribute('data-joriy', 'S001');
  await expect(assistant.locator('[data-xabar]')).toHaveText("S001 prompti nusxalandi — Flow'ga Ctrl+V");
  await window.screenshot({ path: test.info().outputPath('yordamchi-oldin.png') });

  // A picture the browser saves into Downloads is taken once two scans saw the same size.
  execFileSync('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', 'color=c=red:s=160x90', '-frames:v', '1', path.join(downloads, 'flow_image_1.png')]);
  await expect(assistant.locator('[data-joriy]')).toHaveAttribute('data-joriy', 'S002', { timeout: 15_000 });
  expect(await readdir(path.join(papka, 'rasm'))).toEqual(['S001.png']);
  await expect(assistant.locator('[data-fy-qator="S001"]')).toHaveAttribute('data-faza', 'tayyor');
  await expect(assistant.locator('[data-xabar]')).toHaveText("S002 prompti nusxalandi — Flow'ga Ctrl+V");
  const state = JSON.parse(await readFile(path.join(papka, 'aqlli', 'flow-yordamchi.json'), 'utf8'));
  expect(state).toMatchObject({ versiya: 1, bajarildi: { S001: 'rasm/S001.png' }, korilgan: [path.join(downloads, 'flow_image_1.png')] });
  await window.screenshot({ path: test.info().outputPath('yordamchi-keyin.png') });

  // The batch mode: one group without references, its waiting scene's request goes to the clipboard.
  await assistant.locator('[data-rejim]').click();
  const group = assistant.locator('[data-toplam]');
  await expect(group).toHaveCount(1);
  await expect(group).toContainText('1 / 2 tayyor');
  await group.locator('[data-agent-nusxa]').click();
  await expect(assistant.locator('[data-xabar]')).toHaveText("Agent matni nusxalandi: Flow'ga qo'ying.");
  await window.screenshot({ path: test.info().outputPath('yordamchi-toplam.png') });
});

test('picked pictures are matched to the waiting scenes by code and by name words, several at a time in either mode', async ({ lumivar, page, context }) => {
  test.setTimeout(90_000);
  // Matching by name words is the no-key path: hold the key lock so no other test's key reaches it.
  await takeKeyringLock();
  try {
    await clearKeys(lumivar, 'gemini');
    const papka = path.join(lumivar.home, 'Loyihalar', 'Tanlov');
    await writeProject(papka, ['S001', 'S002', 'S003']);
    const flow = path.join(lumivar.home, 'Flow');
    await mkdir(flow, { recursive: true });
    await mkdir(path.join(lumivar.home, 'Downloads'), { recursive: true });
    const picture = (nom: string, c: string) => {
      execFileSync('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', `color=c=${c}:s=160x90`, '-frames:v', '1', path.join(flow, nom)]);
      return path.join(flow, nom);
    };
    const kod = picture('S003_final.png', 'blue');
    const dala = picture('green_field_meadow.png', 'green');
    const namuna = picture('Hero_ref.png', 'gray');
    const eshik = picture('door.png', 'red');
    await writeFile(path.join(flow, 'notes.txt'), 'x');
    const { window, assistant } = await openAssistant(lumivar, page, context, papka, 'Tanlov');

    // Batch mode: the code decides S003, the name's words S002 (without an AI key, marked doubtful),
    // and the character sample is never placed.
    await lumivar.addDialogAnswers([kod, dala, namuna]);
    await assistant.locator('[data-toplam] [data-fy-tanla]').click();
    const taklif = assistant.locator('[data-fy-taklif]');
    await expect(taklif.locator('[data-fy-fayl]')).toHaveCount(3);
    await expect(taklif.locator('[data-fy-izoh]')).toHaveText("AI kaliti yo'q: nomdagi so'zlar bo'yicha taxmin qilindi — har birini tekshiring.");
    await expect(taklif.locator('[data-fy-fayl="green_field_meadow.png"] [data-fy-sahna]')).toHaveValue('S002');
    await expect(taklif.locator('[data-fy-fayl="green_field_meadow.png"]')).toHaveClass(/shubhali/);
    await expect(taklif.locator('[data-fy-fayl="S003_final.png"] [data-fy-sahna]')).toHaveValue('S003');
    await expect(taklif.locator('[data-fy-fayl="Hero_ref.png"]')).toContainText("Qahramon namunasi: sahnaga qo'yilmaydi");
    await window.screenshot({ path: test.info().outputPath('yordamchi-taklif.png') });
    await taklif.locator('[data-fy-qabul]').click();
    await expect(assistant.locator('[data-xabar]')).toHaveText('2 ta fayl sahnalarga joylandi. Mos kelmagan: 1.');
    expect((await readdir(path.join(papka, 'rasm'))).sort()).toEqual(['S002.png', 'S003.png']);

    // One at a time: the picture goes to the first waiting scene; a text file is not placed.
    await assistant.locator('[data-rejim]').click();
    await lumivar.addDialogAnswers([path.join(flow, 'notes.txt'), eshik]);
    await assistant.locator('.fy-qadam [data-fy-tanla]').click();
    await expect(assistant.locator('[data-xabar]')).toHaveText('1 ta fayl sahnalarga joylandi. Mos kelmagan: 1.');
    expect((await readdir(path.join(papka, 'rasm'))).sort()).toEqual(['S001.png', 'S002.png', 'S003.png']);
    const state = JSON.parse(await readFile(path.join(papka, 'aqlli', 'flow-yordamchi.json'), 'utf8'));
    expect(state.bajarildi).toEqual({ S001: 'rasm/S001.png', S002: 'rasm/S002.png', S003: 'rasm/S003.png' });
    // The sources stay where they were.
    expect((await readdir(flow)).sort()).toEqual(['Hero_ref.png', 'S003_final.png', 'door.png', 'green_field_meadow.png', 'notes.txt']);
  } finally {
    await releaseKeyringLock();
  }
});

test('the batch screen asks for the character samples first and moves on to the pictures once they are marked made', async ({ lumivar, page, context }) => {
  test.setTimeout(90_000);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Namunalar');
  await writeProject(papka, ['S001', 'S002']);
  await writeFile(
    path.join(papka, 'promptlar.txt'),
    '#TIZMOR 1\n\n[S001 ref=P-olim-ref]\nSCENE: the scientist opens a red door\n\n[S002 ref=Robot-ref]\nSCENE: a robot in a green field\n\n[S003]\nSCENE: a blue sky\n',
  );
  // The script's cast: the built-in scientist plays the main role of a person named Olim.
  const ish = { versiya: 3, sozlama: { shablon: 'ilmiy' }, qahramonlar: [{ rol: 'MAIN', personajId: 'olim', ism: 'Olim' }] };
  expect((await lumivar.invoke('ssenariy_yoz', { papka, malumot: ish, manbalar: '' })).status).toBe(200);
  const { window, assistant } = await openAssistant(lumivar, page, context, papka, 'Namunalar');

  // Step 1 is active: the cast's sample with its role and sheet prompt, then the queue's other name.
  await expect(assistant.locator('[data-fy-qadam="qahramonlar"]')).toHaveAttribute('aria-current', 'step');
  const namunalar = assistant.locator('[data-fy-namuna]');
  await expect(namunalar).toHaveCount(2);
  await expect(namunalar.nth(0)).toHaveAttribute('data-fy-namuna', 'P-olim-ref');
  await expect(namunalar.nth(0)).toContainText('MAIN · Olim');
  await expect(namunalar.nth(1)).toHaveAttribute('data-fy-namuna', 'Robot-ref');
  await expect(namunalar.nth(1).locator('[data-fy-namuna-prompt]')).toHaveCount(0);
  await namunalar.nth(0).locator('[data-fy-namuna-prompt]').click();
  await expect(assistant.locator('[data-xabar]')).toHaveText("«P-olim-ref» prompti nusxalandi — Flow'ga qo'ying.");
  await namunalar.nth(1).locator('[data-fy-namuna-nom]').click();
  await expect(assistant.locator('[data-xabar]')).toHaveText('«Robot-ref» nomi nusxalandi.');

  // Group cards name their references by the sample's role; the first waiting group is open.
  const groups = assistant.locator('[data-toplam]');
  await expect(groups).toHaveCount(3);
  await expect(groups.nth(0).locator('summary')).toContainText('MAIN (Olim)');
  await expect(groups.nth(1).locator('summary')).toContainText('Robot-ref');
  await expect(groups.nth(2).locator('summary')).toContainText('Qahramonsiz');
  await expect(groups.nth(0)).toHaveAttribute('open', '');
  await expect(groups.nth(1)).not.toHaveAttribute('open', '');
  await window.screenshot({ path: test.info().outputPath('yordamchi-namunalar.png'), fullPage: true });

  // Both samples marked made: the pictures step is active and the marks are stored.
  await namunalar.nth(0).locator('[data-fy-namuna-tayyor]').click();
  await expect(assistant.locator('[data-fy-qadam="qahramonlar"]')).toHaveAttribute('aria-current', 'step');
  await namunalar.nth(1).locator('[data-fy-namuna-tayyor]').click();
  await expect(assistant.locator('[data-fy-qadam="rasmlar"]')).toHaveAttribute('aria-current', 'step');
  await expect(namunalar.nth(1)).toHaveClass(/tayyor/);
  const state = JSON.parse(await readFile(path.join(papka, 'aqlli', 'flow-yordamchi.json'), 'utf8'));
  expect(state.namunaTayyor).toEqual(['P-olim-ref', 'Robot-ref']);
  await window.screenshot({ path: test.info().outputPath('yordamchi-rasmlar-qadami.png'), fullPage: true });
});
