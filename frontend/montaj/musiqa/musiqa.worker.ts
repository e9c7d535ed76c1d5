// The music worker: one piece per worker. In {kayfiyat, uzunlik, variant}; out {baytlar} (the WAV
// file, transferred) or {xato}.
import { encodeWav, synthesizeMusic, type Mood } from './sintez';

self.onmessage = (e: MessageEvent<{ kayfiyat: Mood; uzunlik: number; variant: number }>) => {
  try {
    const { kayfiyat, uzunlik, variant } = e.data;
    const baytlar = encodeWav(synthesizeMusic(kayfiyat, uzunlik, variant));
    (self as unknown as Worker).postMessage({ baytlar }, [baytlar.buffer]);
  } catch (x) {
    (self as unknown as Worker).postMessage({ xato: x instanceof Error ? x.message : String(x) });
  }
};
