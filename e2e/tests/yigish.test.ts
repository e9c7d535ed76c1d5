// One-step assembly from the editor: a project with a scene plan, scene pictures, a narration
// recording and its stored word times is assembled with one button; the scenes change at their
// sentences, the subtitles follow the words, one undo takes it all back, and the export lasts as
// long as the narration.
import { execFileSync } from 'node:child_process';
import { mkdir, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { exportFromEditor, probe } from './eksportSahifa';
import { clearKeys, releaseKeyringLock, takeKeyringLock } from './kalitOmbori';
import { projectDoc, stillScene, track } from './loyihaHujjati';
import { expect, startLumivar, test } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';
import { startFakeGemini } from './soxtaServer';

test.use({ lumivarOptions: quietServices });

const ffmpeg = (...args: string[]) => execFileSync('ffmpeg', ['-v', 'error', '-y', ...args], { stdio: ['ignore', 'ignore', 'inherit'] });

const scenes = [
  { id: 'S001', matn: 'The sun rises over the hills.', rang: 'orange' },
  { id: 'S002', matn: 'Birds start to sing in the trees.', rang: 'skyblue' },
  { id: 'S003', matn: 'People wake up and go to work.', rang: 'seagreen' },
];
/** When each word is heard in the narration, ms. */
const heard: [string, number][] = [
  ['The', 200], ['sun', 400], ['rises', 700], ['over', 1000], ['the', 1200], ['hills', 1400],
  ['Birds', 2600], ['start', 2900], ['to', 3100], ['sing', 3300], ['in', 3600], ['the', 3700], ['trees', 3900],
  ['People', 4700], ['wake', 5000], ['up', 5200], ['and', 5400], ['go', 5500], ['to', 5600], ['work', 5800],
];
const narrationMs = 6500;

async function writeProject(papka: string): Promise<string> {
  for (const d of ['rasm', 'ovoz', 'eksport']) await mkdir(path.join(papka, d), { recursive: true });
  for (const s of scenes) ffmpeg('-f', 'lavfi', '-i', `color=c=${s.rang}:s=640x360`, '-frames:v', '1', path.join(papka, 'rasm', `${s.id}.png`));
  const ovoz = path.join(papka, 'ovoz', '01 diktor.wav');
  ffmpeg('-f', 'lavfi', '-i', `sine=frequency=330:sample_rate=48000:duration=${narrationMs / 1000}`, '-ac', '1', ovoz);
  const loyiha = projectDoc('Tong', {
    sahnalar: scenes.map((s) => stillScene(s.id, { davomiylik: 2000, matn: s.matn })),
    yolaklar: [track('y-matn', 'matn', 'Yozuv'), track('y-video', 'video', 'Video'), track('y-ovoz', 'ovoz', 'Ovoz'), track('y-musiqa', 'musiqa', 'Musiqa')],
    keyingiId: 1,
    yaratildi: '2026-01-01T00:00:00.000Z',
  });
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(loyiha, null, 1));
  return ovoz;
}

interface StoredClip {
  id: string;
  yolakId: string;
  turi: string;
  boshlanish: number;
  davomiylik: number;
  manba: { tur: string; sahnaId?: string; yol?: string } | null;
  sozlama?: Record<string, unknown>;
}
interface StoredProject {
  kliplar: StoredClip[];
  yolaklar: { id: string; tur: string; nom: string }[];
}
const stored = async (papka: string): Promise<StoredProject> => JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));

test('a planned project is assembled in one step, undone in one step and exported at the narration length', async ({ lumivar, page }, info) => {
  test.setTimeout(180_000);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Tong');
  const ovoz = await writeProject(papka);
  // The recording's word times, as the word-timing runner stores them (keyed by the file's facts).
  const iz = (await lumivar.invoke('fayl_izi', { yol: ovoz })).body as { hajm: number; ozgargan: number };
  const tahlil = {
    yol: ovoz, hajm: iz.hajm, ozgargan: iz.ozgargan, til: 'en', model: 'elevenlabs-vaqt', dtw: true, uzunlik: narrationMs,
    oraliq: [[100, 6000]], sozlar: heard.map(([soz, ms]) => ({ soz, ms })),
  };
  await writeFile(path.join(papka, 'ovoz', 'sozlar.json'), JSON.stringify({ versiya: 1, til: 'en', tahlil: [tahlil], natija: null }));

  expect((await lumivar.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tong', ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, lumivar.manzil, { 'pleyer:sifat': 'past' });
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(page.locator('[data-montaj]')).toBeVisible();

  await page.locator('[data-yigish-och]').click();
  const dialog = page.getByRole('dialog', { name: "Bir tugmada yig'ish" });
  await expect(dialog.locator('[data-yigish-sahnalar]')).toBeChecked();
  await expect(dialog.locator('[data-fayl="01 diktor.wav"]')).toHaveAttribute('data-joy', 'diktor');
  await expect(dialog.locator('[data-yigish-sozvaqti]')).toBeChecked();
  await expect(dialog).toContainText('(skript sahna matnlaridan olinadi)');
  await expect(dialog.locator('[data-yigish-til]')).toHaveValue('en');
  // Languages are named in the UI's language.
  await expect(dialog.locator('[data-yigish-til] option:checked')).toHaveText('Inglizcha');
  await dialog.locator('[data-yigish-subtitr]').check();
  await page.screenshot({ path: info.outputPath('yigish-oyna.png') });
  await dialog.locator('[data-yigish-boshla]').click();

  const hisobot = dialog.locator('[data-yigish-hisobot]');
  await expect(hisobot).toContainText('3 ta sahna qo\'yildi.', { timeout: 30_000 });
  await expect(hisobot).toContainText("1 ta ovoz qo'yildi.");
  await expect(hisobot).toContainText("3 ta sahna o'z gapiga moslandi.");
  await expect(hisobot).toContainText('Yoqmasa Ctrl+Z hammasini bir yo\'la qaytaradi.');
  await expect(dialog.locator('[data-yigish-ogoh]')).toHaveCount(0);
  await page.screenshot({ path: info.outputPath('yigish-hisobot.png') });
  await page.keyboard.press('Escape');
  await expect(dialog).toHaveCount(0);

  // The saved timeline: scenes retimed to their sentences, the narration, a subtitle track.
  await expect.poll(async () => (await stored(papka)).kliplar.length, { timeout: 10_000 }).toBeGreaterThan(4);
  const l = await stored(papka);
  const sahnalar = l.kliplar.filter((k) => k.yolakId === 'y-video').sort((a, b) => a.boshlanish - b.boshlanish);
  expect(sahnalar.map((k) => [k.manba?.sahnaId, k.boshlanish])).toEqual([['S001', 0], ['S002', 2600], ['S003', 4700]]);
  expect(sahnalar.at(-1)!.boshlanish + sahnalar.at(-1)!.davomiylik).toBe(narrationMs);
  expect(l.kliplar.filter((k) => k.yolakId === 'y-ovoz').map((k) => [k.manba?.yol, k.boshlanish, k.davomiylik])).toEqual([[ovoz, 0, narrationMs]]);
  const subtitrYolak = l.yolaklar.find((y) => y.nom === 'Subtitr')!;
  const subtitrlar = l.kliplar.filter((k) => k.yolakId === subtitrYolak.id);
  expect(subtitrlar.length).toBeGreaterThan(1);
  expect(subtitrlar.every((k) => k.sozlama?.avtoSubtitr === 1)).toBe(true);
  await page.screenshot({ path: info.outputPath('yigish-taymlayn.png') });

  // One undo takes the whole assembly back; redo brings it again.
  await page.keyboard.press('Control+z');
  await expect.poll(async () => (await stored(papka)).kliplar.length).toBe(0);
  await page.keyboard.press('Control+y');
  await expect.poll(async () => (await stored(papka)).kliplar.length).toBe(l.kliplar.length);

  const fayl = path.join(papka, 'eksport', 'Tong.mp4');
  expect((await exportFromEditor(page, 120_000)).fayl).toBe(fayl);
  const { duration } = probe(fayl);
  expect(Math.abs(duration - narrationMs / 1000)).toBeLessThan(0.1);
});

test('loose pictures in the assembly window are matched to scenes by an AI that looks at them and by order, then copied', async ({ page }, info) => {
  test.setTimeout(120_000);
  const asked: { text: string; pictures: number }[] = [];
  const fake = await startFakeGemini(({ prompt, images }) => {
    asked.push({ text: prompt, pictures: images });
    // Pictures come in name order: birds, people, sunrise; the last one is only a weak guess.
    const matches = [
      { picture: 1, scene: 'S002', confidence: 0.9 },
      { picture: 2, scene: 's003', confidence: 0.95 },
      { picture: 3, scene: 'S001', confidence: 0.5 },
    ];
    return JSON.stringify({ matches });
  });
  await takeKeyringLock();
  const program = await startLumivar({ env: { ...quietServices.env, LUMIVAR_URL_GEMINI: fake.origin } });
  try {
    await clearKeys(program, 'gemini');
    expect((await program.invoke('kalit_saqla', { xizmat: 'gemini', qiymat: 'AIzaSy-sahna-moslash-1234' })).status).toBe(200);
    const papka = path.join(program.home, 'Loyihalar', 'Tong');
    await writeProject(papka);
    const rasm = path.join(papka, 'rasm');
    for (const s of scenes) await rm(path.join(rasm, `${s.id}.png`));
    for (const [nom, rang] of [['sunrise.png', 'orange'], ['birds.png', 'skyblue'], ['people.png', 'seagreen']]) {
      ffmpeg('-f', 'lavfi', '-i', `color=c=${rang}:s=320x180`, '-frames:v', '1', path.join(rasm, nom));
    }
    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tong', ochilgan: '' }] } })).status).toBe(200);
    await openReturning(page, program.manzil, { 'pleyer:sifat': 'past' });
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
    await page.locator('[data-yigish-och]').click();
    const dialog = page.getByRole('dialog', { name: "Bir tugmada yig'ish" });
    const panel = dialog.locator('[data-sahna-moslash-panel]');
    await expect(panel.locator('h3')).toHaveText('Nomidan tanilmagan fayllar (3 ta)');
    await expect(panel.locator('[data-moslash-fayl]')).toHaveCount(3);
    await expect(dialog.locator('[data-yigish-faylsiz]')).toBeVisible();
    await expect(panel.locator('[data-moslash-ai]')).toHaveAttribute('title', "Gemini · 1 ta so'rov");

    await panel.locator('[data-moslash-ai]').click();
    await expect(panel.locator('[data-moslash-xabar]').first()).toHaveText("3 ta fayldan 2 tasiga sahna topildi (1 ta so'rov). Tekshirib, «Sahnalarga nusxalash» ni bosing.");
    expect(asked).toHaveLength(1);
    expect(asked[0].pictures).toBe(3);
    expect(asked[0].text).toContain('S001 | The sun rises over the hills.');
    const qator = (nom: string) => panel.locator(`[data-moslash-fayl="${nom}"]`);
    await expect(qator('birds.png').locator('select')).toHaveValue('S002');
    await expect(qator('people.png')).toContainText('AI: 95%');
    await expect(qator('sunrise.png')).toContainText('AI taxmini: S001 (50%), ishonchsiz');
    await expect(qator('sunrise.png').locator('select')).toHaveValue('');
    await page.screenshot({ path: info.outputPath('sahna-moslash.png') });

    // The one file left and the one scene left pair up by order.
    await panel.locator('[data-moslash-tartib]').click();
    await expect(qator('sunrise.png').locator('select')).toHaveValue('S001');
    await expect(qator('sunrise.png')).toContainText("tartib bo'yicha");
    await panel.locator('[data-moslash-nusxala]').click();
    await expect(panel.locator('[data-moslash-xabar]')).toHaveText('3 ta fayl sahnalarga nusxalandi.');
    await expect(panel.locator('[data-moslash-fayl]')).toHaveCount(0);
    await expect(dialog.locator('[data-yigish-faylsiz]')).toHaveCount(0);
    expect((await readdir(rasm)).sort()).toEqual(['S001.png', 'S002.png', 'S003.png', 'birds.png', 'people.png', 'sunrise.png']);
    await page.screenshot({ path: info.outputPath('sahna-moslash-keyin.png') });
  } finally {
    await clearKeys(program, 'gemini').catch(() => {});
    await program.stop();
    await fake.close();
    await releaseKeyringLock();
  }
});
