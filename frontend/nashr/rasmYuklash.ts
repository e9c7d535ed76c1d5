// Loading a thumbnail's base picture through the page's asset access: a picture file, or one frame
// of a video taken at min(frame time, duration − 0.05 s).
import { toMediaUrl } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import type { ThumbBase } from './muqova';
import type { Picture } from './muqovaChizish';

/** The key a loaded base is kept under: a video's frames differ by time. */
export function baseKey(asos: ThumbBase): string {
  return asos.video ? `${asos.yol}#${asos.vaqt}` : asos.yol;
}

/** The second a frame is taken at, kept 0.05 s before the end. */
export function frameSecond(vaqtMs: number, duration: number): number {
  const t = vaqtMs / 1000;
  return Number.isFinite(duration) && duration > 0 ? Math.max(0, Math.min(t, duration - 0.05)) : t;
}

function once(el: HTMLMediaElement, event: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const ok = () => {
      el.removeEventListener('error', bad);
      resolve();
    };
    const bad = () => {
      el.removeEventListener(event, ok);
      reject(new Error(uiText('prevyu.yuklanmadi')));
    };
    el.addEventListener(event, ok, { once: true });
    el.addEventListener('error', bad, { once: true });
  });
}

async function videoFrame(url: string, vaqtMs: number): Promise<Picture> {
  const video = document.createElement('video');
  video.muted = true;
  video.preload = 'auto';
  const meta = once(video, 'loadeddata');
  video.src = url;
  await meta;
  const seeked = once(video, 'seeked');
  video.currentTime = frameSecond(vaqtMs, video.duration);
  await seeked;
  const canvas = document.createElement('canvas');
  canvas.width = video.videoWidth;
  canvas.height = video.videoHeight;
  canvas.getContext('2d')!.drawImage(video, 0, 0);
  video.removeAttribute('src');
  video.load();
  return { source: canvas, w: canvas.width, h: canvas.height };
}

export async function loadBasePicture(asos: ThumbBase): Promise<Picture> {
  const url = toMediaUrl(asos.yol);
  if (url === null) throw new Error(uiText('prevyu.dastur'));
  if (asos.video) return videoFrame(url, asos.vaqt);
  const img = new Image();
  img.src = url;
  await img.decode();
  return { source: img, w: img.naturalWidth, h: img.naturalHeight };
}
