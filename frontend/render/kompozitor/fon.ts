// The blurred cover behind a picture that does not fill the frame, and the reveal of a hidden picture.
import { clamp, scratchCanvas, smoothstep, type Kontekst } from './asos';
import { drawCache } from './chizmaKesh';

interface Media {
  rasm: CanvasImageSource;
  eni: number;
  boyi: number;
}

// A still image's small blurred copy is made once per image, size and filter; video frames
// change every frame, so they share one scratch canvas instead of filling a cache.
const stillCovers = new WeakMap<object, Map<string, OffscreenCanvas>>();
let videoScratch: OffscreenCanvas | null = null;

/** Black at 40 %: the cover stays behind the picture. */
const darkening = 'rgba(0, 0, 0, 0.4)';

export function blurredCoverSize(W: number, H: number): { cw: number; ch: number; d: number } {
  return { cw: Math.max(4, Math.round(W / 20)), ch: Math.max(4, Math.round(H / 20)), d: Math.round(Math.max(W, H) * 0.03) };
}

/** The source cropped about its centre to an aspect (crop scale max(cw/w, ch/h)). */
function centredCrop(w: number, h: number, cw: number, ch: number): [number, number, number, number] {
  const s = Math.max(cw / w, ch / h);
  const sw = cw / s;
  const sh = ch / s;
  return [(w - sw) / 2, (h - sh) / 2, sw, sh];
}

function renderSmall(kichik: OffscreenCanvas, media: Media, filtr: string): void {
  const k = kichik.getContext('2d');
  if (!k) return;
  const { width: cw, height: ch } = kichik;
  k.clearRect(0, 0, cw, ch);
  k.imageSmoothingEnabled = true;
  k.imageSmoothingQuality = 'high';
  k.filter = `${filtr ? filtr + ' ' : ''}blur(3px)`;
  k.drawImage(media.rasm, ...centredCrop(media.eni, media.boyi, cw, ch), -4, -4, cw + 8, ch + 8);
  // Darkened here rather than over the whole frame: the same picture for a fraction of the pixels.
  k.filter = 'none';
  k.fillStyle = darkening;
  k.fillRect(0, 0, cw, ch);
}

/** The picture's own blurred, darkened copy stretched over the whole frame. */
export function drawBlurredCover(ctx: Kontekst, media: Media, W: number, H: number, filtr: string, still: boolean): void {
  if (!(media.eni > 0 && media.boyi > 0)) return;
  const { cw, ch, d } = blurredCoverSize(W, H);
  let kichik: OffscreenCanvas | null = null;
  if (still && typeof media.rasm === 'object') {
    const kalit = `${cw}x${ch}|${filtr}`;
    let royxat = stillCovers.get(media.rasm);
    if (!royxat) stillCovers.set(media.rasm, (royxat = new Map()));
    kichik = royxat.get(kalit) ?? null;
    if (!kichik) {
      kichik = scratchCanvas(cw, ch);
      if (kichik) {
        renderSmall(kichik, media, filtr);
        royxat.set(kalit, kichik);
      }
    }
  } else {
    if (!videoScratch || videoScratch.width !== cw || videoScratch.height !== ch) videoScratch = scratchCanvas(cw, ch);
    kichik = videoScratch;
    if (kichik) renderSmall(kichik, media, filtr);
  }
  ctx.save();
  ctx.imageSmoothingEnabled = true;
  // The copy is already a blur: plain bilinear stretching looks the same and costs half.
  ctx.imageSmoothingQuality = 'low';
  if (kichik) {
    const manba = [0, 0, kichik.width, kichik.height] as const;
    const joy = [-d, -d, W + 2 * d, H + 2 * d] as const;
    // A still's copy never changes, so its stretched pixels are kept; a video's are not.
    if (kichik !== videoScratch) drawCache.chiz(ctx, kichik, manba, joy);
    else ctx.drawImage(kichik, ...manba, ...joy);
  } else {
    ctx.filter = `${filtr ? filtr + ' ' : ''}blur(${Math.round(Math.min(W, H) * 0.04)}px)`;
    ctx.drawImage(media.rasm, ...centredCrop(media.eni, media.boyi, cw, ch), -d, -d, W + 2 * d, H + 2 * d);
    ctx.filter = 'none';
    ctx.fillStyle = darkening;
    ctx.fillRect(0, 0, W, H);
  }
  ctx.restore();
}

/** How far a hidden picture has come out at clip time `v`, 0..1; 1 for a picture that is not hidden. */
export function revealAmount(sozlama: Record<string, string | number> | undefined, v: number): number {
  const r = sozlama?.sir;
  if (typeof r !== 'number' || !Number.isFinite(r)) return 1;
  const dav = sozlama?.sirDav;
  const n = typeof dav === 'number' && Number.isFinite(dav) ? dav : 500;
  if (n > 0) return smoothstep(clamp((v - (r - n)) / n));
  return v < r ? 0 : 1;
}

/** The canvas filter text of a picture on its way out of hiding: dark and blurred, clearing up. */
export function revealFilter(sozlama: Record<string, string | number> | undefined, v: number, W: number): string {
  const miqdor = revealAmount(sozlama, v);
  if (miqdor >= 0.999) return '';
  const a = 0.06 + 0.94 * Math.min(1, 2 * miqdor);
  const b = 0.012 * W * (1 - miqdor);
  return `brightness(${a.toFixed(3)})` + (b >= 0.3 ? ` blur(${b.toFixed(1)}px)` : '');
}
