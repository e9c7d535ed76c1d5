import { writeFile, mkdir, mkdtemp, access, readFile, rm } from 'node:fs/promises';
import { connect, type Socket } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test, expect, startLumivar } from './lumivar';

test('the headless program prints the main window address once it listens', async ({ lumivar }) => {
  expect(lumivar.stdout()).toMatch(/^oyna main http:\/\/127\.0\.0\.1:\d+\/[0-9a-f]{64}\/\n$/);
  const res = await fetch(lumivar.manzil);
  expect(res.status).toBe(200);
});

test('started plainly without a display, the program says so and runs headless with the same window line', async () => {
  const program = await startLumivar({ env: { LUMIVAR_OYNASIZ: '' } });
  try {
    expect(program.stdout()).toMatch(/^oyna main http:\/\/127\.0\.0\.1:\d+\/[0-9a-f]{64}\/\n$/);
    expect(program.stderr()).toContain('Displey topilmadi: dastur oynasiz ishlaydi.');
    expect((await fetch(program.manzil)).status).toBe(200);
  } finally {
    expect(await program.stop()).toEqual({ code: 0, signal: null });
  }
});

test('the page loads in a browser at the window address and is marked as the main window', async ({ lumivar, page }) => {
  await page.goto(lumivar.manzil);
  await expect(page.locator('meta[name="lumivar-oyna"]')).toHaveAttribute('content', 'main');
  await expect(page).toHaveTitle('Lumivar');
  await expect(page.locator('#root > *').first()).toBeVisible();
});

test('the page names its own icon, so the browser never asks the server root for one', async ({ lumivar, page }) => {
  const asked: string[] = [];
  page.on('request', (r) => { if (new URL(r.url()).pathname === '/favicon.ico') asked.push(r.url()); });
  await page.goto(lumivar.manzil);
  const icon = page.locator('link[rel="icon"]');
  await expect(icon).toHaveAttribute('type', 'image/svg+xml');
  const res = await page.request.get(new URL(await icon.getAttribute('href') ?? '', lumivar.manzil).href);
  expect(res.status()).toBe(200);
  expect(await res.text()).toContain('<svg');
  await page.waitForLoadState('networkidle');
  expect(asked).toEqual([]);
});

test('versiya answers the version over the command route', async ({ lumivar }) => {
  const answer = await lumivar.invoke('versiya');
  expect(answer.status).toBe(200);
  expect(answer.body).toBe('0.10.3');
});

test('an unknown command is answered with the not-found sentence', async ({ lumivar }) => {
  const answer = await lumivar.invoke('bunday_buyruq_yoq');
  expect(answer.status).toBe(404);
  expect(answer.body).toBe('Command bunday_buyruq_yoq not found');
});

for (const signal of ['SIGTERM', 'SIGINT'] as const) {
  test(`${signal} ends the program with status 0`, async () => {
    const program = await startLumivar();
    expect(await program.stop(signal)).toEqual({ code: 0, signal: null });
  });
}

test('the recogniser work folder is gone before the first command is answered', async () => {
  const program = await startLumivar({
    prepare: async ({ dataDir }) => {
      await mkdir(path.join(dataDir, 'whisper', 'ish', 'eski'), { recursive: true });
      await writeFile(path.join(dataDir, 'whisper', 'ish', 'eski', 'a.wav'), 'x');
      await writeFile(path.join(dataDir, 'whisper', 'model.bin'), 'm');
    },
  });
  try {
    // Commands run on the main executor after the start-up hook, which clears the folder.
    expect((await program.invoke('versiya')).status).toBe(200);
    await expect(access(path.join(program.dataDir, 'whisper', 'ish'))).rejects.toThrow();
    await expect(access(path.join(program.dataDir, 'whisper', 'model.bin'))).resolves.toBeUndefined();
  } finally {
    await program.stop();
  }
});

test('the start log records the browser arguments the window settings ask for', async () => {
  const standard = '--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection';
  const plain = await startLumivar();
  const strong = await startLumivar({
    prepare: async ({ dataDir }) => {
      await mkdir(dataDir, { recursive: true });
      await writeFile(path.join(dataDir, 'oyna.json'), '{"kuchliKarta": true}');
    },
  });
  try {
    await expect.poll(() => plain.stderr()).toContain(`oyna main brauzer argumentlari: ${standard}\n`);
    await expect
      .poll(() => strong.stderr())
      .toContain(`oyna main brauzer argumentlari: ${standard} --force_high_performance_gpu\n`);
  } finally {
    await Promise.all([plain.stop(), strong.stop()]);
  }
});

test('links and shown files go to the opener log in headless mode', async ({ lumivar }) => {
  expect((await lumivar.invoke('youtube_och', { id: 'dQw4w9WgXcQ' })).status).toBe(200);
  await expect.poll(() => lumivar.opened()).toEqual([
    { tur: 'havola', qiymat: 'https://www.youtube.com/watch?v=dQw4w9WgXcQ' },
  ]);
});

async function eslat(dataDir: string, port: string): Promise<void> {
  await mkdir(dataDir, { recursive: true });
  await writeFile(path.join(dataDir, 'port'), port);
}

test('the next start listens on the same port, so the pages keep their origin and stored preferences', async () => {
  const birinchi = await startLumivar();
  const port = new URL(birinchi.manzil).port;
  const yozilgan = await readFile(path.join(birinchi.dataDir, 'port'), 'utf8');
  await birinchi.stop('SIGTERM');
  expect(yozilgan).toBe(port);

  const ikkinchi = await startLumivar({ prepare: (d) => eslat(d.dataDir, yozilgan) });
  try {
    expect(new URL(ikkinchi.manzil).port).toBe(port);
  } finally {
    await ikkinchi.stop('SIGTERM');
  }
});

test('a start whose remembered port is taken runs on a free one and leaves the remembered port alone', async () => {
  const home = await mkdtemp(path.join(tmpdir(), 'lumivar-e2e-uy-'));
  try {
    const birinchi = await startLumivar({ home });
    const port = new URL(birinchi.manzil).port;
    try {
      const ikkinchi = await startLumivar({ home });
      try {
        expect(new URL(ikkinchi.manzil).port).not.toBe(port);
      } finally {
        await ikkinchi.stop('SIGTERM');
      }
    } finally {
      await birinchi.stop('SIGTERM');
    }
    expect(await readFile(path.join(birinchi.dataDir, 'port'), 'utf8')).toBe(port);
    const uchinchi = await startLumivar({ home });
    try {
      expect(new URL(uchinchi.manzil).port).toBe(port);
    } finally {
      await uchinchi.stop('SIGTERM');
    }
  } finally {
    await rm(home, { recursive: true, force: true });
  }
});

// A page request on a connection that stays open, as a browser tab keeps it; the program's close of
// it is not answered, so its end of the connection lingers after the program exits.
async function openTab(manzil: string): Promise<Socket> {
  const url = new URL(manzil);
  const socket = connect({ host: url.hostname, port: Number(url.port), allowHalfOpen: true });
  await new Promise<void>((resolve, reject) => {
    socket.once('error', reject);
    socket.once('data', () => resolve());
    socket.write(`GET ${url.pathname} HTTP/1.1\r\nHost: ${url.host}\r\n\r\n`);
  });
  socket.on('error', () => {});
  return socket;
}

test('a quick restart while the last run still has connections open listens on the same port', async () => {
  const home = await mkdtemp(path.join(tmpdir(), 'lumivar-e2e-uy-'));
  const tabs: Socket[] = [];
  try {
    const birinchi = await startLumivar({ home });
    const port = new URL(birinchi.manzil).port;
    for (let i = 0; i < 3; i++) tabs.push(await openTab(birinchi.manzil));
    expect(await birinchi.stop('SIGTERM')).toEqual({ code: 0, signal: null });

    const ikkinchi = await startLumivar({ home });
    try {
      expect(new URL(ikkinchi.manzil).port).toBe(port);
    } finally {
      await ikkinchi.stop('SIGTERM');
    }
  } finally {
    for (const t of tabs) t.destroy();
    await rm(home, { recursive: true, force: true });
  }
});
