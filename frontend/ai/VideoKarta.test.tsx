// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../kopruk/buyruqlar';
import { click, mount, must, settle, text, unmountAll } from '../ui/sinovYordami';
import { GpuSettingSection } from './VideoKarta';

vi.mock('../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar')>()),
  isDesktopShell: vi.fn(() => true),
  invokeKartaOqi: vi.fn(),
  invokeKartaYoz: vi.fn(),
}));

const mocked = vi.mocked(buyruqlar);

beforeEach(() => {
  mocked.isDesktopShell.mockReturnValue(true);
  mocked.invokeKartaOqi.mockResolvedValue(false);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

describe('GpuSettingSection', () => {
  it('shows the stored choice and a new one only after it was stored', async () => {
    mocked.invokeKartaOqi.mockResolvedValue(true);
    mount(<GpuSettingSection />);
    const box = () => must('[data-karta-kuchli]') as HTMLInputElement;
    expect(box().disabled).toBe(true);
    await settle();
    expect(box().checked).toBe(true);
    expect(text('[data-video-karta] label')).toBe('Kuchli video kartani ishlatish');
    expect(text('[data-video-karta] .izoh')).toContain('Dasturni qayta ochgach kuchga kiradi.');
    // The note says what the choice does here (Mesa's DRI_PRIME), not what was left untried.
    expect(text('[data-video-karta] .izoh')).toContain('DRI_PRIME');
    expect(text('[data-video-karta] .izoh')).not.toContain('sinalmagan');

    let javob!: (v: null) => void;
    mocked.invokeKartaYoz.mockReturnValueOnce(new Promise((r) => (javob = r)));
    click(box());
    expect(mocked.invokeKartaYoz).toHaveBeenCalledExactlyOnceWith(false);
    expect(box().checked).toBe(true);
    await act(async () => javob(null));
    expect(box().checked).toBe(false);

    mocked.invokeKartaYoz.mockRejectedValueOnce("oyna.json faylini yozib bo'lmadi");
    click(box());
    await settle();
    expect(box().checked).toBe(false);
    expect(text('[data-video-karta] .xabar')).toBe("oyna.json faylini yozib bo'lmadi");
  });

  it('a failed read shows its sentence', async () => {
    mocked.invokeKartaOqi.mockRejectedValue("oyna.json fayli buzilgan: x");
    mount(<GpuSettingSection />);
    await settle();
    expect(must('[data-video-karta] .xabar').className).toBe('xabar xato');
  });
});
