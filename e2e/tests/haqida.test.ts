// The About card on the settings page of the real program: the running version, an update found on a
// loopback update server, the open-source notices fetched as their own chunk on the first request,
// their search, and the credit link.
import type { Page } from '@playwright/test';
import { mkdir } from 'node:fs/promises';
import { startLoopbackFake } from './soxtaServer';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, startLumivar, test } from './lumivar';
import { openSettings, quietServices } from './qobiq-sahifa';

test.use({
  lumivarOptions: quietServices,
  // The notices chunk's first load is cut on purpose.
  expectedPageErrors: [/ERR_CONNECTION_RESET \(\S*\/assets\/litsenziyalar-/],
});

/** The number of all entries, read from the count line. */
async function entryCount(page: Page): Promise<number> {
  const soni = await page.locator('[data-lt-soni]').innerText();
  expect(soni).toMatch(/^\d+ ta kutubxona va shrift\. Nomini bosing — litsenziya matni ochiladi\.$/);
  return Number(soni.split(' ')[0]);
}

test('the About card shows the version, and the notices load on request and can be searched', async ({ lumivar, page }) => {
  const chunks: string[] = [];
  page.on('request', (r) => {
    if (r.url().includes('litsenziyalar')) chunks.push(r.url());
  });
  await openSettings(page, lumivar.manzil);
  const karta = page.locator('[data-bolim="sozlamalar"] > section.karta').last();
  await expect(karta).toHaveAttribute('data-dastur-haqida', '');
  await expect(karta.locator('h2')).toHaveText('Dastur haqida');
  await expect(karta.locator('[data-haqida-versiya]')).toHaveText('Lumivar · Versiya 0.10.3 · https://lumivar.uz');
  await expect(karta.locator('[data-yangilanish-tekshir]')).toHaveText('Yangilanishni tekshirish');
  expect(chunks).toEqual([]);

  const toggle = karta.locator('[data-litsenziyalar]');
  await toggle.click();
  await expect(toggle).toHaveText('Litsenziyalarni yashirish');
  const items = karta.locator('.lt-royxat > li');
  const jami = await entryCount(page);
  expect(jami).toBeGreaterThan(10);
  await expect(items).toHaveCount(jami);
  expect(chunks).toHaveLength(1);
  expect(chunks[0]).toMatch(/\/assets\/litsenziyalar-[\w-]+\.js$/);

  const search = karta.getByRole('searchbox', { name: "Nom yoki litsenziya bo'yicha qidirish" });
  await search.fill('  MiT ');
  const kept = await items.evaluateAll((lis) =>
    lis.map((li) => `${li.querySelector('.lt-nom')!.textContent} ${li.querySelector('.lt-litsenziya')!.textContent}`),
  );
  expect(kept.length).toBeGreaterThan(0);
  expect(kept.length).toBeLessThan(jami);
  for (const qator of kept) expect(qator.toLowerCase()).toContain('mit');
  await expect(items.filter({ has: page.locator('.lt-nom', { hasText: /^react \d/ }) })).toHaveCount(1);
  expect(await entryCount(page)).toBe(jami);

  const react = items.filter({ has: page.locator('.lt-nom', { hasText: /^react \d/ }) });
  await react.locator('summary').click();
  await expect(react.locator('.lt-matn').first()).toContainText('MIT License');

  await search.fill('');
  await expect(items).toHaveCount(jami);

  await toggle.click();
  await expect(karta.locator('.lt-royxat')).toHaveCount(0);
  await toggle.click();
  await expect(items).toHaveCount(jami);
  expect(chunks).toHaveLength(1);
});

test('a notices chunk that fails to load shows the error, and the next click loads it', async ({ lumivar, page }) => {
  let failed = 0;
  await page.route('**/assets/litsenziyalar*', async (route) => {
    if (failed++ === 0) await route.abort('connectionreset');
    else await route.continue();
  });
  await openSettings(page, lumivar.manzil);
  const karta = page.locator('[data-dastur-haqida]');
  const toggle = karta.locator('[data-litsenziyalar]');
  await toggle.click();
  await expect(karta.locator('.xabar.xato')).not.toBeEmpty();
  await expect(toggle).toHaveText('Uchinchi tomon litsenziyalari');
  await expect(karta.locator('.lt-royxat')).toHaveCount(0);

  await toggle.click();
  await expect(karta.locator('.xabar.xato')).toHaveCount(0);
  await expect(karta.locator('.lt-royxat > li')).toHaveCount(await entryCount(page));
  expect(failed).toBe(2);
});

test('the credit line opens the makers\' site', async ({ lumivar, page }) => {
  await openSettings(page, lumivar.manzil);
  const jamoa = page.locator('[data-haqida-jamoa]');
  await expect(jamoa).toHaveText('Dastur muallifi: lumivar.uz — savol va takliflaringizni saytda qoldiring.');
  await jamoa.getByRole('button', { name: 'lumivar.uz' }).click();
  await expect.poll(() => lumivar.opened()).toEqual([{ tur: 'havola', qiymat: 'https://lumivar.uz/' }]);
});

test('in a plain browser the card reads "Brauzerda ochilgan (sinov)", has no update panel, and the notices still load', async ({ page, plainAddress }) => {
  await openSettings(page, plainAddress);
  const karta = page.locator('[data-dastur-haqida]');
  await expect(karta.locator('[data-haqida-versiya]')).toHaveText('Lumivar · Brauzerda ochilgan (sinov) · https://lumivar.uz');
  await expect(karta.locator('[data-yangilanish]')).toHaveCount(0);
  await karta.locator('[data-litsenziyalar]').click();
  await expect(karta.locator('.lt-royxat > li')).toHaveCount(await entryCount(page));
});

const ARCHIVE_PATH = '/yangilanish/lumivar-0.11.0.zip';
const PIECE = 256 * 1024;

/** The update server: the manifest at its path, and an archive of 8 pieces of 256 KiB dribbled 150 ms apart. */
async function startUpdateFake(manifest: object): Promise<{ origin: string; requests: string[]; close: () => Promise<void> }> {
  const requests: string[] = [];
  const server = await startLoopbackFake((req, res) => {
    requests.push(`${req.method} ${req.url}`);
    if (req.url === '/yangilanish/latest.json') {
      res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(manifest));
      return;
    }
    if (req.url !== ARCHIVE_PATH) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': 'application/zip', 'Content-Length': String(8 * PIECE) });
    let sent = 0;
    const timer = setInterval(() => {
      sent += 1;
      if (sent === 8) {
        clearInterval(timer);
        res.end(Buffer.alloc(PIECE, 7));
      } else {
        res.write(Buffer.alloc(PIECE, 7));
      }
    }, 150);
    res.on('close', () => clearInterval(timer));
  });
  return { origin: server.origin, requests, close: server.close };
}

/** A well-formed minisign signature file, as Base64, by a key that is not the program's. */
function foreignSignature(): string {
  const b64 = (b: Buffer) => b.toString('base64');
  const sig = Buffer.concat([Buffer.from('ED'), Buffer.alloc(8, 1), Buffer.alloc(64, 2)]);
  const file = `untrusted comment: sinov\n${b64(sig)}\ntrusted comment: timestamp:0\n${b64(Buffer.alloc(64, 3))}\n`;
  return b64(Buffer.from(file));
}

test('a newer version on the update server is offered, and its install shows the download before the failure', async ({ page }) => {
  const fake = await startUpdateFake({
    version: '0.11.0',
    notes: 'Tezroq eksport\nYangi shablonlar',
    pub_date: '2026-12-01T10:00:00+05:00',
    platforms: { 'linux-x86_64': { url: `https://yangilanish.lumivar.uz${ARCHIVE_PATH}`, signature: foreignSignature() } },
  });
  const program = await startLumivar({ env: { LUMIVAR_URL_YANGILANISH: fake.origin, LUMIVAR_URL_YANGILIK: 'http://127.0.0.1:9' } });
  try {
    await openSettings(page, program.manzil);
    const panel = page.locator('[data-yangilanish]');
    await panel.locator('[data-yangilanish-tekshir]').click();
    const bor = panel.locator('[data-yangilanish-bor]');
    await expect(bor.locator('strong')).toHaveText('Yangi versiya 0.11.0 (sizda 0.10.3)');
    await expect(bor.locator('small.izoh')).toHaveText('2026-12-01');
    await expect(bor.locator('.yangilanish-izoh')).toHaveText('Tezroq eksport\nYangi shablonlar');
    await expect(bor.locator('[data-yangilanish-ornat]')).toHaveText("Yuklab o'rnatish");
    // Only the manifest so far; the page's own check 5 s after start may have asked it too.
    expect([...new Set(fake.requests)]).toEqual(['GET /yangilanish/latest.json']);
    await mkdir(shots, { recursive: true });
    await bor.scrollIntoViewIfNeeded();
    await page.screenshot({ path: path.join(shots, 'yangilanish-bor.png') });

    await bor.locator('[data-yangilanish-ornat]').click();
    await expect(bor.getByRole('status')).toHaveText(/^Yuklanmoqda: \d+\.\d \/ 2\.0 MB$/);
    await expect(panel.locator('[data-yangilanish-tekshir]')).toBeDisabled();
    await expect(panel.locator('.xabar.xato')).toHaveText("Yangilanishni o'rnatib bo'lmadi: The update was signed with a different key");
    await expect(panel.locator('[data-yangilanish-tekshir]')).toBeEnabled();
    expect(fake.requests).toContain(`GET ${ARCHIVE_PATH}`);
  } finally {
    await program.stop();
    await fake.close();
  }
});

const shots = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../test-results/haqida-ekran');

for (const [nom, viewport, mavzular] of [
  ['keng', { width: 1180, height: 760 }, ['qorongi', 'yorug']],
  ['tor', { width: 390, height: 800 }, ['qorongi']],
] as const) {
  test.describe(`the About card at ${viewport.width}×${viewport.height}`, () => {
    test.use({ viewport });

    test('fits the window with the notices open', async ({ lumivar, page }) => {
      await mkdir(shots, { recursive: true });
      for (const mavzu of mavzular) {
        await openSettings(page, lumivar.manzil, { 'zentovira:mavzu': mavzu });
        const karta = page.locator('[data-dastur-haqida]');
        // Before the licence texts (which may hold braces) are in the page: no raw key, no open placeholder.
        const matn = await karta.innerText();
        expect(matn).not.toMatch(/\b(haqida|yangilanish|versiya)\.[a-zA-Z]/);
        expect(matn).not.toContain('{');
        await karta.locator('[data-litsenziyalar]').click();
        const birinchi = karta.locator('.lt-royxat > li').first();
        await birinchi.locator('summary').click();
        await karta.locator('[data-haqida-versiya]').scrollIntoViewIfNeeded();
        await page.evaluate(() => document.fonts.ready);
        const eni = await page.evaluate(() => document.documentElement.scrollWidth);
        expect(eni).toBeLessThanOrEqual(viewport.width);
        await expect(karta.locator('.lt-royxat .lt-tur').first()).not.toHaveText(/^haqida\./);
        await page.screenshot({ path: path.join(shots, `haqida-${nom}-${mavzu}.png`) });
        await karta.locator('.lt-royxat').scrollIntoViewIfNeeded();
        await page.screenshot({ path: path.join(shots, `haqida-royxat-${nom}-${mavzu}.png`) });
      }
    });
  });
}
