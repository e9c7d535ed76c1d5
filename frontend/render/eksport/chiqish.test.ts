import { BufferSource, EncodedPacket, Input, MP4 } from 'mediabunny';
import { afterEach, expect, test, vi } from 'vitest';
import { openMuxer } from './chiqish';
import { videoCandidates } from './kodek';

const avcc = Uint8Array.of(1, 0x64, 0, 0x28, 0xff, 0xe1, 0, 4, 0x67, 0x64, 0, 0x28, 1, 0, 2, 0x68, 0xce);

test('the muxer makes its next chunk while the page writes the one before, never more than one ahead, and finishes after the last write', async () => {
  const yozuvlar: { pozitsiya: number; baytlar: number; tayyor: () => void }[] = [];
  let yozilgan = 0;
  let engKopYolda = 0;
  const yoz = (malumot: Uint8Array, pozitsiya: number) =>
    new Promise<void>((f) => {
      yozuvlar.push({ pozitsiya, baytlar: malumot.length, tayyor: f });
      engKopYolda = Math.max(engKopYolda, yozuvlar.length - yozilgan);
    });
  // The page answers each write a little later, in order.
  const sahifa = setInterval(() => {
    if (yozilgan < yozuvlar.length) yozuvlar[yozilgan++].tayyor();
  }, 20);
  try {
    const kadrlar = 40;
    const muxer = await openMuxer(videoCandidates('cpu', 1920, 1080, 30)[0], false, null, yoz, kadrlar, null);
    // 40 pictures of 1 MiB: three chunks of 16 MiB.
    for (let n = 0; n < kadrlar; n++) {
      const data = new Uint8Array(1 << 20);
      data.set([0, 0, 0, 4, 0x65, n]);
      const meta = n === 0 ? { decoderConfig: { codec: 'avc1.640028', codedWidth: 1920, codedHeight: 1080, description: avcc } } : undefined;
      muxer.video(new EncodedPacket(data, n % 60 === 0 ? 'key' : 'delta', n / 30, 1 / 30), meta);
      await muxer.kut();
    }
    await muxer.tugat();
    expect(yozuvlar.length).toBeGreaterThanOrEqual(3);
    expect(engKopYolda).toBe(2);
    expect(yozilgan).toBe(yozuvlar.length);
  } finally {
    clearInterval(sahifa);
  }
}, 30_000);

/** WebCodecs' sound side as an engine gives it: one packet per 1,024 samples that went in, each stamped with its input block's start. */
class FakeAudioEncoder {
  state = 'unconfigured';
  private namunalar = 0;
  private chiqdi = 0;
  constructor(private readonly init: AudioEncoderInit) {}
  configure() {
    this.state = 'configured';
  }
  encode(d: { numberOfFrames: number; timestamp: number }) {
    this.namunalar += d.numberOfFrames;
    for (; (this.chiqdi + 1) * 1024 <= this.namunalar; this.chiqdi++) {
      const meta = this.chiqdi === 0 ? { decoderConfig: { codec: 'mp4a.40.2', sampleRate: 48000, numberOfChannels: 2, description: Uint8Array.of(0x11, 0x90) } } : undefined;
      this.init.output(new FakeChunk(d.timestamp) as unknown as EncodedAudioChunk, meta);
    }
  }
  flush = () => Promise.resolve();
  close() {
    this.state = 'closed';
  }
}
class FakeChunk {
  type = 'key';
  duration = null;
  byteLength = 8;
  constructor(readonly timestamp: number) {}
  copyTo(b: Uint8Array) {
    b.fill(0x21);
  }
}
class FakeAudioData {
  numberOfFrames: number;
  timestamp: number;
  constructor(i: { numberOfFrames: number; timestamp: number }) {
    this.numberOfFrames = i.numberOfFrames;
    this.timestamp = i.timestamp;
  }
  close() {}
}

afterEach(() => {
  vi.unstubAllGlobals();
});

// The engine's encoder gives out only whole frames of what went in, its delay's worth behind.
test.each([
  [1600, -1600 / 48000],
  [0, 0],
])("the engine's AAC packets are timed its %i samples of delay early, so the file's edit list starts the sound where it was put, and its held-back end is flushed to end the sound with the picture", async (kechikish, birinchi) => {
  vi.stubGlobal('AudioEncoder', FakeAudioEncoder);
  vi.stubGlobal('AudioData', FakeAudioData);
  vi.stubGlobal('EncodedAudioChunk', FakeChunk);
  vi.stubGlobal('EncodedVideoChunk', class {});
  let fayl = new Uint8Array(0);
  const yoz = async (malumot: Uint8Array, pozitsiya: number) => {
    if (pozitsiya + malumot.length > fayl.length) {
      const katta = new Uint8Array(pozitsiya + malumot.length);
      katta.set(fayl);
      fayl = katta;
    }
    fayl.set(malumot, pozitsiya);
  };
  const muxer = await openMuxer(videoCandidates('cpu', 1920, 1080, 30)[0], true, kechikish, yoz, 30, null);
  muxer.ovozKodla([new Float32Array(48000), new Float32Array(48000)], 0);
  for (let n = 0; n < 30; n++) {
    const meta = n === 0 ? { decoderConfig: { codec: 'avc1.640028', codedWidth: 1920, codedHeight: 1080, description: avcc } } : undefined;
    muxer.video(new EncodedPacket(Uint8Array.of(0, 0, 0, 2, 0x65, n), n === 0 ? 'key' : 'delta', n / 30, 1 / 30), meta);
  }
  await muxer.tugat();
  const ovoz = await new Input({ source: new BufferSource(fayl), formats: [MP4] }).getPrimaryAudioTrack();
  expect(await ovoz!.getFirstTimestamp()).toBeCloseTo(birinchi, 6);
  expect(await ovoz!.computeDuration()).toBeCloseTo(1, 6);
});
