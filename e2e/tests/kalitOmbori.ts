// The keyring is shared by the whole test session: a test that stores keys holds the session's key
// lock meanwhile and leaves no key behind. The session's home is thrown away with the session, so a
// lock left by a killed worker dies with it.
import { mkdir, rmdir } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { expect, startLumivar, test, type Lumivar } from './lumivar';
import { quietServices } from './qobiq-sahifa';

const keyringLock = path.join(os.homedir(), 'lumivar-kalitlar.lock');

/** Waits for the session's key lock; the wait is added to the running test's time limit, since
 *  another test may hold the lock through a long user path. */
export async function takeKeyringLock(): Promise<void> {
  const start = Date.now();
  for (;;) {
    try {
      await mkdir(keyringLock);
      const info = test.info();
      if (info.timeout > 0) info.setTimeout(info.timeout + (Date.now() - start));
      return;
    } catch (e) {
      if ((e as NodeJS.ErrnoException).code !== 'EEXIST') throw e;
      await sleep(100);
    }
  }
}

export async function releaseKeyringLock(): Promise<void> {
  await rmdir(keyringLock);
}

/** Removes every stored key of one service of the Gemini kind (a list of keys). */
export async function clearKeys(program: Lumivar, xizmat: string): Promise<void> {
  const soni = (await program.invoke('kalitlar_soni', { xizmat })).body as number;
  for (let i = 0; i < soni; i++) await program.invoke('kalit_ochir_n', { xizmat, n: 0 });
}

/** Holds the key lock, starts the program against the fake Gemini at `origin` and stores `kalit` as
 *  its only Gemini key. End with `stopWithGeminiKey`. */
export async function startWithGeminiKey(origin: string, kalit: string): Promise<Lumivar> {
  await takeKeyringLock();
  let program: Lumivar | null = null;
  try {
    program = await startLumivar({ env: { ...quietServices.env, LUMIVAR_URL_GEMINI: origin } });
    await clearKeys(program, 'gemini');
    expect((await program.invoke('kalit_saqla', { xizmat: 'gemini', qiymat: kalit })).status).toBe(200);
    return program;
  } catch (e) {
    await program?.stop();
    await releaseKeyringLock();
    throw e;
  }
}

/** Removes the Gemini keys, stops the program and lets the key lock go. */
export async function stopWithGeminiKey(program: Lumivar): Promise<void> {
  await clearKeys(program, 'gemini').catch(() => {});
  await program.stop();
  await releaseKeyringLock();
}
