// The repetition guard's «Eski loyihani ochish» from every new-project wizard: the main wizard opens
// the archived project's card, the quiz and size-comparison wizards open its studio.
import type { Page } from '@playwright/test';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, startLumivar, test } from './lumivar';
import { clearKeys, releaseKeyringLock, takeKeyringLock } from './kalitOmbori';
import { projectDoc } from './loyihaHujjati';
import { openReturning, quietServices } from './qobiq-sahifa';

async function writeProject(papka: string, nom: string, ish?: { nom: string; matn: unknown }): Promise<void> {
  await mkdir(path.join(papka, 'aqlli'), { recursive: true });
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(projectDoc(nom)));
  if (ish) await writeFile(path.join(papka, 'aqlli', ish.nom), JSON.stringify(ish.matn, null, 2));
}

const entry = (id: number, loyiha: string, sarlavha: string, tur: string) => ({
  id, loyiha, sana: '2026-10-20', kanalId: null, kanal: '', til: 'uz', format: '16:9', uzunlik: 300, tur, sarlavha, mavzu: '', kalitlar: [], mazmun: '', muqova: '', seo: false,
});

/** Answers the guard's question by opening the archived project. */
async function openArchived(page: Page): Promise<void> {
  const takror = page.getByRole('dialog', { name: 'Bu mavzuda video bor' });
  await expect(takror.locator('[data-takror-xulosa]')).toHaveText('Aynan shu mavzuda video allaqachon qilingan.');
  await takror.locator('[data-takror-och]').click();
  await expect(takror).toHaveCount(0);
}

test('«Eski loyihani ochish» opens the archived project from the main, quiz and size-comparison wizards', async ({ page }, info) => {
  test.setTimeout(120_000);
  await page.setViewportSize({ width: 1366, height: 768 });
  await takeKeyringLock();
  const program = await startLumivar(quietServices);
  try {
    await clearKeys(program, 'gemini');
    expect((await program.invoke('kalit_saqla', { xizmat: 'gemini', qiymat: 'AIzaSy-takror-och-1234567' })).status).toBe(200);
    const eski = (nom: string) => path.join(program.home, 'Eski', nom);
    await writeProject(eski('misr'), 'Qadimgi Misr');
    await writeProject(eski('bayroqlar'), 'Dunyo bayroqlari', {
      nom: 'quiz.json',
      matn: { versiya: 1, mavzu: 'Dunyo bayroqlari', sozlama: { tur: 'bayroq', til: 'en', savolSoni: 10 }, savollar: [] },
    });
    await writeProject(eski('hayvonlar'), 'Chumolidan jirafagacha', {
      nom: 'olcham.json',
      matn: { versiya: 1, mavzu: 'Chumolidan jirafagacha', sozlama: { tur: 'hayvon', til: 'ru', soni: 10 }, obyektlar: [] },
    });
    const yozuvlar = [
      entry(1, eski('misr'), 'Qadimgi Misr piramidalari sirlari', 'oddiy'),
      entry(2, eski('bayroqlar'), 'Dunyo bayroqlari', 'quiz'),
      entry(3, eski('hayvonlar'), 'Chumolidan jirafagacha', 'olcham'),
    ];
    expect((await program.invoke('arxiv_yoz', { malumot: { versiya: 1, keyingiId: 4, yozuvlar }, md: '# Video arxivi' })).status).toBe(200);

    // The main wizard: the archived project's card opens.
    await openReturning(page, program.manzil);
    await page.locator('.hero-forma input').fill('Qadimgi Misr piramidalari sirlari');
    await page.locator('.hero-forma button[type="submit"]').click();
    const usta = page.getByRole('dialog', { name: 'Video ustasi' });
    await usta.locator('[data-usta-davom]').click();
    await usta.locator('[data-usta-boshla]').click();
    await openArchived(page);
    await expect(usta).toHaveCount(0);
    await expect(page.locator(`[data-ochilgan-loyiha="${eski('misr')}"]`)).toBeVisible();

    // The quiz wizard: languages are named in Uzbek; the archived quiz opens in its studio.
    await openReturning(page, program.manzil);
    await page.locator('[data-quiz-usul]').click();
    const quiz = page.getByRole('dialog', { name: 'Quiz video yaratish' });
    await quiz.locator('[data-tur="bayroq"]').click();
    await quiz.locator('[data-usta-keyingi]').click();
    await expect(quiz.locator('[data-til] option')).toContainText(["O'zbekcha", 'Inglizcha', 'Ruscha']);
    await quiz.locator('[data-mavzu]').fill('Dunyo bayroqlari');
    await page.screenshot({ path: info.outputPath('quiz-usta-til-1366.png') });
    await quiz.locator('[data-usta-keyingi]').click();
    await quiz.locator('[data-usta-keyingi]').click();
    await expect(quiz.locator('[data-standart]')).toContainText("O'zbekcha");
    await quiz.locator('[data-quiz-boshla]').click();
    await openArchived(page);
    await expect(quiz).toHaveCount(0);
    const quizStudio = page.locator('[data-quiz-studio]');
    await expect(quizStudio.locator('.sarlavha .izoh')).toHaveText('Bayroqlar · 10 ta savol · Inglizcha');
    await page.screenshot({ path: info.outputPath('quiz-studio-1366.png') });

    // The size-comparison wizard: the archived list opens in its studio.
    await openReturning(page, program.manzil);
    await page.locator('[data-olcham-usul]').click();
    const olcham = page.getByRole('dialog', { name: "O'lcham taqqoslash videosi" });
    await olcham.locator('[data-mavzu]').fill('Chumolidan jirafagacha');
    await olcham.locator('[data-olcham-boshla]').click();
    await openArchived(page);
    await expect(olcham).toHaveCount(0);
    await expect(page.locator('[data-olcham-studio] .sarlavha .izoh')).toContainText('· Ruscha');
    await page.screenshot({ path: info.outputPath('olcham-studio-1366.png') });
  } finally {
    await clearKeys(program, 'gemini').catch(() => {});
    await program.stop();
    await releaseKeyringLock().catch(() => {});
  }
});
