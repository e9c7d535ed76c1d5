// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../../kopruk/buyruqlar';
import { AppShell } from './AppShell';
import { loadedAhead } from '../../ui/kechikkanEkran';
import { $, $$, click, mount, must, settle, text, unmountAll } from '../../ui/sinovYordami';

vi.mock('../../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/buyruqlar')>()),
  isDesktopShell: vi.fn(() => false),
  invokeSonggilarOqi: vi.fn(() => Promise.resolve(null)),
  invokeYangilanishTekshir: vi.fn(() => Promise.resolve(null)),
  invokeKalitHolati: vi.fn(() => Promise.reject('yopiq')),
  onKeySwitched: vi.fn(() => Promise.resolve(() => {})),
}));

const mocked = vi.mocked(buyruqlar);

beforeEach(() => {
  localStorage.clear();
  mocked.isDesktopShell.mockReturnValue(false);
  mocked.invokeSonggilarOqi.mockResolvedValue(null);
  mocked.invokeYangilanishTekshir.mockResolvedValue(null);
  mocked.onKeySwitched.mockResolvedValue(() => {});
});

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
  vi.clearAllMocks();
});

async function start(): Promise<void> {
  mount(<AppShell />);
  await act(() => loadedAhead());
  await settle();
}

const navIds = () => $$('[data-nav]').map((b) => b.dataset.nav);
const current = () => must('.nav.faol').dataset.nav;

describe('the first start', () => {
  it('without recent projects opens the tour in the simple mode; closing it is remembered', async () => {
    await start();
    expect(must('[data-tanishuv]').dataset.tanishuv).toBe('salom');
    expect($('[data-tn-orqaga]')).toBeNull();
    expect(localStorage.getItem('zentovira:rejim')).toBe('oddiy');
    expect(navIds()).toEqual(['loyihalar', 'mavzular', 'qahramonlar', 'ovozlar', 'kanallar', 'sozlamalar']);

    click('[data-tn-otkaz]');
    expect($('[data-tanishuv]')).toBeNull();
    expect(localStorage.getItem('zentovira:tanishuv-korildi')).toBe('1');

    unmountAll();
    await start();
    expect($('[data-tanishuv]')).toBeNull();
    // The first start loads every screen's code ahead, which alone takes long on a loaded machine.
  }, 180_000);

  it('draws no navigation of a guessed mode before the first-run decision; a stored mode is drawn at once', async () => {
    let recent: (v: unknown) => void = () => {};
    mocked.invokeSonggilarOqi.mockReturnValue(new Promise((r) => (recent = r)));
    mount(<AppShell />);
    await settle();
    expect(navIds()).toEqual([]);
    expect($('[data-tanishuv]')).toBeNull();
    await act(async () => recent(null));
    await settle();
    expect(navIds()).toEqual(['loyihalar', 'mavzular', 'qahramonlar', 'ovozlar', 'kanallar', 'sozlamalar']);
    expect($('[data-tanishuv]')).not.toBeNull();

    unmountAll();
    mocked.invokeSonggilarOqi.mockReturnValue(new Promise(() => {}));
    localStorage.setItem('zentovira:rejim', 'oddiy');
    mount(<AppShell />);
    await settle();
    expect(navIds()).toEqual(['loyihalar', 'mavzular', 'qahramonlar', 'ovozlar', 'kanallar', 'sozlamalar']);
  });

  it.each<[string, () => void, string | null, string]>([
    ['recent projects and no stored mode: the complete mode', () => mocked.invokeSonggilarOqi.mockResolvedValue({ versiya: 1, loyihalar: [{ yol: '/a' }] }), null, 'toliq'],
    ['recent projects and a stored simple mode: it stays simple', () => mocked.invokeSonggilarOqi.mockResolvedValue({ versiya: 1, loyihalar: [{ yol: '/a' }] }), 'oddiy', 'oddiy'],
    ['an unreadable recent list counts as one project', () => mocked.invokeSonggilarOqi.mockRejectedValue('buzilgan'), null, 'toliq'],
  ])('%s, and no tour', async (_nom, tayyorla, saqlangan, rejim) => {
    tayyorla();
    if (saqlangan !== null) localStorage.setItem('zentovira:rejim', saqlangan);
    await start();
    expect($('[data-tanishuv]')).toBeNull();
    expect(localStorage.getItem('zentovira:rejim')).toBe(rejim);
  });

  it('the tour\'s last button closes it, marks it seen and goes to the home page', async () => {
    await start();
    click('[data-nav="loyihalar"]');
    for (let i = 0; i < 4; i += 1) click('[data-tn-keyingi]');
    click('[data-tn-boshla]');
    await settle();
    expect($('[data-tanishuv]')).toBeNull();
    expect(localStorage.getItem('zentovira:tanishuv-korildi')).toBe('1');
    expect(current()).toBe('loyihalar');
  });
});

describe('navigation', () => {
  beforeEach(() => {
    localStorage.setItem('zentovira:tanishuv-korildi', '1');
    localStorage.setItem('zentovira:rejim', 'toliq');
  });

  it('opens every section from the side panel, with its heading, and closes the home page while away', async () => {
    await start();
    expect(must('[data-ilova="lumivar"]').className).toBe('ilova');
    expect(current()).toBe('loyihalar');
    expect($('[data-bosh-sahifa]')).not.toBeNull();

    const sarlavhalar: Record<string, string> = {};
    for (const id of ['mavzular', 'qahramonlar', 'ovozlar', 'kanallar', 'shablonlar', 'uslublar', 'sozlamalar']) {
      click(`[data-nav="${id}"]`);
      expect(current()).toBe(id);
      expect(must(`[data-nav="${id}"]`).getAttribute('aria-current')).toBe('page');
      expect($('[data-bosh-sahifa]')).toBeNull();
      sarlavhalar[id] = text(`[data-bolim="${id}"] h1`);
    }
    expect(sarlavhalar).toEqual({
      mavzular: 'Mavzular',
      qahramonlar: 'Qahramonlar',
      ovozlar: 'Ovozlar',
      kanallar: 'Kanallar',
      shablonlar: 'Shablonlar',
      uslublar: 'Uslublar',
      sozlamalar: 'Sozlamalar',
    });
    click('[data-nav="loyihalar"]');
    expect($('[data-bosh-sahifa]')).not.toBeNull();
    expect($('[data-bolim]')).toBeNull();
  });

  it('a template card starts a new project with that template on the home page', async () => {
    await start();
    click('[data-nav="shablonlar"]');
    await settle();
    const karta = $$('[data-shablon]')[1];
    // The card's cover is its genre's: colours and the default figure's picture.
    const muqova = must(`[data-shablon="${karta.dataset.shablon}"] [data-shablon-muqova]`);
    expect(muqova.getAttribute('style')).toContain('linear-gradient(135deg, #');
    expect(muqova.querySelector('img.sh-muqova-rasm')).not.toBeNull();
    click(karta.querySelector<HTMLElement>('[data-shablon-yarat]')!);
    await settle();
    expect(current()).toBe('loyihalar');
    expect((must('[data-yangi-forma] select[name="shablon"]') as HTMLSelectElement).value).toBe(karta.dataset.shablon);
  });

  it('opens each section at its top, whatever the previous one was scrolled to', async () => {
    await start();
    const asosiy = must('main.asosiy');
    click('[data-nav="sozlamalar"]');
    asosiy.scrollTop = 900;
    expect(asosiy.scrollTop).toBe(900);
    click('[data-nav="loyihalar"]');
    expect(asosiy.scrollTop).toBe(0);
  });

  it('groups the complete mode under "Montaj" and "Boshqaruv" titles', async () => {
    await start();
    expect($$('.nav-sarlavha').map((h) => h.textContent)).toEqual(['Montaj', 'Boshqaruv']);
    expect($('[data-nav-kengaytirilgan]')).toBeNull();
    expect(navIds()).toEqual(['loyihalar', 'mavzular', 'qahramonlar', 'ovozlar', 'kanallar', 'shablonlar', 'uslublar', 'sozlamalar']);
  });

  it('in the simple mode keeps "Kengaytirilgan" open and unfoldable while it holds the current section', async () => {
    localStorage.setItem('zentovira:rejim', 'oddiy');
    await start();
    const sarlavha = must('[data-nav-kengaytirilgan]');
    expect(sarlavha.textContent).toBe('Kengaytirilgan');
    expect(sarlavha.getAttribute('aria-expanded')).toBe('false');
    expect($('[data-nav="shablonlar"]')).toBeNull();

    click(sarlavha);
    click('[data-nav="shablonlar"]');
    const ochiq = must('[data-nav-kengaytirilgan]') as HTMLButtonElement;
    expect(ochiq.disabled).toBe(true);
    expect(ochiq.className).toBe('nav nav-yigiq ochiq');
    click(ochiq);
    expect($('[data-nav="uslublar"]')).not.toBeNull();

    // Unfolded by the user, it stays open after leaving; folded again, the group hides its sections.
    click('[data-nav="loyihalar"]');
    expect($('[data-nav="uslublar"]')).not.toBeNull();
    click('[data-nav-kengaytirilgan]');
    expect($('[data-nav="uslublar"]')).toBeNull();
  });

  it('the bottom bar switches sections; its more button opens the side panel and is active for the other sections', async () => {
    await start();
    const faollar = () => $$('.pm-tugma.faol').map((b) => b.dataset.pastki);
    expect(must('[data-pastki-menyu]').getAttribute('aria-label')).toBe("Asosiy bo'limlar");
    expect($$('[data-pastki]').map((b) => b.textContent)).toEqual(['Bosh sahifa', 'Mavzular', 'Qahramonlar', 'Ovozlar', "Ko'proq"]);

    click('[data-pastki="ovozlar"]');
    expect(faollar()).toEqual(['ovozlar']);
    expect($('[data-bolim="ovozlar"]')).not.toBeNull();

    click('[data-pastki="koproq"]');
    expect(must('aside').className).toBe('yon ochiq');
    expect(faollar()).toEqual(['koproq']);
    expect(must('[data-pastki="koproq"]').getAttribute('aria-expanded')).toBe('true');
    expect($('[data-yon-fon]')).not.toBeNull();

    click('[data-nav="sozlamalar"]');
    expect(must('aside').className).toBe('yon');
    expect($('[data-yon-fon]')).toBeNull();
    expect(faollar()).toEqual(['koproq']);

    click('[data-yon-yigish]');
    click('[data-yon-fon]');
    expect(must('aside').className).toBe('yon');
  });
});

describe('interface preferences on the settings page', () => {
  beforeEach(() => localStorage.setItem('zentovira:tanishuv-korildi', '1'));

  it('a chosen mode is stored and regroups the side panel at once', async () => {
    localStorage.setItem('zentovira:rejim', 'toliq');
    await start();
    click('[data-nav="sozlamalar"]');
    expect(must('[data-rejim="toliq"]').getAttribute('aria-checked')).toBe('true');
    expect(text('[data-rejim-tanlov]')).toBe("OddiyTo'liq");

    click('[data-rejim="oddiy"]');
    expect(localStorage.getItem('zentovira:rejim')).toBe('oddiy');
    expect(must('[data-rejim="oddiy"]').className).toBe('faol');
    expect(text('[data-bolim="sozlamalar"] section:nth-of-type(2) .izoh')).toBe(
      "Yon panel soddaroq: Shablonlar va Uslublar «Kengaytirilgan» guruhida turadi.",
    );
    expect($('[data-nav-kengaytirilgan]')).not.toBeNull();
  });

  it('a chosen theme is applied and stored; an unknown stored theme shows the dark one chosen', async () => {
    localStorage.setItem('zentovira:mavzu', 'kok');
    vi.stubGlobal('requestAnimationFrame', (f: FrameRequestCallback) => setTimeout(() => f(0), 0));
    await start();
    click('[data-nav="sozlamalar"]');
    expect(must('[data-mavzu-tanlov] [aria-checked="true"]').textContent).toBe("Qorong'i");

    click('[data-mavzu-tanlov] [data-mavzu="yorug"]');
    expect(document.documentElement.getAttribute('data-mavzu')).toBe('yorug');
    expect(localStorage.getItem('zentovira:mavzu')).toBe('yorug');
    expect(must('[data-mavzu-tanlov] .faol').textContent).toBe("Yorug'");
    vi.unstubAllGlobals();
  });

  it('the settings cards end with the About card', async () => {
    await start();
    click('[data-nav="sozlamalar"]');
    const kartalar = $$('[data-bolim="sozlamalar"] > section.karta');
    expect(kartalar.map((k) => k.querySelector('h2')?.textContent)).toEqual(["Ko'rinish", 'Dastur rejimi', 'API kalitlari', 'Dastur haqida']);
    expect(kartalar.at(-1)?.hasAttribute('data-dastur-haqida')).toBe(true);
  });

  it('"Tanishuvni qayta ko\'rish" shows the tour again although it was seen', async () => {
    await start();
    click('[data-nav="sozlamalar"]');
    click('[data-tanishuv-och]');
    expect(must('[data-tanishuv]').dataset.tanishuv).toBe('salom');
  });
});

describe('start-up duties', () => {
  beforeEach(() => {
    localStorage.setItem('zentovira:tanishuv-korildi', '1');
    localStorage.setItem('zentovira:rejim', 'toliq');
  });

  it('shows each key switch for 8 seconds after the latest event', async () => {
    vi.useFakeTimers();
    mocked.isDesktopShell.mockReturnValue(true);
    let chaqir!: (n: number) => void;
    mocked.onKeySwitched.mockImplementation(async (f) => {
      chaqir = f;
      return () => {};
    });
    await start();
    act(() => chaqir(2));
    expect(text('[data-kalit-otdi]')).toBe("Gemini: limit tugadi, 2-kalitga o'tildi");
    expect(must('[data-kalit-otdi]').getAttribute('role')).toBe('status');
    await act(async () => vi.advanceTimersByTime(5000));
    act(() => chaqir(3));
    expect(text('[data-kalit-otdi]')).toBe("Gemini: limit tugadi, 3-kalitga o'tildi");
    act(() => vi.advanceTimersByTime(7999));
    expect($('[data-kalit-otdi]')).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect($('[data-kalit-otdi]')).toBeNull();
  });

  it('releases the key-switch subscription on unmount, also when it completes only afterwards', async () => {
    let tugat!: (bekor: () => void) => void;
    const bekor = vi.fn();
    mocked.onKeySwitched.mockReturnValue(new Promise((r) => (tugat = r)));
    mount(<AppShell />);
    unmountAll();
    await act(async () => tugat(bekor));
    expect(bekor).toHaveBeenCalledTimes(1);
  });

  it('checks for an update 5 seconds after start inside the desktop window and leads to the settings', async () => {
    vi.useFakeTimers();
    mocked.isDesktopShell.mockReturnValue(true);
    mocked.invokeYangilanishTekshir.mockResolvedValue({ versiya: '0.11.0', joriy: '0.10.3', izoh: null, sana: null });
    await start();
    act(() => vi.advanceTimersByTime(4999));
    expect(mocked.invokeYangilanishTekshir).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    await settle();
    expect(mocked.invokeYangilanishTekshir).toHaveBeenCalledTimes(1);
    expect(text('[data-yangi-versiya]')).toBe('Yangi versiya 0.11.0 — yangilash');
    expect(must('.tepa-nuqta')).not.toBeNull();
    click('[data-yangi-versiya]');
    expect(current()).toBe('sozlamalar');
  });

  it('skips the update check in a plain browser, and a failed check shows nothing', async () => {
    vi.useFakeTimers();
    await start();
    act(() => vi.advanceTimersByTime(10_000));
    expect(mocked.invokeYangilanishTekshir).not.toHaveBeenCalled();

    unmountAll();
    mocked.isDesktopShell.mockReturnValue(true);
    mocked.invokeYangilanishTekshir.mockRejectedValue('internet yo\'q');
    await start();
    act(() => vi.advanceTimersByTime(5000));
    await settle();
    expect($('[data-yangi-versiya]')).toBeNull();
  });
});
