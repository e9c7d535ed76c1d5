// Which samples an encoder really writes for canvas pictures. Engines differ: one converts a canvas
// frame to full-range samples and another to limited-range ones, a frame made from the canvas's
// pixels with a limited-range BT.709 colour space is honoured by some and not by others, and some
// convert colours with another matrix or rounding. One frame of black, white and flat colours is
// encoded and decoded with the export's own configuration, and the first way of making frames whose
// samples are within a level of the exact limited-range BT.709 ones (what players expect) is used.
// The first way tried hands the encoder those samples ready made; the engine's own ways follow for
// an encoder that reads them wrong.
import { bgrxOrder, i420Size, rgbxOrder, toI420, yuvOf } from './yuv';
import { WasmI420 } from './yuvWasm';

/**
 * How frames are made from the canvas: the canvas itself, its pixels tagged limited-range BT.709,
 * or its pixels converted here to limited-range BT.709 4:2:0.
 */
export type FrameRoute = 'kanvas' | 'piksel' | 'yuv';

export interface FrameMaking {
  yol: FrameRoute;
  /** The sample range the stream really has, or null when it could not be measured. */
  toliqDiapazon: boolean | null;
}

const limitedBt709: VideoColorSpaceInit = { primaries: 'bt709', transfer: 'bt709', matrix: 'bt709', fullRange: false };

/** The opaque layout of a canvas frame's own pixel format, when it is a packed 8-bit one. */
function opaqueFormat(format: VideoPixelFormat | null): VideoPixelFormat | null {
  if (format === 'RGBA' || format === 'RGBX') return 'RGBX';
  if (format === 'BGRA' || format === 'BGRX') return 'BGRX';
  return null;
}

/**
 * Makes frames of one canvas the given way. Pixels are read back into one buffer kept from frame
 * to frame (for the conversion, the WebAssembly converter's memory): a fresh frame-sized array per
 * frame costs more than the drawing itself.
 */
export class FrameMaker {
  private joy: Uint8Array<ArrayBuffer> | null = null;
  private yuv: Uint8Array<ArrayBuffer> | null = null;
  private wasm: Promise<WasmI420 | null> | null = null;

  constructor(
    private readonly canvas: OffscreenCanvas,
    readonly yol: FrameRoute,
  ) {}

  async kadr(timestamp: number, duration: number): Promise<VideoFrame> {
    const { canvas } = this;
    const { width: W, height: H } = canvas;
    if (this.yol === 'kanvas') return new VideoFrame(canvas, { timestamp, duration });
    const w = this.yol === 'yuv' ? await (this.wasm ??= WasmI420.open()) : null;
    const asl = new VideoFrame(canvas, { timestamp });
    let piksellar: Uint8Array<ArrayBuffer> | null = null;
    let format: VideoPixelFormat | null = null;
    try {
      format = opaqueFormat(asl.format);
      if (format && asl.allocationSize() === W * H * 4) {
        piksellar = w ? w.pixels(W, H) : (this.joy ??= new Uint8Array(W * H * 4));
        await asl.copyTo(piksellar);
      }
    } finally {
      asl.close();
    }
    if (!piksellar || !format) {
      const ctx = canvas.getContext('2d') as OffscreenCanvasRenderingContext2D;
      const data = ctx.getImageData(0, 0, W, H).data as unknown as Uint8Array<ArrayBuffer>;
      format = 'RGBX';
      piksellar = w ? w.pixels(W, H) : data;
      if (w) piksellar.set(data);
    }
    if (this.yol === 'piksel') {
      return new VideoFrame(piksellar, { format, codedWidth: W, codedHeight: H, timestamp, duration, colorSpace: limitedBt709 });
    }
    const bgr = format === 'BGRX';
    let yuv: Uint8Array<ArrayBuffer>;
    if (w) {
      yuv = w.convert(W, H, bgr);
    } else {
      yuv = this.yuv ??= new Uint8Array(i420Size(W, H));
      toI420(piksellar, W, H, bgr ? bgrxOrder : rgbxOrder, yuv);
    }
    return new VideoFrame(yuv, { format: 'I420', codedWidth: W, codedHeight: H, timestamp, duration, colorSpace: limitedBt709 });
  }
}

/** Black, white and flat colours side by side in equal stripes, the colours the export most often shows wrong. */
const stripes: readonly (readonly [number, number, number])[] = [
  [0, 0, 0],
  [255, 255, 255],
  [0, 0, 191],
  [208, 48, 48],
  [48, 176, 64],
  [224, 192, 32],
];

/** Reads a decoded frame's luma and chroma at points; null when its layout is not a known 4:2:0 one. */
async function samplesAt(kadr: VideoFrame, nuqtalar: readonly [number, number][]): Promise<[number, number, number][] | null> {
  if (kadr.format !== 'I420' && kadr.format !== 'NV12') return null;
  const joy = new Uint8Array(kadr.allocationSize());
  const [y, u, v] = await kadr.copyTo(joy);
  return nuqtalar.map(([x, yy]) => {
    const Y = joy[y.offset + yy * y.stride + x];
    const c = (yy >> 1) * u.stride;
    if (kadr.format === 'NV12') return [Y, joy[u.offset + c + (x >> 1) * 2], joy[u.offset + c + (x >> 1) * 2 + 1]];
    return [Y, joy[u.offset + c + (x >> 1)], joy[v.offset + (yy >> 1) * v.stride + (x >> 1)]];
  });
}

/**
 * How far a sample may be from the exact one: a level, what rounding alone gives. The engines' own
 * conversions come two levels off on these stripes (in an export the desktop engine's canvas frames
 * put yellow's luma almost three low); the samples converted here are exact.
 */
export const sampleTolerance = 1;

/** What one way of making frames gives: the range of its samples and their largest distance from the exact ones (null: unknown). */
export interface RouteResult {
  toliqDiapazon: boolean | null;
  farq: number | null;
}

/** The samples converted here first: exact, and with the conversion in the workers as cheap as the engines' own. */
const routes: readonly FrameRoute[] = ['yuv', 'kanvas', 'piksel'];

/**
 * The way to make frames, from what each way gave in `routes`' order: the first whose samples are
 * within the tolerance, else the first with limited-range samples, else the canvas itself (its range as
 * measured).
 */
export function pickFrameMaking(natijalar: readonly RouteResult[]): FrameMaking {
  const aniq = natijalar.findIndex((r) => r.farq !== null && r.farq <= sampleTolerance);
  if (aniq >= 0) return { yol: routes[aniq], toliqDiapazon: false };
  const cheklangan = natijalar.findIndex((r) => r.toliqDiapazon === false);
  if (cheklangan >= 0) return { yol: routes[cheklangan], toliqDiapazon: false };
  return { yol: 'kanvas', toliqDiapazon: natijalar[routes.indexOf('kanvas')]?.toliqDiapazon ?? null };
}

/** Encodes and decodes the stripes made into a frame this way with the configuration. */
async function measureRoute(config: VideoEncoderConfig, yol: FrameRoute): Promise<RouteResult> {
  const W = config.width;
  const H = config.height;
  const namuna = new OffscreenCanvas(W, H);
  const ctx = namuna.getContext('2d', { alpha: false, willReadFrequently: true }) as OffscreenCanvasRenderingContext2D;
  // Stripe edges on even columns, so that no chroma sample mixes two stripes.
  const eni = 2 * Math.floor(W / stripes.length / 2);
  stripes.forEach(([r, g, b], i) => {
    ctx.fillStyle = `rgb(${r},${g},${b})`;
    ctx.fillRect(i * eni, 0, i === stripes.length - 1 ? W - i * eni : eni, H);
  });

  let bolak: EncodedVideoChunk | null = null;
  let decoderConfig: VideoDecoderConfig | undefined;
  const kodlovchi = new VideoEncoder({
    output: (c, meta) => {
      bolak ??= c;
      decoderConfig ??= meta?.decoderConfig;
    },
    error: () => undefined,
  });
  const kadrlar: VideoFrame[] = [];
  const ochuvchi = new VideoDecoder({ output: (k) => kadrlar.push(k), error: () => undefined });
  const nomalum: RouteResult = { toliqDiapazon: null, farq: null };
  try {
    kodlovchi.configure(config);
    const kadr = await new FrameMaker(namuna, yol).kadr(0, 33_333);
    try {
      kodlovchi.encode(kadr, { keyFrame: true });
    } finally {
      kadr.close();
    }
    await kodlovchi.flush();
    if (!bolak || !decoderConfig) return nomalum;
    ochuvchi.configure(decoderConfig);
    ochuvchi.decode(bolak);
    await ochuvchi.flush();
    if (kadrlar.length === 0) return nomalum;
    const namunalar = await samplesAt(
      kadrlar[0],
      stripes.map((_, i) => [i * eni + (eni >> 1), H >> 1]),
    );
    if (!namunalar) return nomalum;
    const [qora, oq] = namunalar.map(([Y]) => Y);
    const toliqDiapazon = qora <= 8 && oq >= 247 ? true : qora >= 12 && qora <= 24 && oq >= 226 && oq <= 240 ? false : null;
    const farq = Math.max(...namunalar.flatMap((s, i) => yuvOf(...stripes[i]).map((v, k) => Math.abs(v - s[k]))));
    return { toliqDiapazon, farq };
  } catch {
    return nomalum;
  } finally {
    for (const k of kadrlar) k.close();
    if (kodlovchi.state !== 'closed') kodlovchi.close();
    if (ochuvchi.state !== 'closed') ochuvchi.close();
  }
}

/** The way to make frames for this configuration, and the range its stream then has (see `pickFrameMaking`). */
export async function chooseFrameMaking(config: VideoEncoderConfig): Promise<FrameMaking> {
  const natijalar: RouteResult[] = [];
  for (const yol of routes) {
    const r = await measureRoute(config, yol);
    natijalar.push(r);
    if (r.farq !== null && r.farq <= sampleTolerance) break;
  }
  return pickFrameMaking(natijalar);
}
