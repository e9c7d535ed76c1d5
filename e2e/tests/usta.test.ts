// The first project from the home page: the topic typed in the hero opens the wizard on its
// readiness step (no key, no channel), a Gemini key and a channel are made there, the questions are
// answered, and the created project opens on its road map with the script document on disk.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import type { Locator } from '@playwright/test';
import { expect, startLumivar, test } from './lumivar';
import { clearKeys, releaseKeyringLock, startWithGeminiKey, stopWithGeminiKey, takeKeyringLock } from './kalitOmbori';
import { openReturning, quietServices } from './qobiq-sahifa';
import { startFakeGemini } from './soxtaServer';

/** Whether the element lies inside the window and is what a click at its centre reaches, without scrolling. */
function clickableAtCentre(el: Locator): Promise<boolean> {
  return el.evaluate((b) => {
    const r = b.getBoundingClientRect();
    const [x, y] = [r.left + r.width / 2, r.top + r.height / 2];
    const ust = document.elementFromPoint(x, y);
    return r.top >= 0 && r.bottom <= window.innerHeight && ust !== null && b.contains(ust);
  });
}

test('a topic on the home page becomes a project with its road map through the wizard', async ({ page }, info) => {
  test.setTimeout(120_000);
  await takeKeyringLock();
  const program = await startLumivar(quietServices);
  try {
    await clearKeys(program, 'gemini');
    await openReturning(page, program.manzil);

    await page.locator('.hero-forma input').fill('Qadimgi Misr piramidalari sirlari');
    await page.locator('.hero-forma [data-format="9:16"]').click();
    await page.locator('.hero-forma button[type="submit"]').click();

    // Readiness: no AI key and no channel yet.
    const wizard = page.getByRole('dialog', { name: 'Video ustasi' });
    await expect(wizard.locator('[data-usta-tayyorlik]')).toBeVisible();
    await expect(wizard.locator('[data-usta-davom]')).toBeDisabled();
    await wizard.locator('[data-usta-kalit]').fill('AIzaSy-usta-sinovi-1234567');
    await wizard.locator('[data-shart="ai"] button').click();
    await expect(wizard.locator('[data-shart="ai"] .usta-belgi-holat.tayyor')).toBeVisible();
    await wizard.locator('[data-usta-kanal-nom]').fill('Tarix sirlari');
    await wizard.locator('[data-usta-kanal-format="9:16"]').click();
    await wizard.locator('[data-usta-kanal-yarat]').click();
    await expect(wizard.locator('[data-shart="kanal"]')).toContainText('Kanal: Tarix sirlari');
    await page.screenshot({ path: info.outputPath('usta-tayyorlik.png') });
    await wizard.locator('[data-usta-davom]').click();

    // Questions: the home page's topic, a 9:16 project of one minute in the channel's language.
    const savollar = wizard.locator('[data-usta-savollar]');
    await expect(savollar.locator('[data-usta-mavzu]')).toHaveValue('Qadimgi Misr piramidalari sirlari');
    await expect(savollar.locator('[data-usta-format="9:16"]')).toHaveAttribute('aria-checked', 'true');
    await expect(savollar.locator('[data-usta-uzunlik="1"]')).toHaveClass(/faol/);
    await expect(savollar.locator('[data-usta-til]')).toHaveValue('uz');
    await savollar.locator('[data-usta-uzunlik="3"]').click();
    await expect(savollar.locator('[data-usta-standart]')).toContainText('3 daqiqa');
    await page.screenshot({ path: info.outputPath('usta-savollar.png') });
    // The start button stays in sight, clickable at its centre, under the long questions at both sizes.
    for (const size of [{ width: 1366, height: 768 }, { width: 1920, height: 1080 }]) {
      await page.setViewportSize(size);
      await expect.poll(() => clickableAtCentre(wizard.locator('[data-usta-boshla]'))).toBe(true);
      expect(await savollar.evaluate((el) => el.closest('.oyna-tana')!.scrollHeight > el.closest('.oyna-tana')!.clientHeight)).toBe(true);
      await page.screenshot({ path: info.outputPath(`usta-savollar-${size.width}.png`) });
    }
    await wizard.locator('[data-usta-boshla]').click();

    // The project opens on its road map.
    await expect(wizard).toHaveCount(0);
    const karta = page.locator('[data-ochilgan-loyiha]');
    await expect(karta.locator('h2')).toHaveText('Qadimgi Misr piramidalari sirlari');
    await expect(karta.locator('[data-qadam-chizigi] [data-yc-joriy]')).toHaveText('1-qadam, jami 6 · Skript');
    await expect(karta.locator('[data-qadam="ssenariy"]')).toHaveAttribute('data-holat', 'jarayonda');
    await expect(karta.locator('[data-qadam]')).toHaveCount(7);
    await karta.locator('[data-qadam-izoh="rasmlar"]').click();
    await expect(karta.locator('[data-qadam="rasmlar"] .yx-izoh')).toBeVisible();
    await page.screenshot({ path: info.outputPath('usta-yol-xaritasi.png'), fullPage: true });

    const papka = (await karta.getAttribute('data-ochilgan-loyiha'))!;
    const ish = JSON.parse(await readFile(path.join(papka, 'ssenariy', 'ish.json'), 'utf8'));
    expect(ish).toMatchObject({ mavzu: 'Qadimgi Misr piramidalari sirlari', sozlama: { til: 'uz', davomiylik: 3, xizmat: 'gemini', shablon: 'psixologiya' } });
    const loyiha = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));
    expect(loyiha.nisbat).toBe('9:16');
    expect(loyiha.kanalId).toMatch(/.+/);

    // The images step's screen opens from its card; without scenes it says so.
    await karta.locator('[data-qadam-och="rasmlar"]').click();
    const ekran = page.getByRole('dialog', { name: 'Sahna rasmlari' });
    await expect(ekran.locator('[data-re-sahna-yoq]')).toBeVisible();
    await ekran.getByRole('button', { name: 'Keyinroq' }).click();
    await expect(ekran).toHaveCount(0);
  } finally {
    await clearKeys(program, 'gemini').catch(() => {});
    await program.stop();
    await releaseKeyringLock().catch(() => {});
  }
});

test('a catalogue topic card on the topics screen becomes a project with the topic in its script document', async ({ page }, info) => {
  const program = await startLumivar(quietServices);
  try {
    await openReturning(page, program.manzil, { 'zentovira:rejim': 'toliq' });
    await page.locator('aside [data-nav="mavzular"]').click();
    const karta = page.locator('[data-mavzu-id="tar-01"]');
    await expect(karta).toContainText('Amir Temur');
    await page.screenshot({ path: info.outputPath('mavzu-kartalari.png') });
    await karta.locator('[data-mavzu-yarat]').click();

    const ochilgan = page.locator('[data-ochilgan-loyiha]');
    await expect(ochilgan.locator('h2')).toHaveText('Agar sen Amir Temur davrida Samarqandda yashaganingda');
    await expect(ochilgan.locator('[data-xabar]')).toContainText(["Mavzu qo'yildi: Agar sen Amir Temur davrida Samarqandda yashaganingda"]);
    await page.screenshot({ path: info.outputPath('mavzudan-loyiha.png'), fullPage: true });

    const papka = (await ochilgan.getAttribute('data-ochilgan-loyiha'))!;
    const ish = JSON.parse(await readFile(path.join(papka, 'ssenariy', 'ish.json'), 'utf8'));
    expect(ish).toMatchObject({ mavzu: 'Agar sen Amir Temur davrida Samarqandda yashaganingda', katalogId: 'tar-01', sozlama: { shablon: 'tarixiy' } });
  } finally {
    await program.stop();
  }
});

test('the wizard asks before making a project whose topic an archived video already covers', async ({ page }, info) => {
  test.setTimeout(90_000);
  await takeKeyringLock();
  const program = await startLumivar(quietServices);
  try {
    await clearKeys(program, 'gemini');
    expect((await program.invoke('kalit_saqla', { xizmat: 'gemini', qiymat: 'AIzaSy-usta-takror-1234567' })).status).toBe(200);
    const yozuv = {
      id: 3, loyiha: path.join(program.home, 'Eski', 'misr'), sana: '2026-10-20', kanalId: null, kanal: '', til: 'uz', format: '16:9',
      uzunlik: 480, tur: 'oddiy', sarlavha: 'Qadimgi Misr piramidalari sirlari', mavzu: '', kalitlar: [], mazmun: '', muqova: '', seo: false,
    };
    expect((await program.invoke('arxiv_yoz', { malumot: { versiya: 1, keyingiId: 4, yozuvlar: [yozuv] }, md: '# Video arxivi' })).status).toBe(200);
    await openReturning(page, program.manzil);

    await page.locator('.hero-forma input').fill('Qadimgi Misr piramidalari sirlari');
    await page.locator('.hero-forma button[type="submit"]').click();
    const wizard = page.getByRole('dialog', { name: 'Video ustasi' });
    await wizard.locator('[data-usta-davom]').click();
    await wizard.locator('[data-usta-boshla]').click();

    const takror = page.getByRole('dialog', { name: 'Bu mavzuda video bor' });
    await expect(takror.locator('[data-takror-xulosa]')).toHaveText('Aynan shu mavzuda video allaqachon qilingan.');
    await takror.screenshot({ path: info.outputPath('usta-takror.png') });
    await takror.locator('[data-takror-ozgartir]').click();
    await expect(takror).toHaveCount(0);
    await expect(wizard.locator('[data-usta-boshla]')).toBeEnabled();
    await expect(page.locator('[data-ochilgan-loyiha]')).toHaveCount(0);
  } finally {
    await clearKeys(program, 'gemini').catch(() => {});
    await program.stop();
    await releaseKeyringLock().catch(() => {});
  }
});

test('the wizard asks the AI for topic ideas, checks the topic against the archive and makes the project with a new main character', async ({ page }, info) => {
  test.setTimeout(150_000);
  const asked = { goyalar: [] as string[], takror: 0 };
  const fake = await startFakeGemini(({ json, prompt }, res) => {
    if (prompt.startsWith('Suggest 10 fresh topic ideas')) {
      asked.goyalar.push(`${String(json.system_instruction ?? '')}\n${prompt}`);
      return JSON.stringify({
        topics: [
          { title: 'Qadimgi Misr piramidalari qanday qurilgan', hook: 'Toshlar qayerdan kelgan', category: 'history' },
          { title: "Samarqand rasadxonasining so'nggi kechasi", hook: "Ulug'bekning yulduz jadvali qanday saqlab qolingan", category: 'history' },
        ],
      });
    }
    if (prompt.startsWith('New video topic:')) {
      // The first check waits on the service, so that it is stopped; the next one is answered.
      if (++asked.takror === 1) {
        res.writeHead(500, { 'Retry-After': '60' }).end('{}');
        return null;
      }
      return JSON.stringify({ matches: [{ id: 3, percent: 85, reason: 'Ikkalasi ham Samarqand rasadxonasi haqida' }] });
    }
    return '';
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-usta-goyalar-1234567');
  try {
    const yozuv = {
      id: 3, loyiha: path.join(program.home, 'Eski', 'misr'), sana: '2026-10-20', kanalId: null, kanal: '', til: 'uz', format: '16:9',
      uzunlik: 480, tur: 'oddiy', sarlavha: 'Qadimgi Misr piramidalari qanday qurilgan', mavzu: '', kalitlar: [], mazmun: '', muqova: '', seo: false,
    };
    expect((await program.invoke('arxiv_yoz', { malumot: { versiya: 1, keyingiId: 4, yozuvlar: [yozuv] }, md: '# Video arxivi' })).status).toBe(200);
    await openReturning(page, program.manzil);
    await page.locator('.hero-forma input').fill("Ulug'bek va yulduzlar");
    await page.locator('.hero-forma button[type="submit"]').click();
    const wizard = page.getByRole('dialog', { name: 'Video ustasi' });
    await wizard.locator('[data-usta-davom]').click();
    const savollar = wizard.locator('[data-usta-savollar]');

    // Topic ideas from the AI: history ones in English; the one an archived video covers is marked.
    await savollar.locator('[data-usta-ai-och]').click();
    const panel = savollar.locator('[data-usta-ai]');
    await panel.locator('[data-usta-ai-toifa]').selectOption('tarix');
    await panel.locator('[data-usta-ai-til]').selectOption('en');
    await expect(savollar.locator('[data-usta-til]')).toHaveValue('en');
    await panel.locator('[data-usta-ai-top]').click();
    const ideas = panel.locator('[data-usta-ai-mavzu]');
    await expect(ideas).toHaveCount(2);
    await expect(ideas.nth(0).locator('[data-usta-ai-takror]')).toHaveText('100% takror');
    await expect(ideas.nth(1).locator('[data-usta-ai-takror]')).toHaveCount(0);
    await expect(panel.locator('[data-usta-ai-top]')).toHaveText('Yana topish');
    expect(asked.goyalar).toHaveLength(1);
    expect(asked.goyalar[0]).toContain('You are an experienced YouTube content strategist.');
    expect(asked.goyalar[0]).toContain('All of them in the category: history.');
    expect(asked.goyalar[0]).toContain('Write every "title" and "hook" in English');
    expect(asked.goyalar[0]).toContain('The videos follow this niche or format: Psixologiya');
    await panel.screenshot({ path: info.outputPath('usta-ai-goyalar.png') });
    await ideas.nth(1).click();
    await expect(savollar.locator('[data-usta-mavzu]')).toHaveValue("Samarqand rasadxonasining so'nggi kechasi");
    await expect(ideas.nth(1)).toHaveAttribute('aria-pressed', 'true');

    // The AI repetition check: the first waits on the service and is stopped, the second finds the archived video.
    const check = savollar.locator('[data-takror-ai]');
    await check.locator('[data-takror-ai-tugma]').click();
    await expect(check).toContainText('Xizmat band: 60 soniyadan keyin qayta uriniladi');
    await check.getByRole('button', { name: "To'xtatish" }).click();
    await expect(check.locator('[data-takror-ai-tugma]')).toBeEnabled({ timeout: 15_000 });
    await expect(check.locator('[data-takror-ai-xabar]')).toHaveCount(0);
    await check.locator('[data-takror-ai-tugma]').click();
    await expect(check.locator('[data-takror-ai-royxat] li')).toContainText(['Qadimgi Misr piramidalari qanday qurilgan']);
    await expect(check.locator('[data-takror-ai-royxat] li')).toContainText(['85%']);
    expect(asked.takror).toBe(2);
    await savollar.locator('.usta-mavzu').screenshot({ path: info.outputPath('usta-mavzu.png') });

    // A new main character made from its card: the template's kind, saved and chosen.
    await savollar.locator('[data-usta-yangi-qahramon]').click();
    const form = page.getByRole('dialog', { name: 'Yangi qahramon' });
    await expect(form.locator('select[name="tur"]')).toHaveValue('kattaBosh');
    await form.locator('input[name="nom"]').fill('Dono Opa');
    await form.locator('[data-personaj-saqla]').click();
    await expect(form.locator('[data-kx-xato]')).toBeVisible();
    await form.locator('textarea[name="qulf"]').fill('elderly woman, short grey hair, green headscarf, round glasses');
    await page.screenshot({ path: info.outputPath('usta-yangi-qahramon.png') });
    await form.locator('[data-personaj-saqla]').click();
    await expect(form).toHaveCount(0);
    const personajlar = JSON.parse(await readFile(path.join(program.dataDir, 'personajlar.json'), 'utf8'));
    expect(personajlar.personajlar).toEqual([expect.objectContaining({ nom: 'Dono Opa', tur: 'kattaBosh', referensNomi: 'P-dono-opa-ref' })]);
    const id = personajlar.personajlar[0].id as string;
    const card = savollar.locator(`[data-usta-qahramon="${id}"]`);
    await expect(card).toHaveClass(/faol/);
    await expect(card).toContainText('sizniki');
    await savollar.locator('[data-usta-qahramonlar]').screenshot({ path: info.outputPath('usta-qahramon.png') });
    await page.screenshot({ path: info.outputPath('usta-savollar-toliq.png'), fullPage: true });

    // The project starts from the chosen idea with the new character as its main one.
    await wizard.locator('[data-usta-boshla]').click();
    await expect(wizard).toHaveCount(0);
    const karta = page.locator('[data-ochilgan-loyiha]');
    await expect(karta.locator('h2')).toHaveText("Samarqand rasadxonasining so'nggi kechasi");
    const papka = (await karta.getAttribute('data-ochilgan-loyiha'))!;
    const ish = JSON.parse(await readFile(path.join(papka, 'ssenariy', 'ish.json'), 'utf8'));
    expect(ish).toMatchObject({ mavzu: "Samarqand rasadxonasining so'nggi kechasi", sozlama: { til: 'en' }, qahramonlar: [{ rol: 'MAIN', personajId: id }] });
    const mavzular = JSON.parse(await readFile(path.join(program.dataDir, 'mavzular.json'), 'utf8'));
    expect(mavzular.oz.map((t: { sarlavha: string }) => t.sarlavha)).toContain("Samarqand rasadxonasining so'nggi kechasi");
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});


test('the quiz and size-comparison families show their kinds and hand the chosen one over with the topic', async ({ page }, info) => {
  test.setTimeout(90_000);
  await takeKeyringLock();
  const program = await startLumivar(quietServices);
  try {
    await clearKeys(program, 'gemini');
    expect((await program.invoke('kalit_saqla', { xizmat: 'gemini', qiymat: 'AIzaSy-usta-turlar-1234567' })).status).toBe(200);
    await openReturning(page, program.manzil);
    const wizard = page.getByRole('dialog', { name: 'Video ustasi' });
    const openWizard = async (mavzu: string) => {
      await page.locator('.hero-forma input').fill(mavzu);
      await page.locator('.hero-forma button[type="submit"]').click();
      await wizard.locator('[data-usta-davom]').click();
    };

    await openWizard('Dunyo poytaxtlari');
    await wizard.locator('[data-usta-oila="quiz"]').click();
    await expect(wizard.locator('[data-usta-shablon]')).toHaveCount(0);
    await expect(wizard.locator('[data-usta-quiz-tur]')).toHaveCount(5);
    await wizard.locator('[data-usta-oila="quiz"]').scrollIntoViewIfNeeded();
    await page.screenshot({ path: info.outputPath('usta-quiz-turlari.png') });
    await wizard.locator('[data-usta-quiz-tur="detektiv"]').click();
    const quiz = page.getByRole('dialog', { name: 'Quiz video yaratish' });
    await expect(quiz.locator('[data-mavzu]')).toHaveValue('Dunyo poytaxtlari');
    await quiz.locator('[data-usta-orqaga]').click();
    await expect(quiz.locator('[data-tur="detektiv"]')).toHaveAttribute('aria-checked', 'true');
    await quiz.locator('[data-oyna-yop]').click();

    await openWizard("Okeandagi eng katta jonzotlar");
    await wizard.locator('[data-usta-oila="olcham"]').click();
    await expect(wizard.locator('[data-usta-olcham-turlari] [data-tur]')).toHaveCount(6);
    await wizard.locator('[data-usta-oila="2d"]').click();
    await expect(wizard.locator('[data-usta-olcham-turlari]')).toHaveCount(0);
    await wizard.locator('[data-usta-oila="olcham"]').click();
    await wizard.locator('[data-usta-olcham-turlari] [data-tur="dengiz"]').click();
    const olcham = page.getByRole('dialog', { name: "O'lcham taqqoslash videosi" });
    await expect(olcham.locator('[data-mavzu]')).toHaveValue('Okeandagi eng katta jonzotlar');
    await expect(olcham.locator('.ol-tur[data-tur="dengiz"]')).toHaveAttribute('aria-pressed', 'true');
  } finally {
    await clearKeys(program, 'gemini').catch(() => {});
    await program.stop();
    await releaseKeyringLock().catch(() => {});
  }
});
