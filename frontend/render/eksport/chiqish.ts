// The export worker's output: the MP4 muxer, whose 16 MiB chunks go out through the page, with the
// AAC encoder and (for a whole video made in one place) the H.264 encoder in front of it. Packets
// reach the muxer in output order through one promise chain per track; the first error of either
// is kept for the frame loop.
import {
  AudioSample,
  AudioSampleSource,
  EncodedAudioPacketSource,
  EncodedPacket,
  EncodedVideoPacketSource,
  Mp4OutputFormat,
  Output,
  StreamTarget,
  type StreamTargetChunk,
} from 'mediabunny';
import { chooseFrameMaking, FrameMaker, type FrameMaking } from './diapazon';
import { aacConfig, aacFrame, audioBitrate, packetBudget, sampleRate, type VideoCandidate } from './kodek';
import type { EncodeSession } from './kodlash';
import { colourSpaceOf, nalLengthSize, retagAccessUnit, retagAvcDescription, type ColourTag } from './rang';

const chunkSize = 16 * 1024 * 1024;
/** Chunks written or waiting to be written at once. */
const chunksOnTheirWay = 2;

/** The sound side: WebCodecs' own AAC encoder where the engine has one whose delay is known, else mediabunny's. */
interface AudioSide {
  kodla(kanallar: [Float32Array, Float32Array], vaqtUs: number): void;
  kut(): Promise<void>;
  tugat(): Promise<void>;
  yop(): void;
}

/** The two channels one after the other, as the 'f32-planar' format lays them out. */
function planar([chap, ong]: [Float32Array, Float32Array]): Float32Array<ArrayBuffer> {
  const malumot = new Float32Array(chap.length * 2);
  malumot.set(chap, 0);
  malumot.set(ong, chap.length);
  return malumot;
}

/**
 * The engine's AAC encoder, which holds back `kechikish` samples ahead of the sound: its packets are
 * timed that much earlier, so the file's edit list trims them and the sound starts where it was put.
 * It gives out only whole frames of what went in, so at the end silence is fed past the held-back
 * samples to a whole frame, and the packets are cut where the sound given to it ends.
 */
function nativeAudio(manba: EncodedAudioPacketSource, kechikish: number, xato: (e: unknown) => void): AudioSide {
  let zanjir = Promise.resolve();
  let soni = 0;
  /** Samples given, and where the track ends once the sound is over. */
  let berildi = 0;
  let oxiri = Infinity;
  const kodlovchi = new AudioEncoder({
    output: (bolak, meta) => {
      // Packets are timed by their place in the stream: some engines stamp every packet of one
      // input block with that block's start, which would leave the track with repeated times.
      const boshi = soni++ * aacFrame - kechikish;
      if (boshi >= oxiri) return;
      const uzunlik = Math.min(aacFrame, oxiri - boshi);
      const paket = EncodedPacket.fromEncodedChunk(bolak).clone({ timestamp: boshi / sampleRate, duration: uzunlik / sampleRate });
      zanjir = zanjir.then(() => manba.add(paket, meta)).catch(xato);
    },
    error: xato,
  });
  kodlovchi.configure(aacConfig);
  const ber = (kanallar: [Float32Array, Float32Array], vaqtUs: number) => {
    const ovoz = new AudioData({ format: 'f32-planar', sampleRate, numberOfFrames: kanallar[0].length, numberOfChannels: 2, timestamp: vaqtUs, data: planar(kanallar) });
    kodlovchi.encode(ovoz);
    ovoz.close();
  };
  return {
    kodla(kanallar, vaqtUs) {
      ber(kanallar, vaqtUs);
      berildi += kanallar[0].length;
    },
    kut: () => zanjir,
    async tugat() {
      if (berildi > 0) {
        oxiri = berildi;
        const jim = Math.ceil((berildi + kechikish) / aacFrame) * aacFrame - berildi;
        ber([new Float32Array(jim), new Float32Array(jim)], Math.round((berildi * 1e6) / sampleRate));
      }
      await kodlovchi.flush();
      kodlovchi.close();
      await zanjir;
    },
    yop() {
      if (kodlovchi.state !== 'closed') kodlovchi.close();
    },
  };
}

function libraryAudio(manba: AudioSampleSource, xato: (e: unknown) => void): AudioSide {
  let zanjir = Promise.resolve();
  return {
    kodla(kanallar, vaqtUs) {
      const namuna = new AudioSample({ data: planar(kanallar), format: 'f32-planar', numberOfChannels: 2, sampleRate, timestamp: vaqtUs / 1e6 });
      zanjir = zanjir
        .then(() => manba.add(namuna))
        .catch(xato)
        .finally(() => namuna.close());
    },
    kut: () => zanjir,
    tugat: () => zanjir,
    yop: () => undefined,
  };
}

/** The MP4 output alone: encoded pictures and sound blocks go in, 16 MiB chunks come out. */
export interface Muxer {
  /** Adds a picture packet after those before it; its colour tags are rewritten first. */
  video(paket: EncodedPacket, meta: EncodedVideoChunkMetadata | undefined): void;
  ovozKodla(kanallar: [Float32Array, Float32Array], vaqtUs: number): void;
  kut(): Promise<void>;
  /** The first error of the sound side or the muxer, or one reported through `xatoBer`. */
  xato(): unknown;
  xatoBer(e: unknown): void;
  /** Flushes the sound, waits for every packet and finalises the file. */
  tugat(): Promise<void>;
  /** Closes the sound encoder and abandons the file; never fails. */
  bekor(): Promise<void>;
}

/**
 * Opens the MP4 output over the page's chunk writer, with a sound track when `ovozBor`. The file's
 * index goes ahead of its media into space kept for `kadrlar` frames, so that players can start at
 * once. `teg` says what the samples of the pictures really are (null: leave the tags alone).
 * `aacKechikish` is the engine's own AAC encoder's delay in samples, null to use mediabunny's encoder.
 */
export async function openMuxer(
  nomzod: VideoCandidate,
  ovozBor: boolean,
  aacKechikish: number | null,
  yoz: (malumot: Uint8Array, pozitsiya: number) => Promise<void>,
  kadrlar: number,
  teg: ColourTag | null,
  xatoBolsa: () => void = () => undefined,
): Promise<Muxer> {
  let birinchiXato: unknown = undefined;
  const xato = (e: unknown) => {
    if (birinchiXato === undefined) birinchiXato = e ?? new Error('kodlovchi xatosi');
    xatoBolsa();
  };

  // The next chunk is made while the one before it is written; the page writes them in order.
  const yolda: Promise<void>[] = [];
  const yozuvchi = new WritableStream<StreamTargetChunk>({
    async write(bolak) {
      // The muxer reuses the buffer behind a chunk once this write returns.
      yolda.push(yoz(bolak.data.slice(), bolak.position));
      while (yolda.length >= chunksOnTheirWay) await yolda.shift();
    },
    close: () => Promise.all(yolda.splice(0)).then(() => undefined),
  });
  const chiqish = new Output({ format: new Mp4OutputFormat({ fastStart: 'reserve' }), target: new StreamTarget(yozuvchi, { chunked: true, chunkSize }) });
  const byudjet = packetBudget(kadrlar, nomzod.fps);
  const videoManba = new EncodedVideoPacketSource('avc');
  chiqish.addVideoTrack(videoManba, { frameRate: nomzod.fps, maximumPacketCount: byudjet.video });
  let ovoz: AudioSide | null = null;
  let videoZanjir = Promise.resolve();
  let nalUzunligi = 4;
  try {
    if (ovozBor) {
      if (aacKechikish !== null) {
        const manba = new EncodedAudioPacketSource('aac');
        chiqish.addAudioTrack(manba, { maximumPacketCount: byudjet.ovoz });
        await chiqish.start();
        ovoz = nativeAudio(manba, aacKechikish, xato);
      } else {
        const manba = new AudioSampleSource({ codec: 'aac', bitrate: audioBitrate });
        chiqish.addAudioTrack(manba, { maximumPacketCount: byudjet.ovoz });
        await chiqish.start();
        ovoz = libraryAudio(manba, xato);
      }
    } else {
      await chiqish.start();
    }
  } catch (e) {
    // Nothing half-opened outlives an output that never started: the next path opens its own.
    ovoz?.yop();
    await chiqish.cancel().catch(() => undefined);
    throw e;
  }

  function retagged(paket: EncodedPacket, meta: EncodedVideoChunkMetadata | undefined, t: ColourTag): [EncodedPacket, EncodedVideoChunkMetadata | undefined] {
    let yangiMeta = meta;
    const dc = meta?.decoderConfig;
    if (dc) {
      const tavsif = dc.description ? toBytes(dc.description) : null;
      const yangiTavsif = tavsif ? retagAvcDescription(tavsif, t) : null;
      if (tavsif) nalUzunligi = nalLengthSize(tavsif);
      yangiMeta = { ...meta, decoderConfig: { ...dc, colorSpace: colourSpaceOf(t), ...(yangiTavsif ? { description: yangiTavsif } : {}) } };
    }
    if (paket.type !== 'key') return [paket, yangiMeta];
    const malumot = retagAccessUnit(paket.data, nalUzunligi, t);
    return [malumot && malumot !== paket.data ? paket.clone({ data: malumot }) : paket, yangiMeta];
  }

  return {
    video(paket, meta) {
      if (teg) [paket, meta] = retagged(paket, meta, teg);
      videoZanjir = videoZanjir.then(() => videoManba.add(paket, meta)).catch(xato);
    },
    ovozKodla(kanallar, vaqtUs) {
      ovoz?.kodla(kanallar, vaqtUs);
    },
    async kut() {
      await Promise.all([videoZanjir, ovoz?.kut()]);
    },
    xato: () => birinchiXato,
    xatoBer(e) {
      xato(e);
    },
    async tugat() {
      await ovoz?.tugat();
      if (birinchiXato !== undefined) throw birinchiXato;
      await videoZanjir;
      if (birinchiXato !== undefined) throw birinchiXato;
      await chiqish.finalize();
    },
    async bekor() {
      ovoz?.yop();
      await chiqish.cancel().catch(() => undefined);
    },
  };
}

/**
 * Opens the output for one path: measures how frames must be made for limited-range samples,
 * builds the muxer over the page's chunk writer and configures the video encoder in front of it.
 */
export async function openSession(
  nomzod: VideoCandidate,
  ovozBor: boolean,
  aacKechikish: number | null,
  canvas: OffscreenCanvas,
  yoz: (malumot: Uint8Array, pozitsiya: number) => Promise<void>,
  kadrlar: number,
): Promise<EncodeSession> {
  const kadrYoli = await chooseFrameMaking(nomzod.config);
  const yasovchi = new FrameMaker(canvas, kadrYoli.yol);
  const dequeue: (() => void)[] = [];
  const uygot = () => dequeue.splice(0).forEach((f) => f());
  // A frame loop waiting for room in the encoder wakes when anything fails.
  const muxer = await openMuxer(nomzod, ovozBor, aacKechikish, yoz, kadrlar, tagOf(kadrYoli), uygot);
  let kodlovchi: VideoEncoder | null = null;
  const yopish = () => {
    if (kodlovchi && kodlovchi.state !== 'closed') kodlovchi.close();
  };
  const xato = (e: unknown) => muxer.xatoBer(e);
  try {
    kodlovchi = new VideoEncoder({ output: (bolak, meta) => muxer.video(EncodedPacket.fromEncodedChunk(bolak), meta), error: xato });
    kodlovchi.addEventListener('dequeue', uygot);
    kodlovchi.configure(nomzod.config);
  } catch (e) {
    yopish();
    await muxer.bekor();
    throw e;
  }
  const enc = kodlovchi;

  return {
    async videoKodla(timestamp, duration, kalit) {
      const kadr = await yasovchi.kadr(timestamp, duration);
      try {
        enc.encode(kadr, { keyFrame: kalit });
      } finally {
        kadr.close();
      }
    },
    videoNavbat: () => enc.encodeQueueSize,
    videoBoshadi: () => new Promise<void>((tayyor) => dequeue.push(tayyor)),
    ovozKodla: (kanallar, vaqtUs) => muxer.ovozKodla(kanallar, vaqtUs),
    kut: () => muxer.kut(),
    xato: () => muxer.xato(),
    async tugat() {
      await enc.flush();
      if (muxer.xato() !== undefined) throw muxer.xato();
      yopish();
      await muxer.tugat();
    },
    async bekor() {
      yopish();
      uygot();
      await muxer.bekor();
    },
  };
}

/** The colour tag for frames made this way: what the stream's samples really are, when measured. */
export function tagOf(kadrYoli: FrameMaking): ColourTag | null {
  return kadrYoli.toliqDiapazon === null ? null : { fullRange: kadrYoli.toliqDiapazon };
}

function toBytes(manba: AllowSharedBufferSource): Uint8Array {
  return ArrayBuffer.isView(manba) ? new Uint8Array(manba.buffer, manba.byteOffset, manba.byteLength) : new Uint8Array(manba);
}
