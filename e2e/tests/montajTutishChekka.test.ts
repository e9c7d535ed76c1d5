// The editing hold at its edges: a copy started after the lock files' folder was renamed finds the hold
// another copy has; a run whose page reconnects keeps its hold past the host's grace; the automatic
// mode goes from one montage step to the next while an editor opened meanwhile only follows it.
import type { Page, WebSocketRoute } from '@playwright/test';
import { mkdir, mkdtemp, readFile, rename, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { expect, startLumivar, test, type Lumivar } from './lumivar';
import { openSample } from './montajOch';
import { openReturning, quietServices } from './qobiq-sahifa';
import { toneWav } from './tovush';

test.use({ lumivarOptions: quietServices });

const runLine = "Bu loyihada montajni o'zgartiradigan ish bajarilmoqda: bu yerda faqat ko'rish mumkin.";
const copyLine = "Bu loyiha dasturning boshqa nusxasida tahrirlanmoqda: bu yerda faqat ko'rish mumkin. U yerda yopilgach, shu yerda tahrirlash mumkin bo'ladi.";
const holds = (p: Page) => expect(p.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'tutadi', { timeout: 15_000 });
const readOnly = (p: Page) => expect(p.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'korish', { timeout: 15_000 });

test('a copy started after the lock files\' folder was renamed is read-only while the first copy holds, and says it waits for it', async ({ browser }, info) => {
  test.setTimeout(180_000);
  const home = await mkdtemp(path.join(tmpdir(), 'lumivar-qulflar-'));
  const birinchi = await startLumivar({ ...quietServices, home });
  try {
    const page = await browser.newPage();
    const papka = await openSample(birinchi, page, 'qorongi', (l) => {
      l.kliplar = ['S001', 'S002'].map((sahnaId, i) => ({ id: `k${i + 1}`, yolakId: 'y-video', turi: 'rasm', boshlanish: i * 15000, davomiylik: 15000, manba: { tur: 'sahna', sahnaId } }));
      l.keyingiId = 10;
    });
    await holds(page);
    // A user clears what looks like stale lock files while the first copy runs.
    const qulflar = path.join(birinchi.dataDir, 'qulflar');
    await rename(qulflar, `${qulflar}-eski`);

    const ikkinchi = await startLumivar({ ...quietServices, home });
    try {
      const b = await browser.newPage();
      await openReturning(b, ikkinchi.manzil);
      await b.locator(`[data-songgi="${papka}"]`).click();
      await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
      await readOnly(b);
      await expect(b.locator('[data-tutish-chizigi]')).toHaveText(copyLine);
      // Nothing to click that would do nothing: the view waits for the other copy.
      await expect(b.locator('[data-tutish-ol]')).toHaveCount(0);
      // The sub-step's window would change the project: off, and it says why.
      await expect(b.locator('[data-mq-och]')).toHaveText('Diktor oynasini ochish');
      await expect(b.locator('[data-mq-och]')).toBeDisabled();
      await expect(b.locator('[data-mq-och]')).toHaveAttribute('title', copyLine);
      await b.screenshot({ path: info.outputPath('nusxa-kutadi.png') });
      const oldin = await readFile(path.join(papka, 'loyiha.json'), 'utf8');
      await b.locator('[data-klip="k2"]').click();
      await b.keyboard.press('Delete');
      await b.waitForTimeout(1500);
      expect(await readFile(path.join(papka, 'loyiha.json'), 'utf8')).toBe(oldin);

      // The first copy still edits; with the folder gone altogether its takes still work.
      await page.locator('[data-klip="k2"]').click();
      await page.keyboard.press('Delete');
      await expect.poll(async () => JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')).kliplar.length, { timeout: 10_000 }).toBe(1);
      await rm(qulflar, { recursive: true, force: true });
      await rm(`${qulflar}-eski`, { recursive: true, force: true });
      const boshqa = path.join(home, 'Loyihalar', 'Boshqa');
      await mkdir(boshqa, { recursive: true });
      await writeFile(path.join(boshqa, 'loyiha.json'), JSON.stringify({ versiya: 13, nom: 'Boshqa', nisbat: '16:9', kliplar: [] }));
      expect((await birinchi.invoke('montaj_tut', { papka: boshqa, tutuvchi: 'ish-e2e-qulflar', tur: 'ish' })).body).toMatchObject({ tutdi: true });
      expect((await ikkinchi.invoke('montaj_tut', { papka: boshqa, tutuvchi: 'ish-e2e-ikkinchi', tur: 'ish' })).body).toMatchObject({ tutdi: false, egasi: 'nusxa' });
      await readOnly(b);
    } finally {
      await ikkinchi.stop();
    }
  } finally {
    await birinchi.stop();
    await rm(home, { recursive: true, force: true });
  }
});

/** A project whose script, images and voice steps are done: the automatic mode goes on with its montage steps. */
async function montageReadyProject(lumivar: Lumivar, aqlliTayyor: boolean): Promise<string> {
  const papka = path.join(lumivar.home, 'Loyihalar', 'Tushlar');
  await mkdir(path.join(papka, 'aqlli'), { recursive: true });
  await mkdir(path.join(papka, 'ssenariy'), { recursive: true });
  await mkdir(path.join(papka, 'ovoz'), { recursive: true });
  await writeFile(
    path.join(papka, 'loyiha.json'),
    JSON.stringify({ versiya: 13, nom: 'Tushlar', nisbat: '16:9', skript: 'Bir gap.', sahnalar: [{ id: 'S001', matn: 'Bir gap.', davomiylik: 6000 }], kliplar: [] }),
  );
  await writeFile(
    path.join(papka, 'ssenariy', 'ish.json'),
    JSON.stringify({ versiya: 3, mavzu: 'Nega tush koramiz', sozlama: { shablon: 'ilmiy', til: 'uz', davomiylik: 2, xizmat: 'gemini', qidiruv: false, muharrirAvto: true } }),
  );
  const ovoz = path.join(papka, 'ovoz', 'qism1.wav');
  await writeFile(ovoz, toneWav(6000));
  const qadamlar: Record<string, { holat: string; izoh?: string }> = { skript: { holat: 'tayyor' }, rasmlar: { holat: 'tayyor' }, ovoz: { holat: 'tayyor' } };
  if (aqlliTayyor) qadamlar.aqlli = { holat: 'tayyor', izoh: "O'tkazib yuborildi." };
  await writeFile(path.join(papka, 'aqlli', 'avto.json'), JSON.stringify({ versiya: 1, korildi: true, qadamlar, ovozlar: [ovoz] }));
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tushlar', ochilgan: '' }] } })).status).toBe(200);
  return papka;
}

async function openAvto(page: Page, papka: string) {
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-boshqa-amallar]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-avto-och]`).click();
  return page.locator(`[data-avto="${papka}"]`);
}

test("a run's hold is taken again over its page's new connection and stays past the host's grace", async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const papka = await montageReadyProject(lumivar, false);
  // The page's socket to the host, so that the test can drop it: the page connects again at once.
  const sockets: { page: WebSocketRoute; host: WebSocketRoute }[] = [];
  await page.routeWebSocket(/\/ipc$/, (ws) => {
    const server = ws.connectToServer();
    ws.onMessage((m) => server.send(m));
    server.onMessage((m) => ws.send(m));
    sockets.push({ page: ws, host: server });
  });
  await openReturning(page, lumivar.manzil);
  const card = await openAvto(page, papka);
  // The assembly step holds the project and waits for the choice of the recogniser.
  await expect(card.locator('[data-avto-whispersiz]')).toBeVisible({ timeout: 30_000 });
  const editorTakes = () => lumivar.invoke('montaj_tut', { papka, tutuvchi: 'muharrir-e2e-qayta', tur: 'muharrir' });
  expect((await editorTakes()).body).toMatchObject({ tutdi: false, egasi: 'oyna', tur: 'ish' });

  const oldin = sockets.length;
  const { page: sahifa, host } = sockets.at(-1)!;
  await host.close();
  await sahifa.close();
  await expect.poll(() => sockets.length, { timeout: 10_000 }).toBeGreaterThan(oldin);
  // Past the 3 s a closed socket's hold is kept for: the run asked for it again over the new one.
  await page.waitForTimeout(4500);
  expect((await editorTakes()).body).toMatchObject({ tutdi: false, egasi: 'oyna', tur: 'ish' });

  // Stopped, the run lets go.
  await card.locator('[data-avto-toxtat]').click();
  await expect.poll(async () => (await editorTakes()).body, { timeout: 10_000 }).toMatchObject({ tutdi: true });
});

test('the automatic mode goes through its montage steps while an editor opened in another tab only follows it', async ({ lumivar, page }, info) => {
  test.setTimeout(180_000);
  const papka = await montageReadyProject(lumivar, true);
  await openReturning(page, lumivar.manzil);
  const card = await openAvto(page, papka);
  await expect(card.locator('[data-avto-whispersiz]')).toBeVisible({ timeout: 30_000 });

  // An editor opened meanwhile in another tab is a view of the run.
  const b = await page.context().newPage();
  await openReturning(b, lumivar.manzil);
  await b.locator(`[data-songgi="${papka}"]`).click();
  await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await readOnly(b);
  await expect(b.locator('[data-tutish-chizigi]')).toHaveText(runLine);
  await expect(b.locator('[data-tutish-ol]')).toHaveCount(0);

  await page.bringToFront();
  await card.locator('[data-avto-whispersiz]').click();
  await expect(card.locator('[data-avto-qadam="yigish"]')).toHaveAttribute('data-holat', 'tayyor', { timeout: 60_000 });
  // The music step follows the assembly without the view taking the hold between them.
  await expect(card.locator('[data-avto-qadam="musiqa"]')).toHaveAttribute('data-holat', 'tayyor', { timeout: 90_000 });
  const l = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: { sozlama?: { sintezMusiqa?: number } }[] };
  expect(l.kliplar.some((k) => k.sozlama?.sintezMusiqa === 1)).toBe(true);
  await page.screenshot({ path: info.outputPath('avto-tayyor.png') });

  // The run done, the view follows it and takes the hold.
  await b.bringToFront();
  await holds(b);
  await expect(b.locator('[data-klip]')).toHaveCount(l.kliplar.length, { timeout: 10_000 });
  await b.screenshot({ path: info.outputPath('muharrir-ergashdi.png') });
  await b.close();
});
