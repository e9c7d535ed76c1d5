// @vitest-environment happy-dom
// The channels screen over a fake host that keeps `kanallar.json` as the program does (a write on an
// older version is refused, every write is announced to every page): a save or a delete lays only its
// own channel onto the list as stored, and the screen shows what other pages write.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { channelsDoc, normalizeChannel } from '../kutubxona';
import { mount, typeInto, unmountAll } from '../ui/sinovYordami';
import { ChannelsScreen } from './KanallarEkrani';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(),
}));

let kanallar: FakeStoredDocument;
// The page subscribes once for its whole life, so the listeners stay across the tests.
const heard: ((yuk: unknown) => void)[] = [];
// Runs once before the next write of this page is taken: a write by another page that lands first.
let beforeWrite: (() => void) | null;

const announce = () => heard.forEach((f) => f({ yol: kanallar.yol, versiya: kanallar.versiya }));
/** A write by another page: stored, then announced. */
const otherPageWrites = (list: ReturnType<typeof normalizeChannel>[]) => {
  kanallar.set(JSON.parse(JSON.stringify(channelsDoc(list))));
  announce();
};
const storedNames = () => ((kanallar.qiymat as { kanallar: { nom: string }[] } | null)?.kanallar ?? []).map((k) => k.nom).sort();

const settle = () =>
  act(async () => {
    for (let i = 0; i < 40; i += 1) await Promise.resolve();
  });

beforeEach(() => {
  kanallar = new FakeStoredDocument('/d/kanallar.json', null);
  beforeWrite = null;
  vi.mocked(kopruk.listenEvent).mockImplementation(async (_olay, f) => {
    heard.push(f as (yuk: unknown) => void);
    return () => {};
  });
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    if (buyruq === 'kanallar_oqi') return kanallar.read(a);
    if (buyruq === 'kanallar_yoz') {
      const f = beforeWrite;
      beforeWrite = null;
      f?.();
      const javob = kanallar.write(a);
      announce();
      return javob;
    }
    if (buyruq === 'shablonlar_oqi' || buyruq === 'uslublar_oqi') return null;
    if (buyruq === 'kalit_holati') return { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
    throw new Error(`${buyruq} kutilmagan`);
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

/** One screen in its own place in the document; its elements are looked up inside it. */
function screen() {
  mount(<ChannelsScreen />);
  const joy = document.body.lastElementChild as HTMLElement;
  const el = (s: string) => {
    const e = joy.querySelector<HTMLElement>(s);
    if (!e) throw new Error(`${s} topilmadi`);
    return e;
  };
  return {
    cards: () => [...joy.querySelectorAll<HTMLElement>('[data-kanal]')].map((e) => e.dataset.kanal).sort(),
    async make(nom: string) {
      act(() => el('[data-kanal-yangi]').click());
      typeInto(el('input[name="nom"]') as HTMLInputElement, nom);
      act(() => el('[data-kanal-saqla]').click());
      await settle();
    },
    async remove(nom: string) {
      act(() => el(`[data-kanal="${nom}"] [data-kanal-ochir]`).click());
      await settle();
    },
  };
}

describe('the channels screen with more than one page', () => {
  it('two screens that read the same list each make a channel, and both channels stay and show in both', async () => {
    const a = screen();
    const b = screen();
    await settle();
    await a.make('Tarix kanali');
    await b.make('Fan kanali');
    expect(storedNames()).toEqual(['Fan kanali', 'Tarix kanali']);
    expect(a.cards()).toEqual(['Fan kanali', 'Tarix kanali']);
    expect(b.cards()).toEqual(['Fan kanali', 'Tarix kanali']);
  });

  it('a channel another page makes between this save\'s read and its write stays, and the save is laid again onto it', async () => {
    const a = screen();
    await settle();
    beforeWrite = () => otherPageWrites([normalizeChannel({ id: 'k-fan', nom: 'Fan kanali' })]);
    await a.make('Tarix kanali');
    expect(storedNames()).toEqual(['Fan kanali', 'Tarix kanali']);
    expect(a.cards()).toEqual(['Fan kanali', 'Tarix kanali']);
  });

  it('a delete takes off only its own channel, and the screen shows a channel another page made', async () => {
    kanallar.set(channelsDoc([normalizeChannel({ id: 'k-eski', nom: 'Eski kanal' })]));
    const a = screen();
    await settle();
    otherPageWrites([normalizeChannel({ id: 'k-eski', nom: 'Eski kanal' }), normalizeChannel({ id: 'k-fan', nom: 'Fan kanali' })]);
    await settle();
    expect(a.cards()).toEqual(['Eski kanal', 'Fan kanali']);
    beforeWrite = () => otherPageWrites([normalizeChannel({ id: 'k-eski', nom: 'Eski kanal' }), normalizeChannel({ id: 'k-fan', nom: 'Fan kanali' }), normalizeChannel({ id: 'k-yangi', nom: 'Yangi kanal' })]);
    await a.remove('Eski kanal');
    expect(storedNames()).toEqual(['Fan kanali', 'Yangi kanal']);
    expect(a.cards()).toEqual(['Fan kanali', 'Yangi kanal']);
  });
});
