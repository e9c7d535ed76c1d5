// @vitest-environment happy-dom
// Each button that saves or starts from what its form's text fields hold, with keys that come late,
// as WebKitGTK hands them over: a name is typed, the button is pressed twice as in a double click,
// and the name's last letters land in the field after the presses. What the button saves holds the
// whole name, and it saves it once.
import { act, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { KeyForm, MultiKeyForm } from '../ai/KalitShakllari';
import * as kopruk from '../kopruk/kopruk';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { ChannelsScreen } from '../kutubxona-ekran/KanallarEkrani';
import { CharactersScreen } from '../kutubxona-ekran/QahramonlarEkrani';
import { TemplatesScreen } from '../kutubxona-ekran/ShablonlarEkrani';
import { StylesScreen } from '../kutubxona-ekran/UslublarEkrani';
import { WizardReadinessStep } from '../loyihaOchish/WizardReadinessStep';
import { mount, must, typeKey, unmountAll } from '../ui/sinovYordami';
import { maxTypingQuietMs } from '../ui/useTypingSettled';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));

/** The library documents as the host keeps them, and every command the page sent. */
let docs: Record<string, FakeStoredDocument>;
let sent: { buyruq: string; args: Record<string, unknown> }[];
/** What the wizard's readiness step was handed. */
let handed: string[];

beforeEach(() => {
  vi.useFakeTimers();
  docs = Object.fromEntries(['kanallar', 'shablonlar', 'uslublar', 'personajlar'].map((d) => [d, new FakeStoredDocument(`/d/${d}.json`, null)]));
  sent = [];
  handed = [];
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    sent.push({ buyruq, args: a });
    const [doc, amal] = [buyruq.replace(/_(oqi|yoz)$/, ''), buyruq.slice(buyruq.lastIndexOf('_') + 1)];
    if (docs[doc] !== undefined) return amal === 'oqi' ? docs[doc].read(a) : docs[doc].write(a);
    switch (buyruq) {
      case 'kalit_holati':
        return { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
      case 'kalitlar_soni':
        return 0;
      case 'kalitlar_holati':
        return [];
      case 'kalit_qosh':
        return 1;
      default:
        return null;
    }
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
  vi.clearAllMocks();
});

const wait = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

const key = (harf: string) => typeKey(harf);

function press(selector: string): void {
  const tugma = must(selector);
  act(() => {
    tugma.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true }));
    tugma.dispatchEvent(new MouseEvent('click', { bubbles: true }));
  });
}

/** The values a command sent, one per time it was sent. */
const sentValues = (buyruq: string, value: (args: Record<string, unknown>) => unknown) => sent.filter((c) => c.buyruq === buyruq).map((c) => value(c.args));
/** The name of the first entry of each write of a library document. */
const writtenNames = (doc: string, kalit: string) => sentValues(`${doc}_yoz`, (a) => (a.malumot as Record<string, { nom: string }[]>)[kalit]![0]!.nom);

const readiness = (ai: 'gemini' | null) => (
  <WizardReadinessStep
    tayyorlik={{ ai, kanal: false, elevenlabs: false }}
    kanal={null}
    band={false}
    xatoQatori={null}
    kalitSaqla={async (kalit) => (handed.push(kalit), true)}
    kanalYarat={async (o) => (handed.push(o.nom), true)}
    davom={() => {}}
  />
);

interface Form {
  ekran: () => ReactElement;
  /** Clicked in turn to open the form. */
  och: string[];
  /** The other fields a save needs, filled first. */
  oldin?: Record<string, string>;
  maydon: string;
  tugma: string;
  /** The texts saved, one per save. */
  saqlangan: () => unknown[];
}

const forms: Record<string, Form> = {
  'a channel': { ekran: () => <ChannelsScreen />, och: ['[data-kanal-yangi]'], maydon: 'input[name="nom"]', tugma: '[data-kanal-saqla]', saqlangan: () => writtenNames('kanallar', 'kanallar') },
  'a character': { ekran: () => <CharactersScreen />, och: ['[data-personaj-yangi]'], oldin: { 'textarea[name="qulf"]': 'a tall man in a grey coat' }, maydon: 'input[name="nom"]', tugma: '[data-personaj-saqla]', saqlangan: () => writtenNames('personajlar', 'personajlar') },
  'a template': { ekran: () => <TemplatesScreen loyihaYarat={() => {}} />, och: ['[data-shablon-yangi]'], oldin: { 'textarea[name="systemPrompt"]': 'Write a calm script.' }, maydon: 'input[name="nom"]', tugma: '[data-shablon-saqla]', saqlangan: () => writtenNames('shablonlar', 'shablonlar') },
  'a style': { ekran: () => <StylesScreen />, och: ['[data-uslub-yangi]'], maydon: 'input[name="nom"]', tugma: '[data-uslub-saqla]', saqlangan: () => writtenNames('uslublar', 'uslublar') },
  "the settings' ElevenLabs key": {
    ekran: () => <KeyForm xizmat="elevenlabs" bor={false} ozgardi={() => {}} />,
    och: [],
    maydon: '[data-kalit-maydon]',
    tugma: '[data-kalit-saqla]',
    saqlangan: () => sentValues('kalit_saqla', (a) => a.qiymat),
  },
  "the settings' Gemini keys": { ekran: () => <MultiKeyForm ozgardi={() => {}} />, och: [], maydon: '[data-kalit-maydon]', tugma: '[data-kalit-saqla]', saqlangan: () => sentValues('kalit_qosh', (a) => a.qiymat) },
  "the wizard's AI key": { ekran: () => readiness(null), och: [], maydon: '[data-usta-kalit]', tugma: '[data-usta-kalit-saqla]', saqlangan: () => handed },
  "the wizard's channel": { ekran: () => readiness('gemini'), och: [], maydon: '[data-usta-kanal-nom]', tugma: '[data-usta-kanal-yarat]', saqlangan: () => handed },
};

describe('a form saved with the last letters still on their way', () => {
  it.each(Object.entries(forms))('%s is saved whole and once', async (_nom, f) => {
    const matn = 'Kanal C';
    mount(f.ekran());
    await wait(10);
    for (const s of f.och) {
      act(() => must(s).click());
      await wait(10);
    }
    for (const [joy, qiymat] of Object.entries(f.oldin ?? {})) {
      act(() => must(joy).focus());
      key(qiymat);
    }
    const maydon = must(f.maydon);
    act(() => maydon.focus());
    await wait(maxTypingQuietMs);
    // «Kan» at 120 ms a key, a double click from 100 ms after the last key, and the letters that
    // the page gets from 50 ms after it on.
    for (const [i, harf] of [...matn.slice(0, 3)].entries()) {
      if (i > 0) await wait(120);
      key(harf);
    }
    await wait(100);
    press(f.tugma);
    await wait(60);
    press(f.tugma);
    await wait(50);
    for (const harf of matn.slice(3)) {
      key(harf);
      await wait(120);
    }
    await wait(maxTypingQuietMs);
    expect(f.saqlangan()).toEqual([matn]);
  });
});
