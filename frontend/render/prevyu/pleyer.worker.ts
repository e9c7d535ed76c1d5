/// <reference lib="webworker" />
// The preview worker: one per player panel. It draws the newest requested time into the canvas
// the panel handed over, with the same compositor as the export.
import { elementCatalogue } from '../katalog';
import type { WatermarkLogo } from '../kompozitor';
import { loadStyleFonts } from '../shriftlar';
import { LayerMediaLoader } from '../yuklovchi/yuklovchi';
import { uiText } from '../../matnlar';
import { imageCacheBytes, PreviewRenderer } from './chizuvchi';
import type { PlayerWorkerEvent, PlayerWorkerMessage } from './turlar';

const scope = self as unknown as DedicatedWorkerGlobalScope;
const yubor = (x: PlayerWorkerEvent) => scope.postMessage(x);
let chizuvchi: PreviewRenderer | null = null;
let suvSoni = 0;

async function loadLogo(url: string): Promise<WatermarkLogo | null> {
  try {
    const javob = await fetch(url);
    if (!javob.ok) return null;
    const rasm = await createImageBitmap(await javob.blob());
    return { manba: rasm, eni: rasm.width, boyi: rasm.height };
  } catch {
    return null;
  }
}

scope.onmessage = (hodisa: MessageEvent<PlayerWorkerMessage>) => {
  const x = hodisa.data;
  if (x.tur === 'boshla') {
    const canvas = x.canvas;
    const ctx = canvas.getContext('2d', { alpha: false });
    if (!ctx) {
      yubor({ tur: 'xato', matn: "Kadr chizib bo'lmadi" });
      return;
    }
    const nishon = {
      ctx,
      get eni() {
        return canvas.width;
      },
      get boyi() {
        return canvas.height;
      },
      olcham(eni: number, boyi: number) {
        canvas.width = eni;
        canvas.height = boyi;
      },
    };
    chizuvchi = new PreviewRenderer(nishon, new LayerMediaLoader(imageCacheBytes, uiText('pleyer.oqilmadi')), elementCatalogue, yubor, uiText('montaj.boshKadr'));
    const c = chizuvchi;
    void loadStyleFonts().then(() => c.tayyorla());
    return;
  }
  const c = chizuvchi;
  if (!c) return;
  if (x.tur === 'olcham') c.olcham(x.eni, x.boyi);
  else if (x.tur === 'reja') c.setReja(x.reja);
  else if (x.tur === 'vaqt') c.vaqt(x.ms, x.ijro);
  else if (x.tur === 'suv') {
    const soni = ++suvSoni;
    const url = x.suv?.tur === 'logo' ? x.suv.logoUrl : null;
    if (!x.suv || !url) {
      c.setSuv(x.suv, null);
      return;
    }
    void loadLogo(url).then((logo) => {
      if (soni === suvSoni) c.setSuv(x.suv, logo);
    });
  }
};
