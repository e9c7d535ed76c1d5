// A generated piece as a project file: reused when stored, else made by a music worker of its own
// and stored under ovoz/musiqa.
import { invokeMusiqaBormi, invokeMusiqaYoz } from '../../kopruk/buyruqlar/montaj';
import { invokeMediaRuxsat } from '../../kopruk/buyruqlar/yadro';
import { musicFileName } from './musiqa';
import type { Mood } from './sintez';

function synthesizeInWorker(kayfiyat: Mood, uzunlik: number, variant: number): Promise<Uint8Array> {
  return new Promise((hal, rad) => {
    const ishchi = new Worker(new URL('./musiqa.worker.ts', import.meta.url), { type: 'module', name: 'musiqa' });
    ishchi.onmessage = (e: MessageEvent<{ baytlar?: Uint8Array; xato?: string }>) => {
      ishchi.terminate();
      if (e.data.baytlar) hal(e.data.baytlar);
      else rad(new Error(e.data.xato || 'musiqa yasalmadi'));
    };
    ishchi.onerror = (e) => {
      ishchi.terminate();
      rad(new Error(e.message || 'musiqa yasalmadi'));
    };
    ishchi.postMessage({ kayfiyat, uzunlik, variant });
  });
}

export async function makeMusicFile(papka: string, kayfiyat: Mood, variant: number, uzunlik: number): Promise<string> {
  const nom = musicFileName(kayfiyat, variant, uzunlik);
  let yol = await invokeMusiqaBormi(papka, nom);
  if (!yol) yol = await invokeMusiqaYoz(papka, nom, await synthesizeInWorker(kayfiyat, Math.round(uzunlik), variant));
  await invokeMediaRuxsat([yol]);
  return yol;
}
