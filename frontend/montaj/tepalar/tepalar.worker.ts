// The waveform worker: decodes a file's primary audio track and answers its peaks.
// Request {url, id}; answer {tur: "javob", id, url, tepalar} with the peaks transferred, or null
// peaks when the file has no decodable audio.
import { ALL_FORMATS, AudioSampleSink, Input, UrlSource } from 'mediabunny';
import { PeakCollector } from './tepalar';

const readCache = 16 * 1024 * 1024;

async function peaksOf(url: string): Promise<Uint8Array | null> {
  const input = new Input({ formats: ALL_FORMATS, source: new UrlSource(url, { maxCacheSize: readCache }) });
  try {
    const trek = await input.getPrimaryAudioTrack();
    if (!trek || !(await trek.canDecode())) return null;
    const yiguvchi = new PeakCollector();
    for await (const namuna of new AudioSampleSink(trek).samples()) {
      try {
        const n = namuna.numberOfFrames;
        const kanallar: Float32Array[] = [];
        for (let c = 0; c < namuna.numberOfChannels; c++) {
          const kanal = new Float32Array(n);
          namuna.copyTo(kanal, { planeIndex: c, format: 'f32-planar' });
          kanallar.push(kanal);
        }
        yiguvchi.add(kanallar, namuna.timestamp, namuna.sampleRate);
      } finally {
        namuna.close();
      }
    }
    return yiguvchi.finish();
  } catch {
    return null;
  } finally {
    input.dispose();
  }
}

self.onmessage = async (e: MessageEvent<{ id: number; url: string }>) => {
  const tepalar = await peaksOf(e.data.url);
  (self as unknown as Worker).postMessage({ tur: 'javob', id: e.data.id, url: e.data.url, tepalar }, tepalar ? [tepalar.buffer] : []);
};
