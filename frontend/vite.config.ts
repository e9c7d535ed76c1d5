import { defineConfig } from 'vite';
import { cWasm } from './cWasm.mjs';

// The page is embedded in the program as an asset table: every file in dist/ becomes one entry.
export default defineConfig({
  root: 'shell',
  base: './',
  publicDir: false,
  plugins: [cWasm()],
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    target: 'es2022',
    chunkSizeWarningLimit: 4096,
  },
  worker: { format: 'es', plugins: () => [cWasm()] },
});
