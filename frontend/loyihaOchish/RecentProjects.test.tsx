// @vitest-environment happy-dom
// The recent projects follow their document: a project opened or a card removed in another page
// shows on this page's list without a reload.
import { act } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { documentWrittenEvent } from '../kopruk/hujjatlar';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { doc } from '../project/namuna';
import { $$, mount, settle, unmountAll } from '../ui/sinovYordami';
import { RecentProjects } from './RecentProjects';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(),
}));

const okean = { yol: '/loyihalar/Okean', nom: 'Okean', ochilgan: '2026-12-01T10:00:00.000Z' };
const misr = { yol: '/loyihalar/Misr', nom: 'Misr', ochilgan: '2026-12-02T10:00:00.000Z' };
let songgilar: FakeStoredDocument;
const heard: ((yuk: unknown) => void)[] = [];

function otherPageWrites(loyihalar: unknown[]): void {
  songgilar.set({ versiya: 1, loyihalar });
  for (const g of heard) g({ yol: songgilar.yol, versiya: songgilar.versiya });
}

beforeEach(() => {
  songgilar = new FakeStoredDocument('/d/songgi-loyihalar.json', { versiya: 1, loyihalar: [okean] });
  heard.length = 0;
  vi.mocked(kopruk.listenEvent).mockImplementation(async (olay, f) => {
    if (olay === documentWrittenEvent) heard.push(f as (yuk: unknown) => void);
    return () => {};
  });
  const answers: Record<string, (a: Record<string, unknown>) => unknown> = {
    songgilar_oqi: (a) => songgilar.read(a),
    songgilar_yoz: (a) => songgilar.write(a),
    loyiha_oqi: () => doc(),
    papka_holati: () => ({ bor: true, loyihaBor: true, promptlar: null, rasm: [], video: [], ovoz: [], eksport: [], prevyu: [] }),
    media_ruxsat: () => [],
  };
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const javob = answers[buyruq];
    if (!javob) throw `${buyruq}: sinovda yo'q`;
    return javob((args ?? {}) as Record<string, unknown>);
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const cards = () => $$('[data-songgi]').map((e) => e.getAttribute('data-songgi'));

it('shows a project another page opened and drops a card another page removed', async () => {
  mount(<RecentProjects och={() => {}} yangi={() => {}} band={false} xato={null} arxiv={null} />);
  await settle();
  expect(cards()).toEqual([okean.yol]);

  await act(async () => otherPageWrites([misr, okean]));
  await settle();
  expect(cards()).toEqual([misr.yol, okean.yol]);

  await act(async () => otherPageWrites([misr]));
  await settle();
  expect(cards()).toEqual([misr.yol]);
});
