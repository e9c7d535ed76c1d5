// @vitest-environment happy-dom
// «AI bilan tekshirish» pressed right after typing sends the topic as typed, its last key included,
// and a second press while the first waits for the keys sends nothing more.
import { act, useState, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../kopruk/buyruqlar';
import { mount, must, settle, unmountAll } from '../ui/sinovYordami';
import { useTypingSettled } from '../ui/useTypingSettled';
import type { RunControl } from './ekranTurlari';
import { RepeatAiCheck } from './TakrorNazorati';

vi.mock('../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar')>()),
  invokeArxivOqi: vi.fn(),
  invokeUstaAiPapka: vi.fn(),
  invokeAiYoz: vi.fn(),
}));

const mocked = vi.mocked(buyruqlar);
let asked: string[];

beforeEach(() => {
  asked = [];
  mocked.invokeArxivOqi.mockResolvedValue({
    versiya: 1,
    keyingiId: 2,
    yozuvlar: [{ id: 1, loyiha: '/loyihalar/Qora tuynuklar', sana: '2026-11-02', sarlavha: 'Qora tuynuklar', mavzu: 'Qora tuynuklar sirlari' }],
  });
  mocked.invokeUstaAiPapka.mockResolvedValue('/usta-ai');
  mocked.invokeAiYoz.mockImplementation(async (_papka, sorov) => {
    asked.push(sorov.matn);
    return { matn: '{"matches":[]}' } as Awaited<ReturnType<typeof buyruqlar.invokeAiYoz>>;
  });
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

/** The script screen's topic field with its key-settle guard and the AI check under it. */
function TopicWithCheck(): ReactElement {
  const [mavzu, setMavzu] = useState('Qora');
  const tinch = useTypingSettled();
  const control: RunControl = { band: false, jarayon: null, stop: () => {}, start: async (body) => body(() => {}, () => false) };
  return (
    <>
      <textarea data-mavzu="" value={mavzu} onChange={(e) => setMavzu(e.target.value)} onKeyDown={tinch.onKeyDown} />
      <RepeatAiCheck topic={{ mavzu, kanalId: null, loyiha: '/loyihalar/Yangi' }} xizmat="gemini" control={control} tinch={tinch} />
    </>
  );
}

describe('«AI bilan tekshirish» right after typing', () => {
  it('waits for the topic field\'s last keys and sends the topic they made, once for two presses', async () => {
    mount(<TopicWithCheck />);
    const field = must('[data-mavzu]') as HTMLTextAreaElement;
    const type = (value: string) =>
      act(() => {
        field.dispatchEvent(new KeyboardEvent('keydown', { key: 'x', bubbles: true }));
        Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!.call(field, value);
        field.dispatchEvent(new Event('input', { bubbles: true }));
      });
    const press = () =>
      act(() => {
        const b = must('[data-takror-ai-tugma]');
        b.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, detail: 1 }));
        b.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 1 }));
      });
    act(() => field.focus());
    type('Qora tuynuk');
    press();
    // The last keys come after the click, as the desktop engine hands them over; a second press meanwhile.
    type('Qora tuynuklar');
    press();
    type('Qora tuynuklar ichida');
    await act(() => vi.waitFor(() => expect(asked).toHaveLength(1), { timeout: 5000, interval: 20 }));
    await settle();
    expect(asked).toHaveLength(1);
    expect(asked[0]).toContain('New video topic: "Qora tuynuklar ichida"');
    expect(document.activeElement).toBe(field);
  });
});
