// The pauses of narration pieces whose options are highlighted while they are read: measured in a
// worker of their own, so each option's highlight starts where the narrator pauses before it.
import { toMediaUrl } from '../../kopruk/buyruqlar';
import type { Span } from '../../render/quiz/yordamchi';
import type { NarrationPiece, PieceVoice } from './diktor';
import { isOpenQuestion, type QuizDoc } from './turlar';

/** The question pieces of questions with options: only their reading spans use silences. */
export function piecesWithOptionSpans(doc: QuizDoc, pieces: readonly NarrationPiece[]): NarrationPiece[] {
  const withOptions = new Set(doc.savollar.filter((q) => !isOpenQuestion(q)).map((q) => q.id));
  return pieces.filter((p) => p.tur === 'savol' && p.savol !== null && withOptions.has(p.savol));
}

/** The voices with the silences of the given pieces added; a piece whose file cannot be decoded keeps none. */
export async function withPauses(
  voices: Record<string, PieceVoice>,
  ids: readonly string[],
  measure: (yollar: string[]) => Promise<Span[][]>,
): Promise<Record<string, PieceVoice>> {
  const kerak = ids.filter((id) => voices[id] !== undefined);
  if (kerak.length === 0) return voices;
  let pauzalar: Span[][] = [];
  try {
    pauzalar = await measure(kerak.map((id) => voices[id]!.yol));
  } catch {
    return voices;
  }
  const out = { ...voices };
  kerak.forEach((id, i) => {
    const p = pauzalar[i];
    if (p && p.length > 0) out[id] = { ...out[id]!, pauzalar: p };
  });
  return out;
}

/** Decodes the files (already granted to the page) in one worker, one after another. */
export function measurePauses(yollar: string[]): Promise<Span[][]> {
  const urllar = yollar.map((y) => toMediaUrl(y));
  if (urllar.some((u) => u === null)) return Promise.resolve(yollar.map(() => []));
  return new Promise((hal, rad) => {
    const ishchi = new Worker(new URL('./pauzalar.worker.ts', import.meta.url), { type: 'module', name: 'pauzalar' });
    ishchi.onmessage = (e: MessageEvent<{ pauzalar: Span[][] }>) => {
      ishchi.terminate();
      hal(e.data.pauzalar);
    };
    ishchi.onerror = (e: ErrorEvent) => {
      ishchi.terminate();
      rad(new Error(e.message || 'pauzalar'));
    };
    ishchi.postMessage({ urllar });
  });
}
