import { defineConfig } from 'vitest/config';
import { cWasm } from './cWasm.mjs';

export default defineConfig({
  plugins: [cWasm()],
  test: {
    include: ['**/*.test.ts', '**/*.test.tsx'],
    exclude: ['node_modules/**', 'dist/**'],
    environment: 'node',
    // Worker threads start and load modules faster than child processes: about a tenth less on two cores.
    pool: 'threads',
    // Only a guard against a hang: a test's own waits bound what it checks, and a machine busy with
    // other jobs can take several times as long as an idle one over a large component test.
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
});
