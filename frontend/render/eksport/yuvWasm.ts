// The I420 conversion of yuv.ts in WebAssembly with SIMD, about three times as fast as the script's.
// The pixels are read back straight into the module's memory and the frame is made from its output,
// so a frame costs no copy beyond the engine's own. Where the engine has no WebAssembly SIMD the
// script's conversion stays.
import modulBase64 from './yuv.c?wasm';
import { i420Size } from './yuv';

interface Exports {
  i420(src: number, W: number, H: number, bgr: number, out: number): void;
  __heap_base: WebAssembly.Global;
}

const pageBytes = 65_536;

let modul: Promise<WebAssembly.Module | null> | undefined;

function compiled(): Promise<WebAssembly.Module | null> {
  modul ??= (async () => {
    if (typeof WebAssembly === 'undefined') return null;
    const bytes = Uint8Array.from(atob(modulBase64), (c) => c.charCodeAt(0));
    // An engine without SIMD refuses the module.
    if (!WebAssembly.validate(bytes)) return null;
    return WebAssembly.compile(bytes).catch(() => null);
  })();
  return modul;
}

/** One converter's memory: the pixels of a frame, then its I420 samples. */
export class WasmI420 {
  private constructor(
    private readonly memory: WebAssembly.Memory,
    private readonly fn: Exports,
    private readonly base: number,
  ) {}

  /** A converter, or null where the engine cannot run the module. */
  static async open(): Promise<WasmI420 | null> {
    const m = await compiled();
    if (!m) return null;
    try {
      const memory = new WebAssembly.Memory({ initial: 2 });
      const instance = await WebAssembly.instantiate(m, { env: { memory } });
      const fn = instance.exports as unknown as Exports;
      return new WasmI420(memory, fn, Number(fn.__heap_base.value));
    } catch {
      return null;
    }
  }

  private layout(W: number, H: number) {
    const kirish = (this.base + 15) & ~15;
    const chiqish = kirish + W * H * 4;
    const oxiri = chiqish + i420Size(W, H);
    const bor = this.memory.buffer.byteLength;
    if (oxiri > bor) this.memory.grow(Math.ceil((oxiri - bor) / pageBytes));
    return { kirish, chiqish };
  }

  /** Where a W × H frame's packed pixels go (valid until the next call of this converter). */
  pixels(W: number, H: number): Uint8Array<ArrayBuffer> {
    const { kirish } = this.layout(W, H);
    return new Uint8Array(this.memory.buffer, kirish, W * H * 4);
  }

  /** Converts the pixels written into `pixels(W, H)`; answers the I420 samples (valid until the next call). */
  convert(W: number, H: number, bgr: boolean): Uint8Array<ArrayBuffer> {
    const { kirish, chiqish } = this.layout(W, H);
    this.fn.i420(kirish, W, H, bgr ? 1 : 0, chiqish);
    return new Uint8Array(this.memory.buffer, chiqish, i420Size(W, H));
  }
}
