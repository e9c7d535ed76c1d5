// @vitest-environment happy-dom
// The studio's AI buttons act once per press: a double click sends one paid request, before the
// settings read that disables the buttons has come back.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../../kopruk/kopruk';
import { defaultAiSettings } from '../../kopruk/buyruqlar/ai';
import { FakeStoredDocument } from '../../kopruk/sinovHujjat';
import { newProject } from '../../project';
import { $$, mount, must, text, unmountAll } from '../../ui/sinovYordami';
import { uiText } from '../../matnlar';
import { newSizeDoc, serializeSizeDoc, sizeDocName } from './hujjat';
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

function host(doc: SizeDoc): void {
  olcham = new FakeStoredDocument(`${papka}/aqlli/${sizeDocName}`, serializeSizeDoc(doc), 'matn');
  asked = [];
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
