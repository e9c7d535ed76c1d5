// A quiz studio is the open project of the shell: a visit to another section keeps it with its running
// AI review, the side panel leads back to it, a new project is refused while the review runs, and
// the review's result lands on the document as the user has edited it meanwhile.
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, test } from './lumivar';
import { openReturning } from './qobiq-sahifa';
import { startWithGeminiKey, stopWithGeminiKey } from './kalitOmbori';
import { koinotQuiz, writeQuizProject } from './quizLoyiha';
import { startFakeGemini } from './soxtaServer';

const quizDoc = koinotQuiz();

test('a quiz studio stays open across sections while its review runs, and the review keeps the edits made meanwhile', async ({ page }) => {
  test.setTimeout(150_000);
  let release = () => {};
  const held = new Promise<void>((resolve) => (release = resolve));
  const fake = await startFakeGemini(async () => {
    await held;
    return 'Tekshiruv natijasi:\n```json\n{"summary":"Bitta kamchilik","issues":[{"id":"q2","type":"language","severity":"minor","problem":"So‘z tartibi.","fix":""}]}\n```';
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-quiz-ochiq-123456');
  try {
    const papka = path.join(program.home, 'Loyihalar', 'Koinot quiz');
    await writeQuizProject(papka, 'Koinot quiz', quizDoc);
    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Koinot quiz', ochilgan: '' }] } })).status).toBe(200);
    await openReturning(page, program.manzil, { 'zentovira:rejim': 'toliq' });
    await page.locator(`[data-songgi="${papka}"]`).click();
    const studio = page.locator('[data-quiz-studio]');
    await studio.locator('[data-tekshir]').click();
    await expect(studio.locator('[data-quiz-ish]')).toHaveText('AI tekshiruvi (2 ta savol)');

    // Another section: the studio is the open project and its review keeps it busy.
    await page.locator('aside [data-nav="mavzular"]').click();
    await expect(page.locator('aside [data-yon-davom]')).toHaveAttribute('data-yon-davom', papka);
    await page.screenshot({ path: test.info().outputPath('quiz-ochiq-mavzular.png') });
    await page.locator('[data-mavzu-yarat]').first().click();
    await expect(page.locator('[data-band-ogoh]')).toHaveText('Ochiq loyihada ish ketyapti. U tugagach yangi loyiha boshlang.');
    await expect(page.locator('aside [data-nav="mavzular"]')).toHaveAttribute('aria-current', 'page');

    // Back through the side panel: the same studio, its review still running; the hook is edited meanwhile.
    await page.locator('aside [data-yon-davom]').click();
    await expect(studio.locator('[data-quiz-ish]')).toHaveText('AI tekshiruvi (2 ta savol)');
    await studio.locator('[data-hook]').fill('Yangi *ilgak*');
    await studio.locator('[data-hook]').blur();
    release();
    await expect(studio.locator('[data-quiz-xabar]')).toContainText('Tayyor: 2 ta savol.', { timeout: 30_000 });
    const stored = JSON.parse(await readFile(path.join(papka, 'aqlli', 'quiz.json'), 'utf8')) as { hook: string; tekshiruv: { xulosa: string; kamchiliklar: { id: string }[] } };
    expect(stored.hook).toBe('Yangi *ilgak*');
    expect(stored.tekshiruv.xulosa).toBe('Bitta kamchilik');
    expect(stored.tekshiruv.kamchiliklar.map((k) => k.id)).toEqual(['Q02']);
    await expect(studio.locator('[data-hook]')).toHaveValue('Yangi *ilgak*');
    await page.screenshot({ path: test.info().outputPath('quiz-ochiq-studio.png') });
  } finally {
    release();
    await stopWithGeminiKey(program);
    await fake.close();
  }
});
