// A Vite plugin: `import modul from './x.c?wasm'` compiles the C file with clang to a WebAssembly
// module (SIMD on, no C library, memory given by the importer) and gives its bytes as base64 text.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const suffix = '.c?wasm';

export function cWasm() {
  return {
    name: 'c-wasm',
    enforce: 'pre',
    resolveId(id, importer) {
      if (!id.endsWith(suffix) || !importer) return null;
      return path.resolve(path.dirname(importer), id);
    },
    load(id) {
      if (!id.endsWith(suffix)) return null;
      const manba = id.slice(0, -'?wasm'.length);
      this.addWatchFile(manba);
      const papka = mkdtempSync(path.join(tmpdir(), 'c-wasm-'));
      const chiqish = path.join(papka, 'modul.wasm');
      try {
        execFileSync(
          'clang',
          ['--target=wasm32', '-O3', '-msimd128', '-nostdlib', '-Wl,--no-entry', '-Wl,--import-memory', '-Wl,--export=__heap_base', '-o', chiqish, manba],
          { stdio: ['ignore', 'pipe', 'pipe'] },
        );
        return `export default ${JSON.stringify(readFileSync(chiqish).toString('base64'))};`;
      } catch (e) {
        throw new Error(`${manba}: clang could not build it: ${e.stderr?.toString() || e.message}`);
      } finally {
        rmSync(papka, { recursive: true, force: true });
      }
    },
  };
}
