// The page's one way to its host window. Inside a window of the program every operation goes over
// the window's command connection; in a plain browser (no host mark in the page) each one either
// answers a fixed, harmless value or fails, and nothing is sent anywhere.
import { Channel } from './kanal';
import { commandAddress, fileAddress, ipcAddress } from './manzil';
import { assistantFolderFromPage, isDesktopShell } from './sahifa';
import { dropEventFromHost, type DropEvent } from './tashlash';
import { Connection } from './ulanish';

export { Channel, assistantFolderFromPage, isDesktopShell };
export type { DropEvent };

export interface InvokeOptions {
  /** Request headers of an upload; ignored for a JSON call. */
  headers?: Record<string, string>;
}

export interface DownloadsAccessStatus {
  holat: 'tayyor' | 'tanlanmagan' | 'ruxsatKerak';
  nom: string | null;
}

let ulanish: Connection | null = null;

function host(): Connection {
  ulanish ??= new Connection(ipcAddress);
  return ulanish;
}

function noShell(amal: string): string {
  return `Dastur oynasi yo'q: ${amal} bajarilmadi.`;
}

const nothing = (): void => {};

/** How many body bytes a browser keeps in flight for a page after it has gone. */
export const keptBodyLimit = 64 * 1024;

// While the page goes: the body bytes sent so far by requests kept alive; null while it stays.
let keptBytes: number | null = null;

/**
 * The page is going (`pagehide`): from now on a command leaves by an HTTP request that the browser
 * keeps alive after the page has gone, as long as the bodies fit in what the browser keeps; a larger
 * one goes on the socket, which carries it only if it gets out before the page goes. Nobody hears the
 * answers. False undoes it for a page that comes back from the back-forward cache.
 */
export function setPageGoing(going: boolean): void {
  keptBytes = going ? 0 : null;
}

/** Whether the page is going (its calls leave as requests kept alive after it). */
export function isPageGoing(): boolean {
  return keptBytes !== null;
}

function sendKept(buyruq: string, args: Record<string, unknown>): Promise<unknown> | null {
  const tana = new TextEncoder().encode(JSON.stringify(args));
  if (keptBytes === null || keptBytes + tana.byteLength > keptBodyLimit) return null;
  keptBytes += tana.byteLength;
  return fetch(commandAddress(buyruq), { method: 'POST', keepalive: true, headers: { 'Content-Type': 'application/json' }, body: tana }).then(
    async (javob) => {
      const qiymat: unknown = await javob.json();
      if (!javob.ok) throw qiymat;
      return qiymat;
    },
  );
}

/**
 * Calls a host command. `args` is the object of named arguments, or the raw body of an upload.
 * Resolves with the JSON answer (an ArrayBuffer for a raw-byte answer); rejects with the host's
 * rejection value unchanged.
 */
export function invokeCommand<T = unknown>(
  buyruq: string,
  args?: Record<string, unknown> | Uint8Array | ArrayBuffer,
  options: InvokeOptions = {},
): Promise<T> {
  if (!isDesktopShell()) return Promise.reject(noShell(buyruq));
  if (args instanceof ArrayBuffer) args = new Uint8Array(args);
  if (args instanceof Uint8Array) return host().upload(buyruq, args, options.headers ?? {}) as Promise<T>;
  const kept = keptBytes === null ? null : sendKept(buyruq, args ?? {});
  if (kept) return kept as Promise<T>;
  return host().call(buyruq, args ?? {}) as Promise<T>;
}

/** The address under which the window loads a local file (granted by `media_ruxsat`). */
export function toAssetUrl(yol: string): string {
  if (!isDesktopShell()) throw new Error(noShell('toAssetUrl'));
  return fileAddress(yol);
}

/**
 * Subscribes to a host event; resolves with the operation that ends the subscription. `yangilandi`
 * runs when the subscription is renewed after the connection dropped: the events between were lost.
 */
export function listenEvent<T = unknown>(olay: string, chaqir: (yuk: T) => void, yangilandi?: () => void): Promise<() => void> {
  if (!isDesktopShell()) return Promise.resolve(nothing);
  return host().listen(olay, (yuk) => chaqir(yuk as T), yangilandi);
}

/** Reports every phase of files dragged onto the window. */
export function onDragDrop(chaqir: (hodisa: DropEvent) => void): Promise<() => void> {
  return listenEvent('oyna:tashlash', (yuk) => {
    const hodisa = dropEventFromHost(yuk, globalThis.devicePixelRatio || 1);
    if (hodisa) chaqir(hodisa);
  });
}

/** Reports only the drops, with the dropped paths. */
export function onFilesDropped(chaqir: (yollar: string[]) => void): Promise<() => void> {
  return onDragDrop((hodisa) => {
    if (hodisa.tur === 'tashlandi') chaqir(hodisa.yollar);
  });
}

/** Shows an exported video or a package selected in the file manager. */
export async function showFileInExplorer(yol: string): Promise<void> {
  if (!isDesktopShell()) throw noShell('showFileInExplorer');
  await invokeCommand(/\.lumpak$/i.test(yol) ? 'paket_korsat' : 'eksport_korsat', { yol });
}

/** Switches the window to full screen and back; resolves once the window has switched. */
export async function setFullscreen(yoq: boolean): Promise<void> {
  if (!isDesktopShell()) return;
  await invokeCommand('oyna:toliq_ekran', { yoq });
}

/** Keeps the assistant window above the others, or stops doing so. */
export async function setAlwaysOnTop(yoq: boolean): Promise<void> {
  if (!isDesktopShell()) return;
  await invokeCommand('oyna:ustida', { yoq });
}

/** The assistant window's later project folders (event "yordamchi-papka"). */
export function onAssistantFolder(chaqir: (papka: string) => void): Promise<() => void> {
  return listenEvent('yordamchi-papka', (yuk) => {
    if (typeof yuk === 'string' && yuk !== '') chaqir(yuk);
  });
}

// The host reads the Downloads folder itself, so the page never needs to ask for access.

export function getDownloadsAccess(): Promise<DownloadsAccessStatus> {
  return Promise.resolve({ holat: 'tayyor', nom: null });
}

export function requestDownloadsAccess(_tanlash = false): Promise<boolean> {
  return Promise.resolve(true);
}

export function onDownloadsAccessPrompt(_chaqir: () => void): () => void {
  return nothing;
}
