// The helpers of a video made in segments. A helper is another instance of the export worker: told
// the settings, the encoder configuration and how frames are made, it draws and encodes each run
// of frames it is given with its own canvas and encoder, and posts the run's packets a second of
// video at a time. The export worker's side wraps each helper as a SegmentEncoder.
import type { FrameRoute } from './diapazon';
import { frameTiming, isKeyFrame } from './kodek';
import { errorMessage, type EncodedSegment, type FrameDrawer, type SegmentEncoder, type SegmentPacket, type SegmentPart } from './kodlash';
import type { ExportSettings } from './turlar';

/** From the export worker to a helper. */
export type HelperMessage =
  | { tur: 'yordamchi'; sozlama: ExportSettings; config: VideoEncoderConfig; kadrYoli: FrameRoute; rasmByudjeti: number }
  | { tur: 'bolak'; id: number; dan: number; gacha: number };

/** From a helper to the export worker. */
export type HelperEvent =
  | { tur: 'qism'; id: number; qism: SegmentPart }
  | { tur: 'bolak'; id: number; bolak: EncodedSegment }
  | { tur: 'bolakXato'; id: number; matn: string; kadr: number };

/**
 * At most this many frames wait in a helper's encoder. Each waiting frame holds a whole picture; the
 * helpers keep the cores busy side by side, so one frame ahead of the encoder is enough.
 */
const encoderQueue = 1;

/** What a helper needs of its worker. */
export interface HelperPlatform {
  tayyorla(s: ExportSettings): Promise<void>;
  drawer(s: ExportSettings, rasmByudjeti: number): Promise<FrameDrawer>;
  /** Makes frames of the canvas the way the export worker measured. */
  frameMaker(canvas: OffscreenCanvas, yol: FrameRoute): { kadr(timestamp: number, duration: number): Promise<VideoFrame> };
}

/** A plain copy of a decoder configuration that can be posted, its description in a buffer of its own. */
function plainConfig(dc: VideoDecoderConfig): VideoDecoderConfig {
  const { codec, codedWidth, codedHeight, displayAspectWidth, displayAspectHeight, description } = dc;
  const cs = dc.colorSpace;
  return {
    codec,
    codedWidth,
    codedHeight,
    displayAspectWidth,
    displayAspectHeight,
    ...(description ? { description: copyBytes(description) } : {}),
    ...(cs ? { colorSpace: { primaries: cs.primaries, transfer: cs.transfer, matrix: cs.matrix, fullRange: cs.fullRange } } : {}),
  };
}

function copyBytes(manba: AllowSharedBufferSource): Uint8Array<ArrayBuffer> {
  const b = ArrayBuffer.isView(manba) ? new Uint8Array(manba.buffer, manba.byteOffset, manba.byteLength) : new Uint8Array(manba);
  return b.slice();
}

/** Runs a helper in the worker `scope` until it is terminated. */
export function runHelper(scope: { postMessage(x: HelperEvent, kochir: Transferable[]): void }, p: HelperPlatform) {
  let ish: Promise<{ kodla(dan: number, gacha: number, qism: (q: SegmentPart) => void): Promise<EncodedSegment> }> | null = null;
  // Runs are done one after another, in the order they were asked for.
  let navbat: Promise<unknown> = Promise.resolve();

  async function open(s: ExportSettings, config: VideoEncoderConfig, kadrYoli: FrameRoute, rasmByudjeti: number) {
    await p.tayyorla(s);
    const drawer = await p.drawer(s, rasmByudjeti);
    const yasovchi = p.frameMaker(drawer.canvas, kadrYoli);
    let paketlar: SegmentPacket[] = [];
    let decoderConfig: VideoDecoderConfig | null = null;
    let xato: unknown = undefined;
    const dequeue: (() => void)[] = [];
    const uygot = () => dequeue.splice(0).forEach((f) => f());
    const kodlovchi = new VideoEncoder({
      output: (bolak, meta) => {
        if (meta?.decoderConfig) decoderConfig = plainConfig(meta.decoderConfig);
        const data = new Uint8Array(bolak.byteLength);
        bolak.copyTo(data);
        paketlar.push({ data, timestamp: bolak.timestamp, duration: bolak.duration ?? 0, kalit: bolak.type === 'key' });
      },
      error: (e) => {
        xato ??= e ?? new Error('kodlovchi xatosi');
        uygot();
      },
    });
    kodlovchi.addEventListener('dequeue', uygot);
    kodlovchi.configure(config);
    const fps = config.framerate ?? s.fps;
    return {
      async kodla(dan: number, gacha: number, qism: (q: SegmentPart) => void): Promise<EncodedSegment> {
        let n = dan;
        try {
          for (; n < gacha; n++) {
            await drawer.chiz((n * 1000) / fps);
            const { timestamp, duration } = frameTiming(n, fps);
            const kadr = await yasovchi.kadr(timestamp, duration);
            try {
              kodlovchi.encode(kadr, { keyFrame: isKeyFrame(n, fps) });
            } finally {
              kadr.close();
            }
            while (kodlovchi.encodeQueueSize > encoderQueue && xato === undefined) await new Promise<void>((f) => dequeue.push(f));
            if (xato !== undefined) throw xato;
            // The packets so far go out after every second of video drawn.
            if ((n + 1 - dan) % fps === 0 && n + 1 < gacha && paketlar.length > 0) {
              qism({ paketlar, decoderConfig });
              paketlar = [];
            }
          }
          n = gacha - 1;
          await kodlovchi.flush();
          if (xato !== undefined) throw xato;
        } catch (e) {
          throw Object.assign(new Error(errorMessage(e)), { kadr: n });
        }
        const bolak = { paketlar, decoderConfig, oqilmadi: [...drawer.oqilmadi] };
        paketlar = [];
        return bolak;
      },
    };
  }

  return (xabar: HelperMessage) => {
    if (xabar.tur === 'yordamchi') {
      ish = open(xabar.sozlama, xabar.config, xabar.kadrYoli, xabar.rasmByudjeti);
      // A failure to open is answered with the first run.
      ish.catch(() => undefined);
      return;
    }
    const { id, dan, gacha } = xabar;
    navbat = navbat.then(async () => {
      try {
        if (!ish) throw new Error('yordamchi ochilmagan');
        const bolak = await (await ish).kodla(dan, gacha, (q) => scope.postMessage({ tur: 'qism', id, qism: q }, q.paketlar.map((p) => p.data.buffer)));
        // The packets' buffers are handed over; the small decoder configuration, kept for the
        // runs that follow, is copied.
        scope.postMessage({ tur: 'bolak', id, bolak }, bolak.paketlar.map((p) => p.data.buffer));
      } catch (e) {
        const kadr = (e as { kadr?: unknown }).kadr;
        scope.postMessage({ tur: 'bolakXato', id, matn: errorMessage(e), kadr: typeof kadr === 'number' ? kadr : dan }, []);
      }
    });
  };
}

/** What the export worker needs of one helper worker. */
export interface HelperWorker {
  postMessage(x: HelperMessage): void;
  terminate(): void;
  onmessage: ((e: MessageEvent<HelperEvent>) => void) | null;
  onerror: ((e: ErrorEvent) => void) | null;
}

/** The export worker's side of one helper: each run asked for and answered by id. */
export function helperEncoder(w: HelperWorker, ochish: Extract<HelperMessage, { tur: 'yordamchi' }>): SegmentEncoder {
  let keyingi = 0;
  let yopildi = false;
  const kutayotgan = new Map<number, { tayyor: (b: EncodedSegment) => void; rad: (e: unknown) => void; qism?: (q: SegmentPart) => void; dan: number }>();
  const hammasiRad = (matn: string) => {
    for (const [id, k] of kutayotgan) {
      kutayotgan.delete(id);
      k.rad(Object.assign(new Error(matn), { kadr: k.dan }));
    }
  };
  w.onmessage = ({ data: x }) => {
    const k = kutayotgan.get(x.id);
    if (!k) return;
    if (x.tur === 'qism') {
      k.qism?.(x.qism);
      return;
    }
    kutayotgan.delete(x.id);
    if (x.tur === 'bolak') k.tayyor(x.bolak);
    else k.rad(Object.assign(new Error(x.matn), { kadr: x.kadr }));
  };
  w.onerror = (e) => {
    e.preventDefault?.();
    hammasiRad(e.message || "eksport yordamchisi to'xtadi");
  };
  w.postMessage(ochish);
  return {
    kodla(dan, gacha, qism) {
      if (yopildi) return Promise.reject(new Error("eksport yordamchisi to'xtadi"));
      const id = keyingi++;
      return new Promise<EncodedSegment>((tayyor, rad) => {
        kutayotgan.set(id, { tayyor, rad, qism, dan });
        w.postMessage({ tur: 'bolak', id, dan, gacha });
      });
    },
    yop() {
      if (yopildi) return;
      yopildi = true;
      w.onmessage = null;
      w.onerror = null;
      w.terminate();
      hammasiRad("eksport yordamchisi to'xtadi");
    },
  };
}
