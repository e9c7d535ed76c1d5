// Hand-recorded quiz narration dropped onto the window: the host's drop event reaches the manual-voice
// panel, which plans the files (named ones onto their piece, the rest in natural name order onto the
// pieces still to record, the surplus listed) and stores them on "Saqlash" under the pieces' names,
// moving an earlier take into eski/.
import type { WebSocketRoute } from '@playwright/test';
import { mkdir, readFile, readdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';
import { koinotQuiz, writeQuizProject } from './quizLoyiha';
import { toneWav } from './tovush';

test.use({ lumivarOptions: quietServices });

const quizDoc = koinotQuiz({ sozlama: { diktor: true, ovozManba: 'qolda' }, tasdiqlandi: true });

test('audio files dropped on the manual-voice panel are stored as the drop plan says', async ({ lumivar, page }, info) => {
  test.setTimeout(120_000);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Quiz ovoz');
  const ovoz = path.join(papka, 'ovoz', 'quiz');
  await mkdir(ovoz, { recursive: true });
  await writeQuizProject(papka, 'Quiz ovoz', quizDoc);
  // An earlier take of the intro is already in the voice folder.
  const oldTake = toneWav(2500, 330);
  await writeFile(path.join(ovoz, 'intro.wav'), oldTake);
  // The recordings as they lie in the user's folder, among them a note that is no audio.
  const yozuvlar = path.join(lumivar.home, 'yozuvlar');
  await mkdir(yozuvlar, { recursive: true });
  const names = ['intro.MP3', 'take 10.wav', 'take 2.wav', 'take 11.wav', 'take 3.wav', 'Q02-javob.wav', 'take 4.wav', 'izoh.txt'];
  for (const [i, n] of names.entries()) await writeFile(path.join(yozuvlar, n), n.endsWith('.txt') ? 'izoh' : toneWav(2000 + i * 100));
  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Quiz ovoz', ochilgan: '' }] } })).status).toBe(200);

  // The window's socket to the host, so that the test can send what the desktop host sends on a drop.
  let socket: WebSocketRoute | null = null;
  await page.routeWebSocket(/\/ipc$/, (ws) => {
    const server = ws.connectToServer();
    ws.onMessage((m) => server.send(m));
    server.onMessage((m) => ws.send(m));
    socket = ws;
  });
  const drop = (yollar: string[]) => {
    for (const tur of ['kirdi', 'ustida', 'tashlandi']) socket!.send(JSON.stringify({ olay: 'oyna:tashlash', yuk: { tur, x: 600, y: 500, yollar: tur === 'ustida' ? [] : yollar } }));
  };

  await openReturning(page, lumivar.manzil);
  // A quiz project opens straight into its studio.
  await page.locator(`[data-songgi="${papka}"]`).click();
  const studio = page.locator('[data-quiz-studio]');
  await expect(studio.locator('[data-diktor="qolda"]')).toBeChecked();
  const panel = studio.locator('[data-qolda-ovoz]');
  await expect(panel.locator('[data-bolak]')).toHaveCount(6);
  await expect(panel.locator('[data-ovoz-holat]')).toHaveText("6 ta bo'lakdan 1 tasining fayli bor.");

  // Guided recording: the current piece is the first without a file; its text is copied, and the
  // user may move on to the next one.
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  const current = panel.locator('[data-joriy-bolak]');
  await expect(current).toHaveAttribute('data-joriy-bolak', 'Q01-savol');
  await current.locator('[data-joriy-nusxa]').click();
  await expect(current.locator('[data-joriy-nusxa]')).toHaveText('Nusxalandi ✓');
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(await panel.locator('[data-bolak="Q01-savol"] .qz-matn').innerText());
  await current.locator('[data-joriy-otkaz]').click();
  await expect(current).toHaveAttribute('data-joriy-bolak', 'Q01-javob');

  // A drop without a usable audio file says so and stores nothing.
  drop([path.join(yozuvlar, 'izoh.txt')]);
  await expect(panel.locator('[data-ovoz-xabar]')).toHaveText("Tashlangan fayllar orasida ovoz fayli yo'q yoki yoziladigan bo'lak qolmagan.");
  await expect(panel.locator('[data-ovoz-reja]')).toHaveCount(0);

  // The real drop: named files go to their pieces, the others in natural name order to the pieces
  // still to record from the current one on, wrapping around; nothing is stored before "Saqlash".
  drop(names.map((n) => path.join(yozuvlar, n)));
  const plan = panel.locator('[data-ovoz-reja]');
  await expect(plan.locator('b')).toHaveText('6 ta fayl shunday saqlanadi:');
  await expect(plan.locator('li')).toHaveText([
    "intro.MP3 → intro.mp3 (nomi bo'yicha)",
    "take 10.wav → Q01-savol.wav (tartib bo'yicha)",
    "take 2.wav → Q01-javob.wav (tartib bo'yicha)",
    "take 3.wav → Q02-savol.wav (tartib bo'yicha)",
    "Q02-javob.wav → Q02-javob.wav (nomi bo'yicha)",
    "take 4.wav → outro.wav (tartib bo'yicha)",
  ]);
  await expect(plan).toContainText("Bo'lak yetmadi, saqlanmaydi: take 11.wav.");
  expect((await readdir(ovoz)).sort()).toEqual(['intro.wav', 'matnlar.txt']);
  await plan.scrollIntoViewIfNeeded();
  await page.screenshot({ path: info.outputPath('quiz-tashlash-reja.png') });

  await plan.locator('[data-reja-saqla]').click();
  await expect(panel.locator('[data-ovoz-xabar]')).toHaveText('6 ta fayl saqlandi.');
  await expect(panel.locator('[data-ovoz-holat]')).toHaveText('Hamma 6 ta fayl tayyor.');
  await expect(panel.locator('[data-ovoz-reja]')).toHaveCount(0);
  expect((await readdir(ovoz)).sort()).toEqual(['Q01-javob.wav', 'Q01-savol.wav', 'Q02-javob.wav', 'Q02-savol.wav', 'eski', 'intro.mp3', 'matnlar.txt', 'outro.wav']);
  // Each file is the one the plan named; the earlier intro take moved aside with a time suffix.
  const same = async (stored: string, source: string) => expect((await readFile(path.join(ovoz, stored))).equals(await readFile(path.join(yozuvlar, source)))).toBe(true);
  await same('Q01-savol.wav', 'take 10.wav');
  await same('outro.wav', 'take 4.wav');
  await same('intro.mp3', 'intro.MP3');
  const eski = await readdir(path.join(ovoz, 'eski'));
  expect(eski).toEqual([expect.stringMatching(/^intro-\d{13}\.wav$/)]);
  expect((await readFile(path.join(ovoz, 'eski', eski[0]!))).equals(oldTake)).toBe(true);
  // The record holds the text fingerprint of every stored piece, so none reads as outdated.
  const record = JSON.parse(await readFile(path.join(papka, 'aqlli', 'quiz-ovoz.json'), 'utf8')) as { izlar: Record<string, string> };
  expect(Object.keys(record.izlar).sort()).toEqual(['Q01-javob', 'Q01-savol', 'Q02-javob', 'Q02-savol', 'intro', 'outro']);
  await expect(panel.locator('[data-bolak] >> text=eskirgan')).toHaveCount(0);
  await panel.scrollIntoViewIfNeeded();
  await page.screenshot({ path: info.outputPath('quiz-tashlash-saqlandi.png') });
});
