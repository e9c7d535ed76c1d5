// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../kopruk/buyruqlar';
import type { ServiceUsage, UsageReport } from '../kopruk/buyruqlar';
import { $, $$, click, mount, must, settle, text, unmountAll } from '../ui/sinovYordami';
import { formatCompact, formatDollars, formatPercent, UsageCard, UsageMeter } from './SarfKartasi';

vi.mock('../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar')>()),
  isDesktopShell: vi.fn(() => true),
  invokeApiSarf: vi.fn(),
  onUsageChanged: vi.fn(),
}));

const mocked = vi.mocked(buyruqlar);

const usage = (bugun: [number, number], shuOy: [number, number]): ServiceUsage => ({
  kun: '2026-12-13',
  bugun: { sorov: bugun[0], token: bugun[1] },
  shuOy: { sorov: shuOy[0], token: shuOy[1] },
  jami: { sorov: shuOy[0], token: shuOy[1] },
});
const report = (r: Partial<UsageReport> = {}): UsageReport => ({ xizmatlar: {}, openrouter: null, openrouterXato: null, elevenlabs: null, ...r });
const withRow = report({ xizmatlar: { gemini: usage([2, 0], [5, 12_345]) } });

let sarfda: (() => void) | null;
const unsubscribe = vi.fn();

beforeEach(() => {
  sarfda = null;
  mocked.isDesktopShell.mockReturnValue(true);
  mocked.invokeApiSarf.mockResolvedValue(withRow);
  mocked.onUsageChanged.mockImplementation(async (f) => {
    sarfda = f;
    return unsubscribe;
  });
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
  vi.useRealTimers();
});

describe('number forms', () => {
  it.each([
    [0, '0.0%'], [9.94, '9.9%'], [9.96, '10.0%'], [10, '10%'], [74.5, '75%'], [100, '100%'],
  ])('percent %d → %s', (p, s) => expect(formatPercent(p)).toBe(s));

  it.each([
    [0, '$0'], [0.1, '$0.10'], [12.345, '$12.35'], [0.0999, '$0.100'], [0.01, '$0.010'], [0.00995, '$0.0100'], [0.00012, '$0.0001'],
  ])('dollars %d → %s', (d, s) => expect(formatDollars(d)).toBe(s));

  it.each([
    [0, '0'], [999, '999'], [1000, '1k'], [1234, '1.2k'], [12_345, '12.3k'], [123_456, '123k'], [1_000_000, '1M'], [2_560_000, '2.6M'], [150_000_000, '150M'],
  ])('compact %d → %s', (n, s) => expect(formatCompact(n)).toBe(s));
});

describe('UsageCard', () => {
  const card = (r: UsageReport | null) => mount(<UsageCard hisobot={r} band={false} yangila={() => {}} />);

  it('shows nothing without a report or without anything worth showing', () => {
    card(null);
    card(report());
    card(report({ openrouter: { jami: 0, bugun: 0, hafta: 0, oy: 0, limit: 10, qoldiq: 10 }, elevenlabs: { ishlatilgan: 0, limit: 10_000, yangilanish: null } }));
    expect($('[data-api-sarf]')).toBeNull();
  });

  it('one row per used service in a fixed order, with tokens only when counted', () => {
    card(report({ xizmatlar: { claude: usage([0, 0], [3, 0]), gemini: usage([2, 1500], [5, 12_345]) } }));
    expect(text('.api-bosh')).toBe('APIAPI sarfi');
    expect($$('[data-api-xizmat]').map((r) => r.textContent)).toEqual([
      "GeminiBugun: 2 so'rov · 1.5k tokenShu oy: 5 so'rov · 12.3k token",
      "ClaudeBugun: 0 so'rovShu oy: 3 so'rov",
    ]);
  });

  it('the OpenRouter gauge with a limit: percent, spent of limit, the bar from 75 % amber and 90 % red; its "boshqa" row hidden', () => {
    const or = (qoldiq: number) =>
      report({ xizmatlar: { boshqa: usage([1, 0], [1, 0]) }, openrouter: { jami: 9, bugun: 0.25, hafta: 1, oy: 2, limit: 10, qoldiq } });
    card(or(7.5));
    const olchov = must('[data-api-olchov="OpenRouter"]');
    expect(olchov.querySelector('strong')!.textContent).toBe('25%');
    expect(olchov.querySelector('.api-qiymat span')!.textContent).toBe('$2.50 / $10.00');
    expect(olchov.querySelector('small')!.textContent).toBe("Kalit limiti qoldig'i $7.50 · bugun $0.25");
    const bar = olchov.querySelector('[role="progressbar"]')!;
    expect(bar.className).toBe('api-bar');
    expect(bar.getAttribute('aria-valuenow')).toBe('25');
    expect($('[data-api-xizmat="boshqa"]')).toBeNull();
    unmountAll();
    card(or(2.5));
    expect(must('.api-bar').className).toBe('api-bar ogoh');
    unmountAll();
    card(or(1));
    expect(must('.api-bar').className).toBe('api-bar xavf');
    unmountAll();
    card(or(-5));
    expect(must('[role="progressbar"]').getAttribute('aria-valuenow')).toBe('100');
  });

  it('the OpenRouter gauge without a limit: the month\'s dollars, "shu oy", the no-limit note and no bar', () => {
    card(report({ openrouter: { jami: 3.2, bugun: 0.05, hafta: 1, oy: 1.5, limit: null, qoldiq: null } }));
    const olchov = must('[data-api-olchov="OpenRouter"]');
    expect(olchov.querySelector('strong')!.textContent).toBe('$1.50');
    expect(olchov.querySelector('.api-qiymat span')!.textContent).toBe('shu oy');
    expect(olchov.querySelector('small')!.textContent).toBe("Bugun $0.050 · jami $3.20. Qoldiq uchun kalitga limit qo'ying");
    expect($('[role="progressbar"]')).toBeNull();
  });

  it('an OpenRouter failure is one red line with the sentence as its tooltip, and no gauge', () => {
    card(report({ openrouterXato: 'Kalit qabul qilinmadi (401).' }));
    expect(text('[data-api-or-xato]')).toBe("OpenRouter hisobini o'qib bo'lmadi");
    expect(must('[data-api-or-xato]').title).toBe('Kalit qabul qilinmadi (401).');
    expect($('[data-api-olchov]')).toBeNull();
  });

  it('the ElevenLabs gauge in characters; with no allowance the used count is the large figure', () => {
    card(report({ elevenlabs: { ishlatilgan: 8200, limit: 10_000, yangilanish: null } }));
    const olchov = must('[data-api-olchov="ElevenLabs"]');
    expect(olchov.querySelector('strong')!.textContent).toBe('82%');
    expect(olchov.querySelector('.api-qiymat span')!.textContent).toBe('8.2k / 10k belgi');
    expect(olchov.querySelector('small')!.textContent).toBe('Qoldiq 1.8k belgi');
    expect(must('.api-bar').className).toBe('api-bar ogoh');
    unmountAll();
    card(report({ elevenlabs: { ishlatilgan: 1200, limit: 0, yangilanish: null } }));
    expect(text('[data-api-olchov="ElevenLabs"] strong')).toBe('1.2k');
    expect(text('[data-api-olchov="ElevenLabs"] small')).toBe('Qoldiq 0 belgi');
    expect($('[role="progressbar"]')).toBeNull();
  });
});

describe('UsageMeter', () => {
  it('outside a window of the program it never asks and shows nothing', async () => {
    mocked.isDesktopShell.mockReturnValue(false);
    mount(<UsageMeter yangila={false} />);
    await settle();
    expect(mocked.invokeApiSarf).not.toHaveBeenCalled();
    expect(mocked.onUsageChanged).not.toHaveBeenCalled();
    expect($('[data-api-sarf]')).toBeNull();
  });

  it('refreshes when shown and on every change of the settings flag; the button forces one and waits while busy', async () => {
    const root = mount(<UsageMeter yangila={false} />);
    await settle();
    expect(mocked.invokeApiSarf).toHaveBeenCalledTimes(1);
    expect($('[data-api-xizmat="gemini"]')).not.toBeNull();
    act(() => root.render(<UsageMeter yangila={true} />));
    await settle();
    act(() => root.render(<UsageMeter yangila={false} />));
    await settle();
    expect(mocked.invokeApiSarf).toHaveBeenCalledTimes(3);

    let javob!: (r: UsageReport) => void;
    mocked.invokeApiSarf.mockReturnValueOnce(new Promise((r) => (javob = r)));
    click('[data-api-yangila]');
    expect(mocked.invokeApiSarf).toHaveBeenCalledTimes(4);
    expect((must('[data-api-yangila]') as HTMLButtonElement).disabled).toBe(true);
    await act(async () => javob(report({ xizmatlar: { chatgpt: usage([1, 0], [1, 0]) } })));
    expect((must('[data-api-yangila]') as HTMLButtonElement).disabled).toBe(false);
    expect($$('[data-api-xizmat]').map((r) => r.dataset.apiXizmat)).toEqual(['chatgpt']);
  });

  it('a failed refresh keeps the report shown', async () => {
    mount(<UsageMeter yangila={false} />);
    await settle();
    mocked.invokeApiSarf.mockRejectedValueOnce('yopiq');
    click('[data-api-yangila]');
    await settle();
    expect($('[data-api-xizmat="gemini"]')).not.toBeNull();
  });

  it('focus and the 300 s timer refresh at most once in 15 s; usage events give one forced refresh 8 s after the last', async () => {
    vi.useFakeTimers();
    const root = mount(<UsageMeter yangila={false} />);
    await settle();
    expect(mocked.invokeApiSarf).toHaveBeenCalledTimes(1);
    act(() => void window.dispatchEvent(new Event('focus')));
    expect(mocked.invokeApiSarf).toHaveBeenCalledTimes(1);
    await act(async () => vi.advanceTimersByTime(15_000));
    act(() => void window.dispatchEvent(new Event('focus')));
    expect(mocked.invokeApiSarf).toHaveBeenCalledTimes(2);
    await act(async () => vi.advanceTimersByTime(285_000));
    expect(mocked.invokeApiSarf).toHaveBeenCalledTimes(3);

    act(() => sarfda!());
    await act(async () => vi.advanceTimersByTime(3000));
    act(() => sarfda!());
    await act(async () => vi.advanceTimersByTime(3000));
    act(() => sarfda!());
    await act(async () => vi.advanceTimersByTime(7999));
    expect(mocked.invokeApiSarf).toHaveBeenCalledTimes(3);
    await act(async () => vi.advanceTimersByTime(1));
    expect(mocked.invokeApiSarf).toHaveBeenCalledTimes(4);

    act(() => root.unmount());
    expect(unsubscribe).toHaveBeenCalledTimes(1);
  });
});
