// @vitest-environment happy-dom
// The speech panel's runs wait for the script field's last keys: a second press made while one
// waits starts no second run beside it.
import { act, type ReactElement } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import * as ovoz from '../kopruk/buyruqlar/ovoz';
import { doc } from '../project/namuna';
import { uiText } from '../matnlar';
import { $, $$, mount, must, settle, unmountAll } from '../ui/sinovYordami';
import { useTypingSettled } from '../ui/useTypingSettled';
import { TtsPanel } from './TtsPanel';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));
vi.mock('../kopruk/buyruqlar/ovoz', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar/ovoz')>()),
  invokeTtsYarat: vi.fn(),
  invokeTtsHolat: vi.fn(),
}));

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

/** The panel beside the script field its typing guard hears, as the narrator dialog holds them. */
function Panel(): ReactElement {
  const tinch = useTypingSettled();
  return (
    <>
      <textarea data-skript="" onKeyDown={tinch.onKeyDown} />
      <TtsPanel loyiha={doc({})} papka="/p" skript="Bir ikki uch." setBand={() => undefined} kutish={false} qosh={() => null} tinch={tinch} />
    </>
  );
}

const press = (selector: string) =>
  act(() => {
    const el = must(selector);
    el.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, detail: 1 }));
    el.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 1 }));
  });

describe('the speech panel pressed right after a key', () => {
  it.each([
    ['«Ovoz yaratish» twice', ['[data-tts-yarat]', '[data-tts-yarat]']],
    ['«Namuna» then «Ovoz yaratish»', ['[data-tts-namuna]', '[data-tts-yarat]']],
  ])('%s starts one run', async (_nom, tugmalar) => {
    vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string) => {
      if (buyruq === 'kalit_holati') return { gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
      if (buyruq === 'kanallar_oqi') return { versiya: 4, kanallar: [] };
      return null;
    }) as typeof kopruk.invokeCommand);
    vi.mocked(ovoz.invokeTtsHolat).mockResolvedValue([false]);
    // The speech stays on its way while the test looks.
    vi.mocked(ovoz.invokeTtsYarat).mockImplementation(() => new Promise(() => undefined));
    mount(<Panel />);
    await settle();
    expect((must('[data-tts-yarat]') as HTMLButtonElement).disabled).toBe(false);
    act(() => void must('[data-skript]').dispatchEvent(new KeyboardEvent('keydown', { key: 'a', bubbles: true })));
    for (const t of tugmalar) press(t);
    await act(() => new Promise((r) => setTimeout(r, 600)));
    await settle();
    expect(ovoz.invokeTtsYarat).toHaveBeenCalledTimes(1);
  });
});

describe('the key lines', () => {
  it.each([
    ['a Gemini key stored', { gemini: true, elevenlabs: false }, [false, true]],
    ['no key stored', { gemini: false, elevenlabs: false }, [true, true]],
  ])('show only once the key read answers: %s', async (_nom, keys, [kalitYoq, zaxiraYoq]) => {
    let answer: (v: unknown) => void = () => undefined;
    vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string) => {
      if (buyruq === 'kalit_holati') return new Promise<unknown>((r) => (answer = r));
      if (buyruq === 'kanallar_oqi') return { versiya: 4, kanallar: [] };
      return null;
    }) as typeof kopruk.invokeCommand);
    vi.mocked(ovoz.invokeTtsHolat).mockResolvedValue([false]);
    mount(<Panel />);
    await settle();
    expect($('[data-tts-kalit-yoq]')).toBeNull();
    expect(document.body.textContent).not.toContain(uiText('tts.zaxiraYoq', { xizmat: 'ElevenLabs' }));
    await act(async () => answer({ ...keys, chatgpt: false, claude: false, boshqa: false }));
    await settle();
    expect($('[data-tts-kalit-yoq]') !== null).toBe(kalitYoq);
    if (kalitYoq) expect(must('[data-tts-kalit-yoq]').textContent).toBe('Gemini kaliti kiritilmagan: Sozlamalar bo\'limida qo\'shing.');
    expect($$('[data-tts-zaxira]').some((p) => p.textContent === uiText('tts.zaxiraYoq', { xizmat: 'ElevenLabs' }))).toBe(zaxiraYoq);
  });
});
