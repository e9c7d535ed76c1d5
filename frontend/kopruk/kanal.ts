// A progress channel: travels inside a command's arguments as {"__kanal": n}; the host sends its
// messages as {"kanal": n, "xabar": ...}, all before that command's answer.

let keyingiId = 1;

export class Channel<T = unknown> {
  readonly id = keyingiId++;

  constructor(public onmessage: (xabar: T) => void = () => {}) {}

  toJSON(): { __kanal: number } {
    return { __kanal: this.id };
  }

  /** Hands one message to the handler; a handler that throws does not stop the later messages. */
  deliver(xabar: unknown): void {
    try {
      this.onmessage(xabar as T);
    } catch (xato) {
      console.error(xato);
    }
  }
}
