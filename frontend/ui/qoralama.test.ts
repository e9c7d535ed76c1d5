import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { staleBaseRejection, type DocumentAccess } from '../kopruk/hujjatlar';
import { contentBase, decodeBase, draftPrefix, DraftRefused, encodeBase, handOverDrafts, putDraft, putFormEntry, takeBackOwnDrafts, takeFormEntry, type DraftKind, type DraftPut, type DraftStorage } from './qoralama';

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

/** A field-by-field lay that keeps a field stored otherwise since the base, as the documents' merge does. */
function layFields(base: Doc, mine: Doc, stored: Doc, notLaid: unknown[]): Doc {
  let out = stored;
  for (const k of new Set([...Object.keys(base), ...Object.keys(mine)])) {
    if (mine[k] === base[k] || stored[k] === mine[k]) continue;
    if (stored[k] !== base[k]) {
      notLaid.push(k);
      continue;
    }
    out = { ...out };
    if (mine[k] === undefined) delete out[k];
    else out[k] = mine[k];
  }
  return out;
}

const kindFor = (host: Host): DraftKind => ({
  access: ({ id }) => host.access(id!),
  lay: (b, m, s, notLaid) => layFields(b as Doc, m as Doc, s as Doc, notLaid),
});

// A draft put by another page (one that went): this page hands over only those.
const gone = (d: DraftPut, s: DraftStorage) => putDraft(d, s, 'gone');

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

  it.each([
    { nom: 'no version', d: { asos: null } },
    { nom: 'an empty version', d: { asos: '' } },
    { nom: 'no base', d: { base: undefined } },
  ])('a draft with $nom is refused', ({ d }) => {
    const s = memoryStorage();
    const put = { tur: 'quiz', args: { papka: '/p' }, nom: 'q', asos: 'v1', base: { a: 1 }, mine: { a: 2 }, ...d } as unknown as DraftPut;
    expect(putDraft(put, s)).toBe(false);
    expect(s.map.size).toBe(0);
  });

  it('a stored draft that names no base is dropped, never laid', async () => {
    const host = new Host();
    host.write('x', { a: 1 });
    const s = memoryStorage();
    s.setItem(`${draftPrefix}eski.quiz.{"id":"x"}`, JSON.stringify({ tur: 'quiz', args: { id: 'x' }, nom: 'x', asos: '', base: '=', mine: { a: 2 }, vaqt: 1, urinish: 0 }));
    expect(await handOverDrafts(() => Promise.resolve(kindFor(host)), { s, l: null })).toEqual([]);
    expect(host.docs.get('x')!.qiymat).toEqual({ a: 1 });
    expect(s.map.size).toBe(0);
  });

  it('past the quota a draft is refused and no older draft of the document stays', () => {
    const s = memoryStorage(400);
    expect(putDraft({ tur: 'quiz', args: { papka: '/p' }, nom: 'q', asos: contentBase, base: { a: 1 }, mine: { a: 2 } }, s)).toBe(true);
    expect(putDraft({ tur: 'quiz', args: { papka: '/p' }, nom: 'q', asos: contentBase, base: { a: 1 }, mine: { a: 'x'.repeat(500) } }, s)).toBe(false);
    expect(s.map.size).toBe(0);
  });

  it('a draft put again with its content as its base goes: its write landed', () => {
    const s = memoryStorage();
    putDraft({ tur: 'quiz', args: { papka: '/p' }, nom: 'q', asos: 'v1', base: { a: 1 }, mine: { a: 2 } }, s);
    putDraft({ tur: 'quiz', args: { papka: '/p' }, nom: 'q', asos: 'v2', base: { a: 2 }, mine: { a: 2 } }, s);
    expect(s.map.size).toBe(0);
  });

  it('a page back from the back-forward cache takes its drafts back: its screens still hold them', () => {
    const s = memoryStorage();
    putDraft({ tur: 'quiz', args: { papka: '/p' }, nom: 'q', asos: contentBase, base: { a: 1 }, mine: { a: 2 } }, s);
    s.setItem(`${draftPrefix}boshqa.quiz.{}`, '{}');
    takeBackOwnDrafts(s);
    expect([...s.map.keys()]).toEqual([`${draftPrefix}boshqa.quiz.{}`]);
  });

  it("a page hands over no draft of its own, nor a live page's", async () => {
    const host = new Host();
    host.write('x', { a: 1 });
    const s = memoryStorage();
    putDraft({ tur: 'quiz', args: { id: 'x' }, nom: 'x', asos: contentBase, base: { a: 1 }, mine: { a: 2 } }, s);
    putDraft({ tur: 'quiz', args: { id: 'x' }, nom: 'x', asos: contentBase, base: { a: 1 }, mine: { a: 3 } }, s, 'tirik');
    const l = { query: () => Promise.resolve({ held: [{ name: `${draftPrefix}tirik` }], pending: [] }), request: (_n: string, f: () => unknown) => Promise.resolve(f()) };
    expect(await handOverDrafts(() => Promise.resolve(kindFor(host)), { s, l: l as never })).toEqual([]);
    expect(s.map.size).toBe(2);
  });

  it.each([
    { nom: 'nothing written since: laid', stored: { a: 1, b: 1 }, want: { a: 2, b: 1 }, tur: 'yozildi' },
    { nom: 'another field written since: laid beside it', stored: { a: 1, b: 5 }, want: { a: 2, b: 5 }, tur: 'yozildi' },
    { nom: 'its own write landed: nothing written, no line', stored: { a: 2, b: 1 }, want: { a: 2, b: 1 }, tur: 'yozildi' },
    { nom: 'its field written otherwise since: the stored value stays, and is told', stored: { a: 7, b: 1 }, want: { a: 7, b: 1 }, tur: 'qisman' },
  ])('a draft of a versioned document, $nom', async ({ stored, want, tur }) => {
    const host = new Host();
    const v1 = host.write('x', stored);
    const s = memoryStorage();
    gone({ tur: 'quiz', args: { id: 'x' }, nom: 'x', asos: v1, base: { a: 1, b: 1 }, mine: { a: 2, b: 1 } }, s);
    expect(await handOverDrafts(() => Promise.resolve(kindFor(host)), { s, l: null })).toEqual([{ tur, nom: 'x' }]);
    expect(host.docs.get('x')!.qiymat).toEqual(want);
    expect(host.docs.get('x')!.versiya === v1).toBe(JSON.stringify(stored) === JSON.stringify(want));
    expect(s.map.size).toBe(0);
  });

  it('a draft whose write fails waits for the next page, then is told', async () => {
    const s = memoryStorage();
    gone({ tur: 'quiz', args: { papka: '/p' }, nom: 'p/quiz.json', asos: contentBase, base: { a: 1 }, mine: { a: 2 } }, s);
    const failing: DraftKind = {
      access: () => ({ kalit: 'k', readRaw: () => Promise.reject(new Error('ulanmadi')), writeRaw: () => Promise.reject(new Error('x')), parse: (q) => q }),
      lay: (_b, m) => m,
    };
    const kind = () => Promise.resolve(failing);
    expect(await handOverDrafts(kind, { s, l: null })).toEqual([{ tur: 'kutadi', nom: 'p/quiz.json' }]);
    expect(await handOverDrafts(kind, { s, l: null })).toEqual([{ tur: 'kutadi', nom: 'p/quiz.json' }]);
    expect(await handOverDrafts(kind, { s, l: null })).toEqual([{ tur: 'qoyilmadi', nom: 'p/quiz.json' }]);
    expect(s.map.size).toBe(0);
  });

  it('a draft of a kind this program does not know is told, never kept forever', async () => {
    const s = memoryStorage();
    gone({ tur: 'olcham', args: { papka: '/p' }, nom: 'p/olcham.json', asos: contentBase, base: { a: 1 }, mine: { a: 2 } }, s);
    s.setItem(`${draftPrefix}buzuq`, '{');
    expect(await handOverDrafts(() => Promise.resolve(null), { s, l: null })).toEqual([{ tur: 'qoyilmadi', nom: 'p/olcham.json' }]);
    expect(s.map.size).toBe(0);
  });

  it.each([
    { nom: 'lands', lay: () => Promise.resolve(), tur: 'yozildi', qoladi: false },
    { nom: 'finds the file changed', lay: () => Promise.reject(new DraftRefused()), tur: 'qoyilmadi', qoladi: false },
    { nom: 'fails otherwise', lay: () => Promise.reject(new Error('ulanmadi')), tur: 'kutadi', qoladi: true },
  ])('a draft of a file kept without a version is handed to its own write, which $nom', async ({ lay, tur, qoladi }) => {
    const s = memoryStorage();
    gone({ tur: 'seo', args: { papka: '/p' }, nom: 'p/seo/seo.json', asos: contentBase, base: { a: 1 }, mine: { a: 2 } }, s);
    const seen: unknown[] = [];
    const kind = { lay: (args: Record<string, string>, base: unknown, mine: unknown) => (seen.push([args, base, mine]), lay()) };
    expect(await handOverDrafts(() => Promise.resolve(kind), { s, l: null })).toEqual([{ tur, nom: 'p/seo/seo.json' }]);
    expect(seen).toEqual([[{ papka: '/p' }, { a: 1 }, { a: 2 }]]);
    expect(s.map.size).toBe(qoladi ? 1 : 0);
  });
});

describe("a form's entry not saved", () => {
  it('comes back once to its form and is no draft: no page writes it', async () => {
    const s = memoryStorage();
    putFormEntry('kutubxona.kanallar', { base: { id: 'k1', nom: '' }, mine: { id: 'k1', nom: 'Kanal D' } }, s);
    expect(await handOverDrafts(() => Promise.reject(new Error('no kind is asked')), { s, l: null })).toEqual([]);
    expect(takeFormEntry('kutubxona.kanallar', s)).toEqual({ base: { id: 'k1', nom: '' }, mine: { id: 'k1', nom: 'Kanal D' } });
    expect(takeFormEntry('kutubxona.kanallar', s)).toBeNull();
  });
});
