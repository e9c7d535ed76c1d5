// Shorts: from a landscape project with narration, subtitles and music, the AI picks the sentences
// (a loopback text service), a vertical project is made beside it with its files copied, it opens
// in the editor and exports a 9:16 MP4.
import { execFileSync } from 'node:child_process';
import { access, mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { exportFromEditor, probe } from './eksportSahifa';
import { startWithGeminiKey, stopWithGeminiKey } from './kalitOmbori';
import { projectDoc, stillScene, track } from './loyihaHujjati';
import { expect, test } from './lumivar';
import { openReturning } from './qobiq-sahifa';
import { startFakeGemini } from './soxtaServer';

function ffmpeg(...args: string[]): void {
  execFileSync('ffmpeg', ['-v', 'error', '-y', ...args], { stdio: ['ignore', 'ignore', 'inherit'] });
}

const gaplar = [
  'Koinot juda katta.',
  'Unda milliardlab yulduz bor.',
  'Har biri bir quyosh.',
  'Eng yaqini to\u02bbrt yorug\u02bblik yili uzoqda.',
  'Bilasizmi, eng katta yulduz qaysi?',
  'U quyoshdan ming marta katta!',
];

/** A 20 s landscape project: two scene pictures, narration in two files of one name, subtitles and music. */
async function writeProject(papka: string): Promise<void> {
  for (const d of ['rasm', 'video', 'ovoz/tts', 'ovoz/musiqa', 'eksport']) await mkdir(path.join(papka, d), { recursive: true });
  ffmpeg('-f', 'lavfi', '-i', 'testsrc2=s=640x360', '-frames:v', '1', path.join(papka, 'rasm', 'S001.png'));
  ffmpeg('-f', 'lavfi', '-i', 'color=c=0x3070d0:s=640x360', '-frames:v', '1', path.join(papka, 'rasm', 'S002.png'));
  ffmpeg('-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000:duration=10', '-ac', '1', path.join(papka, 'ovoz', 'hikoya.wav'));
  ffmpeg('-f', 'lavfi', '-i', 'sine=frequency=660:sample_rate=48000:duration=10', '-ac', '1', path.join(papka, 'ovoz', 'tts', 'hikoya.wav'));
  ffmpeg('-f', 'lavfi', '-i', 'sine=frequency=220:sample_rate=44100:duration=20', '-ac', '2', path.join(papka, 'ovoz', 'musiqa', 'musiqa.wav'));
  const sahna = (id: string, matn: string) => stillScene(id, { bob: 'Kirish', davomiylik: 10, matn });
  const subtitrlar = gaplar.map((g, i) => {
    const sozlar = g.split(' ');
    return {
      id: `s${i + 1}`, yolakId: 'y-sub', turi: 'matn', boshlanish: i * 3300 + 100, davomiylik: 3000, matn: g, element: 'oddiy',
      sozlama: { avtoSubtitr: 1, avtoUzunlik: 'orta' }, sozVaqt: sozlar.map((_, j) => Math.round((2800 * j) / sozlar.length)),
    };
  });
  const loyiha = projectDoc('Koinot', {
    boblar: [{ boshlanish: 0, nom: 'Kirish' }],
    sahnalar: [sahna('S001', gaplar.slice(0, 3).join(' ')), sahna('S002', gaplar.slice(3).join(' '))],
    yolaklar: [track('y-sub', 'matn', 'Subtitr'), track('y-video', 'video', 'Video'), track('y-ovoz', 'ovoz', 'Ovoz'), track('y-musiqa', 'musiqa', 'Musiqa')],
    kliplar: [
      { id: 'k1', yolakId: 'y-video', turi: 'rasm', boshlanish: 0, davomiylik: 10000, manba: { tur: 'sahna', sahnaId: 'S001' } },
      { id: 'k2', yolakId: 'y-video', turi: 'rasm', boshlanish: 10000, davomiylik: 10000, manba: { tur: 'sahna', sahnaId: 'S002' } },
      { id: 'k3', yolakId: 'y-ovoz', turi: 'ovoz', boshlanish: 0, davomiylik: 10000, manbaUzunlik: 10000, manba: { tur: 'fayl', yol: path.join(papka, 'ovoz', 'hikoya.wav') } },
      { id: 'k4', yolakId: 'y-ovoz', turi: 'ovoz', boshlanish: 10000, davomiylik: 10000, manbaUzunlik: 10000, manba: { tur: 'fayl', yol: path.join(papka, 'ovoz', 'tts', 'hikoya.wav') } },
      { id: 'k5', yolakId: 'y-musiqa', turi: 'ovoz', boshlanish: 0, davomiylik: 20000, manbaUzunlik: 20000, balandlik: 0.5, manba: { tur: 'fayl', yol: path.join(papka, 'ovoz', 'musiqa', 'musiqa.wav') } },
      ...subtitrlar,
    ],
    keyingiId: 20,
    pasayish: { yoqiq: false, kuch: 0.5 },
    yaratildi: '2025-01-01T00:00:00.000Z',
  });
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(loyiha, null, 2));
}

/** A loopback Gemini that picks the question and its answer as the hook, then the opening sentence. */
async function fakeGemini(asked: string[]) {
  return startFakeGemini(({ prompt }) => {
    asked.push(prompt);
    return JSON.stringify({ parts: [{ from: 4, to: 5, role: 'hook' }, { from: 1, to: 1, role: 'body' }], why: 'Savol  bilan\nboshlanadi.' });
  });
}

test('the AI picks a Short, which is made beside the project, opens in the editor and exports a 9:16 MP4', async ({ page }, info) => {
  test.setTimeout(240_000);
  const asked: string[] = [];
  const fake = await fakeGemini(asked);
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-shorts-sinovi-1234567');
  try {
    const papka = path.join(program.home, 'Loyihalar', 'Koinot');
    await writeProject(papka);
    const manba = await readFile(path.join(papka, 'loyiha.json'), 'utf8');

    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Koinot', ochilgan: '' }] } })).status).toBe(200);
    await openReturning(page, program.manzil, { 'zentovira:mavzu': 'qorongi', 'pleyer:sifat': 'past' });
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
    await expect(page.locator('[data-montaj]')).toBeVisible();

    await page.locator('[data-koproq]').click();
    await page.locator('[data-shorts-och]').click();
    const dialog = page.getByRole('dialog', { name: 'Shorts yasash' });
    await expect(dialog).toBeVisible();
    // Sentences from the subtitles, the first ones picked by default.
    await expect(dialog.locator('[data-sh-gap]')).toHaveCount(6);
    await expect(dialog.locator('[data-sh-soni]')).toHaveText('6 ta gap, 3 tasi belgilangan');
    await dialog.locator('[data-sh-kattalik]').fill('50');
    await expect(dialog).toContainText('Rasm kattaligi: 52%');
    await page.screenshot({ path: info.outputPath('shorts-dialog.png') });

    // One range: a minute from the playhead, not past the end; an empty range cannot be made.
    await dialog.locator('[data-sh-rejim="oraliq"]').check();
    await expect(dialog.locator('[data-sh-jami]')).toHaveText('Uzunligi 0:20 (0:00 – 0:20)');
    await dialog.locator('[data-sh-oxir]').fill('0.5');
    await expect(dialog.locator('[data-sh-muammo]')).toHaveText('Juda qisqa: kamida 1 soniya tanlang.');
    await expect(dialog.locator('[data-sh-yasa]')).toBeDisabled();
    await page.screenshot({ path: info.outputPath('shorts-oraliq.png') });
    await dialog.locator('[data-sh-rejim="bolak"]').check();

    await dialog.locator('[data-sh-ai]').click();
    await expect(dialog.locator('[data-sh-sabab]')).toHaveText('AI: Savol bilan boshlanadi.');
    expect(asked[0]).toContain('[4] 0:13');
    await expect(dialog.locator('[data-sh-soni]')).toHaveText('6 ta gap, 3 tasi belgilangan');
    await expect(dialog.locator('[data-sh-gap="4"] .sh-hook-belgi')).toHaveText('Hook');
    await expect(dialog.locator('[data-sh-gap="1"] [data-sh-boshiga]')).toBeVisible();
    await expect(dialog.locator('[data-sh-ai]')).toHaveText('AI qayta tanlasin');
    await page.screenshot({ path: info.outputPath('shorts-ai.png') });

    await dialog.locator('[data-sh-yasa]').click();
    await expect(dialog.locator('[data-sh-natija]')).toBeVisible({ timeout: 30_000 });
    const natija = await dialog.locator('[data-sh-natija]').innerText();
    const papkaQatori = /Shorts loyihasi yaratildi: (.+)/.exec(natija)![1].trim();
    expect(natija).toContain('2 ta rasm/video 9:16 kadrga joylandi');
    expect(natija).toMatch(/Subtitr \d+ ta qatorga qayta bo'lindi/);
    expect(natija).not.toContain('nusxalanmadi');
    await page.screenshot({ path: info.outputPath('shorts-natija.png') });

    // The source stays untouched; the Short has its own copies, the two narrations under two names.
    expect(await readFile(path.join(papka, 'loyiha.json'), 'utf8')).toBe(manba);
    const short = JSON.parse(await readFile(path.join(papkaQatori, 'loyiha.json'), 'utf8'));
    expect(short).toMatchObject({ nom: 'Koinot Shorts 1', nisbat: '9:16', versiya: 13, manba: null });
    const ovozlar = short.kliplar.filter((k: { yolakId: string }) => k.yolakId === 'y-ovoz').map((k: { manba: { yol: string } }) => k.manba.yol).sort();
    expect(ovozlar).toEqual([path.join(papkaQatori, 'ovoz', 'hikoya-2.wav'), path.join(papkaQatori, 'ovoz', 'hikoya.wav')]);
    for (const f of ['rasm/S001.png', 'rasm/S002.png', 'ovoz/hikoya.wav', 'ovoz/hikoya-2.wav']) await access(path.join(papkaQatori, f));

    // Open it: the editor shows the vertical project.
    await dialog.locator('[data-sh-och]').click();
    await page.locator(`[data-ochilgan-loyiha="${papkaQatori}"] [data-montaj-och]`).click();
    await expect(page.locator('.m-nom')).toHaveText('Koinot Shorts 1');
    const canvas = page.locator('canvas[data-prevyu]');
    await expect(canvas).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });
    await page.locator('[data-koproq]').click();
    await expect(page.locator('[data-shorts-och]')).toBeDisabled();
    await page.keyboard.press('Escape');
    await expect(page.locator('.m-kop-menyu')).toHaveCount(0);
    await page.screenshot({ path: info.outputPath('shorts-montaj.png') });

    const jami = short.kliplar.reduce((m: number, k: { boshlanish: number; davomiylik: number }) => Math.max(m, k.boshlanish + k.davomiylik), 0);
    const { fayl } = await exportFromEditor(page, 150_000);
    const { video, audio, duration } = probe(fayl);
    expect(video).toMatchObject({ codec_name: 'h264', width: 720, height: 1280 });
    expect(audio).toMatchObject({ codec_name: 'aac' });
    expect(duration).toBeGreaterThan(jami / 1000 - 0.1);
    expect(duration).toBeLessThan(jami / 1000 + 0.15);
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});
