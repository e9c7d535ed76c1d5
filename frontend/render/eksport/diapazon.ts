// Which sample range an encoder really writes for canvas pictures. Engines differ: one converts a
// canvas frame to full-range samples and another to limited-range ones, and a frame made from the
// canvas's pixels with a limited-range BT.709 colour space is honoured by some and not by others.
// One black-and-white frame is encoded and decoded with the export's own configuration, and the
// first way of making frames that gives limited-range samples (what players expect) is used.

/** How frames are made from the canvas: the canvas itself, or its pixels tagged limited-range BT.709. */
export type FrameRoute = 'kanvas' | 'piksel';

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
 * to frame: a fresh frame-sized array per frame costs more than the drawing itself.
 */
export class FrameMaker {
  private joy: Uint8Array<ArrayBuffer> | null = null;

  constructor(
    private readonly canvas: OffscreenCanvas,
    readonly yol: FrameRoute,
  ) {}

  async kadr(timestamp: number, duration: number): Promise<VideoFrame> {
    const { canvas } = this;
    const { width: W, height: H } = canvas;
    if (this.yol === 'kanvas') return new VideoFrame(canvas, { timestamp, duration });
    const asl = new VideoFrame(canvas, { timestamp });
    try {
      const format = opaqueFormat(asl.format);
      if (format && asl.allocationSize() === W * H * 4) {
        this.joy ??= new Uint8Array(W * H * 4);
        await asl.copyTo(this.joy);
        return new VideoFrame(this.joy, { format, codedWidth: W, codedHeight: H, timestamp, duration, colorSpace: limitedBt709 });
      }
    } finally {
      asl.close();
    }
    const ctx = canvas.getContext('2d') as OffscreenCanvasRenderingContext2D;
    const { data } = ctx.getImageData(0, 0, W, H);
    return new VideoFrame(data, { format: 'RGBX', codedWidth: W, codedHeight: H, timestamp, duration, colorSpace: limitedBt709 });
  }
}

/** Reads a decoded frame's luma at two points; null when its layout is not a known YUV one. */
async function lumaAt(kadr: VideoFrame, nuqtalar: readonly [number, number][]): Promise<number[] | null> {
  if (!kadr.format || !/^(I4[24]0A?|I444A?|NV12)$/.test(kadr.format)) return null;
  const joy = new Uint8Array(kadr.allocationSize());
  const [y] = await kadr.copyTo(joy);
  return nuqtalar.map(([x, yy]) => joy[y.offset + yy * y.stride + x]);
}

/** Whether the configuration's stream of this frame kind has full-range samples; null when unknown. */
async function measureRange(config: VideoEncoderConfig, yol: FrameRoute): Promise<boolean | null> {
  const W = config.width;
  const H = config.height;
  const namuna = new OffscreenCanvas(W, H);
  const ctx = namuna.getContext('2d', { alpha: false, willReadFrequently: true }) as OffscreenCanvasRenderingContext2D;
  ctx.fillStyle = '#000000';
  ctx.fillRect(0, 0, W, H);
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(W / 2, 0, W / 2, H);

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
  try {
    kodlovchi.configure(config);
    const kadr = await new FrameMaker(namuna, yol).kadr(0, 33_333);
    try {
      kodlovchi.encode(kadr, { keyFrame: true });
    } finally {
      kadr.close();
    }
    await kodlovchi.flush();
    if (!bolak || !decoderConfig) return null;
    ochuvchi.configure(decoderConfig);
    ochuvchi.decode(bolak);
    await ochuvchi.flush();
    if (kadrlar.length === 0) return null;
    const luma = await lumaAt(kadrlar[0], [
      [Math.floor(W / 4), Math.floor(H / 2)],
      [Math.floor((3 * W) / 4), Math.floor(H / 2)],
    ]);
    if (!luma) return null;
    const [qora, oq] = luma;
    if (qora <= 8 && oq >= 247) return true;
    if (qora >= 12 && qora <= 24 && oq >= 226 && oq <= 240) return false;
    return null;
  } catch {
    return null;
  } finally {
    for (const k of kadrlar) k.close();
    if (kodlovchi.state !== 'closed') kodlovchi.close();
    if (ochuvchi.state !== 'closed') ochuvchi.close();
  }
}

/** The way to make frames for this configuration, and the range its stream then has. */
export async function chooseFrameMaking(config: VideoEncoderConfig): Promise<FrameMaking> {
  const kanvas = await measureRange(config, 'kanvas');
  if (kanvas === false) return { yol: 'kanvas', toliqDiapazon: false };
  if (kanvas === true && (await measureRange(config, 'piksel')) === false) return { yol: 'piksel', toliqDiapazon: false };
  return { yol: 'kanvas', toliqDiapazon: kanvas };
}
