// Builds a test entry of the page (a sinov-sahifa folder in frontend/ with its workers) from its
// sources with the page's own Vite: the export dialog's, for the export tests and the export
// benchmark, and others for the tests that drive them.
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const frontend = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../frontend');

/**
 * Builds frontend/<folder>/<input> into `papka` as sinov.js beside its workers and assets; `build`
 * adds options of Vite's build section.
 */
export async function buildPageEntry(papka, folder, input, build = {}) {
  const require = createRequire(path.join(frontend, 'package.json'));
  const vite = await import(pathToFileURL(require.resolve('vite')).href);
  const { cWasm } = await import(pathToFileURL(path.join(frontend, 'cWasm.mjs')).href);
  const source = path.join(frontend, folder);
  await vite.build({
    configFile: false,
    root: source,
    base: './',
    logLevel: 'error',
    publicDir: false,
    plugins: [cWasm()],
    build: {
      outDir: papka,
      emptyOutDir: true,
      target: 'es2022',
      modulePreload: false,
      rollupOptions: { input: path.join(source, input), output: { entryFileNames: 'sinov.js' } },
      ...build,
    },
    worker: { format: 'es', plugins: () => [cWasm()] },
  });
}

/** Builds the export dialog's entry (with its export worker and fonts as files) into `papka`. */
export function buildExportEntry(papka) {
  return buildPageEntry(papka, 'render/eksport/sinov-sahifa', 'sinov.tsx', { assetsInlineLimit: 0, chunkSizeWarningLimit: 1 << 20 });
}
