// The editor's inspector in the running program: motion preset cards with moving previews, the
// drawing-style choice with the offer to update a user style's clips, and the style's filter
// suggestion; each change lands in the saved loyiha.json.
import { expect, test } from './lumivar';
import { openSample, storedClip } from './montajOch';
import { quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

/** A user style as the library stores it, and a text clip's older copy of it. */
const kok = { id: 'o-kok', nom: "Ko'k", asos: 'marker', chiziq: 'marker', rang: '#00aa00', urgu: '#ffd400', qalinlik: 1, animatsiya: 'chizish', kadrFiltr: null, shrift: 'marker' };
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
  });
}
