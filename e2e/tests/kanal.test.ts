// A progress channel and a window event end to end: the page's command client in Chromium against the
// headless program, with the model host replaced by a loopback fake.
import { test as lumivarTest, expect } from './lumivar';
import { mkdir, readdir, writeFile } from 'node:fs/promises';
import { startLoopbackFake } from './soxtaServer';
import path from 'node:path';
import { loadPageModule, openWithClient } from './sahifa-modul';

type Bridge = typeof import('../../frontend/kopruk/kopruk');
declare const kopruk: Bridge;

const MODEL_PATH = '/ggerganov/whisper.cpp/resolve/main/ggml-small-q5_1.bin';
const BUZILGAN = "Yuklangan fayl buzilgan (nazorat summasi mos kelmadi). Qayta urinib ko'ring.";

interface Plan {
  pieces: number;
  size: number;
  gapMs: number;
}

/** The model host: answers the model's path with `pieces` pieces of `size` bytes, `gapMs` apart. */
interface ModelFake {
  origin: string;
  plan: Plan;
  requests: string[];
  /** Pieces written to the connection so far, and whether the client hung up before the end. */
  sent: number;
  abandoned: boolean;
  /** When set, awaited before each chunk after the first, with the chunks sent so far. */
  hold?: (sent: number) => Promise<void>;
}

async function startModelFake(): Promise<{ fake: ModelFake; close: () => Promise<void> }> {
  const fake: ModelFake = { origin: '', plan: { pieces: 6, size: 4096, gapMs: 300 }, requests: [], sent: 0, abandoned: false };
  const server = await startLoopbackFake((req, res) => {
    fake.requests.push(`${req.method} ${req.url}`);
    if (req.url !== MODEL_PATH) {
      res.writeHead(404).end();
      return;
    }
    const { pieces, size, gapMs } = fake.plan;
    res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': String(pieces * size) });
    res.flushHeaders();
    let closed = false;
    const next = () => {
      if (closed) return;
      const piece = Buffer.alloc(size, fake.sent % 256);
      fake.sent += 1;
      if (fake.sent === pieces) {
        res.end(piece);
        return;
      }
      res.write(piece);
      if (fake.hold) void fake.hold(fake.sent).then(() => setTimeout(next, gapMs), () => res.destroy());
      else setTimeout(next, gapMs);
    };
    setTimeout(next, gapMs);
    res.on('close', () => {
      closed = true;
      if (fake.sent < pieces) fake.abandoned = true;
    });
  });
  fake.origin = server.origin;
  return { fake, close: server.close };
}

const test = lumivarTest.extend<{ modelFake: ModelFake }>({
  modelFake: async ({}, use) => {
    const { fake, close } = await startModelFake();
    await use(fake);
    await close();
  },
  lumivarOptions: async ({ modelFake }, use) => {
    await use({ env: { LUMIVAR_URL_MODEL: modelFake.origin } });
  },
});

test('the model download sends its byte totals on the channel, in order, before its answer', async ({ lumivar, modelFake, page }) => {
  modelFake.plan = { pieces: 6, size: 4096, gapMs: 300 };
  await openWithClient(page, lumivar.manzil);
  // Each chunk goes out once the page holds the total of the one before, and 300 ms after it: never
  // two in one read, and each past the reports' interval, however loaded the machine.
  modelFake.hold = (sent) =>
    expect
      .poll(() => page.evaluate(() => (globalThis as { tartib?: unknown[] }).tartib?.length ?? 0), { timeout: 60_000 })
      .toBeGreaterThanOrEqual(sent);

  const tartib = await page.evaluate(async () => {
    const tartib: unknown[] = [];
    (globalThis as { tartib?: unknown[] }).tartib = tartib;
    await buyruqlar.invokeModelYukla((baytlar) => tartib.push(baytlar)).then(
      (javob) => tartib.push({ javob }),
      (xato: unknown) => tartib.push({ xato: buyruqlar.errorText(xato) }),
    );
    await new Promise((r) => setTimeout(r, 400)); // nothing may follow the answer
    return tartib;
  });

  // The fake is not the published model, so the download ends at the digest proof.
  expect(tartib.at(-1)).toEqual({ xato: BUZILGAN });
  const baytlar = tartib.slice(0, -1);
  expect(baytlar.length).toBeGreaterThanOrEqual(3);
  for (const [i, n] of baytlar.entries()) {
    expect(typeof n).toBe('number');
    expect((n as number) % 4096).toBe(0);
    if (i > 0) expect(n as number).toBeGreaterThan(baytlar[i - 1] as number);
  }
  expect(baytlar.at(-1)).toBe(6 * 4096);
  expect(modelFake.requests).toEqual([`GET ${MODEL_PATH}`]);

  expect(await readdir(path.join(lumivar.dataDir, 'whisper'))).toEqual([]);
  expect(await page.evaluate(() => buyruqlar.invokeModelHolati())).toEqual({ bor: false, hajm: 190085487 });
});

test('whisper_bekor during a slow download stops it with "bekor" and leaves no partial file', async ({ lumivar, modelFake, page }) => {
  modelFake.plan = { pieces: 2000, size: 1024, gapMs: 10 };
  await openWithClient(page, lumivar.manzil);

  const natija = await page.evaluate(async () => {
    let birinchi: () => void = () => {};
    const keldi = new Promise<void>((r) => (birinchi = r));
    const baytlar: number[] = [];
    const yuklash = buyruqlar.invokeModelYukla((n) => {
      baytlar.push(n);
      birinchi();
    });
    await keldi;
    const bekor = await buyruqlar.invokeWhisperBekor();
    const xato = await yuklash.then(
      () => null,
      (x: unknown) => x,
    );
    return { bekor, xato: buyruqlar.errorText(xato), jim: buyruqlar.isCancelled(xato), baytlar: baytlar.length };
  });

  expect(natija).toMatchObject({ bekor: null, xato: 'bekor', jim: true });
  expect(natija.baytlar).toBeGreaterThan(0);
  expect(modelFake.abandoned).toBe(true);
  expect(await readdir(path.join(lumivar.dataDir, 'whisper'))).toEqual([]);
});

lumivarTest('the assistant window opens once and a second call tells it the new folder', async ({ lumivar, page, context }) => {
  const birinchi = path.join(lumivar.home, 'Birinchi loyiha');
  const ikkinchi = path.join(lumivar.home, 'Ikkinchi loyiha');
  for (const papka of [birinchi, ikkinchi]) {
    await mkdir(papka, { recursive: true });
    await writeFile(path.join(papka, 'loyiha.json'), '{"versiya": 13}');
  }
  await openWithClient(page, lumivar.manzil);
  await loadPageModule(page, 'kopruk/kopruk.ts', 'kopruk');

  expect(
    await page.evaluate(() => buyruqlar.invokeYordamchiOch('/yoq/papka').then(() => 'ochildi', (x: unknown) => buyruqlar.errorText(x))),
  ).toBe("Bu papkada loyiha yo'q.");

  expect(await page.evaluate((p) => buyruqlar.invokeYordamchiOch(p), birinchi)).toBeNull();
  const manzil = await lumivar.windowAddress('yordamchi');
  expect(manzil).not.toBe(lumivar.manzil);

  // The assistant's page, at its own address: it was opened for the first folder.
  const yordamchi = await context.newPage();
  await yordamchi.goto(manzil);
  await loadPageModule(yordamchi, 'kopruk/kopruk.ts', 'kopruk');
  expect(await yordamchi.evaluate(() => kopruk.assistantFolderFromPage())).toBe(birinchi);

  const tinglash = () =>
    kopruk
      .listenEvent<string>('yordamchi-papka', (papka) => {
        ((globalThis as unknown as { olaylar?: string[] }).olaylar ??= []).push(papka);
      })
      .then(() => true);
  await yordamchi.evaluate(tinglash);
  await page.evaluate(tinglash);

  expect(await page.evaluate((p) => buyruqlar.invokeYordamchiOch(p), ikkinchi)).toBeNull();
  const olaylar = () => (globalThis as unknown as { olaylar?: string[] }).olaylar ?? [];
  await expect.poll(() => yordamchi.evaluate(olaylar)).toEqual([ikkinchi]);
  // The event goes to the assistant window alone, and no second window is opened.
  expect(await page.evaluate(olaylar)).toEqual([]);
  expect(lumivar.stdout().match(/^oyna yordamchi /gm)).toHaveLength(1);
});
