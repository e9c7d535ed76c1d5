// The montage editor: generated music, subtitle files and the sound library.
import { invokeCommand } from '../kopruk';
import { asBytes, upload } from './asos';

/** Stores a generated WAV under the project's `ovoz/musiqa`; answers the written path. */
export function invokeMusiqaYoz(papka: string, nom: string, baytlar: Uint8Array | ArrayBuffer): Promise<string> {
  return upload('musiqa_yoz', baytlar, { papka, nom });
}

/** The stored piece's full path, or null. */
export function invokeMusiqaBormi(papka: string, nom: string): Promise<string | null> {
  return invokeCommand('musiqa_bormi', { papka, nom });
}

/** The bytes of an SRT file. */
export function invokeSrtOqi(yol: string): Promise<Uint8Array> {
  return asBytes(invokeCommand('srt_oqi', { yol }));
}

/** Lets the user choose an SRT file; null when cancelled. */
export function invokeSrtTanla(sarlavha: string): Promise<string | null> {
  return invokeCommand('srt_tanla', { sarlavha });
}

/** The folder of the built-in sound library. */
export function invokeKutubxonaPapka(): Promise<string> {
  return invokeCommand('kutubxona_papka');
}
