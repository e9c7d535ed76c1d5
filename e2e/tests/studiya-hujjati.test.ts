// The quiz and size studios store what their screens show: a reorder and a sort are kept after
// reopening, an edit made in one page beside another page's edit of the same item keeps both, a
// space or a line break typed before the studio's save stays in its field, and a field takes no more
// than its document keeps: what does not fit is refused, and what it holds is never dropped.
import type { BrowserContext, Locator, Page } from '@playwright/test';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, test, type Lumivar } from './lumivar';
import { projectDoc, track } from './loyihaHujjati';
import { openReturning, quietServices } from './qobiq-sahifa';
import { koinotQuiz, koinotSavollari, writeQuizProject } from './quizLoyiha';

test.use({ lumivarOptions: quietServices });

const sizeObjects = [
  { id: 'O01', nom: 'Jirafa', olcham: 5.5, tasdiq: true },
  { id: 'O02', nom: 'Chumoli', olcham: 0.005, tasdiq: true },
  { id: 'O03', nom: 'Mushuk', olcham: 0.25, tasdiq: true },
];

async function writeSizeProject(papka: string): Promise<void> {
  await mkdir(path.join(papka, 'aqlli'), { recursive: true });
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify(projectDoc('Hayvonlar', { yolaklar: [track('y-video', 'video', 'Video')] })));
  const doc = { versiya: 1, mavzu: 'Hayvonlar', sozlama: { tur: 'hayvon', til: 'uz', soni: 10 }, obyektlar: sizeObjects, keyingi: 4 };
  await writeFile(path.join(papka, 'aqlli', 'olcham.json'), JSON.stringify(doc, null, 2));
}

/** Makes the project the program's recent one and opens it in the page. */
async function openProject(program: Lumivar, page: Page, papka: string, nom: string): Promise<void> {
  expect((await program.invoke('songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: papka, nom, ochilgan: '' }] } })).status).toBe(200);
  await openReturning(page, program.manzil, { 'zentovira:rejim': 'toliq' });
  await page.locator(`[data-songgi="${papka}"]`).click();
}

/** Writes the size project and opens it in `page` and in a second page of the same context. */
async function openSizeProjectInTwoPages(program: Lumivar, page: Page, context: BrowserContext): Promise<{ papka: string; other: Page }> {
  const papka = path.join(program.home, 'Loyihalar', 'Hayvonlar');
  await writeSizeProject(papka);
  await openProject(program, page, papka, 'Hayvonlar');
  const other = await context.newPage();
  await other.goto(program.manzil);
  await other.locator(`[data-songgi="${papka}"]`).click();
  return { papka, other };
}

/** A field filled to `n` characters, «Saturn» first and `end` last. */
const saturn = (n: number, end = '!') => `Saturn${'a'.repeat(n - 6 - [...end].length)}${end}`;

/** An edit made with the caret after «Saturn»: the field's text before it, what is typed or pasted, and what the field then holds with the caret where. */
interface FullFieldEdit {
  start: (limit: number) => string;
  type?: string;
  paste?: string;
  want: (limit: number) => string;
  caret: number;
}

const fullFieldEdits = {
  typedInFull: { start: saturn, type: 'lar', want: saturn, caret: 6 },
  pastedInFull: { start: saturn, paste: 'lar', want: saturn, caret: 6 },
  pastedInOneShort: { start: (n) => saturn(n - 1), paste: 'lar', want: (n) => `Saturnl${saturn(n - 1).slice(6)}`, caret: 7 },
  typedInFullEndingInEmoji: { start: (n) => saturn(n, '🪐'), type: 'l', want: (n) => saturn(n, '🪐'), caret: 6 },
  emojiPastedInOneShort: { start: (n) => saturn(n - 1, '🪐'), paste: '🐜x', want: (n) => `Saturn🐜${saturn(n - 1, '🪐').slice(6)}`, caret: 8 },
} satisfies Record<string, FullFieldEdit>;

/** Fills the field, puts the caret after «Saturn», makes the edit and checks the field's text and caret. */
async function editFullField(field: Locator, edit: FullFieldEdit, limit: number): Promise<void> {
  await field.fill(edit.start(limit));
  await field.evaluate((el: HTMLInputElement) => el.setSelectionRange(6, 6));
  if (edit.type !== undefined) await field.pressSequentially(edit.type);
  if (edit.paste !== undefined) {
    await field.page().evaluate((matn) => navigator.clipboard.writeText(matn), edit.paste);
    await field.press('ControlOrMeta+V');
  }
  await expect(field).toHaveValue(edit.want(limit));
  expect(await field.evaluate((el: HTMLInputElement) => [el.selectionStart, el.selectionEnd])).toEqual([edit.caret, edit.caret]);
}

async function storedIds(file: string, list: string): Promise<string[]> {
  const doc = JSON.parse(await readFile(file, 'utf8')) as Record<string, { id: string }[]>;
  return doc[list]!.map((x) => x.id);
}

test('a question moved up is stored and its order kept after reopening', async ({ lumivar: program, page }) => {
  const papka = path.join(program.home, 'Loyihalar', 'Koinot quiz');
  const q3 = { ...koinotSavollari[1]!, id: 'Q03', savol: 'Eng kichik sayyora qaysi?', variantlar: ['Merkuriy', 'Mars', 'Venera', 'Yer'] };
  await writeQuizProject(papka, 'Koinot quiz', koinotQuiz({ savollar: [...koinotSavollari, q3], keyingi: 4 }));
  await openProject(program, page, papka, 'Koinot quiz');
  const studio = page.locator('[data-quiz-studio]');
  await studio.locator('[data-savol="Q03"]').getByRole('button', { name: '↑', exact: true }).click();
  await expect.poll(() => studio.locator('[data-savol]').evaluateAll((els) => els.map((e) => e.getAttribute('data-savol')))).toEqual(['Q01', 'Q03', 'Q02']);
  const file = path.join(papka, 'aqlli', 'quiz.json');
  await expect.poll(() => storedIds(file, 'savollar')).toEqual(['Q01', 'Q03', 'Q02']);

  await page.reload();
  await page.locator(`[data-songgi="${papka}"]`).click();
  await expect.poll(() => studio.locator('[data-savol]').evaluateAll((els) => els.map((e) => e.getAttribute('data-savol')))).toEqual(['Q01', 'Q03', 'Q02']);
});

test('a sorted size list is stored and its order kept after reopening', async ({ lumivar: program, page }) => {
  const papka = path.join(program.home, 'Loyihalar', 'Hayvonlar');
  await writeSizeProject(papka);
  await openProject(program, page, papka, 'Hayvonlar');
  const studio = page.locator('[data-olcham-studio]');
  await expect(studio.locator('[data-obyekt]')).toHaveCount(3);
  await studio.locator('[data-tartibla]').click();
  const order = () => studio.locator('[data-obyekt]').evaluateAll((els) => els.map((e) => e.getAttribute('data-obyekt')));
  await expect.poll(order).toEqual(['O02', 'O03', 'O01']);
  const file = path.join(papka, 'aqlli', 'olcham.json');
  await expect.poll(() => storedIds(file, 'obyektlar')).toEqual(['O02', 'O03', 'O01']);

  await page.reload();
  await page.locator(`[data-songgi="${papka}"]`).click();
  await expect(studio.locator('[data-obyekt]')).toHaveCount(3);
  await expect.poll(order).toEqual(['O02', 'O03', 'O01']);
});

test("an object renamed in one page and resized in another keeps both, and each page shows the other's edit", async ({ lumivar: program, page, context }) => {
  const { papka, other } = await openSizeProjectInTwoPages(program, page, context);
  const a = page.locator('[data-olcham-studio] [data-obyekt="O02"]');
  const b = other.locator('[data-olcham-studio] [data-obyekt="O02"]');
  await expect(a.locator('[data-nom]')).toHaveValue('Chumoli');
  await expect(b.locator('[data-nom]')).toHaveValue('Chumoli');

  const file = path.join(papka, 'aqlli', 'olcham.json');
  const stored = async () => (JSON.parse(await readFile(file, 'utf8')) as { obyektlar: { id: string; nom: string; olcham: number }[] }).obyektlar.find((o) => o.id === 'O02');
  await b.locator('[data-nom]').fill('Qizil chumoli');
  await expect.poll(async () => (await stored())?.nom).toBe('Qizil chumoli');
  // The first page follows the write.
  await expect(a.locator('[data-nom]')).toHaveValue('Qizil chumoli');

  await a.locator('[data-birlik]').selectOption('sm');
  await a.locator('[data-olcham]').fill('30');
  await a.locator('[data-olcham]').blur();
  await expect.poll(async () => JSON.stringify(await stored())).toContain('"olcham":0.3');
  expect((await stored())?.nom).toBe('Qizil chumoli');
  await expect(b.locator('[data-nom]')).toHaveValue('Qizil chumoli');
  // The other page shows the stored size in the unit it shows that object in: 300 mm.
  await expect(b.locator('[data-birlik]')).toHaveValue('mm');
  await expect(b.locator('[data-olcham]')).toHaveValue('300');
});

test("a space and a line break typed before the size studio's save stay in their fields, beside another page's rename", async ({ lumivar: program, page, context }) => {
  const { papka, other } = await openSizeProjectInTwoPages(program, page, context);
  const a = page.locator('[data-olcham-studio] [data-obyekt="O02"]');
  const file = path.join(papka, 'aqlli', 'olcham.json');
  const stored = async (id: string) => (JSON.parse(await readFile(file, 'utf8')) as { obyektlar: { id: string; nom: string; izoh?: string }[] }).obyektlar.find((o) => o.id === id)!;

  await a.locator('[data-nom]').fill('');
  await a.locator('[data-nom]').pressSequentially('Qora ');
  await a.locator('[data-izoh]').pressSequentially('Birinchi qator');
  await a.locator('[data-izoh]').press('Enter');
  // The pause: the studio saves what was typed.
  await expect.poll(async () => { const o = await stored('O02'); return [o.nom.trim(), (o.izoh ?? '').trim()]; }).toEqual(['Qora', 'Birinchi qator']);
  // Another page renames another object; once this page shows that, it has heard its own save too.
  await other.locator('[data-olcham-studio] [data-obyekt="O03"] [data-nom]').fill('Katta mushuk');
  await expect(page.locator('[data-olcham-studio] [data-obyekt="O03"] [data-nom]')).toHaveValue('Katta mushuk');
  await expect(a.locator('[data-nom]')).toHaveValue('Qora ');
  await expect(a.locator('[data-izoh]')).toHaveValue('Birinchi qator\n');

  await a.locator('[data-nom]').press('End');
  await a.locator('[data-nom]').pressSequentially('chumoli 🐜');
  await a.locator('[data-izoh]').press('End');
  await a.locator('[data-izoh]').pressSequentially('ikkinchi');
  await expect(a.locator('[data-nom]')).toHaveValue('Qora chumoli 🐜');
  await expect(a.locator('[data-izoh]')).toHaveValue('Birinchi qator\nikkinchi');
  await expect.poll(async () => { const o = await stored('O02'); return [o.nom, o.izoh]; }).toEqual(['Qora chumoli 🐜', 'Birinchi qator\nikkinchi']);
  expect((await stored('O03')).nom).toBe('Katta mushuk');
  await expect(other.locator('[data-olcham-studio] [data-obyekt="O02"] [data-nom]')).toHaveValue('Qora chumoli 🐜');
});

test('the quiz hook keeps a space typed before it is left, and every quiz field takes no more than its stored limit, an emoji at the end whole', async ({ lumivar: program, page }) => {
  const papka = path.join(program.home, 'Loyihalar', 'Koinot quiz');
  await writeQuizProject(papka, 'Koinot quiz', koinotQuiz());
  await openProject(program, page, papka, 'Koinot quiz');
  const studio = page.locator('[data-quiz-studio]');
  const file = path.join(papka, 'aqlli', 'quiz.json');
  const stored = async () => JSON.parse(await readFile(file, 'utf8')) as { hook: string; savollar: { savol: string; variantlar: string[]; izoh: string; rasm: string }[] };

  const hook = studio.locator('[data-hook]');
  await hook.fill('');
  await hook.pressSequentially('Qaysi ');
  // Elsewhere, and back: the hook is stored trimmed, and the field keeps the space.
  await studio.locator('[data-savol="Q01"] [data-izoh]').click();
  await expect.poll(async () => (await stored()).hook).toBe('Qaysi');
  await expect(hook).toHaveValue('Qaysi ');
  await hook.click();
  await hook.press('End');
  await hook.pressSequentially('sayyora qizil?');
  await studio.locator('[data-savol="Q01"] [data-izoh]').click();
  await expect.poll(async () => (await stored()).hook).toBe('Qaysi sayyora qizil?');

  // Each field filled up to its limit with an emoji last, then two more letters typed.
  const q1 = studio.locator('[data-savol="Q01"]');
  await q1.locator('.qz-rasm summary').click();
  const atLimit = (n: number) => `${'a'.repeat(n - 1)}🪐`;
  const fields = [
    { field: hook, limit: 120, value: (d: Awaited<ReturnType<typeof stored>>) => d.hook },
    { field: q1.locator('[data-savol-matn]'), limit: 700, value: (d: Awaited<ReturnType<typeof stored>>) => d.savollar[0]!.savol },
    { field: q1.locator('[data-variant="1"]'), limit: 120, value: (d: Awaited<ReturnType<typeof stored>>) => d.savollar[0]!.variantlar[1] },
    { field: q1.locator('[data-izoh]'), limit: 400, value: (d: Awaited<ReturnType<typeof stored>>) => d.savollar[0]!.izoh },
    { field: q1.locator('[data-rasm-tavsif]'), limit: 500, value: (d: Awaited<ReturnType<typeof stored>>) => d.savollar[0]!.rasm },
  ];
  for (const { field, limit } of fields) {
    await field.fill(atLimit(limit));
    await field.press('End');
    await field.pressSequentially('bc');
    await expect(field).toHaveValue(atLimit(limit));
  }
  await studio.locator('[data-savol="Q02"] [data-izoh]').click();
  await expect.poll(async () => { const d = await stored(); return fields.map((f) => f.value(d)); }).toEqual(fields.map((f) => atLimit(f.limit)));

  // Reopened, every field shows what it showed.
  await page.reload();
  await page.locator(`[data-songgi="${papka}"]`).click();
  await q1.locator('.qz-rasm summary').click();
  for (const { field, limit } of fields) await expect(field).toHaveValue(atLimit(limit));
});

test('a full quiz field refuses what does not fit and keeps what it holds: a middle insert, a paste and an emoji at the end', async ({ lumivar: program, page }) => {
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  const papka = path.join(program.home, 'Loyihalar', 'Koinot quiz');
  await writeQuizProject(papka, 'Koinot quiz', koinotQuiz());
  await openProject(program, page, papka, 'Koinot quiz');
  const studio = page.locator('[data-quiz-studio]');
  const file = path.join(papka, 'aqlli', 'quiz.json');
  type Stored = { hook: string; savollar: { savol: string; variantlar: string[]; izoh: string; rasm: string }[] };
  const stored = async () => JSON.parse(await readFile(file, 'utf8')) as Stored;

  const q1 = studio.locator('[data-savol="Q01"]');
  await q1.locator('.qz-rasm summary').click();
  const rows = [
    { field: q1.locator('[data-variant="1"]'), limit: 120, edit: fullFieldEdits.typedInFull, value: (d: Stored) => d.savollar[0]!.variantlar[1] },
    { field: q1.locator('[data-savol-matn]'), limit: 700, edit: fullFieldEdits.pastedInFull, value: (d: Stored) => d.savollar[0]!.savol },
    { field: studio.locator('[data-hook]'), limit: 120, edit: fullFieldEdits.pastedInOneShort, value: (d: Stored) => d.hook },
    { field: q1.locator('[data-izoh]'), limit: 400, edit: fullFieldEdits.typedInFullEndingInEmoji, value: (d: Stored) => d.savollar[0]!.izoh },
    { field: q1.locator('[data-rasm-tavsif]'), limit: 500, edit: fullFieldEdits.emojiPastedInOneShort, value: (d: Stored) => d.savollar[0]!.rasm },
  ];
  for (const { field, limit, edit } of rows) await editFullField(field, edit, limit);
  await studio.locator('[data-savol="Q02"] [data-izoh]').click();
  await expect.poll(async () => { const d = await stored(); return rows.map((r) => r.value(d)); }).toEqual(rows.map((r) => r.edit.want(r.limit)));

  await page.reload();
  await page.locator(`[data-songgi="${papka}"]`).click();
  await q1.locator('.qz-rasm summary').click();
  for (const { field, limit, edit } of rows) await expect(field).toHaveValue(edit.want(limit));
});

test('a full size studio field refuses what does not fit and keeps what it holds: a middle insert, a paste and an emoji at the end', async ({ lumivar: program, page }) => {
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  const papka = path.join(program.home, 'Loyihalar', 'Hayvonlar');
  await writeSizeProject(papka);
  await openProject(program, page, papka, 'Hayvonlar');
  const file = path.join(papka, 'aqlli', 'olcham.json');
  type Stored = { obyektlar: { id: string; nom: string; izoh?: string; rasm?: string }[] };
  const stored = async () => JSON.parse(await readFile(file, 'utf8')) as Stored;
  const object = (d: Stored, id: string) => d.obyektlar.find((o) => o.id === id)!;

  const row = (id: string) => page.locator(`[data-olcham-studio] [data-obyekt="${id}"]`);
  const openPictures = async () => {
    for (const id of ['O01', 'O02']) await row(id).locator('.qz-rasm summary').click();
  };
  await openPictures();
  const rows = [
    { field: row('O01').locator('[data-nom]'), limit: 80, edit: fullFieldEdits.typedInFull, value: (d: Stored) => object(d, 'O01').nom },
    { field: row('O01').locator('[data-izoh]'), limit: 300, edit: fullFieldEdits.pastedInFull, value: (d: Stored) => object(d, 'O01').izoh },
    { field: row('O01').locator('[data-rasm]'), limit: 500, edit: fullFieldEdits.pastedInOneShort, value: (d: Stored) => object(d, 'O01').rasm },
    { field: row('O02').locator('[data-nom]'), limit: 80, edit: fullFieldEdits.typedInFullEndingInEmoji, value: (d: Stored) => object(d, 'O02').nom },
    { field: row('O02').locator('[data-izoh]'), limit: 300, edit: fullFieldEdits.emojiPastedInOneShort, value: (d: Stored) => object(d, 'O02').izoh },
  ];
  for (const { field, limit, edit } of rows) await editFullField(field, edit, limit);
  // The pause: the studio saves what the fields hold.
  await expect.poll(async () => { const d = await stored(); return rows.map((r) => r.value(d)); }).toEqual(rows.map((r) => r.edit.want(r.limit)));

  await page.reload();
  await page.locator(`[data-songgi="${papka}"]`).click();
  await openPictures();
  for (const { field, limit, edit } of rows) await expect(field).toHaveValue(edit.want(limit));
});
