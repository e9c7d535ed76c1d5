// A quiz video from the app shell: the wizard creates the project, the studio writes ten questions
// through a loopback Gemini, a problem is fixed by hand and the questions approved, three narration
// pieces arrive through the Downloads watch, and the montage is laid onto the timeline.
import { mkdir, readFile, readdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { expect, test } from './lumivar';
import { openReturning } from './qobiq-sahifa';
import { startWithGeminiKey, stopWithGeminiKey } from './kalitOmbori';
import { startFakeGemini } from './soxtaServer';

const questions = Array.from({ length: 10 }, (_, i) => ({
  question: ['Quyosh tizimidagi eng katta sayyora qaysi?', 'Qaysi sayyora qizil rangda ko‘rinadi?', 'Oyga birinchi qadam qo‘ygan odam kim?', 'Eng yaqin yulduz qaysi?', 'Yer yo‘ldoshi qanday ataladi?', 'Qaysi sayyorada halqalar eng yorqin?', 'Quyoshga eng yaqin sayyora qaysi?', 'Somon yo‘li nima?', 'Qaysi sayyora eng sovuq?', 'Kometa dumi nimadan iborat?'][i],
  options: [
    ['Yupiter', 'Mars', 'Venera', 'Yer'],
    ['Mars', 'Neptun', 'Saturn', 'Uran'],
    ['Armstrong', 'Gagarin', 'Oldrin', 'Kollinz'],
    ['Proksima Sentavra', 'Sirius', 'Vega', 'Betelgeyze'],
    ['Oy', 'Fobos', 'Titan', 'Io'],
    ['Saturn', 'Yupiter', 'Uran', 'Neptun'],
    ['Merkuriy', 'Venera', 'Yer', 'Mars'],
    ['Galaktika', 'Yulduz', 'Sayyora', 'Hammasi'],
    ['Neptun', 'Uran', 'Saturn', 'Yupiter'],
    ['Muz va chang', 'Olov', 'Suv', 'Tosh'],
  ][i],
  explanation: '',
  picture: 'A bright cartoon night sky',
  // One flag question: its picture is drawn by the program, never prompted.
  flag: i === 4 ? 'uz' : '',
}));

test('a quiz project goes from the wizard to a laid-out timeline', async ({ page }, info) => {
  test.setTimeout(360_000);
  let asked = 0;
  let checks = 0;
  const rewrites = [
    { question: 'Quyoshdan keyingi eng yaqin yulduz qaysi?', options: ['Proksima Sentavra', 'Sirius', 'Vega', 'Betelgeyze'], explanation: '', picture: 'A bright cartoon star field' },
    { question: 'Somon yo‘li qanday osmon jismi?', options: ['Galaktika', 'Yulduz', 'Sayyora', 'Kometa'], explanation: '', picture: 'A bright cartoon spiral galaxy' },
  ];
  const prompts: string[] = [];
  const fake = await startFakeGemini(({ body, prompt }) => {
    asked++;
    prompts.push(prompt);
    // The review flags one fact; the rewrites come back clean and the second review finds nothing.
    if (body.includes('quiz-channel strategist')) {
      return JSON.stringify({ topics: [{ title: 'Koinot sirlari', hook: 'Sayyoralar va yulduzlar haqida' }, { title: 'Okean tubida', hook: 'Chuqurlikdagi jonzotlar' }] });
    }
    return body.includes('strict fact-checker')
      ? JSON.stringify({ summary: 'Bitta fakt xatosi', issues: checks++ === 0 ? [{ id: 'q4', type: 'fact', severity: 'major', problem: 'Eng yaqin yulduz Quyosh.', fix: 'Savolni aniqlashtiring.' }] : [] })
      : body.includes('Rewrite one question')
        ? JSON.stringify({ questions: [rewrites[body.includes('Q04: ') ? 0 : 1]] })
        : JSON.stringify({ hook: 'Koinot haqida *10 savol*', questions });
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-quiz-sinovi-1234567');
  try {
    await openReturning(page, program.manzil);

    // The wizard, from the projects home, one step at a time.
    await page.locator('[data-quiz-usul]').click();
    const wizard = page.getByRole('dialog', { name: 'Quiz video yaratish' });
    const step = wizard.locator('[data-usta-qadam]');
    const next = wizard.locator('[data-usta-keyingi]');
    await expect(step).toHaveAttribute('data-usta-qadam', 'tur');
    await expect(wizard.locator('[data-usta-orqaga]')).toHaveCount(0);
    await wizard.locator('[data-tur="kulgili"]').click();
    await page.screenshot({ path: info.outputPath('quiz-usta-1-tur.png') });
    await next.click();

    // Language and topic: AI topic ideas; choosing one fills the topic.
    await expect(step).toHaveAttribute('data-usta-qadam', 'mavzu');
    await wizard.locator('[data-goya-top]').click();
    await wizard.locator('[data-goya="Koinot sirlari"]').click();
    await expect(wizard.locator('[data-mavzu]')).toHaveValue('Koinot sirlari');
    await page.screenshot({ path: info.outputPath('quiz-usta-2-mavzu.png') });
    // Back keeps what was chosen; the kind is changed there after all.
    await wizard.locator('[data-usta-orqaga]').click();
    await expect(wizard.locator('[data-tur="kulgili"]')).toHaveAttribute('aria-checked', 'true');
    await wizard.locator('[data-tur="bilim"]').click();
    await next.click();
    await expect(wizard.locator('[data-mavzu]')).toHaveValue('Koinot sirlari');
    await wizard.locator('[data-mavzu]').fill('Koinot');
    await next.click();

    // Each look template is drawn as a small quiz frame; the kind's default is preselected.
    await expect(step).toHaveAttribute('data-usta-qadam', 'shablon');
    await expect(wizard.locator('[data-shablon="flat"]')).toHaveClass(/faol/);
    await page.screenshot({ path: info.outputPath('quiz-usta-3-shablon.png') });
    await next.click();

    // Count and shape: a count outside the limits holds the start back until it is mended.
    await expect(step).toHaveAttribute('data-usta-qadam', 'soni');
    const count = wizard.locator('[data-soni-son]');
    await count.fill('200');
    await expect(count).toHaveAttribute('aria-invalid', 'true');
    await expect(wizard.locator('[data-chegara="soni"]')).toHaveText('5–100');
    await expect(wizard.locator('[data-quiz-boshla]')).toBeDisabled();
    await wizard.locator('[data-soni="10"]').click();
    await expect(wizard.locator('[data-quiz-boshla]')).toBeEnabled();
    await wizard.locator('.qz-batafsil summary').click();
    await expect(wizard.locator('[data-joy]')).not.toHaveText('');
    await page.screenshot({ path: info.outputPath('quiz-usta-4-soni.png') });
    await wizard.locator('[data-quiz-boshla]').click();

    // The studio writes the ten questions at once, has them reviewed, and rewrites the two with serious
    // problems (a doubtful fact found by the review, an "all of the above" option found locally).
    const studio = page.locator('[data-quiz-studio]');
    await expect(studio.locator('[data-savol]')).toHaveCount(10, { timeout: 30_000 });
    await expect(studio.locator('[data-taqsimot]')).toContainText("hammasi AI tekshiruvidan o'tgan", { timeout: 30_000 });
    await expect(studio.locator('[data-quiz-xabar]')).toHaveText(/Tayyor: 10 ta savol/);
    expect(asked).toBe(6);
    // Writing anew would replace the questions, hand edits included: it asks first, and a cancel keeps them.
    await studio.locator('[data-yoz]').click();
    await expect(studio.locator('[data-qayta-sorov]')).toContainText("Hozirgi 10 ta savol (qo'lda tuzatganlaringiz ham) yangilari bilan almashadi.");
    await studio.locator('[data-qayta-yoq]').click();
    await expect(studio.locator('[data-qayta-sorov]')).toHaveCount(0);
    await expect(studio.locator('[data-savol]')).toHaveCount(10);
    expect(asked).toBe(6);
    await expect(studio.locator('[data-savol="Q04"] [data-savol-matn]')).toHaveValue('Quyoshdan keyingi eng yaqin yulduz qaysi?');
    await expect(studio.locator('[data-savol="Q08"] [data-kod="hammasi"]')).toHaveCount(0);

    // Audience, difficulty and the service are the document's: stored at once and told to the AI.
    const settings = studio.locator('[data-savol-sozlama]');
    await expect(settings.locator('[data-xizmat] option[value="claude"]')).toHaveText('Claude — Sozlanmagan');
    await settings.locator('[data-auditoriya]').selectOption('bolalar');
    await settings.locator('[data-qiyinlik]').selectOption('qiyin');
    await settings.locator('[data-xizmat]').selectOption('gemini');
    await expect(settings.locator('[data-model]')).toBeVisible();
    await expect(settings.locator('[data-variantsiz]')).toHaveCount(0);
    const quizDir = (await readdir(path.join(program.home, 'Downloads', 'Lumivar'))).map((n) => path.join(program.home, 'Downloads', 'Lumivar', n))[0]!;
    const stored = async () => (JSON.parse(await readFile(path.join(quizDir, 'aqlli', 'quiz.json'), 'utf8')) as { sozlama: Record<string, unknown> }).sozlama;
    await expect.poll(stored).toMatchObject({ auditoriya: 'bolalar', qiyinlik: 'qiyin', xizmat: 'gemini' });
    await page.screenshot({ path: info.outputPath('quiz-savol-sozlama.png'), fullPage: false });
    // Rewriting Q04 asks with them; the rewrite and its review leave the question as it was.
    await studio.locator('[data-savol="Q04"] [data-qayta]').click();
    await expect.poll(() => asked).toBe(8);
    await expect(settings.locator('[data-auditoriya]')).toBeEnabled({ timeout: 30_000 });
    const rewrite = prompts.filter((b) => b.includes('Rewrite one question')).at(-1)!;
    expect(rewrite).toContain('Audience: children aged 7–12: simple words, familiar things, nothing scary.');
    expect(rewrite).toContain('Difficulty: hard — only attentive or well-read viewers get them right.');
    await expect(studio.locator('[data-savol="Q04"] [data-savol-matn]')).toHaveValue('Quyoshdan keyingi eng yaqin yulduz qaysi?');
    await expect(studio.locator('[data-taqsimot]')).toContainText("hammasi AI tekshiruvidan o'tgan");
    await page.screenshot({ path: info.outputPath('quiz-studio.png'), fullPage: false });

    // A hand edit brings back a local problem until it is undone.
    const q8 = studio.locator('[data-savol="Q08"]');
    const f = q8.locator('[data-variant]').last();
    const old = await f.inputValue();
    await f.fill('Hammasi');
    await f.blur();
    await expect(q8.locator('[data-kod="hammasi"]')).toHaveCount(1);
    await f.fill(old);
    await f.blur();
    await expect(q8.locator('[data-kod="hammasi"]')).toHaveCount(0);
    const stepStates = () => studio.locator('[data-bosqich-holat]').evaluateAll((l) => l.map((e) => e.getAttribute('data-bosqich-holat')));
    await expect.poll(stepStates).toEqual(['joriy', 'kutmoqda', 'kutmoqda']);
    await studio.locator('[data-tasdiqla]').click();
    await expect(studio.locator('[data-tasdiqla]')).toHaveText('Tasdiqlangan ✓');
    await expect.poll(stepStates).toEqual(['tayyor', 'joriy', 'kutmoqda']);

    // Approval writes the picture prompts and scenes once, and draws the flag.
    const pictures = studio.locator('[data-bosqich="rasmlar"]');
    await expect(pictures.locator('[data-rasm-xabar]')).toContainText("9 ta rasm prompti promptlar.txt ga yozildi va sahnalar loyihaga qo'shildi.", { timeout: 20_000 });
    await expect(pictures.locator('[data-rasm-xabar]')).toContainText('1 ta bayroq rasmi chizildi.');
    await expect(pictures.locator('[data-rasm-soni]')).toHaveText('Rasmlar: 1 / 10');
    const papka = (await readdir(path.join(program.home, 'Downloads', 'Lumivar'))).map((n) => path.join(program.home, 'Downloads', 'Lumivar', n))[0]!;
    const queue = await readFile(path.join(papka, 'promptlar.txt'), 'utf8');
    expect([...queue.matchAll(/^\[(S\d{3})\]$/gm)].map((m) => m[1])).toEqual(['S001', 'S002', 'S003', 'S004', 'S006', 'S007', 'S008', 'S009', 'S010']);
    const flag = await readFile(path.join(papka, 'rasm', 'S005.png'));
    expect([flag.readUInt32BE(16), flag.readUInt32BE(20)]).toEqual([1376, 768]);
    const scenes = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { sahnalar: { id: string; bob: string }[] };
    expect(scenes.sahnalar.map((x) => x.id)).toHaveLength(10);
    await pictures.scrollIntoViewIfNeeded();
    await page.screenshot({ path: info.outputPath('quiz-rasmlar.png') });
    // Writing again asks before replacing the file.
    await pictures.locator('[data-rasm-yoz]').click();
    await expect(pictures.locator('[data-rasm-almashtir]')).toContainText('Loyihada promptlar.txt bor. Quiz promptlari bilan almashtirilsinmi?');
    await pictures.locator('[data-rasm-almashtir] button').first().click();
    await expect(pictures.locator('[data-rasm-xabar]')).toContainText('9 ta rasm prompti');

    await expect(studio.locator('[data-bosqich="video"] [data-qolda-taklif]')).toHaveText("Ovozni o'zingiz yozmoqchimisiz? Rasmlar qadamida «O'z ovoz fayllarim»ni tanlang.");
    // Hand-recorded narration: three pieces arrive through the Downloads watch.
    await studio.locator('[data-diktor="qolda"]').check();
    const panel = studio.locator('[data-qolda-ovoz]');
    await expect(panel.locator('[data-bolak]')).toHaveCount(22);
    await panel.locator('[data-kuzat]').check();
    const downloads = path.join(program.home, 'Downloads');
    await mkdir(downloads, { recursive: true });
    const wav = silentWav(1.2);
    await sleep(1600);
    await writeFile(path.join(downloads, 'ovoz (1).wav'), wav);
    await expect(panel.locator('[data-ovoz-xabar]')).toHaveText('ovoz (1).wav → intro.wav saqlandi.', { timeout: 15_000 });
    await writeFile(path.join(downloads, 'ovoz (2).wav'), wav);
    await expect(panel.locator('[data-ovoz-xabar]')).toHaveText('ovoz (2).wav → Q01-savol.wav saqlandi.', { timeout: 15_000 });
    // Moving on while watching: the next download goes to the piece now shown as current.
    await expect(panel.locator('[data-joriy-bolak]')).toHaveAttribute('data-joriy-bolak', 'Q01-javob');
    await panel.locator('[data-joriy-otkaz]').click();
    await expect(panel.locator('[data-joriy-bolak]')).toHaveAttribute('data-joriy-bolak', 'Q02-savol');
    await writeFile(path.join(downloads, 'ovoz (3).wav'), wav);
    await expect(panel.locator('[data-ovoz-xabar]')).toHaveText('ovoz (3).wav → Q02-savol.wav saqlandi.', { timeout: 15_000 });
    await expect(panel.locator('[data-ovoz-holat]')).toHaveText("22 ta bo'lakdan 3 tasining fayli bor.");
    expect((await readdir(path.join(papka, 'ovoz', 'quiz'))).sort()).toEqual(['Q01-savol.wav', 'Q02-savol.wav', 'intro.wav', 'matnlar.txt']);
    // A recording far shorter than its text is marked on its row; one that fits is not.
    await expect(panel.locator('[data-bolak="Q01-savol"] [data-uzunlik-ogoh]')).toHaveText('juda qisqa', { timeout: 10_000 });
    await expect(panel.locator('[data-bolak="intro"] [data-uzunlik-ogoh]')).toHaveCount(0);

    // Without the other recordings the video is laid out without narration.
    await studio.locator('[data-yig]').click();
    await expect(studio.locator('[data-quiz-xabar]')).toContainText(/19 ta ovoz fayli yetishmaydi/);
    await studio.locator('[data-diktor="diktorsiz"]').check();
    await studio.locator('[data-yig]').click();
    await expect(studio.locator('[data-quiz-xabar]')).toContainText("Video yig'ildi: 10 ta savol", { timeout: 20_000 });
    // Laid out while nine pictures are still missing: the video step is done, the pictures' is not.
    await expect.poll(stepStates).toEqual(['tayyor', 'joriy', 'tayyor']);
    await expect(studio.locator('[data-yigilgan]')).toHaveText("Video yig'ilgan");
    // Generated music of the template's mood goes under the whole quiz.
    await expect(studio.locator('[data-quiz-xabar]')).toContainText("Fon musiqasi qo'yildi.", { timeout: 180_000 });
    const loyiha = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: { element: string | null }[] };
    expect(loyiha.kliplar.filter((k) => k.element === 'quiz-savol')).toHaveLength(10);
    expect(loyiha.kliplar.filter((k) => k.element === 'quiz-taymer')).toHaveLength(10);

    // The editor opens on the quiz; a frame of a question card with its timer.
    await studio.locator('[data-montaj-och]').click();
    const canvas = page.locator('canvas[data-prevyu]');
    await expect(canvas).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });
    // The playhead on the first question's timer: the card with its options and the running ring.
    const mark = (await page.getByText('0:15', { exact: true }).first().boundingBox())!;
    await page.mouse.click(mark.x + 2, mark.y + mark.height / 2);
    await expect(page.locator('[data-pleyhed-vaqt]')).not.toHaveText('0:00');
    await expect(canvas).toHaveAttribute('data-aniq', 'true', { timeout: 20_000 });
    await page.screenshot({ path: info.outputPath('quiz-montaj.png') });
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});

/** A mono 16-bit WAV of silence with a faint tone, `s` seconds long. */
function silentWav(s: number): Buffer {
  const rate = 16000;
  const n = Math.round(rate * s);
  const b = Buffer.alloc(44 + 2 * n);
  b.write('RIFF', 0);
  b.writeUInt32LE(36 + 2 * n, 4);
  b.write('WAVEfmt ', 8);
  b.writeUInt32LE(16, 16);
  b.writeUInt16LE(1, 20);
  b.writeUInt16LE(1, 22);
  b.writeUInt32LE(rate, 24);
  b.writeUInt32LE(2 * rate, 28);
  b.writeUInt16LE(2, 32);
  b.writeUInt16LE(16, 34);
  b.write('data', 36);
  b.writeUInt32LE(2 * n, 40);
  for (let i = 0; i < n; i++) b.writeInt16LE(Math.round(800 * Math.sin((2 * Math.PI * 440 * i) / rate)), 44 + 2 * i);
  return b;
}
