// Silences in recorded speech: decodes the first channel of each file at its own rate and finds the
// pauses. Request {urllar}; answer {pauzalar} with one list per file (empty when a file is unreadable).
import { openSoundFile } from '../../render/dekod/ovozFayl';
import type { Span } from '../../render/quiz/yordamchi';
import { detectPauses } from './diktor';

/** A narration piece is seconds long; anything past ten minutes is not read. */
const maxSeconds = 600;

async function firstChannel(url: string): Promise<{ namunalar: Float32Array; tezlik: number } | null> {
  const fayl = await openSoundFile(url);
  if (!fayl) return null;
  try {
    const bolaklar: Float32Array[] = [];
    let tezlik = 0;
    let jami = 0;
    for await (const b of fayl.pieces(0, maxSeconds, 1)) {
      tezlik ||= b.tezlik;
      bolaklar.push(b.kanallar[0]);
      jami += b.kanallar[0].length;
    }
    const namunalar = new Float32Array(jami);
    let at = 0;
    for (const b of bolaklar) {
      namunalar.set(b, at);
      at += b.length;
    }
    return tezlik > 0 ? { namunalar, tezlik } : null;
  } finally {
    fayl.yop();
  }
}

async function pausesOf(url: string): Promise<Span[]> {
  try {
    const s = await firstChannel(url);
    return s ? detectPauses(s.namunalar, s.tezlik) : [];
  } catch {
    return [];
  }
}

self.onmessage = async (e: MessageEvent<{ urllar: string[] }>) => {
  const pauzalar: Span[][] = [];
  for (const url of e.data.urllar) pauzalar.push(await pausesOf(url));
  (self as unknown as Worker).postMessage({ pauzalar });
};
