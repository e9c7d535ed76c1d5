// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../kopruk/buyruqlar';
import { $, $$, click, mount, must, settle, text, typeInto, unmountAll } from '../ui/sinovYordami';
import { KeyForm, KeyStatusBadge, MultiKeyForm } from './KalitShakllari';
import { ConfirmButton } from '../ui/TasdiqTugmasi';

vi.mock('../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar')>()),
  isDesktopShell: vi.fn(() => true),
  invokeKalitSaqla: vi.fn(),
  invokeKalitOchir: vi.fn(),
  invokeKalitlarSoni: vi.fn(),
  invokeKalitlarHolati: vi.fn(),
  invokeKalitQosh: vi.fn(),
  invokeKalitOchirN: vi.fn(),
  invokeKalitSinaN: vi.fn(),
}));

const mocked = vi.mocked(buyruqlar);

beforeEach(() => {
  mocked.isDesktopShell.mockReturnValue(true);
  mocked.invokeKalitlarSoni.mockResolvedValue(0);
  mocked.invokeKalitlarHolati.mockResolvedValue([]);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
  vi.useRealTimers();
});

const field = () => must('[data-kalit-maydon]') as HTMLInputElement;
const saveButton = () => must('[data-kalit-saqla]') as HTMLButtonElement;

describe('ConfirmButton', () => {
  it('runs its action only on a second click within 4 s, and disarms after 4 s', () => {
    vi.useFakeTimers();
    const amal = vi.fn();
    mount(<ConfirmButton matn="O'chirish" amal={amal} data-t="" />);
    const tugma = must('[data-t]');
    expect(tugma.className).toBe('tugma xavfli');

    click(tugma);
    expect(tugma.textContent).toBe('Tasdiqlash uchun yana bosing');
    expect(tugma.className).toBe('tugma tasdiq');
    act(() => vi.advanceTimersByTime(3999));
    click(tugma);
    expect(amal).toHaveBeenCalledTimes(1);
    expect(tugma.textContent).toBe("O'chirish");

    click(tugma);
    act(() => vi.advanceTimersByTime(4000));
    expect(tugma.textContent).toBe("O'chirish");
    click(tugma);
    expect(amal).toHaveBeenCalledTimes(1);
    expect(tugma.textContent).toBe('Tasdiqlash uchun yana bosing');
  });

  it.each([
    ['a double click arms it and leaves it armed', [1, 2], 0, 'Tasdiqlash uchun yana bosing'],
    ['a triple click arms it and leaves it armed', [1, 2, 3], 0, 'Tasdiqlash uchun yana bosing'],
    ['a single click after a double click confirms', [1, 2, 1], 1, "O'chirish"],
    ['two presses of a key confirm', [0, 0], 1, "O'chirish"],
  ])('%s', (_nom, clicks, ran, shown) => {
    const amal = vi.fn();
    mount(<ConfirmButton matn="O'chirish" amal={amal} data-t="" />);
    for (const detail of clicks) act(() => void must('[data-t]').dispatchEvent(new MouseEvent('click', { bubbles: true, detail })));
    expect(amal).toHaveBeenCalledTimes(ran);
    expect(text('[data-t]')).toBe(shown);
  });

  it('shows its own question when it has one', () => {
    mount(<ConfirmButton matn="Ulash" savol="Yana bosing" amal={() => {}} data-t="" />);
    click('[data-t]');
    expect(text('[data-t]')).toBe('Yana bosing');
  });
});

describe('KeyStatusBadge', () => {
  it.each([
    [undefined, null, null],
    [{ tur: 'ishlaydi', soniya: 0 }, null, null],
    [{ tur: 'yaroqsiz', soniya: 0 }, 'belgi xato-belgi', "qabul qilinmadi — o'tkazib yuboriladi"],
    [{ tur: 'limit', soniya: 59 }, 'belgi ogoh', 'limit: 59 s dan keyin'],
    [{ tur: 'limit', soniya: 60 }, 'belgi ogoh', 'limit: ~1 daqiqadan keyin'],
    [{ tur: 'limit', soniya: 61 }, 'belgi ogoh', 'limit: ~2 daqiqadan keyin'],
  ] as const)('%j', (holat, sinf, matn) => {
    mount(<KeyStatusBadge holat={holat} />);
    const belgi = $('[data-kalit-holat]');
    if (sinf === null) return expect(belgi).toBeNull();
    expect(belgi!.className).toBe(sinf);
    expect(belgi!.textContent).toBe(matn);
  });
});

describe('KeyForm', () => {
  it('saves the trimmed key once, clears the field, reports it and asks for the presence again', async () => {
    mocked.invokeKalitSaqla.mockResolvedValue(undefined);
    const ozgardi = vi.fn();
    mount(<KeyForm xizmat="claude" bor={false} ozgardi={ozgardi} />);
    expect(text('.kalit-bosh')).toBe('ClaudeKiritilmagan');
    expect(field().placeholder).toBe('API kalitini kiriting…');
    expect(field().type).toBe('password');
    expect(field().autocomplete).toBe('off');
    expect(saveButton().disabled).toBe(true);
    typeInto(field(), '   ');
    expect(saveButton().disabled).toBe(true);
    expect($('[data-kalit-ochir]')).toBeNull();

    typeInto(field(), '  sk-ant-1  ');
    click(saveButton());
    await settle();
    expect(mocked.invokeKalitSaqla).toHaveBeenCalledExactlyOnceWith('claude', 'sk-ant-1');
    expect(field().value).toBe('');
    expect(text('.xabar')).toBe('Kalit saqlandi.');
    expect(ozgardi).toHaveBeenCalledTimes(1);
  });

  it('shows the back end\'s sentence on a failed save, keeps the field and still rereads the presence', async () => {
    mocked.invokeKalitSaqla.mockRejectedValue("Kalitda bo'sh joy yoki maxsus belgi bo'lmasligi kerak.");
    const ozgardi = vi.fn();
    mount(<KeyForm xizmat="chatgpt" bor={false} ozgardi={ozgardi} />);
    typeInto(field(), 'a"b');
    click(saveButton());
    await settle();
    expect(must('.xabar').className).toBe('xabar xato');
    expect(text('.xabar')).toBe("Kalitda bo'sh joy yoki maxsus belgi bo'lmasligi kerak.");
    expect(ozgardi).toHaveBeenCalledTimes(1);
  });

  it('with a stored key: the green badge, the replace hint, and a delete that needs two clicks', async () => {
    mocked.invokeKalitOchir.mockResolvedValue(undefined);
    const ozgardi = vi.fn();
    mount(<KeyForm xizmat="boshqa" bor={true} ozgardi={ozgardi} />);
    expect(must('[data-kalit-bor]').className).toBe('belgi yashil');
    expect(text('[data-kalit-bor]')).toBe('Saqlangan');
    expect(field().placeholder).toBe('Yangi kalit bilan almashtirish…');
    click('[data-kalit-ochir]');
    expect(mocked.invokeKalitOchir).not.toHaveBeenCalled();
    click('[data-kalit-ochir]');
    await settle();
    expect(mocked.invokeKalitOchir).toHaveBeenCalledExactlyOnceWith('boshqa');
    expect(text('.xabar')).toBe("Kalit o'chirildi.");
    expect(ozgardi).toHaveBeenCalledTimes(1);
  });

  it('outside a window of the program the field and the button are disabled', () => {
    mocked.isDesktopShell.mockReturnValue(false);
    mount(<KeyForm xizmat="elevenlabs" bor={false} ozgardi={() => {}} />);
    expect(field().disabled).toBe(true);
    expect(saveButton().disabled).toBe(true);
  });
});

describe('MultiKeyForm', () => {
  async function shown(soni: number, holatlar: buyruqlar.KeyStatus[] = []): Promise<() => void> {
    mocked.invokeKalitlarSoni.mockResolvedValue(soni);
    mocked.invokeKalitlarHolati.mockResolvedValue(holatlar);
    const ozgardi = vi.fn();
    mount(<MultiKeyForm ozgardi={ozgardi} />);
    await settle();
    return ozgardi;
  }
  const rows = () => $$('[data-kalit-qator]');

  it('without keys: no rows, "Kiritilmagan" and a Save button', async () => {
    await shown(0);
    expect(rows()).toHaveLength(0);
    expect(text('[data-kalit-bor]')).toBe('Kiritilmagan');
    expect(field().placeholder).toBe('API kalitini kiriting…');
    expect(saveButton().textContent).toBe('Saqlash');
  });

  it('lists the keys with the first marked, each key\'s state, and the add field', async () => {
    await shown(3, [{ tur: 'ishlaydi', soniya: 0 }, { tur: 'limit', soniya: 61 }, { tur: 'yaroqsiz', soniya: 0 }]);
    expect(text('[data-kalit-bor]')).toBe('3 ta kalit');
    expect(must('[data-kalit-bor]').className).toBe('belgi yashil');
    expect(rows().map((r) => r.querySelector('.kalit-raqam')!.textContent)).toEqual(['1-kalit', '2-kalit', '3-kalit']);
    expect(rows()[0].textContent).toContain('birinchi ishlatiladi');
    expect(rows()[1].textContent).not.toContain('birinchi ishlatiladi');
    expect(rows()[1].querySelector('[data-kalit-holat]')!.textContent).toBe('limit: ~2 daqiqadan keyin');
    expect(rows()[2].querySelector('[data-kalit-holat]')!.textContent).toBe("qabul qilinmadi — o'tkazib yuboriladi");
    expect(field().placeholder).toBe('Yana bitta kalit…');
    expect(saveButton().textContent).toBe("Kalit qo'shish");
  });

  it('one key carries no "first" mark; a failed count reads as none', async () => {
    await shown(1);
    expect(rows()[0].textContent).not.toContain('birinchi');
    unmountAll();
    mocked.invokeKalitlarSoni.mockRejectedValue('x');
    mount(<MultiKeyForm ozgardi={() => {}} />);
    await settle();
    expect(rows()).toHaveLength(0);
  });

  it('polls the key states at once and every 15 s, starting again when the count changes', async () => {
    vi.useFakeTimers();
    await shown(1);
    // Once on showing, once more when the count arrived.
    expect(mocked.invokeKalitlarHolati).toHaveBeenCalledTimes(2);
    await act(async () => vi.advanceTimersByTime(15_000));
    expect(mocked.invokeKalitlarHolati).toHaveBeenCalledTimes(3);
    mocked.invokeKalitlarHolati.mockRejectedValue('yopiq');
    await act(async () => vi.advanceTimersByTime(15_000));
    expect(mocked.invokeKalitlarHolati).toHaveBeenCalledTimes(4);
    expect($('.xabar')).toBeNull();

    mocked.invokeKalitQosh.mockResolvedValue(2);
    typeInto(field(), 'AIza-2');
    click(saveButton());
    await settle();
    expect(mocked.invokeKalitlarHolati).toHaveBeenCalledTimes(5);
    await act(async () => vi.advanceTimersByTime(14_999));
    expect(mocked.invokeKalitlarHolati).toHaveBeenCalledTimes(5);
    await act(async () => vi.advanceTimersByTime(1));
    expect(mocked.invokeKalitlarHolati).toHaveBeenCalledTimes(6);
  });

  it('adds a key: the field empties once it is stored, the new count shows and the presence is reread', async () => {
    const ozgardi = await shown(1);
    let javob!: (n: number) => void;
    mocked.invokeKalitQosh.mockReturnValue(new Promise((r) => (javob = r)));
    typeInto(field(), ' AIza-yangi ');
    click(saveButton());
    expect(saveButton().disabled).toBe(true);
    click(saveButton());
    expect(mocked.invokeKalitQosh).toHaveBeenCalledExactlyOnceWith('gemini', 'AIza-yangi');
    await act(async () => javob(2));
    expect(field().value).toBe('');
    expect(rows()).toHaveLength(2);
    expect(text('.kalit > .xabar')).toBe('Kalit saqlandi.');
    expect(ozgardi).toHaveBeenCalledTimes(1);
  });

  it('a refused add shows the sentence and keeps the count and the typed key', async () => {
    const ozgardi = await shown(1);
    mocked.invokeKalitQosh.mockRejectedValue('Bu kalit allaqachon kiritilgan.');
    typeInto(field(), 'AIza-1');
    click(saveButton());
    await settle();
    expect(field().value).toBe('AIza-1');
    expect(saveButton().disabled).toBe(false);
    expect(rows()).toHaveLength(1);
    expect(must('.kalit > .xabar').className).toBe('xabar xato');
    expect(text('.kalit > .xabar')).toBe('Bu kalit allaqachon kiritilgan.');
    expect(ozgardi).toHaveBeenCalledTimes(1);
  });

  it('at 10 keys shows the full note instead of the field, and a delete brings the field back', async () => {
    await shown(10);
    expect($('[data-kalit-maydon]')).toBeNull();
    expect(text('[data-kalit-tola]')).toBe("10 ta kalit kiritilgan — bu eng ko'pi.");
    mocked.invokeKalitOchirN.mockResolvedValue(9);
    const ochir = rows()[4].querySelector('[data-kalit-ochir]')!;
    click(ochir);
    click(ochir);
    await settle();
    expect(mocked.invokeKalitOchirN).toHaveBeenCalledExactlyOnceWith('gemini', 4);
    expect(rows()).toHaveLength(9);
    expect($('[data-kalit-tola]')).toBeNull();
    expect(field()).not.toBeNull();
    expect(text('.kalit > .xabar')).toBe("Kalit o'chirildi.");
  });

  it('tests one key: the row shows the run, then the reply or the sentence; a change clears the results', async () => {
    await shown(2);
    let javob!: (s: string) => void;
    mocked.invokeKalitSinaN.mockReturnValueOnce(new Promise((r) => (javob = r)));
    const sina = (r: number) => rows()[r].querySelector('[data-kalit-sina]') as HTMLButtonElement;
    const natija = (r: number) => rows()[r].querySelector('[data-kalit-sinov]')!;
    click(sina(1));
    expect(mocked.invokeKalitSinaN).toHaveBeenCalledExactlyOnceWith('gemini', 1);
    expect(sina(1).disabled).toBe(true);
    expect(natija(1).textContent).toBe('Sinalmoqda…');
    expect(sina(0).disabled).toBe(false);
    await act(async () => javob('OK'));
    expect(natija(1).textContent).toBe('Ishladi. Javob: OK');
    expect(sina(1).disabled).toBe(false);

    mocked.invokeKalitSinaN.mockRejectedValueOnce('Kalit qabul qilinmadi.');
    click(sina(0));
    await settle();
    expect(natija(0).textContent).toBe('Kalit qabul qilinmadi.');
    expect(natija(0).className).toContain('xato');

    mocked.invokeKalitQosh.mockResolvedValue(3);
    typeInto(field(), 'AIza-3');
    click(saveButton());
    await settle();
    expect(rows().map((r) => r.querySelector('[data-kalit-sinov]')!.textContent)).toEqual(['', '', '']);
  });
});
