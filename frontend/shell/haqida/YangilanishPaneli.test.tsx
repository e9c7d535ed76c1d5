// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../../kopruk/buyruqlar';
import type { UpdateFound, UpdateProgress } from '../../kopruk/buyruqlar';
import { $, click, mount, must, settle, text, unmountAll } from '../../ui/sinovYordami';
import { formatMiB, UpdatePanel } from './YangilanishPaneli';

vi.mock('../../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/buyruqlar')>()),
  invokeYangilanishTekshir: vi.fn(),
  invokeYangilanishOrnat: vi.fn(),
}));

const mocked = vi.mocked(buyruqlar);

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const update: UpdateFound = { versiya: '0.11.0', joriy: '0.10.3', izoh: null, sana: null };
const checkButton = () => must('[data-yangilanish-tekshir]') as HTMLButtonElement;

/** Mounts the panel and runs a check that answers `javob`. */
async function checked(javob: UpdateFound | null): Promise<void> {
  mocked.invokeYangilanishTekshir.mockResolvedValue(javob);
  mount(<UpdatePanel />);
  click(checkButton());
  await settle();
}

/** Starts the install of a found update; the returned controls send progress and end the call. */
async function installing(): Promise<{ xabar: (h: UpdateProgress) => void; rad: (e: unknown) => Promise<void> }> {
  let jarayonda!: (h: UpdateProgress) => void;
  let rad!: (e: unknown) => void;
  mocked.invokeYangilanishOrnat.mockImplementation((f) => {
    jarayonda = f;
    return new Promise((_, r) => (rad = r));
  });
  await checked(update);
  click('[data-yangilanish-ornat]');
  return {
    xabar: (h) => act(() => jarayonda(h)),
    rad: async (e) => {
      rad(e);
      await settle();
    },
  };
}

describe('formatMiB', () => {
  it.each([
    [1_572_864, '1.5'],
    [0, '0.0'],
    [10_485_760, '10.0'],
    [52_428_800, '50.0'],
    [1_000_000, '1.0'],
  ])('%d bytes read %s', (bayt, matn) => {
    expect(formatMiB(bayt)).toBe(matn);
  });
});

describe('the update check', () => {
  it('disables the button while checking; nothing found reads "Sizda eng so\'nggi versiya." and the button is usable again', async () => {
    let javob!: (v: UpdateFound | null) => void;
    mocked.invokeYangilanishTekshir.mockReturnValue(new Promise((r) => (javob = r)));
    mount(<UpdatePanel />);
    expect(checkButton().textContent).toBe('Yangilanishni tekshirish');
    expect(checkButton().disabled).toBe(false);

    click(checkButton());
    expect(checkButton().textContent).toBe('Tekshirilmoqda…');
    expect(checkButton().disabled).toBe(true);

    await act(async () => javob(null));
    expect(text('.xabar')).toBe("Sizda eng so'nggi versiya.");
    expect(checkButton().textContent).toBe('Yangilanishni tekshirish');
    expect(checkButton().disabled).toBe(false);
    expect($('[data-yangilanish-bor]')).toBeNull();
  });

  it('an update without a date or notes shows only the bold line, the warning and the install button', async () => {
    await checked(update);
    const blok = must('[data-yangilanish-bor]');
    expect([...blok.children].map((el) => el.tagName)).toEqual(['STRONG', 'P', 'BUTTON']);
    expect(blok.textContent).toBe(
      "Yangi versiya 0.11.0 (sizda 0.10.3)O'rnatishda dastur yopiladi va yangi versiya o'zi ochiladi. Ochiq loyihani saqlab qo'ying.Yuklab o'rnatish",
    );
    expect(must('[data-yangilanish-ornat]').className).toBe('tugma asosiy-tugma');
    expect(checkButton().disabled).toBe(false);
  });

  it('an update with a date and notes shows the date after " · " and the notes with their line breaks', async () => {
    await checked({ ...update, sana: '2026-05-01', izoh: '- tezroq eksport\n- yangi shablonlar' });
    expect(must('[data-yangilanish-bor]').textContent).toMatch(/^Yangi versiya 0\.11\.0 \(sizda 0\.10\.3\) · 2026-05-01/);
    expect(text('[data-yangilanish-bor] small.izoh')).toBe('2026-05-01');
    expect(text('pre.yangilanish-izoh')).toBe('- tezroq eksport\n- yangi shablonlar');
  });

  it.each<[string, unknown, string]>([
    ['a command sentence', "Download request failed with status: 503", "Download request failed with status: 503"],
    ['an error object', new Error('tarmoq yo\'q'), "tarmoq yo'q"],
  ])('a failed check with %s shows the check failure, and the user may check again', async (_nom, sabab, xato) => {
    mocked.invokeYangilanishTekshir.mockRejectedValue(sabab);
    mount(<UpdatePanel />);
    click(checkButton());
    await settle();
    expect(must('.xabar.xato').textContent).toBe(`Yangilanishni tekshirib bo'lmadi (internet yoki server): ${xato}`);
    expect(checkButton().disabled).toBe(false);

    mocked.invokeYangilanishTekshir.mockResolvedValue(null);
    click(checkButton());
    await settle();
    expect($('.xabar.xato')).toBeNull();
    expect(text('.xabar')).toBe("Sizda eng so'nggi versiya.");
  });
});

describe('the install', () => {
  it('reads "Yuklash boshlanmoqda…" until a message with a total, then the received and total MiB', async () => {
    const { xabar } = await installing();
    const qator = () => must('[data-yangilanish-bor] [role="status"]');
    expect(qator().textContent).toBe('Yuklash boshlanmoqda…');
    expect(qator().className).toBe('izoh');
    expect($('[data-yangilanish-ornat]')).toBeNull();
    expect(checkButton().disabled).toBe(true);
    expect(text('[data-yangilanish-bor] strong')).toBe('Yangi versiya 0.11.0 (sizda 0.10.3)');

    xabar({ yuklandi: 10_485_760, jami: 52_428_800 });
    expect(qator().textContent).toBe('Yuklanmoqda: 10.0 / 50.0 MB');
    xabar({ yuklandi: 52_428_800, jami: 52_428_800 });
    expect(qator().textContent).toBe('Yuklanmoqda: 50.0 / 50.0 MB');
  });

  it.each([null, 0])('keeps "Yuklash boshlanmoqda…" for a download whose total is %s', async (jami) => {
    const { xabar } = await installing();
    xabar({ yuklandi: 262_144, jami });
    xabar({ yuklandi: 524_288, jami });
    expect(text('[data-yangilanish-bor] [role="status"]')).toBe('Yuklash boshlanmoqda…');
  });

  it('a failed install shows its failure, ignores a late message, and the user may check and install again', async () => {
    const { xabar, rad } = await installing();
    await rad('Signature verification failed');
    expect(text('.xabar.xato')).toBe("Yangilanishni o'rnatib bo'lmadi: Signature verification failed");
    expect($('[data-yangilanish-bor]')).toBeNull();
    expect(checkButton().disabled).toBe(false);

    xabar({ yuklandi: 1, jami: 2 });
    expect($('[data-yangilanish-bor]')).toBeNull();

    click(checkButton());
    await settle();
    click('[data-yangilanish-ornat]');
    expect(mocked.invokeYangilanishOrnat).toHaveBeenCalledTimes(2);
  });
});
