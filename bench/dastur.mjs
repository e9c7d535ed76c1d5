// What the page benchmarks share: the sample project written for Node, and the program started
// headless with a throwaway home, answering with its window address.
import { spawn } from 'node:child_process';
import { mkdir, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const fromFrontend = createRequire(path.join(root, 'frontend/package.json'));

/** Writes the sample project of `ms` milliseconds into `<work>/Namuna` and gives its folder. */
export async function writeSample(work, ms) {
  // The sample project's writer is TypeScript; bundle it for Node once.
  const { rolldown } = await import(pathToFileURL(fromFrontend.resolve('rolldown')).href);
  const namunaTs = path.join(root, 'e2e/eksport-namuna/namuna.ts');
  const { output } = await (await rolldown({ input: namunaTs, platform: 'node', logLevel: 'silent' })).generate({ format: 'esm' });
  const namunaJs = path.join(work, 'namuna.mjs');
  await writeFile(namunaJs, output[0].code.replaceAll('import.meta.url', JSON.stringify(pathToFileURL(namunaTs).href)));
  const { writeSampleProject } = await import(pathToFileURL(namunaJs).href);
  const papka = path.join(work, 'Namuna');
  await writeSampleProject(papka, ms);
  return papka;
}

/** Starts the program headless with its home in `<work>/home`; gives the process and the main window's address. */
export async function startHeadless(work, env = {}) {
  const home = path.join(work, 'home');
  await mkdir(path.join(home, '.local/share'), { recursive: true });
  const program = spawn(process.env.LUMIVAR_BIN ?? path.join(root, 'build/lumivar'), [], {
    env: { ...process.env, HOME: home, XDG_DATA_HOME: path.join(home, '.local/share'), LUMIVAR_OYNASIZ: '1', DISPLAY: '', ...env },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const manzil = await new Promise((resolve, reject) => {
    let out = '';
    program.stdout.setEncoding('utf8').on('data', (s) => {
      out += s;
      const m = /^oyna main (\S+)$/m.exec(out);
      if (m) resolve(m[1]);
    });
    program.on('exit', (code) => reject(new Error(`the program ended (${code})`)));
  });
  return { program, manzil };
}

/**
 * Runs the desktop engine's page driver on `manzil` with the step script `qadam` under its own
 * virtual display, and gives the value of its `natija` line.
 */
export async function runWebkitSteps(manzil, qadam, { soniya, kenglik = 1280, balandlik = 1024, env = {} }) {
  const oyna = kenglik === 1280 && balandlik === 1024 ? [] : [String(kenglik), String(balandlik)];
  const p = spawn(
    'xvfb-run',
    ['-a', '-s', `-screen 0 ${kenglik}x${balandlik}x24`, '/usr/bin/python3', path.join(root, 'e2e/eksport-namuna/webkit_sahifa.py'), manzil, qadam, String(soniya), ...oyna],
    { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'inherit'], detached: true },
  );
  let out = '';
  p.stdout.setEncoding('utf8').on('data', (s) => (out += s));
  await new Promise((f) => p.on('exit', f));
  try {
    process.kill(-p.pid, 'SIGTERM');
  } catch {
    // the group has ended
  }
  const m = /^natija (.*)$/m.exec(out);
  if (!m) throw new Error(`WebKitGTK: ${out.trim()}`);
  return JSON.parse(m[1]);
}
