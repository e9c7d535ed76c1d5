// Waveform peaks and speech intervals for the page's views, from the shared waveform worker.
import { useEffect, useState } from 'react';
import { detectSpeechIntervals } from '../../render/reja/nutq';
import type { Oraliq } from '../../render/reja/turlar';
import { createPeakQueue, type PeakWorker } from './navbat';

const queue = createPeakQueue(
  () => new Worker(new URL('./tepalar.worker.ts', import.meta.url), { type: 'module', name: 'tepalar' }) as unknown as PeakWorker,
);
const intervals = new Map<string, Promise<Oraliq[] | null>>();

export function requestPeaks(url: string): Promise<Uint8Array | null> {
  return queue.requestPeaks(url);
}

/** Whether the file's sound could not be read; known once its peaks have come as null. */
export function isSoundUnreadable(url: string): boolean {
  return queue.unreadable(url);
}

/** Whether the file's sound has more channels than this engine hands over; known with isSoundUnreadable. */
export function isSoundTooManyChannels(url: string): boolean {
  return queue.tooManyChannels(url);
}

/** The file's speech intervals in file time; null when it has no decodable audio. */
export function getSpeechIntervals(url: string): Promise<Oraliq[] | null> {
  let p = intervals.get(url);
  if (!p) {
    p = requestPeaks(url).then((t) => (t ? detectSpeechIntervals(t) : null));
    intervals.set(url, p);
  }
  return p;
}

/** The peaks of a file for a view; undefined until they arrive. */
export function usePeaks(url: string | null): Uint8Array | null | undefined {
  const [tepalar, setTepalar] = useState<Uint8Array | null | undefined>(() => (url ? queue.cached(url) : null));
  useEffect(() => {
    if (!url) {
      setTepalar(null);
      return;
    }
    let tirik = true;
    setTepalar(queue.cached(url));
    void requestPeaks(url).then((t) => tirik && setTepalar(t));
    return () => {
      tirik = false;
    };
  }, [url]);
  return tepalar;
}
