// The waveform worker: decodes a file's primary audio track and answers its peaks.
// Request {url, id}; answer {tur: "javob", id, url, tepalar, oqilmadi, kanallarKop} with the peaks
// transferred, or null peaks when the file has no audio track (oqilmadi false) or its sound cannot be
// read (true; kanallarKop when it has more channels than this engine hands over).
import { isTooManyChannels } from '../../render/dekod/kanallar';
import { openSoundFile } from '../../render/dekod/ovozFayl';
import { PeakCollector } from './tepalar';

async function peaksOf(url: string): Promise<Uint8Array | null> {
  const fayl = await openSoundFile(url);
  if (!fayl) return null;
  try {
    const yiguvchi = new PeakCollector();
    for await (const b of fayl.pieces()) yiguvchi.add(b.kanallar, b.vaqt, b.tezlik);
    return yiguvchi.finish();
  } finally {
    fayl.yop();
  }
}

self.onmessage = async (e: MessageEvent<{ id: number; url: string }>) => {
  const { id, url } = e.data;
  let tepalar: Uint8Array | null = null;
  let oqilmadi = false;
  let kanallarKop = false;
  try {
    tepalar = await peaksOf(url);
  } catch (xato) {
    oqilmadi = true;
    kanallarKop = isTooManyChannels(xato);
  }
  (self as unknown as Worker).postMessage({ tur: 'javob', id, url, tepalar, oqilmadi, kanallarKop }, tepalar ? [tepalar.buffer] : []);
};
