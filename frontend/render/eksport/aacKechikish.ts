// How many samples an engine's own AAC encoder holds back ahead of the sound it is given. Its packets
// carry no word of it, and it differs from encoder to encoder (GStreamer's voaacenc holds back 1,600,
// others 1,024 or 2,048), so it is measured: a pulse is encoded, decoded again by the engine, and the
// distance from where it went in to where it came out is the delay.
import { aacConfig, aacFrame, sampleRate } from './kodek';

/** The probe's length in samples: its pulse comes out well before the encoder's held-back end. */
const probeLength = 16 * aacFrame;
const pulseAt = 4 * aacFrame;
const pulseLength = 96;
/** A delay past this many samples is not believed. */
const maxDelay = 8 * aacFrame;

/** A Hann-windowed 2 kHz burst at `pulseAt`, whose single loudest sample marks its place. */
export function probePulse(): Float32Array<ArrayBuffer> {
  const x = new Float32Array(probeLength);
  for (let i = 0; i < pulseLength; i++) {
    const oyna = 0.5 * (1 - Math.cos((2 * Math.PI * i) / pulseLength));
    x[pulseAt + i] = 0.5 * oyna * Math.cos((2 * Math.PI * 2000 * (i - pulseLength / 2)) / sampleRate);
  }
  return x;
}

/** The index of the loudest sample (the first of equals). */
export function loudestIndex(x: ArrayLike<number>): number {
  let eng = 0;
  for (let i = 1; i < x.length; i++) if (Math.abs(x[i]) > Math.abs(x[eng])) eng = i;
  return eng;
}

/**
 * The delay in samples from the probe's pulse to the decoded sound's loudest sample, or null when
 * the decoded sound does not hold the pulse (lost, too quiet or too far).
 */
export function delayOf(pulse: Float32Array, decoded: Float32Array): number | null {
  const kirdi = loudestIndex(pulse);
  const chiqdi = loudestIndex(decoded);
  const kechikish = chiqdi - kirdi;
  if (Math.abs(decoded[chiqdi]) < 0.5 * Math.abs(pulse[kirdi]) || kechikish < 0 || kechikish > maxDelay) return null;
  return kechikish;
}

/**
 * Encodes the probe with the engine's AAC encoder and decodes it with the engine's decoder; answers
 * the encoder's delay in samples, or null when it cannot be measured. Decoded samples are copied out
 * as 16-bit integers: WebKitGTK aborts its web process when its AAC samples are copied out as floats.
 */
export async function measureAacDelay(): Promise<number | null> {
  const pulse = probePulse();
  const paketlar: EncodedAudioChunk[] = [];
  let tavsif: AllowSharedBufferSource | undefined;
  let kodlovchi: AudioEncoder | null = null;
  let dekoder: AudioDecoder | null = null;
  try {
    kodlovchi = new AudioEncoder({
      output: (bolak, meta) => {
        paketlar.push(bolak);
        tavsif ??= meta?.decoderConfig?.description;
      },
      error: () => undefined,
    });
    kodlovchi.configure(aacConfig);
    const malumot = new Float32Array(probeLength * 2);
    malumot.set(pulse, 0);
    malumot.set(pulse, probeLength);
    const ovoz = new AudioData({ format: 'f32-planar', sampleRate, numberOfFrames: probeLength, numberOfChannels: 2, timestamp: 0, data: malumot });
    kodlovchi.encode(ovoz);
    ovoz.close();
    await kodlovchi.flush();

    const qismlar: Int16Array[] = [];
    dekoder = new AudioDecoder({
      output: (d) => {
        try {
          const butun = new Int16Array(d.numberOfFrames * d.numberOfChannels);
          d.copyTo(butun, { planeIndex: 0, format: 's16' });
          qismlar.push(butun.filter((_, i) => i % d.numberOfChannels === 0));
        } finally {
          d.close();
        }
      },
      error: () => undefined,
    });
    dekoder.configure({ codec: aacConfig.codec, sampleRate, numberOfChannels: 2, ...(tavsif ? { description: tavsif } : {}) });
    paketlar.forEach((p, k) => {
      const bayt = new Uint8Array(p.byteLength);
      p.copyTo(bayt);
      dekoder!.decode(new EncodedAudioChunk({ type: 'key', timestamp: Math.round((k * aacFrame * 1e6) / sampleRate), data: bayt }));
    });
    await dekoder.flush();
    const dekodlandi = new Float32Array(qismlar.reduce((s, q) => s + q.length, 0));
    let joy = 0;
    for (const q of qismlar) {
      for (let i = 0; i < q.length; i++) dekodlandi[joy + i] = q[i] / 32768;
      joy += q.length;
    }
    return delayOf(pulse, dekodlandi);
  } catch {
    return null;
  } finally {
    if (kodlovchi && kodlovchi.state !== 'closed') kodlovchi.close();
    if (dekoder && dekoder.state !== 'closed') dekoder.close();
  }
}
