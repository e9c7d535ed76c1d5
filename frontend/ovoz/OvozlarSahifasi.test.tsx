// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { documentWrittenEvent } from '../kopruk/hujjatlar';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import * as ai from '../kopruk/buyruqlar/ai';
import * as ovoz from '../kopruk/buyruqlar/ovoz';
import * as kutubxona from '../kutubxona';
import { $, $$, click, mount, must, settle, text, unmountAll } from '../ui/sinovYordami';
import { VoicesPage } from './OvozlarSahifasi';

vi.mock('../kopruk/buyruqlar', async (asl) => ({ ...(await asl<typeof import('../kopruk/buyruqlar')>()), isDesktopShell: () => true }));
vi.mock('../kopruk/buyruqlar/ai', async (asl) => ({ ...(await asl<typeof import('../kopruk/buyruqlar/ai')>()), invokeKalitHolati: vi.fn() }));
vi.mock('../kopruk/buyruqlar/ovoz', async (asl) => ({ ...(await asl<typeof import('../kopruk/buyruqlar/ovoz')>()), invokeTtsOvozlar: vi.fn() }));
vi.mock('../kopruk/kopruk', async (asl) => ({ ...(await asl<typeof import('../kopruk/kopruk')>()), isDesktopShell: () => true, invokeCommand: vi.fn(), listenEvent: vi.fn() }));
vi.mock('../kutubxona', async (asl) => ({ ...(await asl<typeof import('../kutubxona')>()), readChannels: vi.fn() }));

const keys = { gemini: true, openrouter: false, elevenlabs: true, chatgpt: false, claude: false, boshqa: false };
let kanallar: FakeStoredDocument;
// The page subscribes to document writes once, for all its views: the handler outlives a test.
const heard: ((yuk: unknown) => void)[] = [];

beforeEach(() => {
  kanallar = new FakeStoredDocument('/d/kanallar.json', { versiya: 1, kanallar: [] });
  vi.mocked(kopruk.listenEvent).mockImplementation(async (olay, f) => {
    if (olay === documentWrittenEvent) heard.push(f as (yuk: unknown) => void);
    return () => {};
  });
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    if (buyruq === 'kanallar_oqi') return kanallar.read(args);
    throw `${buyruq}: sinovda yo'q`;
  }) as typeof kopruk.invokeCommand);
  vi.mocked(kutubxona.readChannels).mockResolvedValue({ versiya: 1, kanallar: [] } as unknown as Awaited<ReturnType<typeof kutubxona.readChannels>>);
  vi.mocked(ovoz.invokeTtsOvozlar).mockResolvedValue([{ id: 'v1', nom: 'Rachel', tur: 'premade' }] as Awaited<ReturnType<typeof ovoz.invokeTtsOvozlar>>);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

describe('the voices page', () => {
  it('shows a failed key-status read on the ElevenLabs tab, and a retry that lists the voices', async () => {
    vi.mocked(ai.invokeKalitHolati).mockRejectedValueOnce(new Error('Kalitlar ombori band'));
    vi.mocked(ai.invokeKalitHolati).mockResolvedValue(keys as Awaited<ReturnType<typeof ai.invokeKalitHolati>>);
    mount(<VoicesPage bolimgaOt={() => {}} />);
    await settle();
    click(must('[data-ov-xizmat="elevenlabs"]'));
    await settle();
    expect(text('[data-ov-kalit-xato]')).toContain("Kalitlar holatini o'qib bo'lmadi: Kalitlar ombori band");
    click(must('[data-ov-qayta]'));
    await settle();
    await settle();
    expect($('[data-ov-kalit-xato]')).toBeNull();
    expect($$('[data-ov-karta]').map((k) => k.dataset.ovKarta)).toEqual(['v1']);
  });

  it('lists a channel another page made in the choice of channels for a voice', async () => {
    vi.mocked(ai.invokeKalitHolati).mockResolvedValue(keys as Awaited<ReturnType<typeof ai.invokeKalitHolati>>);
    mount(<VoicesPage bolimgaOt={() => {}} />);
    await settle();
    click($$('[data-ov-kanalga]')[0]!);
    await settle();
    expect($$('[data-ov-kanal]')).toHaveLength(0);

    await act(async () => {
      kanallar.set({ versiya: 1, kanallar: [{ id: 'k-fan', nom: 'Fan kanali' }] });
      for (const g of heard) g({ yol: kanallar.yol, versiya: kanallar.versiya });
    });
    await settle();
    expect($$('[data-ov-kanal]').map((b) => b.dataset.ovKanal)).toEqual(['k-fan']);
  });
});
