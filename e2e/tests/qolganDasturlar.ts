// The programs a test run leaves behind. Every program a run starts carries the run's mark in its
// environment (LUMIVAR_SINOV_ISHI, inherited from the runner), so a run finds its own leftovers
// and never touches a program started by anything else.
import { readFileSync, readdirSync, readlinkSync, realpathSync } from 'node:fs';

export const runMark = 'LUMIVAR_SINOV_ISHI';

/** Process ids of running programs of `binary` whose environment holds `LUMIVAR_SINOV_ISHI=<run>`. */
export function leftoverPrograms(binary: string, run: string): number[] {
  let bin: string;
  try {
    bin = realpathSync(binary);
  } catch {
    return [];
  }
  const mark = `${runMark}=${run}`;
  const found: number[] = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      if (readlinkSync(`/proc/${name}/exe`).replace(/ \(deleted\)$/, '') !== bin) continue;
      if (!readFileSync(`/proc/${name}/environ`, 'latin1').split('\0').includes(mark)) continue;
      // A zombie is already gone; only its parent has yet to reap it.
      if (/^State:\s*Z/m.test(readFileSync(`/proc/${name}/status`, 'latin1'))) continue;
      found.push(Number(name));
    } catch {
      // Ended meanwhile, or not ours to read.
    }
  }
  return found;
}
