// Starts the built program headless for a test and talks to it the way scripts do: the window lines
// on stdout, POST /<token>/ipc/<command>, the dialog-answer file and the opener log.
//
//   import { test, expect } from './lumivar';
//   test('...', async ({ lumivar, page }) => { await page.goto(lumivar.manzil); });
//
// or, for a program prepared in a special way, `startLumivar({ ... })` and `stop()` yourself.
import { spawn, type ChildProcess } from 'node:child_process';
import { appendFile, mkdtemp, mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startVitePreview } from './sahifa-modul';
import { test as base, expect, programStarted, programStopping } from './sahifaXatolari';

export { expect };

export interface LumivarOptions {
  /** Dialog answers, one per dialog in order (a path list, a path, or null for a cancel). */
  dialogAnswers?: unknown[];
  /** Record opened links and shown files (see `opened()`). On by default. */
  openerLog?: boolean;
  /** A home folder of the caller's, kept after the stop (one home for several starts); a fresh one by default. */
  home?: string;
  /** Runs before the start, e.g. to put documents into `dataDir`. */
  prepare?: (dirs: { home: string; dataDir: string }) => Promise<void> | void;
  /** Extra environment, e.g. LUMIVAR_URL_GEMINI for a loopback fake. */
  env?: Record<string, string>;
  /** How long to wait for the main window's line. */
  startTimeoutMs?: number;
}

export interface ExitStatus {
  code: number | null;
  signal: NodeJS.Signals | null;
}

export interface CommandAnswer {
  status: number;
  /** The JSON answer (or rejection); raw answers are in `bytes`. */
  body: unknown;
  bytes: Buffer;
  contentType: string;
}

export interface Lumivar {
  /** The main window's address, "http://127.0.0.1:<port>/<token>/". */
  manzil: string;
  port: number;
  origin: string;
  /** A throwaway home; XDG_DATA_HOME is `home/.local/share`. */
  home: string;
  /** The per-user application-data folder, `<XDG_DATA_HOME>/uz.lumivar.app`. */
  dataDir: string;
  process: ChildProcess;
  stdout(): string;
  stderr(): string;
  /** Waits for the line of a window ("main", "yordamchi") and gives its address. */
  windowAddress(label: string, timeoutMs?: number): Promise<string>;
  /** Calls a command over HTTP as the window at `address` (default: main). */
  invoke(buyruq: string, args?: unknown, options?: { address?: string; headers?: Record<string, string> }): Promise<CommandAnswer>;
  /** Uploads a raw body to a byte-upload command. */
  upload(buyruq: string, body: Uint8Array, headers?: Record<string, string>, address?: string): Promise<CommandAnswer>;
  /** Appends dialog answers while the program runs. */
  addDialogAnswers(...answers: unknown[]): Promise<void>;
  /** Links opened and files shown so far: {"tur": "havola" | "fayl", "qiymat": ...}. */
  opened(): Promise<Array<{ tur: 'havola' | 'fayl'; qiymat: string }>>;
  /** Sends SIGTERM (or the given signal) and waits for the exit. Safe to call twice. */
  stop(signal?: NodeJS.Signals): Promise<ExitStatus>;
  /** Resolves when the program has ended, however it ended. */
  exited: Promise<ExitStatus>;
}

const here = path.dirname(fileURLToPath(import.meta.url));

export function lumivarBinary(): string {
  return process.env.LUMIVAR_BIN ?? path.resolve(here, '../../build/lumivar');
}

/** The programs this worker started and has not seen end, with their stop. */
const running = new Map<ChildProcess, () => Promise<ExitStatus>>();

// A worker that ends (its last test done, or torn down after a failure) takes its programs with it;
// a worker killed outright leaves them to the run's global teardown.
process.on('exit', () => {
  for (const child of running.keys()) child.kill('SIGKILL');
});

export async function startLumivar(options: LumivarOptions = {}): Promise<Lumivar> {
  const ownHome = options.home === undefined;
  const home = options.home ?? (await mkdtemp(path.join(tmpdir(), 'lumivar-e2e-')));
  const dataHome = path.join(home, '.local', 'share');
  const dataDir = path.join(dataHome, 'uz.lumivar.app');
  await mkdir(dataHome, { recursive: true });
  await mkdir(path.join(home, '.config'), { recursive: true });
  await options.prepare?.({ home, dataDir });

  const dialogFile = path.join(home, 'dialog-javoblari.jsonl');
  await writeFile(dialogFile, (options.dialogAnswers ?? []).map((a) => JSON.stringify(a) + '\n').join(''));
  const openerLog = options.openerLog === false ? undefined : path.join(home, 'ochilganlar.jsonl');

  const env: NodeJS.ProcessEnv = {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: dataHome,
    XDG_CONFIG_HOME: path.join(home, '.config'),
    XDG_CACHE_HOME: path.join(home, '.cache'),
    LUMIVAR_OYNASIZ: '1',
    LUMIVAR_DIALOG_JAVOBLARI: dialogFile,
    ...(openerLog ? { LUMIVAR_OCHISH_JURNALI: openerLog } : {}),
    ...options.env,
  };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;

  const child = spawn(lumivarBinary(), [], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  const lineWaiters = new Set<() => void>();
  child.stdout!.setEncoding('utf8').on('data', (s: string) => {
    out += s;
    for (const w of lineWaiters) w();
  });
  child.stderr!.setEncoding('utf8').on('data', (s: string) => {
    err += s;
  });
  const exited = new Promise<ExitStatus>((resolve) => {
    child.on('exit', (code, signal) => {
      running.delete(child);
      for (const w of lineWaiters) w();
      resolve({ code, signal });
    });
    // A binary that could not be started never exits.
    child.on('error', () => {
      if (child.pid !== undefined) return;
      running.delete(child);
      resolve({ code: null, signal: null });
    });
  });
  running.set(child, () => {
    child.kill('SIGKILL');
    return exited;
  });
  let ended = false;
  void exited.then(() => {
    ended = true;
  });

  const windowAddress = (label: string, timeoutMs = 15_000): Promise<string> =>
    new Promise((resolve, reject) => {
      const pattern = new RegExp(`^oyna ${label} (http://127\\.0\\.0\\.1:\\d+/[0-9a-f]{64}/)$`, 'm');
      const timer = setTimeout(() => finish(new Error(`no "oyna ${label}" line within ${timeoutMs} ms\n${err}`)), timeoutMs);
      const check = () => {
        const m = out.match(pattern);
        if (m) return finish(undefined, m[1]);
        if (ended) finish(new Error(`the program ended before "oyna ${label}"\n${err}`));
      };
      const finish = (e?: Error, value?: string) => {
        clearTimeout(timer);
        lineWaiters.delete(check);
        if (e) reject(e);
        else resolve(value!);
      };
      lineWaiters.add(check);
      check();
    });

  let manzil: string;
  try {
    manzil = await windowAddress('main', options.startTimeoutMs);
  } catch (e) {
    child.kill('SIGKILL');
    if (ownHome) await rm(home, { recursive: true, force: true });
    throw e;
  }
  const url = new URL(manzil);
  const port = Number(url.port);
  const origin = url.origin;
  programStarted(origin);

  const post = async (address: string, buyruq: string, body: BodyInit, contentType: string, headers: Record<string, string> = {}) => {
    const res = await fetch(`${address}ipc/${buyruq}`, {
      method: 'POST',
      headers: { 'Content-Type': contentType, ...headers },
      body,
    });
    const bytes = Buffer.from(await res.arrayBuffer());
    const type = res.headers.get('content-type') ?? '';
    let parsed: unknown = undefined;
    if (type.startsWith('application/json')) parsed = JSON.parse(bytes.toString('utf8'));
    return { status: res.status, body: parsed, bytes, contentType: type };
  };

  let stopping: Promise<ExitStatus> | undefined;
  const stop = (signal: NodeJS.Signals = 'SIGTERM'): Promise<ExitStatus> => {
    stopping ??= (async () => {
      programStopping(origin);
      if (!ended) child.kill(signal);
      const timer = setTimeout(() => child.kill('SIGKILL'), 10_000);
      const status = await exited;
      clearTimeout(timer);
      if (ownHome) await rm(home, { recursive: true, force: true });
      return status;
    })();
    return stopping;
  };
  running.set(child, stop);

  return {
    manzil,
    port,
    origin,
    home,
    dataDir,
    process: child,
    stdout: () => out,
    stderr: () => err,
    windowAddress,
    invoke: (buyruq, args = {}, opts = {}) =>
      post(opts.address ?? manzil, buyruq, JSON.stringify(args), 'application/json', opts.headers),
    upload: (buyruq, body, headers = {}, address = manzil) =>
      post(address, buyruq, Buffer.from(body), 'application/octet-stream', headers),
    addDialogAnswers: async (...answers) => {
      await appendFile(dialogFile, answers.map((a) => JSON.stringify(a) + '\n').join(''));
    },
    opened: async () => {
      if (!openerLog) return [];
      const text = await readFile(openerLog, 'utf8').catch(() => '');
      return text
        .split('\n')
        .filter((l) => l.length > 0)
        .map((l) => JSON.parse(l));
    },
    stop,
    exited,
  };
}

/**
 * Playwright's `test` with a `lumivar` fixture, a fresh headless program per test, and
 * `plainAddress`, the built page served without the program (one server per worker).
 */
export const test = base.extend<{ lumivar: Lumivar; lumivarOptions: LumivarOptions; programsEnded: void }, { plainAddress: string }>({
  // A program a test started itself and left running is stopped when the test ends; a test that
  // passed with one left fails, so that it learns to stop it in a `finally`.
  programsEnded: [
    async ({}, use, testInfo) => {
      const before = new Set(running.keys());
      await use();
      const left = [...running].filter(([child]) => !before.has(child));
      await Promise.all(left.map(([, stop]) => stop()));
      if (left.length > 0 && testInfo.status === 'passed') throw new Error(`the test left ${left.length} program(s) running`);
    },
    { auto: true },
  ],
  plainAddress: [
    async ({}, use) => {
      const preview = await startVitePreview();
      await use(preview.address);
      preview.stop();
    },
    { scope: 'worker' },
  ],
  lumivarOptions: [{}, { option: true }],
  lumivar: async ({ lumivarOptions }, use, testInfo) => {
    const program = await startLumivar(lumivarOptions);
    await use(program);
    await program.stop();
    if (testInfo.status !== testInfo.expectedStatus) {
      await testInfo.attach('lumivar stderr', { body: program.stderr(), contentType: 'text/plain' });
    }
  },
});
