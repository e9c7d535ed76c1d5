// The projects home with three recent projects: their cards with pictures made from the folders (a
// scene picture, a scene video's frame, a deleted folder's letter), the search, the project card
// with its road steps, a step that opens the editor at its window, and the home on a phone. The
// new-project form offers a channel made in another page while it is open.
import { execFileSync } from 'node:child_process';
import { copyFile, mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { projectDoc as newProjectDoc, stillScene } from './loyihaHujjati';
import { expect, test, type Lumivar } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

const shots = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results/loyihalar-ekran');

const ffmpeg = (...args: string[]) => execFileSync('ffmpeg', ['-v', 'error', '-y', ...args], { stdio: ['ignore', 'ignore', 'inherit'] });

/** A project document with scenes and clips; the rest as a new project has it. */
function projectDoc(nom: string, u: { sahnalar?: string[]; matnlar?: string[]; kliplar?: unknown[]; nisbat?: string; skript?: string }) {
  return newProjectDoc(nom, {
    nisbat: u.nisbat ?? '16:9',
    sahnalar: (u.sahnalar ?? []).map((id, i) => stillScene(id, { matn: u.matnlar?.[i] ?? '' })),
    kliplar: u.kliplar ?? [],
    skript: u.skript ?? '',
  });
}

export interface ThreeProjects {
  tarix: string;
  shorts: string;
  yoq: string;
}

/** Three recent projects: "Qadimgi Rim" (two scenes with pictures, assembled), a Shorts with a scene video, and a deleted one. */
export async function writeThreeProjects(lumivar: Lumivar): Promise<ThreeProjects> {
  const tarix = path.join(lumivar.home, 'Loyihalar', 'qadimgi-rim');
  const shorts = path.join(lumivar.home, 'Loyihalar', 'tez-fakt');
  const yoq = path.join(lumivar.home, 'Loyihalar', 'ochirilgan');
  await mkdir(path.join(tarix, 'rasm'), { recursive: true });
  await mkdir(path.join(shorts, 'video'), { recursive: true });
  ffmpeg('-f', 'lavfi', '-i', 'color=c=0xd03030:s=320x180', '-frames:v', '1', path.join(tarix, 'rasm', 'S001.png'));
  ffmpeg('-f', 'lavfi', '-i', 'color=c=0x3050d0:s=320x180', '-frames:v', '1', path.join(tarix, 'rasm', 'S002.png'));
  ffmpeg('-f', 'lavfi', '-i', 'color=c=0x30b040:s=180x320:d=1', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', path.join(shorts, 'video', 'S001.mp4'));
  const kliplar = [
    { id: 'k1', yolakId: 'y-video', turi: 'rasm', boshlanish: 0, davomiylik: 3000, manba: { tur: 'sahna', sahnaId: 'S001' } },
    { id: 'k2', yolakId: 'y-video', turi: 'rasm', boshlanish: 3000, davomiylik: 3000, manba: { tur: 'sahna', sahnaId: 'S002' } },
  ];
  await writeFile(path.join(tarix, 'loyiha.json'), JSON.stringify(projectDoc('Qadimgi Rim', { sahnalar: ['S001', 'S002'], matnlar: ['Rome was not built', 'in a day.'], kliplar, skript: 'Rome was not built in a day.' })));
  await writeFile(path.join(shorts, 'loyiha.json'), JSON.stringify(projectDoc('Tez fakt', { sahnalar: ['S001'], nisbat: '9:16' })));
  const kun = (n: number) => new Date(Date.now() - n * 86400000).toISOString();
  const loyihalar = [
    { yol: tarix, nom: 'Qadimgi Rim', ochilgan: kun(0) },
    { yol: shorts, nom: 'Tez fakt', ochilgan: kun(3) },
    { yol: yoq, nom: "O'chirilgan", ochilgan: kun(12) },
  ];
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar } })).status).toBe(200);
  return { tarix, shorts, yoq };
}

test('an empty projects home invites a new project', async ({ lumivar, page }) => {
  await openReturning(page, lumivar.manzil);
  await expect(page.locator('[data-bosh-holat="loyihalar"] h2')).toHaveText("Hali loyiha yo'q.");
  await page.screenshot({ path: path.join(shots, 'bosh.png'), fullPage: true });

  // The new-project form makes the folder and the project, which opens as its card.
  await page.locator('[data-bosh-holat] [data-yangi-loyiha]').click();
  const forma = page.locator('[data-yangi-forma]');
  await forma.locator('[data-yarat]').click();
  await expect(forma.locator('[data-yangi-xato]')).toHaveText('Loyiha nomini yozing');
  await forma.locator('input[name="nom"]').fill("Buyuk Ipak yo'li");
  await expect(forma.locator('[data-yangi-yol]')).toHaveText(/\/buyuk-ipak-yoli$/);
  await forma.locator('[data-nisbat="9:16"]').click();
  await forma.locator('[data-yarat]').click();
  const karta = page.locator('[data-ochilgan-loyiha]');
  await expect(karta.locator('h2')).toHaveText("Buyuk Ipak yo'li");
  await expect(karta.locator('[data-qadam="ssenariy"]')).toHaveAttribute('data-holat', 'kutmoqda');
  const papka = (await karta.getAttribute('data-ochilgan-loyiha'))!;
  const ish = await lumivar.invoke('ssenariy_oqi', { papka });
  expect((ish.body as { versiya: number }).versiya).toBe(3);
  const loyiha = (await lumivar.invoke('loyiha_oqi', { papka })).body as { nisbat: string };
  expect(loyiha.nisbat).toBe('9:16');
});

test('the new-project form offers a channel made in another page while it is open', async ({ lumivar, page, context }) => {
  await openReturning(page, lumivar.manzil, { 'zentovira:rejim': 'toliq' });
  await page.locator('[data-bosh-holat] [data-yangi-loyiha]').click();
  const forma = page.locator('[data-yangi-forma]');
  const kanal = forma.locator('select[name="kanal"]');
  await expect(kanal.locator('option')).toHaveText(["Kanalsiz"]);

  const other = await context.newPage();
  await openReturning(other, lumivar.manzil, { 'zentovira:rejim': 'toliq' });
  await other.locator('aside [data-nav="kanallar"]').click();
  await other.locator('[data-kanal-yangi]').click();
  await other.locator('input[name="nom"]').fill('Fan kanali');
  await other.locator('[data-kanal-saqla]').click();
  await expect(other.locator('[data-kx-xabar]')).toHaveText('«Fan kanali» kanali saqlandi.');

  await expect(kanal.locator('option')).toHaveText(['Kanalsiz', 'Fan kanali']);
  await kanal.selectOption({ label: 'Fan kanali' });
  await forma.locator('input[name="nom"]').fill('Fan yangiliklari');
  await forma.locator('[data-yarat]').click();
  const karta = page.locator('[data-ochilgan-loyiha]');
  await expect(karta.locator('h2')).toHaveText('Fan yangiliklari');
  const kanallar = JSON.parse(await readFile(path.join(lumivar.dataDir, 'kanallar.json'), 'utf8')) as { kanallar: { id: string }[] };
  const loyiha = (await lumivar.invoke('loyiha_oqi', { papka: (await karta.getAttribute('data-ochilgan-loyiha'))! })).body as { kanalId: string | null };
  expect(loyiha.kanalId).toBe(kanallar.kanallar[0]!.id);
  await other.close();
});

test('three recent projects show their pictures and road steps, and one opens at its current step', async ({ lumivar, page }) => {
  const p = await writeThreeProjects(lumivar);
  await openReturning(page, lumivar.manzil);

  const karta = (yol: string) => page.locator(`[data-karta="${yol}"]`);
  await expect(page.locator('[data-karta]')).toHaveCount(3);
  // Covers wait for the folder grant and a probe each; a busy machine can take longer than 5 s.
  await expect(karta(p.tarix).locator('img[data-muqova]')).toHaveAttribute('src', /^blob:/, { timeout: 60_000 });
  await expect(karta(p.shorts).locator('img[data-muqova]')).toHaveAttribute('src', /^blob:/, { timeout: 60_000 });
  await expect(karta(p.shorts).locator('[data-shorts]')).toBeVisible();
  await expect(karta(p.yoq).locator('[data-papka-yoq]')).toHaveText('Papka topilmadi');
  await expect(karta(p.yoq).locator('.loyiha-muqova-harf')).toHaveText('O');
  await expect(karta(p.tarix).locator('[data-sana]')).toHaveText('Bugun');
  await expect(karta(p.shorts).locator('[data-sana]')).toHaveText('3 kun oldin');
  await expect(karta(p.tarix).locator('[data-uzunlik]')).toHaveText('0:06');
  // Pictures are real pictures: the scene image is drawn 200 px wide.
  const eni = await karta(p.tarix).locator('img[data-muqova]').evaluate((img: HTMLImageElement) => img.naturalWidth);
  expect(eni).toBe(200);
  await page.screenshot({ path: path.join(shots, 'uch-loyiha.png'), fullPage: true });

  await page.locator('[data-loyiha-qidiruv]').fill('rim');
  await expect(page.locator('[data-karta]')).toHaveCount(1);
  await page.locator('[data-loyiha-qidiruv]').fill('yo‘q narsa');
  await expect(page.locator('[data-topilmadi]')).toHaveText('«yo‘q narsa» bo\'yicha loyiha topilmadi');
  await page.locator('[data-loyiha-qidiruv]').fill('');

  await page.locator(`[data-songgi="${p.tarix}"]`).click();
  const loyiha = page.locator(`[data-ochilgan-loyiha="${p.tarix}"]`);
  await expect(loyiha.locator('h2')).toHaveText('Qadimgi Rim');
  const holat = (q: string) => loyiha.locator(`[data-qadam="${q}"]`);
  await expect(holat('ssenariy')).toHaveAttribute('data-holat', 'tayyor');
  await expect(holat('rasmlar')).toHaveAttribute('data-holat', 'tayyor');
  await expect(holat('rasmlar').locator('[data-izoh]')).toHaveText('2 / 2 rasm');
  // The scene pictures already lie on the timeline, but the assembly waits for the narration.
  await expect(holat('yigish')).toHaveAttribute('data-holat', 'kutmoqda');
  await expect(holat('ovoz')).toHaveAttribute('aria-current', 'step');
  await page.screenshot({ path: path.join(shots, 'loyiha-karta.png'), fullPage: true });

  // The classic view shows the other actions as buttons and no road map; the choice is remembered.
  await loyiha.locator('[data-korinish-tanla="klassik"]').click();
  await expect(loyiha.locator('[data-yol]')).toHaveCount(0);
  await expect(loyiha.locator('button[data-amal="ssenariy"]')).toBeVisible();
  await expect(loyiha.locator('button[data-amal="tillar"]')).toBeEnabled();
  await page.screenshot({ path: path.join(shots, 'klassik.png'), fullPage: true });
  expect(await page.evaluate(() => localStorage.getItem('zentovira:loyiha-korinish'))).toBe('klassik');
  await loyiha.locator('[data-korinish-tanla="xarita"]').click();
  await expect(loyiha.locator('button[data-amal="ssenariy"]')).toHaveCount(0);
  await loyiha.locator('[data-boshqa-amallar]').click();
  await expect(loyiha.locator('[data-boshqa-menyu] [data-amal]')).toHaveText(['Obyekt topish sinovi', 'Avto', 'Flow yordamchisi', 'Paketlash', 'Boshqa tillarga', 'Ssenariy'].map((t) => new RegExp(t)));
  await page.screenshot({ path: path.join(shots, 'boshqa-amallar.png'), fullPage: true });
  await loyiha.locator('[data-boshqa-amallar]').click();

  await expect(holat('eksport').locator('[data-qadam-och]')).toBeVisible();
});

test('the project card sets the project channel and applies a drawing style as one stored edit', async ({ lumivar, page }) => {
  const p = await writeThreeProjects(lumivar);
  const kanal = { id: 'k-tarix', nom: 'Tarix kanali', til: 'uz' };
  expect((await lumivar.invoke('kanallar_yoz', { malumot: { versiya: 4, kanallar: [kanal] } })).status).toBe(200);
  const hujjat = path.join(p.tarix, 'loyiha.json');
  const asl = JSON.parse(await readFile(hujjat, 'utf8')) as { kliplar: unknown[] };
  asl.kliplar.push({ id: 'k5', yolakId: 'y-matn', turi: 'matn', boshlanish: 0, davomiylik: 2000, matn: 'Rim', sozlama: { uslub: 'doska', rang: '#f6f3ea' } });
  await writeFile(hujjat, JSON.stringify(asl));
  await openReturning(page, lumivar.manzil);
  await page.locator(`[data-songgi="${p.tarix}"]`).click();
  const loyiha = page.locator(`[data-ochilgan-loyiha="${p.tarix}"]`);
  const saqlangan = async () => JSON.parse(await readFile(hujjat, 'utf8')) as { kanalId: string | null; uslub: { id: string } | null; kliplar: { id: string; sozlama?: Record<string, unknown> }[] };

  await expect(loyiha.locator('[data-kanal-tanla] option')).toHaveText(['Kanalsiz', 'Tarix kanali']);
  await loyiha.locator('[data-kanal-tanla]').selectOption('k-tarix');
  await expect.poll(async () => (await saqlangan()).kanalId).toBe('k-tarix');

  await loyiha.locator('[data-uslub-tanla]').selectOption('tarix');
  await expect(loyiha.locator('[data-uslub-soni]')).toHaveText('1 ta uslubli belgi yangi uslubga o\'tadi');
  await page.screenshot({ path: path.join(shots, 'uslub-kanal.png'), fullPage: true });
  await loyiha.locator('[data-uslub-qolla]').click();
  await expect.poll(async () => (await saqlangan()).uslub?.id).toBe('tarix');
  const l = await saqlangan();
  expect(l.kanalId).toBe('k-tarix');
  expect(l.kliplar.find((k) => k.id === 'k5')?.sozlama).toMatchObject({ uslub: 'tarix' });
  await expect(loyiha.locator('[data-uslub-sozlama]')).toContainText('Uslub: Tarix kitobi');

  // A channel that no longer exists is named as deleted.
  expect((await lumivar.invoke('kanallar_yoz', { malumot: { versiya: 4, kanallar: [] } })).status).toBe(200);
  await page.reload();
  await page.locator(`[data-songgi="${p.tarix}"]`).click();
  await expect(loyiha.locator('[data-kanal-tanla] option:checked')).toHaveText("(o'chirilgan kanal)");
});

test('a road step opens the editor at its window', async ({ lumivar, page }) => {
  const p = await writeThreeProjects(lumivar);
  await openReturning(page, lumivar.manzil);
  await page.locator(`[data-songgi="${p.tarix}"]`).click();
  const holat = (q: string) => page.locator(`[data-ochilgan-loyiha="${p.tarix}"] [data-qadam="${q}"]`);
  // The export step opens the editor with its export window.
  await holat('eksport').locator('[data-qadam-och]').click();
  await expect(page.locator('[data-montaj]')).toBeVisible();
  await expect(page.locator('[role="dialog"]')).toBeVisible();
});

test('the projects home on a phone', async ({ lumivar, page }) => {
  await page.setViewportSize({ width: 390, height: 844 });
  const p = await writeThreeProjects(lumivar);
  await openReturning(page, lumivar.manzil);
  // Cards below the fold load their pictures once scrolled near.
  await page.locator('[data-songgi]').first().scrollIntoViewIfNeeded();
  await expect(page.locator(`[data-karta="${p.tarix}"] img[data-muqova]`)).toHaveAttribute('src', /^blob:/);
  await expect(page.locator(`[data-karta="${p.shorts}"] img[data-muqova]`)).toHaveAttribute('src', /^blob:/);
  const eni = await page.evaluate(() => document.documentElement.scrollWidth);
  expect(eni).toBeLessThanOrEqual(390);
  await page.screenshot({ path: path.join(shots, 'telefon.png'), fullPage: true });
});

const testModel = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../tests/fixtures/whisper/for-tests-ggml-tiny.bin');

test.describe('narration through the narrator window', () => {
  test.use({
    lumivarOptions: {
      ...quietServices,
      prepare: async ({ dataDir }) => {
        await mkdir(path.join(dataDir, 'whisper'), { recursive: true });
        await copyFile(testModel, path.join(dataDir, 'whisper', 'ggml-small-q5_1.bin'));
      },
    },
  });

  test('the voice step opens the narrator window; two recordings are placed, timed by the recogniser and become subtitles', async ({ lumivar, page }) => {
    test.setTimeout(240_000);
    const p = await writeThreeProjects(lumivar);
    const yozuvlar = path.join(lumivar.home, 'yozuvlar');
    await mkdir(yozuvlar, { recursive: true });
    execFileSync('espeak-ng', ['-w', path.join(yozuvlar, '2-qism.wav'), 'in a day.']);
    execFileSync('espeak-ng', ['-w', path.join(yozuvlar, '1-qism.wav'), 'Rome was not built']);
    // The test model is far smaller than the real one, whose exact size the model status checks:
    // its answer is passed on as "present", and every other frame unchanged.
    await page.routeWebSocket(/\/ipc$/, (ws) => {
      const server = ws.connectToServer();
      const holatIdlari = new Set<number>();
      ws.onMessage((m) => {
        if (typeof m === 'string') {
          const so = JSON.parse(m) as { id?: number; buyruq?: string };
          if (so.buyruq === 'model_holati' && so.id !== undefined) holatIdlari.add(so.id);
        }
        server.send(m);
      });
      server.onMessage((m) => {
        if (typeof m === 'string') {
          const j = JSON.parse(m) as { id?: number; javob?: { bor: boolean } };
          if (j.id !== undefined && holatIdlari.has(j.id) && j.javob) {
            ws.send(JSON.stringify({ ...j, javob: { ...j.javob, bor: true } }));
            return;
          }
        }
        ws.send(m);
      });
    });
    await openReturning(page, lumivar.manzil);

    await page.locator(`[data-songgi="${p.tarix}"]`).click();
    const ovozQadam = page.locator('[data-qadam="ovoz"]');
    await expect(ovozQadam).toHaveAttribute('aria-current', 'step');
    await ovozQadam.locator('[data-qadam-och]').click();
    const oyna = page.locator('[data-diktor]');
    await expect(oyna).toBeVisible();
    await expect(oyna.locator('[data-diktor-skript]')).toHaveValue('Rome was not built in a day.');

    await lumivar.addDialogAnswers([path.join(yozuvlar, '2-qism.wav'), path.join(yozuvlar, '1-qism.wav')]);
    await oyna.locator('[data-diktor-tanla]').click();
    const qatorlar = oyna.locator('[data-diktor-royxat] [data-fayl]');
    await expect(qatorlar).toHaveCount(2);
    await expect(qatorlar.nth(0)).toHaveAttribute('data-fayl', '1-qism.wav');
    await expect(qatorlar.locator('[data-uzunlik]')).toHaveText([/^0:0\d$/, /^0:0\d$/]);
    await expect(oyna.locator('[data-diktor-jami]')).toContainText('Diktor: 2 ta fayl');
    await page.screenshot({ path: path.join(shots, 'diktor.png') });

    await oyna.locator('[data-soz-til]').selectOption('en');
    // Timing first applies the pending files: they go onto the voice track in name order.
    await oyna.locator('[data-soz-aniqla]').click();
    await expect(oyna.locator('[data-subtitr-yarat]')).toBeVisible({ timeout: 180_000 });
    await expect(oyna.locator('[data-soz-natija]')).toContainText("so'z skriptga moslandi, 2 ta fayl");
    const sozlar = (await lumivar.invoke('sozlar_oqi', { papka: p.tarix })).body as { natija: { usul: string; fayllar: string[] } };
    expect(sozlar.natija.usul).toBe('whisper');
    expect(sozlar.natija.fayllar.map((f) => path.basename(f))).toEqual(['1-qism.wav', '2-qism.wav']);
    await page.screenshot({ path: path.join(shots, 'soz-vaqti.png') });

    // The look starts at the channel's recommendation; another one is chosen for the subtitles.
    await expect(oyna.locator('[data-subtitr-korinish]')).toHaveValue('youtube');
    await oyna.locator('[data-subtitr-korinish]').selectOption('neon');
    await oyna.locator('[data-subtitr-yarat]').click();
    await expect(oyna).toHaveCount(0);
    await expect(page.locator('[data-montaj] [data-xabar]')).toHaveText(/ta subtitr qo'shildi\.$/);
    type Saved = { kliplar: { turi: string; boshlanish: number; sozlama?: Record<string, unknown>; manba?: { yol?: string; tur?: string; sahnaId?: string } }[] };
    const saqlangan = async () => JSON.parse(await readFile(path.join(p.tarix, 'loyiha.json'), 'utf8')) as Saved;
    await expect
      .poll(async () => {
        const l = await saqlangan();
        const subtitrlar = l.kliplar.filter((k) => k.sozlama?.avtoSubtitr === 1);
        return [subtitrlar.length > 0 && subtitrlar.every((k) => k.sozlama?.matnRang === '#5ff8ff'), l.kliplar.filter((k) => k.manba?.yol?.startsWith(yozuvlar)).length];
      }, { timeout: 10_000 })
      .toEqual([true, 2]);

    // Opened again, the panel starts at the subtitles' look and retimes the scenes to the narration.
    await page.locator('[data-diktor-och]').click();
    await expect(oyna.locator('[data-subtitr-korinish]')).toHaveValue('neon');
    await oyna.locator('[data-sahna-moslash]').click();
    await expect(oyna).toHaveCount(0);
    await expect(page.locator('[data-montaj] [data-xabar]')).toContainText("ta sahna ovozga moslandi.");
    await expect
      .poll(async () => (await saqlangan()).kliplar.find((k) => k.manba?.sahnaId === 'S002')?.boshlanish ?? 0, { timeout: 10_000 })
      .not.toBe(3000);
  });
});
