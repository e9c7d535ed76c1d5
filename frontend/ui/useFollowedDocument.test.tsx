// @vitest-environment happy-dom
// A view's hold on a shared document: whatever other pages and this page write, in whatever order
// their events arrive and whenever views open and close, every open view ends showing the document
// as stored.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import fc from 'fast-check';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { changeDocument, documentWrittenEvent, type DocumentAccess } from '../kopruk/hujjatlar';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { $$, mount, unmountAll } from './sinovYordami';
import { useFollowedDocument, useFollowedList } from './useFollowedDocument';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  listenEvent: vi.fn(),
}));

// The page subscribes once for its whole life: the handler outlives a test.
const heard: ((yuk: unknown) => void)[] = [];
vi.mocked(kopruk.listenEvent).mockImplementation(async (olay, f) => {
  if (olay === documentWrittenEvent) heard.push(f as (yuk: unknown) => void);
  return () => {};
});

let stored: FakeStoredDocument;
/** Events of writes not yet delivered to the page, oldest first. */
let events: { yol: string; versiya: string }[];
/** The next read fails with this sentence, when set. */
let readFails: string | null = null;

const deliver = (n: number) => {
  for (const e of events.splice(0, n)) for (const f of heard) f(e);
};

const list: DocumentAccess<{ list: string[] }> = {
  kalit: 'sinov-royxat',
  readRaw: async () => {
    if (readFails !== null) throw readFails;
    return stored.read({ versiya: true });
  },
  writeRaw: async (v, asos) => {
    const javob = stored.write({ malumot: v, asos });
    events.push({ yol: stored.yol, versiya: stored.versiya });
    return javob;
  },
  parse: (q) => ({ list: Array.isArray((q as { list?: unknown } | null)?.list) ? ((q as { list: string[] }).list) : [] }),
};

function ListView({ id }: { id: number }) {
  return <p data-view={id}>{useFollowedList(list).join(',')}</p>;
}

function StateView() {
  const d = useFollowedDocument(list);
  return <p data-holat={d.holat}>{d.holat === 'xato' ? d.xato : d.holat === 'oqildi' ? d.qiymat.list.join(',') : ''}</p>;
}

const settle = () =>
  act(async () => {
    for (let i = 0; i < 3; i += 1) {
      await new Promise((r) => setTimeout(r, 0));
      for (let j = 0; j < 20; j += 1) await Promise.resolve();
    }
  });

afterEach(() => {
  unmountAll();
  readFails = null;
});

type Step =
  | { tur: 'boshqa'; qiymat: string[] }
  | { tur: 'shu'; qiymat: string }
  | { tur: 'xabar'; n: number }
  | { tur: 'och' }
  | { tur: 'yop'; n: number }
  | { tur: 'kut' };

const entry = fc.constantFrom('a', 'b', 'c', 'd');
const step: fc.Arbitrary<Step> = fc.oneof(
  // Another page writes the whole list; its event waits until a `xabar` step delivers it.
  fc.record({ tur: fc.constant('boshqa' as const), qiymat: fc.array(entry, { maxLength: 3 }) }),
  // This page adds an entry to the list as stored.
  fc.record({ tur: fc.constant('shu' as const), qiymat: entry }),
  fc.record({ tur: fc.constant('xabar' as const), n: fc.nat(3) }),
  fc.constant({ tur: 'och' as const }),
  fc.record({ tur: fc.constant('yop' as const), n: fc.nat(5) }),
  fc.constant({ tur: 'kut' as const }),
);

describe('a followed document', () => {
  it('ends shown as stored in every open view, whatever was written and heard in between', async () => {
    await fc.assert(
      fc.asyncProperty(fc.array(step, { maxLength: 12 }), async (steps) => {
        stored = new FakeStoredDocument('/d/sinov.json', { list: ['a'] });
        events = [];
        const views: { id: number; root: Root }[] = [];
        let next = 0;
        const open = () => {
          const joy = document.createElement('div');
          document.body.append(joy);
          const root = createRoot(joy);
          const id = next++;
          act(() => root.render(<ListView id={id} />));
          views.push({ id, root });
        };
        const writes: Promise<unknown>[] = [];
        try {
          open();
          for (const s of steps) {
            if (s.tur === 'boshqa') {
              stored.set({ list: s.qiymat });
              events.push({ yol: stored.yol, versiya: stored.versiya });
            } else if (s.tur === 'shu') {
              // A write refused after its retries leaves the stored list as it is: the views still show it.
              writes.push(changeDocument(list, (now) => ({ list: [...now.list, s.qiymat] })).catch(() => undefined));
            }
            else if (s.tur === 'xabar') deliver(s.n);
            else if (s.tur === 'och') open();
            else if (s.tur === 'yop' && views.length > 0) {
              const [v] = views.splice(s.n % views.length, 1);
              act(() => v!.root.unmount());
            } else await settle();
          }
          await act(async () => void (await Promise.all(writes)));
          deliver(events.length);
          await settle();
          const shown = (stored.qiymat as { list: string[] }).list.join(',');
          for (const v of views) expect($$(`[data-view="${v.id}"]`)[0]!.textContent).toBe(shown);
        } finally {
          for (const v of views) act(() => v.root.unmount());
          document.body.innerHTML = '';
        }
      }),
      { numRuns: 60 },
    );
  });

  it.each([
    ['read: its value', null, 'oqildi', 'a'],
    ['unreadable: the reader\'s sentence', "sinov.json faylini o'qib bo'lmadi: buzilgan", 'xato', "sinov.json faylini o'qib bo'lmadi: buzilgan"],
  ])('opened %s', async (_nom, xato, holat, matn) => {
    stored = new FakeStoredDocument('/d/sinov.json', { list: ['a'] });
    events = [];
    readFails = xato;
    mount(<StateView />);
    await settle();
    expect($$('[data-holat]').map((p) => [p.dataset.holat, p.textContent])).toEqual([[holat, matn]]);
  });
});
