// The hold moves only after the holder's last edit: a large project's holder deletes a scene and its
// tab closes at once, while another page has the project open read-only. That page, once it holds,
// has the deletion in what it shows and in loyiha.json, and its own next edit keeps it; so too when the
// holder's autosave was still waiting for its answer as it made one more deletion and went.
import type { Page, WebSocketRoute } from '@playwright/test';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { expect, test, type Lumivar } from './lumivar';
import { openSample } from './montajOch';
import { openReturning, quietServices } from './qobiq-sahifa';

test.use({ lumivarOptions: quietServices });

const clipIds = async (papka: string): Promise<string[]> =>
  (JSON.parse(await readFile(path.join(papka, 'loyiha.json'), 'utf8')) as { kliplar: { id: string }[] }).kliplar.map((k) => k.id).sort();

const holds = (p: Page) => expect(p.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'tutadi', { timeout: 20_000 });
const readOnly = (p: Page) => expect(p.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'korish', { timeout: 15_000 });

/** Four scenes on the main track, the script padded to about 1.4 MB as a long project's captions and voices weigh. */
const large = (l: Record<string, unknown>) => {
  l.kliplar = ['S001', 'S002', 'S003', 'S004'].map((sahnaId, i) => ({ id: `k${i + 1}`, yolakId: 'y-video', turi: 'rasm', boshlanish: i * 15000, davomiylik: 15000, manba: { tur: 'sahna', sahnaId } }));
  l.keyingiId = 10;
  l.skript = 'Lola kechasi ishlaydi. '.repeat(Math.ceil((1400 * 1024) / 23));
};

/** A second page of the program with the project open in its editor, read-only. */
async function openView(lumivar: Lumivar, page: Page, papka: string): Promise<Page> {
  const b = await page.context().newPage();
  await openReturning(b, lumivar.manzil);
  await b.locator(`[data-songgi="${papka}"]`).click();
  await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await expect(b.locator('[data-montaj]')).toBeVisible();
  await readOnly(b);
  return b;
}

/** Deletes `id` in the holder's editor; answers when the key went. */
async function deleteClip(p: Page, id: string): Promise<number> {
  await p.locator(`[data-klip="${id}"]`).click();
  const bosildi = Date.now();
  await p.keyboard.press('Delete');
  await expect(p.locator(`[data-klip="${id}"]`)).toHaveCount(0);
  return bosildi;
}

/** The view, now holder, shows and has stored the holder's deletions, and its own deletion keeps them. */
async function viewKeepsThem(b: Page, papka: string, deleted: string[]): Promise<void> {
  await holds(b);
  const left = ['k1', 'k2', 'k3', 'k4'].filter((id) => !deleted.includes(id));
  await expect.poll(() => clipIds(papka), { timeout: 15_000 }).toEqual(left);
  for (const id of deleted) await expect(b.locator(`[data-klip="${id}"]`)).toHaveCount(0);
  await expect(b.locator('[data-montaj] .m-xabar.ogoh')).toHaveCount(0);
  await b.locator(`[data-klip="${left[0]}"]`).click();
  await b.keyboard.press('Delete');
  await expect.poll(() => clipIds(papka), { timeout: 15_000 }).toEqual(left.slice(1));
  await b.reload();
  await b.locator(`[data-songgi="${papka}"]`).click();
  await b.locator(`[data-ochilgan-loyiha="${papka}"] [data-montaj-och]`).click();
  await holds(b);
  for (const id of [...deleted, left[0]!]) await expect(b.locator(`[data-klip="${id}"]`)).toHaveCount(0);
  expect(await clipIds(papka)).toEqual(left.slice(1));
}

test("a large project's deletion, the holder's tab closed 30 ms later, is in the view that takes the hold", async ({ lumivar, page }) => {
  test.setTimeout(180_000);
  const papka = await openSample(lumivar, page, 'qorongi', large);
  expect((await readFile(path.join(papka, 'loyiha.json'))).byteLength).toBeGreaterThan(1400 * 1024);
  await holds(page);
  const b = await openView(lumivar, page, papka);
  await page.bringToFront();
  const bosildi = await deleteClip(page, 'k3');
  await page.waitForTimeout(Math.max(0, bosildi + 30 - Date.now()));
  await page.close({ runBeforeUnload: true });
  await viewKeepsThem(b, papka, ['k3']);
});

test("a deletion made while the holder's autosave waited for its answer, the tab closed then, is in the view that takes the hold", async ({ lumivar, page }) => {
  test.setTimeout(180_000);
  // The holder's socket, with the answers to its project writes held back while the test says so:
  // its autosave's write lands, and the page goes before it hears so.
  const held = new Set<number>();
  let holding = false;
  let sent = 0;
  await page.routeWebSocket(/\/ipc$/, (ws: WebSocketRoute) => {
    const server = ws.connectToServer();
    ws.onMessage((m) => {
      if (typeof m === 'string' && holding && m.includes('"buyruq":"loyiha_saqla"')) {
        held.add((JSON.parse(m) as { id: number }).id);
        sent++;
      }
      server.send(m);
    });
    server.onMessage((m) => {
      if (typeof m === 'string' && held.size > 0) {
        const id = (JSON.parse(m) as { id?: number }).id;
        if (id !== undefined && held.has(id)) return;
      }
      ws.send(m);
    });
  });
  const papka = await openSample(lumivar, page, 'qorongi', large);
  await holds(page);
  const b = await openView(lumivar, page, papka);
  await page.bringToFront();
  holding = true;
  await deleteClip(page, 'k3');
  // The autosave's write has gone and landed; its answer waits.
  await expect.poll(() => sent, { timeout: 10_000 }).toBe(1);
  await expect.poll(() => clipIds(papka), { timeout: 10_000 }).toEqual(['k1', 'k2', 'k4']);
  await expect(page.locator('[data-montaj]')).toHaveAttribute('data-tutish', 'tutadi');
  const bosildi = await deleteClip(page, 'k2');
  await page.waitForTimeout(Math.max(0, bosildi + 30 - Date.now()));
  await page.close({ runBeforeUnload: true });
  await viewKeepsThem(b, papka, ['k2', 'k3']);
});

test("a holder's deletion that meets a timeline changed elsewhere is not laid, and the view that takes the hold says so", async ({ lumivar, page }) => {
  test.setTimeout(180_000);
  const papka = await openSample(lumivar, page, 'qorongi', large);
  await holds(page);
  const b = await openView(lumivar, page, papka);
  // Another copy of the program moves a scene; neither page has heard of it when the holder goes.
  const file = path.join(papka, 'loyiha.json');
  const stored = JSON.parse(await readFile(file, 'utf8')) as { kliplar: { id: string; boshlanish: number }[] };
  stored.kliplar.find((k) => k.id === 'k4')!.boshlanish += 5000;
  await writeFile(file, JSON.stringify(stored));
  await page.bringToFront();
  const bosildi = await deleteClip(page, 'k3');
  await page.waitForTimeout(Math.max(0, bosildi + 30 - Date.now()));
  await page.close({ runBeforeUnload: true });
  await holds(b);
  // One line says so: the editor's, when its take lays the draft, or the page's, when the page took the
  // gone page's drafts first.
  const line = b.locator('[data-montaj] .m-xabar.ogoh [data-xabar]').or(b.getByRole('alert').filter({ hasText: 'Namuna/loyiha.json' }));
  await expect(line).toHaveText([
    /^(?:Loyihani tahrirlagan oyna yopildi, uning oxirgi o'zgarishini loyihaga qo'yib bo'lmadi: tahrir saqlangan loyihadan davom etadi\.|Namuna\/loyiha\.json: Sahifa yopilganda yozilmay qolgan o'zgarish saqlangan hujjatga qo'yib bo'lmadi: hujjat boshqa joyda o'zgargan edi\.)$/,
  ]);
  await expect(b.locator('[data-klip="k3"]')).toHaveCount(1);
  const now = JSON.parse(await readFile(file, 'utf8')) as { kliplar: { id: string; boshlanish: number }[] };
  expect(now.kliplar.map((k) => k.id).sort()).toEqual(['k1', 'k2', 'k3', 'k4']);
  expect(now.kliplar.find((k) => k.id === 'k4')!.boshlanish).toBe(50000);
  await b.screenshot({ path: test.info().outputPath('tutish-qoyilmadi.png') });
});
