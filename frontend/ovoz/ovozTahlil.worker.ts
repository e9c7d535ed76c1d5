// The voice-analysis worker: decodes one recording to 16 kHz mono 16-bit samples and finds its
// speech intervals. Request {url}; answer {pcm, oraliq} (the samples' buffer transferred) or {xato}.
import { ALL_FORMATS, AudioSampleSink, Input, UrlSource } from 'mediabunny';
import { Resampler, speechIntervals } from './qaytaNamuna';

const OQISH_KESHI = 16 * 1024 * 1024;

async function decode(url: string): Promise<Int16Array> {
  const input = new Input({ formats: ALL_FORMATS, source: new UrlSource(url, { maxCacheSize: OQISH_KESHI }) });
  try {
    const trek = await input.getPrimaryAudioTrack();
    if (!trek || !(await trek.canDecode())) throw new Error("ovoz o'qilmadi");
    const qayta = new Resampler();
    for await (const namuna of new AudioSampleSink(trek).samples()) {
      try {
        const n = namuna.numberOfFrames;
        const kanallar = namuna.numberOfChannels;
        const mono = new Float32Array(n);
        const kanal = new Float32Array(n);
        for (let c = 0; c < kanallar; c++) {
          namuna.copyTo(kanal, { planeIndex: c, format: 'f32-planar' });
          for (let i = 0; i < n; i++) mono[i] += kanal[i];
        }
        if (kanallar > 1) for (let i = 0; i < n; i++) mono[i] /= kanallar;
        qayta.push(mono, namuna.timestamp, namuna.sampleRate);
      } finally {
        namuna.close();
      }
    }
    return qayta.finish();
  } finally {
    input.dispose();
  }
}

self.onmessage = async (e: MessageEvent<{ url: string }>) => {
  try {
    const pcm = await decode(e.data.url);
    const oraliq = speechIntervals(pcm);
    (self as unknown as Worker).postMessage({ pcm, oraliq }, [pcm.buffer]);
  } catch (xato) {
    (self as unknown as Worker).postMessage({ xato: xato instanceof Error ? xato.message : String(xato) });
  }
};
