// A saved picture as an image attachment for an AI request: JPEG, its long side at most 1536 px
// (never enlarged), read through the page's media address of the file.
import { toMediaUrl } from '../kopruk/buyruqlar/asos';
import type { AiImage } from '../kopruk/buyruqlar/turlar';

export const aiImageLongSide = 1536;

/** The size a picture is sent at: the long side brought down to `limit`, never up. */
export function aiImageSize(w: number, h: number, limit = aiImageLongSide): { w: number; h: number } {
  const long = Math.max(w, h);
  if (long <= limit) return { w, h };
  const k = limit / long;
  return { w: Math.max(1, Math.round(w * k)), h: Math.max(1, Math.round(h * k)) };
}

function toBase64(bytes: Uint8Array): string {
  let text = '';
  const step = 0x8000;
  for (let i = 0; i < bytes.length; i += step) text += String.fromCharCode(...bytes.subarray(i, i + step));
  return btoa(text);
}

export async function loadImageForAi(yol: string): Promise<AiImage> {
  const url = toMediaUrl(yol);
  if (url === null) throw new Error(yol);
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${yol}: ${response.status}`);
  const bitmap = await createImageBitmap(await response.blob());
  try {
    const size = aiImageSize(bitmap.width, bitmap.height);
    const canvas = new OffscreenCanvas(size.w, size.h);
    const ctx = canvas.getContext('2d', { alpha: false });
    if (!ctx) throw new Error(yol);
    ctx.drawImage(bitmap, 0, 0, size.w, size.h);
    const blob = await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.9 });
    return { tur: 'image/jpeg', data: toBase64(new Uint8Array(await blob.arrayBuffer())) };
  } finally {
    bitmap.close();
  }
}
