// A generated piece as a project file: reused when stored, else made by a music worker of its own
// and stored under ovoz/musiqa.
import { invokeMusiqaBormi, invokeMusiqaYoz } from '../../kopruk/buyruqlar/montaj';
import { invokeMediaRuxsat } from '../../kopruk/buyruqlar/yadro';
import { musicFileName } from './musiqa';
import type { Mood } from './sintez';

/** The error of music making stopped through its signal. */
export const musicStopped = 'bekor';

function synthesizeInWorker(kayfiyat: Mood, uzunlik: number, variant: number, signal?: AbortSignal): Promise<Uint8Array> {
  return new Promise((hal, rad) => {
    if (signal?.aborted) {
      rad(new Error(musicStopped));
      return;
    }
    const ishchi = new Worker(new URL('./musiqa.worker.ts', import.meta.url), { type: 'module', name: 'musiqa' });
    const toxtat = () => {
      ishchi.terminate();
      rad(new Error(musicStopped));
    };
    signal?.addEventListener('abort', toxtat, { once: true });
    const tugat = () => {
      ishchi.terminate();
      signal?.removeEventListener('abort', toxtat);
    };
    ishchi.onmessage = (e: MessageEvent<{ baytlar?: Uint8Array; xato?: string }>) => {
      tugat();
      if (e.data.baytlar) hal(e.data.baytlar);
      else rad(new Error(e.data.xato || 'musiqa yasalmadi'));
    };
    ishchi.onerror = (e) => {
      tugat();
      rad(new Error(e.message || 'musiqa yasalmadi'));
    };
    ishchi.postMessage({ kayfiyat, uzunlik, variant });
  });
}

/** The stored piece, or a new one made and stored; a stop through `signal` ends the worker and writes nothing. */
export async function makeMusicFile(papka: string, kayfiyat: Mood, variant: number, uzunlik: number, signal?: AbortSignal): Promise<string> {
  const nom = musicFileName(kayfiyat, variant, uzunlik);
  let yol = await invokeMusiqaBormi(papka, nom);
  if (!yol) {
    const baytlar = await synthesizeInWorker(kayfiyat, Math.round(uzunlik), variant, signal);
    if (signal?.aborted) throw new Error(musicStopped);
    yol = await invokeMusiqaYoz(papka, nom, baytlar);
  }
  await invokeMediaRuxsat([yol]);
  return yol;
}
