// The length of a media file, measured through a media element; null for pictures and files that
// cannot be read.
import { toMediaUrl } from '../kopruk/buyruqlar/asos';
import { mediaDuration } from './mediaPrevyu';

const measureTimeoutMs = 10000;

export function measureMedia(yol: string, turi: 'rasm' | 'video' | 'ovoz' | null): Promise<number | null> {
  const url = toMediaUrl(yol);
  if (turi === null || turi === 'rasm' || url === null) return Promise.resolve(null);
  return mediaDuration(url, turi, measureTimeoutMs);
}
