// The voice-analysis worker: decodes one recording to 16 kHz mono 16-bit samples and finds its
// speech intervals. Request {url}; answer {pcm, oraliq} (the samples' buffer transferred) or {xato},
// with {kanallar, kodek} when the sound has more channels than this engine hands over.
import { tooManyChannelsIn } from '../render/dekod/kanallar';
import { openSoundFile } from '../render/dekod/ovozFayl';
import { Resampler, speechIntervals } from './qaytaNamuna';

async function decode(url: string): Promise<Int16Array> {
  const fayl = await openSoundFile(url);
  if (!fayl) throw new Error("ovoz o'qilmadi");
  try {
    const qayta = new Resampler();
    // Sound of more than two channels is mixed down to stereo first, so a voice in the centre
    // channel alone is heard at the level it has in each side.
    for await (const { vaqt, tezlik, kanallar } of fayl.pieces(0, Infinity, 2)) {
      const mono = new Float32Array(kanallar[0]?.length ?? 0);
      for (const kanal of kanallar) for (let i = 0; i < mono.length; i++) mono[i] += kanal[i];
      if (kanallar.length > 1) for (let i = 0; i < mono.length; i++) mono[i] /= kanallar.length;
      qayta.push(mono, vaqt, tezlik);
    }
    return qayta.finish();
  } finally {
    fayl.yop();
  }
}

self.onmessage = async (e: MessageEvent<{ url: string }>) => {
  try {
    const pcm = await decode(e.data.url);
    const oraliq = speechIntervals(pcm);
    (self as unknown as Worker).postMessage({ pcm, oraliq }, [pcm.buffer]);
  } catch (xato) {
    const kop = tooManyChannelsIn(xato);
    const matn = xato instanceof Error ? xato.message : String(xato);
    (self as unknown as Worker).postMessage(kop ? { xato: matn, kanallar: kop.kanallar, kodek: kop.kodek } : { xato: matn });
  }
};
