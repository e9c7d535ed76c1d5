// Speech and audio: synthesis, voices, the speech recogniser and its model, word timings.
import { invokeCommand } from '../kopruk';
import { upload, withChannel } from './asos';
import type { ModelStatus, RecognitionResult, SpeechRequest, SpeechResult, VoiceEntry } from './turlar';

/** Synthesises one chunk of narration (or takes it from the cache); `kutishda` receives the seconds of each wait. */
export function invokeTtsYarat(papka: string, sorov: SpeechRequest, kutishda: (soniya: number) => void): Promise<SpeechResult> {
  return withChannel('tts_yarat', { papka, sorov }, kutishda);
}

/** For each request, whether its audio is already cached. */
export function invokeTtsHolat(papka: string, sorovlar: SpeechRequest[]): Promise<boolean[]> {
  return invokeCommand('tts_holat', { papka, sorovlar });
}

export function invokeTtsBekor(): Promise<null> {
  return invokeCommand('tts_bekor');
}

export function invokeTtsOvozlar(): Promise<VoiceEntry[]> {
  return invokeCommand('tts_ovozlar');
}

/** The stored character timings of a synthesised file, or null. */
export function invokeTtsVaqt(papka: string, yol: string): Promise<unknown> {
  return invokeCommand('tts_vaqt', { papka, yol });
}

/** Hands the recogniser 16 kHz mono 16-bit samples; answers the job number. */
export function invokeWhisperWav(baytlar: Uint8Array | ArrayBuffer): Promise<string> {
  return upload('whisper_wav', baytlar);
}

/**
 * Runs the recogniser on a job; `foizda` receives the percentage done. The length goes as whole
 * seconds, rounded up, since the host takes only whole numbers.
 */
export function invokeWhisperIshla(id: string, til: string, soniya: number, foizda: (foiz: number) => void): Promise<RecognitionResult> {
  return withChannel('whisper_ishla', { id, til, soniya: Math.ceil(soniya) }, foizda);
}

/** Stops the recogniser or the model download. */
export function invokeWhisperBekor(): Promise<null> {
  return invokeCommand('whisper_bekor');
}

/** Downloads the recognition model; `baytlarda` receives the bytes received so far. */
export function invokeModelYukla(baytlarda: (baytlar: number) => void): Promise<null> {
  return withChannel('model_yukla', {}, baytlarda);
}

export function invokeModelHolati(): Promise<ModelStatus> {
  return invokeCommand('model_holati');
}

/** The project's word timings `ovoz/sozlar.json`, or null. */
export function invokeSozlarOqi(papka: string): Promise<unknown> {
  return invokeCommand('sozlar_oqi', { papka });
}

/** The word timings with their version: {qiymat, versiya, yol}. */
export function invokeSozlarOqiVersiya(papka: string): Promise<unknown> {
  return invokeCommand('sozlar_oqi', { papka, versiya: true });
}

/** Stores the word timings based on the stored version `asos` (refused when it moved on); answers {qiymat, versiya, yol}. */
export function invokeSozlarYozAsos(papka: string, malumot: unknown, asos: string): Promise<unknown> {
  return invokeCommand('sozlar_yoz', { papka, malumot, asos });
}

/** Writes the narration text `ovoz/tts-matn.txt`; answers the written path. */
export function invokeTtsMatnYoz(papka: string, matn: string): Promise<string> {
  return invokeCommand('tts_matn_yoz', { papka, matn });
}

/** The voice samples folder (made visible to the window). */
export function invokeNamunaPapka(): Promise<string> {
  return invokeCommand('namuna_papka');
}

/** Lets the user choose audio files; an empty list when cancelled. */
export function invokeOvozTanla(sarlavha: string): Promise<string[]> {
  return invokeCommand('ovoz_tanla', { sarlavha });
}
