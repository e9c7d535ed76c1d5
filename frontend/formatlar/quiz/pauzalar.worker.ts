// Silences in recorded speech: decodes the first channel of each file at its own rate and finds the
// pauses. Request {urllar}; answer {pauzalar} with one list per file (empty when a file is unreadable).
import { ALL_FORMATS, AudioSampleSink, Input, UrlSource } from 'mediabunny';
import type { Span } from '../../render/quiz/yordamchi';
import { detectPauses } from './diktor';

const readCache = 16 * 1024 * 1024;
/** A narration piece is seconds long; anything past ten minutes is not read. */
const maxSeconds = 600;

async function firstChannel(url: string): Promise<{ namunalar: Float32Array; tezlik: number } | null> {
  const input = new Input({ formats: ALL_FORMATS, source: new UrlSource(url, { maxCacheSize: readCache }) });
  try {
    const trek = await input.getPrimaryAudioTrack();
    if (!trek || !(await trek.canDecode())) return null;
    const bolaklar: Float32Array[] = [];
    let tezlik = 0;
    let jami = 0;
    for await (const namuna of new AudioSampleSink(trek).samples()) {
      try {
        tezlik ||= namuna.sampleRate;
        if (jami >= tezlik * maxSeconds) continue;
        const kanal = new Float32Array(namuna.numberOfFrames);
        namuna.copyTo(kanal, { planeIndex: 0, format: 'f32-planar' });
        bolaklar.push(kanal);
        jami += kanal.length;
      } finally {
        namuna.close();
      }
    }
    const namunalar = new Float32Array(jami);
    let at = 0;
    for (const b of bolaklar) {
      namunalar.set(b, at);
      at += b.length;
    }
    return tezlik > 0 ? { namunalar, tezlik } : null;
  } finally {
    input.dispose();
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
