// Cut-outs made on the page: a picture of the project is read through its media address, cut out on
// an off-screen canvas, and the crop and its silhouette are written into the project's `olcham` folder.
import { toMediaUrl } from '../../kopruk/buyruqlar/asos';
import { invokeOlchamRasmYoz } from '../../kopruk/buyruqlar/formatlar';
import { invokeMediaRuxsat } from '../../kopruk/buyruqlar/yadro';
import { uiText } from '../../matnlar';
import { joinPath } from '../../project';
import { cropPixels, cutOutBackground, cutoutMaxSide, silhouetteWithEyes, type CutoutResult, type Pixels } from './kesik';

function canvas(w: number, h: number): { c: OffscreenCanvas; g: OffscreenCanvasRenderingContext2D } {
  const c = new OffscreenCanvas(w, h);
  const g = c.getContext('2d', { willReadFrequently: true });
  if (!g) throw new Error(uiText('moslash.canvas'));
  return { c, g };
}

/** A picture file as RGBA pixels, its long side brought down to the cut-out limit. */
async function readPixels(yol: string): Promise<Pixels> {
  if (typeof OffscreenCanvas === 'undefined') throw new Error(uiText('ol.r.dastur'));
  await invokeMediaRuxsat([yol]);
  const url = toMediaUrl(yol);
  if (url === null) throw new Error(uiText('moslash.faqatRasm'));
  const response = await fetch(url, { cache: 'no-store' });
  if (!response.ok) throw new Error(uiText('moslash.rasmOqilmadi', { status: response.status, yol }));
  const bitmap = await createImageBitmap(await response.blob()).catch(() => {
    throw new Error(uiText('moslash.rasmOqilmadi', { status: response.status, yol }));
  });
  try {
    const k = Math.min(1, cutoutMaxSide / Math.max(bitmap.width, bitmap.height));
    const w = Math.max(1, Math.round(bitmap.width * k));
    const h = Math.max(1, Math.round(bitmap.height * k));
    const { g } = canvas(w, h);
    g.drawImage(bitmap, 0, 0, w, h);
    const d = g.getImageData(0, 0, w, h);
    return { width: w, height: h, data: d.data };
  } finally {
    bitmap.close();
  }
}

async function pngOf(data: Uint8ClampedArray, w: number, h: number): Promise<Uint8Array> {
  const { c, g } = canvas(w, h);
  g.putImageData(new ImageData(new Uint8ClampedArray(data), w, h), 0, 0);
  return new Uint8Array(await (await c.convertToBlob({ type: 'image/png' })).arrayBuffer());
}

export interface CutoutFile {
  natija: Omit<CutoutResult, 'piksellar'>;
  /** The written cut-out, or null when no object was found. */
  yol: string | null;
  en: number;
  boy: number;
  soya: boolean;
}

/**
 * Cuts the background out of `rasm/{manba}` and writes the crop as `olcham/{nom}`; with a silhouette
 * name, its silhouette too.
 */
export async function cutOutObjectPicture(
  papka: string,
  manba: string,
  nom: string,
  sozlama: { sezgirlik: number; ichki: boolean },
  soyaNom: string | null,
): Promise<CutoutFile> {
  const img = await readPixels(joinPath(joinPath(papka, 'rasm'), manba));
  const r = cutOutBackground(img, sozlama);
  const { piksellar, ...natija } = r;
  if (r.quti === null) return { natija, yol: null, en: 0, boy: 0, soya: false };
  const crop = cropPixels(piksellar, img.width, r.quti);
  const yol = await invokeOlchamRasmYoz(papka, nom, await pngOf(crop, r.quti.w, r.quti.h));
  const written = [yol];
  if (soyaNom !== null) {
    const s = silhouetteWithEyes({ width: r.quti.w, height: r.quti.h, data: crop });
    written.push(await invokeOlchamRasmYoz(papka, soyaNom, await pngOf(s.piksellar, r.quti.w, r.quti.h)));
  }
  const soya = soyaNom !== null;
  await invokeMediaRuxsat(written);
  return { natija, yol, en: r.quti.w, boy: r.quti.h, soya };
}

/** Writes the silhouette of an existing cut-out; answers the eye pixel count. */
export async function makeSilhouetteFile(papka: string, nom: string, soyaNom: string): Promise<number> {
  const img = await readPixels(joinPath(joinPath(papka, 'olcham'), nom));
  const s = silhouetteWithEyes(img);
  await invokeMediaRuxsat([await invokeOlchamRasmYoz(papka, soyaNom, await pngOf(s.piksellar, img.width, img.height))]);
  return s.kozlar;
}
