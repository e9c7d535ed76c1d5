// Addresses on the window's own loopback server. Every window is served under /<token>/, and the
// token (the first path segment) is what the host knows the window by.

function windowToken(): string {
  const segment = location.pathname.split('/')[1] ?? '';
  if (segment === '') throw new Error(`Oyna manzilida kalit yo'q: ${location.href}`);
  return segment;
}

/** The WebSocket address of the window's command connection. */
export function ipcAddress(): string {
  return `ws://${location.host}/${windowToken()}/ipc`;
}

/** The address under which the window's server hands out a local file that `media_ruxsat` granted. */
export function fileAddress(yol: string): string {
  if (!yol.startsWith('/')) throw new Error(`Fayl yo'li to'liq emas: ${yol}`);
  // Each path segment is encoded on its own so that "/" keeps separating them.
  const kodlangan = yol.split('/').map(encodeURIComponent).join('/');
  return `${location.origin}/${windowToken()}/fayl${kodlangan}`;
}

/** The address of one command over HTTP (the route scripts use, and a page that is going). */
export function commandAddress(buyruq: string): string {
  return `${location.origin}/${windowToken()}/ipc/${encodeURIComponent(buyruq)}`;
}
