// Encoding a whole video with one encoder path: draw every frame, encode it, mix and encode the
// sound a second ahead of the pictures, and report progress only once what is reported has reached
// the muxer. The platform (canvas, encoders, muxer) comes in through small interfaces.
import { AudioMixer, UnreadableSoundLayer } from './aralash';
import { frameCount, frameTiming, isKeyFrame, noConfigText, sampleRate, videoCandidates, type VideoCandidate } from './kodek';
import type { EncoderPath, ExportSettings, ExportWorkerEvent } from './turlar';

/** Draws frames of the picture plan into one reused canvas. */
export interface FrameDrawer {
  readonly canvas: OffscreenCanvas;
  /** Draws the frame at timeline time t (ms), watermark included. */
  chiz(t: number): Promise<void>;
  /** Ids of layers whose picture or video could not be read, so far. */
  readonly oqilmadi: ReadonlySet<string>;
  yop(): void;
}

/** One opened output: the encoders and the muxer behind them. */
export interface EncodeSession {
  /** Encodes the canvas as the next frame; its packets reach the muxer in output order. */
  videoKodla(timestamp: number, duration: number, kalit: boolean): Promise<void>;
  /** Frames waiting in the video encoder. */
  videoNavbat(): number;
  /** Resolves at the video encoder's next "dequeue". */
  videoBoshadi(): Promise<void>;
  /** Encodes one block of sound starting at `vaqtUs` microseconds. */
  ovozKodla(kanallar: [Float32Array, Float32Array], vaqtUs: number): void;
  /** Resolves when every packet so far is in the muxer. */
  kut(): Promise<void>;
  /** The first error an encoder or the muxer reported, if any. */
  xato(): unknown;
  /** Flushes and closes the encoders and finalises the file. */
  tugat(): Promise<void>;
  /** Closes what is open and abandons the file; never fails. */
  bekor(): Promise<void>;
}

/** One encoded picture of a segment, as plain data that can travel between workers. */
export interface SegmentPacket {
  data: Uint8Array<ArrayBuffer>;
  /** Microseconds. */
  timestamp: number;
  duration: number;
  kalit: boolean;
}

/** Packets of a run that are ready, in decode order, with the helper encoder's decoder configuration so far. */
export interface SegmentPart {
  paketlar: SegmentPacket[];
  /** The helper encoder's own decoder configuration (its parameter sets). */
  decoderConfig: VideoDecoderConfig | null;
}

/** The rest of a run of frames between two key frames, drawn and encoded by one helper, in decode order. */
export interface EncodedSegment extends SegmentPart {
  oqilmadi: string[];
}

/** A helper with its own canvas and encoder that draws and encodes whole segments. */
export interface SegmentEncoder {
  /**
   * Frames [dan, gacha); a failure may name the frame it was making in a `kadr` field. Packets may
   * come early through `qism` (about a second of video each); the answer holds those that did not.
   */
  kodla(dan: number, gacha: number, qism?: (q: SegmentPart) => void): Promise<EncodedSegment>;
  yop(): void;
}

/** The muxer of a video made in segments: encoded pictures and sound blocks in, the file out. */
export interface SegmentMuxer {
  /** Adds a picture packet after those before it; `decoderConfig` goes with the first one. */
  video(paket: SegmentPacket, decoderConfig: VideoDecoderConfig | undefined): void;
  ovozKodla(kanallar: [Float32Array, Float32Array], vaqtUs: number): void;
  kut(): Promise<void>;
  xato(): unknown;
  tugat(): Promise<void>;
  bekor(): Promise<void>;
}

/** What a video made in segments is opened with. */
export interface SegmentOutput {
  muxer: SegmentMuxer;
  helpers: SegmentEncoder[];
}

export interface ExportPlatform {
  /** Whether the platform can encode with this configuration. */
  videoSupported(config: VideoEncoderConfig): Promise<boolean>;
  drawer(sozlama: ExportSettings): Promise<FrameDrawer>;
  mixer(sozlama: ExportSettings): AudioMixer;
  session(nomzod: VideoCandidate, ovozBor: boolean, canvas: OffscreenCanvas, yoz: (malumot: Uint8Array, pozitsiya: number) => Promise<void>, kadrlar: number): Promise<EncodeSession>;
  /** How many helpers can draw and encode segments side by side; below 2 the video is made in one place. */
  helperCount?(): number;
  /** Opens the muxer and `soni` helpers for a video made in segments. */
  segmentOutput?(
    nomzod: VideoCandidate,
    s: ExportSettings,
    ovozBor: boolean,
    yoz: (malumot: Uint8Array, pozitsiya: number) => Promise<void>,
    kadrlar: number,
    soni: number,
  ): Promise<SegmentOutput>;
}

export interface PathResult {
  kodek: string;
  oqilmadi: string[];
}

/** At most this many frames wait in the video encoder. */
const encoderQueue = 4;

export function errorMessage(xato: unknown): string {
  if (xato instanceof Error) return xato.message;
  if (typeof xato === 'object' && xato !== null && typeof (xato as { message?: unknown }).message === 'string') {
    return (xato as { message: string }).message;
  }
  return String(xato);
}

/** A sound block cut where the video ends, so the sound track is no longer than the picture. */
export function untilEnd(kanallar: [Float32Array, Float32Array], blokMs: number, oxiriMs: number): [Float32Array, Float32Array] {
  const namunalar = Math.min(kanallar[0].length, Math.ceil(((oxiriMs - blokMs) * sampleRate) / 1000));
  return namunalar >= kanallar[0].length ? kanallar : [kanallar[0].subarray(0, namunalar), kanallar[1].subarray(0, namunalar)];
}

/** The first configuration of the path that the platform supports, or null. */
export async function findConfig(p: ExportPlatform, yol: EncoderPath, eni: number, boyi: number, fps: number): Promise<VideoCandidate | null> {
  for (const nomzod of videoCandidates(yol, eni, boyi, fps)) {
    if (await p.videoSupported(nomzod.config)) return nomzod;
  }
  return null;
}

/**
 * Makes the whole file with one path. The frame rate is the one the chosen configuration encodes
 * at, so a path that settles on half the rate draws, encodes and muxes half as many frames.
 * Fails with the reason and the 1-based number of the frame being made.
 */
export async function encodeWithPath(
  yol: EncoderPath,
  s: ExportSettings,
  p: ExportPlatform,
  send: (x: ExportWorkerEvent) => void,
  yoz: (malumot: Uint8Array, pozitsiya: number) => Promise<void>,
): Promise<PathResult> {
  const nomzod = await findConfig(p, yol, s.eni, s.boyi, s.fps);
  if (!nomzod) throw new Error(noConfigText);
  const fps = nomzod.fps;
  const jami = frameCount(s.jamiMs, fps);
  const ovozBor = s.ovoz.length > 0;
  let n = 0;
  let session: EncodeSession | null = null;
  let drawer: FrameDrawer | null = null;
  let mixer: AudioMixer | null = null;
  try {
    drawer = await p.drawer(s);
    session = await p.session(nomzod, ovozBor, drawer.canvas, yoz, jami);
    mixer = ovozBor ? p.mixer(s) : null;
    send({ tur: 'bosqich', bosqich: 'kodlash', yol });
    let blok = 0;
    const videoOxiri = (jami * 1000) / fps;
    for (; n < jami; n++) {
      const t = (n * 1000) / fps;
      while (mixer && t >= blok) {
        session.ovozKodla(untilEnd(await mixer.blok(blok), blok, videoOxiri), Math.round(blok * 1000));
        blok += 1000;
      }
      await drawer.chiz(t);
      const { timestamp, duration } = frameTiming(n, fps);
      await session.videoKodla(timestamp, duration, isKeyFrame(n, fps));
      while (session.videoNavbat() > encoderQueue && session.xato() === undefined) await session.videoBoshadi();
      if (n % fps === 0) {
        await session.kut();
        send({ tur: 'jarayon', kadr: n, jami });
      }
      if (session.xato() !== undefined) throw session.xato();
    }
    n = Math.max(0, jami - 1);
    await session.tugat();
    return { kodek: nomzod.config.codec, oqilmadi: [...drawer.oqilmadi] };
  } catch (xato) {
    await session?.bekor();
    if (xato instanceof UnreadableSoundLayer) throw xato;
    throw new Error(`${errorMessage(xato)} (kadr ${Math.min(n + 1, Math.max(jami, 1))}/${jami})`);
  } finally {
    mixer?.yop();
    drawer?.yop();
  }
}
