/** A C file built to WebAssembly by cWasm.mjs: the module's bytes, base64. */
declare module '*.c?wasm' {
  const modul: string;
  export default modul;
}
