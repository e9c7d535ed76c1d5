// Scene images: the outside generation site, saved scene pictures, the Downloads scans and the
// assistant window.
import { invokeCommand } from '../kopruk';
import { upload } from './asos';
import type { DownloadEntry } from './turlar';

/** Opens the outside image and video generation site in the user's browser. */
export function invokeFlowOch(): Promise<null> {
  return invokeCommand('flow_och');
}

/** Saves a picture as the scene's image; answers the saved path. */
export function invokeSahnaRasmSaqla(papka: string, sahna: string, baytlar: Uint8Array | ArrayBuffer): Promise<string> {
  return upload('sahna_rasm_saqla', baytlar, { papka, sahna });
}

// The host takes the start time as a whole non-negative number of milliseconds.
function startTime(dan: number): number {
  return Math.max(0, Math.floor(dan));
}

/** Pictures and clips in Downloads written at or after `dan` (Unix milliseconds). */
export function invokeYuklamalarYangi(dan: number): Promise<DownloadEntry[]> {
  return invokeCommand('yuklamalar_yangi', { dan: startTime(dan) });
}

/** Sound files in Downloads written at or after `dan` (Unix milliseconds). */
export function invokeYuklamalarOvoz(dan: number): Promise<DownloadEntry[]> {
  return invokeCommand('yuklamalar_ovoz', { dan: startTime(dan) });
}

/** Opens (or shows) the assistant window for a project folder. */
export function invokeYordamchiOch(papka: string): Promise<null> {
  return invokeCommand('yordamchi_och', { papka });
}
