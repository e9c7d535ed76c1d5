// The versioned documents against a fake host that keeps the document as the program does: a write
// based on an older version is refused, and every write is announced to every page.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { changeDocument, documentWrittenEvent, staleBaseRejection, watchDocument, writeAttempts, type DocumentAccess } from './hujjatlar';
import * as kopruk from './kopruk';
import { FakeStoredDocument } from './sinovHujjat';

vi.mock('./kopruk', async (asl) => ({
  ...(await asl<typeof import('./kopruk')>()),
  listenEvent: vi.fn(),
}));

type Doc = { a?: number; b?: number; c?: number };

let host: FakeStoredDocument;
// The page subscribes once for its whole life, so the listeners stay across the tests.
const heard: ((yuk: unknown) => void)[] = [];
// What the bridge runs once the subscription is renewed on a new connection.
const renewed: (() => void)[] = [];
// Runs once before the next read answers: a write by another page that lands meanwhile.
let beforeRead: (() => void) | null;
let reads: number;

/** A write by another page: stored, then announced to every page. */
function otherPageWrites(qiymat: Doc): void {
  host.set(qiymat);
  for (const f of heard) f({ yol: host.yol, versiya: host.versiya });
}

const kirish: DocumentAccess<Doc> = {
  kalit: 'sinov',
  readRaw: async () => {
    reads += 1;
    const javob = host.read({ versiya: true });
    const f = beforeRead;
    beforeRead = null;
    f?.();
    return javob;
  },
  writeRaw: async (qiymat, asos) => {
    const javob = host.write({ malumot: qiymat, asos });
    for (const f of heard) f({ yol: host.yol, versiya: host.versiya });
    return javob;
  },
  parse: (q) => q as Doc,
};

const settle = async () => {
  for (let i = 0; i < 20; i += 1) await new Promise((r) => setTimeout(r, 0));
};

beforeEach(() => {
  host = new FakeStoredDocument('/p/hujjat.json', { a: 1, b: 1 });
  beforeRead = null;
  reads = 0;
  vi.mocked(kopruk.listenEvent).mockImplementation(async (olay, f, yangilandi) => {
    expect(olay).toBe(documentWrittenEvent);
    heard.push(f as (yuk: unknown) => void);
    if (yangilandi) renewed.push(yangilandi);
    return () => {};
  });
});

afterEach(() => vi.clearAllMocks());

describe('a change laid onto the stored document', () => {
  it('is laid again onto a write that another page made between its read and its write', async () => {
    beforeRead = () => otherPageWrites({ a: 1, b: 2 });
    const w = await changeDocument(kirish, (d) => ({ ...d, a: 5 }));
    expect(host.qiymat).toEqual({ a: 5, b: 2 });
    expect(w).toMatchObject({ oldin: { a: 1, b: 2 }, qiymat: { a: 5, b: 2 }, versiya: host.versiya });
  });

  it('gives up with the refusal after a bounded number of tries', async () => {
    const spoiler: DocumentAccess<Doc> = { ...kirish, readRaw: async () => ({ qiymat: host.qiymat, versiya: 'eski', yol: host.yol }) };
    await expect(changeDocument(spoiler, (d) => ({ ...d, a: 9 }))).rejects.toBe(staleBaseRejection);
    expect(host.qiymat).toEqual({ a: 1, b: 1 });
    expect(writeAttempts).toBeGreaterThan(1);
  });

  it.each([
    [
      'held by another program',
      "ish.json faylini o'qib bo'lmadi: faylni boshqa dastur ishlatmoqda, birozdan so'ng qayta urinib ko'ring",
      "ish.json faylini yozib bo'lmadi: faylni boshqa dastur ishlatmoqda, birozdan so'ng qayta urinib ko'ring",
    ],
    ['unreadable', "mavzular.json faylini o'qib bo'lmadi: Ruxsat yo'q", "mavzular.json faylini yozib bo'lmadi: Ruxsat yo'q"],
    // A broken document is said to be broken: the sentence names what is wrong with it.
    ['broken', 'ish.json fayli buzilgan: 64 MB dan katta', 'ish.json fayli buzilgan: 64 MB dan katta'],
  ])('whose read is refused (the document %s) fails as a write that could not be made', async (_n, refusal, sentence) => {
    for (const thrown of [refusal, new Error(refusal)]) {
      const refused: DocumentAccess<Doc> = { ...kirish, readRaw: () => Promise.reject(thrown) };
      const failure = await changeDocument(refused, (d) => ({ ...d, a: 9 })).then(() => null, (e: unknown) => e);
      expect(failure instanceof Error ? failure.message : failure).toBe(sentence);
    }
    expect(host.qiymat).toEqual({ a: 1, b: 1 });
  });

  it('writes nothing when the change changes nothing', async () => {
    const before = host.versiya;
    await changeDocument(kirish, (d) => d);
    expect(host.versiya).toBe(before);
  });
});

describe('a watch of the document', () => {
  it('hears a write by another page, and one by another view of its own page without reading again', async () => {
    const got: Doc[] = [];
    const w = watchDocument(kirish, (d) => got.push(d), null);
    await w.ready;
    expect(got).toEqual([{ a: 1, b: 1 }]);

    otherPageWrites({ a: 1, b: 3 });
    await settle();
    expect(got.at(-1)).toEqual({ a: 1, b: 3 });

    const readsBefore = reads;
    await changeDocument(kirish, (d) => ({ ...d, c: 1 }));
    await settle();
    expect(got.at(-1)).toEqual({ a: 1, b: 3, c: 1 });
    expect(reads - readsBefore).toBe(1); // the change's own read; the watch needed none
    w.stop();
  });

  it('hears a write that lands while its first read is on the way', async () => {
    const got: Doc[] = [];
    // The read answers the value from before the other page's write, whose event comes first.
    beforeRead = () => otherPageWrites({ a: 7 });
    const w = watchDocument(kirish, (d) => got.push(d), null);
    await w.ready;
    await settle();
    expect(got.at(-1)).toEqual({ a: 7 });
    expect(w.known()).toBe(host.versiya);
    w.stop();
  });

  it('reads afresh once its subscription is renewed after a dropped connection, so a write of the gap is not lost', async () => {
    const got: Doc[] = [];
    const w = watchDocument(kirish, (d) => got.push(d), null);
    await w.ready;
    // Written by another page while this page was dropped: its event never came.
    host.set({ a: 5, b: 5 });
    await settle();
    expect(got.at(-1)).not.toEqual({ a: 5, b: 5 });
    expect(renewed).not.toHaveLength(0);
    for (const f of renewed) f();
    await settle();
    expect(got.at(-1)).toEqual({ a: 5, b: 5 });
    expect(w.known()).toBe(host.versiya);
    w.stop();
  });

  it('saves its own copy based on what it holds; refused, it takes in the newer document and saves again', async () => {
    let mine: Doc = { a: 1, b: 1 };
    const w = watchDocument(kirish, (d) => (mine = { ...d, a: mine.a }), null);
    await w.ready;
    mine = { ...mine, a: 2 };
    // The event of the other page's write comes after the save started: the save meets the refusal.
    host.set({ a: 1, b: 4 });
    await w.save(() => mine);
    expect(host.qiymat).toEqual({ a: 2, b: 4 });
    expect(w.known()).toBe(host.versiya);

    // Its own write is not delivered back to it.
    const delivered = vi.fn();
    const w2 = watchDocument(kirish, delivered, host.versiya);
    await w2.ready;
    await w2.save(() => ({ a: 3, b: 4 }));
    await settle();
    expect(delivered).not.toHaveBeenCalled();
    w.stop();
    w2.stop();
  });
});

