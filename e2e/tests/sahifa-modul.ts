// For tests that drive the page's own modules: the page bundle exports nothing, so a
// test bundles a source module from frontend/ and evaluates it inside the loaded page, and the
// built page can be served without the program by `vite preview` (the plain-browser mode).
import { expect, type Page, type Response } from '@playwright/test';
import { spawn, type ChildProcess } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const frontend = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../frontend');

type Rolldown = {
  rolldown(options: object): Promise<{ generate(options: object): Promise<{ output: { code: string }[] }> }>;
};

const bundles = new Map<string, Promise<string>>();

function bundle(entry: string, name: string): Promise<string> {
  const key = `${entry}:${name}`;
  let code = bundles.get(key);
  if (!code) {
    code = (async () => {
      const require = createRequire(path.join(frontend, 'package.json'));
      const { rolldown } = (await import(pathToFileURL(require.resolve('rolldown')).href)) as Rolldown;
      const b = await rolldown({ input: path.join(frontend, entry), platform: 'browser', logLevel: 'silent' });
      const { output } = await b.generate({ format: 'iife', name });
      return output[0].code;
    })();
    bundles.set(key, code);
  }
  return code;
}

/** Evaluates frontend/<entry> in the page and exposes its exports as globalThis[name]. */
export async function loadPageModule(page: Page, entry: string, name: string): Promise<void> {
  await page.evaluate(`${await bundle(entry, name)}; globalThis.${name} = ${name}; true`);
}

declare global {
  /** The page's command client, inside a page opened by `openWithClient`. */
  const buyruqlar: typeof import('../../frontend/kopruk/buyruqlar/index');
}

/** Opens the page, waits for its shell and loads the command client beside it as `buyruqlar`. */
export async function openWithClient(page: Page, address: string): Promise<Response | null> {
  const javob = await page.goto(address);
  await expect(page.locator('[data-ilova="lumivar"]')).toBeVisible();
  await loadPageModule(page, 'kopruk/buyruqlar/index.ts', 'buyruqlar');
  return javob;
}

/** Serves the built page with `vite preview`; resolves with its address and a stop function. */
export async function startVitePreview(): Promise<{ address: string; stop: () => void }> {
  const dist = process.env.LUMIVAR_SAHIFA ?? path.resolve(frontend, '../build/sahifa-dist');
  const server: ChildProcess = spawn(
    process.execPath,
    [path.join(frontend, 'node_modules/vite/bin/vite.js'), 'preview', '--bypass-lock', '--outDir', dist, '--port', '0', '--host', '127.0.0.1'],
    { cwd: frontend, stdio: ['ignore', 'pipe', 'inherit'] },
  );
  const address = await new Promise<string>((resolve, reject) => {
    let seen = '';
    server.stdout!.on('data', (chunk: Buffer) => {
      seen += chunk.toString();
      const m = seen.replace(/\x1b\[[0-9;]*m/g, '').match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve(m[0]);
    });
    server.on('exit', (code) => reject(new Error(`vite preview exited with ${code}`)));
  });
  return { address, stop: () => server.kill() };
}
