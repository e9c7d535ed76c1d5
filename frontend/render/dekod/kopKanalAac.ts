// AAC of more than two channels in WebKit. WebKitGTK's own AudioDecoder decodes it, channels and all,
// but its web process aborts when such samples are copied out in their own format (planar floats),
// which is how mediabunny copies sound of more than two channels in WebKit. Converted to interleaved
// 16-bit integers the same samples copy safely, so here the engine's decoder is driven directly and
// each decoded piece is copied out that way as it comes, and handed on as plain samples.
import { AudioSample, CustomAudioDecoder, registerDecoder, type AudioCodec, type EncodedPacket } from 'mediabunny';

/** Whether the page runs in WebKit (the desktop window's engine), not in Chromium. */
export function isWebKitEngine(): boolean {
  const ua = typeof navigator === 'undefined' ? '' : navigator.userAgent;
  return ua.includes('AppleWebKit') && !ua.includes('Chrome');
}

/** Packets waiting in the engine's decoder at most: the file is read at the decoder's pace. */
const queuedPackets = 4;

class MultichannelAacDecoder extends CustomAudioDecoder {
  private dekoder: AudioDecoder | null = null;
  /** The first packet's time since the last flush (seconds): the engine is fed times from zero. */
  private asos: number | null = null;
  /** Added to the engine's output times: the first piece after a flush starts at the first packet. */
  private siljish: number | null = null;
  private xato: unknown = null;
  private uygot: (() => void) | null = null;

  static override supports(codec: AudioCodec, config: AudioDecoderConfig): boolean {
    return codec === 'aac' && config.numberOfChannels > 2;
  }

  init(): void {
    this.dekoder = new AudioDecoder({
      output: (d) => this.chiqdi(d),
      error: (e) => {
        this.xato = e;
        this.uygot?.();
        this.onError(e);
      },
    });
    this.dekoder.addEventListener('dequeue', () => this.uygot?.());
    this.dekoder.configure(this.config);
  }

  async decode(packet: EncodedPacket): Promise<void> {
    const d = this.dekoder!;
    this.asos ??= packet.timestamp;
    d.decode(packet.clone({ timestamp: packet.timestamp - this.asos }).toEncodedAudioChunk());
    while (d.decodeQueueSize >= queuedPackets && this.xato === null && d.state === 'configured') {
      await new Promise<void>((hal) => (this.uygot = hal));
      this.uygot = null;
    }
  }

  async flush(): Promise<void> {
    await this.dekoder!.flush();
    this.asos = null;
    this.siljish = null;
  }

  close(): void {
    if (this.dekoder && this.dekoder.state !== 'closed') this.dekoder.close();
    this.uygot?.();
  }

  private chiqdi(d: AudioData): void {
    try {
      const butun = new Int16Array(d.numberOfFrames * d.numberOfChannels);
      d.copyTo(butun, { planeIndex: 0, format: 's16' });
      const vaqt = d.timestamp / 1e6;
      this.siljish ??= (this.asos ?? 0) - vaqt;
      this.onSample(new AudioSample({ data: butun, format: 's16', numberOfChannels: d.numberOfChannels, sampleRate: d.sampleRate, timestamp: vaqt + this.siljish }));
    } catch (xato) {
      this.onError(xato);
    } finally {
      d.close();
    }
  }
}

let registered = false;

/** In WebKit, makes mediabunny decode AAC of more than two channels here (once per thread). */
export function registerMultichannelAacDecoder(): void {
  if (registered || !isWebKitEngine()) return;
  registerDecoder(MultichannelAacDecoder);
  registered = true;
}
