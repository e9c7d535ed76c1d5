// The worker's side of the chunk protocol: every request to the page carries an id from one
// counter, and the worker waits for the page's "javob" with that id before it goes on. So at most
// one 16 MiB chunk is ever on its way to the disk.
import type { EncoderPath, ExportWorkerEvent } from './turlar';

export type Post = (xabar: ExportWorkerEvent, kochir?: Transferable[]) => void;

export class PageRequests {
  private keyingi = 0;
  private readonly kutayotgan = new Map<number, () => void>();

  constructor(private readonly post: Post) {}

  /**
   * Sends bytes to be written at a file offset and resolves once the page has written them. The
   * bytes are copied first: the muxer reuses the buffer behind them, and the copy's buffer is
   * handed over to the page rather than cloned.
   */
  yoz(malumot: Uint8Array, pozitsiya: number): Promise<void> {
    const nusxa = malumot.slice();
    return this.request((id) => this.post({ tur: 'yoz', malumot: nusxa, pozitsiya, id }, [nusxa.buffer]));
  }

  /** Tells the page that a path failed and resolves once it has started the output file afresh. */
  qayta(yol: EncoderPath, sabab: string): Promise<void> {
    return this.request((id) => this.post({ tur: 'qayta', yol, sabab, id }));
  }

  /** The page's answer to request `id`; an unknown id is ignored. */
  javob(id: number): void {
    const tayyor = this.kutayotgan.get(id);
    this.kutayotgan.delete(id);
    tayyor?.();
  }

  private request(yubor: (id: number) => void): Promise<void> {
    const id = this.keyingi++;
    return new Promise<void>((resolve) => {
      this.kutayotgan.set(id, resolve);
      yubor(id);
    });
  }
}
