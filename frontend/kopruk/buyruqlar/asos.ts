// What every command wrapper shares: the window test, media addresses, error texts, progress
// channels, uploads with encoded headers and byte answers.
import { Channel, invokeCommand, isDesktopShell, listenEvent, toAssetUrl } from '../kopruk';

export { isDesktopShell };

/** The same test as `isDesktopShell`, under the name some screens use. */
export const hasDesktopShell = isDesktopShell;

/** A local file's address for images, sounds and videos, or null outside a window of the program. */
export function toMediaUrl(yol: string): string | null {
  return isDesktopShell() ? toAssetUrl(yol) : null;
}

/** The text to show for a caught value: a command's sentence unchanged, an error's message, else the value as text. */
export function errorText(qiymat: unknown): string {
  if (typeof qiymat === 'string') return qiymat;
  if (qiymat instanceof Error) return qiymat.message;
  if (typeof qiymat === 'object' && qiymat !== null) {
    const xabar = (qiymat as { message?: unknown }).message;
    if (typeof xabar === 'string') return xabar;
    try {
      const json = JSON.stringify(qiymat);
      if (json !== undefined) return json;
    } catch {
      // A cyclic object has no JSON text; fall through to its plain form.
    }
  }
  return String(qiymat);
}

/** Whether a rejection is the silent stop of a cancelled AI or speech command ("bekor"). */
export function isCancelled(qiymat: unknown): boolean {
  const matn = errorText(qiymat);
  return (matn.startsWith('Error: ') ? matn.slice('Error: '.length) : matn) === 'bekor';
}

/** Calls a command with a fresh progress channel under `kanal`; outside a window it fails before any call. */
export function withChannel<T, X>(buyruq: string, args: Record<string, unknown>, xabarda: (xabar: X) => void): Promise<T> {
  if (!isDesktopShell()) return invokeCommand<T>(buyruq, args);
  const kanal = new Channel<X>(xabarda);
  return invokeCommand<T>(buyruq, { ...args, kanal });
}

/** Sends bytes as the raw body of an upload command, each header percent-encoded as a URI component. */
export function upload<T>(buyruq: string, baytlar: Uint8Array | ArrayBuffer, sarlavhalar: Record<string, string> = {}): Promise<T> {
  const kodlangan = Object.fromEntries(Object.entries(sarlavhalar).map(([nom, qiymat]) => [nom, encodeURIComponent(qiymat)]));
  return invokeCommand<T>(buyruq, baytlar, { headers: kodlangan });
}

/** A raw-byte answer as a byte array. */
export async function asBytes(javob: Promise<ArrayBuffer>): Promise<Uint8Array> {
  return new Uint8Array(await javob);
}

/** Subscribes to `kalit-otdi`: the key pool moved on to another key (its 1-based number). */
export function onKeySwitched(chaqir: (n: number) => void): Promise<() => void> {
  return listenEvent<number>('kalit-otdi', chaqir);
}

/** Subscribes to `ai-sarf`: usage was recorded. */
export function onUsageChanged(chaqir: () => void): Promise<() => void> {
  return listenEvent('ai-sarf', () => chaqir());
}
