// @vitest-environment happy-dom
// The thumbnail editor's AI buttons wait for the text field's last keys: a double click made while
// they wait asks the AI once.
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as ai from '../kopruk/buyruqlar/ai';
import * as ssenariy from '../kopruk/buyruqlar/ssenariy';
import { uiText } from '../matnlar';
import { doc } from '../project/namuna';
import { $$, mount, must, settle, stubCanvas, unmountAll } from '../ui/sinovYordami';
import type { PublishContext } from './kontekst';
import { ThumbEditor } from './ThumbEditor';

vi.mock('../kopruk/buyruqlar/ssenariy', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar/ssenariy')>()),
  invokePrevyuOqi: vi.fn(),
}));
vi.mock('../kopruk/buyruqlar/ai', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar/ai')>()),
  invokeAiYoz: vi.fn(),
}));
vi.mock('../render/shriftlar', async (asl) => ({
  ...(await asl<typeof import('../render/shriftlar')>()),
  loadStyleFonts: () => Promise.resolve(),
}));

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

const ctx: PublishContext = { ish: null, kalitlar: null, sozlama: null, kanallar: [], kanal: null, shablon: null, shablonlar: [] };

/** A double click as the system reports it: two clicks, the second counted as the run's second. */
function doubleClick(el: HTMLElement): void {
  act(() => {
    for (const detail of [1, 2]) {
      el.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, detail }));
      el.dispatchEvent(new MouseEvent('click', { bubbles: true, detail }));
    }
  });
}

describe('the thumbnail AI buttons after typing', () => {
  it.each([
    ['prevyu.ai.taklif'],
    ['prevyu.ai.baho'],
    ['prevyu.ai.konsept'],
  ])('a double click on «%s» right after a key asks the AI once', async (tugma) => {
    vi.mocked(ssenariy.invokePrevyuOqi).mockResolvedValue(null);
    vi.mocked(ai.invokeAiYoz).mockClear();
    // The answer stays on its way while the test looks.
    vi.mocked(ai.invokeAiYoz).mockImplementation(() => new Promise(() => undefined));
    stubCanvas();
    mount(
      <ThumbEditor
        papka="/p"
        loyiha={doc({})}
        ctx={ctx}
        xizmat="gemini"
        sarlavha="Sirli joylar"
        sarlavhalar={[]}
        til="uz"
        bolim="prevyu"
        pleyhedOl={() => 0}
        klipFayli={() => null}
        paket={null}
      />,
    );
    await settle();
    const maydon = must('[data-prevyu-matn]');
    act(() => void maydon.dispatchEvent(new KeyboardEvent('keydown', { key: 'a', bubbles: true })));
    doubleClick($$('button').find((b) => b.textContent === uiText(tugma))!);
    await act(() => new Promise((r) => setTimeout(r, 600)));
    await settle();
    expect(ai.invokeAiYoz).toHaveBeenCalledTimes(1);
  });
});
