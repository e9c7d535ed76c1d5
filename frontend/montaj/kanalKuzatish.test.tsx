// @vitest-environment happy-dom
// The editor follows the project's channel when another page changes it: the preview's watermark is
// the new channel's, a watermark the channel gets in another page shows too, and the export takes the
// channel's watermark as it is when the export starts.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { documentWrittenEvent } from '../kopruk/hujjatlar';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { doc, rasm } from '../project/namuna';
import { parseProject } from '../project/hujjat';
import type { ProjectDoc } from '../project/turlar';
import { runExport } from '../render/eksport/runExport';
import type { WatermarkSettings } from '../render/kompozitor';
import { click, mount, must, unmountAll } from '../ui/sinovYordami';
import { MontageEditor } from './MontageEditor';
import { openProjectFolder } from './loyihaniOch';

vi.mock('../render/prevyu/PlayerPanel', () => ({
  PlayerPanel: (p: { suv: WatermarkSettings | null }) => <div data-sinov-suv={p.suv === null ? '' : (p.suv.matn ?? p.suv.logoUrl ?? 'logo')} />,
}));
vi.mock('../kopruk/buyruqlar/eksport', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar/eksport')>()),
  invokeEksportNom: vi.fn(async (papka: string, nom: string) => `${papka}/${nom}.mp4`),
  invokeEksportDisk: vi.fn(async () => 1e12),
}));
vi.mock('../render/eksport/runExport', async (asl) => ({
  ...(await asl<typeof import('../render/eksport/runExport')>()),
  // Each export fails at once: the dialog is back on its form for the next one.
  runExport: vi.fn(async () => {
    throw new Error('sinov');
  }),
  runExportBenchmark: vi.fn(() => new Promise(() => undefined)),
}));
vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  toAssetUrl: (yol: string) => `http://127.0.0.1/fayl${yol}`,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(),
}));

const papka = '/loyihalar/Tarix';
const channel = (id: string, suvTur: 'matn' | 'yoq' | 'logo', suvMatn = '', suvLogo = '') => ({ id, nom: id, suvTur, suvMatn, suvLogo, suvJoy: 'ong-past', suvOlcham: 12, suvShaffoflik: 80 });

let host: FakeStoredDocument;
/** Every path granted to the page, in order, and what was granted when each look was handed out. */
let granted: string[];
let kanallar: FakeStoredDocument;
const heard: ((yuk: unknown) => void)[] = [];

const stored = (): ProjectDoc => parseProject(host.qiymat).loyiha!;

/** Another page writes the project: stored, then announced to every page. */
function otherPageWrites(f: (l: ProjectDoc) => ProjectDoc): void {
  host.set(JSON.parse(JSON.stringify(f(stored()))));
  for (const g of heard) g({ yol: host.yol, versiya: host.versiya });
}

beforeEach(() => {
  host = new FakeStoredDocument(`${papka}/loyiha.json`, JSON.parse(JSON.stringify(doc({ nom: 'Tarix', kanalId: 'k1', suv: true, kliplar: [rasm('k1', 0, 2000)] }))));
  kanallar = new FakeStoredDocument('/d/kanallar.json', { versiya: 4, kanallar: [channel('k1', 'matn', 'TARIX SIRLARI'), channel('k2', 'yoq')] });
  heard.length = 0;
  granted = [];
  vi.mocked(kopruk.listenEvent).mockImplementation(async (olay, f) => {
    if (olay === documentWrittenEvent) heard.push(f as (yuk: unknown) => void);
    return () => {};
  });
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    if (buyruq === 'loyiha_oqi') return host.read(a);
    if (buyruq === 'loyiha_saqla') {
      const javob = host.write(a);
      for (const g of heard) g({ yol: host.yol, versiya: host.versiya });
      return javob;
    }
    if (buyruq === 'kanallar_oqi') return kanallar.read(a);
    if (buyruq === 'papka_holati') return { bor: true, loyihaBor: true, promptlar: null, rasm: [], video: [], ovoz: [], eksport: [], prevyu: [] };
    if (buyruq === 'media_ruxsat') {
      granted.push(...(a.yollar as string[]));
      return [];
    }
    if (buyruq === 'kalit_holati') return { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
    return null;
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const settle = () =>
  act(async () => {
    for (let i = 0; i < 2; i += 1) {
      await new Promise((r) => setTimeout(r, 300));
      for (let j = 0; j < 20; j += 1) await new Promise((r) => setTimeout(r, 0));
    }
  });

const previewMark = () => must('[data-sinov-suv]').getAttribute('data-sinov-suv');

async function exportedWatermark(): Promise<WatermarkSettings | null> {
  vi.mocked(runExport).mockClear();
  click('[data-eksport="boshlash"]');
  await settle();
  expect(runExport).toHaveBeenCalledTimes(1);
  return vi.mocked(runExport).mock.calls[0]![1].suv;
}

async function exportedMark(): Promise<string | null | undefined> {
  const suv = await exportedWatermark();
  return suv === null ? null : suv.matn;
}

describe('the editor whose project\'s channel changes in another page', () => {
  it('shows and exports the new channel\'s watermark, and the channel\'s watermark as it is at export time', async () => {
    const opened = await openProjectFolder(papka);
    if (typeof opened === 'string') throw new Error(opened);
    mount(<MontageEditor {...opened} dialog="eksport" yop={() => undefined} />);
    await settle();
    expect(previewMark()).toBe('TARIX SIRLARI');

    otherPageWrites((l) => ({ ...l, kanalId: 'k2' }));
    await settle();
    expect(previewMark()).toBe('');
    expect(await exportedMark()).toBeNull();

    // The channel itself gets a watermark in another page, written without a word to this page: the
    // export takes it.
    kanallar.set({ versiya: 4, kanallar: [channel('k1', 'matn', 'TARIX SIRLARI'), channel('k2', 'matn', 'FAN')] });
    expect(await exportedMark()).toBe('FAN');

    // Announced, it shows in the preview too.
    kanallar.set({ versiya: 4, kanallar: [channel('k1', 'matn', 'TARIX SIRLARI'), channel('k2', 'matn', 'FAN TV')] });
    await act(async () => {
      for (const g of heard) g({ yol: kanallar.yol, versiya: kanallar.versiya });
    });
    await settle();
    expect(previewMark()).toBe('FAN TV');
  });
});

describe('a channel logo', () => {
  it('is granted to the page from the channel list wherever the editor and its export read it, with no other screen opened first', async () => {
    const logo = '/d/logolar/k1-1.png';
    kanallar.set({ versiya: 4, kanallar: [channel('k1', 'logo', '', logo)] });
    const opened = await openProjectFolder(papka);
    if (typeof opened === 'string') throw new Error(opened);
    expect(granted).toContain(logo);
    // The editor's own reading of the channel list grants it too.
    granted = [];
    mount(<MontageEditor {...opened} dialog="eksport" yop={() => undefined} />);
    await settle();
    expect(previewMark()).toMatch(/k1-1\.png$/);
    expect(granted).toContain(logo);

    // A new logo chosen in another page: granted before the export reads it.
    const yangi = '/d/logolar/k1-2.png';
    kanallar.set({ versiya: 4, kanallar: [channel('k1', 'logo', '', yangi)] });
    granted = [];
    expect((await exportedWatermark())?.logoUrl).toMatch(/k1-2\.png$/);
    expect(granted).toContain(yangi);
  });
});
