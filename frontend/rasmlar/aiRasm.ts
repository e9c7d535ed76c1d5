// A saved picture as an image attachment for an AI request: JPEG at the size the service is sent
// (never enlarged), read through the page's media address of the file.
import { grantedMediaUrl } from '../kopruk/buyruqlar/yadro';
import type { AiImage } from '../kopruk/buyruqlar/turlar';
import { uiText } from '../matnlar';
import { bytesToBase64 } from '../ui/base64';

export const aiImageLongSide = 1536;

const tile = 28;
const olderClaude = /^claude-[a-z]+-4(-[0-6])?(-\d{8})?$/;

const tilesOf = (w: number, h: number) => Math.ceil(w / tile) * Math.ceil(h / tile);
const roundHalfEven = (x: number) => {
  const f = Math.floor(x);
  const d = x - f;
  if (d > 0.5) return f + 1;
  if (d < 0.5) return f;
  return f % 2 === 0 ? f : f + 1;
};

/**
 * The size a picture is sent to a service at, never larger than it is: Claude by 28 px tiles within
 * its edge and tile limits, "boshqa" with the long side at most 1024 px, the others at most 1536 px.
 */
export function pictureSizeFor(xizmat: string, model: string, w: number, h: number): { w: number; h: number } {
  if (w <= 0 || h <= 0) return { w, h };
  if (xizmat === 'claude') {
    const [chet, butje] = model.startsWith('claude-3') || olderClaude.test(model) ? [1568, 1568] : [2576, 4784];
    const sigadi = (a: number, b: number) => a <= chet && b <= chet && tilesOf(a, b) <= butje;
    if (sigadi(w, h)) return { w, h };
    const nisbat = w / h;
    let past = 1;
    let yuqori = w;
    while (past < yuqori) {
      const orta = Math.ceil((past + yuqori) / 2);
      if (sigadi(orta, Math.max(1, roundHalfEven(orta / nisbat)))) past = orta;
      else yuqori = orta - 1;
    }
    return { w: past, h: Math.max(1, roundHalfEven(past / nisbat)) };
  }
  return aiImageSize(w, h, xizmat === 'boshqa' ? 1024 : aiImageLongSide);
}

/** The size a picture is sent at: the long side brought down to `limit`, never up. */
export function aiImageSize(w: number, h: number, limit = aiImageLongSide): { w: number; h: number } {
  const long = Math.max(w, h);
  if (long <= limit) return { w, h };
  const k = limit / long;
  return { w: Math.max(1, Math.round(w * k)), h: Math.max(1, Math.round(h * k)) };
}

/** A picture at the size the service is sent (see `pictureSizeFor`), as JPEG, with that size. */
export async function sizedJpegForAi(source: CanvasImageSource, w: number, h: number, xizmat: string, model = '', quality = 0.9): Promise<{ rasm: AiImage; w: number; h: number }> {
  const size = pictureSizeFor(xizmat, model, w, h);
  const canvas = new OffscreenCanvas(size.w, size.h);
  const ctx = canvas.getContext('2d', { alpha: false });
  if (!ctx) throw new Error(uiText('moslash.canvas'));
  ctx.drawImage(source, 0, 0, size.w, size.h);
  const blob = await canvas.convertToBlob({ type: 'image/jpeg', quality });
  return { rasm: { tur: 'image/jpeg', data: bytesToBase64(new Uint8Array(await blob.arrayBuffer())) }, w: size.w, h: size.h };
}

/** A picture file as JPEG at the size the service is sent, with that size. */
export async function loadSizedImageForAi(yol: string, xizmat: string, model = '', quality = 0.9): Promise<{ rasm: AiImage; w: number; h: number }> {
  const url = await grantedMediaUrl(yol);
  if (url === null) throw new Error(yol);
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${yol}: ${response.status}`);
  const bitmap = await createImageBitmap(await response.blob());
  try {
    return await sizedJpegForAi(bitmap, bitmap.width, bitmap.height, xizmat, model, quality);
  } finally {
    bitmap.close();
  }
}

export async function loadImageForAi(yol: string, xizmat = 'gemini', model = ''): Promise<AiImage> {
  return (await loadSizedImageForAi(yol, xizmat, model)).rasm;
}

async function jpegOf(source: CanvasImageSource, w: number, h: number, xizmat: string, model: string): Promise<AiImage> {
  return (await sizedJpegForAi(source, w, h, xizmat, model)).rasm;
}

/** A picture file as a JPEG attachment, with the matching panel's messages on failure. */
export async function loadPictureForAi(yol: string, xizmat = 'gemini', model = ''): Promise<AiImage> {
  const url = await grantedMediaUrl(yol);
  if (url === null) throw new Error(uiText('moslash.faqatRasm'));
  const response = await fetch(url);
  if (!response.ok) throw new Error(uiText('moslash.rasmOqilmadi', { status: response.status, yol }));
  const bitmap = await createImageBitmap(await response.blob()).catch(() => {
    throw new Error(uiText('moslash.rasmOqilmadi', { status: response.status, yol }));
  });
  try {
    return await jpegOf(bitmap, bitmap.width, bitmap.height, xizmat, model);
  } finally {
    bitmap.close();
  }
}

const videoWaitMs = 8000;

/** One frame of a video (at `soniya`, at most half its length) as a JPEG attachment. */
export async function loadVideoFrameForAi(yol: string, xizmat = 'gemini', model = '', soniya = 0.3): Promise<AiImage> {
  const url = await grantedMediaUrl(yol);
  if (url === null) throw new Error(uiText('moslash.faqatVideo'));
  return new Promise<AiImage>((resolve, reject) => {
    const video = document.createElement('video');
    const fail = () => finish(() => reject(new Error(uiText('moslash.videoOqilmadi', { yol }))));
    const timer = setTimeout(fail, videoWaitMs);
    const finish = (then: () => void) => {
      clearTimeout(timer);
      video.onloadedmetadata = video.onseeked = video.onerror = null;
      then();
      video.removeAttribute('src');
      video.load();
    };
    video.muted = true;
    video.preload = 'auto';
    video.onerror = fail;
    video.onloadedmetadata = () => {
      const d = Number.isFinite(video.duration) ? video.duration : 0;
      video.currentTime = Math.min(soniya, d / 2);
    };
    video.onseeked = () => {
      try {
        const frame = jpegOf(video, video.videoWidth, video.videoHeight, xizmat, model);
        finish(() => void frame.then(resolve, reject));
      } catch (x) {
        finish(() => reject(x instanceof Error ? x : new Error(String(x))));
      }
    };
    video.src = url;
  });
}
