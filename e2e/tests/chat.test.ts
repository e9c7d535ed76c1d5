// The editor's AI chat against a loopback AI text service: a plain-words request changes the
// timeline and the chat's undo puts it back.
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import type { Page } from '@playwright/test';
import { expect, test, type Lumivar } from './lumivar';
import { openReturning } from './qobiq-sahifa';
import { withGeminiSample } from './kalitOmbori';
import { startFakeGemini } from './soxtaServer';

/** A loopback Gemini whose reply removes the transitions of the chapter named in the request. */
async function fakeGemini(asked: string[]) {
  return startFakeGemini(({ prompt }) => {
    asked.push(prompt);
    const javob = (x: unknown) => '```json\n' + JSON.stringify(x) + '\n```';
    // The conversation so far is in the prompt too: answer the new message only.
    const user = prompt.split('User message:\n<<<\n')[1]?.split('\n>>>')[0] ?? '';
    return user.includes('transitions of chapter 2')
      ? javob({ reply: "2-bobdagi o'tishlarni olib tashladim.", actions: [{ do: 'transition', chapter: 2, type: 'none' }, { do: 'explode' }] })
      : user.includes('swap the big word')
        ? javob({ reply: 'Belgini almashtirdim.', actions: [{ do: 'delete', mark: 'b1' }, { do: 'add', type: 'big_word', scene: 'S002', words: 'miya ishlaydi', text: 'MIYA' }] })
        : user.includes('redraw the dream scene')
          ? javob({ reply: 'Rasmni qayta chizaman.', actions: [{ do: 'image', scene: 'S003', note: 'kechasi' }, { do: 'refind', mark: 'b2' }] })
          : 'not json at all';
  });
}

/** The sample as two chapters of two scenes, with a transition at every cut. */
/** Lists the sample project as recent, opens it in the editor and gives its three transitions. */
async function openInEditor(program: Lumivar, page: Page, papka: string) {
  expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tushlar', ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, program.manzil, { 'zentovira:mavzu': 'qorongi', 'pleyer:sifat': 'past' });
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(page.locator('[data-montaj]')).toBeVisible();
  const otishlar = page.locator('[data-otish]');
  await expect(otishlar).toHaveCount(3);
  return otishlar;
}

async function twoChapters(papka: string) {
  const fayl = path.join(papka, 'loyiha.json');
  const loyiha = JSON.parse(await readFile(fayl, 'utf8'));
  loyiha.sahnalar = loyiha.sahnalar.map((s: { id: string }, i: number) => ({ ...s, bob: i < 2 ? 'Kirish' : 'Asosiy' }));
  loyiha.kliplar = loyiha.kliplar.map((k: { id: string }, i: number) => (i > 0 ? { ...k, otish: { id: 'crossfade', davomiylik: 800 } } : k));
  return { fayl, loyiha };
}

test('the AI chat removes the transitions of one chapter, and one undo restores them', async ({ page }, info) => {
  test.setTimeout(120_000);
  const asked: string[] = [];
  const fake = await fakeGemini(asked);
  await withGeminiSample(fake, 'AIzaSy-chat-sinovi-1234567', async (program, papka) => {
    const { fayl, loyiha } = await twoChapters(papka);
    // One placed big word and an arrow whose object was not found, with their marks document.
    loyiha.kliplar.push({
      id: 'm1', yolakId: 'y-matn', turi: 'matn', boshlanish: 1000, davomiylik: 2000, matn: 'TUSH',
      sozlama: { aqlli: 1, aqlliTur: 'katta', aqlliId: 'b1', aqlliSahna: 'S001', aqlliSoz: 'tush' },
    });
    await writeFile(fayl, JSON.stringify(loyiha, null, 2));
    const belgi = (id: string, tur: string, sahna: string, soz: string, ustiga: object = {}) => ({ tur, sahna, soz, yozuv: '', obyekt: '', plashka: 'ism', sabab: 'r', id, ...ustiga });
    const natija = {
      versiya: 1,
      sozlama: { avtoSfx: false, otish: false },
      guruhlar: [
        { nom: 'Kirish', izi: 'x', nomzodlar: [belgi('b1', 'katta', 'S001', 'tush', { yozuv: 'TUSH' })] },
        { nom: 'Asosiy', izi: 'y', nomzodlar: [belgi('b2', 'strelka', 'S003', 'Tushlar', { obyekt: 'brain', quti: null })] },
      ],
      oxirgiId: 2,
    };
    const natijaFayl = path.join(papka, 'aqlli', 'natija.json');
    await mkdir(path.dirname(natijaFayl), { recursive: true });
    await writeFile(natijaFayl, JSON.stringify(natija, null, 1));


    const otishlar = await openInEditor(program, page, papka);

    // The inspector keeps its own tabs under the panel's tabs.
    await page.locator('[data-klip="k2"]').click();
    await expect(page.locator('[data-ong-tab="xususiyat"]')).toHaveAttribute('aria-selected', 'true');
    await expect(page.locator('[data-uskuna]').first()).toBeVisible();
    await page.screenshot({ path: info.outputPath('inspector.png') });
    await page.locator('[data-ong-tab="chat"]').click();
    await expect(page.locator('[data-chat-xizmat]')).toHaveValue('gemini');
    await expect(page.locator('[data-chat-royxat]')).toContainText("Montajda nimani o'zgartirishni oddiy so'z bilan yozing");

    // A reply that is not JSON keeps the typed text and says so.
    await page.locator('[data-chat-matn]').fill('make it nicer');
    await page.locator('[data-chat-matn]').press('Enter');
    await expect(page.locator('[data-chat-xato]')).toHaveText("AI javobini o'qib bo'lmadi (JSON emas). Qayta yuborib ko'ring yoki boshqacha yozing.");
    await expect(page.locator('[data-chat-matn]')).toHaveValue('make it nicer');

    await page.locator('[data-chat-matn]').fill('remove the transitions of chapter 2');
    await page.locator('[data-chat-yubor]').click();
    await expect(otishlar).toHaveCount(1);
    await expect(page.locator('[data-otish="k2"]')).toHaveCount(1);
    await expect(page.locator('[data-chat-matn]')).toHaveValue('');
    const javob = page.locator('[data-chat-xabar="ai"]').last();
    await expect(javob).toContainText("2-bobdagi o'tishlarni olib tashladim.");
    await expect(javob.locator('[data-chat-natija]')).toHaveText("2 ta o'tish o'zgardi. Bajarilmadi: explode — noma'lum amal.");
    const prompt = asked[asked.length - 1];
    expect(prompt).toContain('S003 | 2 | 30.0–45.0 s | Tushlar xotirani saralaydi.');
    expect(prompt).toContain('transition before: crossfade 0.8 s');
    await page.screenshot({ path: info.outputPath('chat-panel.png') });

    // The conversation is stored in the project's work folder.
    await expect.poll(async () => JSON.parse(await readFile(path.join(papka, 'aqlli', 'chat.json'), 'utf8')).xabarlar.length).toBe(3);

    // One undo from the chat puts every transition back.
    await page.locator('[data-chat-qaytar]').click();
    await expect(otishlar).toHaveCount(3);
    await expect(page.locator('[data-chat-xabar="ai"]').last()).toHaveText("Oxirgi o'zgarish qaytarildi.");
    await expect(page.locator('[data-chat-qaytar]')).toHaveCount(0);

    // A plan that deletes one mark and adds another is applied at once; the marks are placed again.
    const eski = page.locator('[data-klip="m1"]');
    const yangi = page.locator('[data-klip]', { hasText: 'MIYA' });
    await expect(eski).toHaveCount(1);
    await page.locator('[data-chat-matn]').fill('swap the big word for one in scene 2');
    await page.locator('[data-chat-yubor]').click();
    await expect(page.locator('[data-chat-xabar="ai"]').last().locator('[data-chat-natija]')).toHaveText("1 ta belgi o'chdi. 1 ta belgi qo'shildi.", { timeout: 30_000 });
    await expect(eski).toHaveCount(0);
    await expect(yangi).toHaveCount(1);
    expect(asked[asked.length - 1]).toContain('b1 | big_word | S001 | tush | TUSH | on screen 1.0–3.0 s');
    const saqlangan = async () => JSON.parse(await readFile(natijaFayl, 'utf8')) as typeof natija;
    await expect.poll(async () => (await saqlangan()).guruhlar.flatMap((g) => g.nomzodlar.map((c) => c.id))).toEqual(['b3', 'b2']);

    // One undo puts the timeline and the marks document back.
    await page.locator('[data-chat-qaytar]').click();
    await expect(eski).toHaveCount(1);
    await expect(yangi).toHaveCount(0);
    await expect.poll(async () => (await saqlangan()).guruhlar.flatMap((g) => g.nomzodlar.map((c) => c.id))).toEqual(['b1', 'b2']);

    // A redraw and an object search wait in a preview that tells what they would cost.
    await page.locator('[data-chat-matn]').fill('redraw the dream scene at night');
    await page.locator('[data-chat-yubor]').click();
    const taklif = page.locator('[data-chat-taklif]');
    await expect(taklif.locator('[data-chat-narx]')).toHaveText(
      "Bajarilsa: AI'ga 1 ta rasm yuboriladi. Yangi rasm: 1 ta sahna, ≈ $0.05 (AI tekshiruvi jiddiy kamchilik topsa, har sahna 2 martagacha qayta chiziladi — alohida narx).",
    );
    await expect(taklif).toContainText('S003: rasm qayta chiziladi (kechasi)');
    await expect(taklif).toContainText('b2: «brain» rasmda qayta qidiriladi');
    await expect(page.locator('[data-chat-matn]')).toBeDisabled();
    await taklif.scrollIntoViewIfNeeded();
    await page.screenshot({ path: info.outputPath('chat-preview.png') });
    await taklif.screenshot({ path: info.outputPath('chat-preview-cost.png') });
    await taklif.getByRole('button', { name: 'Bekor qilish' }).click();
    await expect(taklif).toHaveCount(0);
    await expect(page.locator('[data-chat-xabar="ai"]').last().locator('[data-chat-natija]')).toHaveText('Taklif bekor qilindi.');
  });
});

test('the review finds a scene picture whose character does not fit the narration and tells the AI', async ({ page }, info) => {
  test.setTimeout(120_000);
  const asked: string[] = [];
  const fake = await startFakeGemini(({ prompt }) => {
    asked.push(prompt);
    return JSON.stringify({
      reply: "S003 rasmini qayta chizish kerak.",
      actions: [],
      advice: [{ title: 'Lolani eslab qolish', why: 'Qahramon ayol.', actions: [{ do: 'remember', instruction: 'Lola is a woman' }] }],
    });
  });
  await withGeminiSample(fake, 'AIzaSy-chat-sinovi-qahramon', async (program, papka) => {
    const fayl = path.join(papka, 'loyiha.json');
    const loyiha = JSON.parse(await readFile(fayl, 'utf8'));
    loyiha.sahnalar[2].matn = 'Lola opened her notebook. She smiled.';
    await writeFile(fayl, JSON.stringify(loyiha, null, 2));
    // The script work draws Lola, a story person, with the built-in young man: scene 3 shows her.
    const sahna = (matn: string, ustiga: object = {}) => ({ matn, tur: 'still', main: true, scene: 'x', ...ustiga });
    const ish = {
      versiya: 3,
      sozlama: { til: 'en' },
      reja: { sarlavhalar: ['Lola'], personajlar: [{ ism: 'Lola', tasvir: 'a student' }] },
      sahnalar: [{ sarlavha: 'Hook', izi: 'x', sahnalar: [sahna('a'), sahna('b'), sahna('Lola opened her notebook.', { qahramonlar: ['A'] }), sahna('d')] }],
      qahramonlar: [{ rol: 'A', personajId: 'yigit', ism: 'Lola' }],
    };
    await mkdir(path.join(papka, 'ssenariy'), { recursive: true });
    await writeFile(path.join(papka, 'ssenariy', 'ish.json'), JSON.stringify(ish));

    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Lola', ochilgan: '' }] } })).status).toBe(200);
    await openReturning(page, program.manzil, { 'zentovira:mavzu': 'qorongi', 'pleyer:sifat': 'past' });
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
    await expect(page.locator('[data-montaj]')).toBeVisible();
    await page.locator('[data-ong-tab="chat"]').click();
    await expect(page.locator('[data-chat-xizmat]')).toHaveValue('gemini');

    await page.locator('[data-chat-maslahat]').click();
    const tekshiruv = page.locator('[data-chat-tekshiruv]');
    const qator = tekshiruv.getByRole('button', { name: 'Rasmdagi qahramon ovozga mos emas (rasmni qayta yaratish kerak): S003 — ovozda ayol, rasmda erkak' });
    await expect(qator).toBeVisible();
    // The review goes to the AI with the measured check among the others.
    await expect.poll(() => asked.length).toBe(1);
    expect(asked[0]).toContain('- pictures whose recurring character does not match the narration (the picture must be regenerated; you cannot fix it with marks): S003 (narration: a woman, picture: a man)');
    const karta = page.locator('[data-chat-karta]');
    await expect(karta).toHaveAttribute('data-chat-karta', 'kutmoqda');
    await page.screenshot({ path: info.outputPath('chat-qahramon.png') });
    // The header's preview switch stays inside the panel at both window sizes.
    const panel = page.locator('[data-xususiyat]');
    const avval = page.locator('.chat-belgi');
    for (const [width, height] of [[1180, 760], [1920, 1080]]) {
      await page.setViewportSize({ width, height });
      const [p, b] = [await panel.boundingBox(), await avval.boundingBox()];
      expect(b!.x + b!.width).toBeLessThanOrEqual(p!.x + p!.width - 8);
      await expect(page.locator('[data-chat-matn]')).toBeInViewport();
      await panel.screenshot({ path: info.outputPath(`chat-panel-${width}.png`) });
    }

    // The line moves the player to the start of that scene.
    await qator.click();
    await expect(page.locator('[data-chat-joy]')).toHaveText('Pleyer: 30.0 s');

    // An advice card is applied when «Qo'llash» is pressed.
    await karta.locator('[data-chat-qolla]').click();
    await expect(karta).toHaveAttribute('data-chat-karta', 'qollandi');
    await expect(page.locator('[data-chat-xabar="ai"]').last().locator('[data-chat-natija]')).toHaveText("1 ta ko'rsatma eslab qolindi.");
    await expect(page.locator('[data-chat-korsatmalar] summary')).toContainText('(1)');
  }, 'Lola');
});

test('a reply arriving while the inspector is shown is kept and applied to the project as it is then', async ({ page }) => {
  test.setTimeout(120_000);
  let release = () => {};
  const held = new Promise<void>((resolve) => (release = resolve));
  const fake = await startFakeGemini(async () => {
    await held;
    return JSON.stringify({ reply: "2-bobdagi o'tishlarni olib tashladim.", actions: [{ do: 'transition', chapter: 2, type: 'none' }] });
  });
  await withGeminiSample(fake, 'AIzaSy-chat-sinovi-tablar', async (program, papka) => {
    const { fayl, loyiha } = await twoChapters(papka);
    await writeFile(fayl, JSON.stringify(loyiha, null, 2));
    const otishlar = await openInEditor(program, page, papka);

    await page.locator('[data-ong-tab="chat"]').click();
    await expect(page.locator('[data-chat-xizmat]')).toHaveValue('gemini');
    await page.locator('[data-chat-matn]').fill('remove the transitions of chapter 2');
    await page.locator('[data-chat-yubor]').click();
    await expect(page.locator('[data-chat-kutish]')).toBeVisible();

    // While the AI writes, the user goes to the inspector and deletes the first clip.
    await page.locator('[data-ong-tab="xususiyat"]').click();
    await page.locator('[data-klip="k1"]').click();
    await page.keyboard.press('Delete');
    await expect(page.locator('[data-klip="k1"]')).toHaveCount(0);
    // The magnet closed the gap: k2 opens the timeline, so only the cuts before k3 and k4 show a transition.
    await expect(otishlar).toHaveCount(2);
    // The panel shown again knows that the AI is still writing.
    await page.locator('[data-ong-tab="chat"]').click();
    await expect(page.locator('[data-chat-kutish]')).toBeVisible();
    await expect(page.locator('[data-chat-yubor]')).toHaveCount(0);
    await page.locator('[data-ong-tab="xususiyat"]').click();

    release();
    // The reply's change lands on the project with the deletion kept.
    await expect(otishlar).toHaveCount(0);
    await expect(page.locator('[data-klip="k1"]')).toHaveCount(0);
    const saqlangan = () => readFile(path.join(papka, 'aqlli', 'chat.json'), 'utf8').then((t) => JSON.parse(t) as { xabarlar: { kim: string; matn: string; natija?: string }[] }, () => null);
    await expect.poll(async () => (await saqlangan())?.xabarlar.map((m) => [m.kim, m.matn, m.natija ?? ''])).toEqual([
      ['men', 'remove the transitions of chapter 2', ''],
      ['ai', "2-bobdagi o'tishlarni olib tashladim.", "2 ta o'tish o'zgardi."],
    ]);
    await expect
      .poll(async () => {
        const l = JSON.parse(await readFile(fayl, 'utf8')) as { kliplar: { id: string; otish?: unknown }[] };
        return l.kliplar.filter((k) => /^k\d$/.test(k.id)).map((k) => `${k.id}${k.otish ? '+' : ''}`);
      }, { timeout: 15_000 })
      .toEqual(['k2+', 'k3', 'k4']);

    await page.locator('[data-ong-tab="chat"]').click();
    await expect(page.locator('[data-chat-xabar="ai"]').last().locator('[data-chat-natija]')).toHaveText("2 ta o'tish o'zgardi.");
  });
});

test('on a 1366×768 window the open chat shows lines of the conversation and its send button; a tall window keeps its timeline', async ({ page }, info) => {
  test.setTimeout(180_000);
  const fake = await fakeGemini([]);
  await withGeminiSample(fake, 'AIzaSy-chat-sinovi-1234567', async (program, papka) => {
    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tushlar', ochilgan: '' }] } })).status).toBe(200);
    for (const [width, height, royxatEng] of [
      [1366, 768, 140],
      [1920, 1080, 300],
    ]) {
      await page.setViewportSize({ width, height });
      await openReturning(page, program.manzil, { 'zentovira:mavzu': 'qorongi', 'pleyer:sifat': 'past' });
      await page.locator(`[data-songgi="${papka}"]`).click();
      await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
      await expect(page.locator('[data-montaj]')).toBeVisible();
      const taymlayn = page.locator('.m-taymlayn');
      const avval = (await taymlayn.boundingBox())!.height;
      await page.locator('[data-ong-tab="chat"]').click();
      await expect(page.locator('[data-chat-matn]')).toBeVisible();
      expect((await page.locator('[data-chat-royxat]').boundingBox())!.height).toBeGreaterThanOrEqual(royxatEng);
      await expect(page.locator('[data-chat-yubor]')).toBeInViewport({ ratio: 1 });
      const keyin = (await taymlayn.boundingBox())!.height;
      // The timeline keeps its tracks in view; only a short window lends the chat its room.
      expect(keyin).toBeGreaterThanOrEqual(120);
      if (height >= 1000) expect(keyin).toBe(avval);
      await page.screenshot({ path: info.outputPath(`chat-${width}x${height}.png`) });
      await page.locator('[data-ong-tab="xususiyat"]').click();
      expect((await taymlayn.boundingBox())!.height).toBe(avval);
    }
  });
});
