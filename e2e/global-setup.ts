// Marks every program this run starts (see tests/qolganDasturlar.ts; a run inside `make test` keeps
// the mark scripts/run-tests gave it), and checks that every test file takes its `test` from the
// shared fixtures, which fail a test on a page error and end the programs it started.
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { runMark } from './tests/qolganDasturlar';

const tests = path.join(path.dirname(fileURLToPath(import.meta.url)), 'tests');

export default function globalSetup(): void {
  process.env[runMark] ??= `playwright-${process.pid}-${Date.now()}`;
  const own = readdirSync(tests)
    .filter((f) => f.endsWith('.test.ts'))
    .filter((f) => /import\s*\{[^}]*\btest\b[^}]*\}\s*from\s*'@playwright\/test'/.test(readFileSync(path.join(tests, f), 'utf8')));
  if (own.length > 0) throw new Error(`take \`test\` from './lumivar' or './sahifaXatolari', not '@playwright/test': ${own.join(', ')}`);
}
