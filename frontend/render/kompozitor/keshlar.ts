// Copies the compositor makes once and draws on many frames, kept within a byte budget: the least
// recently used copy goes first. A copy is named by the object it was made from and a text of
// everything else it depends on.

const idlar = new WeakMap<object, number>();
let keyingiId = 1;

/** A number naming the object while it lives; numbers are never reused. */
export function objectId(o: object): number {
  let id = idlar.get(o);
  if (id === undefined) idlar.set(o, (id = keyingiId++));
  return id;
}

interface Yozuv<V> {
  qiymat: V;
  bayt: number;
}

export class CopyCache<V> {
  // A Map keeps insertion order: the first entry is the least recently used.
  private readonly yozuvlar = new Map<string, Yozuv<V>>();
  private jami = 0;

  constructor(private byudjet: number) {}

  /** The copy made from `manba` under `kalit`, marked as just used. */
  ol(manba: object, kalit: string): V | undefined {
    const k = `${objectId(manba)}|${kalit}`;
    const y = this.yozuvlar.get(k);
    if (!y) return undefined;
    this.yozuvlar.delete(k);
    this.yozuvlar.set(k, y);
    return y.qiymat;
  }

  /** Keeps a copy; older copies leave until the budget holds, but the newest always stays. */
  qoy(manba: object, kalit: string, qiymat: V, bayt: number): void {
    const k = `${objectId(manba)}|${kalit}`;
    const eski = this.yozuvlar.get(k);
    if (eski) {
      this.jami -= eski.bayt;
      this.yozuvlar.delete(k);
    }
    this.yozuvlar.set(k, { qiymat, bayt });
    this.jami += bayt;
    this.sigdir();
  }

  setByudjet(bayt: number): void {
    this.byudjet = bayt;
    this.sigdir();
  }

  tozala(): void {
    this.yozuvlar.clear();
    this.jami = 0;
  }

  get jamiBayt(): number {
    return this.jami;
  }

  get soni(): number {
    return this.yozuvlar.size;
  }

  private sigdir(): void {
    for (const [k, y] of this.yozuvlar) {
      if (this.jami <= this.byudjet || this.yozuvlar.size <= 1) break;
      this.yozuvlar.delete(k);
      this.jami -= y.bayt;
    }
  }
}
