// Sound files decoded one way that both engines handle: mediabunny reads the file, MP3 is decoded by
// mpg123 (./mp3), and decoded samples are copied out only as 16-bit integers. WebKitGTK aborts its
// web process when its AAC samples are copied out as floats; as 16-bit integers they copy safely
// (AAC of more than two channels there goes through ./kopKanalAac for that).
import { ALL_FORMATS, AudioSampleSink, Input, UrlSource, type AudioSample } from 'mediabunny';
import { isTooManyChannels, TooManyChannels } from './kanallar';
import { isWebKitEngine, registerMultichannelAacDecoder } from './kopKanalAac';
import { registerMp3Decoder } from './mp3';
import { mixToStereo } from './stereoga';

const readCache = 16 * 1024 * 1024;

/** Answers of a server that cannot serve the file just now but may when asked again. */
const isTransientStatus = (holat: number) => holat === 408 || holat === 429 || holat >= 500;

/**
 * A busy server's answer fails the request, so that it is asked again like a refused or reset
 * connection; any other answer, a missing file's included, is the file's own.
 */
const fetchRetryingBusy = async (manzil: RequestInfo | URL, sozlama?: RequestInit): Promise<Response> => {
  const javob = await fetch(manzil, sozlama);
  if (!isTransientStatus(javob.status)) return javob;
  void javob.body?.cancel().catch(() => undefined);
  throw new Error(`${javob.status} ${javob.statusText}`);
};

/** A failed read is asked again after 0.25, 0.5, … 8 s, about half a minute in all; then the file cannot be read. */
const retryDelay = (urinishlar: number): number | null => (urinishlar > 8 ? null : Math.min(0.25 * 2 ** (urinishlar - 1), 8));

/** Codecs that mediabunny and ./mp3 decode in the page itself, not through the engine's decoder. */
const decodedHere = (codec: string) => codec === 'mp3' || codec.startsWith('pcm-') || codec === 'ulaw' || codec === 'alaw';

/**
 * Whether this engine hands the track's decoded sound over to the page. WebKit aborts its web process
 * on a copy of its decoded sound of more than two channels in the samples' own format, which is how
 * mediabunny copies such sound; AAC is copied the safe way by ./kopKanalAac. WebKitGTK decodes other
 * codecs of more than two channels to nothing (Opus and Vorbis never end their flush), so there such
 * a track is unreadable rather than fatal or endless.
 */
function handsOver(codec: string, kanallar: number): boolean {
  return kanallar <= 2 || decodedHere(codec) || codec === 'aac' || !isWebKitEngine();
}

/** Whether the file's sound has more channels than this engine hands over to the page (read from its header). */
export async function hasTooManyChannels(url: string): Promise<boolean> {
  try {
    (await openSoundFile(url))?.yop();
    return false;
  } catch (xato) {
    return isTooManyChannels(xato);
  }
}

/** A file whose sound cannot be read: not a media file, or a sound track that cannot be decoded. */
export class SoundUnreadable extends Error {
  constructor(
    readonly url: string,
    sabab: unknown,
  ) {
    super("ovoz o'qilmadi", { cause: sabab });
    this.name = 'SoundUnreadable';
  }
}

/** One decoded piece: its start (source seconds), rate, and its channels. */
export interface SoundPiece {
  vaqt: number;
  tezlik: number;
  kanallar: Float32Array<ArrayBuffer>[];
}

export interface SoundFile {
  /**
   * The decoded pieces from the one that holds `dan` seconds until `gacha`, with at most
   * `kanalGacha` channels each (sound of more than two channels mixed down to stereo first, never
   * cut to its first channels); fails with SoundUnreadable.
   */
  pieces(dan?: number, gacha?: number, kanalGacha?: number): AsyncGenerator<SoundPiece, void, undefined>;
  /** Ends every iteration of its pieces, closing the samples they decoded, and closes the file. */
  yop(): void;
}

/**
 * Opens the primary sound track of the file at `url`; null when the file has none. Fails with
 * SoundUnreadable when the file cannot be read or its track cannot be decoded; a read that fails
 * for a while (a busy server, a refused or reset connection) is retried first.
 */
export async function openSoundFile(url: string): Promise<SoundFile | null> {
  registerMp3Decoder();
  registerMultichannelAacDecoder();
  const input = new Input({ formats: ALL_FORMATS, source: new UrlSource(url, { maxCacheSize: readCache, fetchFn: fetchRetryingBusy as typeof fetch, getRetryDelay: retryDelay }) });
  try {
    const track = await input.getPrimaryAudioTrack();
    if (!track) {
      input.dispose();
      return null;
    }
    if (!(await track.canDecode())) throw new Error(`${track.codec ?? 'kodek'} ochilmaydi`);
    if (!handsOver(track.codec!, track.numberOfChannels)) throw new TooManyChannels(track.numberOfChannels, track.codec!);
    const sink = new AudioSampleSink(track);
    const ochiqlar = new Set<AsyncGenerator<SoundPiece, void, undefined>>();
    return {
      pieces: (dan = 0, gacha = Infinity, kanalGacha = Infinity) => {
        const bolaklar = readPieces(url, () => sink.samples(dan, gacha), kanalGacha, () => ochiqlar.delete(bolaklar));
        ochiqlar.add(bolaklar);
        return bolaklar;
      },
      yop: () => {
        // A piece held at a yield is closed only when its iteration ends; one still decoding ends
        // with the disposal.
        for (const b of ochiqlar) void b.return().catch(() => undefined);
        ochiqlar.clear();
        input.dispose();
      },
    };
  } catch (xato) {
    input.dispose();
    throw new SoundUnreadable(url, xato);
  }
}

/**
 * The pieces of the samples `ochiq` starts decoding, which it does only once the first piece is
 * asked for: an iteration ended before that leaves nothing decoded behind.
 */
async function* readPieces(
  url: string,
  ochiq: () => AsyncGenerator<AudioSample, void, unknown>,
  kanalGacha: number,
  tugadi: () => void,
): AsyncGenerator<SoundPiece, void, undefined> {
  try {
    for await (const namuna of ochiq()) {
      try {
        yield { vaqt: namuna.timestamp, tezlik: namuna.sampleRate, kanallar: sampleChannels(namuna, kanalGacha) };
      } finally {
        namuna.close();
      }
    }
  } catch (xato) {
    throw new SoundUnreadable(url, xato);
  } finally {
    tugadi();
  }
}

/**
 * The sample's channels as floats in [-1, 1), copied out as 16-bit integers: all of them, or, with
 * fewer than it has, the first `kanalGacha` of its stereo mix.
 */
export function sampleChannels(namuna: AudioSample, kanalGacha = Infinity): Float32Array<ArrayBuffer>[] {
  const n = namuna.numberOfFrames;
  const k = namuna.numberOfChannels;
  const butun = new Int16Array(n * k);
  namuna.copyTo(butun, { planeIndex: 0, format: 's16' });
  const kanallar = Array.from({ length: k }, (_, c) => {
    const kanal = new Float32Array(n);
    for (let i = 0, j = c; i < n; i++, j += k) kanal[i] = butun[j] / 32768;
    return kanal;
  });
  return kanalGacha >= k ? kanallar : mixToStereo(kanallar).slice(0, kanalGacha);
}
