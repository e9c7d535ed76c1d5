// A browser page that goes (a reload at once or seconds later, a closed tab) keeps what its screen had
// not written: the quiz studio's question being typed, the size studio's name, the script screen's
// topic, the editor's deletion in a large project. The next page of the program, or a page open all
// along as soon as the other goes, lays it onto what is stored, never over a change made since, or says
// in one line what it could not keep. A form that saves only on its button is never written by itself:
// its entry comes back in the form, marked as not saved.
import type { BrowserContext, Page } from '@playwright/test';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, test, type Lumivar } from './lumivar';
import { projectDoc, stillScene, track } from './loyihaHujjati';
import { openSample } from './montajOch';
import { openReturning, openSettings, quietServices } from './qobiq-sahifa';
import { koinotQuiz, writeQuizProject } from './quizLoyiha';

test.use({ lumivarOptions: quietServices });

const notKept = "Sahifa yopilganda yozilmay qolgan o'zgarish saqlangan hujjatga qo'yib bo'lmadi: hujjat boshqa joyda o'zgargan edi.";

/** How the page goes after the edit: reloaded `ms` later, or its tab closed and the address opened in a new one. */
const goings = [
  { nom: 'the page is reloaded 30 ms later', ms: 30, yopish: false },
  { nom: 'the page is reloaded 300 ms later', ms: 300, yopish: false },
  { nom: 'the page is reloaded 3 s later', ms: 3000, yopish: false },
  { nom: 'its tab is closed 300 ms later and the address opened again', ms: 300, yopish: true },
] as const;

type Going = (typeof goings)[number];

/** Lets the page go `h.ms` after `since`; answers the page of the program that comes next. */
async function goAway(page: Page, context: BrowserContext, manzil: string, h: Going, since: number): Promise<Page> {
  await page.waitForTimeout(Math.max(0, since + h.ms - Date.now()));
  if (!h.yopish) {
    await page.reload();
    return page;
  }
  await page.close({ runBeforeUnload: true });
  const next = await context.newPage();
  await next.goto(manzil);
  return next;
}

/** Makes the project the program's recent one and opens it in the page. */
async function openProject(program: Lumivar, page: Page, papka: string, nom: string): Promise<void> {
  expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom, ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, program.manzil, { 'zentovira:rejim': 'toliq' });
  await page.locator(`[data-songgi="${papka}"]`).click();
}

const readJson = async (file: string) => JSON.parse(await readFile(file, 'utf8'));

for (const h of goings) {
  test(`a question replaced in the quiz studio, its field not left, is kept when ${h.nom}`, async ({ lumivar: program, page, context }) => {
    const papka = path.join(program.home, 'Loyihalar', 'Koinot quiz');
    await writeQuizProject(papka, 'Koinot quiz', koinotQuiz());
    await openProject(program, page, papka, 'Koinot quiz');
    const field = page.locator('[data-quiz-studio] [data-savol="Q01"] [data-savol-matn]');
    await field.fill('Eng issiq sayyora qaysi?');
    const next = await goAway(page, context, program.manzil, h, Date.now());
    const file = path.join(papka, 'aqlli', 'quiz.json');
    await expect.poll(async () => (await readJson(file)).savollar[0].savol).toBe('Eng issiq sayyora qaysi?');
    await next.locator(`[data-songgi="${papka}"]`).click();
    await expect(next.locator('[data-quiz-studio] [data-savol="Q01"] [data-savol-matn]')).toHaveValue('Eng issiq sayyora qaysi?');
  });

  test(`a name typed in the size studio is kept when ${h.nom}`, async ({ lumivar: program, page, context }) => {
    const papka = path.join(program.home, 'Loyihalar', 'Hayvonlar');
    await writeSizeProject(papka);
    await openProject(program, page, papka, 'Hayvonlar');
    const field = page.locator('[data-olcham-studio] [data-obyekt="O02"] [data-nom]');
    await field.fill('Qizil chumoli');
    const next = await goAway(page, context, program.manzil, h, Date.now());
    const file = path.join(papka, 'aqlli', 'olcham.json');
    const nameOf = async () => ((await readJson(file)).obyektlar as { id: string; nom: string }[]).find((o) => o.id === 'O02')?.nom;
    await expect.poll(nameOf).toBe('Qizil chumoli');
    await next.locator(`[data-songgi="${papka}"]`).click();
    await expect(next.locator('[data-olcham-studio] [data-obyekt="O02"] [data-nom]')).toHaveValue('Qizil chumoli');
  });
}

async function writeSizeProject(papka: string): Promise<void> {
  await mkdir(path.join(papka, 'aqlli'), { recursive: true });
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(projectDoc('Hayvonlar', { yolaklar: [track('y-video', 'video', 'Video')] })));
  const obyektlar = [
    { id: 'O01', nom: 'Jirafa', olcham: 5.5, tasdiq: true },
    { id: 'O02', nom: 'Chumoli', olcham: 0.005, tasdiq: true },
    { id: 'O03', nom: 'Mushuk', olcham: 0.25, tasdiq: true },
  ];
  const doc = { versiya: 1, mavzu: 'Hayvonlar', sozlama: { tur: 'hayvon', til: 'uz', soni: 10 }, obyektlar, keyingi: 4 };
  await writeFile(path.join(papka, 'aqlli', 'olcham.json'), JSON.stringify(doc, null, 2));
}

test("the script screen's topic typed just before a reload is kept", async ({ lumivar: program, page }) => {
  const papka = path.join(program.home, 'Loyihalar', 'Tushlar');
  await mkdir(papka, { recursive: true });
  const tracks = [track('y-matn', 'matn', 'Yozuv'), track('y-video', 'video', 'Video'), track('y-ovoz', 'ovoz', 'Ovoz')];
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(projectDoc('Tushlar', { yolaklar: tracks, keyingiId: 1 })));
  expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Tushlar', ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, program.manzil);
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-qadam-och="ssenariy"]`).click();
  const topic = page.locator('[data-ssenariy-ekran] [data-ss-mavzu]');
  await topic.fill('Nega tush');
  await topic.pressSequentially(' koramiz');
  await page.waitForTimeout(30);
  await page.reload();
  const file = path.join(papka, 'ssenariy', 'ish.json');
  await expect.poll(async () => (await readJson(file).catch(() => ({}))).mavzu).toBe('Nega tush koramiz');
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-qadam-och="ssenariy"]`).click();
  await expect(page.locator('[data-ssenariy-ekran] [data-ss-mavzu]')).toHaveValue('Nega tush koramiz');
});

/** Pads the sample project's script to about `kib` KiB, as a project of many scenes with captions and voices weighs. */
const padded = (kib: number) => (l: Record<string, unknown>) => {
  l.skript = 'Lola kechasi ishlaydi. '.repeat(Math.ceil((kib * 1024) / 23));
};

const clipIds = async (papka: string): Promise<string[]> => ((await readJson(path.join(papka, 'loyiha.json'))) as { kliplar: { id: string }[] }).kliplar.map((k) => k.id);

for (const kib of [400, 2048]) {
  test(`a clip deleted in the editor of a ${kib} KiB project is kept when the page is reloaded 30 ms later`, async ({ lumivar, page }) => {
    test.setTimeout(120_000);
    const papka = await openSample(lumivar, page, 'qorongi', padded(kib));
    expect((await readFile(path.join(papka, 'loyiha.json'))).byteLength).toBeGreaterThan(kib * 1024);
    await page.locator('[data-klip="k3"]').click();
    const bosildi = Date.now();
    await page.keyboard.press('Delete');
    await expect(page.locator('[data-klip="k3"]')).toHaveCount(0);
    await page.waitForTimeout(Math.max(0, bosildi + 30 - Date.now()));
    await page.reload();
    await expect.poll(() => clipIds(papka), { timeout: 10_000 }).not.toContain('k3');
    await page.locator(`[data-songgi="${papka}"]`).click();
    await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
    await expect(page.locator('[data-montaj]')).toBeVisible();
    await expect(page.locator('[data-klip="k1"]')).toHaveCount(1);
    await expect(page.locator('[data-klip="k3"]')).toHaveCount(0);
  });
}

test("a question typed in a tab that closed and another page's edit of another question made meanwhile are both kept", async ({ lumivar: program, page, context }) => {
  const papka = path.join(program.home, 'Loyihalar', 'Koinot quiz');
  await writeQuizProject(papka, 'Koinot quiz', koinotQuiz());
  await openProject(program, page, papka, 'Koinot quiz');
  await page.locator('[data-quiz-studio] [data-savol="Q01"] [data-savol-matn]').fill('Eng issiq sayyora qaysi?');
  await page.close({ runBeforeUnload: true });
  // Another writer changes the other question before any page of the program opens again.
  const file = path.join(papka, 'aqlli', 'quiz.json');
  const doc = await readJson(file);
  doc.savollar[1].savol = 'Qaysi sayyora halqali?';
  await writeFile(file, JSON.stringify(doc, null, 2));
  const next = await context.newPage();
  await next.goto(program.manzil);
  await expect.poll(async () => ((await readJson(file)).savollar as { savol: string }[]).map((q) => q.savol)).toEqual(['Eng issiq sayyora qaysi?', 'Qaysi sayyora halqali?']);
  await expect(next.locator('[data-qoralama]')).toHaveCount(0);
});

test("an editor's deletion left by a closed tab is laid beside another writer's timeline change, or told and not laid", async ({ lumivar, page, context }) => {
  test.setTimeout(120_000);
  const papka = await openSample(lumivar, page, 'qorongi', padded(2048));
  // Another copy of the program moves a clip on the timeline; this page has not heard of it when it goes.
  const file = path.join(papka, 'loyiha.json');
  const stored = await readJson(file);
  const k2 = (stored.kliplar as { id: string; boshlanish: number }[]).find((k) => k.id === 'k2')!;
  k2.boshlanish += 500;
  await writeFile(file, JSON.stringify(stored));
  await page.locator('[data-klip="k3"]').click();
  await page.keyboard.press('Delete');
  await expect(page.locator('[data-klip="k3"]')).toHaveCount(0);
  await page.close({ runBeforeUnload: true });
  const next = await context.newPage();
  await next.setViewportSize({ width: 1366, height: 768 });
  await next.goto(lumivar.manzil);
  await expect(next.locator('[data-ilova="lumivar"]')).toBeVisible();
  const line = next.locator('[data-qoralama]');
  // The editor's autosave may have merged the move in before the tab closed (then both are kept);
  // else the draft meets a timeline changed elsewhere: the stored version stays and the line says so.
  await expect.poll(async () => (await clipIds(papka)).includes('k3') === false || (await line.count()) > 0, { timeout: 15_000 }).toBe(true);
  const now = await readJson(file);
  expect((now.kliplar as { id: string; boshlanish: number }[]).find((k) => k.id === 'k2')!.boshlanish).toBe(k2.boshlanish);
  if ((await clipIds(papka)).includes('k3')) {
    await expect(line).toHaveText(`Namuna/loyiha.json: ${notKept}`);
    await next.screenshot({ path: test.info().outputPath('qoralama-qoyilmadi.png') });
  } else await expect(line).toHaveCount(0);
});

/** Types into `field` and lets the page be reloaded 30 ms after the last key. */
async function typeAndReload(page: Page, field: ReturnType<Page['locator']>, text: string): Promise<void> {
  await field.fill(text.slice(0, -3));
  await field.pressSequentially(text.slice(-3));
  const bosildi = Date.now();
  await page.waitForTimeout(Math.max(0, bosildi + 30 - Date.now()));
  await page.reload();
}

const readIfAny = (file: string) => readJson(file).catch(() => null);

async function openLibrary(page: Page, manzil: string, bolim: string): Promise<void> {
  await openReturning(page, manzil, { 'zentovira:rejim': 'toliq' });
  await page.locator(`aside [data-nav="${bolim}"]`).click();
  await expect(page.locator(`[data-bolim="${bolim}"]`).first()).toBeVisible();
}

const unsaved = "Saqlanmagan: sahifa yopilganda shu holda qolgan edi. Saqlash uchun «Saqlash»ni bosing.";
const channelNames = async (file: string) => ((await readIfAny(file))?.kanallar ?? []).map((k: { nom: string }) => k.nom);

test("a new channel typed in its form and not saved is not written when the page is reloaded 30 ms later: it comes back in the form, marked as not saved, until saved", async ({ lumivar: program, page }) => {
  await openLibrary(page, program.manzil, 'kanallar');
  await page.locator('[data-kanal-yangi]').click();
  await typeAndReload(page, page.locator('[data-kanal-formasi] input[name="nom"]'), 'Kanal D');
  const file = path.join(program.dataDir, 'kanallar.json');
  await expect(page.locator('[data-ilova="lumivar"]')).toBeVisible();
  expect(await channelNames(file)).toEqual([]);
  await page.locator('aside [data-nav="kanallar"]').click();
  const form = page.locator('[data-kanal-formasi]');
  await expect(form.locator('input[name="nom"]')).toHaveValue('Kanal D');
  await expect(form.locator('[data-saqlanmagan]')).toHaveText(unsaved);
  await page.screenshot({ path: test.info().outputPath('kanal-saqlanmagan.png') });
  expect(await channelNames(file)).toEqual([]);
  await page.locator('[data-kanal-saqla]').click();
  await expect.poll(() => channelNames(file)).toEqual(['Kanal D']);
  await expect(page.locator('[data-kanal="Kanal D"]')).toHaveCount(1);
  await expect(page.locator('[data-saqlanmagan]')).toHaveCount(0);
});

test("a stored channel renamed and a style's copy named, neither saved, come back in their forms unsaved after a reload, their files as saved", async ({ lumivar: program, page }) => {
  await openLibrary(page, program.manzil, 'kanallar');
  await page.locator('[data-kanal-yangi]').click();
  await page.locator('[data-kanal-formasi] input[name="nom"]').fill('Birinchi');
  await page.locator('[data-kanal-saqla]').click();
  await page.locator('[data-kanal="Birinchi"] [data-kanal-tahrir]').click();
  await typeAndReload(page, page.locator('[data-kanal-formasi] input[name="nom"]'), 'Ikkinchi nom');
  const kanallar = path.join(program.dataDir, 'kanallar.json');
  await page.locator('aside [data-nav="kanallar"]').click();
  await expect(page.locator('[data-kanal-formasi] input[name="nom"]')).toHaveValue('Ikkinchi nom');
  await expect(page.locator('[data-kanal-formasi] [data-saqlanmagan]')).toHaveText(unsaved);
  expect(await channelNames(kanallar)).toEqual(['Birinchi']);

  await page.locator('aside [data-nav="uslublar"]').click();
  await page.locator('[data-uslub="doska"] [data-uslub-nusxa]').click();
  await typeAndReload(page, page.locator('[data-uslub-formasi] input[name="nom"]'), 'Mening doskam');
  const uslublar = path.join(program.dataDir, 'uslublar.json');
  await page.locator('aside [data-nav="uslublar"]').click();
  await expect(page.locator('[data-uslub-formasi] input[name="nom"]')).toHaveValue('Mening doskam');
  await expect(page.locator('[data-uslub-formasi] [data-saqlanmagan]')).toHaveText(unsaved);
  expect(((await readIfAny(uslublar))?.uslublar ?? []).map((u: { nom: string }) => u.nom)).toEqual([]);
  expect(await channelNames(kanallar)).toEqual(['Birinchi']);
});

async function openSeo(page: Page, papka: string): Promise<void> {
  await page.locator(`[data-songgi="${papka}"]`).click();
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await page.locator('[data-koproq]').click();
  await page.locator('[data-nashr-och]').click();
  await expect(page.locator('[data-seo-ekran]')).toBeVisible();
}

test('the SEO opening typed in the publishing window is kept in seo.json and seo.txt when the page is reloaded 30 ms later', async ({ lumivar, page }) => {
  const papka = await openSample(lumivar, page);
  await page.locator('[data-koproq]').click();
  await page.locator('[data-nashr-och]').click();
  const field = page.locator('[data-seo-ekran] [data-seo-maydon="bosh"] textarea, [data-seo-ekran] textarea[data-seo-maydon="bosh"]').first();
  await typeAndReload(page, field, 'Tushlar haqida qisqa hikoya');
  await expect.poll(async () => (await readIfAny(path.join(papka, 'seo', 'seo.json')))?.bosh).toBe('Tushlar haqida qisqa hikoya');
  await expect.poll(async () => (await readFile(path.join(papka, 'seo', 'seo.txt'), 'utf8').catch(() => '')).includes('Tushlar haqida qisqa hikoya')).toBe(true);
  await openSeo(page, papka);
  await expect(page.locator('[data-seo-ekran] [data-seo-maydon="bosh"] textarea, [data-seo-ekran] textarea[data-seo-maydon="bosh"]').first()).toHaveValue('Tushlar haqida qisqa hikoya');
  await expect(page.locator('[data-qoralama]')).toHaveCount(0);
});

test('the thumbnail text typed in the publishing window is kept in prevyu.json when the page is reloaded 30 ms later', async ({ lumivar, page }) => {
  const papka = await openSample(lumivar, page);
  await page.locator('[data-koproq]').click();
  await page.locator('[data-nashr-och]').click();
  await page.locator('[data-nashr-tab="prevyu"]').click();
  await typeAndReload(page, page.locator('[data-prevyu-matn]'), 'TUNGI SIR');
  const file = path.join(papka, 'prevyu', 'prevyu.json');
  await expect.poll(async () => {
    const d = await readIfAny(file);
    return d?.variantlar?.[d.tanlangan]?.matn;
  }).toBe('TUNGI SIR');
  await openSeo(page, papka);
  await page.locator('[data-nashr-tab="prevyu"]').click();
  await expect(page.locator('[data-prevyu-matn]')).toHaveValue('TUNGI SIR');
  await expect(page.locator('[data-qoralama]')).toHaveCount(0);
});

test("a channel picked on a large project's card is kept when the page is reloaded at once", async ({ lumivar, page }) => {
  expect((await lumivar.invoke('kanallar_yoz', { malumot: { versiya: 4, kanallar: [{ id: 'k-tun', nom: 'Tun kanali', til: 'uz' }] } })).status).toBe(200);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Katta');
  await mkdir(papka, { recursive: true });
  const doc = projectDoc('Katta', { yolaklar: [track('y-video', 'video', 'Video')] });
  padded(2048)(doc as Record<string, unknown>);
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(doc));
  await openProject(lumivar, page, papka, 'Katta');
  const card = page.locator(`[data-ochilgan-loyiha="${papka}"]`);
  await expect(card.locator('[data-kanal-tanla] option[value="k-tun"]')).toHaveCount(1);
  await card.locator('[data-kanal-tanla]').selectOption('k-tun');
  await page.reload();
  await expect.poll(async () => (await readJson(path.join(papka, 'loyiha.json'))).kanalId, { timeout: 10_000 }).toBe('k-tun');
  await page.locator(`[data-songgi="${papka}"]`).click();
  await expect(card.locator('[data-kanal-tanla]')).toHaveValue('k-tun');
  await expect(page.locator('[data-qoralama]')).toHaveCount(0);
});

test('an AI setting typed on the settings page and not saved is not written when the page is reloaded 30 ms later: it comes back in the form, marked as not saved', async ({ lumivar: program, page }) => {
  await openSettings(page, program.manzil);
  const kartasi = page.locator('[data-ai-sozlamalar]');
  const before = ((await program.invoke('ai_sozlama_oqi')).body as { claude?: string }).claude;
  await kartasi.locator('[data-ai-xizmat="claude"] [data-ai-model]').selectOption('*qolda*');
  await typeAndReload(page, kartasi.locator('[data-ai-xizmat="claude"] [data-ai-model-maydon]'), 'claude-own-model');
  await page.locator('aside [data-nav="sozlamalar"]').click();
  await expect(page.locator('[data-ai-sozlamalar] [data-ai-xizmat="claude"] [data-ai-model-maydon]')).toHaveValue('claude-own-model');
  await expect(page.locator('[data-ai-sozlamalar] [data-saqlanmagan]')).toHaveText(unsaved);
  expect(((await program.invoke('ai_sozlama_oqi')).body as { claude?: string }).claude).toBe(before);
  await expect(page.locator('[data-qoralama]')).toHaveCount(0);
});

test("a channel renamed in a form a closed tab left comes back in the form unsaved, and another writer's rename meanwhile stays in the file", async ({ lumivar: program, page, context }) => {
  await openLibrary(page, program.manzil, 'kanallar');
  await page.locator('[data-kanal-yangi]').click();
  await page.locator('[data-kanal-formasi] input[name="nom"]').fill('Birinchi');
  await page.locator('[data-kanal-saqla]').click();
  await page.locator('[data-kanal="Birinchi"] [data-kanal-tahrir]').click();
  await page.locator('[data-kanal-formasi] input[name="nom"]').fill('Bu sahifaniki');
  await page.close({ runBeforeUnload: true });
  // Another writer renames the same channel before any page of the program opens again.
  const file = path.join(program.dataDir, 'kanallar.json');
  const doc = await readJson(file);
  doc.kanallar[0].nom = 'Boshqa yozuvchiniki';
  await writeFile(file, JSON.stringify(doc, null, 2));
  const next = await context.newPage();
  await next.setViewportSize({ width: 1366, height: 768 });
  await openLibrary(next, program.manzil, 'kanallar');
  await expect(next.locator('[data-kanal-formasi] input[name="nom"]')).toHaveValue('Bu sahifaniki');
  await expect(next.locator('[data-kanal-formasi] [data-saqlanmagan]')).toHaveText(unsaved);
  expect(await channelNames(file)).toEqual(['Boshqa yozuvchiniki']);
  await expect(next.locator('[data-qoralama]')).toHaveCount(0);
});

// Tab A edits and goes at once; tab B, open all along, takes A's draft as A goes, then changes the same
// field and its write lands; the next page never lays A's older value over B's.
const draftsLeft = (p: Page) => p.evaluate((prefix) => Object.keys(localStorage).filter((k) => k.startsWith(prefix)).length, 'lumivar.qoralama.');

/** Opens the program in a new tab of the context, with its start done (drafts left handed over). */
async function newTab(context: BrowserContext, manzil: string): Promise<Page> {
  const p = await context.newPage();
  await p.goto(manzil);
  await expect(p.locator('[data-ilova="lumivar"]')).toBeVisible();
  return p;
}

interface TwoTabCase {
  nom: string;
  papka: (program: Lumivar) => Promise<string>;
  /** Opens the screen in a page showing the program's start. */
  open: (p: Page, papka: string) => Promise<void>;
  edit: (p: Page, value: string) => Promise<void>;
  shown: (p: Page) => ReturnType<Page['locator']>;
  stored: (papka: string) => Promise<unknown>;
  a: string;
  b: string;
}

const quizField = (p: Page) => p.locator('[data-quiz-studio] [data-savol="Q01"] [data-savol-matn]');
const sizeField = (p: Page) => p.locator('[data-olcham-studio] [data-obyekt="O02"] [data-nom]');
const topicField = (p: Page) => p.locator('[data-ssenariy-ekran] [data-ss-mavzu]');

const twoTabCases: TwoTabCase[] = [
  {
    nom: "the quiz studio's question",
    papka: async (program) => {
      const papka = path.join(program.home, 'Loyihalar', 'Koinot quiz');
      await writeQuizProject(papka, 'Koinot quiz', koinotQuiz());
      return papka;
    },
    open: (p, papka) => p.locator(`[data-songgi="${papka}"]`).click(),
    edit: (p, v) => quizField(p).fill(v),
    shown: quizField,
    stored: async (papka) => (await readJson(path.join(papka, 'aqlli', 'quiz.json'))).savollar[0].savol,
    a: 'A eski matn 🌙',
    b: 'B yangiroq matn 🪐',
  },
  {
    nom: "the size studio's name",
    papka: async (program) => {
      const papka = path.join(program.home, 'Loyihalar', 'Hayvonlar');
      await writeSizeProject(papka);
      return papka;
    },
    open: (p, papka) => p.locator(`[data-songgi="${papka}"]`).click(),
    edit: (p, v) => sizeField(p).fill(v),
    shown: sizeField,
    stored: async (papka) => ((await readJson(path.join(papka, 'aqlli', 'olcham.json'))).obyektlar as { id: string; nom: string }[]).find((o) => o.id === 'O02')?.nom,
    a: 'Fil A',
    b: 'Sher B',
  },
  {
    nom: "the script screen's topic",
    papka: async (program) => {
      const papka = path.join(program.home, 'Loyihalar', 'Tarix');
      await mkdir(papka, { recursive: true });
      const tracks = [track('y-matn', 'matn', 'Yozuv'), track('y-video', 'video', 'Video'), track('y-ovoz', 'ovoz', 'Ovoz')];
      await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(projectDoc('Tarix', { yolaklar: tracks, keyingiId: 1 })));
      return papka;
    },
    open: async (p, papka) => {
      await p.locator(`[data-songgi="${papka}"]`).click();
      await p.locator(`[data-ochilgan-loyiha="${papka}"] [data-qadam-och="ssenariy"]`).click();
      await expect(topicField(p)).toBeVisible();
    },
    edit: (p, v) => topicField(p).fill(v),
    shown: topicField,
    stored: async (papka) => (await readJson(path.join(papka, 'ssenariy', 'ish.json')).catch(() => ({}))).mavzu,
    a: 'Registon tarixi va madrasalar',
    b: 'Xiva tarixi',
  },
];

for (const c of twoTabCases) {
  test(`${c.nom} typed in a tab that closed at once is taken by the open tab, and never laid over that tab's newer change`, async ({ lumivar: program, page, context }) => {
    const papka = await c.papka(program);
    expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: path.basename(papka), ochilgan: '' }] } })).status).toBe(200);
    await openReturning(page, program.manzil, { 'zentovira:rejim': 'toliq' });
    const b = await newTab(context, program.manzil);
    await c.open(page, papka);
    await c.open(b, papka);
    await c.edit(page, c.a);
    await page.close({ runBeforeUnload: true });
    // The open tab takes the closed tab's draft as it goes.
    await expect.poll(() => draftsLeft(b)).toBe(0);
    await c.edit(b, c.b);
    await c.shown(b).blur();
    await expect.poll(() => c.stored(papka)).toBe(c.b);
    const next = await newTab(context, program.manzil);
    expect(await c.stored(papka)).toBe(c.b);
    await c.open(next, papka);
    await expect(c.shown(next)).toHaveValue(c.b);
    expect(await c.stored(papka)).toBe(c.b);
  });
}

test("a channel picked on a large project's card in a tab that closed at once is taken by the open tab, and never laid over that tab's newer pick", async ({ lumivar, page, context }) => {
  test.setTimeout(120_000);
  const kanallar = [
    { id: 'k-ilm', nom: 'Ilm kanali', til: 'uz' },
    { id: 'k-tarix', nom: 'Tarix kanali', til: 'uz' },
  ];
  expect((await lumivar.invoke('kanallar_yoz', { malumot: { versiya: 4, kanallar } })).status).toBe(200);
  const papka = path.join(lumivar.home, 'Loyihalar', 'Katta');
  await mkdir(papka, { recursive: true });
  const doc = projectDoc('Katta', { yolaklar: [track('y-video', 'video', 'Video')] });
  padded(2048)(doc as Record<string, unknown>);
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(doc));
  const kanalId = async () => (await readJson(path.join(papka, 'loyiha.json'))).kanalId;
  await openProject(lumivar, page, papka, 'Katta');
  const b = await newTab(context, lumivar.manzil);
  await b.locator(`[data-songgi="${papka}"]`).click();
  const card = (p: Page) => p.locator(`[data-ochilgan-loyiha="${papka}"] [data-kanal-tanla]`);
  await expect(card(page).locator('option[value="k-ilm"]')).toHaveCount(1);
  await expect(card(b).locator('option[value="k-tarix"]')).toHaveCount(1);
  await card(page).selectOption('k-ilm');
  await page.close({ runBeforeUnload: true });
  await expect.poll(() => draftsLeft(b), { timeout: 15_000 }).toBe(0);
  await card(b).selectOption('k-tarix');
  await expect.poll(kanalId, { timeout: 10_000 }).toBe('k-tarix');
  const next = await newTab(context, lumivar.manzil);
  expect(await kanalId()).toBe('k-tarix');
  await next.locator(`[data-songgi="${papka}"]`).click();
  await expect(card(next)).toHaveValue('k-tarix');
  expect(await kanalId()).toBe('k-tarix');
});

test("the images step's method chosen in a tab that closed at once is taken by the open tab, and never laid over that tab's newer choice", async ({ lumivar, page, context }) => {
  const papka = path.join(lumivar.home, 'Loyihalar', 'Rasmlar');
  await mkdir(papka, { recursive: true });
  const doc = projectDoc('Rasmlar', { yolaklar: [track('y-video', 'video', 'Video')], sahnalar: [stillScene('S001'), stillScene('S002')] });
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(doc));
  await writeFile(path.join(papka, 'promptlar.txt'), 'S001: a calm bedroom at night\nS002: a quiet street\n');
  const method = async () => (await readIfAny(path.join(papka, 'aqlli', 'rasm-ekran.json')))?.yol;
  const open = async (p: Page) => {
    await p.locator(`[data-songgi="${papka}"]`).click();
    await p.locator(`[data-ochilgan-loyiha="${papka}"] [data-qadam-och="rasmlar"]`).click();
    await expect(p.locator('[data-re-usul="oz"]')).toBeEnabled();
    await expect(p.locator('[data-re-usul="flow"]')).toBeEnabled();
  };
  await openProject(lumivar, page, papka, 'Rasmlar');
  const b = await newTab(context, lumivar.manzil);
  await page.locator(`[data-ochilgan-loyiha="${papka}"] [data-qadam-och="rasmlar"]`).click();
  await expect(page.locator('[data-re-usul="oz"]')).toBeEnabled();
  await open(b);
  await page.locator('[data-re-usul="oz"]').click();
  await page.close({ runBeforeUnload: true });
  await expect.poll(() => draftsLeft(b)).toBe(0);
  await b.locator('[data-re-usul="flow"]').click();
  await expect.poll(method).toBe('flow');
  const next = await newTab(context, lumivar.manzil);
  expect(await method()).toBe('flow');
  await open(next);
  await expect(next.locator('[data-re-usul="flow"]')).toHaveAttribute('aria-checked', 'true');
  expect(await method()).toBe('flow');
});
