// The program's own commands: window settings, version, clipboard, links and the media scope.
import { invokeCommand } from '../kopruk';
import { toMediaUrl } from './asos';

/** Whether the web view asks for the high-performance graphics card (`oyna.json`). */
export function invokeKartaOqi(): Promise<boolean> {
  return invokeCommand('karta_oqi');
}

export function invokeKartaYoz(kuchli: boolean): Promise<null> {
  return invokeCommand('karta_yoz', { kuchli });
}

export function invokeVersiya(): Promise<string> {
  return invokeCommand('versiya');
}

/** Puts a text on the clipboard. */
export function invokeNusxaYoz(matn: string): Promise<null> {
  return invokeCommand('nusxa_yoz', { matn });
}

/** Opens one of the program's known web pages by its id. */
export function invokeSaytOch(id: string): Promise<null> {
  return invokeCommand('sayt_och', { id });
}

/** Opens a video of the video service by its id. */
export function invokeYoutubeOch(id: string): Promise<null> {
  return invokeCommand('youtube_och', { id });
}

/** Lets the window load these local files; answers the paths that were not added. */
export function invokeMediaRuxsat(yollar: string[]): Promise<string[]> {
  return invokeCommand('media_ruxsat', { yollar });
}

/**
 * A local file's address for a request made at once (a fetch, a probe), given only after the
 * window may load the file: the program serves nothing it was not granted. Null outside a window
 * of the program.
 */
export async function grantedMediaUrl(yol: string): Promise<string | null> {
  const url = toMediaUrl(yol);
  if (url === null) return null;
  await invokeMediaRuxsat([yol]).catch(() => []);
  return url;
}

/** The stored `afzalliklar.json` (the interface choices every copy shares) with its version: {qiymat, versiya, yol}. */
export function invokeAfzalliklarOqiVersiya(): Promise<unknown> {
  return invokeCommand('afzalliklar_oqi', { versiya: true });
}

/** Stores `afzalliklar.json` based on the stored version `asos`; answers {qiymat, versiya, yol}. */
export function invokeAfzalliklarYozAsos(malumot: unknown, asos: string): Promise<unknown> {
  return invokeCommand('afzalliklar_yoz', { malumot, asos });
}
