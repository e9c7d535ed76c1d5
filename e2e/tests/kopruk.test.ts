// The page's bridge against the real program and in a plain browser. The page's own bundle
// exports nothing, so each test loads the same bridge and command-client modules into the page
// beside it (bundled here from the sources) and drives them from there.
import { test, expect } from './lumivar';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { openWithClient } from './sahifa-modul';
import { watchErrors } from './sahifaXatolari';

test('the page loads under its policy without a console error and a command answers through the bridge', async ({ lumivar, page }) => {
  const xatolar = watchErrors(page);
  const javob = await openWithClient(page, lumivar.manzil);
  expect(javob?.headers()['content-security-policy']).toContain("default-src 'self'");

  expect(await page.evaluate(() => buyruqlar.isDesktopShell())).toBe(true);
  expect(await page.evaluate(() => buyruqlar.invokeCommand('versiya'))).toBe('0.10.3');
  expect(await page.evaluate(() => buyruqlar.invokeKartaOqi())).toBe(false);
  expect(
    await page.evaluate(() => buyruqlar.invokeCommand('bunday_buyruq_yoq').then(
      () => 'hal qilindi',
      (xato: unknown) => [typeof xato, buyruqlar.errorText(xato)],
    )),
  ).toEqual(['string', 'Command bunday_buyruq_yoq not found']);
  expect(xatolar).toEqual([]);
});

test('many calls in flight are each answered with their own result', async ({ lumivar, page }) => {
  await openWithClient(page, lumivar.manzil);
  const natijalar = await page.evaluate(() =>
    Promise.all(
      Array.from({ length: 30 }, (_, i) =>
        i % 3 === 0 ? buyruqlar.invokeVersiya() : i % 3 === 1 ? buyruqlar.invokeKartaOqi() : buyruqlar.invokeMediaRuxsat([`/yoq/${i}.png`]),
      ),
    ),
  );
  natijalar.forEach((natija, i) => {
    expect(natija).toEqual(i % 3 === 0 ? '0.10.3' : i % 3 === 1 ? false : [`/yoq/${i}.png`]);
  });
});

test('a local file granted to the window loads from its media address', async ({ lumivar, page }) => {
  const yol = path.join(lumivar.home, "Mening rasmim ü #1 (qo'shiq)?.txt");
  await writeFile(yol, 'Salom, Lumivar!');
  await openWithClient(page, lumivar.manzil);
  const natija = await page.evaluate(async (yol) => {
    const qolgan = await buyruqlar.invokeMediaRuxsat([yol]);
    const manzil = buyruqlar.toMediaUrl(yol)!;
    const javob = await fetch(manzil);
    return { qolgan, manzil, holat: javob.status, matn: await javob.text() };
  }, yol);
  expect(natija.qolgan).toEqual([]);
  expect(natija.manzil.startsWith(`${lumivar.manzil}fayl/`)).toBe(true);
  expect(natija).toMatchObject({ holat: 200, matn: 'Salom, Lumivar!' });
});

test.describe('in a plain browser', () => {
  test('the page works without the program: fixed answers, local-storage lists, and failures for the rest', async ({ page, plainAddress }) => {
    const xatolar = watchErrors(page);
    const soketlar: string[] = [];
    page.on('websocket', (ws) => soketlar.push(ws.url()));
    await openWithClient(page, plainAddress);

    const natija = await page.evaluate(async () => {
      const rad = (p: Promise<unknown>) => p.then(() => 'hal qilindi', (x: unknown) => typeof x);
      await buyruqlar.invokeKanallarYozAsos({ versiya: 4, kanallar: [{ id: 'k-1', nom: 'Tarix' }] }, '');
      return {
        oynada: buyruqlar.isDesktopShell(),
        versiya: await rad(buyruqlar.invokeVersiya()),
        ai: await rad(buyruqlar.invokeAiYoz('/p', { xizmat: 'gemini', matn: 'x' }, () => {})),
        kalitlar: await buyruqlar.invokeKalitHolati(),
        soni: await buyruqlar.invokeKalitlarSoni('gemini'),
        media: buyruqlar.toMediaUrl('/a.png'),
        saqlangan: localStorage.getItem('zentovira:kanallar'),
        kanallar: await buyruqlar.invokeKanallarOqi(),
      };
    });
    expect(natija).toEqual({
      oynada: false,
      versiya: 'string',
      ai: 'string',
      kalitlar: { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false },
      soni: 0,
      media: null,
      saqlangan: '{"versiya":4,"kanallar":[{"id":"k-1","nom":"Tarix"}]}',
      kanallar: { versiya: 4, kanallar: [{ id: 'k-1', nom: 'Tarix' }] },
    });
    expect(soketlar).toEqual([]);
    expect(xatolar).toEqual([]);
  });
});
