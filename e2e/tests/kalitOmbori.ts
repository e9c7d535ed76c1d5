// The keyring is shared by the whole test session: a test that stores keys holds the session's key
// lock meanwhile and leaves no key behind. The session's home is thrown away with the session, so a
// lock left by a killed worker dies with it.
import { mkdir, rmdir } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { writePublishingProject } from '../nashr-namuna/namuna';
import { expect, startLumivar, test, type Lumivar } from './lumivar';
import { quietServices } from './qobiq-sahifa';

const keyringLock = path.join(os.homedir(), 'lumivar-kalitlar.lock');

/** Whether this worker holds the key lock. */
let held = false;

/** Waits for the session's key lock. The wait does not count against the running test's time limit
 *  (another test may hold the lock through a long user path): the limit is lifted meanwhile and then
 *  given back with the wait added. */
export async function takeKeyringLock(): Promise<void> {
  const info = test.info();
  const limit = info.timeout;
  const start = Date.now();
  if (limit > 0) info.setTimeout(0);
  for (;;) {
    try {
      await mkdir(keyringLock);
      held = true;
      if (limit > 0) info.setTimeout(limit + (Date.now() - start));
      return;
    } catch (e) {
      if ((e as NodeJS.ErrnoException).code !== 'EEXIST') throw e;
      await sleep(100);
    }
  }
}

/** Lets the key lock go; nothing when this worker does not hold it (a test that failed while waiting
 *  must never free another test's lock). */
export async function releaseKeyringLock(): Promise<void> {
  if (!held) return;
  held = false;
  await rmdir(keyringLock);
}

/** Removes every stored key of one service of the Gemini kind (a list of keys). */
export async function clearKeys(program: Lumivar, xizmat: string): Promise<void> {
  const soni = (await program.invoke('kalitlar_soni', { xizmat })).body as number;
  for (let i = 0; i < soni; i++) await program.invoke('kalit_ochir_n', { xizmat, n: 0 });
}

/** Removes the stored keys of `xizmat`: Gemini's list, or another service's one key. */
async function clearServiceKeys(program: Lumivar, xizmat: string): Promise<void> {
  if (xizmat === 'gemini') return clearKeys(program, xizmat);
  await program.invoke('kalit_ochir', { xizmat });
}

/** Holds the key lock, starts the program with `env` (the fakes' addresses) and stores `kalit` as
 *  the only key of `xizmat`. End with `stopWithKey`. */
export async function startWithKey(xizmat: string, kalit: string, env: Record<string, string>): Promise<Lumivar> {
  await takeKeyringLock();
  let program: Lumivar | null = null;
  try {
    program = await startLumivar({ env: { ...quietServices.env, ...env } });
    await clearServiceKeys(program, xizmat);
    expect((await program.invoke('kalit_saqla', { xizmat, qiymat: kalit })).status).toBe(200);
    return program;
  } catch (e) {
    await program?.stop();
    await releaseKeyringLock();
    throw e;
  }
}

/** Removes the keys of `xizmat`, stops the program and lets the key lock go. */
export async function stopWithKey(program: Lumivar, xizmat: string): Promise<void> {
  await clearServiceKeys(program, xizmat).catch(() => {});
  await program.stop();
  await releaseKeyringLock();
}

/** Holds the key lock, starts the program against the fake Gemini at `origin` and stores `kalit` as
 *  its only Gemini key. End with `stopWithGeminiKey`. */
export function startWithGeminiKey(origin: string, kalit: string): Promise<Lumivar> {
  return startWithKey('gemini', kalit, { LUMIVAR_URL_GEMINI: origin });
}

/** Removes the Gemini keys, stops the program and lets the key lock go. */
export function stopWithGeminiKey(program: Lumivar): Promise<void> {
  return stopWithKey(program, 'gemini');
}

/** Runs `body` with the program started on `fake`'s Gemini key and the publishing sample written as
 *  `nom` in its projects folder; then stops the program and closes the fake. */
export async function withGeminiSample(
  fake: { origin: string; close: () => Promise<unknown> },
  kalit: string,
  body: (program: Lumivar, papka: string) => Promise<void>,
  nom = 'Tushlar',
): Promise<void> {
  const program = await startWithGeminiKey(fake.origin, kalit);
  try {
    const papka = path.join(program.home, 'Loyihalar', nom);
    await writePublishingProject(papka, nom);
    await body(program, papka);
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
}
