// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../kopruk/buyruqlar';
import type { AiSettings, KeyPresence } from '../kopruk/buyruqlar';
import { $, click, mount, must, settle, text, typeInto, unmountAll } from '../ui/sinovYordami';
import { AiSettingsSection } from './AiSozlamalari';
import { defaultAiSettings, openRouterDefaults } from './sozlamaModeli';
import { staleBaseRejection } from '../kopruk/hujjatlar';

vi.mock('../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar')>()),
  isDesktopShell: vi.fn(() => true),
  invokeAiSozlamaOqi: vi.fn(),
  invokeAiSozlamaOqiVersiya: vi.fn(),
  invokeAiSozlamaYozAsos: vi.fn(),
  invokeAiSina: vi.fn(),
}));

const mocked = vi.mocked(buyruqlar);

const noKeys: KeyPresence = { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
const settings = (s: Partial<AiSettings> = {}): AiSettings => ({ ...defaultAiSettings, ...s });

/** The back end's document: what was last written, answered on every read, with its version. */
let stored: AiSettings;
let writes: number;
const version = () => `v${writes}`;

/** The back end's versioned save: `store` takes the page's record and answers whether a key went. */
function savesWith(store: (s: AiSettings) => boolean): void {
  mocked.invokeAiSozlamaYozAsos.mockImplementation(async (s, asos) => {
    if (asos !== version()) throw staleBaseRejection;
    const qiymat = store(s);
    writes += 1;
    return { qiymat, versiya: version(), yol: '/s/ai.json' };
  });
}

beforeEach(() => {
  stored = settings();
  writes = 0;
  mocked.invokeAiSozlamaOqi.mockImplementation(async () => ({ ...stored }));
  mocked.invokeAiSozlamaOqiVersiya.mockImplementation(async () => ({ qiymat: { ...stored }, versiya: version(), yol: '/s/ai.json' }));
  savesWith((s) => {
    const ochdi = s.boshqaUrl !== stored.boshqaUrl;
    stored = { ...s };
    return ochdi;
  });
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

async function shown(kalitlar: Partial<KeyPresence> = {}, ozgardi = vi.fn()): Promise<typeof ozgardi> {
  mount(<AiSettingsSection kalitlar={{ ...noKeys, ...kalitlar }} ozgardi={ozgardi} />);
  await settle();
  return ozgardi;
}

function choose(select: HTMLElement, value: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value')!.set!;
  act(() => {
    setter.call(select, value);
    select.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

const block = (xizmat: string) => must(`[data-ai-xizmat="${xizmat}"]`);
const inBlock = <T extends HTMLElement = HTMLElement>(xizmat: string, sel: string) => block(xizmat).querySelector<T>(sel);
const saveButton = () => must('[data-ai-saqla]') as HTMLButtonElement;
const testButton = (xizmat: string) => inBlock<HTMLButtonElement>(xizmat, '[data-ai-sina]')!;
const optionTexts = (sel: string) => [...must(sel).querySelectorAll('option')].map((o) => o.textContent);

describe('AiSettingsSection', () => {
  it('shows the stored settings; Save waits for a change; a failed read shows its sentence', async () => {
    stored = settings({ gemini: 'gemini-4-hydrogen' });
    await shown({ gemini: true });
    expect((inBlock<HTMLSelectElement>('gemini', '[data-ai-model]')!).value).toBe('gemini-4-hydrogen');
    expect(saveButton().disabled).toBe(true);
    choose(inBlock('gemini', '[data-ai-model]')!, 'gemini-3.6-flash');
    expect(saveButton().disabled).toBe(false);
    choose(inBlock('gemini', '[data-ai-model]')!, 'gemini-4-hydrogen');
    expect(saveButton().disabled).toBe(true);

    unmountAll();
    mocked.invokeAiSozlamaOqi.mockRejectedValue("ai.json fayli buzilgan: x");
    await shown();
    expect(text('section > .xabar')).toBe('ai.json fayli buzilgan: x');
    expect(saveButton().disabled).toBe(true);
  });

  it('the main-service choice names each service as ready or not, and notes the lost search', async () => {
    await shown({ claude: true });
    expect(optionTexts('[data-ai-asosiy]')).toEqual([
      'Avtomatik', 'Gemini — sozlanmagan', 'ChatGPT — sozlanmagan', 'Claude', 'Boshqa AI — sozlanmagan',
    ]);
    expect($('[data-ai-qidiruv-yoq]')).not.toBeNull();
    choose(must('[data-ai-asosiy]'), 'claude');
    expect($('[data-ai-qidiruv-yoq]')).toBeNull();
    choose(must('[data-ai-asosiy]'), 'boshqa');
    expect($('[data-ai-qidiruv-yoq]')).not.toBeNull();
  });

  it('a hand-typed model shows "Qo\'lda yozish" with the typed text; choosing it empties the model', async () => {
    stored = settings({ claude: 'claude-custom-1' });
    await shown();
    const select = inBlock<HTMLSelectElement>('claude', '[data-ai-model]')!;
    expect(select.value).toBe('*qolda*');
    expect(select.options[select.options.length - 1].textContent).toBe("Qo'lda yozish");
    expect(inBlock<HTMLInputElement>('claude', '[data-ai-model-maydon]')!.value).toBe('claude-custom-1');
    expect(inBlock('chatgpt', '[data-ai-model-maydon]')).toBeNull();

    choose(inBlock('chatgpt', '[data-ai-model]')!, '*qolda*');
    const chatgpt = inBlock<HTMLInputElement>('chatgpt', '[data-ai-model-maydon]')!;
    expect(chatgpt.value).toBe('');
    expect(chatgpt.placeholder).toBe('Model nomi…');
    // The other service has no suggestions: always the field.
    expect(inBlock('boshqa', '[data-ai-model]')).toBeNull();
    expect(inBlock('boshqa', '[data-ai-model-maydon]')).not.toBeNull();
  });

  it('readiness badges and test buttons follow the keys and the other service\'s form', async () => {
    await shown({ gemini: true });
    expect(inBlock('gemini', '[data-ai-tayyor]')!.textContent).toBe('Tayyor');
    expect(inBlock('chatgpt', '[data-ai-tayyor]')!.textContent).toBe('Sozlanmagan');
    expect(testButton('gemini').disabled).toBe(false);
    expect(testButton('chatgpt').disabled).toBe(true);
    expect(testButton('boshqa').disabled).toBe(true);
    expect(block('boshqa').textContent).toContain("Bu xizmatda internetdan qidiruv yo'q");
    expect(block('gemini').textContent).not.toContain("internetdan qidiruv yo'q");

    typeInto(inBlock('boshqa', '[data-ai-manzil]')! as HTMLInputElement, 'http://localhost:11434/v1');
    typeInto(inBlock('boshqa', '[data-ai-model-maydon]')! as HTMLInputElement, 'qwen3');
    expect(inBlock('boshqa', '[data-ai-tayyor]')!.textContent).toBe('Tayyor');
    expect(testButton('boshqa').disabled).toBe(false);
  });

  it('a bad address or bad parameters show their notes and block Save and every test', async () => {
    await shown({ gemini: true });
    typeInto(inBlock('boshqa', '[data-ai-manzil]')! as HTMLInputElement, 'http://example.com/v1');
    expect(text('[data-ai-manzil-xato]')).toBe(
      "Manzil noto'g'ri: https:// bilan boshlansin, ichida bo'sh joy, «?», «#» yoki «@» bo'lmasin.",
    );
    expect(saveButton().disabled).toBe(true);
    expect(testButton('gemini').disabled).toBe(true);
    typeInto(inBlock('boshqa', '[data-ai-manzil]')! as HTMLInputElement, '  ');
    expect($('[data-ai-manzil-xato]')).toBeNull();

    expect(block('boshqa').textContent).toContain('Ruxsat etilgan kalitlar: max_tokens');
    typeInto(inBlock('boshqa', '[data-ai-param]')! as HTMLInputElement, '{"top_p": 1}');
    expect(text('[data-ai-param-xato]')).toContain("Parametrlar noto'g'ri");
    expect(block('boshqa').textContent).not.toContain('Ruxsat etilgan kalitlar');
    expect(saveButton().disabled).toBe(true);
    expect(testButton('gemini').disabled).toBe(true);
  });

  it('a preset writes its text into the parameters, "Yo\'q" empties them, and a typed preset text selects it', async () => {
    await shown();
    const tanlov = () => must('[data-ai-tanlov]') as HTMLSelectElement;
    const param = () => inBlock<HTMLInputElement>('boshqa', '[data-ai-param]')!;
    expect(tanlov().value).toBe('');
    choose(tanlov(), 'qwen');
    expect(param().value).toBe('{"enable_thinking":false}');
    choose(tanlov(), '');
    expect(param().value).toBe('');
    typeInto(param(), ' {"thinking":{"type":"disabled"}} ');
    expect(tanlov().value).toBe('deepseek');
    expect(optionTexts('[data-ai-koordinata]')).toEqual(["0–1000 oralig'ida", 'Pikselda']);
  });

  it('saving a changed other-service address reports the deleted key and has the presence reread', async () => {
    stored = settings({ boshqaUrl: 'http://localhost:1/v1', boshqa: 'm' });
    const ozgardi = await shown({ boshqa: true });
    typeInto(inBlock('boshqa', '[data-ai-manzil]')! as HTMLInputElement, 'http://localhost:2/v1/');
    click(saveButton());
    await settle();
    expect(mocked.invokeAiSozlamaYozAsos).toHaveBeenCalledExactlyOnceWith(expect.objectContaining({ boshqaUrl: 'http://localhost:2/v1/' }), 'v0');
    expect(text('section > .xabar')).toBe(
      "Saqlandi. Manzil o'zgargani uchun «Boshqa AI» kaliti o'chirildi: yangisini kiriting.",
    );
    expect(ozgardi).toHaveBeenCalledTimes(1);
    expect(mocked.invokeAiSozlamaOqi).toHaveBeenCalledTimes(2);
    expect(saveButton().disabled).toBe(true);

    choose(inBlock('gemini', '[data-ai-model]')!, 'gemini-3.6-flash');
    click(saveButton());
    await settle();
    expect(text('section > .xabar')).toBe('Saqlandi');
    expect(ozgardi).toHaveBeenCalledTimes(1);
  });

  it('a save lays only the fields this page changed: a model another page saved meanwhile stays', async () => {
    await shown();
    // Another page saves a ChatGPT model after this one read the settings.
    stored = { ...stored, chatgpt: 'gpt-boshqa' };
    writes += 1;
    choose(inBlock('gemini', '[data-ai-model]')!, 'gemini-3.6-flash');
    click(saveButton());
    await settle();
    expect([stored.gemini, stored.chatgpt]).toEqual(['gemini-3.6-flash', 'gpt-boshqa']);
    expect(text('section > .xabar')).toBe('Saqlandi');
  });

  it('the form takes the settings as the back end stored them', async () => {
    await shown();
    savesWith((s) => {
      stored = { ...s, boshqa: s.boshqa.trim() };
      return false;
    });
    typeInto(inBlock('boshqa', '[data-ai-model-maydon]')! as HTMLInputElement, '  m1  ');
    click(saveButton());
    await settle();
    expect(inBlock<HTMLInputElement>('boshqa', '[data-ai-model-maydon]')!.value).toBe('m1');
    expect(saveButton().disabled).toBe(true);
  });

  it('a test with unsaved changes saves first and sends nothing when that save fails', async () => {
    await shown({ chatgpt: true });
    mocked.invokeAiSozlamaYozAsos.mockRejectedValueOnce("Model nomi noto'g'ri.");
    choose(inBlock('chatgpt', '[data-ai-model]')!, '*qolda*');
    typeInto(inBlock('chatgpt', '[data-ai-model-maydon]')! as HTMLInputElement, 'bad model');
    click(testButton('chatgpt'));
    await settle();
    expect(mocked.invokeAiSina).not.toHaveBeenCalled();
    expect(must('section > .xabar').className).toBe('xabar xato');
    expect(text('section > .xabar')).toBe("Model nomi noto'g'ri.");

    let javob!: (s: string) => void;
    mocked.invokeAiSina.mockReturnValueOnce(new Promise((r) => (javob = r)));
    typeInto(inBlock('chatgpt', '[data-ai-model-maydon]')! as HTMLInputElement, 'gpt-x');
    click(testButton('chatgpt'));
    await settle();
    expect(mocked.invokeAiSozlamaYozAsos).toHaveBeenLastCalledWith(expect.objectContaining({ chatgpt: 'gpt-x' }), 'v0');
    expect(mocked.invokeAiSina).toHaveBeenCalledExactlyOnceWith('chatgpt');
    expect(testButton('chatgpt').textContent).toBe('Sinalmoqda…');
    await act(async () => javob('OK'));
    expect(inBlock('chatgpt', '[data-ai-sinov]')!.textContent).toBe('Ishladi. Javob: OK');
    expect(testButton('chatgpt').textContent).toBe('Sinash');

    mocked.invokeAiSina.mockRejectedValueOnce('Kalit kiritilmagan: Sozlamalar bo\'limida qo\'shing.');
    click(testButton('chatgpt'));
    await settle();
    expect(mocked.invokeAiSozlamaYozAsos).toHaveBeenCalledTimes(2);
    expect(inBlock('chatgpt', '[data-ai-sinov]')!.className).toBe('xabar xato');
  });

  it('a second «Sinash» while its save runs, or a double «Saqlash», acts once', async () => {
    await shown({ chatgpt: true });
    let saved!: () => void;
    mocked.invokeAiSozlamaYozAsos.mockImplementationOnce(
      (s) =>
        new Promise((r) => {
          saved = () => {
            stored = { ...s };
            writes += 1;
            r({ qiymat: false, versiya: version(), yol: '/s/ai.json' });
          };
        }),
    );
    choose(inBlock('chatgpt', '[data-ai-model]')!, '*qolda*');
    typeInto(inBlock('chatgpt', '[data-ai-model-maydon]')! as HTMLInputElement, 'gpt-x');
    click(testButton('chatgpt'));
    await settle();
    click(testButton('chatgpt'));
    await settle();
    await act(async () => saved());
    await settle();
    expect(mocked.invokeAiSozlamaYozAsos).toHaveBeenCalledTimes(1);
    expect(mocked.invokeAiSina).toHaveBeenCalledExactlyOnceWith('chatgpt');

    typeInto(inBlock('chatgpt', '[data-ai-model-maydon]')! as HTMLInputElement, 'gpt-y');
    act(() => {
      saveButton().click();
      saveButton().click();
    });
    await settle();
    expect(mocked.invokeAiSozlamaYozAsos).toHaveBeenCalledTimes(2);
  });

  describe('the one-click OpenRouter setup', () => {
    it('with no address stored: a plain button saves the address, model, preset and coordinates', async () => {
      stored = settings({ boshqaKoordinata: 'piksel' });
      await shown();
      const tugma = must('[data-ai-or-ulash]');
      expect(tugma.className).toBe('tugma');
      expect(text('[data-ai-or]')).toContain('Bir bosishda OpenRouter manzili');
      click(tugma);
      await settle();
      expect(mocked.invokeAiSozlamaYozAsos).toHaveBeenCalledExactlyOnceWith(
        {
          ...defaultAiSettings,
          boshqaUrl: openRouterDefaults.url,
          boshqa: 'deepseek/deepseek-v4.1-flash',
          boshqaParam: '{"reasoning":{"enabled":false}}',
          boshqaKoordinata: '1000',
        },
        'v0',
      );
      expect($('[data-ai-or-ulash]')).toBeNull();
      expect(text('[data-ai-or-kalit]')).toBe("OpenRouter kaliti kiritilmagan: yuqoridagi «Boshqa AI» maydoniga kiriting.");
      expect((must('[data-ai-tanlov]') as HTMLSelectElement).value).toBe('openrouter');
    });

    it('over another stored address it asks first, since that address\'s key goes', async () => {
      stored = settings({ boshqaUrl: 'http://localhost:1/v1', boshqa: 'm' });
      await shown({ boshqa: true });
      click('[data-ai-or-ulash]');
      expect(text('[data-ai-or-ulash]')).toBe("Eski manzilning kaliti o'chadi — yana bosing");
      expect(mocked.invokeAiSozlamaYozAsos).not.toHaveBeenCalled();
      click('[data-ai-or-ulash]');
      await settle();
      expect(mocked.invokeAiSozlamaYozAsos).toHaveBeenCalledTimes(1);
      expect(text('section > .xabar')).toContain('kaliti o\'chirildi');
    });

    it('on the OpenRouter address with a key: no warning; a changed model offers the setup again', async () => {
      stored = settings({ boshqaUrl: openRouterDefaults.url, boshqa: openRouterDefaults.model, boshqaParam: openRouterDefaults.param });
      await shown({ boshqa: true });
      expect($('[data-ai-or-ulash]')).toBeNull();
      expect($('[data-ai-or-kalit]')).toBeNull();
      expect(inBlock('boshqa', '[data-ai-tayyor]')!.textContent).toBe('Tayyor');
      typeInto(inBlock('boshqa', '[data-ai-model-maydon]')! as HTMLInputElement, 'other/model');
      expect(must('[data-ai-or-ulash]').className).toBe('tugma');
    });
  });

  it('the image block: its readiness, an unknown stored model first, and the price of one picture', async () => {
    stored = settings({ rasmModel: 'gemini-old-image' });
    await shown();
    const rasm = must('[data-rasm-ai]');
    expect(rasm.querySelector('.kalit-bosh')!.textContent).toBe('Sahna rasmlarini chizish (Gemini)Gemini kaliti kerak');
    expect(optionTexts('[data-rasm-model]')).toEqual([
      'gemini-old-image', 'Nano Banana 2.1 (tez, arzon)', 'Gemini 3 Pro Image (sifatli)',
    ]);
    expect(rasm.textContent).toContain('Bitta rasm ≈ ?.');
    choose(must('[data-rasm-model]'), 'gemini-nano-banana-2.1');
    expect(rasm.textContent).toContain('Bitta rasm ≈ $0.05.');
    choose(must('[data-rasm-olcham]'), '1K');
    expect(rasm.textContent).toContain('Bitta rasm ≈ $0.034.');
    expect(optionTexts('[data-rasm-model]')).toHaveLength(2);
    unmountAll();
    await shown({ gemini: true });
    expect(must('[data-rasm-ai] .kalit-bosh .belgi').textContent).toBe('Tayyor');
  });
});
