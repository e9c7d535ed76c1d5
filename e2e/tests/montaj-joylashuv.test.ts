// The editor as a new user meets it at 1366×768 and 1920×1080 (and the window's own 1180 px): every
// toolbar button can be clicked at its centre in one toolbar row, the assembly button keeps its
// label, the "more" menu and the shape menu open inside the window, a 9:16 preview fills its panel,
// a card dragged onto an empty project finds a lane, a video added with the add-file button is
// measured at its own length, the export lowers the music only under speech (measured on the MP4),
// and a mark placed from the stored smart-montage answers over a narration of two files lies in the
// scene whose words it marks.
import type { Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { exportFromEditor } from './eksportSahifa';
import { expect, test } from './lumivar';
import { openSample, storedClip } from './montajOch';
import { quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

const sizes = [
  { width: 1366, height: 768 },
  { width: 1920, height: 1080 },
];

/** Toolbar buttons whose centre is covered by another element. */
async function coveredToolbarButtons(page: Page): Promise<string[]> {
  return page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>('.m-asboblar button')]
      .filter((b) => b.offsetParent !== null)
      .filter((b) => {
        const r = b.getBoundingClientRect();
        const ust = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return !(ust instanceof Node && b.contains(ust));
      })
      .map((b) => b.getAttribute('aria-label') ?? b.textContent ?? ''),
  );
}

function ffmpeg(...args: string[]): void {
  execFileSync('ffmpeg', ['-v', 'error', '-y', ...args], { stdio: ['ignore', 'ignore', 'inherit'] });
}

/** Mono 48 kHz samples of the file's sound from `t` for `d` seconds. */
function samples(fayl: string, t: number, d: number): Float32Array {
  const b = execFileSync('ffmpeg', ['-v', 'error', '-ss', String(t), '-t', String(d), '-i', fayl, '-ac', '1', '-ar', '48000', '-f', 'f32le', '-'], { maxBuffer: 64 << 20 });
  return new Float32Array(b.buffer, b.byteOffset, Math.floor(b.byteLength / 4));
}

/** The amplitude of one frequency in the samples (Goertzel). */
function toneLevel(x: Float32Array, hz: number, rate = 48000): number {
  const w = (2 * Math.PI * hz) / rate;
  const k = 2 * Math.cos(w);
  let s1 = 0;
  let s2 = 0;
  for (const v of x) {
    const s0 = v + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return Math.sqrt(s1 * s1 + s2 * s2 - k * s1 * s2) / (x.length / 2);
}

/** The distinct rows (rounded vertical centres) of the toolbar's visible buttons. */
async function toolbarRows(page: Page): Promise<number[]> {
  return page.evaluate(() => [
    ...new Set(
      [...document.querySelectorAll<HTMLElement>('.m-asboblar button')]
        .filter((b) => b.offsetParent !== null && !b.closest('.m-kop-menyu'))
        .map((b) => {
          const r = b.getBoundingClientRect();
          return Math.round((r.top + r.height / 2) / 8);
        }),
    ),
  ]);
}

test('every toolbar button is clickable at its centre at both sizes, over the sub-steps strip and the step line', async ({ lumivar, page }, info) => {
  test.setTimeout(120_000);
  await openSample(lumivar, page);
  for (const size of sizes) {
    await page.setViewportSize(size);
    await expect(page.locator('[data-mq]')).toBeVisible();
    await expect.poll(() => coveredToolbarButtons(page)).toEqual([]);
    // One row: the windows used less often wait in the "more" menu.
    expect(await toolbarRows(page)).toHaveLength(1);
    await page.screenshot({ path: info.outputPath(`montaj-${size.width}.png`) });
  }
});

test("«Bir tugmada yig'ish» keeps its visible label at the program's own window width, in one toolbar row", async ({ lumivar, page }, info) => {
  test.setTimeout(120_000);
  await openSample(lumivar, page);
  for (const size of [{ width: 1024, height: 700 }, { width: 1180, height: 760 }, ...sizes]) {
    await page.setViewportSize(size);
    await expect(page.locator('[data-mq]')).toBeVisible();
    await expect(page.locator('[data-yigish-och] .yorliq')).toBeVisible();
    await expect(page.locator('[data-yigish-och] .yorliq')).toHaveText("Bir tugmada yig'ish");
    await page.screenshot({ path: info.outputPath(`yigish-${size.width}.png`) });
    await expect.poll(() => coveredToolbarButtons(page)).toEqual([]);
    expect(await toolbarRows(page)).toHaveLength(1);
  }
});

test('the "more" menu holds the other windows and the AI chat under its two headings, and the shape button adds a shape at the playhead', async ({ lumivar, page }, info) => {
  test.setTimeout(120_000);
  await openSample(lumivar, page);
  for (const size of sizes) {
    await page.setViewportSize(size);
    await page.locator('[data-koproq]').click();
    const menyu = page.locator('.m-kop-menyu');
    await expect(menyu.locator('h3')).toHaveText(['Asboblar', 'AI asboblari']);
    await expect(menyu.locator('button:visible')).toHaveText(['Flow yordamchisi', 'Dasturda chizish', 'Boshqa tillarga', 'SEO', 'Shorts', 'AI yordamchi']);
    const m = (await menyu.boundingBox())!;
    expect(m.x >= 0 && m.y >= 0 && m.x + m.width <= size.width && m.y + m.height <= size.height).toBe(true);
    await page.screenshot({ path: info.outputPath(`koproq-${size.width}.png`) });
    await page.keyboard.press('Escape');
    await expect(menyu).toHaveCount(0);
  }

  // «AI yordamchi» brings the chat into the right panel.
  await expect(page.locator('[data-ong-tab="chat"]')).toHaveAttribute('aria-selected', 'false');
  await page.locator('[data-koproq]').click();
  await page.locator('[data-ai-yordamchi]').click();
  await expect(page.locator('[data-ong-tab="chat"]')).toHaveAttribute('aria-selected', 'true');
  await expect(page.locator('.m-kop-menyu')).toHaveCount(0);

  // «Shakl qo'shish» offers the arrow and the circle; the one picked lands at the playhead.
  await page.locator('[data-shakl-qosh]').click();
  await expect(page.locator('.m-kop-menyu [data-shakl]')).toHaveText(['Strelka', 'Doira']);
  await expect(page.locator('.m-kop-menyu .izoh')).toHaveText("Strelka yoki doira o'qcha joyiga qo'shiladi");
  await page.screenshot({ path: info.outputPath('shakl-menyu.png') });
  await page.locator('[data-shakl="doira"]').click();
  await expect(page.locator('[data-klip].shakl')).toHaveCount(1);
});

test('a 9:16 project preview fills its panel at both sizes', async ({ lumivar, page }, info) => {
  test.setTimeout(120_000);
  await openSample(lumivar, page, 'qorongi', (l) => {
    l.nisbat = '9:16';
  });
  for (const size of sizes) {
    await page.setViewportSize(size);
    await expect
      .poll(async () => {
        const ekran = (await page.locator('.m-ekran').boundingBox())!;
        const panel = (await page.locator('.m-kadr-ichi').boundingBox())!;
        // The frame is as tall as the panel allows, or as wide when the panel is the narrow side.
        return ekran.height >= panel.height * 0.7 || ekran.width >= panel.width * 0.95;
      })
      .toBe(true);
    await page.screenshot({ path: info.outputPath(`tik-${size.width}.png`) });
  }
});

/** The on-frame handles that are not whole inside the preview panel, 8 px from its edges at their centres, or that another element covers. */
async function handlesOutOfReach(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const panel = document.querySelector('.m-ekran')!.getBoundingClientRect();
    return [...document.querySelectorAll<HTMLElement>('.ku-tutqich, .ku-burish')]
      .filter((t) => {
        const r = t.getBoundingClientRect();
        const x = r.left + r.width / 2;
        const y = r.top + r.height / 2;
        const ichida = r.left >= panel.left && r.right <= panel.right && r.top >= panel.top && r.bottom <= panel.bottom;
        const chetdan = Math.min(x - panel.left, panel.right - x, y - panel.top, panel.bottom - y);
        return !ichida || chetdan < 7.5 || document.elementFromPoint(x, y) !== t;
      })
      .map((t) => t.className);
  });
}

test("a full-frame picture's handles stand inside the preview at both sizes, and its turn handle turns it past a half turn", async ({ lumivar, page }, info) => {
  test.setTimeout(120_000);
  const papka = await openSample(lumivar, page, 'qorongi', (l) => {
    // The first picture (the frame's own shape) without its motion, alone at the playhead.
    delete (l.kliplar as Record<string, unknown>[])[0].harakat;
  });
  await expect(page.locator('canvas[data-prevyu]')).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });
  await page.locator('.m-ekran').click();
  await expect(page.locator('.ku-burish')).toBeVisible();
  for (const size of sizes) {
    await page.setViewportSize(size);
    await expect(page.locator('.ku-tutqich')).toHaveCount(4);
    await expect.poll(() => handlesOutOfReach(page)).toEqual([]);
    await page.screenshot({ path: info.outputPath(`tutqichlar-${size.width}.png`) });
  }

  // 200° clockwise around the picture's centre, in steps: stored as 200°, not as its opposite.
  await page.setViewportSize(sizes[0]);
  await expect.poll(() => handlesOutOfReach(page)).toEqual([]);
  const panel = (await page.locator('.m-ekran').boundingBox())!;
  const tutqich = (await page.locator('.ku-burish').boundingBox())!;
  const [cx, cy] = [panel.x + panel.width / 2, panel.y + panel.height / 2];
  const [hx, hy] = [tutqich.x + tutqich.width / 2, tutqich.y + tutqich.height / 2];
  const r = Math.hypot(hx - cx, hy - cy);
  const a0 = Math.atan2(hy - cy, hx - cx);
  await page.mouse.move(hx, hy);
  await page.mouse.down();
  for (let d = 20; d <= 200; d += 20) {
    const a = a0 + (d * Math.PI) / 180;
    await page.mouse.move(cx + r * Math.cos(a), cy + r * Math.sin(a), { steps: 2 });
  }
  await page.screenshot({ path: info.outputPath('burilish-200.png') });
  await page.mouse.up();
  const turn = async () => ((await storedClip(papka, 'k1')).kadr as { burilish: number } | undefined)?.burilish ?? 0;
  await expect.poll(turn, { timeout: 10_000 }).toBeCloseTo(200, 0);

  // The inspector's turn slider shows the turn itself with its knob at the turn's direction; a click
  // 40° right of the knob turns it 40° further, not into the slider's half turn.
  await page.locator('[data-uskuna="kadr"]').click();
  const slider = page.locator('[data-surgich="burilish"]');
  await expect(slider.locator('b')).toHaveText('200');
  await expect(slider.locator('input')).toHaveValue('-160');
  const b = (await slider.locator('input').boundingBox())!;
  await page.mouse.click(b.x + 8 + ((b.width - 16) * 60) / 360, b.y + b.height / 2);
  await expect(slider.locator('b')).not.toHaveText('200');
  const touched = Number(await slider.locator('b').textContent());
  expect(Math.abs(touched - 240)).toBeLessThan(8);
  await expect.poll(turn, { timeout: 10_000 }).toBeCloseTo(touched, 0);
});

/** How far right of the media panel's left edge the first letter of its note starts, in px. */
async function noteInset(page: Page): Promise<number> {
  return page.locator('[data-media-panel]').evaluate((panel) => {
    const izoh = panel.querySelector(':scope > .mp-bosh-matn')!;
    const matn = document.createRange();
    matn.selectNodeContents(izoh);
    return matn.getBoundingClientRect().left - panel.getBoundingClientRect().left;
  });
}

test("the media panel's notes keep the panel's inset at both sizes", async ({ lumivar, page }, info) => {
  test.setTimeout(120_000);
  await openSample(lumivar, page);
  const panel = page.locator('[data-media-panel]');
  for (const size of sizes) {
    await page.setViewportSize(size);
    // The transitions and shapes tabs open on a note; the media tab has one when a kind has no files.
    for (const [tab, tur, boshi] of [
      ['otish', null, 'Ikki klip orasiga sudrang.'],
      ['shakl', null, 'Shaklni taymlaynga sudrang'],
      ['media', 'Video', "Fayl qo'shing"],
    ] as const) {
      await panel.locator(`[data-tab="${tab}"]`).click();
      if (tur !== null) await panel.locator('.mp-tur', { hasText: tur }).click();
      await expect(panel.locator(':scope > .mp-bosh-matn')).toContainText(boshi);
      expect(await noteInset(page)).toBeGreaterThanOrEqual(8);
      await panel.screenshot({ path: info.outputPath(`media-izoh-${tab}-${size.width}.png`) });
    }
    await panel.locator('.mp-tur', { hasText: 'Hammasi' }).click();
  }
});

test('a picture dragged from the media panel onto an empty project finds a lane', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const papka = await openSample(lumivar, page, 'qorongi', (l) => {
    l.kliplar = [];
  });
  await expect(page.locator('[data-klip]')).toHaveCount(0);
  const karta = page.locator('[data-media*="S001"]').first();
  await expect(karta).toBeVisible();
  const k = (await karta.boundingBox())!;
  await page.mouse.move(k.x + k.width / 2, k.y + k.height / 2);
  await page.mouse.down();
  await page.mouse.move(k.x + k.width / 2 + 20, k.y + k.height / 2 + 20, { steps: 4 });
  const lane = page.locator('[data-lane="y-video"]');
  await expect(lane).toBeVisible();
  const l = (await lane.boundingBox())!;
  await page.mouse.move(l.x + 40, l.y + l.height / 2, { steps: 8 });
  await page.mouse.up();
  await expect(page.locator('[data-lane="y-video"] [data-klip]')).toHaveCount(1);
  // A report, not a warning: it has no close button and goes by itself.
  const xabar = page.locator('.m-xabar');
  await expect(xabar).toHaveText("1 ta fayl taymlaynga qo'shildi.");
  await expect(xabar).toHaveClass('m-xabar');
  await expect
    .poll(async () => JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')).kliplar.length, { timeout: 10_000 })
    .toBe(1);
  await expect(xabar).toHaveCount(0, { timeout: 12_000 });
});

test("a video added with «Fayl qo'shish» is found and measured: its clip takes the video's own length", async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const tashqi = path.join(lumivar.home, 'Tashqi');
  await mkdir(tashqi, { recursive: true });
  const video = path.join(tashqi, 'uch.mp4');
  ffmpeg('-f', 'lavfi', '-i', 'testsrc2=size=320x180:rate=25:duration=3', '-pix_fmt', 'yuv420p', video);
  const papka = await openSample(lumivar, page, 'qorongi', (l) => {
    l.kliplar = [];
  });
  await lumivar.addDialogAnswers([video]);
  await page.getByRole('button', { name: "Fayl qo'shish" }).click();
  const karta = page.locator('[data-media="uch.mp4"]');
  await expect(karta.locator('.mp-uzunlik')).toHaveText('0:03');
  await karta.dblclick();
  await expect(page.locator('[data-klip]')).toHaveCount(1);
  await expect
    .poll(async () => JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')).kliplar.map((k: { davomiylik: number }) => k.davomiylik), { timeout: 10_000 })
    .toEqual([3000]);
  await expect(karta.locator('[data-media-yoq]')).toHaveCount(0);
});

test('music rises in a narration pause in the exported file, and a stored mark lands in its scene over two narration files', async ({ lumivar, page }) => {
  test.setTimeout(300_000);
  // Narration of two files laid end to end: speech 0..1.2 s in the first, 0.8..2 s in the second.
  // On the timeline: speech 0..1.2 s and 2.8..4 s, a pause between.
  const namuna = path.join(lumivar.home, 'Loyihalar', 'Namuna');
  const h1 = path.join(namuna, 'ovoz', '01 diktor.wav');
  const h2 = path.join(namuna, 'ovoz', '02 diktor.wav');
  const skript = 'The sun rises.\n\nGravity pulls everything down.';
  const papka = await openSample(lumivar, page, 'qorongi', (l) => {
    ffmpeg('-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000:duration=1.2', '-af', 'apad=whole_dur=2', '-ac', '1', h1);
    ffmpeg('-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000:duration=1.2', '-af', 'adelay=800,apad=whole_dur=2', '-ac', '1', h2);
    const kliplar = l.kliplar as Record<string, unknown>[];
    l.sahnalar = [
      { id: 'S001', bob: '', tur: 'still', davomiylik: 2000, caption: '', harakat: '', sfx: [], fayl: '', matn: 'The sun rises.' },
      { id: 'S002', bob: '', tur: 'still', davomiylik: 2000, caption: '', harakat: '', sfx: [], fayl: '', matn: 'Gravity pulls everything down.' },
    ];
    l.skript = skript;
    l.kliplar = [
      ...kliplar.filter((k) => k.id !== 'k4'),
      { id: 'k6', yolakId: 'y-ovoz', turi: 'ovoz', boshlanish: 0, davomiylik: 2000, manba: { tur: 'fayl', yol: h1 } },
      { id: 'k7', yolakId: 'y-ovoz', turi: 'ovoz', boshlanish: 2000, davomiylik: 2000, manba: { tur: 'fayl', yol: h2 } },
    ];
    l.keyingiId = 8;
  });

  const { fayl } = await exportFromEditor(page, 180_000);
  await page.keyboard.press('Escape');
  // The music (220 Hz) under speech and in the pause, away from the envelope's ramps.
  const ostida = toneLevel(samples(fayl, 0.3, 0.6), 220);
  const pauzada = toneLevel(samples(fayl, 1.75, 0.6), 220);
  expect(pauzada).toBeGreaterThan(ostida * 1.5);

  // The word timing of both files and one stored mark on words of the second file.
  const tahlil = (yol: string, sozlar: [string, number][], oraliq: [number, number]) => ({
    yol, hajm: 0, ozgargan: 0, til: 'en', model: 'small-q5', dtw: false, uzunlik: 2000, oraliq: [oraliq], sozlar: sozlar.map(([soz, ms]) => ({ soz, ms })),
  });
  const sozlar: [string, number, number][] = [['The', 0, 100], ['sun', 0, 400], ['rises.', 0, 800], ['Gravity', 1, 900], ['pulls', 1, 1200], ['everything', 1, 1500], ['down.', 1, 1800]];
  await writeFile(
    path.join(papka, 'ovoz', 'sozlar.json'),
    JSON.stringify({
      versiya: 1,
      til: 'en',
      tahlil: [tahlil(h1, sozlar.slice(0, 3).map(([s, , ms]) => [s, ms]), [0, 1200]), tahlil(h2, sozlar.slice(3).map(([s, , ms]) => [s, ms]), [800, 2000])],
      natija: { usul: 'whisper', til: 'en', skript, fayllar: [h1, h2], moslandi: 7, sozlar: sozlar.map(([soz, f, ms]) => ({ soz, fayl: f, ms, moslandi: true })) },
    }),
  );
  await mkdir(path.join(papka, 'aqlli'), { recursive: true });
  await writeFile(
    path.join(papka, 'aqlli', 'natija.json'),
    JSON.stringify({
      versiya: 1,
      sozlama: { avtoSfx: false, kamera: 'yoq', otish: false, bolish: false },
      guruhlar: [{ nom: '1-qism', izi: 'x', nomzodlar: [{ tur: 'katta', sahna: 'S002', soz: 'pulls everything', yozuv: 'PULL', obyekt: '', plashka: 'ism', sabab: '', id: 'b1' }] }],
      oxirgiId: 1,
    }),
  );
  await page.locator('[data-aqlli-och]').click();
  const dialog = page.getByRole('dialog', { name: 'Aqlli montaj' });
  await dialog.locator('[data-aqlli-qoy]').click();
  await expect(dialog.locator('[data-aqlli-hisobot]')).toContainText("1 ta belgi qo'yildi.", { timeout: 30_000 });
  await page.keyboard.press('Escape');
  await expect
    .poll(async () => {
      const l = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));
      return l.kliplar.filter((k: { sozlama?: Record<string, unknown> }) => k.sozlama?.aqlli === 1).map((k: { boshlanish: number }) => k.boshlanish);
    }, { timeout: 10_000 })
    .toEqual([3200]);
  // Scene S002 is shown from 2 s to 4 s.
  const l = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));
  const s2 = l.kliplar.find((k: { manba?: { sahnaId?: string } }) => k.manba?.sahnaId === 'S002');
  expect(s2.boshlanish).toBeLessThanOrEqual(3200);
  expect(s2.boshlanish + s2.davomiylik).toBeGreaterThan(3200);
});
