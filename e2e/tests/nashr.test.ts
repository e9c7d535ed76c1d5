// Publishing from the project card's publishing step (the editor's toolbar opens the same window): the SEO texts are written by a loopback Gemini,
// checked and saved as seo.json and seo.txt in the project.
// The keyring is shared by the whole test session: the test holds the session's key lock while a
// key is stored and leaves none behind.
import type { Page } from '@playwright/test';
import type http from 'node:http';
import { mkdir, readFile, rmdir } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { writePublishingProject } from '../nashr-namuna/namuna';
import { expect, startLumivar, test, type Lumivar } from './lumivar';
import { openReturning, quietServices } from './qobiq-sahifa';
import { startLoopbackFake } from './soxtaServer';

const keyringLock = path.join(os.homedir(), 'lumivar-kalitlar.lock');

async function takeKeyringLock(): Promise<void> {
  for (;;) {
    try {
      await mkdir(keyringLock);
      return;
    } catch (e) {
      if ((e as NodeJS.ErrnoException).code !== 'EEXIST') throw e;
      await sleep(100);
    }
  }
}

async function clearKeys(program: Lumivar, xizmat: string): Promise<void> {
  const soni = (await program.invoke('kalitlar_soni', { xizmat })).body as number;
  for (let i = 0; i < soni; i++) await program.invoke('kalit_ochir_n', { xizmat, n: 0 });
}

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
  return startLoopbackFake((req: http.IncomingMessage, res: http.ServerResponse) => {
    let body = '';
    req.setEncoding('utf8').on('data', (s: string) => (body += s));
    req.on('end', () => {
      res.setHeader('Content-Type', 'application/json');
      if (req.url !== '/v1beta/interactions') return void res.writeHead(404).end('{}');
      const prompt = String((JSON.parse(body) as { input: unknown }).input);
      asked.push(prompt.split('\n')[0]);
      const text = prompt.startsWith('Write the YouTube title options') ? JSON.stringify(seoReply) : 'nothing';
      res.end(JSON.stringify({ status: 'completed', steps: [{ type: 'model_output', content: [{ type: 'text', text }] }] }));
    });
  });
}

async function openProject(program: Lumivar, page: Page, papka: string): Promise<void> {
  expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tushlar', ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, program.manzil, { 'zentovira:mavzu': 'qorongi', 'pleyer:sifat': 'past' });
  await page.locator(`[data-songgi="${papka}"]`).click();
  await expect(page.locator(`[data-ochilgan-loyiha="${papka}"]`)).toBeVisible();
}

test('the publishing window writes the SEO texts with AI and saves them as JSON and plain text', async ({ page }) => {
  test.setTimeout(120_000);
  const asked: string[] = [];
  const fake = await fakeGemini(asked);
  await takeKeyringLock();
  const program = await startLumivar({ env: { ...quietServices.env, LUMIVAR_URL_GEMINI: fake.origin } });
  try {
    await clearKeys(program, 'gemini');
    expect((await program.invoke('kalit_saqla', { xizmat: 'gemini', qiymat: 'AIzaSy-nashr-sinovi-123456' })).status).toBe(200);
    const papka = path.join(program.home, 'Loyihalar', 'Tushlar');
    await writePublishingProject(papka);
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
    await expect(page.locator('[data-seo-saqlandi]')).toContainText(path.join(papka, 'seo', 'seo.txt'));

    const readSeo = async () => JSON.parse(await readFile(path.join(papka, 'seo', 'seo.json'), 'utf8'));
    await expect.poll(async () => (await readSeo()).tanlangan).toBe(1);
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
    const txt = await readFile(path.join(papka, 'seo', 'seo.txt'), 'utf8');
    expect(txt).toBe(
      'SARLAVHA\nWhat Dreams Do To Your Brain\n\nTAVSIF\nEvery night your brain tells stories.\n\nHow sleep sorts memories.\n\n' +
        'Chapters:\n0:00 Intro\n0:15 Uyqu\n0:30 Tush\n0:45 Conclusion\n\nSubscribe for more.\n\n#dreams #sleep #brain\n\n' +
        'TEGLAR\nwhy we dream, dreams explained, sleep science\n\n' +
        'BOSHQA SARLAVHALAR (AI bahosi)\n1. Why We Dream Every Night (64)\n2. What Dreams Do To Your Brain (82)\n3. Dreams Explained (40)\n',
    );

    // A hand edit clears the option's score and is saved again; a too-long title shows its error.
    await page.locator('[data-seo-sarlavha="1"] input[type=text]').fill('W'.repeat(101));
    await expect(page.locator('[data-seo-ogoh]').first()).toContainText('Sarlavha 101 belgi');
    await expect
      .poll(async () => JSON.parse(await readFile(path.join(papka, 'seo', 'seo.json'), 'utf8')).sarlavhalar[1])
      .toEqual({ matn: 'W'.repeat(101), ball: null, sabab: '' });
    await page.locator('[data-seo-sarlavha="1"] input[type=text]').fill('What Dreams Do To Your Brain');
    await page.screenshot({ path: test.info().outputPath('nashr-matnlar.png') });
  } finally {
    await clearKeys(program, 'gemini').catch(() => {});
    await program.stop();
    await fake.close();
    await rmdir(keyringLock);
  }
});
