// What an editor had under way when its hold moved is not lost and not said falsely: a piece of music
// finished after the editor left, or after another page took the hold, lands on the timeline once an
// editor holds the project, and is said as added only then; the narration panel's typed script
// survives a take-over.
import type { Page } from '@playwright/test';
import { access, readFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, test, type Lumivar } from './lumivar';
import { openSample } from './montajOch';
import { openReturning, quietServices } from './qobiq-sahifa';
import { watchMessages } from './xabarlar';

test.use({ lumivarOptions: quietServices });

type Stored = { skript: string; kliplar: { sozlama?: Record<string, unknown>; manba?: { yol?: string } }[] };
const stored = async (papka: string): Promise<Stored> => JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));
/** The files of the stored project's generated music clips. */
const storedMusic = async (papka: string) => (await stored(papka)).kliplar.filter((k) => k.sozlama?.sintezMusiqa === 1).map((k) => k.manba?.yol);

const holds = (p: Page) => expect(p.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'tutadi', { timeout: 15_000 });
const readOnly = (p: Page) => expect(p.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'korish', { timeout: 15_000 });

/** Three scenes of 15 s: 45 s of video, so the piece is tinch-1-45000.wav. */
const sahnalar = (l: Record<string, unknown>) => {
  l.kliplar = ['S001', 'S002', 'S003'].map((sahnaId, i) => ({ id: `k${i + 1}`, yolakId: 'y-video', turi: 'rasm', boshlanish: i * 15000, davomiylik: 15000, manba: { tur: 'sahna', sahnaId } }));
  l.keyingiId = 10;
  l.skript = 'Birinchi gap.';
};
const added = "Fon musiqasi qo'shildi: tinch-1-45000.wav.";
const musicFile = (papka: string) => path.join(papka, 'ovoz', 'musiqa', 'tinch-1-45000.wav');

/**
 * Holds the page's `musiqa_bormi` commands until the test lets them go, so that the piece is made
 * only after the test has moved the hold: answers `held` (how many wait) and `release`.
 */
async function holdMusicStart(page: Page): Promise<{ held: () => number; release: () => void }> {
  const waiting: (() => void)[] = [];
  let open = false;
  await page.routeWebSocket(/\/ipc$/, (ws) => {
    const server = ws.connectToServer();
    ws.onMessage((m) => {
      if (!open && typeof m === 'string' && (JSON.parse(m) as { buyruq?: string }).buyruq === 'musiqa_bormi') waiting.push(() => server.send(m));
      else server.send(m);
    });
    server.onMessage((m) => ws.send(m));
  });
  return {
    held: () => waiting.length,
    release: () => {
      open = true;
      for (const f of waiting.splice(0)) f();
    },
  };
}

/** A second page of the program with the project open in its editor. */
async function openSecond(lumivar: Lumivar, page: Page, papka: string): Promise<Page> {
  const b = await page.context().newPage();
  await openReturning(b, lumivar.manzil);
  await b.locator(`[data-songgi="${papka}"]`).click();
  await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(b.locator('[data-montaj]')).toBeVisible();
  return b;
}

/** Presses «Musiqa yaratish» in the editor's sound tab and waits until the piece's start is held. */
async function startMusic(page: Page, gate: { held: () => number }): Promise<void> {
  await page.locator('[data-tab="ovoz"]').click();
  await page.locator('[data-musiqa-yarat]').click();
  await expect.poll(gate.held).toBe(1);
}

test('a piece made while the editor was left and opened again lands once the reopened editor holds, and is said then', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const gate = await holdMusicStart(page);
  const xabarlar = await watchMessages(page);
  const papka = await openSample(lumivar, page, 'qorongi', sahnalar);
  await holds(page);
  await startMusic(page, gate);

  await page.locator('[data-chiqish]').click();
  await expect(page.locator(`[data-ochilgan-loyiha="${papka}"]`)).toBeVisible();
  gate.release();
  // The piece is written while no editor is open; the editor opens again after it.
  await expect.poll(() => access(musicFile(papka)).then(() => true, () => false), { timeout: 60_000 }).toBe(true);
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await holds(page);

  await expect(page.locator('[data-xabar]')).toHaveText(added, { timeout: 30_000 });
  await expect.poll(() => storedMusic(papka), { timeout: 15_000 }).toEqual([musicFile(papka)]);
  expect(xabarlar.filter((x) => x === added)).toHaveLength(1);
});

test('a piece finished after another page took the hold is not said as added there, and lands once an editor holds', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const gate = await holdMusicStart(page);
  const xabarlar = await watchMessages(page);
  const papka = await openSample(lumivar, page, 'qorongi', sahnalar);
  await holds(page);
  const b = await openSecond(lumivar, page, papka);
  await readOnly(b);
  await startMusic(page, gate);

  await b.locator('[data-tutish-ol]').click();
  await holds(b);
  await readOnly(page);
  gate.release();

  // The page that asked says the piece waits, naming it; the page that holds lays it and says so, and
  // the first page's line then says where it was laid.
  const waits = "tinch-1-45000.wav tayyor, lekin hali taymlaynga qo'yilmadi: loyiha boshqa joyda tahrirlanmoqda. Loyihani tahrirlash shu yerga qaytganda qo'yiladi.";
  await expect.poll(() => xabarlar, { timeout: 60_000 }).toContain(waits);
  await expect(page.locator('[data-xabar]')).toHaveText("tinch-1-45000.wav loyihani tahrirlayotgan boshqa oynada taymlaynga qo'yildi.");
  await page.screenshot({ path: test.info().outputPath('musiqa-boshqada.png') });
  await expect(b.locator('[data-xabar]')).toHaveText(added, { timeout: 15_000 });
  await expect.poll(() => storedMusic(papka), { timeout: 15_000 }).toEqual([musicFile(papka)]);
  expect(xabarlar).not.toContain(added);

  // Taken back, the first page lays nothing twice.
  await page.locator('[data-tutish-ol]').click();
  await holds(page);
  await page.waitForTimeout(1500);
  expect(await storedMusic(papka)).toEqual([musicFile(papka)]);
  expect(xabarlar).not.toContain(added);
});

test('the narration panel\'s typed script survives a take-over: the holder\'s page shows it again in the panel', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const papka = await openSample(lumivar, page, 'qorongi', sahnalar);
  await holds(page);
  const b = await openSecond(lumivar, page, papka);
  await readOnly(b);

  await page.bringToFront();
  await page.locator('[data-diktor-och]').click();
  const skript = page.locator('[data-diktor] [data-diktor-skript]');
  await expect(skript).toHaveValue('Birinchi gap.');
  await skript.click();
  await page.keyboard.press('End');
  await page.keyboard.type(' Ikkinchi gap yozildi.');

  await b.bringToFront();
  await b.locator('[data-tutish-ol]').click();
  await holds(b);
  await readOnly(page);
  await expect(page.locator('[data-diktor]')).toBeHidden();
  await expect(page.locator('[data-xabar]')).toHaveText("Diktor oynasidagi saqlanmagan skript yo'qolmadi: oynani qayta ochsangiz, u yerda turadi.");
  expect((await stored(papka)).skript).toBe('Birinchi gap.');

  await page.bringToFront();
  await page.locator('[data-tutish-ol]').click();
  await holds(page);
  await page.locator('[data-diktor-och]').click();
  await expect(skript).toHaveValue('Birinchi gap. Ikkinchi gap yozildi.');
  await expect(page.locator('[data-diktor-ogoh]')).toHaveText("Oldin yozilgan, saqlanmagan skript qaytarildi: «Saqlash» bosilsa, loyihaga yoziladi.");
  await page.screenshot({ path: test.info().outputPath('diktor-qaytdi.png') });
  await page.locator('[data-diktor-qosh]').click();
  await expect.poll(async () => (await stored(papka)).skript, { timeout: 10_000 }).toBe('Birinchi gap. Ikkinchi gap yozildi.');
});
