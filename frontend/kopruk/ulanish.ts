// The window's one WebSocket to its host: commands and uploads out, answers, channel messages and
// events in. Opened on the first call (once the window's first frame is drawn, see birinchiKadr); when it drops, the calls in flight are rejected and the
// next call opens a new one (event subscriptions are renewed on it). A page with event subscriptions
// reconnects at once: the host drops a page that falls behind on its events, and the listeners are
// told when theirs is renewed, so that they read afresh what they may have missed.
import { firstFrameHold } from './birinchiKadr';
import { Channel } from './kanal';
import { commandFrame, readHostFrame, uploadFrame, type HostFrame } from './kadr';

/** The rejection of every call in flight when the connection drops. */
export const connectionLost = "Dastur bilan aloqa uzildi.";
/** The rejection of a call when the connection cannot be opened. */
export const connectionFailed = "Dastur bilan bog'lanib bo'lmadi.";

interface Pending {
  resolve: (javob: unknown) => void;
  reject: (xato: unknown) => void;
  kanallar: Channel[];
}

interface Listener {
  chaqir: (yuk: unknown) => void;
  yangilandi?: () => void;
}

interface EventEntry {
  tinglovchilar: Set<Listener>;
  // The host's listener id; null while no connection carries the subscription.
  obuna: Promise<number> | null;
}

export class Connection {
  private socket: WebSocket | null = null;
  private opening: Promise<WebSocket> | null = null;
  private keyingiId = 1;
  private readonly kutilmoqda = new Map<number, Pending>();
  private readonly kanallar = new Map<number, Channel>();
  private readonly olaylar = new Map<string, EventEntry>();

  constructor(private readonly manzil: () => string) {}

  /** Calls a command with a JSON argument object; the host's rejection value passes unchanged. */
  async call(buyruq: string, args: object): Promise<unknown> {
    const socket = await this.connect();
    const id = this.keyingiId++;
    const kanallar = Object.values(args).filter((v): v is Channel => v instanceof Channel);
    return this.send(socket, id, kanallar, commandFrame(id, buyruq, args));
  }

  /** Calls an upload command: the bytes are the raw body, the headers travel as they are given. */
  async upload(buyruq: string, tana: Uint8Array, sarlavhalar: Record<string, string>): Promise<unknown> {
    const socket = await this.connect();
    const id = this.keyingiId++;
    return this.send(socket, id, [], uploadFrame(id, buyruq, sarlavhalar, tana));
  }

  /**
   * Subscribes to a host event; resolves once the host listens, with the operation that ends it.
   * `yangilandi` runs when the subscription is renewed on a new connection: events of the gap are lost.
   */
  async listen(olay: string, chaqir: (yuk: unknown) => void, yangilandi?: () => void): Promise<() => void> {
    let yozuv = this.olaylar.get(olay);
    if (!yozuv) {
      yozuv = { tinglovchilar: new Set(), obuna: null };
      this.olaylar.set(olay, yozuv);
      yozuv.obuna = this.subscribe(olay);
    }
    const tinglovchi: Listener = { chaqir, yangilandi };
    yozuv.tinglovchilar.add(tinglovchi);
    try {
      // A subscription lost with a dropped connection is renewed when the next one opens.
      if (yozuv.obuna === null) await this.connect();
      await yozuv.obuna;
    } catch (xato) {
      this.forget(olay, yozuv, tinglovchi);
      throw xato;
    }
    const entry = yozuv;
    return () => this.forget(olay, entry, tinglovchi);
  }

  private subscribe(olay: string): Promise<number> {
    return this.call('olay:tingla', { olay }).then((id) => id as number);
  }

  private forget(olay: string, yozuv: EventEntry, tinglovchi: Listener): void {
    if (!yozuv.tinglovchilar.delete(tinglovchi) || yozuv.tinglovchilar.size > 0) return;
    if (this.olaylar.get(olay) !== yozuv) return;
    this.olaylar.delete(olay);
    const obuna = yozuv.obuna;
    if (obuna === null) return;
    obuna.then((id) => this.call('olay:bekor', { id })).catch(() => {
      // The subscription failed or the connection is gone: nothing is left to end.
    });
  }

  private send(socket: WebSocket, id: number, kanallar: Channel[], kadr: string | Uint8Array): Promise<unknown> {
    return new Promise((resolve, reject) => {
      this.kutilmoqda.set(id, { resolve, reject, kanallar });
      for (const kanal of kanallar) this.kanallar.set(kanal.id, kanal);
      try {
        socket.send(kadr);
      } catch (xato) {
        this.settle(id);
        reject(xato);
      }
    });
  }

  private settle(id: number): Pending | undefined {
    const kutish = this.kutilmoqda.get(id);
    if (!kutish) return undefined;
    this.kutilmoqda.delete(id);
    for (const kanal of kutish.kanallar) this.kanallar.delete(kanal.id);
    return kutish;
  }

  private connect(): Promise<WebSocket> {
    if (this.socket) return Promise.resolve(this.socket);
    if (this.opening) return this.opening;
    const kadr = firstFrameHold();
    this.opening = kadr ? kadr.then(() => this.open()) : this.open();
    return this.opening;
  }

  private open(): Promise<WebSocket> {
    return new Promise<WebSocket>((resolve, reject) => {
      let socket: WebSocket;
      try {
        socket = new WebSocket(this.manzil());
      } catch {
        this.opening = null;
        reject(connectionFailed);
        return;
      }
      socket.binaryType = 'arraybuffer';
      socket.onopen = () => {
        this.socket = socket;
        this.opening = null;
        this.renewSubscriptions();
        resolve(socket);
      };
      socket.onmessage = (e: MessageEvent) => {
        const kadr = readHostFrame(e.data as string | ArrayBuffer);
        if (kadr) this.receive(kadr);
      };
      socket.onclose = () => {
        if (this.socket === socket) {
          this.dropped();
        } else {
          this.opening = null;
          reject(connectionFailed);
        }
      };
    });
  }

  private renewSubscriptions(): void {
    for (const [olay, yozuv] of this.olaylar) {
      if (yozuv.obuna !== null) continue;
      const obuna = this.subscribe(olay);
      yozuv.obuna = obuna;
      obuna.then(
        () => {
          for (const tinglovchi of [...yozuv.tinglovchilar]) tinglovchi.yangilandi?.();
        },
        () => {
          // Refused or dropped again: the next connection tries again.
        },
      );
    }
  }

  private dropped(): void {
    this.socket = null;
    const kutilganlar = [...this.kutilmoqda.keys()];
    for (const id of kutilganlar) this.settle(id)?.reject(connectionLost);
    for (const yozuv of this.olaylar.values()) yozuv.obuna = null;
    // Events go on only over a connection: one attempt now, and the next call tries again.
    if (this.olaylar.size > 0) this.connect().catch(() => undefined);
  }

  private receive(kadr: HostFrame): void {
    switch (kadr.tur) {
      case 'javob':
        this.settle(kadr.id)?.resolve(kadr.qiymat);
        return;
      case 'baytlar':
        this.settle(kadr.id)?.resolve(kadr.baytlar);
        return;
      case 'xato':
        this.settle(kadr.id)?.reject(kadr.qiymat);
        return;
      case 'kanal':
        this.kanallar.get(kadr.kanal)?.deliver(kadr.xabar);
        return;
      case 'olay':
        for (const tinglovchi of [...(this.olaylar.get(kadr.olay)?.tinglovchilar ?? [])]) {
          try {
            tinglovchi.chaqir(kadr.yuk);
          } catch (xato) {
            console.error(xato);
          }
        }
    }
  }
}
