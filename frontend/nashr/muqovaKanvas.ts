// Drawing a thumbnail variant on a canvas of its own and encoding it: PNG, or JPEG at falling
// quality when the PNG is over the size limit.
import { uiText } from '../matnlar';
import type { ThumbVariant } from './muqova';
import { renderThumbnail, type Picture } from './muqovaChizish';

export function canvasBlob(canvas: HTMLCanvasElement, type: string, quality?: number): Promise<Blob> {
  return new Promise((resolve, reject) => canvas.toBlob((b) => (b ? resolve(b) : reject(new Error(uiText('prevyu.yuklanmadi')))), type, quality));
}

/** The size in MB with one decimal from 1 MiB on, else in whole KB (at least 1). */
export function sizeText(bytes: number): string {
  return bytes >= 1_048_576 ? `${(bytes / 1_048_576).toFixed(1)} MB` : `${Math.max(1, Math.round(bytes / 1024))} KB`;
}

/** PNG, or JPEG at falling quality until it fits the limit (the last one stays either way). */
export async function encodeThumbnail(
  encode: (type: string, quality?: number) => Promise<Blob>,
  limit: number,
): Promise<{ blob: Blob; jpeg: boolean }> {
  const png = await encode('image/png');
  if (png.size <= limit) return { blob: png, jpeg: false };
  let blob = png;
  for (const q of [0.92, 0.85, 0.75]) {
    blob = await encode('image/jpeg', q);
    if (blob.size <= limit) break;
  }
  return { blob, jpeg: true };
}

export function renderTo(W: number, H: number, v: ThumbVariant, pic: Picture | null): HTMLCanvasElement {
  const canvas = document.createElement('canvas');
  canvas.width = W;
  canvas.height = H;
  renderThumbnail(canvas.getContext('2d')!, W, H, v, pic);
  return canvas;
}
