// The page's side of the voice-analysis worker: one worker per recording.
import { TooManyChannels } from '../render/dekod/kanallar';

export interface VoiceAnalysis {
  /** 16 kHz mono signed 16-bit samples. */
  pcm: Int16Array;
  /** Speech intervals [start ms, end ms]. */
  oraliq: [number, number][];
}

type Answer = VoiceAnalysis | { xato: string; kanallar?: number; kodek?: string };

function createVoiceWorker(): Worker {
  return new Worker(new URL('./ovozTahlil.worker.ts', import.meta.url), { type: 'module', name: 'ovozTahlil' });
}

/**
 * Decodes the recording at `url` in a worker of its own; an abort ends the worker at once with "bekor".
 * Sound of more channels than this engine hands over fails with a TooManyChannels cause.
 */
export function decodeVoiceForRecognition(url: string, bekor?: AbortSignal): Promise<VoiceAnalysis> {
  return new Promise((hal, rad) => {
    if (bekor?.aborted) {
      rad(new Error('bekor'));
      return;
    }
    const ishchi = createVoiceWorker();
    const tugat = () => {
      ishchi.terminate();
      bekor?.removeEventListener('abort', toxtat);
    };
    const toxtat = () => {
      tugat();
      rad(new Error('bekor'));
    };
    bekor?.addEventListener('abort', toxtat, { once: true });
    ishchi.onmessage = (e: MessageEvent<Answer>) => {
      tugat();
      if ('xato' in e.data) {
        const { xato, kanallar, kodek } = e.data;
        rad(kanallar === undefined ? new Error(xato) : new Error(xato, { cause: new TooManyChannels(kanallar, kodek ?? '') }));
      }
      else hal(e.data);
    };
    ishchi.onerror = (e: ErrorEvent) => {
      tugat();
      rad(new Error(e.message || "ovoz o'qilmadi"));
    };
    ishchi.postMessage({ url });
  });
}
