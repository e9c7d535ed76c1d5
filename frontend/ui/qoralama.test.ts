import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { staleBaseRejection, type DocumentAccess } from '../kopruk/hujjatlar';
import { decodeBase, draftPrefix, DraftRefused, encodeBase, handOverDrafts, putDraft, takeBackOwnDrafts, type DraftKind, type DraftStorage } from './qoralama';

/** A page's local storage; past `quota` characters (keys and values) a put throws as the browser's does. */
function memoryStorage(quota = Infinity): DraftStorage & { map: Map<string, string> } {
  const map = new Map<string, string>();
  const size = () => [...map].reduce((n, [k, v]) => n + k.length + v.length, 0);
  return {
    map,
    get length() {
      return map.size;
    },
    key: (i) => [...map.keys()][i] ?? null,
    getItem: (k) => map.get(k) ?? null,
    setItem: (k, v) => {
      const old = map.get(k);
      if (size() - (old === undefined ? 0 : k.length + old.length) + k.length + v.length > quota) throw new DOMException('full', 'QuotaExceededError');
      map.set(k, v);
    },
    removeItem: (k) => void map.delete(k),
  };
}

type Doc = Record<string, number>;

/** The host's versioned documents: a write based on another version than the stored one is refused. */
class Host {
  docs = new Map<string, { qiymat: Doc; versiya: string }>();
  private n = 0;
  write(id: string, qiymat: Doc): string {
    const versiya = `v${++this.n}`;
    this.docs.set(id, { qiymat, versiya });
    return versiya;
  }
  access(id: string): DocumentAccess<unknown> {
    return {
      kalit: `sinov:${id}`,
      readRaw: () => Promise.resolve({ qiymat: this.docs.get(id)?.qiymat ?? {}, versiya: this.docs.get(id)?.versiya ?? '', yol: id }),
      writeRaw: (qiymat, asos) => {
        if ((this.docs.get(id)?.versiya ?? '') !== asos) return Promise.reject(staleBaseRejection);
        return Promise.resolve({ versiya: this.write(id, qiymat as Doc), yol: id });
      },
      parse: (q) => q,
    };
  }
}

/** A field-by-field merge that refuses a field both sides changed to different values. */
function mergeFields(base: Doc, mine: Doc, stored: Doc): Doc {
  const out = { ...stored };
  for (const k of new Set([...Object.keys(base), ...Object.keys(mine)])) {
    if (mine[k] === base[k]) continue;
    if (stored[k] !== base[k] && stored[k] !== mine[k]) throw new Error('refused');
    if (mine[k] === undefined) delete out[k];
    else out[k] = mine[k];
  }
  return out;
}

const kindFor = (host: Host): DraftKind => ({
  access: ({ id }) => host.access(id!),
  merge: (b, m, s) => mergeFields(b as Doc, m as Doc, s as Doc),
});

const sameFields = (a: Doc, b: Doc) => JSON.stringify(Object.entries(a).sort()) === JSON.stringify(Object.entries(b).sort());

const docArb = fc.dictionary(fc.constantFrom('a', 'b', 'c', 'd', 'e'), fc.integer({ min: 0, max: 3 }));

describe('the drafts a page leaves', () => {
  it('the base is kept as its differences from the content and read back whole', () => {
    fc.assert(
      fc.property(fc.jsonValue(), fc.jsonValue(), (b, m) => {
        const [base, mine] = [JSON.parse(JSON.stringify(b)) as unknown, JSON.parse(JSON.stringify(m)) as unknown];
        const stored = JSON.parse(JSON.stringify(encodeBase(base, mine))) as unknown;
        expect(decodeBase(stored, mine)).toEqual(base);
      }),
    );
  });

  it('a large document after a small edit is stored about once', () => {
    const base = { sahnalar: Array.from({ length: 2000 }, (_, i) => ({ id: `s${i}`, matn: 'x'.repeat(500) })) };
    const mine = { sahnalar: base.sahnalar.filter((_, i) => i !== 7) };
    const s = memoryStorage(1.2 * JSON.stringify(mine).length);
    expect(putDraft({ tur: 'loyiha', args: { papka: '/p' }, nom: 'p/loyiha.json', asos: 'v1', base, mine }, s)).toBe(true);
  });

  it('past the quota a draft is refused and no older draft of the document stays', () => {
    const s = memoryStorage(400);
    expect(putDraft({ tur: 'quiz', args: { papka: '/p' }, nom: 'q', asos: null, base: { a: 1 }, mine: { a: 2 } }, s)).toBe(true);
    expect(putDraft({ tur: 'quiz', args: { papka: '/p' }, nom: 'q', asos: null, base: { a: 1 }, mine: { a: 'x'.repeat(500) } }, s)).toBe(false);
    expect(s.map.size).toBe(0);
  });

  it('a page back from the back-forward cache takes its drafts back: its screens still hold them', () => {
    const s = memoryStorage();
    putDraft({ tur: 'quiz', args: { papka: '/p' }, nom: 'q', asos: null, base: { a: 1 }, mine: { a: 2 } }, s);
    s.setItem(`${draftPrefix}boshqa.quiz.{}`, '{}');
    takeBackOwnDrafts(s);
    expect([...s.map.keys()]).toEqual([`${draftPrefix}boshqa.quiz.{}`]);
  });

  it('after the next page hands over, every draft is stored merged or told, and none stays', async () => {
    await fc.assert(
      fc.asyncProperty(
        fc.array(
          fc.record({
            id: fc.constantFrom('x', 'y', 'z'),
            base: docArb,
            mine: docArb,
            // How far the page got before it went: its write landed, sent by keepalive and landed, or not at all.
            stage: fc.constantFrom('yozildi', 'yuborildi', 'yozilmadi'),
            // Another writer's change of the stored document after the page went.
            other: fc.option(docArb, { nil: null }),
          }),
          { maxLength: 6 },
        ),
        async (pages) => {
          const host = new Host();
          const s = memoryStorage();
          for (const p of pages) {
            if (!host.docs.has(p.id)) host.write(p.id, p.base);
            const stored = host.docs.get(p.id)!.qiymat;
            // The page edited the document as it last saw it stored.
            const base = stored;
            const mine = { ...stored, ...p.mine };
            putDraft({ tur: 'quiz', args: { id: p.id }, nom: p.id, asos: host.docs.get(p.id)!.versiya, base, mine }, s);
            if (p.stage !== 'yozilmadi') host.write(p.id, mine);
            if (p.other) host.write(p.id, { ...host.docs.get(p.id)!.qiymat, ...p.other });
            // The next draft of the same document comes from another page: each page puts its own.
            const before = host.docs.get(p.id)!.qiymat;
            let mergeable = true;
            try {
              mergeFields(base, mine, before);
            } catch {
              mergeable = false;
            }
            await handOverDrafts(() => Promise.resolve(kindFor(host)), s).then((outcomes) => {
              const now = host.docs.get(p.id)!.qiymat;
              if (sameFields(base, mine)) return expect(outcomes).toEqual([]);
              expect(outcomes).toHaveLength(1);
              const o = outcomes[0]!;
              expect(o.tur).toBe(mergeable ? 'yozildi' : 'qoyilmadi');
              if (o.tur === 'yozildi') {
                // Every field the page changed holds its value.
                for (const k of new Set([...Object.keys(base), ...Object.keys(mine)])) if (mine[k] !== base[k]) expect(now[k]).toBe(mine[k]);
              } else {
                // The stored version stays.
                expect(now).toBe(before);
              }
            });
            expect(s.map.size).toBe(0);
          }
        },
      ),
    );
  });

  it.each([
    { nom: 'still at its version', asos: 'at', moved: false },
    { nom: 'written since its version', asos: 'before', moved: true },
    { nom: 'of no known version', asos: null, moved: false },
  ])('a draft $nom is merged as such', async ({ asos, moved }) => {
    const host = new Host();
    const v1 = host.write('x', { a: 1 });
    const v2 = asos === 'before' ? host.write('x', { a: 1, b: 1 }) : v1;
    const s = memoryStorage();
    putDraft({ tur: 'quiz', args: { id: 'x' }, nom: 'x', asos: asos === null ? null : v1, base: { a: 1 }, mine: { a: 2 } }, s);
    const heard: (boolean | undefined)[] = [];
    const kind: DraftKind = { ...kindFor(host), merge: (b, m, st, _a, mv) => (heard.push(mv), mergeFields(b as Doc, m as Doc, st as Doc)) };
    await handOverDrafts(() => Promise.resolve(kind), s);
    expect(heard).toEqual([moved]);
    expect(host.docs.get('x')!.versiya).not.toBe(v2);
  });

  it('a draft whose write fails waits for the next page, then is told', async () => {
    const s = memoryStorage();
    putDraft({ tur: 'quiz', args: { papka: '/p' }, nom: 'p/quiz.json', asos: null, base: { a: 1 }, mine: { a: 2 } }, s);
    const failing: DraftKind = {
      access: () => ({ kalit: 'k', readRaw: () => Promise.reject(new Error('ulanmadi')), writeRaw: () => Promise.reject(new Error('x')), parse: (q) => q }),
      merge: (_b, m) => m,
    };
    const kind = () => Promise.resolve(failing);
    expect(await handOverDrafts(kind, s)).toEqual([{ tur: 'kutadi', nom: 'p/quiz.json' }]);
    expect(await handOverDrafts(kind, s)).toEqual([{ tur: 'kutadi', nom: 'p/quiz.json' }]);
    expect(await handOverDrafts(kind, s)).toEqual([{ tur: 'qoyilmadi', nom: 'p/quiz.json' }]);
    expect(s.map.size).toBe(0);
  });

  it('a draft of a kind this program does not know is told, never kept forever', async () => {
    const s = memoryStorage();
    putDraft({ tur: 'olcham', args: { papka: '/p' }, nom: 'p/olcham.json', asos: null, base: { a: 1 }, mine: { a: 2 } }, s);
    s.setItem(`${draftPrefix}buzuq`, '{');
    expect(await handOverDrafts(() => Promise.resolve(null), s)).toEqual([{ tur: 'qoyilmadi', nom: 'p/olcham.json' }]);
    expect(s.map.size).toBe(0);
  });

  it.each([
    { nom: 'lands', lay: () => Promise.resolve(), tur: 'yozildi', qoladi: false },
    { nom: 'finds the file changed', lay: () => Promise.reject(new DraftRefused()), tur: 'qoyilmadi', qoladi: false },
    { nom: 'fails otherwise', lay: () => Promise.reject(new Error('ulanmadi')), tur: 'kutadi', qoladi: true },
  ])('a draft of a file kept without a version is handed to its own write, which $nom', async ({ lay, tur, qoladi }) => {
    const s = memoryStorage();
    putDraft({ tur: 'seo', args: { papka: '/p' }, nom: 'p/seo/seo.json', asos: null, base: { a: 1 }, mine: { a: 2 } }, s);
    const seen: unknown[] = [];
    const kind = { lay: (args: Record<string, string>, base: unknown, mine: unknown) => (seen.push([args, base, mine]), lay()) };
    expect(await handOverDrafts(() => Promise.resolve(kind), s)).toEqual([{ tur, nom: 'p/seo/seo.json' }]);
    expect(seen).toEqual([[{ papka: '/p' }, { a: 1 }, { a: 2 }]]);
    expect(s.map.size).toBe(qoladi ? 1 : 0);
  });
});
