// The editor's AI chat against a loopback AI text service: a plain-words request changes the
// timeline and the chat's undo puts it back.
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { writePublishingProject } from '../nashr-namuna/namuna';
import { expect, test } from './lumivar';
import { openReturning } from './qobiq-sahifa';
import { startWithGeminiKey, stopWithGeminiKey } from './kalitOmbori';
import { startFakeGemini } from './soxtaServer';

/** A loopback Gemini whose reply removes the transitions of the chapter named in the request. */
async function fakeGemini(asked: string[]) {
  return startFakeGemini(({ prompt }) => {
    asked.push(prompt);
    return prompt.includes('transitions of chapter 2')
      ? '```json\n' + JSON.stringify({ reply: "2-bobdagi o'tishlarni olib tashladim.", actions: [{ do: 'transition', chapter: 2, type: 'none' }, { do: 'explode' }] }) + '\n```'
      : 'not json at all';
  });
}

test('the AI chat removes the transitions of one chapter, and one undo restores them', async ({ page }, info) => {
  test.setTimeout(120_000);
  const asked: string[] = [];
  const fake = await fakeGemini(asked);
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-chat-sinovi-1234567');
  try {
    const papka = path.join(program.home, 'Loyihalar', 'Tushlar');
    await writePublishingProject(papka);
    // Two chapters of two scenes, with a transition at every cut.
    const fayl = path.join(papka, 'loyiha.json');
    const loyiha = JSON.parse(await readFile(fayl, 'utf8'));
    loyiha.sahnalar = loyiha.sahnalar.map((s: { id: string }, i: number) => ({ ...s, bob: i < 2 ? 'Kirish' : 'Asosiy' }));
    loyiha.kliplar = loyiha.kliplar.map((k: { id: string }, i: number) => (i > 0 ? { ...k, otish: { id: 'crossfade', davomiylik: 800 } } : k));
    await writeFile(fayl, JSON.stringify(loyiha, null, 2));

    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tushlar', ochilgan: '' }] } })).status).toBe(200);
    await openReturning(page, program.manzil, { 'zentovira:mavzu': 'qorongi', 'pleyer:sifat': 'past' });
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
    await expect(page.locator('[data-montaj]')).toBeVisible();
    const otishlar = page.locator('[data-otish]');
    await expect(otishlar).toHaveCount(3);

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
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});
