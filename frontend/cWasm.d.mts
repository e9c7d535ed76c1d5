import type { Plugin } from 'vite';

/** Builds `*.c?wasm` imports with clang; see cWasm.mjs. */
export function cWasm(): Plugin;
