// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../../kopruk/buyruqlar';
import { $, $$, click, mount, must, settle, text, typeInto, unmountAll } from '../../ui/sinovYordami';
import { AboutPanel } from './DasturHaqida';
import type { NoticeEntry, NoticesData } from './litsenziyaRoyxati';
import * as yuklash from './litsenziyaYuklash';

vi.mock('../../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/buyruqlar')>()),
  isDesktopShell: vi.fn(() => false),
  invokeCommand: vi.fn(),
  invokeSaytOch: vi.fn(),
}));
vi.mock('./litsenziyaYuklash', () => ({ loadNotices: vi.fn() }));

const mocked = vi.mocked(buyruqlar);
const loadNotices = vi.mocked(yuklash.loadNotices);

const paket = (tur: string, nom: string, versiya: string, litsenziya: string, matnlar: string[] = [], manba = ''): NoticeEntry =>
  ({ tur, nom, versiya, litsenziya, manba, matnlar });

const notices: NoticesData = {
  izoh: "qo'lda o'zgartirmang",
  paketlar: [
    paket('boshqa', 'whisper.cpp (whisper-cli)', '', 'MIT', ['m']),
    paket('deb', 'libcurl4', '7.88.1', 'curl', ['c'], 'https://curl.se/'),
    paket('deb', 'libzip4', '1.7.3', ''),
    paket('npm', 'react', '19.3.1', 'MIT', ['m', 'n'], 'https://github.com/facebook/react'),
    paket('npm', 'summit', '1.0.0', 'ISC'),
    paket('npm', 'type-fest', '0.20.2', '(mit OR CC0-1.0)', ['m']),
    paket('shrift', 'Oswald', '', 'OFL-1.1', ['o']),
  ],
  matnlar: { c: 'curl licence', m: 'MIT License\n\nCopyright (c)', n: 'NOTICE', o: 'SIL Open Font License' },
};

beforeEach(() => {
  mocked.isDesktopShell.mockReturnValue(false);
  mocked.invokeCommand.mockResolvedValue('0.10.3');
  mocked.invokeSaytOch.mockResolvedValue(null);
  loadNotices.mockResolvedValue(notices);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const versionLine = () => text('[data-haqida-versiya]');
const toggle = () => must('[data-litsenziyalar]');
const names = () => $$('.lt-royxat .lt-nom').map((el) => el.textContent);
const countLine = '7 ta kutubxona va shrift. Nomini bosing — litsenziya matni ochiladi.';

async function opened(): Promise<void> {
  mount(<AboutPanel />);
  await settle();
  click(toggle());
  await settle();
}

describe('the brand and version line', () => {
  it('outside the desktop window reads "Brauzerda ochilgan (sinov)", asks nothing and has no update panel', async () => {
    mount(<AboutPanel />);
    await settle();
    expect(text('[data-dastur-haqida] h2')).toBe('Dastur haqida');
    expect(versionLine()).toBe('Lumivar · Brauzerda ochilgan (sinov) · https://lumivar.uz');
    expect(text('[data-haqida-versiya] strong')).toBe('Lumivar');
    expect(mocked.invokeCommand).not.toHaveBeenCalled();
    expect($('[data-yangilanish]')).toBeNull();
  });

  it('inside the desktop window asks the version once and shows the update panel', async () => {
    mocked.isDesktopShell.mockReturnValue(true);
    mount(<AboutPanel />);
    expect(versionLine()).toBe('Lumivar · Brauzerda ochilgan (sinov) · https://lumivar.uz');
    await settle();
    expect(versionLine()).toBe('Lumivar · Versiya 0.10.3 · https://lumivar.uz');
    expect(mocked.invokeCommand).toHaveBeenCalledTimes(1);
    expect(mocked.invokeCommand).toHaveBeenCalledWith('versiya');
    expect(text('[data-yangilanish-tekshir]')).toBe('Yangilanishni tekshirish');
  });

  it('keeps the browser text when the version command fails', async () => {
    mocked.isDesktopShell.mockReturnValue(true);
    mocked.invokeCommand.mockRejectedValue('yopiq');
    mount(<AboutPanel />);
    await settle();
    expect(versionLine()).toBe('Lumivar · Brauzerda ochilgan (sinov) · https://lumivar.uz');
  });
});

describe('the open-source notices', () => {
  it('are loaded on the first showing only, with the count of all entries, and the toggle reads its state', async () => {
    mount(<AboutPanel />);
    await settle();
    expect(text('[data-dastur-haqida] > .izoh')).toBe(
      'Dastur ochiq manbali kutubxonalar asosida qurilgan. Ularning mualliflik huquqi va litsenziya matnlari quyida.',
    );
    expect(toggle().textContent).toBe('Uchinchi tomon litsenziyalari');
    expect(loadNotices).not.toHaveBeenCalled();
    expect($('.lt-royxat')).toBeNull();

    click(toggle());
    await settle();
    expect(toggle().textContent).toBe('Litsenziyalarni yashirish');
    expect(text('[data-lt-soni]')).toBe(countLine);
    expect(must('[data-lt-qidiruv]').getAttribute('placeholder')).toBe("Nom yoki litsenziya bo'yicha qidirish");
    expect(must('[data-lt-qidiruv]').getAttribute('aria-label')).toBe("Nom yoki litsenziya bo'yicha qidirish");
    expect(names()).toEqual(['whisper.cpp (whisper-cli)', 'libcurl4 7.88.1', 'libzip4 1.7.3', 'react 19.3.1', 'summit 1.0.0', 'type-fest 0.20.2', 'Oswald']);
    expect($$('.lt-royxat .lt-litsenziya').map((el) => el.textContent)).toEqual(['MIT', 'curl', "noma'lum", 'MIT', 'ISC', '(mit OR CC0-1.0)', 'OFL-1.1']);
    expect($$('.lt-royxat .lt-tur').map((el) => el.textContent)).toEqual([
      'dastur bilan keladi', 'dastur yadrosi', 'dastur yadrosi', 'interfeys', 'interfeys', 'interfeys', 'shrift',
    ]);

    click(toggle());
    expect(toggle().textContent).toBe('Uchinchi tomon litsenziyalari');
    expect($('.lt-royxat')).toBeNull();
    click(toggle());
    await settle();
    expect(loadNotices).toHaveBeenCalledTimes(1);
    expect(names()).toHaveLength(7);
  });

  it('search "mit" in any case keeps the entries whose name or licence holds it; the count stays; clearing restores all', async () => {
    await opened();
    const maydon = must('[data-lt-qidiruv]') as HTMLInputElement;
    for (const soz of ['mit', '  MiT ', 'MIT']) {
      typeInto(maydon, soz);
      expect(names()).toEqual(['whisper.cpp (whisper-cli)', 'react 19.3.1', 'summit 1.0.0', 'type-fest 0.20.2']);
      expect(text('[data-lt-soni]')).toBe(countLine);
    }
    typeInto(maydon, '19.3.1');
    expect(names()).toEqual([]);
    expect(text('[data-lt-soni]')).toBe(countLine);

    typeInto(maydon, 'mit');
    click(toggle());
    click(toggle());
    await settle();
    expect((must('[data-lt-qidiruv]') as HTMLInputElement).value).toBe('mit');
    expect(names()).toHaveLength(4);

    typeInto(must('[data-lt-qidiruv]') as HTMLInputElement, '   ');
    expect(names()).toHaveLength(7);
  });

  it('an opened entry shows its source and its texts in order; one without texts names its licence', async () => {
    await opened();
    const item = (nom: string) => $$('.lt-royxat > li').find((li) => li.querySelector('.lt-nom')?.textContent === nom)!;

    const react = item('react 19.3.1');
    expect(react.querySelector('pre')).toBeNull();
    click(react.querySelector('summary')!);
    expect([...react.querySelectorAll('details > *:not(summary)')].map((el) => [el.className, el.textContent])).toEqual([
      ['izoh', 'https://github.com/facebook/react'],
      ['lt-matn', 'MIT License\n\nCopyright (c)'],
      ['lt-matn', 'NOTICE'],
    ]);

    const summit = item('summit 1.0.0');
    click(summit.querySelector('summary')!);
    expect(summit.querySelector('details > p')!.textContent).toBe("Paketda alohida litsenziya fayli yo'q, litsenziyasi: ISC.");
    expect(summit.querySelector('pre')).toBeNull();
  });

  it('a failed load shows its error with the list hidden, and the next click tries again', async () => {
    loadNotices.mockRejectedValueOnce(new TypeError('Failed to fetch dynamically imported module'));
    await opened();
    expect(text('.xabar.xato')).toBe('Failed to fetch dynamically imported module');
    expect(toggle().textContent).toBe('Uchinchi tomon litsenziyalari');
    expect($('.lt-royxat')).toBeNull();

    click(toggle());
    await settle();
    expect(loadNotices).toHaveBeenCalledTimes(2);
    expect($('.xabar.xato')).toBeNull();
    expect(names()).toHaveLength(7);
  });
});

describe('the credit line', () => {
  it('opens the makers\' site through its link id, and a failure is ignored', async () => {
    mount(<AboutPanel />);
    expect(text('[data-haqida-jamoa]')).toBe('Dastur muallifi: lumivar.uz — savol va takliflaringizni saytda qoldiring.');
    click('[data-haqida-jamoa] .matn-havola');
    expect(mocked.invokeSaytOch).toHaveBeenCalledWith('lumivar');

    mocked.invokeSaytOch.mockRejectedValue("Dastur oynasi yo'q: sayt_och bajarilmadi.");
    click('[data-haqida-jamoa] .matn-havola');
    await settle();
    expect($('[data-dastur-haqida] .xabar')).toBeNull();
  });
});
