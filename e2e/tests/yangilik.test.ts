// The news on the page end to end: the headless program fetches the brand's news feed from a
// loopback fake, the home page shows its video card, the side panel offers the admin link, and the
// video plays from the program's own copy.
import type { Page } from '@playwright/test';
import { mkdir, readFile } from 'node:fs/promises';
import { startLoopbackFake } from './soxtaServer';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, test as lumivarTest } from './lumivar';

const here = path.dirname(fileURLToPath(import.meta.url));
const namuna = path.resolve(here, '../yangilik-namuna');
const shots = path.resolve(here, '../test-results/yangilik-ekran');

// The path of the brand's feed address; the fake answers it on its own origin.
const FEED_PATH = '/yangilik.json';
const ADMIN = 'https://t.me/lumivar_admin';

const feed = {
  video: {
    id: 'boshlash-1',
    tur: 'qollanma',
    sarlavha: 'Birinchi videoni 3 daqiqada yarating',
    video: 'media/intro.webm',
    rasm: '/media/muqova.jpg',
    davomiylik: '3:05',
  },
  havolalar: { admin: ` ${ADMIN} `, telegram: 'http://t.me/lumivar' },
};

interface NewsFake {
  origin: string;
  requests: string[];
}

const files: Record<string, [string, string]> = {
  '/media/intro.webm': ['intro.webm', 'video/webm'],
  '/media/muqova.jpg': ['muqova.jpg', 'image/jpeg'],
};

async function startNewsFake(): Promise<{ fake: NewsFake; close: () => Promise<void> }> {
  const fake: NewsFake = { origin: '', requests: [] };
  const server = await startLoopbackFake((req, res) => {
    const yol = (req.url ?? '').split('?')[0];
    fake.requests.push(`${req.method} ${yol}`);
    if (yol === FEED_PATH) {
      res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(feed));
      return;
    }
    const fayl = files[yol];
    if (!fayl) {
      res.writeHead(404).end();
      return;
    }
    void readFile(path.join(namuna, fayl[0])).then((baytlar) => {
      res.writeHead(200, { 'Content-Type': fayl[1], 'Content-Length': String(baytlar.length) }).end(baytlar);
    });
  });
  fake.origin = server.origin;
  return { fake, close: server.close };
}

const test = lumivarTest.extend<{ newsFake: NewsFake }>({
  newsFake: async ({}, use) => {
    const { fake, close } = await startNewsFake();
    await use(fake);
    await close();
  },
  lumivarOptions: async ({ newsFake }, use) => {
    await use({ env: { LUMIVAR_URL_YANGILIK: newsFake.origin, LUMIVAR_URL_YANGILANISH: 'http://127.0.0.1:9' } });
  },
});

/** Opens the window once, as a returning user with the complete mode, so that one page load asks for the news. */
async function openHome(page: Page, manzil: string): Promise<void> {
  await page.addInitScript(() => {
    localStorage.setItem('zentovira:tanishuv-korildi', '1');
    localStorage.setItem('zentovira:rejim', 'toliq');
  });
  await page.goto(manzil);
}

test('the news feed gives the home page its video card and the side panel the admin button', async ({ lumivar, newsFake, page }) => {
  await openHome(page, lumivar.manzil);

  const karta = page.locator('[data-hero-video]');
  await expect(karta).toHaveAccessibleName('Tomosha qilish: Birinchi videoni 3 daqiqada yarating');
  await expect(karta.locator('.hero-oxirgi-belgi')).toHaveText("Qo'llanma");
  await expect(karta.locator('.hero-oxirgi-vaqt')).toHaveText('3:05');
  await expect(karta.locator('.hero-oxirgi-past strong')).toHaveText('Birinchi videoni 3 daqiqada yarating');
  // The cover comes from the program's copy of the feed's picture.
  const muqova = karta.locator('img');
  await expect(muqova).toHaveAttribute('src', new RegExp(`^${lumivar.manzil}fayl/`));
  await expect.poll(() => muqova.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(640);
  await expect(karta).not.toHaveClass(/muqovasiz/);

  const admin = page.locator('aside [data-admin-yozish]');
  await expect(admin).toHaveText('Adminga yozish');
  await admin.click();
  await expect.poll(() => lumivar.opened()).toEqual([{ tur: 'havola', qiymat: ADMIN }]);
  await expect(page.locator('aside .xabar.xato')).toHaveCount(0);

  // The card and the admin button shared one request for the feed.
  expect(newsFake.requests.filter((r) => r === `GET ${FEED_PATH}`)).toHaveLength(1);

  await mkdir(shots, { recursive: true });
  await page.evaluate(() => document.fonts.ready);
  for (const mavzu of ['qorongi', 'yorug'] as const) {
    await page.evaluate((m) => localStorage.setItem('zentovira:mavzu', m), mavzu);
    await page.reload();
    await expect(page.locator('[data-hero-video] img')).toBeVisible();
    await expect(page.locator('aside [data-admin-yozish]')).toBeVisible();
    await page.screenshot({ path: path.join(shots, `bosh-${mavzu}.png`) });
  }
});

test('the news video is fetched once and plays in its dialog', async ({ lumivar, newsFake, page }) => {
  await openHome(page, lumivar.manzil);
  await page.locator('[data-hero-video]').click();

  const oyna = page.getByRole('dialog', { name: 'Birinchi videoni 3 daqiqada yarating' });
  const video = oyna.locator('video.video-pleyer');
  await expect(video).toHaveAttribute('src', new RegExp(`^${lumivar.manzil}fayl/`));
  await expect.poll(() => video.evaluate((v: HTMLVideoElement) => v.videoWidth)).toBe(320);
  expect(await video.evaluate((v: HTMLVideoElement) => v.controls && v.autoplay && v.error === null)).toBe(true);
  await page.waitForTimeout(300);
  await mkdir(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, 'video-oyna.png') });

  await oyna.locator('[data-oyna-yop]').click();
  await expect(oyna).toHaveCount(0);
  await page.locator('[data-hero-video]').click();
  await expect(video).toHaveAttribute('src', new RegExp(`^${lumivar.manzil}fayl/`));
  expect(newsFake.requests.filter((r) => r === 'GET /media/intro.webm')).toHaveLength(1);
});
