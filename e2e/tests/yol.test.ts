// The whole road a user walks against a loopback Gemini: a topic on the home page goes through the
// wizard into a project, whose automatic mode writes the script, draws the scene pictures in the
// program, reads the narration with speech synthesis, assembles the montage, lays the smart marks
// (an arrow found in its scene picture) and adds music; the
// editor then exports an MP4 whose length is the narration's and whose picture is not black.
// The keyring is shared by the test session: the key lock is held while a key is stored.
import { execFileSync } from 'node:child_process';
import { mkdir, readdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, startLumivar, test } from './lumivar';
import { clearKeys, releaseKeyringLock, takeKeyringLock, startWithGeminiKey, stopWithGeminiKey } from './kalitOmbori';
import { openReturning, quietServices } from './qobiq-sahifa';
import { decodedFrame, exportFromEditor, probe } from './eksportSahifa';
import { startFakeGemini } from './soxtaServer';
import { toneWav } from './tovush';
import { dreamReply } from './tushHikoyasi';

const shots = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results/yol-ekran');

function textReply(prompt: string): string {
  const pipeline = dreamReply(prompt, 'Tushlar siri', 'a calm moonlit bedroom');
  if (pipeline) return pipeline.text;
  if (prompt.startsWith('Choose on-screen marks')) {
    // One mark per section: an arrow at the bed in the second, an emoji elsewhere.
    const bolim = Number(/^(\d+)\. .*<- this section$/m.exec(prompt)![1]);
    const [, sahna, aytilgan] = /^(S\d{3}) \([\d.]+ s\)(?: \[[^\]]*\])*: (.+)$/m.exec(prompt)!;
    const words = aytilgan.replace(/[?.!,]/g, '').split(/\s+/).slice(0, 2).join(' ');
    return JSON.stringify({ marks: [bolim === 2 ? { type: 'arrow', scene: sahna, words, object: 'bed' } : { type: 'emoji', scene: sahna, words, text: '🌙' }] });
  }
  return 'nothing';
}

/** An orange 320×180 PNG as base64. */
function picture(): string {
  return execFileSync('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', 'color=c=orange:s=320x180', '-frames:v', '1', '-f', 'image2pipe', '-vcodec', 'png', '-'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  }).toString('base64');
}

const narrationMs = 6000;

type Holatlar = Record<string, string>;

/** Each step's state as the screen marks it (`data-holat`), by step. */
async function states(steps: import('@playwright/test').Locator, key: string): Promise<Holatlar> {
  return Object.fromEntries(await steps.evaluateAll((els, k) => els.map((e) => [e.getAttribute(k), e.getAttribute('data-holat')]), key));
}

test('from a topic on the home page to an exported MP4 through the automatic mode', async ({ page }) => {
  test.setTimeout(360_000);
  await mkdir(shots, { recursive: true });
  const shot = (nom: string) => page.screenshot({ path: path.join(shots, `${nom}.png`), fullPage: true });
  // What a user sees on the two common screens, the fold included.
  const screens = async (nom: string) => {
    for (const [width, height] of [[1366, 768], [1920, 1080]] as const) {
      await page.setViewportSize({ width, height });
      await page.screenshot({ path: path.join(shots, `${nom}-${width}.png`) });
    }
    await page.setViewportSize({ width: 1180, height: 760 });
  };
  const asked = { matn: 0, rasm: 0, tekshir: 0, ovoz: 0, obyekt: 0 };
  const png = picture();
  const wav = toneWav(narrationMs, 220, 6000).toString('base64');
  const fake = await startFakeGemini(({ json, prompt, images }) => {
    if (json.response_format?.type === 'image') {
      asked.rasm++;
      return { type: 'image', mime_type: 'image/png', data: png };
    }
    if (json.response_format?.type === 'audio') {
      asked.ovoz++;
      return { type: 'audio', data: wav };
    }
    if (images > 0 && prompt.startsWith('Locate these objects')) {
      asked.obyekt++;
      return JSON.stringify({ objects: [{ name: 'bed', box_2d: [300, 200, 900, 800], free_side: 'right' }] });
    }
    if (images > 0) {
      asked.tekshir++;
      return JSON.stringify({ ok: true, serious: [], fix: '' });
    }
    asked.matn++;
    return textReply(prompt);
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-yol-sinovi-1234567');
  try {
    await openReturning(page, program.manzil);

    // Home page topic → wizard (a channel made there) → the project on its road map.
    await page.locator('.hero-forma input').fill('Nega tush koramiz');
    await screens('a-bosh');
    await page.locator('.hero-forma button[type="submit"]').click();
    const wizard = page.getByRole('dialog', { name: 'Video ustasi' });
    // The readiness step names the service, and says what a channel made here starts with.
    await expect(wizard.locator('[data-shart="ai"]')).toContainText('Gemini kaliti bor ✓');
    await expect(wizard.locator('[data-usta-kanal-standart]')).toHaveText("Yangi kanal «Psixologiya» shabloni va «Gemini» ovozi bilan yaratiladi; ularni «Kanallar» bo'limida o'zgartirasiz.");
    await expect(wizard.locator('[data-shart="kanal"] select option').first()).toHaveText("O'zbekcha");
    await screens('b-usta-tayyorlik');
    await wizard.locator('[data-usta-kanal-nom]').fill('Tushlar olami');
    await wizard.locator('[data-usta-kanal-yarat]').click();
    await expect(wizard.locator('[data-shart="kanal"]')).toContainText('Kanal: Tushlar olami');
    await wizard.locator('[data-usta-davom]').click();
    await expect(wizard.locator('[data-usta-standart]')).toContainText("O'zbekcha · Tushlar olami");
    await screens('c-usta-savollar');
    await wizard.locator('[data-usta-boshla]').click();
    await expect(wizard).toHaveCount(0);
    const karta = page.locator('[data-ochilgan-loyiha]');
    await expect(karta.locator('h2')).toHaveText('Nega tush koramiz');
    const papka = (await karta.getAttribute('data-ochilgan-loyiha'))!;
    // The project belongs to the channel made in the wizard, which narrates with Gemini.
    const kanallar = JSON.parse(await readFile(path.join(program.dataDir, 'kanallar.json'), 'utf8')) as { kanallar: { id: string; nom: string; ovozManba: string }[] };
    expect(kanallar.kanallar.map((k) => [k.nom, k.ovozManba])).toEqual([['Tushlar olami', 'gemini']]);
    expect(JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')).kanalId).toBe(kanallar.kanallar[0].id);

    // Nothing is done yet but the topic: no step reads as done.
    const road = karta.locator('[data-yol] [data-qadam]');
    await expect(road).toHaveCount(7);
    await expect.poll(() => states(road, 'data-qadam')).toEqual({ ssenariy: 'jarayonda', rasmlar: 'kutmoqda', ovoz: 'kutmoqda', yigish: 'kutmoqda', bezash: 'kutmoqda', eksport: 'kutmoqda', youtube: 'kutmoqda' });
    await screens('d-loyiha-yangi');

    // The automatic mode: the script and its review.
    await karta.locator('[data-boshqa-amallar]').click();
    await karta.locator('[data-avto-och]').click();
    const avto = page.locator(`[data-avto="${papka}"]`);
    const step = (q: string) => avto.locator(`[data-avto-qadam="${q}"]`);
    await avto.locator('[data-avto-boshla]').click();
    await expect(avto.locator('[data-avto-korish]')).toBeVisible({ timeout: 60_000 });
    await expect(step('skript').locator('[data-avto-izoh]')).toContainText('3 ta sahna');
    // The review opens the script screen, whose step line offers the next step; back on the
    // project card the reminder-free way into the automatic mode finds the pause again.
    await avto.locator('[data-avto-ssenariy]').click();
    const line = page.locator('[data-qadam-chizigi]');
    await expect(line.locator('[data-yc-joriy]')).toHaveText('2-qadam, jami 6 · Rasmlar');
    await expect(line.locator('[data-yc-davom]')).toBeVisible();
    await shot('0-ssenariy-qadam-chizigi');
    await screens('e-ssenariy');
    await page.locator('[data-ss-orqaga]').click();
    // The script is done; its first layout of scene pictures is not an assembly.
    await expect.poll(() => states(road, 'data-qadam')).toEqual({ ssenariy: 'tayyor', rasmlar: 'kutmoqda', ovoz: 'kutmoqda', yigish: 'kutmoqda', bezash: 'kutmoqda', eksport: 'kutmoqda', youtube: 'kutmoqda' });
    await expect(karta.locator('[data-qadam="yigish"] [data-izoh]')).toHaveText('Kutmoqda');
    await screens('f-loyiha-ssenariydan-keyin');
    await karta.locator('[data-boshqa-amallar]').click();
    await karta.locator('[data-avto-och]').click();
    await expect(avto.locator('[data-avto-korish]')).toBeVisible();
    await avto.locator('[data-avto-korildi]').click();

    // Images drawn in the program: the step completes by itself once every scene has its picture.
    const autoSteps = avto.locator('[data-avto-qadam]');
    const doneOnly = async () => {
      const h = await states(autoSteps, 'data-avto-qadam');
      return Object.entries(h).filter(([, v]) => v === 'tayyor').map(([k]) => k).sort();
    };
    await expect(step('rasmlar')).toHaveAttribute('data-holat', 'ishlamoqda');
    expect(await doneOnly()).toEqual(['skript']);
    await screens('g-avto-rasmlar');
    await avto.locator('[data-rasm-usul="dastur"]').click();
    await avto.locator('[data-avto-chiz]').click();
    const navbat = page.locator('[data-rasm-navbat]');
    await expect(navbat.locator('[data-qator]')).toHaveCount(3);
    await navbat.locator('[data-boshla]').click();
    await expect(navbat.locator('[data-holat="tayyor"]')).toHaveCount(3, { timeout: 60_000 });
    await shot('1-rasmlar-chizildi');
    await page.locator('.rn-oyna [data-oyna-yop]').click();
    await expect(step('rasmlar')).toHaveAttribute('data-holat', 'tayyor', { timeout: 20_000 });
    expect(asked.rasm).toBe(3);

    // Narration by the speech service.
    await expect(step('ovoz')).toHaveAttribute('data-holat', 'ishlamoqda');
    expect(await doneOnly()).toEqual(['rasmlar', 'skript']);
    await avto.locator('[data-ovoz-rejim="api"]').click();
    await expect(avto.locator('[data-avto-tasdiq]')).toContainText("1 ta bo'lak");
    await expect(avto.locator('[data-avto-tasdiq]')).toContainText('Gemini · Kore');
    await shot('2-ovoz-api');
    await avto.locator('[data-avto-ovoz-boshla]').click();
    await expect(step('ovoz')).toHaveAttribute('data-holat', 'tayyor', { timeout: 60_000 });
    expect(asked.ovoz).toBe(1);
    expect(await doneOnly()).not.toContain('yigish');

    // Assembly without the recogniser's model, the smart montage, then music.
    await expect(avto.locator('[data-avto-model]')).toBeVisible({ timeout: 20_000 });
    await avto.locator('[data-avto-whispersiz]').click();
    await expect(step('yigish')).toHaveAttribute('data-holat', 'tayyor', { timeout: 60_000 });
    await expect(step('yigish').locator('[data-avto-izoh]')).toContainText('Ovoz: 1 ta fayl');
    await expect(step('yigish').locator('[data-avto-izoh]')).toContainText("So'z vaqti taxminiy");
    await expect(step('aqlli')).toHaveAttribute('data-holat', 'tayyor', { timeout: 60_000 });
    await expect(step('aqlli').locator('[data-avto-izoh]')).toContainText("3 ta belgi qo'yildi.");
    await expect(step('aqlli').locator('[data-avto-izoh]')).toContainText("AI'ga 3 ta bob so'rovi ketdi");
    expect(asked.obyekt).toBe(1);
    const natija = JSON.parse(await readFile(path.join(papka, 'aqlli', 'natija.json'), 'utf8')) as { guruhlar: { nomzodlar: { tur: string; quti?: unknown }[] }[] };
    expect(natija.guruhlar.map((g) => g.nomzodlar.map((c) => c.tur))).toEqual([['emoji'], ['strelka'], ['emoji']]);
    expect(natija.guruhlar[1].nomzodlar[0].quti).toEqual({ x0: 0.2, y0: 0.3, x1: 0.8, y1: 0.9 });
    await expect(step('musiqa')).toHaveAttribute('data-holat', 'tayyor', { timeout: 60_000 });
    await expect(avto.locator('[data-avto-tayyor]')).toBeVisible();
    await shot('3-avto-tayyor');
    await screens('h-avto-tayyor');

    const loyiha = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as {
      yolaklar: { id: string; tur: string }[];
      kliplar: { yolakId: string; boshlanish: number; davomiylik: number; manba: { tur: string } | null; sozlama: Record<string, unknown> }[];
    };
    const trackKind = (k: { yolakId: string }) => loyiha.yolaklar.find((y) => y.id === k.yolakId)?.tur;
    expect(loyiha.kliplar.filter((k) => k.manba?.tur === 'sahna')).toHaveLength(3);
    expect(loyiha.kliplar.filter((k) => trackKind(k) === 'ovoz')).toHaveLength(1);
    expect(loyiha.kliplar.filter((k) => k.sozlama.sintezMusiqa === 1)).toHaveLength(1);
    expect(loyiha.kliplar.some((k) => k.sozlama.avtoSubtitr === 1)).toBe(true);
    const belgilar = loyiha.kliplar.filter((k) => k.sozlama.aqlli === 1).sort((a, b) => a.boshlanish - b.boshlanish);
    expect(belgilar.map((k) => k.sozlama.aqlliTur)).toEqual(['emoji', 'strelka', 'emoji']);
    // The arrow points at the found bed: no look by the user is asked for.
    expect(belgilar[1].sozlama.aqlliTekshir).toBeUndefined();

    // The editor exports the video.
    await avto.locator('[data-avto-montaj]').click();
    await expect(page.locator('[data-montaj]')).toBeVisible();
    // The editor's step line: everything up to the export is done.
    await expect(page.locator('[data-montaj] [data-qadam-chizigi] [data-yc-joriy]')).toHaveText('5-qadam, jami 6 · Eksport');
    // The preview shows the project's first frame, drawn exactly.
    await expect(page.locator('[data-montaj] canvas[data-prevyu]')).toHaveAttribute('data-aniq', 'true');
    await shot('3b-montaj-qadam-chizigi');
    await screens('i-montaj');
    const { dialog, fayl } = await exportFromEditor(page, 180_000);
    await shot('4-eksport');
    await screens('j-eksport');
    expect(path.dirname(fayl)).toBe(path.join(papka, 'eksport'));

    const { video, audio, duration } = probe(fayl);
    expect(video).toMatchObject({ codec_name: 'h264', width: 1280, height: 720 });
    expect(audio).toMatchObject({ codec_name: 'aac' });
    expect(Math.abs(duration - narrationMs / 1000)).toBeLessThan(0.6);
    // The middle frame shows the orange scene picture, not a black screen.
    const frame = decodedFrame(fayl, duration / 2);
    let sum = 0;
    for (const v of frame) sum += v;
    expect(sum / frame.length).toBeGreaterThan(60);

    await dialog.locator('[data-oyna-yop]').click().catch(() => page.keyboard.press('Escape'));
    await page.locator('[data-montaj] [data-chiqish]').click();
    // Back on the project every step up to the export is done; publishing waits.
    await expect.poll(() => states(road, 'data-qadam')).toEqual({ ssenariy: 'tayyor', rasmlar: 'tayyor', ovoz: 'tayyor', yigish: 'tayyor', bezash: 'tayyor', eksport: 'tayyor', youtube: 'kutmoqda' });
    await screens('k-loyiha-eksportdan-keyin');
    // In another section the side panel leads back to the open project at the step it stands at.
    await page.locator('aside [data-nav="mavzular"]').click();
    const eslatma = page.locator(`aside nav > [data-yon-davom="${papka}"]:first-child`);
    await expect(eslatma).toHaveText('«Nega tush koramiz»: YouTube qadamini davom ettirish');
    await shot('5-yon-davom');
    await screens('l-yon-davom');
    await eslatma.click();
    await expect(karta.locator('h2')).toHaveText('Nega tush koramiz');
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});

test('the road map\'s Avto button opens the full automatic screen: every step on its own line, and it stops for the script review', async ({ page }) => {
  test.setTimeout(120_000);
  await mkdir(shots, { recursive: true });
  await takeKeyringLock();
  const program = await startLumivar(quietServices);
  try {
    await clearKeys(program, 'gemini');
    expect((await program.invoke('kalit_saqla', { xizmat: 'gemini', qiymat: 'AIzaSy-yol-oddiy-1234567' })).status).toBe(200);
    const papka = path.join(program.home, 'Loyihalar', 'Oddiy');
    await mkdir(path.join(papka, 'rasm'), { recursive: true });
    await mkdir(path.join(papka, 'aqlli'), { recursive: true });
    const sahna = (id: string) => ({ id, bob: '', tur: 'still', davomiylik: 3000, caption: '', harakat: '', sfx: [], fayl: '', matn: 'Gap.' });
    await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify({ versiya: 13, nom: 'Oddiy', nisbat: '16:9', skript: 'Gap. Gap.', sahnalar: [sahna('S001'), sahna('S002')], kliplar: [] }));
    const png = Buffer.from(picture(), 'base64');
    for (const id of ['S001', 'S002']) await writeFile(path.join(papka, 'rasm', `${id}.png`), png);
    const tayyor = { holat: 'tayyor', izoh: '2 ta sahna', vaqt: '2026-12-14T00:00:00.000Z' };
    await writeFile(path.join(papka, 'aqlli', 'avto.json'), JSON.stringify({ versiya: 1, qadamlar: { skript: tayyor }, korildi: false, korishBelgi: false }));
    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Oddiy', ochilgan: '' }] } })).status).toBe(200);

    await openReturning(page, program.manzil);
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator('[data-qadam-avto="ovoz"]').click();
    const avto = page.locator(`[data-avto="${papka}"]`);
    await expect(avto.locator('h2')).toHaveText('Avtomatik rejim');
    // The full screen always reviews: with the script done and not yet reviewed, it waits for the user.
    await expect(avto.locator('[data-avto-korish]')).toHaveCount(1, { timeout: 15_000 });
    await expect(avto.locator('[data-avto-korish-belgi]')).toHaveCount(0);
    // Every step has its own line; nothing is folded into a montage line.
    await expect(avto.locator('[data-avto-qadam]')).toHaveCount(6);
    await expect(avto.locator('[data-avto-qadam="montaj"]')).toHaveCount(0);
    await expect(avto.locator('[data-avto-qadam="rasmlar"]')).toHaveAttribute('data-holat', 'kutmoqda');
    await page.screenshot({ path: path.join(shots, '6-avto.png'), fullPage: true });
  } finally {
    await clearKeys(program, 'gemini').catch(() => {});
    await program.stop();
    await releaseKeyringLock();
  }
});

test('a new project with nothing in it is not exported: the dialog says why, writes no file, and the road does not tick the export', async ({ lumivar, page }) => {
  await openReturning(page, lumivar.manzil);
  await page.locator('[data-bosh-holat] [data-yangi-loyiha]').click();
  const forma = page.locator('[data-yangi-forma]');
  await forma.locator('input[name="nom"]').fill("Bo'sh loyiha");
  await forma.locator('[data-yarat]').click();
  const karta = page.locator('[data-ochilgan-loyiha]');
  await expect(karta.locator('h2')).toHaveText("Bo'sh loyiha");
  const papka = (await karta.getAttribute('data-ochilgan-loyiha'))!;

  await karta.locator('[data-montaj-och]').click();
  await page.locator('[data-eksport-och]').click();
  const dialog = page.getByRole('dialog', { name: 'Videoni eksport qilish' });
  await dialog.locator('[data-eksport="olcham"]').selectOption('720p');
  await expect(dialog.locator('[data-eksport="bosh"]')).toHaveText(
    "Eksport qilinadigan hech narsa yo'q: loyihada ko'rinadigan yoki eshitiladigan klip yo'q. Montajga sahna rasmi, video, matn yoki ovoz qo'shing.",
  );
  const boshlash = dialog.getByRole('button', { name: 'Eksportni boshlash' });
  await expect(boshlash).toBeDisabled();
  await boshlash.click({ force: true });
  await expect(dialog.locator('[data-eksport="tayyor"]')).toHaveCount(0);
  await expect(dialog.locator('[data-eksport="holat"]')).toHaveCount(0);
  await page.screenshot({ path: path.join(shots, 'bosh-loyiha-eksport.png') });

  await dialog.locator('.ek-amallar').getByRole('button', { name: 'Yopish' }).click();
  await page.locator('[data-montaj] [data-chiqish]').click();
  const road = karta.locator('[data-yol] [data-qadam="eksport"]');
  await expect(road).toHaveAttribute('data-holat', 'kutmoqda');
  const fayllar = await readdir(path.join(papka, 'eksport')).catch(() => []);
  expect(fayllar.filter((f) => f.endsWith('.mp4') || f.endsWith('.qism'))).toEqual([]);
});
