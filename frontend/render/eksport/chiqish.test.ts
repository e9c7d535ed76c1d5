import { EncodedPacket } from 'mediabunny';
import { expect, test } from 'vitest';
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
    const muxer = await openMuxer(videoCandidates('cpu', 1920, 1080, 30)[0], false, true, yoz, kadrlar, null);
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
