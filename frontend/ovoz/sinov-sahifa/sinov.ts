// A test entry for word timing: the end-to-end tests build it beside the program's page, load it
// into the program's own window page and run the voice-analysis worker and the word-timing runner
// against the real bridge, the real recogniser and Chromium's decoders. Not part of the program's page.
import { invokeMediaRuxsat, toMediaUrl } from '../../kopruk/buyruqlar';
import { decodeVoiceForRecognition } from '../ovozTahlil';
import { runWordTiming } from '../sozVaqti';
import type { WordTimingDoc } from '../sozlarHujjati';

interface Run {
  papka: string;
  yollar: string[];
  skript: string;
  til: string;
  whisper: boolean;
}

const sinov = {
  /** Decodes one file in the worker: the sample count and the speech intervals, or the failure. */
  async ochir(yol: string): Promise<{ soni: number; oraliq: [number, number][] } | { xato: string }> {
    await invokeMediaRuxsat([yol]);
    try {
      const r = await decodeVoiceForRecognition(toMediaUrl(yol) ?? '');
      return { soni: r.pcm.length, oraliq: r.oraliq };
    } catch (xato) {
      return { xato: xato instanceof Error ? xato.message : String(xato) };
    }
  },
  /** Runs word timing; the stored document and the progress texts. */
  async ishla(so: Run): Promise<{ hujjat: WordTimingDoc; holatlar: string[] }> {
    const holatlar: string[] = [];
    const hujjat = await runWordTiming({ ...so, bekor: new AbortController().signal, holat: (h) => holatlar.push(h.matn) });
    return { hujjat, holatlar };
  },
};

(globalThis as unknown as { sozVaqtiSinovi: typeof sinov }).sozVaqtiSinovi = sinov;
