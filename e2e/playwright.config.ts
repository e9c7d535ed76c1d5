import { defineConfig } from '@playwright/test';
import { availableParallelism } from 'node:os';

export default defineConfig({
  testDir: './tests',
  globalSetup: './global-setup.ts',
  globalTeardown: './global-teardown.ts',
  timeout: 60_000,
  // A worker per core the run may use (its CPU affinity, not the machine's count), at most four:
  // each worker drives a browser and a program of its own.
  workers: Math.min(4, availableParallelism()),
  // Waits are bounds on whether something happens, not on how fast: a loaded two-core machine
  // renders and answers slower than the default five seconds allow.
  expect: { timeout: 15_000 },
  reporter: 'list',
  use: {
    browserName: 'chromium',
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      args: [
        '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
      ],
    },
    viewport: { width: 1180, height: 760 },
  },
});
