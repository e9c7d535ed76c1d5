// @vitest-environment happy-dom
// The project card follows its project when another page writes it: the new name and channel show,
// and picking the old channel again writes it back.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../../../kopruk/kopruk';
import { documentWrittenEvent } from '../../../kopruk/hujjatlar';
import { FakeStoredDocument } from '../../../kopruk/sinovHujjat';
import { parseProject } from '../../../project/hujjat';
import { doc } from '../../../project/namuna';
import type { ProjectDoc } from '../../../project/turlar';
import { $, click, mount, must, settle, unmountAll } from '../../../ui/sinovYordami';
import { BoshSahifa } from './BoshSahifa';

vi.mock('../../../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../../../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(),
}));
vi.mock('../../../ui/kechikkanEkran', () => ({
  lazyScreen: () => () => null,
  loadAfterFirstPaint: () => {},
}));

const papka = '/loyihalar/Okean';
let host: FakeStoredDocument;
const heard: ((yuk: unknown) => void)[] = [];
const stored = (): ProjectDoc => parseProject(host.qiymat).loyiha!;

function otherPageWrites(f: (l: ProjectDoc) => ProjectDoc): void {
  host.set(JSON.parse(JSON.stringify(f(stored()))));
  for (const g of heard) g({ yol: host.yol, versiya: host.versiya });
}

let songgilar: FakeStoredDocument;
let arxiv: FakeStoredDocument;
let kanallar: FakeStoredDocument;

const answers: Record<string, (a: Record<string, unknown>) => unknown> = {
  songgilar_oqi: (a) => songgilar.read(a),
  songgilar_yoz: (a) => songgilar.write(a),
  loyiha_oqi: (a) => host.read(a),
  loyiha_saqla: (a) => {
    const javob = host.write(a);
    for (const g of heard) g({ yol: host.yol, versiya: host.versiya });
    return javob;
  },
  kanallar_oqi: (a) => kanallar.read(a),
  papka_holati: () => ({ bor: true, loyihaBor: true, promptlar: null, rasm: [], video: [], ovoz: [], eksport: [], prevyu: [] }),
  media_ruxsat: (a) => a.yollar,
  aqlli_oqi: () => null,
  arxiv_oqi: (a) => arxiv.read(a),
  arxiv_yoz: (a) => arxiv.write(a),
  kalit_holati: () => ({ gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false }),
};

beforeEach(() => {
  host = new FakeStoredDocument(`${papka}/loyiha.json`, JSON.parse(JSON.stringify(doc({ nom: 'Okean', kanalId: 'k1' }))));
  songgilar = new FakeStoredDocument('/d/songgi-loyihalar.json', { versiya: 1, loyihalar: [{ yol: papka, nom: 'Okean', ochilgan: '2026-12-01T10:00:00.000Z' }] });
  arxiv = new FakeStoredDocument('/d/video-arxiv.json', { versiya: 1, keyingiId: 1, yozuvlar: [] });
  kanallar = new FakeStoredDocument('/d/kanallar.json', { versiya: 4, kanallar: [{ id: 'k1', nom: 'Tarix kanali' }, { id: 'k2', nom: 'Fan kanali' }] });
  heard.length = 0;
  vi.mocked(kopruk.listenEvent).mockImplementation(async (olay, f) => {
    if (olay === documentWrittenEvent) heard.push(f as (yuk: unknown) => void);
    return () => {};
  });
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const javob = answers[buyruq];
    return javob ? javob((args ?? {}) as Record<string, unknown>) : null;
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

/** Waits up to `n` × 50 ms. The card opens after its format documents are read by code loaded on demand: slow on a loaded machine. */
const waitFor = async (ok: () => boolean, n = 100) => {
  for (let i = 0; i < n && !ok(); i += 1) await act(() => new Promise((r) => setTimeout(r, 50)));
  expect(ok()).toBe(true);
};

const channelSelect = () => must('[data-kanal-tanla]') as HTMLSelectElement;

describe('the project card when another page writes its project', () => {
  it('shows the new name and channel, and picking the old channel again writes it', async () => {
    mount(
      <BoshSahifa
        tolaEkran={() => {}}
        bolimgaOt={() => {}}
        yangiVersiya={null}
        shablonBilan={null}
        mavzuBilan={null}
        shablonTozala={() => {}}
        ustaOch={false}
        ustaTozala={() => {}}
        oddiy={false}
        ochiqOzgar={() => {}}
      />,
    );
    await settle();
    click(`[data-songgi="${papka}"]`);
    await waitFor(() => $('[data-kanal-tanla] option[value="k2"]') !== null, 900);
    expect(channelSelect().value).toBe('k1');

    otherPageWrites((l) => ({ ...l, nom: 'Okean sirlari', kanalId: null }));
    await waitFor(() => channelSelect().value === '');
    expect(must('[data-ochilgan-loyiha] h2').textContent).toBe('Okean sirlari');

    act(() => {
      channelSelect().value = 'k1';
      channelSelect().dispatchEvent(new Event('change', { bubbles: true }));
    });
    await waitFor(() => stored().kanalId === 'k1');
    expect(stored().nom).toBe('Okean sirlari');
  }, 60_000);
});
