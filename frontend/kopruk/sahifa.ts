// What the host tells a page about its window: the marks it adds to index.html when it serves it.

/** Name of the meta element that the host adds to every page it serves; its content is the window's label. */
export const windowMark = 'lumivar-oyna';

/** Name of the meta element that carries the assistant window's project folder. */
export const assistantFolderMark = 'lumivar-yordamchi-papka';

declare global {
  // Set before the root is mounted in the assistant window; absent in the main window.
  var __YORDAMCHI_PAPKA: unknown;
}

function metaContent(name: string): string | null {
  if (typeof document === 'undefined') return null;
  const meta = document.querySelector<HTMLMetaElement>(`meta[name="${name}"]`);
  return meta ? meta.content : null;
}

/** Whether the page runs inside a window of the program. Asked anew at every call, never cached. */
export function isDesktopShell(): boolean {
  return metaContent(windowMark) !== null;
}

/** The assistant window's project folder: the page global when it is a non-empty text, else null. */
export function assistantFolderFromPage(): string | null {
  const papka: unknown = globalThis.__YORDAMCHI_PAPKA;
  return typeof papka === 'string' && papka !== '' ? papka : null;
}

/** Copies the folder that the host marked in the page into `__YORDAMCHI_PAPKA`; a page without the mark is left alone. */
export function takeAssistantFolderMark(): void {
  const papka = metaContent(assistantFolderMark);
  if (papka !== null) globalThis.__YORDAMCHI_PAPKA = papka;
}

/** Why the host loaded the page again after its process ended: a crash, or the memory limit. */
export type RestartReason = 'qulash' | 'xotira';

/** Name of the query flag with which the desktop window reloads a page whose process ended. */
export const restartMark = 'tiklandi';

/**
 * The reason the host gave for loading this page again, or null. The flag is taken off the address,
 * so a later reload of the page does not tell it again.
 */
export function takeRestartMark(): RestartReason | null {
  if (typeof location === 'undefined') return null;
  const manzil = new URL(location.href);
  const sabab = manzil.searchParams.get(restartMark);
  if (sabab === null) return null;
  manzil.searchParams.delete(restartMark);
  history.replaceState(history.state, '', manzil.href);
  return sabab === 'xotira' ? 'xotira' : 'qulash';
}
