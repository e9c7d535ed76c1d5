// A stand-in for the browser's WebSocket in unit tests: records what the page sends and lets a
// test play the host's part; with the few steps the bridge and command-client tests share.

export class FakeSocket {
  static all: FakeSocket[] = [];

  binaryType = 'blob';
  sent: (string | Uint8Array)[] = [];
  onopen: (() => void) | null = null;
  onmessage: ((e: { data: string | ArrayBuffer }) => void) | null = null;
  onclose: (() => void) | null = null;

  constructor(readonly url: string) {
    FakeSocket.all.push(this);
  }

  static get last(): FakeSocket {
    const socket = FakeSocket.all.at(-1);
    if (!socket) throw new Error('no socket was opened');
    return socket;
  }

  send(kadr: string | Uint8Array): void {
    this.sent.push(kadr);
  }

  open(): void {
    this.onopen?.();
  }

  close(): void {
    this.onclose?.();
  }

  /** The text frames the page sent, parsed. */
  get calls(): { id: number; buyruq: string; args: Record<string, unknown> }[] {
    return this.sent.filter((k): k is string => typeof k === 'string').map((k) => JSON.parse(k));
  }

  /** The last text frame whose command is `buyruq`. */
  lastCall(buyruq: string): { id: number; buyruq: string; args: Record<string, unknown> } {
    const call = this.calls.filter((c) => c.buyruq === buyruq).at(-1);
    if (!call) throw new Error(`${buyruq} was not sent`);
    return call;
  }

  hostSends(xabar: unknown): void {
    this.onmessage?.({ data: JSON.stringify(xabar) });
  }

  hostSendsBytes(id: number, baytlar: Uint8Array): void {
    const bosh = new TextEncoder().encode(JSON.stringify({ id }));
    const kadr = new Uint8Array(4 + bosh.length + baytlar.length);
    new DataView(kadr.buffer).setUint32(0, bosh.length);
    kadr.set(bosh, 4);
    kadr.set(baytlar, 4 + bosh.length);
    this.onmessage?.({ data: kadr.buffer });
  }
}

/** Lets the promise callbacks queued so far run. */
export function settle(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/** The socket of the latest connection, opened by the host once the page has asked for it. */
export async function openedSocket(): Promise<FakeSocket> {
  await settle();
  const socket = FakeSocket.last;
  if (socket.onopen) socket.open();
  await settle();
  return socket;
}

/** An upload frame split into its JSON head and its body bytes. */
export function readUpload(kadr: Uint8Array): { bosh: { id: number; buyruq: string; sarlavhalar: Record<string, string> }; tana: number[] } {
  const uzunlik = new DataView(kadr.buffer, kadr.byteOffset).getUint32(0);
  return {
    bosh: JSON.parse(new TextDecoder().decode(kadr.subarray(4, 4 + uzunlik))),
    tana: [...kadr.subarray(4 + uzunlik)],
  };
}

/** Serves the page (happy-dom) from a window address of the program. */
export function setPageAddress(url: string): void {
  (window as unknown as { happyDOM: { setURL(url: string): void } }).happyDOM.setURL(url);
}

/** Adds the mark the host puts into every page it serves, with the window's label. */
export function markWindow(label = 'main'): void {
  const meta = document.createElement('meta');
  meta.name = 'lumivar-oyna';
  meta.content = label;
  document.head.prepend(meta);
}
