// Ends the programs of this run that are still running (a worker killed outright, by a hung teardown
// or a crash, could not end its own) and removes the run's shared export test entry.
import { leftoverPrograms, runMark } from './tests/qolganDasturlar';
import { lumivarBinary } from './tests/lumivar';
import { testEntryFolder } from './tests/eksportSahifa';
import { rm } from 'node:fs/promises';

export default async function globalTeardown(): Promise<void> {
  const run = process.env[runMark];
  if (!run) return;
  await rm(testEntryFolder(), { recursive: true, force: true });
  const left = leftoverPrograms(lumivarBinary(), run);
  if (left.length === 0) return;
  console.warn(`ending ${left.length} program(s) left running by this run: ${left.join(', ')}`);
  for (const pid of left) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // Ended meanwhile.
    }
  }
  const until = Date.now() + 5000;
  while (leftoverPrograms(lumivarBinary(), run).length > 0 && Date.now() < until) await new Promise((r) => setTimeout(r, 100));
}
