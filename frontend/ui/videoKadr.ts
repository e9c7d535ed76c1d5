// Frames of a video file read in the page: a <video> element seeked to each asked time and drawn on
// a canvas. Bounded: a few frames, a capped size and a time limit per step, so a broken or endless
// file ends in an error instead of a hang.

export interface CapturedFrame {
  canvas: HTMLCanvasElement;
  w: number;
  h: number;
  /** The time it shows, in seconds of the file. */
  soniya: number;
}

const stepGiveUpMs = 8000;
const mostFrames = 8;

/** The drawn size: the video's own size with its long side brought down to `enKop`, never up. */
export function capturedSize(w: number, h: number, enKop: number): { w: number; h: number } {
  const k = Math.min(1, enKop / Math.max(w, h));
  return { w: Math.max(1, Math.round(w * k)), h: Math.max(1, Math.round(h * k)) };
}

/**
 * Frames at the times `vaqtlar` picks from the file's length (seconds; at most eight are read, each
 * clamped into the file). Fails with "video" when the file cannot be opened, sought or drawn.
 */
export function captureVideoFrames(url: string, vaqtlar: (uzunlik: number) => readonly number[], enKop: number): Promise<CapturedFrame[]> {
  return new Promise((hal, rad) => {
    const video = document.createElement('video');
    const kadrlar: CapturedFrame[] = [];
    let navbat: number[] = [];
    let taymer = 0;
    let tugadi = false;
    const tugat = (xato: boolean) => {
      if (tugadi) return;
      tugadi = true;
      clearTimeout(taymer);
      video.onloadeddata = video.onseeked = video.onerror = null;
      video.removeAttribute('src');
      video.load();
      if (xato) rad(new Error('video'));
      else hal(kadrlar);
    };
    const kut = () => {
      clearTimeout(taymer);
      taymer = window.setTimeout(() => tugat(true), stepGiveUpMs);
    };
    const keyingi = () => {
      const t = navbat.shift();
      if (t === undefined) return tugat(false);
      kut();
      video.currentTime = t;
    };
    video.muted = true;
    video.preload = 'auto';
    video.onerror = () => tugat(true);
    video.onloadeddata = () => {
      const uzunlik = Number.isFinite(video.duration) && video.duration > 0 ? video.duration : 0;
      if (video.videoWidth <= 0 || video.videoHeight <= 0) return tugat(true);
      // The last moment that still has a frame lies a little before the stated end.
      const oxiri = Math.max(0, uzunlik - 0.05);
      navbat = vaqtlar(uzunlik)
        .slice(0, mostFrames)
        .map((t) => (Number.isFinite(t) ? Math.min(oxiri, Math.max(0, t)) : 0));
      keyingi();
    };
    video.onseeked = () => {
      const o = capturedSize(video.videoWidth, video.videoHeight, enKop);
      const canvas = document.createElement('canvas');
      canvas.width = o.w;
      canvas.height = o.h;
      const ctx = canvas.getContext('2d', { alpha: false });
      if (!ctx) return tugat(true);
      ctx.drawImage(video, 0, 0, o.w, o.h);
      kadrlar.push({ canvas, w: o.w, h: o.h, soniya: video.currentTime });
      keyingi();
    };
    kut();
    video.src = url;
  });
}
