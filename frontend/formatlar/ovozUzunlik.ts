// The length of a local audio file, read by a media element.
import { toMediaUrl } from '../kopruk/buyruqlar';

/** The length in ms, or 0 when the file cannot be read (none after 8 seconds counts as unreadable). */
export function measureAudio(yol: string): Promise<number> {
  const url = toMediaUrl(yol);
  if (url === null) return Promise.resolve(0);
  return new Promise((resolve) => {
    const a = new Audio();
    const done = (ms: number) => {
      clearTimeout(timer);
      a.onloadedmetadata = null;
      a.onerror = null;
      a.removeAttribute('src');
      resolve(ms);
    };
    const timer = setTimeout(() => done(0), 8000);
    a.preload = 'metadata';
    a.onloadedmetadata = () => done(Number.isFinite(a.duration) ? Math.round(a.duration * 1000) : 0);
    a.onerror = () => done(0);
    a.src = url;
  });
}
