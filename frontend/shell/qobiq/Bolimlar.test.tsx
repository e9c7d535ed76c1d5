// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../../kopruk/buyruqlar';
import { SettingsFrame } from './Bolimlar';
import { $, $$, click, mount, must, settle, text, typeInto, unmountAll } from '../../ui/sinovYordami';

vi.mock('../../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/buyruqlar')>()),
  isDesktopShell: vi.fn(() => true),
  invokeCommand: vi.fn(() => Promise.resolve('0.10.3')),
  invokeKalitHolati: vi.fn(),
  invokeKalitSaqla: vi.fn(),
  invokeKalitlarSoni: vi.fn(),
  invokeKalitlarHolati: vi.fn(),
  invokeAiSozlamaOqi: vi.fn(),
  invokeAiSozlamaYozAsos: vi.fn(),
  invokeKartaOqi: vi.fn(),
  invokeKartaYoz: vi.fn(),
}));

const mocked = vi.mocked(buyruqlar);
const noKeys = { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };

beforeEach(() => {
  mocked.isDesktopShell.mockReturnValue(true);
  mocked.invokeKalitHolati.mockResolvedValue(noKeys);
  mocked.invokeKalitlarSoni.mockResolvedValue(0);
  mocked.invokeKalitlarHolati.mockResolvedValue([]);
  mocked.invokeAiSozlamaOqi.mockResolvedValue({ ...buyruqlar.defaultAiSettings });
  mocked.invokeKartaOqi.mockResolvedValue(false);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const page = () => mount(<SettingsFrame rejim="toliq" rejimOzgar={() => {}} tanishuvOch={() => {}} />);
const cardHeadings = () => $$('[data-bolim="sozlamalar"] > section.karta > h2').map((h) => h.textContent);

describe('the settings page', () => {
  it('in a window: theme, mode, API keys, AI settings, graphics card, About — the key forms in their order', async () => {
    page();
    await settle();
    expect(cardHeadings()).toEqual(["Ko'rinish", 'Dastur rejimi', 'API kalitlari', 'AI sozlamalari', 'Video karta', 'Dastur haqida']);
    expect($$('[data-api-kalitlar] [data-kalit]').map((k) => k.dataset.kalit)).toEqual(['gemini', 'elevenlabs', 'chatgpt', 'claude', 'boshqa']);
    expect(text('[data-api-kalitlar] > .izoh')).toBe(
      "Kalitlar sizniki. Ular tizimning kalitlar omborida saqlanadi va dasturda qayta ko'rsatilmaydi.",
    );
    expect($('[data-faqat-dastur]')).toBeNull();
    expect(mocked.invokeKalitHolati).toHaveBeenCalledTimes(1);
  });

  it('outside a window: every key field and button disabled, the warning, no AI or graphics card, no command', async () => {
    mocked.isDesktopShell.mockReturnValue(false);
    mocked.invokeKalitHolati.mockImplementation(async () => {
      throw new Error('no call expected');
    });
    page();
    await settle();
    expect(cardHeadings()).toEqual(["Ko'rinish", 'Dastur rejimi', 'API kalitlari', 'Dastur haqida']);
    expect(text('[data-faqat-dastur]')).toBe("Kalitlarni faqat o'rnatilgan dasturda saqlash mumkin.");
    const maydonlar = $$('[data-api-kalitlar] input') as HTMLInputElement[];
    expect(maydonlar).toHaveLength(5);
    expect(maydonlar.every((m) => m.disabled)).toBe(true);
    expect(($$('[data-api-kalitlar] button') as HTMLButtonElement[]).every((b) => b.disabled)).toBe(true);
    for (const f of [mocked.invokeKalitSaqla, mocked.invokeAiSozlamaOqi, mocked.invokeKartaOqi, mocked.invokeCommand]) {
      expect(f).not.toHaveBeenCalled();
    }
  });

  it('a saved key turns its badge green once the presence is read again', async () => {
    mocked.invokeKalitSaqla.mockResolvedValue(undefined);
    page();
    await settle();
    const claude = () => must('[data-kalit="claude"] [data-kalit-bor]');
    expect(claude().textContent).toBe('Kiritilmagan');
    mocked.invokeKalitHolati.mockResolvedValue({ ...noKeys, claude: true });
    typeInto(must('[data-kalit="claude"] [data-kalit-maydon]') as HTMLInputElement, 'sk-1');
    click('[data-kalit="claude"] [data-kalit-saqla]');
    await settle();
    expect(claude().textContent).toBe('Saqlangan');
    expect(must('[data-ai-xizmat="claude"] [data-ai-tayyor]').textContent).toBe('Tayyor');
    expect(mocked.invokeKalitHolati).toHaveBeenCalledTimes(2);
  });
});
