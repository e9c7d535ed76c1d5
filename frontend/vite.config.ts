import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';

// The page is embedded in the program as an asset table: every file in dist/ becomes one entry.
export default defineConfig({
  root: 'shell',
  base: './',
  publicDir: false,
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    target: 'es2022',
    chunkSizeWarningLimit: 4096,
    // The window's page, and the export's hidden helper page.
    rollupOptions: {
      input: {
        index: fileURLToPath(new URL('./shell/index.html', import.meta.url)),
        bolakchi: fileURLToPath(new URL('./shell/bolakchi.html', import.meta.url)),
      },
    },
  },
  worker: { format: 'es' },
});
