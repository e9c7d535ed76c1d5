// The script pipeline inside the program: the page's engine (loaded into the program's own page
// beside the command client) turns a topic into a plan, a script, an editor and fact-check report and
// a scene split through `ai_yoz` against a loopback Gemini, saving `ssenariy/ish.json` after every
// answer; a second run finds nothing missing and asks nothing.
// The keyring is shared by the whole test session: the test holds the session's key lock while a
// key is stored and leaves none behind.
import type { Page } from '@playwright/test';
import type http from 'node:http';
import { mkdir, readFile, readdir, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { projectDoc, track } from './loyihaHujjati';
import { expect, test, type Lumivar } from './lumivar';
import { openReturning } from './qobiq-sahifa';
import { frontend, openWithClient } from './sahifa-modul';
import { startWithGeminiKey, stopWithGeminiKey } from './kalitOmbori';
import { startFakeGemini, startLoopbackFake } from './soxtaServer';

declare global {
  const ssenariy: typeof import('../../frontend/ssenariy/index');
  const kutubxona: typeof import('../../frontend/kutubxona/index');
}

type Vite = { build(config: object): Promise<{ output: { code?: string }[] }[] | { output: { code?: string }[] }> };

/**
 * Evaluates frontend/<entry> in the page as globalThis[name], bundled with the page's own Vite (the
 * library's built-in templates are gathered by the bundler at build time).
 */
async function loadWithVite(page: Page, entry: string, name: string): Promise<void> {
  const require = createRequire(path.join(frontend, 'package.json'));
  const { build } = (await import(pathToFileURL(require.resolve('vite')).href)) as Vite;
  const result = await build({
    configFile: false,
    root: frontend,
    logLevel: 'error',
    publicDir: false,
    define: { 'process.env.NODE_ENV': '"production"' },
    build: { write: false, minify: false, lib: { entry: path.join(frontend, entry), name, formats: ['iife'] } },
  });
  const output = (Array.isArray(result) ? result[0] : result).output;
  const code = output.find((o) => typeof o.code === 'string')!.code!;
  await page.evaluate(`${code}; globalThis.${name} = ${name}; true`);
}

const plan = {
  titles: ['Nega tush koramiz', 'Tungi ish'],
  hook: 'Nega har kecha tush koramiz?',
  promise: 'Tushlaringizni tushunasiz.',
  characters: [{ name: 'Lola', gender: 'female', age: 'adult', description: 'hamshira' }],
  places: ['yotoqxona'],
  twist: 'Tush xotirani mashq qiladi.',
  chapters: [
    { name: 'Uxlayotgan miya', idea: 'Miya kechasi ishlaydi', place: 'yotoqxona' },
    { name: 'Xotira', idea: 'Tush xotirani saralaydi' },
  ],
  conclusion: 'Yaxshi uxlang.',
  cta: 'Obuna boling.',
};

const script = [
  '## Hook',
  'Nega har kecha tush koramiz? Bu savol hammani qiziqtiradi.',
  '## Chapter 1: Uxlayotgan miya',
  'Lola kechasi ishlaydi. Uning miyasi ham tinim bilmaydi.',
  '## Xotira',
  'Tushlar kun davomida korganlarimizni saralaydi.',
  '## Xulosa',
  'Yaxshi uxlang. Obuna boling.',
].join('\n');

/** The reply to each stage, recognised from the prompt's opening words. */
function replyTo(prompt: string): { stage: string; text: string } {
  if (prompt.startsWith('Plan a YouTube video')) return { stage: 'reja', text: '```json\n' + JSON.stringify(plan) + '\n```' };
  if (prompt.startsWith('Write the full narration script')) return { stage: 'skript', text: `Mana skript:\n\n${script}` };
  if (prompt.startsWith('You are a strict script editor')) {
    return {
      stage: 'tekshir',
      text: JSON.stringify({
        score: 8,
        summary: 'Yaxshi.',
        issues: [{ section: 'Xotira', type: 'transition', severity: 'minor', quote: 'Tushlar', problem: 'Otish keskin.', fix: 'Bog\'lang.' }],
      }),
    };
  }
  if (prompt.startsWith('You are a careful fact-checker')) {
    return { stage: 'fakt', text: JSON.stringify({ summary: 'Faktlar joyida.', claims: [{ verdict: 'true', problem: 'x' }] }) };
  }
  if (prompt.startsWith('Split one section')) {
    const text = /<<<\n([\s\S]*?)\n>>>/.exec(prompt)![1];
    const sentences = text.split(/(?<=[.?!])\s+/);
    return {
      stage: 'sahna',
      text: JSON.stringify({
        scenes: sentences.map((narration, i) => ({
          narration,
          type: i === 0 ? 'hero' : 'still',
          characters: i === 0 ? ['MAIN'] : [],
          scene: `moment ${i + 1}`,
          framing: '16:9 horizontal — wide',
          edit_move: i === 0 ? '' : 'slow push-in',
        })),
      }),
    };
  }
  if (prompt.startsWith('Here is the full narration script') && prompt.includes('An editor found these problems')) {
    return { stage: 'tuzat', text: 'Tushlar esa kun davomida korganlarimizni tartibga soladi.' };
  }
  return { stage: 'nomalum', text: 'nothing' };
}

test('a topic becomes a plan, a checked script and a scene split in ish.json; a second run asks nothing', async ({ page }) => {
  test.setTimeout(120_000);
  const asked: { stage: string; body: Record<string, unknown> }[] = [];
  const fake = await startFakeGemini(({ json, prompt }) => {
    const { stage, text } = replyTo(prompt);
    asked.push({ stage, body: json });
    return text;
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-ssenariy-sinovi-123456');
  try {
    const papka = path.join(program.home, 'Loyihalar', 'Tushlar');
    await mkdir(papka, { recursive: true });

    await openWithClient(page, program.manzil);
    await loadWithVite(page, 'ssenariy/index.ts', 'ssenariy');
    await loadWithVite(page, 'kutubxona/index.ts', 'kutubxona');

    const run = (p: string) =>
      page.evaluate(async (papka) => {
        const stored = ssenariy.readScriptWork(await buyruqlar.invokeSsenariyOqi(papka)).ish;
        let ish = stored;
        if (!ish) {
          ish = ssenariy.newScriptWork({ shablon: { id: 'o-sinov', davomiylik: 2 }, til: 'uz', xizmat: 'gemini' });
          ish.mavzu = 'Nega tush koramiz';
        }
        const progress: string[] = [];
        const result = await ssenariy.runScriptPipeline({
          ish,
          muhit: { nisbat: '16:9', shablon: kutubxona.normalizeTemplate({ id: 'o-sinov', sahnaMin: 3, sahnaMax: 6 }), tarix: () => [] },
          ai: { xizmat: 'gemini', tizim: 'You write YouTube narration.', qidiruv: false },
          io: {
            aiYoz: (sorov, kutishda) => buyruqlar.invokeAiYoz(papka, sorov, kutishda),
            // The pipeline is this page's one writer here: each write names the version it finds.
            ishYoz: async (w) => {
              const { versiya } = (await buyruqlar.invokeSsenariyOqiVersiya(papka)) as { versiya: string };
              await buyruqlar.invokeSsenariyYozAsos(
                papka,
                ssenariy.scriptWorkDoc(w),
                ssenariy.sourcesMarkdown(w, { goyalar: "G'oyalar", reja: 'Reja', skript: 'Skript', manbalar: 'Manbalar' }),
                versiya,
              );
            },
          },
          holat: (stage, soniya) => progress.push(`${stage.qadam}:${stage.bob}:${soniya}`),
          toxtadimi: () => false,
        });
        return { ok: result.ok, sabab: result.ok ? null : result.sabab, progress };
      }, p);

    const first = await run(papka);
    expect(first).toMatchObject({ ok: true, sabab: null });
    expect(asked.map((a) => a.stage)).toEqual(['reja', 'skript', 'tekshir', 'fakt', 'sahna', 'sahna', 'sahna', 'sahna']);
    expect(first.progress[0]).toBe('reja:0:0');
    expect(asked[0].body.system_instruction).toBe('You write YouTube narration.');

    const stored = JSON.parse(await readFile(path.join(papka, 'ssenariy', 'ish.json'), 'utf8'));
    expect(stored.versiya).toBe(3);
    expect(stored.mavzu).toBe('Nega tush koramiz');
    expect(stored.reja).toMatchObject({ sarlavhalar: ['Nega tush koramiz', 'Tungi ish'], hook: plan.hook, boblar: [{ nom: 'Uxlayotgan miya' }, { nom: 'Xotira' }] });
    expect(stored.skript).toBe(
      '## Hook\n\nNega har kecha tush koramiz? Bu savol hammani qiziqtiradi.\n\n## Chapter 1: Uxlayotgan miya\n\n' +
        'Lola kechasi ishlaydi. Uning miyasi ham tinim bilmaydi.\n\n## Xotira\n\nTushlar kun davomida korganlarimizni saralaydi.\n\n' +
        '## Xulosa\n\nYaxshi uxlang. Obuna boling.',
    );
    expect(stored.skriptRejasi).not.toBe('');
    expect(stored.tekshiruv).toMatchObject({
      baho: 8,
      xulosa: 'Yaxshi.',
      faktXulosa: 'Faktlar joyida.',
      kamchiliklar: [{ bolim: 'Xotira', tur: 'otish', jiddiy: false, iqtibos: 'Tushlar', muammo: 'Otish keskin.' }],
    });
    expect(stored.buzuq).toBeNull();
    expect(stored.sahnalar.map((s: { sarlavha: string }) => s.sarlavha)).toEqual(['Hook', 'Chapter 1: Uxlayotgan miya', 'Xotira', 'Xulosa']);
    expect(stored.sahnalar[0]).toMatchObject({ izi: 'Nega har kecha tush koramiz? Bu savol hammani qiziqtiradi.', tuzatildi: false });
    expect(stored.sahnalar[0].sahnalar).toMatchObject([
      { matn: 'Nega har kecha tush koramiz?', tur: 'hero', main: true, scene: 'moment 1' },
      { matn: 'Bu savol hammani qiziqtiradi.', tur: 'still', main: false, montaj: 'slow push-in' },
    ]);
    // The answers were cached in the project, so a repeated request would not cost a call.
    expect((await readdir(path.join(papka, 'ssenariy', 'kesh'))).length).toBe(8);

    const again = await run(papka);
    expect(again).toMatchObject({ ok: true });
    expect(asked).toHaveLength(8);
    expect(JSON.parse(await readFile(path.join(papka, 'ssenariy', 'ish.json'), 'utf8'))).toEqual(stored);
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});

/** A project folder without scenes, listed among the recent projects. */
async function blankProject(program: Lumivar, nom: string): Promise<string> {
  const papka = path.join(program.home, 'Loyihalar', nom);
  await mkdir(papka, { recursive: true });
  const loyiha = projectDoc(nom, {
    suv: true,
    yolaklar: [track('y-matn', 'matn', 'Yozuv'), track('y-video', 'video', 'Video'), track('y-ovoz', 'ovoz', 'Ovoz'), track('y-sfx', 'sfx', 'SFX'), track('y-musiqa', 'musiqa', 'Musiqa')],
    keyingiId: 1,
    avtoSfx: { rejim: 'yoq', balandlik: 0.6 },
    yaratildi: new Date().toISOString(),
  });
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(loyiha));
  expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom, ochilgan: '' }] } })).status).toBe(200);
  return papka;
}

const readWork = async (papka: string) => JSON.parse(await readFile(path.join(papka, 'ssenariy', 'ish.json'), 'utf8'));

test('the script screen, opened from the project card, writes the script with one button and saves an edited scene by itself', async ({ page }) => {
  test.setTimeout(150_000);
  const stages: string[] = [];
  const fake = await startFakeGemini(({ prompt }) => {
    const { stage, text } = replyTo(prompt);
    stages.push(stage);
    return text;
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-ssenariy-ekrani-123456');
  try {
    const papka = await blankProject(program, 'Tushlar');

    await openReturning(page, program.manzil);
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-qadam-och="ssenariy"]`).click();
    const screen = page.locator('[data-ssenariy-ekran]');
    await expect(screen).toHaveAttribute('data-korinish', 'oddiy');
    // The summary names the language as every other screen does.
    await expect(screen.locator('[data-ss-xulosa]')).toHaveText(/ daqiqa · Inglizcha$/);

    // A blank topic keeps the run button off.
    await expect(screen.locator('[data-ss-yoz]')).toBeDisabled();
    await screen.locator('[data-ss-mavzu]').fill('Nega tush koramiz');
    await screen.locator('[data-ss-yoz]').click();
    await expect(screen.locator('[data-ss-xabar]')).toContainText('Ssenariy tayyor', { timeout: 60_000 });
    await expect(screen.locator('[data-ss-xabar]')).toContainText('promptlar.txt yozildi.');
    expect(stages).toEqual(['reja', 'skript', 'tekshir', 'fakt', 'sahna', 'sahna', 'sahna', 'sahna']);
    await expect(screen.locator('[data-ss-hisob]')).toContainText('7 sahna');
    await expect(screen.locator('[data-ss-keyingi]')).toBeVisible();

    const loyiha = JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));
    expect(loyiha.sahnalar).toHaveLength(7);
    expect(loyiha.skript).toContain('Lola kechasi ishlaydi.');
    expect(await readFile(path.join(papka, 'promptlar.txt'), 'utf8')).toMatch(/^#TIZMOR/);
    expect((await readWork(papka)).mavzu).toBe('Nega tush koramiz');
    await page.screenshot({ path: test.info().outputPath('ssenariy-oddiy.png'), fullPage: true });

    // The extended view: the plan editor and the scene card; an edited scene lands on disk by itself.
    await screen.locator('[data-ss-korinish="kengaytirilgan"]').click();
    await expect(screen).toHaveAttribute('data-korinish', 'kengaytirilgan');
    await expect(screen.locator('[data-ss-reja-muharrir]')).toBeVisible();
    // The plan and script answers of the run are in the answer cache; the button notes say so.
    await expect(screen.locator('[data-ss-taxmin="reja"]')).toHaveText('✓ Javob keshda bor');
    await expect(screen.locator('[data-ss-taxmin="skript"]')).toHaveText('✓ Javob keshda bor');
    const first = screen.locator('[data-ss-sahna="S001"]');
    await first.locator('summary').first().click();
    await first.locator('[data-sahna-maydon="scene"]').fill('a sleeping girl under the moon');
    await expect.poll(async () => (await readWork(papka)).sahnalar[0].sahnalar[0].scene, { timeout: 10_000 }).toBe('a sleeping girl under the moon');

    // The editor panel: the AI editor's issue carries its section's fix, which rewrites only that section.
    const panel = screen.locator('[data-ss-muharrir]');
    const issue = panel.locator('[data-mh-kamchilik="otish"]');
    await expect(issue).toContainText('Otish keskin.');
    await expect(panel.locator('[data-mh-dastur]')).toHaveText('Dastur kamchilik topmadi.');
    await issue.locator('[data-mh-tuzat]').scrollIntoViewIfNeeded();
    await panel.screenshot({ path: test.info().outputPath('ssenariy-muharrir.png') });
    await issue.locator('[data-mh-tuzat]').click();
    await expect(screen.locator('[data-ss-skript-matn]')).toHaveValue(/Tushlar esa kun davomida korganlarimizni tartibga soladi\./, { timeout: 30_000 });
    expect(stages.at(-1)).toBe('tuzat');
    await expect.poll(async () => (await readWork(papka)).skript, { timeout: 10_000 }).toContain('tartibga soladi');
    await expect(screen.getByRole('button', { name: 'Tuzatishdan oldingi skriptni qaytarish' })).toBeVisible();

    // A script file of the user's own replaces the script.
    const fayl = path.join(program.home, 'skript.txt');
    await writeFile(fayl, '## Hook\nOz skriptim.\n');
    await program.addDialogAnswers([fayl]);
    await screen.locator('[data-ss-ozskript]').click();
    await expect(screen.locator('[data-ss-skript-matn]')).toHaveValue('## Hook\nOz skriptim.');
    await expect.poll(async () => (await readWork(papka)).skript, { timeout: 10_000 }).toBe('## Hook\nOz skriptim.');

    // A chapter without a name keeps the script button off and says why.
    await screen.locator('[data-ss-bob="1"] [data-reja="bobNom"]').fill('');
    await expect(screen.locator('[data-ss-rejamuammo]')).toHaveText("Reja to'liq emas: hook va har bir bobning nomi kerak.");
    await expect(screen.locator('[data-ss-bosqich="skript"]')).toBeDisabled();
    await expect(screen.locator('[data-ss-eskireja]')).toBeVisible();
    await page.screenshot({ path: test.info().outputPath('ssenariy-kengaytirilgan.png'), fullPage: true });

    // The view is remembered.
    expect(await page.evaluate(() => localStorage.getItem('zentovira:ssenariy-korinish'))).toBe('kengaytirilgan');
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});

test('a topic chosen while the script runs is refused with the busy notice, and the running screen stays as it was', async ({ page }) => {
  test.setTimeout(150_000);
  let release = () => {};
  const held = new Promise<void>((resolve) => (release = resolve));
  const fake = await startFakeGemini(async ({ prompt }) => {
    const { stage, text } = replyTo(prompt);
    if (stage === 'reja') await held;
    return text;
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-band-sinovi-123456');
  try {
    const papka = await blankProject(program, 'Tushlar');
    await openReturning(page, program.manzil, { 'zentovira:rejim': 'toliq' });
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-qadam-och="ssenariy"]`).click();
    const screen = page.locator('[data-ssenariy-ekran]');
    await screen.locator('[data-ss-mavzu]').fill('Nega tush koramiz');
    await screen.locator('[data-ss-yoz]').click();
    await expect(screen.locator('[data-ss-yoz]')).toBeDisabled();

    await page.locator('aside [data-nav="mavzular"]').click();
    await page.locator('[data-mavzu-yarat]').first().click();
    await expect(page.locator('[data-band-ogoh]')).toHaveText('Ochiq loyihada ish ketyapti. U tugagach yangi loyiha boshlang.');
    await expect(page.locator('aside [data-nav="mavzular"]')).toHaveAttribute('aria-current', 'page');

    await page.locator('aside [data-nav="loyihalar"]').click();
    await expect(screen.locator('[data-ss-mavzu]')).toHaveValue('Nega tush koramiz');
    release();
    await expect(screen.locator('[data-ss-xabar]')).toContainText('Ssenariy tayyor', { timeout: 60_000 });
  } finally {
    release();
    await stopWithGeminiKey(program);
    await fake.close();
  }
});

test('a topic like an archived video asks before a plan is written, and changing the topic sends nothing', async ({ page }) => {
  test.setTimeout(90_000);
  const stages: string[] = [];
  const fake = await startLoopbackFake((req: http.IncomingMessage, res: http.ServerResponse) => {
    stages.push(String(req.url));
    res.writeHead(500).end('{}');
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-takror-sinovi-123456');
  try {
    const papka = await blankProject(program, 'Tushlar haqida');
    const yozuv = {
      id: 7, loyiha: path.join(program.home, 'Eski', 'tushlar'), sana: '2026-11-02', kanalId: null, kanal: '', til: 'uz', format: '16:9',
      uzunlik: 312, tur: 'oddiy', sarlavha: 'Nega tush koramiz', mavzu: 'Nega tush koramiz', kalitlar: [], mazmun: '', muqova: '', seo: false,
    };
    expect((await program.invoke('arxiv_yoz', { malumot: { versiya: 1, keyingiId: 8, yozuvlar: [yozuv] }, md: '# Video arxivi' })).status).toBe(200);

    await openReturning(page, program.manzil);
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-qadam-och="ssenariy"]`).click();
    const screen = page.locator('[data-ssenariy-ekran]');
    await screen.locator('[data-ss-mavzu]').fill('Nega tush koramiz');
    await screen.locator('[data-ss-yoz]').click();

    const dialog = page.getByRole('dialog', { name: 'Bu mavzuda video bor' });
    await expect(dialog.locator('[data-takror-xulosa]')).toHaveText('Aynan shu mavzuda video allaqachon qilingan.');
    await expect(dialog.locator('[data-takror-royxat] li')).toContainText(['Nega tush koramiz100% mos2026-11-02 · kanalsiz · Oddiy video · 5:12']);
    await expect(dialog.locator('[data-takror-och]')).toHaveText('Eski loyihani ochish');
    await dialog.screenshot({ path: test.info().outputPath('takror-oynasi.png') });
    await dialog.locator('[data-takror-ozgartir]').click();
    await expect(dialog).toHaveCount(0);
    await expect(screen.locator('[data-ss-yoz]')).toBeEnabled();
    expect(stages).toEqual([]);
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});

/** A work with a plan of two people and a written script, ready for the scene stage. */
async function writtenWork(papka: string, extra: Record<string, unknown> = {}): Promise<void> {
  await mkdir(path.join(papka, 'ssenariy'), { recursive: true });
  const work = {
    versiya: 3,
    mavzu: 'Nega tush koramiz',
    sozlama: { shablon: 'stickman', til: 'uz', davomiylik: 2, xizmat: 'gemini', qidiruv: false, muharrirAvto: false },
    reja: {
      sarlavhalar: ['Nega tush koramiz'],
      tanlangan: 0,
      hook: plan.hook,
      vada: plan.promise,
      boblar: [{ nom: 'Uxlayotgan miya', goya: 'Miya kechasi ishlaydi', joy: '' }, { nom: 'Xotira', goya: '', joy: '' }],
      xulosa: 'Yaxshi uxlang.',
      cta: 'Obuna boling.',
      personajlar: [{ ism: 'Lola', tasvir: 'hamshira', jins: 'ayol' }, { ism: 'Bek', tasvir: 'shifokor', jins: 'erkak' }],
      joylar: [],
      burilish: '',
    },
    skript: script,
    ...extra,
  };
  await writeFile(path.join(papka, 'ssenariy', 'ish.json'), JSON.stringify(work));
}

/** Opens the project's script screen from the app shell in the extended view, at the main window's size. */
async function openExtendedView(page: Page, program: Lumivar, papka: string) {
  await page.setViewportSize({ width: 1180, height: 760 });
  await page.addInitScript(() => localStorage.setItem('zentovira:ssenariy-korinish', 'kengaytirilgan'));
  await openReturning(page, program.manzil);
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-qadam-och="ssenariy"]`).click();
  return page.locator('[data-ssenariy-ekran]');
}

test('the story cast is picked on the script screen, goes into the scene prompt, and each scene row shows its prompts', async ({ page }) => {
  test.setTimeout(150_000);
  const prompts: string[] = [];
  const fake = await startFakeGemini(({ prompt }) => {
    prompts.push(prompt);
    return replyTo(prompt).text;
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-qahramon-sinovi-123456');
  try {
    const papka = await blankProject(program, 'Tushlar');
    await writtenWork(papka);
    const screen = await openExtendedView(page, program, papka);
    const cast = screen.locator('[data-ss-qahramonlar]');
    await expect(cast.locator('[data-qahramon-bosh]')).toHaveText("Qahramon tanlanmagan: shablonning o'z asosiy qahramoni ishlatiladi.");

    // MAIN takes the genre's main character; the plan fills the other roles by look.
    await cast.locator('[data-qahramon-qosh="MAIN"]').click();
    await expect(cast.locator('[data-qahramon="MAIN"] [data-qahramon-personaj]')).toHaveValue('kozoynakli');
    await cast.locator('[data-qahramon-toldir]').click();
    await expect(cast.locator('[data-qahramon="A"] [data-qahramon-ism]')).toHaveValue('Lola');
    await expect(cast.locator('[data-qahramon="B"] [data-qahramon-ism]')).toHaveValue('Bek');
    await expect(cast.locator('[data-qahramon-qosh]')).toHaveCount(0);
    await cast.locator('[data-qahramon="MAIN"] [data-qahramon-ism]').fill('Aziz');
    await expect
      .poll(async () => (await readWork(papka)).qahramonlar?.map((e: { rol: string; ism: string }) => `${e.rol}:${e.ism}`), { timeout: 10_000 })
      .toEqual(['MAIN:Aziz', 'A:Lola', 'B:Bek']);
    await cast.screenshot({ path: test.info().outputPath('qahramonlar.png') });

    // The scene stage of the first section names the cast by role.
    // Each section of the script has its own rewrite with a note of the request's size.
    await expect(screen.locator('[data-ss-jadval-bob="1"]')).toContainText('Chapter 1: Uxlayotgan miya');
    await expect(screen.locator('[data-ss-taxmin="bob-1"]')).toContainText("so'z yuboriladi");
    await screen.locator('[data-ss-jadval]').screenshot({ path: test.info().outputPath('bolimlar.png') });
    await expect(screen.locator('[data-ss-taxmin="sahna-0"]')).toContainText("so'z yuboriladi");
    await screen.locator('[data-ss-bosqich="sahna-0"]').click();
    await expect(screen.locator('[data-ss-sahna="S001"]')).toBeVisible({ timeout: 30_000 });
    const split = prompts.find((p) => p.startsWith('Split one section'))!;
    expect(split).toContain('from this list only: MAIN = Aziz');
    expect(split).toMatch(/A = Lola \(female[^)]*\)/);
    expect(split).toMatch(/B = Bek \(male[^)]*\)/);

    // The scene row's expander holds its image and video prompts and the cast roles in its picture.
    const row = screen.locator('[data-ss-sahna="S001"]');
    await row.locator('summary').first().click();
    await expect(row.locator('[data-ss-kadrda] [data-ss-rol="MAIN"]')).toBeChecked();
    await expect(row.locator('[data-ss-sahna-prompt]')).toContainText('moment 1');
    await expect(row.locator('[data-ss-sahna-prompt] .ss-prompt')).toHaveCount(2);
    await row.locator('[data-ss-rol="A"]').check();
    await row.locator('[data-ss-rol="B"]').click();
    await expect(row.locator('[data-ss-kadrda]')).toContainText("Bir kadrda ko'pi bilan 2 ta qahramon.");
    await expect(row.locator('[data-ss-rol="B"]')).not.toBeChecked();
    await expect(row.locator('[data-ss-sahna-prompt]')).toContainText('A (Lola)');
    await row.screenshot({ path: test.info().outputPath('sahna-qatori.png') });
    await expect.poll(async () => (await readWork(papka)).sahnalar?.[0]?.sahnalar[0].qahramonlar, { timeout: 10_000 }).toEqual(['MAIN', 'A']);
    await page.screenshot({ path: test.info().outputPath('ssenariy-kengaytirilgan-1180.png'), fullPage: true });
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});

test('topic ideas, a gallery topic with its takes and the channel\'s own topics give the work its topic, and the plan is asked for it', async ({ page }) => {
  test.setTimeout(150_000);
  const prompts: { prompt: string; body: string }[] = [];
  const ideas = { ideas: [{ title: 'Tushda uchish nimani anglatadi', why: 'Hamma tushida uchgan', angle: 'Miya fiziologiyasi' }, { title: 'Qorqinchli tushlar foydasi', why: 'x', angle: 'y' }] };
  const fake = await startFakeGemini(({ prompt, body }) => {
    prompts.push({ prompt, body });
    if (prompt.startsWith('Suggest 5 topic ideas') || prompt.startsWith('A creator picked')) return JSON.stringify(ideas);
    if (prompt.startsWith('New video topic')) return JSON.stringify({ matches: [{ id: 7, percent: 90, reason: 'Bir xil mavzu' }] });
    if (prompt.startsWith('Suggest 10 fresh topic ideas')) {
      return JSON.stringify({ topics: [{ title: 'Tush jurnali yuritish', hook: 'Bir oylik tajriba', category: 'psychology' }, { title: 'Lucid tushlar', hook: 'Ongli tush', category: 'science' }] });
    }
    return replyTo(prompt).text;
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-goyalar-sinovi-123456');
  try {
    const papka = await blankProject(program, 'Tushlar');
    await mkdir(path.join(papka, 'ssenariy'), { recursive: true });
    await writeFile(path.join(papka, 'ssenariy', 'ish.json'), JSON.stringify({ versiya: 3, mavzu: 'tushlar', sozlama: { shablon: 'psixologiya', til: 'uz', davomiylik: 2, xizmat: 'gemini', qidiruv: false } }));
    const yozuv = {
      id: 7, loyiha: path.join(program.home, 'Eski', 'uchish'), sana: '2026-10-01', kanalId: null, kanal: '', til: 'uz', format: '16:9',
      uzunlik: 300, tur: 'oddiy', sarlavha: 'Tushda uchish nimani anglatadi', mavzu: '', kalitlar: [], mazmun: '', muqova: '', seo: false,
    };
    expect((await program.invoke('arxiv_yoz', { malumot: { versiya: 1, keyingiId: 8, yozuvlar: [yozuv] }, md: '# Video arxivi' })).status).toBe(200);
    const screen = await openExtendedView(page, program, papka);
    const card = screen.locator('[data-ss-goyalar-karta]');

    // Ideas of one category, asked past the cache; a picked idea becomes the topic.
    await card.locator('[data-ss-toifa]').selectOption('psixologiya');
    await card.locator('[data-ss-bosqich="goyalar"]').click();
    await expect(card.locator('[data-ss-goya]')).toHaveCount(2, { timeout: 30_000 });
    expect(prompts[0].prompt).toContain('Category: psychology. Every idea must belong to this category.');
    expect(prompts[0].prompt).toContain("The creator's direction (it may be in any language): tushlar");
    // An idea like an archived video carries the repetition badge.
    await expect(card.locator('[data-ss-goya="0"] [data-ss-goya-takror]')).toHaveText('100% takror');
    await expect(card.locator('[data-ss-goya="1"] [data-ss-goya-takror]')).toHaveCount(0);
    await card.locator('[data-ss-goya="0"]').click();
    await expect(screen.locator('[data-ss-mavzu]')).toHaveValue('Tushda uchish nimani anglatadi');
    await expect(card.locator('[data-ss-goya="0"]')).toHaveAttribute('aria-pressed', 'true');
    await card.screenshot({ path: test.info().outputPath('goyalar.png') });

    // The AI's look at the archive names the archived video with its reason.
    await screen.locator('[data-takror-ai-tugma]').click();
    await expect(screen.locator('[data-takror-ai-royxat]')).toContainText('Bir xil mavzu', { timeout: 30_000 });
    const check = prompts.find((x) => x.prompt.startsWith('New video topic'))!.prompt;
    expect(check).toContain('New video topic: "Tushda uchish nimani anglatadi"');
    expect(check).toContain('7 | Tushda uchish nimani anglatadi | =');
    await screen.locator('[data-takror-ai]').screenshot({ path: test.info().outputPath('takror-ai.png') });

    // The channel's own topics go into the topics document and show in the gallery as the user's.
    await card.locator('[data-ss-bosqich="ozMavzu"]').click();
    await expect(screen.locator('[data-ss-xabar]')).toContainText("2 ta yangi mavzu qo'shildi.", { timeout: 30_000 });
    expect(prompts.find((x) => x.prompt.startsWith('Suggest 10 fresh'))!.prompt).toContain('All of them in the category: psychology.');
    const mavzular = JSON.parse(await readFile(path.join(program.dataDir, 'mavzular.json'), 'utf8'));
    expect(mavzular.oz.map((t: { sarlavha: string; toifa: string }) => `${t.sarlavha}:${t.toifa}`)).toEqual(['Tush jurnali yuritish:psixologiya', 'Lucid tushlar:ilm']);
    await card.locator('[data-ss-galereya] > summary').click();
    await expect(card.locator('[data-mavzu-id^="oz-"]')).toHaveCount(2);

    // A catalogue card: its title and id become the work's; its takes are asked past the cache.
    const catalogue = card.locator('[data-mavzu-id^="psi-"]').first();
    const title = (await catalogue.locator('h3').textContent())!;
    const id = (await catalogue.getAttribute('data-mavzu-id'))!;
    await catalogue.locator('[data-mavzu-yarat]').click();
    await expect(screen.locator('[data-ss-mavzu]')).toHaveValue(title);
    await expect.poll(async () => (await readWork(papka)).katalogId, { timeout: 10_000 }).toBe(id);
    await card.locator('[data-ss-bosqich="variantlar"]').click();
    await expect.poll(() => prompts.length, { timeout: 30_000 }).toBe(4);
    expect(prompts[3].prompt).toContain(`A creator picked this starting topic from a catalog that many other YouTube channels also use (it may be in any language): ${title}`);

    // An idea of the takes, then the plan: the plan prompt carries the picked topic.
    await card.locator('[data-ss-goya="1"]').click();
    await screen.locator('[data-ss-bosqich="reja"]').click();
    await expect(screen.locator('[data-ss-reja-muharrir]')).toBeVisible({ timeout: 30_000 });
    expect(prompts[4].prompt).toContain('Topic (it may be in any language): Qorqinchli tushlar foydasi');
    expect((await readWork(papka)).katalogId).toBe('');
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});
