// For unit tests: a versioned document as the host keeps it. A read asked with `versiya` answers
// {qiymat, versiya, yol}; a write that names `asos` is refused with the host's exact rejection when
// the stored version moved on, and answers {qiymat: null, versiya, yol}; both keep the old answers
// when not asked. The value is copied through JSON both ways, as the wire does, and stored with its
// object keys in ascending order, as the host's writer stores it.
import { staleBaseRejection } from './hujjatlar';

export class FakeStoredDocument {
  private n = 0;

  constructor(
    readonly yol: string,
    public qiymat: unknown,
    /** The write's argument that carries the value. */
    private readonly kalit = 'malumot',
  ) {}

  get versiya(): string {
    return this.qiymat === null || this.qiymat === undefined ? '' : `v${this.n}`;
  }

  read(args: unknown): unknown {
    const qiymat = this.qiymat === undefined ? null : JSON.parse(JSON.stringify(this.qiymat));
    return (args as { versiya?: boolean } | undefined)?.versiya ? { qiymat, versiya: this.versiya, yol: this.yol } : qiymat;
  }

  write(args: unknown): unknown {
    const a = args as Record<string, unknown>;
    if (typeof a.asos === 'string' && a.asos !== this.versiya) throw staleBaseRejection;
    this.set(sortedKeys(JSON.parse(JSON.stringify(a[this.kalit]))));
    return typeof a.asos === 'string' ? { qiymat: null, versiya: this.versiya, yol: this.yol } : null;
  }

  /** A write from elsewhere (another page, another program). */
  set(qiymat: unknown): void {
    this.qiymat = qiymat;
    this.n += 1;
  }
}

function sortedKeys(qiymat: unknown): unknown {
  if (Array.isArray(qiymat)) return qiymat.map(sortedKeys);
  if (typeof qiymat !== 'object' || qiymat === null) return qiymat;
  const r = qiymat as Record<string, unknown>;
  return Object.fromEntries(Object.keys(r).sort().map((k) => [k, sortedKeys(r[k])]));
}
