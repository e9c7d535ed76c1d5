// The smart montage from the editor against a loopback AI text service: marks asked per chapter,
// the arrow's object found in its scene picture, camera moves, transitions and marks laid on the
// timeline as one edit, one undo restores the timeline, and the marks document stays on disk.
import { execFileSync } from 'node:child_process';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, test } from './lumivar';
import { openReturning } from './qobiq-sahifa';
import { withGeminiSample } from './kalitOmbori';
import { startFakeGemini } from './soxtaServer';

/** Per chapter's scene: the marks the fake proposes. */
const marks: Record<string, unknown[]> = {
  S001: [
    { type: 'big_word', scene: 'S001', words: 'tush', text: 'TUSH', reason: 'key word' },
    { type: 'arrow', scene: 'S001', words: 'har kecha', object: 'moon', reason: 'shows the moon' },
  ],
  S002: [{ type: 'emoji', scene: 'S002', words: 'miya ishlaydi', text: '🧠', reason: 'brain' }],
  S003: [{ type: 'big_word', scene: 'S999', words: 'xotirani saralaydi', text: 'XOTIRA', reason: 'memory' }],
  S004: [],
};

/** What the fake saw of a locate request: its objects' prompt and whether its picture is a JPEG. */
interface LocateSeen {
  prompt: string;
  jpeg: boolean;
}

async function fakeGemini(asked: string[], m: Record<string, unknown[]> = marks, located: LocateSeen[] = []) {
  return startFakeGemini(({ prompt, parts }) => {
    asked.push(prompt);
    if (prompt.startsWith('Locate these objects')) {
      const bytes = Buffer.from(String(parts.find((x) => x.type === 'image')?.data ?? ''), 'base64');
      located.push({ prompt, jpeg: bytes[0] === 0xff && bytes[1] === 0xd8 });
      const name = /1\. (\w+)/.exec(prompt)?.[1] ?? '';
      return ['moon', 'brain'].includes(name)
        ? JSON.stringify({ objects: [{ name, box_2d: [100, 600, 350, 800], free_side: 'left' }] })
        : JSON.stringify({ objects: [{ name: 'tree', box_2d: null }] });
    }
    const scene = Object.keys(m).find((id) => prompt.includes(`\n${id} (`)) ?? 'S004';
    return 'Marks:\n```json\n' + JSON.stringify({ marks: m[scene] ?? [] }) + '\n```';
  });
}

interface StoredClip {
  id: string;
  yolakId: string;
  turi: string;
  boshlanish: number;
  davomiylik: number;
  matn?: string;
  element?: string | null;
  otish?: { id: string } | null;
  harakat?: { id: string } | null;
  sozlama?: Record<string, unknown>;
}
const stored = async (papka: string): Promise<{ kliplar: StoredClip[]; yolaklar: { id: string; nom: string }[] }> =>
  JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));

test('the smart montage lays marks, camera moves and transitions as one edit that one undo restores', async ({ page }, info) => {
  test.setTimeout(150_000);
  const asked: string[] = [];
  const fake = await fakeGemini(asked);
  await withGeminiSample(fake, 'AIzaSy-aqlli-sinovi-1234567', async (program, papka) => {
    // Chapter starts on the timeline, so each scene change gets a chapter transition.
    const fayl = path.join(papka, 'loyiha.json');
    const loyiha = JSON.parse(await readFile(fayl, 'utf8'));
    loyiha.boblar = ['Hook', 'Uyqu', 'Tush', 'Xulosa'].map((nom, i) => ({ boshlanish: i * 15000, nom }));
    await writeFile(fayl, JSON.stringify(loyiha, null, 2));
    const oldin = await stored(papka);

    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tushlar', ochilgan: '' }] } })).status).toBe(200);
    await page.setViewportSize({ width: 1366, height: 768 });
    await openReturning(page, program.manzil, { 'pleyer:sifat': 'past' });
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
    await expect(page.locator('[data-montaj]')).toBeVisible();
    await expect(page.locator('[data-lane="y-video"] [data-klip]')).toHaveCount(4);

    await page.locator('[data-aqlli-och]').click();
    const dialog = page.getByRole('dialog', { name: 'Aqlli montaj' });
    await expect(dialog.locator('[data-aqlli-xizmat]')).toHaveValue('gemini');
    await expect(dialog.locator('[data-aqlli-reja]')).toHaveText("4 ta bob, 4 ta so'rov ketadi (qolgani avvalgi javobdan)");
    await expect(dialog.locator('[data-aqlli-boshla]')).toHaveText("Boshlash (4 ta so'rov)");
    // Nothing is saved yet: applying still runs the camera, transitions and sounds, which need no answer.
    await expect(dialog.locator('[data-aqlli-qoy]')).toBeEnabled();
    await dialog.locator('[data-aqlli-sfx]').uncheck();
    await page.screenshot({ path: info.outputPath('aqlli-oyna.png') });
    await dialog.locator('[data-aqlli-boshla]').click();

    const hisobot = dialog.locator('[data-aqlli-hisobot]');
    await expect(hisobot).toContainText('Tayyor: belgilar taymlaynda.', { timeout: 30_000 });
    await expect(hisobot).toContainText("AI'ga 4 ta bob so'rovi ketdi, 0 tasi avvalgi javobdan olindi.");
    await expect(hisobot).toContainText("1 ta rasm ko'rib chiqildi: 1 ta obyekt topildi, 0 tasi topilmadi.");
    await expect(hisobot).toContainText("4 ta belgi qo'yildi.");
    await expect(hisobot).toContainText("4 ta uzun rasm bo'laklarga bo'lindi.");
    await expect(hisobot).toContainText("3 ta o'tish.");
    // The report is brought into sight, not left under the settings, and its last line stops above
    // the button bar (two rows of buttons at this size), not under it.
    await expect(hisobot).toBeInViewport();
    await expect(dialog.locator('[data-aqlli-holat]')).toHaveCount(0);
    const ochiq = await dialog.evaluate((d) => {
      const oxirgi = d.querySelector('[data-aqlli-hisobot] > :last-child')!.getBoundingClientRect();
      return d.querySelector('.aq-tugmalar')!.getBoundingClientRect().top - oxirgi.bottom;
    });
    expect(ochiq).toBeGreaterThanOrEqual(0);
    // Every answer is saved now: nothing is left to ask, and applying the saved answers is the main button.
    await expect(dialog.locator('[data-aqlli-boshla]')).toHaveCount(0);
    await expect(dialog.locator('[data-aqlli-qoy]')).toBeEnabled();
    await expect(dialog.locator('[data-aqlli-qoy]')).toHaveClass('tugma asosiy-tugma');
    expect(asked.filter((a) => a.startsWith('Locate these objects'))).toHaveLength(1);
    await dialog.locator('[data-aqlli-belgilar] summary').click();
    await expect(dialog.locator('[data-aqlli-belgi]')).toHaveCount(4);
    await page.screenshot({ path: info.outputPath('aqlli-hisobot.png') });

    // A mark in the list moves the playhead to it.
    await dialog.locator('[data-aqlli-belgi]').nth(1).click();
    await page.keyboard.press('Escape');
    await expect(dialog).toHaveCount(0);

    // On the timeline: the split shots, the chapter transitions and the marks on their own track.
    await expect(page.locator('[data-lane="y-video"] [data-klip]')).toHaveCount(16);
    await expect(page.locator('[data-otish]')).toHaveCount(3);
    await expect.poll(async () => (await stored(papka)).kliplar.filter((k) => k.sozlama?.aqlli === 1).length, { timeout: 10_000 }).toBe(4);
    const l = await stored(papka);
    const belgilar = l.kliplar.filter((k) => k.sozlama?.aqlli === 1).sort((a, b) => a.boshlanish - b.boshlanish);
    const yolak = l.yolaklar.find((y) => y.nom === 'Aqlli montaj')!;
    await expect(page.locator(`[data-lane="${yolak.id}"] [data-klip]`)).toHaveCount(belgilar.filter((k) => k.yolakId === yolak.id).length);
    expect(belgilar.map((k) => [k.sozlama?.aqlliTur, k.sozlama?.aqlliSahna, k.matn ?? ''])).toEqual([
      ['strelka', 'S001', ''],
      ['katta', 'S001', 'TUSH'],
      ['emoji', 'S002', '🧠'],
      ['katta', 'S003', 'XOTIRA'],
    ]);
    expect(belgilar[0].sozlama?.aqlliTekshir).toBeUndefined();
    expect(belgilar.every((k) => k.sozlama?.aqlliTaxminiy === 1)).toBe(true);
    await page.screenshot({ path: info.outputPath('aqlli-taymlayn.png') });

    // The marks document: the arrow's box from the locate answer, the settings as chosen.
    const natija = JSON.parse(await readFile(path.join(papka, 'aqlli', 'natija.json'), 'utf8'));
    expect(natija.versiya).toBe(1);
    expect(natija.sozlama.avtoSfx).toBe(false);
    expect(natija.guruhlar.map((g: { nom: string }) => g.nom)).toEqual(['Hook', 'Uyqu', 'Tush', 'Xulosa']);
    expect(natija.guruhlar[0].nomzodlar[1]).toMatchObject({ tur: 'strelka', obyekt: 'moon', quti: { x0: 0.6, y0: 0.1, x1: 0.8, y1: 0.35 }, tomon: 'left' });
    const qadam = JSON.parse(await readFile(path.join(papka, 'aqlli', 'montaj-qadam.json'), 'utf8'));
    expect(qadam.aqlliQollandi).toBe(true);

    // One undo restores the timeline as it was.
    await page.keyboard.press('Control+z');
    await expect(page.locator('[data-lane="y-video"] [data-klip]')).toHaveCount(4);
    await expect(page.locator('[data-otish]')).toHaveCount(0);
    await expect.poll(async () => (await stored(papka)).kliplar.map((k) => k.id)).toEqual(oldin.kliplar.map((k) => k.id));

    // A second run asks nothing new: every chapter's answer is taken from the marks document.
    asked.length = 0;
    await page.locator('[data-aqlli-och]').click();
    await expect(dialog.locator('[data-aqlli-reja]')).toHaveText("4 ta bob, 0 ta so'rov ketadi (qolgani avvalgi javobdan)");
    await dialog.locator('[data-aqlli-qoy]').click();
    await expect(hisobot).toContainText("4 ta belgi qo'yildi.");
    expect(asked).toEqual([]);
  });
});

test('the object-finding test sends the plan pictures and stores the boxes with their report page', async ({ page }, info) => {
  test.setTimeout(120_000);
  const asked: string[] = [];
  const fake = await fakeGemini(asked);
  await withGeminiSample(fake, 'AIzaSy-olchov-sinovi-123456', async (program, papka) => {
    const reja = { rasmlar: [{ fayl: 'rasm/S001.png', obyektlar: ['moon', ' '] }, { fayl: '../loyiha.json', obyektlar: ['x'] }, { fayl: 'rasm\\S002.png', obyektlar: ['tree'] }] };
    expect((await program.invoke('aqlli_yoz', { papka, nom: 'olchov-obyektlar.json', matn: JSON.stringify(reja) })).status).toBe(200);

    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tushlar', ochilgan: '' }] } })).status).toBe(200);
    await openReturning(page, program.manzil, {});
    await page.locator(`[data-songgi="${papka}"]`).click();
    // The test is one of the project's other actions, in the road map's menu.
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-boshqa-amallar]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-obyekt-sinovi-och]`).click();
    const dialog = page.getByRole('dialog', { name: 'Obyekt topish sinovi' });
    await expect(dialog.locator('[data-obyekt-reja]')).toHaveText('Reja: 2 ta rasm, 2 ta obyekt.');
    await expect(dialog.locator('[data-obyekt-xizmat="gemini"]')).toBeChecked();
    await expect(dialog.locator('[data-obyekt-xizmat="claude"]')).toBeDisabled();
    await dialog.locator('[data-obyekt-pauza]').selectOption('0');
    await dialog.locator('[data-obyekt-boshla]').click();
    await expect(dialog.locator('[data-obyekt-natija]')).toContainText('Sinov tugadi: 2 ta javob saqlandi.', { timeout: 30_000 });
    await expect(dialog.locator('[data-obyekt-xulosa="gemini"]')).toContainText('Gemini: 1 ta quti qaytdi');
    await page.screenshot({ path: info.outputPath('obyekt-sinovi.png') });
    expect(asked.filter((a) => a.startsWith('Locate these objects'))).toHaveLength(2);

    const natija = JSON.parse(await readFile(path.join(papka, 'aqlli', 'olchov.json'), 'utf8'));
    expect(natija.rasmlar.map((r: { fayl: string }) => r.fayl)).toEqual(['rasm/S001.png', 'rasm/S002.png']);
    expect(natija.rasmlar[0]).toMatchObject({ w: 640, h: 360, javoblar: { gemini: { topilgan: [{ nom: 'moon', quti: [0.6, 0.1, 0.2, 0.25] }], xato: null } } });
    const html = await readFile(path.join(papka, 'aqlli', 'olchov.html'), 'utf8');
    expect(html).toContain('<h1>Obyekt topish sinovi: Tushlar</h1>');
  });
});

test("a scene shown by a still video has its arrow's object found in a frame of the video and gets a camera move", async ({ page }, info) => {
  test.setTimeout(150_000);
  const asked: string[] = [];
  const located: LocateSeen[] = [];
  const videoMarks = { S002: [{ type: 'arrow', scene: 'S002', words: 'miya ishlaydi', object: 'brain', reason: 'the brain' }] };
  const fake = await fakeGemini(asked, videoMarks, located);
  await withGeminiSample(fake, 'AIzaSy-aqlli-video-12345678', async (program, papka) => {
    // S002 is shown by a two-second clip of one unchanging picture.
    await mkdir(path.join(papka, 'video'), { recursive: true });
    execFileSync('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'color=c=0x30b040:s=320x180:d=2', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', path.join(papka, 'video', 'S002.mp4')]);
    const fayl = path.join(papka, 'loyiha.json');
    const loyiha = JSON.parse(await readFile(fayl, 'utf8'));
    loyiha.sahnalar[1].tur = 'hero';
    loyiha.kliplar[1] = { ...loyiha.kliplar[1], turi: 'video', davomiylik: 2000, manbaUzunlik: 2000 };
    loyiha.kliplar = loyiha.kliplar.slice(0, 2);
    await writeFile(fayl, JSON.stringify(loyiha, null, 2));

    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tushlar', ochilgan: '' }] } })).status).toBe(200);
    await openReturning(page, program.manzil, { 'pleyer:sifat': 'past' });
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
    await expect(page.locator('[data-lane="y-video"] [data-klip]')).toHaveCount(2);

    await page.locator('[data-aqlli-och]').click();
    const dialog = page.getByRole('dialog', { name: 'Aqlli montaj' });
    await dialog.locator('[data-aqlli-sfx]').uncheck();
    await dialog.locator('[data-aqlli-bolish]').uncheck();
    await dialog.locator('[data-aqlli-boshla]').click();
    const hisobot = dialog.locator('[data-aqlli-hisobot]');
    await expect(hisobot).toContainText('Tayyor: belgilar taymlaynda.', { timeout: 60_000 });
    await expect(hisobot).toContainText("1 ta rasm ko'rib chiqildi: 1 ta obyekt topildi, 0 tasi topilmadi.");
    await expect(dialog.locator('[data-aqlli-ogoh]')).toHaveCount(0);
    await page.screenshot({ path: info.outputPath('aqlli-video.png') });

    // The frame went to the service as a JPEG; the box came back into the marks document.
    expect(located).toHaveLength(1);
    expect(located[0]).toMatchObject({ jpeg: true });
    expect(located[0].prompt).toContain('1. brain');
    const natija = JSON.parse(await readFile(path.join(papka, 'aqlli', 'natija.json'), 'utf8'));
    expect(natija.guruhlar[1].nomzodlar[0]).toMatchObject({ tur: 'strelka', sahna: 'S002', obyekt: 'brain', quti: { x0: 0.6, y0: 0.1, x1: 0.8, y1: 0.35 } });

    // The still video is moved by the camera like a picture, and its arrow points at the box.
    await page.keyboard.press('Escape');
    await expect.poll(async () => (await stored(papka)).kliplar.find((k) => k.id === 'k2')?.harakat?.id ?? null, { timeout: 10_000 }).not.toBeNull();
    const l = await stored(papka);
    expect(l.kliplar.find((k) => k.id === 'k2')?.sozlama?.aqlliKamera).toBe(1);
    const strelka = l.kliplar.find((k) => k.sozlama?.aqlliTur === 'strelka');
    expect(strelka?.sozlama?.aqlliSahna).toBe('S002');
    expect(strelka?.sozlama?.aqlliTekshir).toBeUndefined();
  });
});
