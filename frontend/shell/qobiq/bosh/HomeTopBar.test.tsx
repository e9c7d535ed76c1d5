// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../../../kopruk/buyruqlar';
import type { KeyPresence } from '../../../kopruk/buyruqlar';
import { $, $$, click, mount, must, press, settle, text, unmountAll } from '../../../ui/sinovYordami';
import { topicCatalogue } from '../../../mavzular/katalog';
import { pickBySeed } from '../../../mavzular/mavzular';
import { HomeTopBar } from './HomeTopBar';

vi.mock('../../../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../../../kopruk/buyruqlar')>()),
  isDesktopShell: vi.fn(() => true),
  invokeKalitHolati: vi.fn(),
  invokeSaytOch: vi.fn(() => Promise.resolve(null)),
}));

const mocked = vi.mocked(buyruqlar);

function keys(bor: Partial<KeyPresence>): KeyPresence {
  return { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false, ...bor };
}

beforeEach(() => {
  mocked.isDesktopShell.mockReturnValue(true);
  mocked.invokeKalitHolati.mockResolvedValue(keys({ gemini: true }));
  mocked.invokeSaytOch.mockResolvedValue(null);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

async function bar(yangiVersiya: string | null = null, bolimgaOt = vi.fn(), goyaTanla = vi.fn(), yopiq = false): Promise<void> {
  mount(<HomeTopBar yangiVersiya={yangiVersiya} bolimgaOt={bolimgaOt} yopiq={yopiq} goyaTanla={goyaTanla} />);
  await settle();
}

const noticeTexts = () => $$('.tepa-royxat button').map((b) => b.textContent);

describe('the notices bell', () => {
  it('with nothing to tell reads "Yangi xabar yo\'q." and has no dot', async () => {
    await bar();
    expect($('.tepa-nuqta')).toBeNull();
    click('[data-xabarlar]');
    expect(must('.tepa-royxat').getAttribute('role')).toBe('dialog');
    expect(text('.tepa-royxat strong')).toBe('Xabarlar');
    expect(text('.tepa-royxat .izoh')).toBe("Yangi xabar yo'q.");
  });

  it.each<[string, Partial<KeyPresence>]>([
    ['no key at all', {}],
    ['only a speech key', { elevenlabs: true }],
  ])('with %s it asks for an AI key, marked important, leading to the settings', async (_nom, bor) => {
    mocked.invokeKalitHolati.mockResolvedValue(keys(bor));
    const bolimgaOt = vi.fn();
    await bar(null, bolimgaOt);
    expect($('.tepa-nuqta')).not.toBeNull();
    click('[data-xabarlar]');
    expect(noticeTexts()).toEqual(["AI kaliti kiritilmagan: skript va ovoz uchun Sozlamalarda qo'shing."]);
    click('.tepa-royxat button.muhim');
    expect(bolimgaOt).toHaveBeenCalledWith('sozlamalar');
    expect($('.tepa-royxat')).toBeNull();
  });

  it('lists a found update before the missing key, and none about keys when their status is unknown', async () => {
    mocked.invokeKalitHolati.mockResolvedValue(keys({}));
    await bar('0.11.0');
    click('[data-xabarlar]');
    expect(noticeTexts()).toEqual([
      'Yangi versiya 0.11.0 — yangilash',
      "AI kaliti kiritilmagan: skript va ovoz uchun Sozlamalarda qo'shing.",
    ]);
    unmountAll();

    mocked.invokeKalitHolati.mockRejectedValue("Command kalit_holati not found");
    await bar();
    expect($('.tepa-nuqta')).toBeNull();
  });

  it('closes on Escape and on a press outside, but not on a press inside', async () => {
    await bar();
    click('[data-xabarlar]');
    click('.tepa-royxat strong');
    expect($('.tepa-royxat')).not.toBeNull();
    press('Escape');
    expect($('.tepa-royxat')).toBeNull();
    click('[data-xabarlar]');
    act(() => {
      document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    });
    expect($('.tepa-royxat')).toBeNull();
    expect(must('[data-xabarlar]').getAttribute('aria-expanded')).toBe('false');
  });
});

describe('the quick links', () => {
  it('offer the eight services in order, each labelled with its name', async () => {
    await bar();
    expect($$('[data-sayt]').map((b) => b.dataset.sayt)).toEqual([
      'youtube', 'instagram', 'telegram', 'claude', 'aistudio', 'chatgpt', 'elevenlabs', 'flow',
    ]);
    expect(must('[data-sayt="aistudio"]').getAttribute('aria-label')).toBe('Google AI Studio saytini ochish');
    expect(must('[data-sayt="chatgpt"] .tezkor-harf').className).toBe('tezkor-harf uzun');
    expect(must('[data-sayt="flow"] .tezkor-harf').className).toBe('tezkor-harf');
    expect(must('[data-sayt="youtube"] svg path').getAttribute('fill')).toBe('currentColor');
  });

  it('open their site, show a failure under the bar and clear it on the next click', async () => {
    mocked.invokeSaytOch.mockRejectedValueOnce("Havolani ochib bo'lmadi: xdg-open yo'q");
    await bar();
    click('[data-sayt="telegram"]');
    await settle();
    expect(mocked.invokeSaytOch).toHaveBeenCalledWith('telegram');
    expect(text('.tezkor-xato')).toBe("Havolani ochib bo'lmadi: xdg-open yo'q");
    expect(must('.tezkor-xato').className).toBe('xabar xato tezkor-xato');
    click('[data-sayt="youtube"]');
    await settle();
    expect($('.tezkor-xato')).toBeNull();
  });

  it('are disabled in a plain browser', async () => {
    mocked.isDesktopShell.mockReturnValue(false);
    await bar();
    expect($$('[data-sayt]').every((b) => (b as HTMLButtonElement).disabled)).toBe(true);
  });
});

describe('the idea of the day', () => {
  it('shows the day\'s catalogue topic, walks on with «Boshqa g\'oya» and hands the title to the hero', async () => {
    const goyaTanla = vi.fn();
    await bar(null, vi.fn(), goyaTanla);
    const bugun = pickBySeed(topicCatalogue, new Date())!;
    expect(must('.kun-goya').dataset.kunGoya).toBe(bugun.id);
    // The title is the element the stylesheet sets in bold (`.kun-goya-matn strong`).
    expect(text('.kun-goya-matn strong')).toBe(bugun.sarlavha);
    expect(must('.kun-goya-matn strong').title).toBe(bugun.ilgak);
    expect(text('.kun-goya small')).toMatch(/^Kun g'oyasi · /);
    click('[data-goya-boshqa]');
    const ertaga = pickBySeed(topicCatalogue, new Date(), 1)!;
    expect(must('.kun-goya').dataset.kunGoya).toBe(ertaga.id);
    click('[data-goya-yarat]');
    expect(goyaTanla).toHaveBeenCalledWith(ertaga.sarlavha);
  });
});
