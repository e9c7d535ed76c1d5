import { defineConfig } from 'vitest/config';
import { cWasm } from './cWasm.mjs';

export default defineConfig({
  plugins: [cWasm()],
  test: {
    include: ['**/*.test.ts', '**/*.test.tsx'],
    exclude: ['node_modules/**', 'dist/**'],
    environment: 'node',
    // Generous on a loaded machine: a test's own waits bound what it checks.
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
});
