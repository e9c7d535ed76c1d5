// Publishing from the project card's publishing step (the editor's toolbar opens the same window): the SEO texts are written by a loopback Gemini,
// checked and saved as seo.json and seo.txt in the project.
// The keyring is shared by the whole test session: the test holds the session's key lock while a
// key is stored and leaves none behind.
import type { Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { writePublishingProject } from '../nashr-namuna/namuna';
import { expect, startLumivar, test, type Lumivar } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';
import { clearKeys, releaseKeyringLock, takeKeyringLock, withGeminiSample } from './kalitOmbori';
import { startFakeGemini } from './soxtaServer';

const seoReply = {
  titles: [
    { title: 'Why We Dream Every Night', score: 64, why: 'Clear.' },
    { title: 'What Dreams Do To Your Brain', score: 82, why: 'Curiosity and benefit.' },
    { title: 'Dreams Explained', score: 40, why: 'Flat.' },
  ],
  hook: 'Every night your brain tells stories.',
  about: 'How sleep sorts memories.',
  cta: 'Subscribe for more.',
  hashtags: ['#dreams', '#sleep', '#brain', '#extra'],
  tags: ['why we dream', 'dreams explained', 'sleep science'],
};

/** A loopback Gemini that answers the publishing prompts and counts them. */
async function fakeGemini(asked: string[]) {
  return startFakeGemini(({ prompt, images }) => {
    // A request with pictures sends its text first, then one image part per picture.
    asked.push(prompt.split('\n')[0] + (images ? ` [${images} images]` : ''));
    const chunk = prompt.startsWith('Translate the narration') ? JSON.parse(prompt.split('Input JSON:\n')[1].split('\n\nReply with JSON only')[0]) : null;
    return chunk
      ? JSON.stringify({
          title: 'Why we dream',
          chapters: (chunk.chapters ?? []).map((c: { id: string; name: string }) => ({ id: c.id, name: `EN ${c.name}` })),
          scenes: chunk.scenes.map((sc: { id: string; text: string }) => ({ id: sc.id, text: `EN ${sc.text}` })),
        })
      : prompt.startsWith('Suggest 3 thumbnail concepts')
      ? prompt.includes('Your previous reply could not be used: the reply was not valid JSON in the required shape.')
        ? JSON.stringify({ thumbnails: [{ scene: 'A sleeper floats above a glowing brain', framing: '16:9 horizontal — close-up, right third empty', avoid: '', text: 'DREAM LAB', main: true }] })
        : 'I would rather describe them in words.'
      : prompt.startsWith('Write the YouTube title options')
      ? JSON.stringify(seoReply)
      : prompt.startsWith('These ')
        ? JSON.stringify({ thumbnails: [{ variant: 1, score: 81, why: 'Bold.', fix: 'None.' }, { variant: 2, score: 45, why: 'Weak.', fix: 'Bigger text.' }, { variant: 3, score: 60, why: 'Ok.', fix: 'Move left.' }] })
        : 'nothing';
  });
}

/** A PNG's width and height from its header. */
function pngSize(bytes: Buffer): [number, number] {
  expect(bytes.subarray(1, 4).toString('latin1')).toBe('PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

/** How many pixels of the picture are within 24 of the colour on every channel. */
function pixelsOfColour(file: string, [r, g, b]: [number, number, number]): number {
  const raw = execFileSync('ffmpeg', ['-v', 'error', '-i', file, '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'], { maxBuffer: 64 * 1024 * 1024 });
  let n = 0;
  for (let i = 0; i < raw.length; i += 3) if (Math.abs(raw[i] - r) <= 24 && Math.abs(raw[i + 1] - g) <= 24 && Math.abs(raw[i + 2] - b) <= 24) n++;
  return n;
}

/**
 * Runs `body` with the program started on a loopback Gemini's key and the sample project written in
 * its projects folder; `asked` holds the first line of every prompt. Stops both after.
 */
async function withPublishing(body: (program: Lumivar, papka: string, asked: string[]) => Promise<void>): Promise<void> {
  const asked: string[] = [];
  await withGeminiSample(await fakeGemini(asked), 'AIzaSy-nashr-sinovi-123456', (program, papka) => body(program, papka, asked));
}

async function openProject(program: Lumivar, page: Page, papka: string): Promise<void> {
  expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tushlar', ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, program.manzil, { 'zentovira:mavzu': 'qorongi', 'pleyer:sifat': 'past' });
  await page.locator(`[data-songgi="${papka}"]`).click();
  await expect(page.locator(`[data-ochilgan-loyiha="${papka}"]`)).toBeVisible();
}

/** Opens the project into the editor and the editor's publishing window. */
async function openPublishing(program: Lumivar, page: Page, papka: string): Promise<void> {
  await openProject(program, page, papka);
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await page.locator('[data-koproq]').click();
  await page.locator('[data-nashr-och]').click();
}

test('the publishing window writes the SEO texts with AI and saves them as JSON and plain text', async ({ page }) => {
  test.setTimeout(120_000);
  await withPublishing(async (program, papka, asked) => {
    await openProject(program, page, papka);

    // The project card's publishing step opens the editor with the publishing window.
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-qadam-och="youtube"]`).click();
    const oyna = page.locator('[data-seo-ekran]');
    await expect(oyna).toBeVisible();
    await page.locator('[data-seo-til]').selectOption('en');
    await expect(page.locator('[data-seo-xizmat]')).toHaveValue('gemini');
    await page.locator('[data-seo-yoz]').click();
    await expect(page.locator('[data-seo-xabar]')).toHaveText("AI matnlari qo'yildi.");
    expect(asked).toEqual(['Write the YouTube title options, description parts and tags for this video.']);

    // The best-scored title is chosen; the chapters come from the timeline.
    await expect(page.locator('[data-seo-sarlavha="1"] input[type=radio]')).toBeChecked();
    await expect(page.locator('[data-seo-boblar]')).toHaveText('0:00 Intro\n0:15 Uyqu\n0:30 Tush\n0:45 Conclusion');
    // The screen says the texts are saved only once both files hold them.
    const saqlandi = page.locator('[data-seo-saqlandi]');
    await expect(saqlandi).toHaveText(`Saqlandi: ${path.join(papka, 'seo', 'seo.txt')}`);

    const readSeo = async () => JSON.parse(await readFile(path.join(papka, 'seo', 'seo.json'), 'utf8'));
    const readTxt = () => readFile(path.join(papka, 'seo', 'seo.txt'), 'utf8');
    const stored = await readSeo();
    expect(stored).toMatchObject({
      versiya: 1,
      tanlangan: 1,
      bosh: seoReply.hook,
      xeshteglar: ['#dreams', '#sleep', '#brain'],
      teglar: seoReply.tags,
      boblarQosh: true,
      til: 'en',
    });
    expect(stored.sarlavhalar[1]).toEqual({ matn: 'What Dreams Do To Your Brain', ball: 82, sabab: 'Curiosity and benefit.' });
    const description =
      'TAVSIF\nEvery night your brain tells stories.\n\nHow sleep sorts memories.\n\n' +
      'Chapters:\n0:00 Intro\n0:15 Uyqu\n0:30 Tush\n0:45 Conclusion\n\nSubscribe for more.\n\n#dreams #sleep #brain\n\n' +
      'TEGLAR\nwhy we dream, dreams explained, sleep science\n\n';
    expect(await readTxt()).toBe(
      `SARLAVHA\nWhat Dreams Do To Your Brain\n\n${description}` +
        'BOSHQA SARLAVHALAR (AI bahosi)\n1. Why We Dream Every Night (64)\n2. What Dreams Do To Your Brain (82)\n3. Dreams Explained (40)\n',
    );

    // A hand edit clears the option's score and is saved again, in both files; a too-long title shows its error.
    const long = 'W'.repeat(101);
    await page.locator('[data-seo-sarlavha="1"] input[type=text]').fill(long);
    await expect(page.locator('[data-seo-ogoh]').first()).toContainText('Sarlavha 101 belgi');
    await expect(saqlandi).toBeVisible();
    expect((await readSeo()).sarlavhalar[1]).toEqual({ matn: long, ball: null, sabab: '' });
    expect(await readTxt()).toBe(
      `SARLAVHA\n${long}\n\n${description}` + `BOSHQA SARLAVHALAR (AI bahosi)\n1. Why We Dream Every Night (64)\n2. ${long}\n3. Dreams Explained (40)\n`,
    );
    await page.locator('[data-seo-sarlavha="1"] input[type=text]').fill('What Dreams Do To Your Brain');
    await page.screenshot({ path: test.info().outputPath('nashr-matnlar.png') });
  });
});

test('three thumbnail variants are drawn, saved as 1920×1080 PNGs and graded by the AI', async ({ page }) => {
  test.setTimeout(150_000);
  await withPublishing(async (program, papka, asked) => {
    await openPublishing(program, page, papka);
    await page.locator('[data-nashr-tab="prevyu"]').click();
    await expect(page.locator('[data-prevyu-ekran]')).toBeVisible();

    // The base picture is the one under the editor's play head (at the start: the first scene).
    await page.locator('[data-prevyu-kadr]').click();
    await expect(page.locator('[data-prevyu-asos-nomi]')).toHaveText('Asos: S001.png');
    await page.locator('[data-prevyu-chiqish]').selectOption('1080');
    const texts = ['NOT LAZY', 'BRAIN', 'DREAM ON'];
    const colours: [string, [number, number, number]][] = [['#ff00ff', [255, 0, 255]], ['#00ffff', [0, 255, 255]], ['#ffd23f', [255, 210, 63]]];
    for (let i = 0; i < 3; i++) {
      if (i > 0) await page.locator('[data-prevyu-qosh]').click();
      await expect(page.locator(`[data-prevyu-variant="${i}"]`)).toHaveAttribute('aria-selected', 'true');
      await page.locator('[data-prevyu-matn]').fill(texts[i]);
      await page.locator('[data-prevyu-rang]').fill(colours[i][0]);
      await page.locator('[data-prevyu-eksport]').click();
      // Drawing and encoding a 1920×1080 picture may take a while on a busy machine.
      await expect(page.locator('[data-prevyu-xabar]')).toContainText(path.join(papka, 'prevyu', `prevyu-${i + 1}.png`), { timeout: 30_000 });
    }
    await page.screenshot({ path: test.info().outputPath('nashr-prevyu.png') });

    for (let i = 0; i < 3; i++) {
      const file = path.join(papka, 'prevyu', `prevyu-${i + 1}.png`);
      expect(pngSize(await readFile(file))).toEqual([1920, 1080]);
      // The text is drawn in its own colour, which no other part of the picture has.
      expect(pixelsOfColour(file, colours[i][1])).toBeGreaterThan(2000);
      // The play head's picture fills the frame's side away from the text.
      expect(pixelsOfColour(file, [0x30, 0x50, 0xd0])).toBeGreaterThan(300_000);
      for (const [j, other] of colours.entries()) if (j !== i && j !== 2) expect(pixelsOfColour(file, other[1])).toBe(0);
    }

    await page.locator('[data-prevyu-baholash]').click();
    await expect(page.locator('[data-prevyu-xabar]')).toHaveText('3 ta variant baholandi.', { timeout: 30_000 });
    expect(asked.at(-1)).toBe('These 3 images are thumbnail variants for one YouTube video, in order: image 1 is variant 1, image 3 is variant 3. [3 images]');
    await expect(page.locator('[data-prevyu-baho]')).toContainText('60/100');
    await expect
      .poll(async () => {
        const doc = JSON.parse(await readFile(path.join(papka, 'prevyu', 'prevyu.json'), 'utf8'));
        return doc.variantlar.map((v: { matn: string; baho: { ball: number } | null }) => [v.matn, v.baho?.ball ?? null]);
      })
      .toEqual([['NOT LAZY', 81], ['BRAIN', 45], ['DREAM ON', 60]]);
    const stored = JSON.parse(await readFile(path.join(papka, 'prevyu', 'prevyu.json'), 'utf8'));
    expect(stored.variantlar[0].asos).toEqual({ yol: path.join(papka, 'rasm', 'S001.png'), video: false, vaqt: 0 });
    // Changing a graded variant makes its grade outdated.
    await page.locator('[data-prevyu-matn]').fill('DREAM');
    await expect(page.locator('[data-prevyu-baho]')).toContainText("Baho eski");
  });
});

test('the feed preview warns about the text under the duration badge and a long title; AI concepts are asked again once', async ({ page }) => {
  test.setTimeout(120_000);
  await withPublishing(async (program, papka, asked) => {
    const longTitle = 'Why Your Brain Keeps Telling You Strange Stories Every Single Night While You Sleep Soundly';
    await mkdir(path.join(papka, 'seo'), { recursive: true });
    await writeFile(
      path.join(papka, 'seo', 'seo.json'),
      JSON.stringify({ versiya: 1, sarlavhalar: [{ matn: longTitle, ball: 70, sabab: '' }], tanlangan: 0, bosh: '', mazmun: '', cta: '', xeshteglar: [], teglar: [], boblarQosh: true, til: 'en' }),
    );
    await mkdir(path.join(papka, 'prevyu'), { recursive: true });
    const asos = { yol: path.join(papka, 'rasm', 'S003.png'), video: false, vaqt: 0 };
    await writeFile(path.join(papka, 'prevyu', 'prevyu.json'), JSON.stringify({ versiya: 1, variantlar: [{ asos, matn: 'NOT LAZY', x: 0.8, y: 0.92 }] }));
    await openPublishing(program, page, papka);

    await page.locator('[data-nashr-tab="youtube"]').click();
    await expect(page.locator('[data-youtube-ekran] [data-yt-juft="0"] canvas')).toBeVisible();
    const ogoh = page.locator('[data-youtube-ogoh]');
    await expect(ogoh).toContainText('Video uzunligi belgisi yozuvni yopadi: Bosh sahifa');
    await expect(ogoh).toContainText("Sarlavha ikki qatorga sig'maydi (Telefon): oxiri kesiladi.");
    await page.screenshot({ path: test.info().outputPath('nashr-youtube.png') });
    await page.locator('[data-yt-tur="qidiruv"]').click();
    await page.getByRole('button', { name: "Qorong'i" }).click();
    await page.screenshot({ path: test.info().outputPath('nashr-youtube-qidiruv.png') });
    await expect
      .poll(async () => JSON.parse(await readFile(path.join(papka, 'prevyu', 'prevyu.json'), 'utf8')).korinish)
      .toMatchObject({ mavzu: 'qorongi', tur: 'qidiruv' });

    // A reply without JSON is asked for once more with the reason; the second one is used.
    await page.locator('[data-nashr-tab="prevyu"]').click();
    await page.locator('[data-prevyu-konsept]').click();
    await expect(page.locator('[data-prevyu-xabar]')).toHaveText("1 ta prevyu g'oyasi qo'shildi.");
    expect(asked).toEqual(['Suggest 3 thumbnail concepts for this YouTube video.', 'Suggest 3 thumbnail concepts for this YouTube video.']);
    const row = page.locator('[data-prevyu-konsept-qator="T1"]');
    await expect(row).toContainText('SCENE: A sleeper floats above a glowing brain');
    await row.getByRole('button', { name: "«DREAM LAB» ni qo'yish" }).click();
    await expect(page.locator('[data-prevyu-matn]')).toHaveValue('DREAM LAB');
    await page.screenshot({ path: test.info().outputPath('nashr-konsept.png') });
    await expect
      .poll(async () => JSON.parse(await readFile(path.join(papka, 'prevyu', 'prevyu.json'), 'utf8')).konseptlar.map((c: { id: string; matn: string }) => [c.id, c.matn]))
      .toEqual([['T1', 'DREAM LAB']]);
  });
});

test('a Shorts thumbnail takes a video frame under the play head, shows the dashed zones and is saved', async ({ page }) => {
  test.setTimeout(120_000);
  // The manual request mode needs no AI key: hold the key lock so no other test stores one meanwhile.
  await takeKeyringLock();
  const program = await startLumivar({ env: quietServices.env });
  try {
    await clearKeys(program, 'gemini');
    const papka = path.join(program.home, 'Loyihalar', 'Tushlar');
    await writePublishingProject(papka);
    // A green video on a track above the scene pictures, cut 1 s into its source.
    const video = path.join(papka, 'yashil.mp4');
    execFileSync('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'color=c=0x30b040:s=360x640:d=3', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', video]);
    const doc = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));
    doc.nisbat = '9:16';
    doc.yolaklar.splice(1, 0, { id: 'y-ustki', tur: 'video', nom: 'Ustki', qulf: false, ochiq: true });
    doc.kliplar.push({ id: 'k9', yolakId: 'y-ustki', turi: 'video', boshlanish: 0, davomiylik: 5000, kesim: 1000, tezlik: 1, manba: { tur: 'fayl', yol: video } });
    await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(doc));
    await openPublishing(program, page, papka);
    await page.locator('[data-nashr-tab="prevyu"]').click();

    await page.locator('[data-prevyu-kadr]').click();
    await expect(page.locator('[data-prevyu-asos-nomi]')).toHaveText('Asos: yashil.mp4 · 0:01');
    await page.locator('[data-prevyu-matn]').fill('NOT LAZY');
    await page.locator('[data-prevyu-zona-korsat]').check();
    await expect(page.locator('[data-prevyu-zona]')).toContainText('Sarlavha zonasi');
    await page.locator('[data-prevyu-canvas]').scrollIntoViewIfNeeded();
    await page.screenshot({ path: test.info().outputPath('nashr-shorts-zona.png') });

    // Without an AI service the request is copied and the pasted reply is read.
    await page.getByRole('button', { name: 'Yozuv takliflari' }).click();
    await expect(page.locator('[data-prevyu-xabar]')).toContainText("So'rov nusxalandi");
    await page.locator('[data-prevyu-qolda] textarea').fill('Here you go: {"texts":[{"text":"«NOT LAZY»","why":"Stakes."},"brain fog","Brain Fog",""]}');
    await page.locator('[data-prevyu-qolda]').getByRole('button', { name: 'Saqlash' }).click();
    await expect(page.locator('[data-prevyu-xabar]')).toHaveText('2 ta yozuv taklifi olindi.');
    await expect(page.locator('[data-prevyu-qolda]')).toHaveCount(0);
    await expect(page.locator('.pv-taklif')).toHaveText(['NOT LAZY', 'brain fog']);

    await page.locator('[data-prevyu-eksport]').click();
    const file = path.join(papka, 'prevyu', 'prevyu-1.png');
    await expect(page.locator('[data-prevyu-xabar]')).toContainText(file, { timeout: 30_000 });
    expect(pngSize(await readFile(file))).toEqual([1080, 1920]);
    expect(pixelsOfColour(file, [0x30, 0xb0, 0x40])).toBeGreaterThan(300_000);
    // The document is written after the picture: until then it is not there.
    await expect
      .poll(async () => JSON.parse(await readFile(path.join(papka, 'prevyu', 'prevyu.json'), 'utf8').catch(() => 'null'))?.variantlar[0].asos)
      .toEqual({ yol: video, video: true, vaqt: 1000 });

    await page.locator('[data-nashr-tab="youtube"]').click();
    await page.locator('[data-yt-tur="shortsPleyer"]').click();
    await expect(page.locator('[data-yt-lenta="shortsPleyer"] [data-yt-juft="0"] canvas')).toBeVisible();
    await page.screenshot({ path: test.info().outputPath('nashr-shorts-pleyer.png') });
  } finally {
    await program.stop();
    await releaseKeyringLock();
  }
});

test('a language copy to English is made beside the project and opens at its voice step', async ({ page }) => {
  test.setTimeout(120_000);
  await withPublishing(async (program, papka, asked) => {
    await openProject(program, page, papka);
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
    await page.locator('[data-koproq]').click();
    await page.locator('[data-tillar-och]').click();
    await page.locator('[data-nx-til="en"] input[type=checkbox]').check();
    await page.locator('[data-nx-boshla]').click();
    await expect(page.locator('[data-nx-til="en"] [data-nx-holat]')).toHaveAttribute('data-nx-holat', 'tayyor');
    // The result is repeated beside the button, in sight, not only in its row at the top of the list.
    const songgi = page.locator('[data-nx-songgi="en"]');
    await expect(songgi).toContainText('Inglizcha Tayyor: «Tushlar (EN)»');
    await expect(songgi).toBeInViewport({ ratio: 0.9 });
    expect(asked).toEqual(['Translate the narration of a YouTube video from Uzbek into the output language, scene by scene.']);
    await page.screenshot({ path: test.info().outputPath('nashr-tillar.png') });

    const copy = path.join(program.home, 'Loyihalar', 'tushlar-en');
    const doc = JSON.parse(await readFile(path.join(copy, 'loyiha.json'), 'utf8'));
    expect(doc).toMatchObject({ nom: 'Tushlar (EN)', manba: { tur: 'stickman', papka }, kliplar: [] });
    expect(doc.sahnalar.map((s: { id: string; bob: string; matn: string }) => [s.id, s.bob, s.matn])).toEqual([
      ['S001', 'Hook', 'EN Nega har kecha tush koʻramiz?'],
      ['S002', 'EN Uyqu', 'EN Uyqu paytida miya ishlaydi.'],
      ['S003', 'EN Tush', 'EN Tushlar xotirani saralaydi.'],
      ['S004', 'Xulosa', 'EN Yaxshi uxlang.'],
    ]);
    const ish = JSON.parse(await readFile(path.join(copy, 'ssenariy', 'ish.json'), 'utf8'));
    expect(ish.sozlama.til).toBe('en');
    expect(ish.mavzu).toBe('Why we dream');
    const avto = JSON.parse(await readFile(path.join(copy, 'aqlli', 'avto.json'), 'utf8'));
    expect([avto.qadamlar.skript.holat, avto.qadamlar.rasmlar.holat, avto.qadamlar.ovoz.holat]).toEqual(['tayyor', 'tayyor', 'kutmoqda']);

    await songgi.locator('[data-nx-och]').click();
    const card = page.locator(`[data-ochilgan-loyiha="${copy}"]`);
    await expect(card).toBeVisible();
    await expect(card.locator('[data-qadam][aria-current="step"]')).toHaveAttribute('data-qadam', 'ovoz');
  });
});
