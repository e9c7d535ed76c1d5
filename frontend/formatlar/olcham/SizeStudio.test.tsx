// @vitest-environment happy-dom
// The studio's AI buttons act once per press: a double click sends one paid request, before the
// settings read that disables the buttons has come back. Its fields keep what is typed across their
// saves, and show what another page changes elsewhere.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../../kopruk/kopruk';
import { defaultAiSettings } from '../../kopruk/buyruqlar/ai';
import { FakeStoredDocument } from '../../kopruk/sinovHujjat';
import { newProject } from '../../project';
import { $$, mount, must, text, unmountAll } from '../../ui/sinovYordami';
import { uiText } from '../../matnlar';
import { documentWrittenEvent } from '../../kopruk/hujjatlar';
import { newSizeDoc, parseSizeDoc, serializeSizeDoc, sizeDocName } from './hujjat';
import { addEmptySizeObject, editSizeObject } from './tahrir';
import { SizeStudio } from './SizeStudio';
import { sizeLimits, type SizeDoc } from './turlar';

vi.mock('../../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));

const papka = '/loyihalar/Hayvonlar';
let olcham: FakeStoredDocument;
let asked: string[];

function withObjects(): SizeDoc {
  let d = newSizeDoc({ mavzu: 'Hayvonlar', xizmat: 'gemini', qidiruv: true });
  for (const [nom, o] of [['Sichqon', 0.1], ['Fil', 3.2]] as const) {
    const r = addEmptySizeObject(d);
    d = editSizeObject(r.ish, r.idlar[0]!, { nom, olcham: o });
  }
  return d;
}

/** The host's event after a write; a page hears other pages' writes through it. */
let written: ((yuk: unknown) => void) | null = null;

function host(doc: SizeDoc): void {
  olcham = new FakeStoredDocument(`${papka}/aqlli/${sizeDocName}`, serializeSizeDoc(doc), 'matn');
  asked = [];
  vi.mocked(kopruk.listenEvent).mockImplementation((async (olay: string, f: (yuk: unknown) => void) => {
    if (olay === documentWrittenEvent) written = f;
    return () => {};
  }) as typeof kopruk.listenEvent);
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    switch (buyruq) {
      case 'aqlli_oqi':
        return a.nom === sizeDocName ? olcham.read(a) : null;
      case 'aqlli_yoz':
        return a.nom === sizeDocName ? olcham.write(a) : '';
      case 'papka_holati':
        return { bor: true, loyihaBor: true, promptlar: null, rasm: [], video: [], ovoz: [], eksport: [], prevyu: [] };
      case 'loyiha_oqi':
        return JSON.parse(JSON.stringify(newProject('Hayvonlar')));
      case 'kalit_holati':
        return { gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
      case 'ai_sozlama_oqi':
        // The settings come back late: the buttons are not disabled before the second click.
        await new Promise((r) => setTimeout(r, 20));
        return { ...defaultAiSettings, gemini: 'gemini-3.8-flash' };
      case 'ai_yoz':
        asked.push((a.sorov as { matn: string }).matn);
        return new Promise(() => {});
      default:
        return null;
    }
  }) as typeof kopruk.invokeCommand);
}

beforeEach(() => host(withObjects()));

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const settle = () =>
  act(async () => {
    for (let i = 0; i < 20; i += 1) await new Promise((r) => setTimeout(r, 5));
  });

function doubleClick(selector: string): void {
  const b = must(selector);
  act(() => {
    b.click();
    b.click();
  });
}

describe('the size studio\'s AI buttons', () => {
  it.each([
    ['«AI bilan tekshirish»', '[data-ai-tekshir]', withObjects],
    ['«Yana 5 ta»', '[data-ai-yana]', withObjects],
    ["«Ro'yxatni boshlash» on an empty list", '[data-ai-yoz]', () => newSizeDoc({ mavzu: 'Hayvonlar', xizmat: 'gemini', qidiruv: true })],
  ])('%s double-clicked sends one request', async (_n, selector, doc) => {
    host(doc());
    mount(<SizeStudio papka={papka} montajOch={() => {}} orqaga={() => {}} />);
    await settle();
    doubleClick(selector);
    await settle();
    expect(asked).toHaveLength(1);
  });
});

describe("the size studio's actions after an edit that could not be saved", () => {
  /** Another page filled the list to its cap; this screen has not heard it yet. */
  function filledElsewhere(): void {
    let d = withObjects();
    while (d.obyektlar.length < sizeLimits.saqlanadi) {
      const r = addEmptySizeObject(d);
      d = editSizeObject(r.ish, r.idlar[0]!, { nom: `Hayvon ${d.obyektlar.length + 1}`, olcham: d.obyektlar.length + 1 });
    }
    olcham.set(serializeSizeDoc(d));
  }

  it.each([
    ['«AI bilan tekshirish» sends no request', () => must('[data-ai-tekshir]')],
    ['«Loyihalarga qaytish» stays', () => $$('button').find((b) => b.textContent === uiText('loyiha.orqaga'))!],
  ])('%s and says why the edit was refused', async (_n, button) => {
    const orqaga = vi.fn();
    mount(<SizeStudio papka={papka} montajOch={() => {}} orqaga={orqaga} />);
    await settle();
    filledElsewhere();
    act(() => must('[data-obyekt-qosh]').click());
    act(() => button().click());
    await settle();
    expect(asked).toEqual([]);
    expect(orqaga).not.toHaveBeenCalled();
    expect(text('[data-olcham-xabar]')).toBe(uiText('ol.toliq', { soni: sizeLimits.saqlanadi }));
  });
});

describe("the size studio's fields across their saves", () => {
  /** Types `value` into a field the way a user's edit arrives. */
  function type(field: HTMLInputElement | HTMLTextAreaElement, value: string): void {
    const proto = field instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    act(() => {
      Object.getOwnPropertyDescriptor(proto, 'value')!.set!.call(field, value);
      field.dispatchEvent(new Event('input', { bubbles: true }));
    });
  }
  const stored = () => parseSizeDoc(olcham.qiymat as string).ish!;
  const row = (id: string) => ({
    nom: must(`[data-obyekt="${id}"] [data-nom]`) as HTMLInputElement,
    izoh: must(`[data-obyekt="${id}"] [data-izoh]`) as HTMLTextAreaElement,
  });
  /** Waits for the studio's save (600 ms after the last key) to store `want`. */
  const saved = (want: (d: SizeDoc) => unknown, value: unknown) =>
    act(() => vi.waitFor(() => expect(want(stored())).toEqual(value), { timeout: 5000, interval: 20 }));

  /** A text of `n` characters that ends in an emoji: two UTF-16 units, one character as the reader counts. */
  const atLimit = (n: number) => `${'a'.repeat(n - 1)}🐘`;
  it.each([
    ['the object name', (id: string) => `[data-obyekt="${id}"] [data-nom]`, sizeLimits.nom, (d: SizeDoc) => d.obyektlar[0]!.nom],
    ['the object note', (id: string) => `[data-obyekt="${id}"] [data-izoh]`, sizeLimits.izoh, (d: SizeDoc) => d.obyektlar[0]!.izoh],
    ['the picture description', (id: string) => `[data-obyekt="${id}"] [data-rasm]`, sizeLimits.rasm, (d: SizeDoc) => d.obyektlar[0]!.rasm],
  ])('%s takes no more than its stored limit, and an emoji at the limit stays whole', async (_n, selector, limit, want) => {
    mount(<SizeStudio papka={papka} montajOch={() => {}} orqaga={() => {}} />);
    await settle();
    const field = must(selector(stored().obyektlar[0]!.id)) as HTMLInputElement | HTMLTextAreaElement;
    type(field, `${atLimit(limit)}bc`);
    expect(field.value).toBe(atLimit(limit));
    await saved(want, atLimit(limit));
    expect(field.value).toBe(atLimit(limit));
  });

  it('keeps a trailing space and a line break typed before a save, and shows what another page wrote elsewhere', async () => {
    mount(<SizeStudio papka={papka} montajOch={() => {}} orqaga={() => {}} />);
    await settle();
    const [first, second] = stored().obyektlar.map((o) => o.id);
    type(row(first!).nom, 'Qora ');
    type(row(first!).izoh, 'Birinchi qator\n');
    await saved((d) => d.obyektlar[0]!.nom, 'Qora');
    expect(row(first!).nom.value).toBe('Qora ');
    expect(row(first!).izoh.value).toBe('Birinchi qator\n');

    // Another page renames the other object; this page hears its write.
    olcham.set(serializeSizeDoc(editSizeObject(stored(), second!, { nom: 'Katta fil' })));
    await act(async () => written?.({ yol: olcham.yol, versiya: olcham.versiya }));
    await act(() => vi.waitFor(() => expect(row(second!).nom.value).toBe('Katta fil'), { timeout: 5000, interval: 20 }));
    expect(row(first!).nom.value).toBe('Qora ');

    type(row(first!).nom, 'Qora chumoli');
    type(row(first!).izoh, 'Birinchi qator\nikkinchi');
    await saved((d) => [d.obyektlar[0]!.nom, d.obyektlar[0]!.izoh, d.obyektlar[1]!.nom], ['Qora chumoli', 'Birinchi qator\nikkinchi', 'Katta fil']);
    expect([row(first!).nom.value, row(first!).izoh.value, row(second!).nom.value]).toEqual(['Qora chumoli', 'Birinchi qator\nikkinchi', 'Katta fil']);
  });
});
