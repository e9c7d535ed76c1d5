// Two pages of the program on one project on the magnetic main track. One editor holds the project
// at a time: the other shows it read-only and takes the hold over before it edits (the holder writes
// what it has first). Their edits end as the operations they were, in the order they were made, on
// every track; an editor's history starts at the stored project when it takes the hold, so its undo
// takes out only its own operations since then.
import type { Page } from '@playwright/test';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, test, type Lumivar } from './lumivar';
import { openSample } from './montajOch';
import { openReturning, quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

type Stored = { yolaklar: { id: string; tur: string }[]; kliplar: { id: string; yolakId: string; turi: string; boshlanish: number; davomiylik: number; matn?: string }[] };

const stored = async (papka: string): Promise<Stored> => JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8'));

/** Every clip stored, as "id@start" in seconds, sorted by start. */
async function track(papka: string): Promise<string[]> {
  return (await stored(papka)).kliplar.sort((a, b) => a.boshlanish - b.boshlanish).map((k) => `${k.id}@${k.boshlanish / 1000}`);
}

/** Scenes of 15 s on the main track (null: a 15 s hole), and further clips. */
async function openTwo(lumivar: Lumivar, page: Page, sahnalar: (string | null)[], boshqa: Record<string, unknown>[] = []): Promise<{ papka: string; b: Page }> {
  const papka = await openSample(lumivar, page, 'qorongi', (l) => {
    l.magnit = true;
    l.kliplar = [
      ...sahnalar.flatMap((sahnaId, i) =>
        sahnaId === null ? [] : [{ id: `k${Number(sahnaId.slice(1))}`, yolakId: 'y-video', turi: 'rasm', boshlanish: i * 15000, davomiylik: 15000, manba: { tur: 'sahna', sahnaId } }],
      ),
      ...boshqa,
    ];
    l.keyingiId = 10;
  });
  return { papka, b: await openSecond(lumivar, page, papka) };
}

/** The page takes the hold over with «Shu yerda tahrirlash» and edits from then on. */
async function takeOver(p: Page): Promise<void> {
  await p.bringToFront();
  await expect(p.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'korish', { timeout: 15_000 });
  await p.locator('[data-tutish-ol]').click();
  await expect(p.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'tutadi', { timeout: 15_000 });
}

/** Waits past the autosave, so that a write the page would make has landed. */
const pastAutosave = (p: Page) => p.waitForTimeout(1500);

/** A second page of the program with the project open in its editor. */
async function openSecond(lumivar: Lumivar, page: Page, papka: string): Promise<Page> {
  const b = await page.context().newPage();
  await openReturning(b, lumivar.manzil);
  await b.locator(`[data-songgi="${papka}"]`).click();
  await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(b.locator('[data-montaj]')).toBeVisible();
  return b;
}

async function press(p: Page, klip: string, key: string): Promise<void> {
  await p.bringToFront();
  await p.locator(`[data-klip="${klip}"]`).click();
  await p.keyboard.press(key);
}

test('a stored hole stays through a Shift+Delete in each page and the second one\'s undo', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', null, 'S002', 'S003', 'S004']);
  await press(page, 'k3', 'Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k2@30', 'k4@45']);
  await expect(b.locator('[data-klip="k3"]')).toHaveCount(0);
  await takeOver(b);
  await press(b, 'k2', 'Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k4@30']);

  // B's undo takes out its own Shift+Delete only; the first page shows what is stored.
  await b.keyboard.press('Control+z');
  const undone = ['k1@0', 'k2@30', 'k4@45'];
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(undone);
  await b.keyboard.press('Control+y');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k4@30']);
  await b.keyboard.press('Control+z');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(undone);
  await b.keyboard.press('Control+z');
  await pastAutosave(b);
  expect(await track(papka)).toEqual(undone);
  await expect(page.locator('[data-klip="k2"]')).toHaveCount(1, { timeout: 10_000 });
  await b.close();
});

test('the first page\'s own plain-Delete hole stays through two Shift+Deletes and a take-over back', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002', 'S003', 'S004']);
  await press(page, 'k1', 'Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k2@15', 'k3@30', 'k4@45']);
  await press(page, 'k3', 'Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k2@15', 'k4@30']);
  await expect(b.locator('[data-klip="k3"]')).toHaveCount(0);
  await takeOver(b);
  await press(b, 'k2', 'Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k4@15']);

  // The first page takes the hold back: its history starts at the stored project, its undo takes back nothing.
  await takeOver(page);
  await expect(page.locator('[data-klip="k2"]')).toHaveCount(0);
  await expect(page.locator('[data-qaytar]')).toBeDisabled();
  await page.keyboard.press('Control+z');
  await pastAutosave(page);
  expect(await track(papka)).toEqual(['k4@15']);
  await b.close();
});

test('a plain Delete, then a take-over 300 ms later and a Shift+Delete keep the user\'s hole, and the undo keeps the order', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002', 'S003', 'S004']);
  await b.bringToFront();
  await b.locator('[data-klip="k1"]').click();
  await press(page, 'k3', 'Delete');
  // Taken over before the Delete's autosave: the holder writes it first.
  await page.waitForTimeout(300);
  await takeOver(b);
  await b.locator('[data-klip="k1"]').click();
  await b.keyboard.press('Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k2@0', 'k4@30']);

  await b.keyboard.press('Control+z');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k2@15', 'k4@45']);
  await expect(page.locator('[data-klip="k1"]')).toHaveCount(1, { timeout: 10_000 });
  await b.close();
});

test('a caption on a text track moves with two pages\' ripples and back by the second one\'s undo', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const izoh = { id: 'k9', yolakId: 'y-matn', turi: 'matn', boshlanish: 50000, davomiylik: 3000, matn: 'Izoh', element: 'oddiy' };
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002', 'S003', 'S004'], [izoh]);
  await press(page, 'k2', 'Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k3@15', 'k4@30', 'k9@35']);
  await expect(b.locator('[data-klip="k2"]')).toHaveCount(0);
  await takeOver(b);
  await press(b, 'k1', 'Shift+Delete');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k3@0', 'k4@15', 'k9@20']);

  await b.keyboard.press('Control+z');
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k1@0', 'k3@15', 'k4@30', 'k9@35']);
  await expect(page.locator('[data-klip="k1"]')).toHaveCount(1, { timeout: 10_000 });
  await b.close();
});

test('two texts added at one playhead in two pages end on two lanes', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002']);
  await page.bringToFront();
  await page.keyboard.press('t');
  await takeOver(b);
  await b.keyboard.press('t');
  const texts = async () => (await stored(papka)).kliplar.filter((k) => k.turi === 'matn');
  await expect.poll(async () => (await texts()).length, { timeout: 10_000 }).toBe(2);
  const [x, y] = await texts();
  expect(x.boshlanish).toBe(y.boshlanish);
  expect(x.yolakId).not.toBe(y.yolakId);
  // Each page shows both, one above the other.
  for (const p of [page, b]) {
    await p.bringToFront();
    await expect(p.locator(`[data-klip="${x.id}"]`)).toHaveCount(1);
    await expect(p.locator(`[data-klip="${y.id}"]`)).toHaveCount(1);
    const [bx, by] = [await p.locator(`[data-klip="${x.id}"]`).boundingBox(), await p.locator(`[data-klip="${y.id}"]`).boundingBox()];
    expect(bx!.y).not.toBe(by!.y);
  }
  await b.close();
});

/** Every clip stored, as "id@start-end" in seconds, sorted by start. */
async function spans(papka: string): Promise<string[]> {
  return (await stored(papka)).kliplar.sort((a, b) => a.boshlanish - b.boshlanish).map((k) => `${k.id}@${k.boshlanish / 1000}-${(k.boshlanish + k.davomiylik) / 1000}`);
}

/** The clips a page shows, as `spans` gives them: their place on its timeline at its zoom (pixels per second from the clips' widths and the lengths they are titled with). */
async function shown(p: Page): Promise<string[]> {
  const kliplar = await p.locator('[data-klip]').evaluateAll((es) =>
    es.map((e) => {
      const s = (e as HTMLElement).style;
      return { id: e.getAttribute('data-klip') ?? '', chap: parseFloat(s.left), eni: parseFloat(s.width), soniya: parseFloat((e.getAttribute('title') ?? '').split(' · ').pop() ?? '') };
    }),
  );
  const zoom = kliplar.reduce((a, k) => a + k.eni, 0) / kliplar.reduce((a, k) => a + k.soniya, 0);
  const s = (px: number) => Math.round((px / zoom) * 10) / 10;
  return kliplar.sort((a, b) => a.chap - b.chap).map((k) => `${k.id}@${s(k.chap)}-${s(k.chap + k.eni)}`);
}

/** Waits for the stored clips to be `want` and for both pages to show them. */
async function settled(papka: string, pages: Page[], want: string[]): Promise<void> {
  await expect.poll(() => spans(papka), { timeout: 15_000 }).toEqual(want);
  for (const p of pages) await expect.poll(() => shown(p), { timeout: 15_000 }).toEqual(want);
}

/** Waits for one clip more than `before` to be stored and gives its id. */
async function addedClip(papka: string, before: readonly string[]): Promise<string> {
  const yangi = async () => (await stored(papka)).kliplar.map((k) => k.id).filter((id) => !before.includes(id));
  await expect.poll(async () => (await yangi()).length, { timeout: 15_000 }).toBe(1);
  return (await yangi())[0];
}

async function playheadAt(p: Page, soniya: number): Promise<void> {
  await p.keyboard.press('Home');
  for (let i = 0; i < soniya; i++) await p.keyboard.press('Shift+ArrowRight');
  await expect(p.locator('[data-pleyhed-vaqt]')).toHaveText(`${Math.floor(soniya / 60)}:${String(soniya % 60).padStart(2, '0')}`);
}

/** An edit of B's: `tayyor` selects (and puts the playhead), `qil` makes the edit; `yangi` when it adds a clip. */
interface BEdit {
  tayyor: (p: Page) => Promise<void>;
  qil: (p: Page) => Promise<void>;
  yangi: boolean;
}

const select = async (p: Page, klip: string) => {
  await p.bringToFront();
  await p.locator(`[data-klip="${klip}"]`).click();
};

/** The key pressed in the page brought to the front. */
const key = (k: string) => async (p: Page) => {
  await p.bringToFront();
  await p.keyboard.press(k);
};

const edits = {
  /** A length typed into the inspector's «Davomiylik» and committed by Enter. */
  uzunlik: (klip: string, soniya: number): BEdit => ({
    tayyor: (p) => select(p, klip),
    qil: async (p) => {
      await p.bringToFront();
      const maydon = p.locator('[data-son="davomiylik"]');
      await maydon.fill(String(soniya));
      await maydon.press('Enter');
    },
    yangi: false,
  }),
  ikkila: (klip: string): BEdit => ({ tayyor: (p) => select(p, klip), qil: key('Control+d'), yangi: true }),
  /** S with the playhead `ichida` s into the clip starting at `bosh` s. */
  bol: (klip: string, bosh: number, ichida: number): BEdit => ({
    tayyor: async (p) => {
      await select(p, klip);
      await playheadAt(p, bosh + ichida);
    },
    qil: key('s'),
    yangi: true,
  }),
  /** Ctrl+C of the clip, the playhead at `soniya`, Ctrl+V. */
  qoy: (klip: string, soniya: number): BEdit => ({
    tayyor: async (p) => {
      await select(p, klip);
      await p.keyboard.press('Control+c');
      await playheadAt(p, soniya);
    },
    qil: key('Control+v'),
    yangi: true,
  }),
};

/** `a`: the clip A's edit added; `b`: the clip B's edit added. */
type Added = { a: string; b: string };

// A edits S001, B takes the hold over and edits another scene, A takes it back: A's history starts at
// the stored project, so its undo takes back nothing, and the stored track, and each page, is A's
// edit and then B's.
const undoCases: { nom: string; a: string; b: BEdit; bSahna?: string; oldin: (n: Added) => string[]; keyin: (n: Added) => string[]; qaytgan: (n: Added) => string[] }[] = [
  {
    nom: "a length typed into S002 after S001's Shift+Delete: S001's return leaves no black",
    a: 'Shift+Delete',
    b: edits.uzunlik('k2', 10),
    oldin: () => ['k2@0-15', 'k3@15-30', 'k4@30-45'],
    keyin: () => ['k2@0-10', 'k3@10-25', 'k4@25-40'],
    qaytgan: () => ['k1@0-15', 'k2@15-25', 'k3@25-40', 'k4@40-55'],
  },
  {
    nom: "S003 duplicated after S001's duplicate: the copy stays right after S003",
    a: 'Control+d',
    b: edits.ikkila('k3'),
    bSahna: 'S003',
    oldin: ({ a }) => ['k1@0-15', `${a}@15-30`, 'k2@30-45', 'k3@45-60', 'k4@60-75'],
    keyin: ({ a, b }) => ['k1@0-15', `${a}@15-30`, 'k2@30-45', 'k3@45-60', `${b}@60-75`, 'k4@75-90'],
    qaytgan: ({ b }) => ['k1@0-15', 'k2@15-30', 'k3@30-45', `${b}@45-60`, 'k4@60-75'],
  },
  {
    nom: "S003 split 5 s in after S001's Shift+Delete: its halves stay in order",
    a: 'Shift+Delete',
    b: edits.bol('k3', 15, 5),
    bSahna: 'S003',
    oldin: () => ['k2@0-15', 'k3@15-30', 'k4@30-45'],
    keyin: ({ b }) => ['k2@0-15', 'k3@15-20', `${b}@20-30`, 'k4@30-45'],
    qaytgan: ({ b }) => ['k1@0-15', 'k2@15-30', 'k3@30-35', `${b}@35-45`, 'k4@45-60'],
  },
  {
    nom: "S002 pasted at 45 s after S001's duplicate: the paste lands at 45 s of the timeline without the duplicate",
    a: 'Control+d',
    b: edits.qoy('k2', 45),
    bSahna: 'S002',
    oldin: ({ a }) => ['k1@0-15', `${a}@15-30`, 'k2@30-45', 'k3@45-60', 'k4@60-75'],
    keyin: ({ a, b }) => ['k1@0-15', `${a}@15-30`, 'k2@30-45', `${b}@45-60`, 'k3@60-75', 'k4@75-90'],
    qaytgan: ({ b }) => ['k1@0-15', 'k2@15-30', 'k3@30-45', `${b}@45-60`, 'k4@60-75'],
  },
];

for (const c of undoCases) {
  test(`A's edit of S001 and B's after a take-over stay when A takes the hold back: ${c.nom}`, async ({ lumivar, page }) => {
    test.setTimeout(180_000);
    const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002', 'S003', 'S004']);
    const n: Added = { a: '', b: '' };
    const base = ['k1', 'k2', 'k3', 'k4'];
    await press(page, 'k1', c.a);
    if (c.a === 'Control+d') n.a = await addedClip(papka, base);
    await settled(papka, [page, b], c.oldin(n));

    await takeOver(b);
    await c.b.tayyor(b);
    await c.b.qil(b);
    if (c.b.yangi) n.b = await addedClip(papka, [...base, n.a]);
    await settled(papka, [page, b], c.keyin(n));

    await takeOver(page);
    await expect(page.locator('[data-qaytar]')).toBeDisabled();
    await page.keyboard.press('Control+z');
    await pastAutosave(page);
    await settled(papka, [page, b], c.keyin(n));
    if (c.bSahna) expect((await stored(papka)).kliplar.find((k) => k.id === n.b)).toMatchObject({ manba: { tur: 'sahna', sahnaId: c.bSahna } });
    await b.close();
  });
}

// B takes the hold over ~300 ms after A's Shift+Delete of S001, before A's autosave, and edits: A
// writes its Shift+Delete first, and the stored track is A's operation and then B's in both pages.
const raceCases: { nom: string; b: BEdit; oxir: (b: string) => string[] }[] = [
  { nom: "a length typed into S002: S003 follows S002's new end", b: edits.uzunlik('k2', 10), oxir: () => ['k2@0-10', 'k3@10-25', 'k4@25-40'] },
  { nom: 'S002 duplicated: its copy right after it', b: edits.ikkila('k2'), oxir: (b) => ['k2@0-15', `${b}@15-30`, 'k3@30-45', 'k4@45-60'] },
  { nom: 'S003 split 5 s in: both halves where S003 went', b: edits.bol('k3', 15, 5), oxir: (b) => ['k2@0-15', 'k3@15-20', `${b}@20-30`, 'k4@30-45'] },
];

for (const c of raceCases) {
  test(`a Shift+Delete in A and B's take-over and edit 300 ms later end as the two operations in that order: ${c.nom}`, async ({ lumivar, page }) => {
    test.setTimeout(180_000);
    const { papka, b } = await openTwo(lumivar, page, ['S001', 'S002', 'S003', 'S004']);
    await press(page, 'k1', 'Shift+Delete');
    await page.waitForTimeout(300);
    await takeOver(b);
    await c.b.tayyor(b);
    await c.b.qil(b);
    const yangi = c.b.yangi ? await addedClip(papka, ['k1', 'k2', 'k3', 'k4']) : '';
    await settled(papka, [page, b], c.oxir(yangi));
    await b.close();
  });
}

test('an editor opened after the other page wrote takes the hold over and undoes its own step; the first page\'s history then starts at the stored project', async ({ lumivar, page }) => {
  test.setTimeout(120_000);
  const papka = await openSample(lumivar, page, 'qorongi', (l) => {
    l.magnit = true;
    l.kliplar = ['S001', 'S002', 'S003', 'S004'].map((sahnaId, i) => ({ id: `k${i + 1}`, yolakId: 'y-video', turi: 'rasm', boshlanish: i * 15000, davomiylik: 15000, manba: { tur: 'sahna', sahnaId } }));
    l.keyingiId = 10;
  });
  // A drags S001 past the end of the main track.
  const k1 = (await page.locator('[data-klip="k1"]').boundingBox())!;
  const k4 = (await page.locator('[data-klip="k4"]').boundingBox())!;
  await page.mouse.move(k1.x + k1.width / 2, k1.y + k1.height / 2);
  await page.mouse.down();
  for (let i = 1; i <= 10; i++) await page.mouse.move(k1.x + k1.width / 2 + ((k4.x + k4.width + 10 - k1.x - k1.width / 2) * i) / 10, k1.y + k1.height / 2);
  await page.mouse.up();
  await expect.poll(() => track(papka), { timeout: 10_000 }).toEqual(['k2@0', 'k3@15', 'k4@30', 'k1@45']);
  // B opens the editor only now, on the project A's write left.
  const b = await openSecond(lumivar, page, papka);
  await takeOver(b);
  await press(b, 'k3', 'Shift+Delete');
  await settled(papka, [page, b], ['k2@0-15', 'k4@15-30', 'k1@30-45']);
  await b.keyboard.press('Control+z');
  await settled(papka, [page, b], ['k2@0-15', 'k3@15-30', 'k4@30-45', 'k1@45-60']);
  await takeOver(page);
  await expect(page.locator('[data-qaytar]')).toBeDisabled();
  await page.keyboard.press('Control+z');
  await pastAutosave(page);
  await settled(papka, [page, b], ['k2@0-15', 'k3@15-30', 'k4@30-45', 'k1@45-60']);
});
