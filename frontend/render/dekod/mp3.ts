// MP3 through mpg123 compiled to WebAssembly. WebKitGTK's own MP3 decoder accepts the configuration
// and then decodes nothing, so every engine decodes MP3 this one way.
import { AudioSample, CustomAudioDecoder, registerDecoder, type AudioCodec, type EncodedPacket } from 'mediabunny';
import { MPEGDecoder } from 'mpg123-decoder';

class Mp3Decoder extends CustomAudioDecoder {
  private mpg: MPEGDecoder | null = null;
  /** Start of the next decoded sample, seconds; null until the first packet after a flush. */
  private keyingi: number | null = null;
  private berildi = 0;
  private chiqdi = 0;

  static override supports(codec: AudioCodec): boolean {
    return codec === 'mp3';
  }

  async init(): Promise<void> {
    // Without gapless trimming each frame gives its samples in step with the demuxer's timestamps.
    this.mpg = new MPEGDecoder({ enableGapless: false });
    await this.mpg.ready;
  }

  decode(packet: EncodedPacket): void {
    const natija = this.mpg!.decodeFrame(packet.data);
    this.keyingi ??= packet.timestamp;
    this.berildi++;
    const n = natija.samplesDecoded;
    if (n === 0) return;
    this.chiqdi++;
    const tezlik = natija.sampleRate || this.config.sampleRate;
    const kanallar = natija.channelData.slice(0, Math.max(1, Math.min(this.config.numberOfChannels, natija.channelData.length)));
    const data = new Float32Array(n * kanallar.length);
    kanallar.forEach((k, i) => data.set(k.subarray(0, n), i * n));
    this.onSample(new AudioSample({ data, format: 'f32-planar', numberOfChannels: kanallar.length, sampleRate: tezlik, timestamp: this.keyingi }));
    this.keyingi += n / tezlik;
  }

  flush(): void {
    this.keyingi = null;
    // A stream of frames that all decode to nothing is not sound.
    if (this.berildi > 0 && this.chiqdi === 0) throw new Error('MP3 kadrlari ochilmadi');
  }

  close(): void {
    this.mpg?.free();
    this.mpg = null;
  }
}

let registered = false;

/** Makes mediabunny decode MP3 with mpg123 (once per thread). */
export function registerMp3Decoder(): void {
  if (registered) return;
  registerDecoder(Mp3Decoder);
  registered = true;
}
