// For unit tests: the four library documents as the host keeps them, the bridge's event that tells
// every page of a write, and another page writing a list. A test's `invokeCommand` mock hands the
// library's commands to `answer`, and its `listenEvent` mock is `listen`.
import { documentWrittenEvent } from '../kopruk/hujjatlar';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';

export type LibraryDocKey = 'kanallar' | 'shablonlar' | 'uslublar' | 'personajlar';

/** Each document's stored `versiya`, as the page writes it. */
const versions: Record<LibraryDocKey, number> = { kanallar: 4, shablonlar: 2, uslublar: 1, personajlar: 1 };

// The page subscribes to the event once for all its views and tests: its handler outlives a library.
const heard: ((yuk: unknown) => void)[] = [];

export class FakeLibrary {
  readonly docs: Record<LibraryDocKey, FakeStoredDocument>;

  constructor(lists: Partial<Record<LibraryDocKey, unknown[]>> = {}) {
    const doc = (k: LibraryDocKey) => new FakeStoredDocument(`/d/${k}.json`, { versiya: versions[k], [k]: lists[k] ?? [] });
    this.docs = { kanallar: doc('kanallar'), shablonlar: doc('shablonlar'), uslublar: doc('uslublar'), personajlar: doc('personajlar') };
  }

  /** The host's answer to a library read or write (the writes announced to every page); null for other commands. */
  answer(buyruq: string, args: unknown): { javob: unknown } | null {
    const m = /^(kanallar|shablonlar|uslublar|personajlar)_(oqi|yoz)$/.exec(buyruq);
    if (m === null) return null;
    const d = this.docs[m[1] as LibraryDocKey];
    if (m[2] === 'oqi') return { javob: d.read(args) };
    const javob = d.write(args);
    announce(d);
    return { javob };
  }

  /** The bridge's `listenEvent`: the document-write event reaches the page's handler. */
  readonly listen = async (olay: string, f: (yuk: never) => void): Promise<() => void> => {
    if (olay === documentWrittenEvent) heard.push(f as (yuk: unknown) => void);
    return () => {};
  };

  /** Another page (or program) stores the list, and every page hears of it. */
  writeElsewhere(k: LibraryDocKey, list: unknown[]): void {
    const d = this.docs[k];
    d.set({ versiya: versions[k], [k]: list });
    announce(d);
  }

  /** The list as stored. */
  stored(k: LibraryDocKey): unknown[] {
    return (this.docs[k].qiymat as Record<string, unknown[]>)[k] ?? [];
  }
}

function announce(d: FakeStoredDocument): void {
  for (const f of heard) f({ yol: d.yol, versiya: d.versiya });
}
