// The draft rule over random lives of pages: pages open, edit a work document's fields, write, hear
// other writes, go at any moment (their write landed, still on its way, or lost) and reload; another
// program writes too; live pages take the drafts of pages that went, two at once at times. The storage,
// the locks and the host's versioned document are in memory; the drafts, their handing over and the
// document's merges are the program's own.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { staleBaseRejection, type DocumentAccess } from '../kopruk/hujjatlar';
import { jobDocDraftKind, mergeJobText, type JobDocCodec } from '../formatlar/jobRebase';
import {
  contentBase,
  draftPrefix,
  handOverDrafts,
  pageLock,
  putDraft,
  putFormEntry,
  takeFormEntry,
  type DraftKind,
  type DraftOutcome,
  type DraftStorage,
  type PageLocks,
} from '../ui/qoralama';

type Doc = Record<string, string>;
const fields = ['a', 'b', 'c'] as const;

const codec: JobDocCodec<Doc> = {
  nom: 'ish.json',
  parse: (matn) => ({ ish: matn === null ? null : (JSON.parse(matn) as Doc), yangiroq: false }),
  serialize: (doc) => JSON.stringify(doc, Object.keys(doc).sort()),
};

function memoryStorage(): DraftStorage & { map: Map<string, string> } {
  const map = new Map<string, string>();
  return {
    map,
    get length() {
      return map.size;
    },
    key: (i) => [...map.keys()][i] ?? null,
    getItem: (k) => map.get(k) ?? null,
    setItem: (k, v) => void map.set(k, v),
    removeItem: (k) => void map.delete(k),
  };
}


type Source = 'sahifa' | 'qoralama' | 'keepalive' | 'boshqa';

class Host {
  matn: string = codec.serialize({ a: 'e0', b: 'e0', c: 'e0' });
  versiya = 'v0';
  private n = 0;
  landedAt = new Map<string, number>([['e0', 0]]);
  faults: string[] = [];
  /** The form's file: no draft ever writes it. */
  forma = 'saqlangan';

  /**
   * Writes when `asos` is the stored version. `since`: the write was made on the document as it was
   * stored then (a gone page's), and it never replaces a value that landed later.
   */
  write(matn: string, asos: string, source: Source, now: number, since?: number): boolean {
    if (asos !== this.versiya) return false;
    const before = codec.parse(this.matn).ish!;
    const after = codec.parse(matn).ish!;
    for (const f of fields) {
      if (before[f] === after[f]) continue;
      const landed = this.landedAt.get(before[f]!)!;
      if (since !== undefined && landed > since) this.faults.push(`${source}: ${f} ${before[f]} (landed ${landed}) replaced by ${after[f]} made on ${since}`);
      if (!this.landedAt.has(after[f]!)) this.landedAt.set(after[f]!, now);
    }
    this.matn = matn;
    this.versiya = `v${++this.n}`;
    return true;
  }

  /** The drafts' access: `since()` is when the draft being laid was made on the stored document. */
  access(clock: () => number, since: () => number): DocumentAccess<unknown> {
    return {
      kalit: `ish:${Math.random()}`,
      readRaw: () => Promise.resolve({ qiymat: this.matn, versiya: this.versiya, yol: 'ish.json' }),
      writeRaw: (qiymat, asos) =>
        this.write(qiymat as string, asos, 'qoralama', clock(), since()) ? Promise.resolve({ versiya: this.versiya, yol: 'ish.json' }) : Promise.reject(staleBaseRejection),
      parse: (q) => q,
    };
  }
}

/** The browser's locks: the pages alive hold theirs; one page at a time hands drafts over. */
class Locks {
  held = new Set<string>();
  private chain: Promise<unknown> = Promise.resolve();
  query = () => Promise.resolve({ held: [...this.held].map((name) => ({ name })), pending: [] });
  request = (_name: string, f: () => Promise<unknown>) => {
    const run = this.chain.then(f);
    this.chain = run.catch(() => undefined);
    return run;
  };
}

interface Page {
  id: string;
  live: boolean;
  /** The document the screen last heard stored, and its version. */
  base: Doc;
  versiya: string;
  heardAt: number;
  /** The edits not written. */
  pending: Doc;
  /** It keeps its draft while its write waits (as the editor does), not only as it goes. */
  keeps: boolean;
  forma: string | null;
}

const action = fc.oneof(
  { weight: 2, arbitrary: fc.record({ t: fc.constant('start' as const), keeps: fc.boolean() }) },
  { weight: 6, arbitrary: fc.record({ t: fc.constant('edit' as const), p: fc.nat(), f: fc.constantFrom(...fields) }) },
  { weight: 3, arbitrary: fc.record({ t: fc.constant('write' as const), p: fc.nat() }) },
  { weight: 2, arbitrary: fc.record({ t: fc.constant('hear' as const), p: fc.nat() }) },
  { weight: 4, arbitrary: fc.record({ t: fc.constant('go' as const), p: fc.nat(), how: fc.constantFrom('landed', 'onWay', 'lost', 'crash'), reload: fc.constantFrom(false, false, true), keeps: fc.boolean() }) },
  { weight: 2, arbitrary: fc.record({ t: fc.constant('land' as const), i: fc.nat() }) },
  { weight: 2, arbitrary: fc.record({ t: fc.constant('take' as const), p: fc.nat(), two: fc.boolean() }) },
  { weight: 2, arbitrary: fc.record({ t: fc.constant('other' as const), f: fc.constantFrom(...fields) }) },
  { weight: 1, arbitrary: fc.record({ t: fc.constant('form' as const), p: fc.nat() }) },
);

type Action = typeof action extends fc.Arbitrary<infer A> ? A : never;

async function run(actions: Action[]): Promise<void> {
  const host = new Host();
  const s = memoryStorage();
  const locks = new Locks();
  let clock = 0;
  let pages = 0;
  const all: Page[] = [];
  const onWay: { matn: string; asos: string; since: number }[] = [];
  const stored = () => codec.parse(host.matn).ish!;
  const screen = (p: Page): Doc => ({ ...p.base, ...p.pending });
  const live = () => all.filter((p) => p.live);

  // What each draft was, by the name it is put under: how often it was laid, and whether
  // some of it was not laid (then its outcome must carry a line).
  const laid = new Map<string, number>();
  const notWhole = new Set<string>();
  // When each draft's base was heard stored, and the draft being laid.
  const madeOn = new Map<string, number>();
  let laying = '';
  const real = jobDocDraftKind(codec);
  const kind: DraftKind = {
    access: () => host.access(() => clock, () => madeOn.get(laying)!),
    lay: (base, mine, now, notLaid, args) => {
      const out = real.lay(base, mine, now, notLaid, args) as string | null;
      const [b, m, o] = [base as Doc, mine as Doc, codec.parse(out).ish!];
      const nom = JSON.stringify(m);
      laying = nom;
      if (fields.some((f) => m[f] !== b[f] && o[f] !== m[f])) notWhole.add(nom);
      laid.set(nom, (laid.get(nom) ?? 0) + 1);
      return out;
    },
  };
  const check = (out: DraftOutcome[]) => {
    for (const o of out) {
      expect(o.tur).not.toBe('kutadi');
      // Every draft not laid whole is named by a line, and only such a one.
      expect(notWhole.has(o.nom)).toBe(o.tur === 'qisman' || o.tur === 'qoyilmadi');
    }
  };
  const handOver = (p: Page) => handOverDrafts(() => Promise.resolve(kind), { s, l: locks as unknown as PageLocks, page: p.id }).then(check);

  const put = (p: Page) => {
    const mine = screen(p);
    // The model's drafts are named by their content, which its unique values tell apart.
    madeOn.set(JSON.stringify(mine), p.heardAt);
    putDraft({ tur: 'quiz', args: { papka: '/p' }, nom: JSON.stringify(mine), asos: p.keeps ? p.versiya : contentBase, base: p.base, mine }, s, p.id);
  };
  const hear = (p: Page) => {
    p.base = stored();
    p.versiya = host.versiya;
    p.heardAt = clock;
  };
  const write = (p: Page) => {
    if (Object.keys(p.pending).length === 0) return;
    const matn = mergeJobText(codec, p.base, screen(p), host.matn);
    if (matn !== null && matn !== host.matn) host.write(matn, host.versiya, 'sahifa', clock);
    hear(p);
    p.pending = {};
    // The write landed: the draft kept for it goes.
    if (p.keeps) put(p);
  };
  const start = async (keeps: boolean) => {
    const p: Page = { id: `p${++pages}`, live: true, base: {}, versiya: '', heardAt: 0, pending: {}, keeps, forma: null };
    locks.held.add(pageLock(p.id));
    all.push(p);
    // The drafts of pages that went are laid before the new page's screens read.
    await handOver(p);
    hear(p);
    return p;
  };
  const go = (p: Page, how: string) => {
    if (how === 'landed') write(p);
    else if (how !== 'crash' && Object.keys(p.pending).length > 0) {
      put(p);
      if (how === 'onWay') onWay.push({ matn: codec.serialize(screen(p)), asos: p.versiya, since: p.heardAt });
    }
    if (p.forma !== null) putFormEntry('kanal', { base: '', mine: p.forma }, s);
    p.live = false;
    locks.held.delete(pageLock(p.id));
  };

  await start(false);
  for (const a of actions) {
    clock++;
    const ps = live();
    const pick = (n: number) => ps[n % ps.length];
    switch (a.t) {
      case 'start':
        await start(a.keeps);
        break;
      case 'edit': {
        const p = pick(a.p);
        if (!p) break;
        p.pending = { ...p.pending, [a.f]: `e${clock}` };
        if (p.keeps) put(p);
        break;
      }
      case 'write': {
        const p = pick(a.p);
        if (p) write(p);
        break;
      }
      case 'hear': {
        const p = pick(a.p);
        if (p) hear(p);
        break;
      }
      case 'go': {
        const p = pick(a.p);
        if (!p) break;
        go(p, a.how);
        if (a.reload) await start(a.keeps);
        break;
      }
      case 'land': {
        const w = onWay.splice(a.i % Math.max(1, onWay.length), 1)[0];
        if (w) host.write(w.matn, w.asos, 'keepalive', clock, w.since);
        break;
      }
      case 'take': {
        // A live page hears that another went: two may hear it at once.
        const takers = ps.slice(0, a.two ? 2 : 1);
        await Promise.all(takers.map(handOver));
        break;
      }
      case 'other':
        host.write(codec.serialize({ ...stored(), [a.f]: `e${clock}` }), host.versiya, 'boshqa', clock);
        break;
      case 'form': {
        const p = pick(a.p);
        if (p) p.forma = `Kanal ${clock}`;
        break;
      }
    }
  }
  // Every page goes, what is on its way lands or not, and one more page takes every draft left.
  for (const p of live()) go(p, 'lost');
  for (const w of onWay.splice(0)) host.write(w.matn, w.asos, 'keepalive', ++clock, w.since);
  const last = await start(false);
  go(last, 'lost');

  expect(host.faults).toEqual([]);
  for (const [nom, n] of laid) expect(n, nom).toBeLessThanOrEqual(1);
  expect([...s.map.keys()].filter((k) => k.startsWith(draftPrefix))).toEqual([]);
  // A form's entry never reaches its file; it waits for its form.
  expect(host.forma).toBe('saqlangan');
  if (all.some((p) => p.forma !== null)) expect(takeFormEntry('kanal', s)).not.toBeNull();
}

describe('the draft rule over random lives of pages', () => {
  it('a landed value is never replaced by an older one, a draft is laid at most once, one not laid is told, a form is never written', async () => {
    await fc.assert(fc.asyncProperty(fc.array(action, { minLength: 20, maxLength: 80 }), run), { numRuns: 500 });
  });

  it('two live pages that hear two pages go lay each of their drafts once', async () => {
    const edit = (p: number, f: 'a' | 'b') => ({ t: 'edit', p, f }) as const;
    const go = { t: 'go', p: 0, how: 'lost', reload: false, keeps: false } as const;
    const start = { t: 'start', keeps: false } as const;
    await run([start, start, start, edit(0, 'a'), edit(1, 'b'), go, go, { t: 'take', p: 0, two: true }]);
  });
});
