// A scene's picture as the smart montage reads it: a picture file, or a frame of the scene's video,
// as JPEG at the size the service is sent; and which scene videos are still-like.
import { toMediaUrl } from '../../kopruk/buyruqlar/asos';
import type { AiImage } from '../../kopruk/buyruqlar/turlar';
import { uiText } from '../../matnlar';
import { loadSizedImageForAi, sizedJpegForAi } from '../../rasmlar/aiRasm';
import type { Clip } from '../../project/turlar';
import { captureVideoFrames } from '../../ui/videoKadr';
import { isStillLike, objectFrameSeconds, stillSampleSeconds, stillSampleWidth, type FramePixels } from './kadr';

const jpegQuality = 0.85;
/** Frames are read no larger than the largest size any service is sent. */
const largestSent = 2576;

export interface ScenePicture {
  rasm: AiImage;
  w: number;
  h: number;
}

function jpegFor(source: CanvasImageSource, w: number, h: number, xizmat: string, model: string): Promise<ScenePicture> {
  return sizedJpegForAi(source, w, h, xizmat, model, jpegQuality);
}

/** A picture file; fails with the reason when it cannot be read. */
export function loadScenePicture(yol: string, xizmat: string, model: string): Promise<ScenePicture> {
  return loadSizedImageForAi(yol, xizmat, model, jpegQuality);
}

/** The frame of a scene video that stands for the clip (or the file's middle without a clip); fails with the video's message. */
export async function loadSceneVideoFrame(yol: string, klip: Clip | null, xizmat: string, model: string): Promise<ScenePicture> {
  const url = toMediaUrl(yol);
  const xato = () => new Error(uiText('moslash.videoOqilmadi', { yol }));
  if (url === null) throw xato();
  const [kadr] = await captureVideoFrames(url, (uzunlik) => [objectFrameSeconds(klip, uzunlik)], largestSent).catch(() => {
    throw xato();
  });
  if (!kadr) throw xato();
  return jpegFor(kadr.canvas, kadr.w, kadr.h, xizmat, model);
}

async function stillLike(yol: string): Promise<boolean> {
  const url = toMediaUrl(yol);
  if (url === null) return false;
  const kadrlar = await captureVideoFrames(url, stillSampleSeconds, stillSampleWidth);
  const namunalar: FramePixels[] = [];
  for (const k of kadrlar) {
    const ctx = k.canvas.getContext('2d');
    if (!ctx) return false;
    namunalar.push({ data: ctx.getImageData(0, 0, k.w, k.h).data, w: k.w, h: k.h });
  }
  return isStillLike(namunalar);
}

/** The files among `yollar` whose video is still-like; one that cannot be read counts as a real video. */
export async function findStillLikeVideos(yollar: Iterable<string>): Promise<Set<string>> {
  const natija = new Set<string>();
  for (const yol of new Set(yollar)) {
    if (await stillLike(yol).catch(() => false)) natija.add(yol);
  }
  return natija;
}
