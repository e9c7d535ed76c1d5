// The settings page's keys and AI settings against the real program: keys go into the session's
// keyring through the page and are never shown again, a stored Gemini key is tested against a loopback
// Gemini, the other service's key goes with its changed address, and AI settings survive a reload.
// The keyring is shared by the whole test session: these tests take a lock in the session's home
// around each test, so workers running them at once wait for each other, and they leave no key behind.
import type { Page } from '@playwright/test';
import type http from 'node:http';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, startLumivar, test, type Lumivar } from './lumivar';
import { openSettings, quietServices } from './qobiq-sahifa';
import { takeKeyringLock, releaseKeyringLock } from './kalitOmbori';
import { startLoopbackFake, type LoopbackFake } from './soxtaServer';

test.describe.configure({ mode: 'serial' });

test.beforeEach(takeKeyringLock);
test.afterEach(releaseKeyringLock);

const GEMINI_KEY = 'AIzaSy-sinov-kaliti-1234567890';
const OTHER_KEY = 'sk-or-v1-sinov-boshqa-0987654321';

interface Seen {
  method: string;
  url: string;
  headers: http.IncomingHttpHeaders;
  body: string;
}

/** A loopback stand-in for the Gemini interactions endpoint and a chat-completions service; both answer "OK". */
async function startAiFake(): Promise<{ fake: LoopbackFake; seen: Seen[] }> {
  const seen: Seen[] = [];
  const fake = await startLoopbackFake((req, res) => {
    let body = '';
    req.setEncoding('utf8').on('data', (s: string) => (body += s));
    req.on('end', () => {
      seen.push({ method: req.method ?? '', url: req.url ?? '', headers: req.headers, body });
      res.setHeader('Content-Type', 'application/json');
      if (req.url === '/v1beta/interactions') {
        res.end(JSON.stringify({ status: 'completed', steps: [{ type: 'model_output', content: [{ type: 'text', text: ' OK\n' }] }] }));
      } else if (req.url === '/v1/chat/completions') {
        res.end(JSON.stringify({ choices: [{ message: { content: 'OK' }, finish_reason: 'stop' }] }));
      } else {
        res.writeHead(404).end('{}');
      }
    });
  });
  return { fake, seen };
}

/** Removes every stored key, so a test starts and ends with an empty keyring. */
async function clearKeys(program: Lumivar): Promise<void> {
  for (let i = 0; i < 10; i += 1) {
    const soni = await program.invoke('kalitlar_soni', { xizmat: 'gemini' });
    if (soni.body === 0) break;
    await program.invoke('kalit_ochir_n', { xizmat: 'gemini', n: 0 });
  }
  for (const xizmat of ['elevenlabs', 'chatgpt', 'claude', 'boshqa']) await program.invoke('kalit_ochir', { xizmat });
  const holat = await program.invoke('kalit_holati');
  expect(holat.body).toEqual({ gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false });
}

/** Fails when a key appears anywhere in the page: its text, a field's value or an attribute. */
async function expectKeyNowhere(page: Page, kalit: string): Promise<void> {
  const html = await page.content();
  expect(html).not.toContain(kalit);
  const qiymatlar = await page.locator('input').evaluateAll((els) => els.map((e) => (e as HTMLInputElement).value));
  expect(qiymatlar.join('\n')).not.toContain(kalit);
}

test('a Gemini key saved through the card is stored, never shown, tested against Gemini and deleted', async ({ page }) => {
  const { fake, seen } = await startAiFake();
  const program = await startLumivar({ env: { ...quietServices.env, LUMIVAR_URL_GEMINI: fake.origin } });
  try {
    await clearKeys(program);
    await openSettings(page, program.manzil);
    const gemini = page.locator('[data-kalit="gemini"]');
    await expect(gemini.locator('[data-kalit-bor]')).toHaveText('Kiritilmagan');
    const maydon = gemini.locator('[data-kalit-maydon]');
    await expect(maydon).toHaveAttribute('type', 'password');
    await maydon.fill(`  ${GEMINI_KEY} `);
    await gemini.locator('[data-kalit-saqla]').click();
    await expect(gemini.locator('[data-xabar]')).toHaveText('Kalit saqlandi.');
    await expect(maydon).toHaveValue('');
    await expect(gemini.locator('[data-kalit-bor]')).toHaveText('1 ta kalit');
    await expect(gemini.locator('[data-kalit-qator]')).toHaveCount(1);
    await expect(page.locator('[data-rasm-ai] .kalit-bosh .belgi')).toHaveText('Tayyor');
    expect((await program.invoke('kalit_holati')).body).toMatchObject({ gemini: true });
    await expectKeyNowhere(page, GEMINI_KEY);

    await page.reload();
    await page.locator('aside [data-nav="sozlamalar"]').click();
    await expect(gemini.locator('[data-kalit-bor]')).toHaveText('1 ta kalit');
    await expect(gemini.locator('[data-kalit-qator] .kalit-raqam')).toHaveText('1-kalit');
    await expect(maydon).toHaveAttribute('placeholder', 'Yana bitta kalit…');
    await expect(page.locator('[data-ai-xizmat="gemini"] [data-ai-tayyor]')).toHaveText('Tayyor');
    await expectKeyNowhere(page, GEMINI_KEY);

    const qator = gemini.locator('[data-kalit-qator="0"]');
    await qator.locator('[data-kalit-sina]').click();
    await expect(qator.locator('[data-kalit-sinov]')).toHaveText('Ishladi. Javob: OK');
    const sorov = seen.find((s) => s.url === '/v1beta/interactions');
    expect(sorov?.method).toBe('POST');
    expect(sorov?.headers['x-goog-api-key']).toBe(GEMINI_KEY);
    expect(JSON.parse(sorov!.body)).toMatchObject({ model: 'gemini-3.8-flash', input: 'Reply with the single word OK.' });

    const ochir = qator.locator('[data-kalit-ochir]');
    await ochir.click();
    await expect(ochir).toHaveText('Tasdiqlash uchun yana bosing');
    await ochir.click();
    await expect(gemini.locator('[data-xabar]')).toHaveText("Kalit o'chirildi.");
    await expect(gemini.locator('[data-kalit-qator]')).toHaveCount(0);
    await expect(gemini.locator('[data-kalit-bor]')).toHaveText('Kiritilmagan');
    expect((await program.invoke('kalit_holati')).body).toMatchObject({ gemini: false });
    expect((await program.invoke('kalitlar_soni', { xizmat: 'gemini' })).body).toBe(0);
  } finally {
    await clearKeys(program).catch(() => {});
    await program.stop();
    await fake.close();
  }
});

test('a failed key test whose detail is one long unbroken run breaks it inside the card at 1366×768 and 1920×1080', async ({ page }) => {
  const uzun = 'projects/lumivar-sinov/locations/global/publishers/google/models/' + 'x'.repeat(160);
  const fake = await startLoopbackFake((req, res) => {
    req.resume();
    req.on('end', () => {
      res.writeHead(400, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify({ error: { code: 400, status: 'INVALID_ARGUMENT', message: uzun } }));
    });
  });
  const program = await startLumivar({ env: { ...quietServices.env, LUMIVAR_URL_GEMINI: fake.origin } });
  try {
    await clearKeys(program);
    await program.invoke('kalit_qosh', { xizmat: 'gemini', qiymat: GEMINI_KEY });
    await mkdir(shots, { recursive: true });
    for (const [width, height] of [[1366, 768], [1920, 1080]]) {
      await page.setViewportSize({ width, height });
      await openSettings(page, program.manzil);
      const qator = page.locator('[data-kalit="gemini"] [data-kalit-qator="0"]');
      await qator.locator('[data-kalit-sina]').click();
      const sinov = qator.locator('[data-kalit-sinov]');
      await expect(sinov).toContainText('xxxxxxxx');
      await sinov.scrollIntoViewIfNeeded();
      const [karta, satr] = [await page.locator('[data-kalit="gemini"]').boundingBox(), await sinov.boundingBox()];
      expect(satr!.x + satr!.width).toBeLessThanOrEqual(karta!.x + karta!.width);
      expect(await sinov.evaluate((el) => el.scrollWidth <= el.clientWidth)).toBe(true);
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(width);
      await page.screenshot({ path: path.join(shots, `sinov-uzun-${width}.png`) });
    }
  } finally {
    await clearKeys(program).catch(() => {});
    await program.stop();
    await fake.close();
  }
});

test('AI settings saved on the page are read back after a reload; the other service is tested at its own address', async ({ page }) => {
  const { fake, seen } = await startAiFake();
  const program = await startLumivar(quietServices);
  try {
    await clearKeys(program);
    await openSettings(page, program.manzil);
    const kartasi = page.locator('[data-ai-sozlamalar]');
    const saqla = kartasi.locator('[data-ai-saqla]');
    await expect(saqla).toBeDisabled();
    await kartasi.locator('[data-ai-xizmat="gemini"] [data-ai-model]').selectOption('gemini-3.6-flash');
    await kartasi.locator('[data-ai-xizmat="claude"] [data-ai-model]').selectOption('*qolda*');
    await kartasi.locator('[data-ai-xizmat="claude"] [data-ai-model-maydon]').fill('claude-own-model');
    const boshqa = kartasi.locator('[data-ai-xizmat="boshqa"]');
    await boshqa.locator('[data-ai-manzil]').fill('http://example.com/v1');
    await expect(boshqa.locator('[data-ai-manzil-xato]')).toBeVisible();
    await expect(saqla).toBeDisabled();
    await boshqa.locator('[data-ai-manzil]').fill(`${fake.origin}/v1/`);
    await boshqa.locator('[data-ai-model-maydon]').fill('local-model');
    await boshqa.locator('[data-ai-tanlov]').selectOption('qwen');
    await boshqa.locator('[data-ai-koordinata]').selectOption('piksel');
    await page.locator('[data-rasm-olcham]').selectOption('4K');
    await expect(page.locator('[data-rasm-ai]')).toContainText('Bitta rasm ≈ $0.11.');
    await kartasi.locator('[data-ai-asosiy]').selectOption('boshqa');
    await saqla.click();
    await expect(kartasi.locator('[data-xabar]')).toHaveText('Saqlandi');
    await expect(saqla).toBeDisabled();

    const saqlangan = {
      gemini: 'gemini-3.6-flash',
      chatgpt: 'gpt-6-astra',
      claude: 'claude-own-model',
      boshqa: 'local-model',
      boshqaUrl: `${fake.origin}/v1`,
      rasmModel: 'gemini-nano-banana-2.1',
      rasmOlcham: '4K',
      boshqaKoordinata: 'piksel',
      boshqaParam: '{"enable_thinking":false}',
      asosiyXizmat: 'boshqa',
    };
    expect((await program.invoke('ai_sozlama_oqi')).body).toEqual(saqlangan);

    await page.reload();
    await page.locator('aside [data-nav="sozlamalar"]').click();
    await expect(kartasi.locator('[data-ai-xizmat="gemini"] [data-ai-model]')).toHaveValue('gemini-3.6-flash');
    await expect(kartasi.locator('[data-ai-xizmat="claude"] [data-ai-model]')).toHaveValue('*qolda*');
    await expect(kartasi.locator('[data-ai-xizmat="claude"] [data-ai-model-maydon]')).toHaveValue('claude-own-model');
    await expect(boshqa.locator('[data-ai-manzil]')).toHaveValue(`${fake.origin}/v1`);
    await expect(boshqa.locator('[data-ai-tanlov]')).toHaveValue('qwen');
    await expect(boshqa.locator('[data-ai-koordinata]')).toHaveValue('piksel');
    await expect(kartasi.locator('[data-ai-asosiy]')).toHaveValue('boshqa');
    await expect(page.locator('[data-rasm-olcham]')).toHaveValue('4K');
    await expect(boshqa.locator('[data-ai-tayyor]')).toHaveText('Tayyor');
    await expect(saqla).toBeDisabled();

    // A local service needs no key: the test goes to the saved address with the extra parameters.
    await boshqa.locator('[data-ai-sina]').click();
    await expect(boshqa.locator('[data-ai-sinov]')).toHaveText('Ishladi. Javob: OK');
    const sorov = seen.find((s) => s.url === '/v1/chat/completions');
    expect(JSON.parse(sorov!.body)).toMatchObject({ model: 'local-model', enable_thinking: false });
  } finally {
    await program.stop();
    await fake.close();
  }
});

test('a changed other-service address deletes that service\'s stored key and says so', async ({ page }) => {
  const program = await startLumivar(quietServices);
  try {
    await clearKeys(program);
    await program.invoke('ai_sozlama_yoz', { sozlama: { boshqaUrl: 'http://localhost:11434/v1', boshqa: 'qwen3' } });
    await openSettings(page, program.manzil);
    const kalit = page.locator('[data-kalit="boshqa"]');
    await kalit.locator('[data-kalit-maydon]').fill(OTHER_KEY);
    await kalit.locator('[data-kalit-saqla]').click();
    await expect(kalit.locator('[data-kalit-bor]')).toHaveText('Saqlangan');
    await expect(kalit.locator('[data-kalit-maydon]')).toHaveAttribute('placeholder', 'Yangi kalit bilan almashtirish…');
    await expectKeyNowhere(page, OTHER_KEY);

    const kartasi = page.locator('[data-ai-sozlamalar]');
    const ulash = kartasi.locator('[data-ai-or-ulash]');
    await ulash.click();
    await expect(ulash).toHaveText("Eski manzilning kaliti o'chadi — yana bosing");
    await ulash.click();
    await expect(kartasi.locator('[data-xabar]')).toHaveText(
      "Saqlandi. Manzil o'zgargani uchun «Boshqa AI» kaliti o'chirildi: yangisini kiriting.",
    );
    await expect(kalit.locator('[data-kalit-bor]')).toHaveText('Kiritilmagan');
    await expect(kartasi.locator('[data-ai-or-kalit]')).toBeVisible();
    await expect(kartasi.locator('[data-ai-or-ulash]')).toHaveCount(0);
    await expect(kartasi.locator('[data-ai-xizmat="boshqa"] [data-ai-tayyor]')).toHaveText('Sozlanmagan');
    expect((await program.invoke('kalit_holati')).body).toMatchObject({ boshqa: false });
    expect((await program.invoke('ai_sozlama_oqi')).body).toMatchObject({
      boshqaUrl: 'https://openrouter.ai/api/v1',
      boshqa: 'deepseek/deepseek-v4.1-flash',
      boshqaParam: '{"reasoning":{"enabled":false}}',
    });
  } finally {
    await clearKeys(program).catch(() => {});
    await program.stop();
  }
});

test('the graphics-card choice is stored and read back', async ({ page }) => {
  const program = await startLumivar(quietServices);
  try {
    await openSettings(page, program.manzil);
    const kuchli = page.locator('[data-karta-kuchli]');
    await expect(kuchli).toBeEnabled();
    const oldin = await kuchli.isChecked();
    await kuchli.click();
    await expect(kuchli).toBeChecked({ checked: !oldin });
    expect((await program.invoke('karta_oqi')).body).toBe(!oldin);
    await page.reload();
    await page.locator('aside [data-nav="sozlamalar"]').click();
    await expect(page.locator('[data-karta-kuchli]')).toBeChecked({ checked: !oldin });
  } finally {
    await program.stop();
  }
});

const shots = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results/sozlamalar-ekran');

/** Two Gemini keys, usage counted today, and a local other service: every part of the cards shows. */
async function furnished(): Promise<Lumivar> {
  const kun = new Date().toISOString().slice(0, 10);
  const hisob = (sorov: number, token: number) => ({ sorov, token });
  const program = await startLumivar({
    ...quietServices,
    prepare: async ({ dataDir }) => {
      await mkdir(dataDir, { recursive: true });
      await writeFile(
        path.join(dataDir, 'ai-sarf.json'),
        JSON.stringify({
          versiya: 1,
          xizmatlar: {
            gemini: { kun, bugun: hisob(4, 18_200), shuOy: hisob(57, 1_240_000), jami: hisob(57, 1_240_000) },
            boshqa: { kun, bugun: hisob(0, 0), shuOy: hisob(3, 0), jami: hisob(3, 0) },
          },
        }),
      );
    },
  });
  await clearKeys(program);
  await program.invoke('kalit_qosh', { xizmat: 'gemini', qiymat: `${GEMINI_KEY}-a` });
  await program.invoke('kalit_qosh', { xizmat: 'gemini', qiymat: `${GEMINI_KEY}-b` });
  await program.invoke('kalit_saqla', { xizmat: 'claude', qiymat: 'sk-ant-sinov' });
  await program.invoke('ai_sozlama_yoz', { sozlama: { boshqaUrl: 'http://localhost:11434/v1', boshqa: 'qwen3' } });
  return program;
}

for (const [nom, viewport, mavzular] of [
  ['keng', { width: 1180, height: 760 }, ['qorongi', 'yorug']],
  ['tor', { width: 390, height: 800 }, ['qorongi']],
] as const) {
  test.describe(`the settings page at ${viewport.width}×${viewport.height}`, () => {
    test.use({ viewport });

    test('fits the window, with every text filled', async ({ page }) => {
      await mkdir(shots, { recursive: true });
      const program = await furnished();
      try {
        for (const mavzu of mavzular) {
          await openSettings(page, program.manzil, { 'zentovira:mavzu': mavzu });
          const bolim = page.locator('[data-bolim="sozlamalar"]');
          await expect(page.locator('[data-kalit="gemini"] [data-kalit-qator]')).toHaveCount(2);
          await expect(page.locator('[data-ai-xizmat="boshqa"] [data-ai-manzil]')).toHaveValue('http://localhost:11434/v1');
          const matn = await bolim.innerText();
          expect(matn).not.toMatch(/\b(kalit|ai|api|rasmAi|karta|sozlamalar|umumiy)\.[a-zA-Z]/);
          expect(matn).not.toMatch(/\{[a-z]+\}/);
          await page.evaluate(() => document.fonts.ready);
          expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(viewport.width);
          for (const [qism, sel] of [
            ['kalitlar', '[data-api-kalitlar]'],
            ['ai', '[data-ai-sozlamalar]'],
            ['ai-boshqa', '[data-ai-xizmat="boshqa"]'],
            ['karta', '[data-video-karta]'],
          ] as const) {
            await page.locator(sel).evaluate((el) => el.scrollIntoView({ block: 'start' }));
            await page.screenshot({ path: path.join(shots, `${qism}-${nom}-${mavzu}.png`) });
          }
          if (nom === 'keng') {
            const sarf = page.locator('[data-api-sarf]');
            await expect(sarf.locator('[data-api-xizmat="gemini"]')).toHaveText("GeminiBugun: 4 so'rov · 18.2k tokenShu oy: 57 so'rov · 1.2M token");
            await expect(sarf.locator('[data-api-xizmat="boshqa"]')).toHaveText("Boshqa AIBugun: 0 so'rovShu oy: 3 so'rov");
            await sarf.screenshot({ path: path.join(shots, `sarf-${mavzu}.png`) });
          }
        }
      } finally {
        await clearKeys(program).catch(() => {});
        await program.stop();
      }
    });
  });
}
