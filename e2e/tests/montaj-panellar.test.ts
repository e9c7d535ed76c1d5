// The editor's inspector in the running program: motion preset cards with moving previews, the
// drawing-style choice with the offer to update a user style's clips, the style's filter
// suggestion, and the text panel's look fields; each change lands in the saved loyiha.json.
import type { Locator } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { expect, test } from './lumivar';
import { openSample, storedClip } from './montajOch';
import { quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

/** A user style as the library stores it, and a text clip's older copy of it. */
const kok = { id: 'o-kok', nom: "Ko'k", asos: 'marker', chiziq: 'marker', rang: '#00aa00', urgu: '#ffd400', qalinlik: 1, animatsiya: 'chizish', kadrFiltr: null, shrift: 'marker' };
/** The mean colour of a region of the preview (fractions of its shown size). */
async function meanColourIn(canvas: Locator, x: number, y: number, w: number, h: number): Promise<number[]> {
  const crop = `crop=iw*${w}:ih*${h}:iw*${x}:ih*${y},scale=16:4`;
  const rgb = execFileSync('ffmpeg', ['-v', 'error', '-i', '-', '-vf', crop, '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'], { input: await canvas.screenshot() });
  const sum = [0, 0, 0];
  for (let i = 0; i < rgb.length; i++) sum[i % 3]! += rgb[i]!;
  return sum.map((v) => v / (rgb.length / 3));
}

/** Drags a slider to its upper end with the mouse (the editor's keys own the arrows). */
async function toEnd(slider: Locator): Promise<void> {
  await slider.evaluate((el) => el.scrollIntoView({ block: 'center' }));
  const b = (await slider.boundingBox())!;
  await slider.page().mouse.click(b.x + b.width - 1, b.y + b.height / 2);
}

const eskiNusxa = { uslub: 'o-kok', asos: 'marker', uslubNom: "Ko'k", chiziq: 'marker', uslubRang: '#0000ff', urgu: '#ffd400', animatsiya: 'chizish', shrift: 'marker', filtrTavsiya: 'yoq' };

for (const [eni, boyi] of [
  [1180, 760],
  [1920, 1080],
] as const) {
  test.describe(`${eni}×${boyi}`, () => {
    test.use({ viewport: { width: eni, height: boyi } });

    test('motion cards preview and set presets, the style choice and its filter suggestion edit the project', async ({ lumivar, page }, info) => {
      test.setTimeout(120_000);
      expect((await lumivar.invoke('uslublar_yoz', { malumot: { versiya: 1, uslublar: [kok] } })).status).toBe(200);
      const papka = await openSample(lumivar, page, 'qorongi', (l) => {
        l.uslub = { id: 'tarix' };
        const k3 = (l.kliplar as { id: string; sozlama?: unknown }[]).find((k) => k.id === 'k3')!;
        k3.sozlama = eskiNusxa;
      });
      await expect(page.locator('canvas[data-prevyu]')).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });

      // Motion cards: every preset has a card whose picture moves; the clip's preset is the chosen one.
      await page.locator('[data-klip="k1"]').click();
      await page.locator('[data-uskuna="harakat"]').click();
      const kartalar = page.locator('[data-harakat-karta]');
      await expect(kartalar).toHaveCount(17);
      await expect(page.locator('[data-harakat-karta="zoom-kirish"]')).toHaveClass(/tanlangan/);
      const harakatlanadi = await page.locator('[data-harakat-karta="pan-chap"] .h-rasm').evaluate(async (el) => {
        const a = el.getAnimations()[0];
        const t1 = getComputedStyle(el).transform;
        await new Promise((r) => setTimeout(r, 400));
        return { holat: a?.playState, davr: (a?.effect?.getTiming().duration as number) ?? 0, ozgardi: getComputedStyle(el).transform !== t1 };
      });
      expect(harakatlanadi).toEqual({ holat: 'running', davr: 2600, ozgardi: true });
      await expect(page.locator('[data-harakat-karta="pan-chap"] .h-rasm')).toHaveCSS('background-image', /S001\.png/);
      await page.screenshot({ path: info.outputPath(`harakat-${eni}x${boyi}.png`) });

      await page.locator('[data-harakat-karta="pan-chap"] button').click();
      await expect.poll(async () => (await storedClip(papka, 'k1')).harakat).toEqual({ id: 'pan-chap', kuch: 0.1 });
      await expect(page.locator('[data-harakat-karta="pan-chap"]')).toHaveClass(/tanlangan/);

      // Two presets marked, then laid in turn over both pictures.
      await page.locator('[data-harakat-navbat="nafas"]').check();
      await page.locator('[data-harakat-navbat="zoom-chiqish"]').check();
      await page.locator('[data-harakat-hammaga]').click();
      await expect.poll(async () => [(await storedClip(papka, 'k1')).harakat, (await storedClip(papka, 'k2')).harakat]).toEqual([
        { id: 'nafas', kuch: 0.1 },
        { id: 'zoom-chiqish', kuch: 0.1 },
      ]);

      // The project's style recommends sepia: one press puts it on every picture, and the offer goes.
      await page.locator('[data-uskuna="kadr"]').click();
      const tavsiya = page.locator('[data-filtr-tavsiya]');
      await expect(tavsiya).toHaveText('Bu uslubga mos: hamma kadrga Sepiya filtri');
      await tavsiya.click();
      await expect.poll(async () => [(await storedClip(papka, 'k1')).sozlama?.filtr, (await storedClip(papka, 'k2')).sozlama?.filtr]).toEqual(['sepiya', 'sepiya']);
      await expect(tavsiya).toHaveCount(0);

      // The text clip carries an older copy of the user's style: the offer brings it up to date.
      await page.locator('[data-klip="k3"]').click();
      await page.locator('[data-uskuna="yozuv"]').click();
      const tanlov = page.locator('[data-uslub-tanlov]');
      await expect(tanlov).toHaveValue('o-kok');
      const yangila = page.locator('[data-uslub-yangila]');
      await expect(yangila).toHaveText("«Ko'k» uslubi tahrirlangan: loyihadagi shu uslubli kliplarni yangilash");
      await page.screenshot({ path: info.outputPath(`uslub-${eni}x${boyi}.png`) });
      await yangila.click();
      await expect.poll(async () => (await storedClip(papka, 'k3')).sozlama?.uslubRang).toBe('#00aa00');
      await expect(yangila).toHaveCount(0);

      // A built-in style writes only its id; "uslubsiz" clears every style field.
      await tanlov.selectOption('doska');
      await expect.poll(async () => (await storedClip(papka, 'k3')).sozlama).toEqual({ uslub: 'doska' });
      await tanlov.selectOption('');
      await expect.poll(async () => (await storedClip(papka, 'k3')).sozlama ?? {}).toEqual({});
    });

    test('the text panel sets each look field, each one undo step, and the preview draws it', async ({ lumivar, page }, info) => {
      test.setTimeout(120_000);
      const papka = await openSample(lumivar, page, 'qorongi', (l) => {
        // The text becomes the caption of the first scene picture.
        for (const k of l.kliplar as { id: string; guruh?: string }[]) if (k.id === 'k1' || k.id === 'k3') k.guruh = 'g1';
      });
      const canvas = page.locator('canvas[data-prevyu]');
      await expect(canvas).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });
      await page.locator('[data-klip="k3"]').click();
      await expect(page.locator('[data-uskuna="yozuv"]')).toHaveAttribute('aria-selected', 'true');
      const sozlama = async () => (await storedClip(papka, 'k3')).sozlama ?? {};
      const matnSatri = [0.42, 0.87, 0.16, 0.08] as const;

      // The playhead inside the text, then the frame without a background.
      await page.keyboard.press('Shift+ArrowRight');
      await expect(canvas).toHaveAttribute('data-ms', '1000', { timeout: 20_000 });
      await expect(canvas).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });
      const oldin = await meanColourIn(canvas, ...matnSatri);

      // Defaults shown: white text, black outline, no background, no appearance, the plain font.
      await expect(page.locator('[data-rang="matnRang"]')).toHaveValue('#ffffff');
      await expect(page.locator('[data-rang="chegaraRang"]')).toHaveValue('#000000');
      await expect(page.locator('[data-belgi="fon"]')).not.toBeChecked();

      await page.locator('[data-rang="matnRang"]').fill('#ff0000');
      await expect.poll(sozlama).toEqual({ matnRang: '#ff0000' });
      await page.locator('[data-rang="chegaraRang"]').fill('#00ff00');
      await page.locator('[data-belgi="fon"]').check();
      await expect.poll(sozlama).toMatchObject({ chegaraRang: '#00ff00', fon: '#000000', fonShaffof: 0.7 });
      await page.locator('[data-rang="fon"]').fill('#0000ff');
      await toEnd(page.locator('[data-surgich="yozuv-fonShaffof"] input'));
      await expect.poll(sozlama).toMatchObject({ fon: '#0000ff', fonShaffof: 1 });

      // A solid blue box now lies behind the text.
      await expect(canvas).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });
      await expect.poll(async () => {
        const [r, , b] = await meanColourIn(canvas, ...matnSatri);
        return b! - r! > oldin[2]! - oldin[0]! + 60;
      }, { timeout: 20_000 }).toBe(true);

      await page.locator('[data-belgi="kattaHarf"]').check();
      await toEnd(page.locator('[data-surgich="yozuv-soya"] input'));
      await page.locator('[data-paydo]').selectOption('pastdan');
      await page.locator('[data-shrift]').selectOption('oswald');
      await toEnd(page.locator('[data-surgich="yozuv-olcham"] input'));
      await expect.poll(sozlama).toEqual({
        matnRang: '#ff0000', chegaraRang: '#00ff00', fon: '#0000ff', fonShaffof: 1, kattaHarf: 1, soya: 1, paydo: 'pastdan', matnShrift: 'oswald', olcham: 2,
      });
      await page.screenshot({ path: info.outputPath(`yozuv-${eni}x${boyi}.png`) });

      // Each field was one step: undo takes back the size, then the font (the focus is on a slider).
      await page.keyboard.press('Control+z');
      await page.keyboard.press('Control+z');
      await expect.poll(sozlama).toEqual({ matnRang: '#ff0000', chegaraRang: '#00ff00', fon: '#0000ff', fonShaffof: 1, kattaHarf: 1, soya: 1, paydo: 'pastdan' });
      await expect(page.locator('[data-shrift]')).toHaveValue('');

      // The caption's mode: hidden keeps the text, a card brings it back as a card.
      const rejim = page.locator('[data-sarlavha-rejim]');
      await expect(rejim).toHaveValue('oddiy');
      await rejim.selectOption('yashirin');
      await expect.poll(async () => (await sozlama()).yashirin).toBe(1);
      await expect(page.locator('[data-klip="k3"]')).toHaveClass(/yashirin/);
      await expect.poll(async () => {
        const [r, , b] = await meanColourIn(canvas, ...matnSatri);
        return b! - r! < oldin[2]! - oldin[0]! + 30;
      }, { timeout: 20_000 }).toBe(true);
      await rejim.selectOption('kartochka');
      await expect.poll(async () => [(await storedClip(papka, 'k3')).element, (await sozlama()).yashirin]).toEqual(['kartochka', undefined]);

      // Clearing the look leaves the text, its element and place.
      await page.locator('[data-korinish-tozala]').click();
      await expect.poll(sozlama).toEqual({});
      await expect((await storedClip(papka, 'k3')).matn).toBe('Salom, dunyo!');
    });
  });
}

test.describe('1180×760', () => {
  test.use({ viewport: { width: 1180, height: 760 } });

  test('the music clip shows its waveform; a press on it moves where the music starts', async ({ lumivar, page }, info) => {
    test.setTimeout(120_000);
    const papka = await openSample(lumivar, page, 'qorongi', (l) => {
      // No narration to duck under: the panel says so.
      l.kliplar = (l.kliplar as { id: string }[]).filter((k) => k.id !== 'k4');
      l.pasayish = { yoqiq: true, kuch: 0.5 };
    });
    await page.locator('[data-klip="k5"]').click();
    await page.locator('[data-uskuna="ovoz"]').click();
    const tolqin = page.locator('[data-musiqa-tolqin]');
    await expect(tolqin).toBeVisible({ timeout: 20_000 });
    await expect(page.getByText("Diktor yo'lagida ovoz yo'q: pasaytirish hozircha ishlamaydi.")).toBeVisible();
    // Under the sub-steps strip the inspector may need a scroll to show the whole waveform.
    await tolqin.scrollIntoViewIfNeeded();
    const b = (await tolqin.boundingBox())!;
    await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2);
    await expect.poll(async () => (await storedClip(papka, 'k5')).kesim as number).toBeGreaterThan(1900);
    const k5 = await storedClip(papka, 'k5');
    expect(k5.kesim as number).toBeLessThan(2100);
    expect(k5.davomiylik).toBe(4000 - (k5.kesim as number));
    await page.screenshot({ path: info.outputPath('musiqa-tolqin.png') });
    // One undo step.
    await page.locator('[data-qaytar]').click();
    await expect.poll(async () => (await storedClip(papka, 'k5')).kesim).toBe(0);
  });
});
