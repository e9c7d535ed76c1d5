// The encoder choices of an export: codec strings with their AVC level, bitrates, the rate
// options of a path, the order of the paths after a speed test, frame numbering and the memory
// profile. Pure functions, shared by the worker, the dialog and their tests.
import type { EncoderChoice, EncoderPath, SpeedTest } from './turlar';

/** AVC levels: codec suffix, largest frame in macroblocks, largest macroblock rate per second. */
const avcLevels: readonly { suffix: string; kadr: number; tezlik: number }[] = [
  { suffix: '28', kadr: 8192, tezlik: 245760 }, // 4.0
  { suffix: '2a', kadr: 8704, tezlik: 522240 }, // 4.2
  { suffix: '32', kadr: 22080, tezlik: 589824 }, // 5.0
  { suffix: '33', kadr: 36864, tezlik: 983040 }, // 5.1
  { suffix: '34', kadr: 36864, tezlik: 2073600 }, // 5.2
];

/** The codec suffix of the first level that holds the frame size and its macroblock rate, else the last. */
export function avcLevel(eni: number, boyi: number, fps: number): string {
  const mb = Math.ceil(eni / 16) * Math.ceil(boyi / 16);
  const level = avcLevels.find((l) => mb <= l.kadr && mb * fps <= l.tezlik) ?? avcLevels[avcLevels.length - 1];
  return level.suffix;
}

/** High, Main and Constrained Baseline at the level of the table, in the order they are tried. */
export function videoCodecStrings(eni: number, boyi: number, fps: number): string[] {
  const level = avcLevel(eni, boyi, fps);
  return [`avc1.6400${level}`, `avc1.4d00${level}`, `avc1.42e0${level}`];
}

/** Video bitrate by the frame's short side; the higher value above 30 fps. */
export function getVideoBitrate(eni: number, boyi: number, fps: number): number {
  const qisqa = Math.min(eni, boyi);
  const tez = fps > 30;
  if (qisqa >= 2160) return tez ? 68_000_000 : 45_000_000;
  if (qisqa >= 1440) return tez ? 24_000_000 : 16_000_000;
  if (qisqa >= 1080) return tez ? 12_000_000 : 8_000_000;
  return tez ? 7_500_000 : 5_000_000;
}

export const audioBitrate = 192_000;
export const sampleRate = 48_000;

export const aacConfig: AudioEncoderConfig = {
  codec: 'mp4a.40.2',
  sampleRate,
  numberOfChannels: 2,
  bitrate: audioBitrate,
};

export interface RateOption {
  fps: number;
  bitrate: number;
}

/**
 * The frame rates and bitrates a path tries: the export's own, and for the graphics card above
 * 30 fps also half of both. A path that settles on the half rate makes the whole video at it.
 */
export function rateOptions(yol: EncoderPath, fps: number, bitrate: number): RateOption[] {
  const variantlar = [{ fps, bitrate }];
  if (yol === 'karta' && fps > 30) variantlar.push({ fps: 30, bitrate: Math.round(bitrate / 2) });
  return variantlar;
}

/** One configuration to ask the platform about, with the frame rate it encodes at. */
export interface VideoCandidate {
  fps: number;
  config: VideoEncoderConfig;
}

/** Every configuration of a path in the order it is tried: each rate option with each codec string. */
export function videoCandidates(yol: EncoderPath, eni: number, boyi: number, fps: number): VideoCandidate[] {
  return rateOptions(yol, fps, getVideoBitrate(eni, boyi, fps)).flatMap((r) =>
    videoCodecStrings(eni, boyi, r.fps).map((codec) => ({
      fps: r.fps,
      config: {
        codec,
        width: eni,
        height: boyi,
        framerate: r.fps,
        bitrate: r.bitrate,
        hardwareAcceleration: yol === 'karta' ? 'prefer-hardware' : 'prefer-software',
        latencyMode: 'quality',
        avc: { format: 'avc' },
      } satisfies VideoEncoderConfig,
    })),
  );
}

/** The failure of a path that has no usable configuration for the frame size. */
export const noConfigText = "bu o'lchamni qo'llamaydi";

/** The path order after a speed test: the card first unless it is clearly slower than the processor. */
export function orderEncoderPaths(s: Pick<SpeedTest, 'karta' | 'cpu'>): EncoderPath[] {
  if (s.karta === null && s.cpu === null) return [];
  if (s.karta === null) return ['cpu'];
  if (s.cpu === null) return ['karta'];
  return s.karta < 0.9 * s.cpu ? ['cpu', 'karta'] : ['karta', 'cpu'];
}

/** The path order for a choice, or null when a speed test must decide it. */
export function choosePaths(kodlash: EncoderChoice, yollar: readonly EncoderPath[] | undefined): EncoderPath[] | null {
  if (kodlash === 'karta') return ['karta', 'cpu'];
  if (kodlash === 'cpu') return ['cpu', 'karta'];
  return yollar && yollar.length > 0 ? [...yollar] : null;
}

/** Samples in one AAC-LC frame. */
export const aacFrame = 1024;

/**
 * The most packets each track of a video of `kadrlar` frames can hold, for the space kept for the
 * file's index ahead of its media: one per frame, and the sound's AAC frames with room for the
 * encoder's priming and rounding.
 */
export function packetBudget(kadrlar: number, fps: number): { video: number; ovoz: number } {
  const ovoz = Math.ceil(Math.ceil((kadrlar * sampleRate) / fps) / aacFrame);
  return { video: kadrlar, ovoz: Math.ceil(ovoz * 1.1) + 16 };
}

export function frameCount(jamiMs: number, fps: number): number {
  return Math.ceil((jamiMs * fps) / 1000);
}

/** Key frames every 2 seconds. */
export function isKeyFrame(n: number, fps: number): boolean {
  return n % (2 * fps) === 0;
}

/** Frame n's timestamp and duration in microseconds. */
export function frameTiming(n: number, fps: number): { timestamp: number; duration: number } {
  return { timestamp: Math.round((n * 1e6) / fps), duration: Math.round(1e6 / fps) };
}

const MiB = 1024 * 1024;

export interface MemoryProfile {
  /** Byte budget of decoded images. */
  rasmByudjeti: number;
  /** Images are decoded at most this many frame widths wide. */
  eniKoef: number;
}

/** The profile from the device-memory hint (GB): small devices keep fewer and smaller images. */
export function memoryProfile(xotira: number | undefined): MemoryProfile {
  if (xotira === undefined || !Number.isFinite(xotira) || xotira <= 0 || xotira > 4) return { rasmByudjeti: 300 * MiB, eniKoef: 2 };
  if (xotira <= 2) return { rasmByudjeti: 80 * MiB, eniKoef: 1.25 };
  return { rasmByudjeti: 140 * MiB, eniKoef: 1.5 };
}
