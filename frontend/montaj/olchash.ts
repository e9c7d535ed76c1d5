// The length of a media file, measured through a media element; null for pictures and files that
// cannot be read.
import type { MediaKind } from '../project/turlar';
import { toMediaUrl } from '../kopruk/buyruqlar/asos';

const measureTimeoutMs = 10000;

export function measureMedia(yol: string, turi: MediaKind | null): Promise<number | null> {
  const url = toMediaUrl(yol);
  if (turi === null || turi === 'rasm' || url === null) return Promise.resolve(null);
  return new Promise((yech) => {
    const el = document.createElement(turi === 'video' ? 'video' : 'audio');
    const tugat = (ms: number | null) => {
      clearTimeout(taymer);
      el.removeAttribute('src');
      el.load();
      yech(ms);
    };
    const taymer = setTimeout(() => tugat(null), measureTimeoutMs);
    el.preload = 'metadata';
    el.onloadedmetadata = () => tugat(Number.isFinite(el.duration) && el.duration > 0 ? Math.round(el.duration * 1000) : null);
    el.onerror = () => tugat(null);
    el.src = url;
  });
}
