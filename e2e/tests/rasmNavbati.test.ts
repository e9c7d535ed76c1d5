// Scene pictures drawn inside the program: the montage editor's image queue draws three scenes against
// a loopback Gemini, one picture fails the AI check once and is redrawn, each new file goes into its
// scene's clip, and the editor shows them; the inspector draws one scene's picture anew.
// The keyring is shared by the whole test session: the test holds the session's key lock while a
// key is stored and leaves none behind.
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { mkdir, readFile, readdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { sceneClips, stillScene } from './loyihaHujjati';
import { expect, test } from './lumivar';
import { openReturning } from './qobiq-sahifa';
import { startWithGeminiKey, stopWithGeminiKey } from './kalitOmbori';
import { startFakeGemini } from './soxtaServer';

/** A small PNG of one colour, as Base64. */
function png(colour: string): string {
  return execFileSync('ffmpeg', ['-v', 'error', '-f', 'lavfi', '-i', `color=c=${colour}:s=160x90`, '-frames:v', '1', '-f', 'image2pipe', '-vcodec', 'png', '-'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  }).toString('base64');
}

const scenes = ['S001', 'S002', 'S003'];

async function writeProject(papka: string, sahnalar = scenes): Promise<void> {
  await mkdir(papka, { recursive: true });
  const loyiha = {
    versiya: 13,
    nom: 'Rasmlar navbati',
    nisbat: '16:9',
    sahnalar: sahnalar.map((id) => stillScene(id, { bob: 'Kirish', davomiylik: 2000, fayl: `rasm/${id}.png`, matn: id })),
    yolaklar: [
      { id: 'y-matn', tur: 'matn', nom: 'Matn', qulf: false, ochiq: true },
      { id: 'y-video', tur: 'video', nom: 'Video', qulf: false, ochiq: true },
    ],
    kliplar: sceneClips(sahnalar, 2000),
    keyingiId: 4,
  };
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(loyiha));
  const queue = ['#TIZMOR 1', '#loyiha: Rasmlar navbati', ...sahnalar.flatMap((id) => ['', `[${id}]`, `SCENE: a picture of ${id}`])];
  await writeFile(path.join(papka, 'promptlar.txt'), queue.join('\n') + '\n');
}

test('the editor draws three scene pictures in the program, redraws one after the AI check and shows them', async ({ page }) => {
  test.setTimeout(120_000);
  // A redrawn picture differs from the first (the check of the same bytes would come from the answer cache).
  const colours: Record<string, string> = { S001: png('red'), S002: png('green'), 'S002 again': png('lime'), S003: png('blue') };
  const images: string[] = [];
  const checks: string[] = [];
  // A check note that another writer (the chat's redraw) stores while this run draws.
  const otherNote = { S007: 'boshqa oynada yozilgan izoh' };
  let checksFile = '';
  const fake = await startFakeGemini(({ json, prompt, images: attached }) => {
    const scene = /a picture of (S\d{3})/.exec(prompt)?.[1] ?? '';
    if (json.response_format?.type === 'image') {
      const which = `${scene}${prompt.includes('IMPORTANT — the previous attempt') ? ' again' : ''}`;
      images.push(which);
      if (which === 'S001') {
        mkdirSync(path.dirname(checksFile), { recursive: true });
        writeFileSync(checksFile, JSON.stringify(otherNote));
      }
      return { type: 'image', mime_type: 'image/png', data: colours[which] };
    }
    checks.push(`${scene}${attached ? ' with picture' : ''}`);
    const failOnce = scene === 'S002' && checks.filter((c) => c.startsWith('S002')).length === 1;
    return JSON.stringify(failOnce ? { ok: false, serious: ['a watermark in the corner'], fix: 'remove the watermark' } : { ok: true, serious: [], fix: '' });
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-rasm-navbati-123456');
  try {
    const papka = path.join(program.home, 'Loyihalar', 'Rasmlar');
    checksFile = path.join(papka, 'aqlli', 'rasm-tekshiruv.json');
    await writeProject(papka);
    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Rasmlar navbati', ochilgan: '' }] } })).status).toBe(200);

    await openReturning(page, program.manzil);
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
    await expect(page.locator('[data-montaj]')).toBeVisible();
    await page.locator('[data-koproq]').click();
    await page.locator('[data-rasm-navbat-och]').click();
    const dialog = page.locator('[data-rasm-navbat]');
    await expect(dialog.locator('[data-qator]')).toHaveCount(3);
    await expect(dialog.locator('[data-holat="kutmoqda"]')).toHaveCount(3);
    await expect(dialog.locator('[data-narx]')).toContainText('3 ta rasm ≈ $0.15.');
    await page.screenshot({ path: test.info().outputPath('rasm-navbati-oldin.png') });

    await dialog.locator('[data-boshla]').click();
    await expect(dialog.locator('[data-holat="tayyor"]')).toHaveCount(3, { timeout: 30_000 });
    // Every scene is drawn: the dialog offers to go on instead of drawing nothing.
    await expect(dialog.locator('[data-boshla]')).toHaveCount(0);
    await expect(dialog.locator('[data-navbat-yop]')).toBeVisible();
    await expect(dialog.locator('[data-jarayon]')).toHaveAttribute('value', '3');
    await page.screenshot({ path: test.info().outputPath('rasm-navbati-keyin.png') });

    expect(images.sort()).toEqual(['S001', 'S002', 'S002 again', 'S003']);
    expect(checks.sort()).toEqual(['S001 with picture', 'S002 with picture', 'S002 with picture', 'S003 with picture']);
    expect((await readdir(path.join(papka, 'rasm'))).sort()).toEqual(['S001.png', 'S002-2.png', 'S002.png', 'S003.png']);
    // The run's own notes (none left: S002 passed its second check) go onto the note stored meanwhile.
    expect(JSON.parse(await readFile(checksFile, 'utf8'))).toEqual(otherNote);

    await page.locator('[data-oyna-yop]').click();
    // Every picture clip shows its new file, on the timeline and in the saved project.
    for (const [id, file] of [['k1', 'S001.png'], ['k2', 'S002-2.png'], ['k3', 'S003.png']]) {
      await expect(page.locator(`[data-klip="${id}"] .t-klip-lenta`)).toHaveAttribute('style', new RegExp(file.replace('.', '\\.')));
    }
    await expect
      .poll(async () => JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')).kliplar.map((k: { manba: { variant?: string } }) => k.manba.variant), { timeout: 15_000 })
      .toEqual(['S001.png', 'S002-2.png', 'S003.png']);
    await page.screenshot({ path: test.info().outputPath('rasm-navbati-montaj.png') });
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});

test('the inspector draws one scene picture anew and a scene without a prompt is told where prompts are made', async ({ page }) => {
  test.setTimeout(120_000);
  const asked: string[] = [];
  const fake = await startFakeGemini(({ json, prompt }) => {
    const scene = /a picture of (S\d{3})/.exec(prompt)?.[1] ?? '';
    if (json.response_format?.type !== 'image') return JSON.stringify({ ok: true, serious: [], fix: '' });
    asked.push(scene);
    return { type: 'image', mime_type: 'image/png', data: png('orange') };
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-rasm-inspektor-123456');
  try {
    const papka = path.join(program.home, 'Loyihalar', 'Rasmlar');
    await writeProject(papka);
    // S003 loses its prompt; S001 already has a picture, so the new one is its next variant.
    const queue = await readFile(path.join(papka, 'promptlar.txt'), 'utf8');
    await writeFile(path.join(papka, 'promptlar.txt'), queue.replace('SCENE: a picture of S003', ''));
    await mkdir(path.join(papka, 'rasm'), { recursive: true });
    await writeFile(path.join(papka, 'rasm', 'S001.png'), Buffer.from(png('red'), 'base64'));
    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Rasmlar navbati', ochilgan: '' }] } })).status).toBe(200);

    await openReturning(page, program.manzil);
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
    await expect(page.locator('[data-montaj]')).toBeVisible();

    await page.locator('[data-klip="k1"]').click();
    await page.locator('[data-uskuna="umumiy"]').click();
    const chiz = page.locator('[data-sahna-chiz="S001"]');
    await expect(chiz).toHaveText('Rasmni chizish');
    await expect(page.locator('[data-sahna-narx]')).toContainText('Bitta rasm ≈ $0.05.');
    await page.screenshot({ path: test.info().outputPath('rasm-inspektor.png') });
    await chiz.click();
    await expect(page.locator('[data-xabar]')).toHaveText('S001 sahnasi chizildi: S001-2.png.', { timeout: 30_000 });
    expect(asked).toEqual(['S001']);
    await expect
      .poll(async () => JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')).kliplar[0].manba, { timeout: 15_000 })
      .toEqual({ tur: 'sahna', sahnaId: 'S001', variant: 'S001-2.png' });
    await expect(page.locator('[data-klip="k1"] .t-klip-lenta')).toHaveAttribute('style', /S001-2\.png/);

    await page.locator('[data-klip="k3"]').click();
    await page.locator('[data-uskuna="umumiy"]').click();
    await page.locator('[data-sahna-chiz="S003"]').click();
    await expect(page.locator('[data-xabar]')).toHaveText("S003 sahnasining prompti yo'q: Ssenariy oynasining 4-qadamida promptlarni yarating (promptlar.txt).");
    expect(asked).toEqual(['S001']);
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});

test('a double click on the drawing button starts the queue and leaves it running; a stop says how many scenes wait', async ({ page }) => {
  test.setTimeout(120_000);
  const five = ['S001', 'S002', 'S003', 'S004', 'S005'];
  const drawn: string[] = [];
  // The third and fourth pictures are held until the stop, so the run is still drawing when it is stopped.
  let release: () => void = () => {};
  const held = new Promise<void>((r) => (release = r));
  const fake = await startFakeGemini(async ({ json, prompt }) => {
    if (json.response_format?.type !== 'image') return JSON.stringify({ ok: true, serious: [], fix: '' });
    const scene = /a picture of (S\d{3})/.exec(prompt)?.[1] ?? '';
    drawn.push(scene);
    await (drawn.length <= 2 ? new Promise((r) => setTimeout(r, 300)) : held);
    return { type: 'image', mime_type: 'image/png', data: png('teal') };
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-rasm-ikki-klik-123456');
  try {
    const papka = path.join(program.home, 'Loyihalar', 'Rasmlar');
    await writeProject(papka, five);
    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Rasmlar navbati', ochilgan: '' }] } })).status).toBe(200);

    await openReturning(page, program.manzil);
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
    await expect(page.locator('[data-montaj]')).toBeVisible();
    await page.locator('[data-koproq]').click();
    await page.locator('[data-rasm-navbat-och]').click();
    const dialog = page.locator('[data-rasm-navbat]');
    await expect(dialog.locator('[data-boshla]')).toHaveText('5 ta rasmni chizish');

    // The second click lands where «To'xtatish» now stands: it is the same double click, not a stop.
    await dialog.locator('[data-boshla]').dblclick();
    await expect(dialog.locator('[data-holat="tayyor"]')).toHaveCount(2, { timeout: 30_000 });
    await expect(dialog.locator('[data-holat="chizilmoqda"]')).toHaveCount(2);
    await expect(dialog.locator('[data-toxtat]')).toBeVisible();
    await expect(dialog.locator('[data-toxtatildi]')).toHaveCount(0);

    // A click of its own stops it: the pictures on their way are kept, the row not begun waits for
    // the next run, and the dialog says so.
    await dialog.locator('[data-toxtat]').click();
    release();
    await expect(dialog.locator('[data-toxtatildi]')).toHaveText("Chizish to'xtatildi: 1 ta sahna navbatda qoldi, ular keyingi chizishda chiziladi.", { timeout: 15_000 });
    await expect(dialog.locator('[data-holat="kutmoqda"]')).toHaveCount(1);
    await expect(dialog.locator('[data-boshla]')).toHaveText('1 ta rasmni chizish');
    await page.screenshot({ path: test.info().outputPath('rasm-navbati-toxtatildi.png') });
    expect(drawn.sort()).toEqual(['S001', 'S002', 'S003', 'S004']);
  } finally {
    release();
    await stopWithGeminiKey(program);
    await fake.close();
  }
});
