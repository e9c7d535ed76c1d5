// @vitest-environment happy-dom
import { act, useState, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as sahifa from '../kopruk/buyruqlar';
import * as formatlar from '../kopruk/buyruqlar/formatlar';
import * as loyiha from '../kopruk/buyruqlar/loyiha';
import * as rasmlar from '../kopruk/buyruqlar/rasmlar';
import { mount, text, unmountAll } from '../ui/sinovYordami';
import { ManualVoicePanel } from './ManualVoicePanel';
import { newSizeDoc } from './olcham/hujjat';
import { sizeNarrationPieces } from './olcham/montaj';
import type { VoiceMatch } from './ovozPapka';

vi.mock('../kopruk/buyruqlar', async (asl) => ({ ...(await asl<typeof import('../kopruk/buyruqlar')>()), isDesktopShell: vi.fn(() => true) }));
vi.mock('../kopruk/buyruqlar/formatlar', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar/formatlar')>()),
  invokeQuizOvozPapka: vi.fn(),
  invokeQuizOvozQoy: vi.fn(),
}));
vi.mock('../kopruk/buyruqlar/loyiha', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar/loyiha')>()),
  invokeAqlliOqi: vi.fn(),
}));
vi.mock('../kopruk/buyruqlar/rasmlar', async (asl) => ({ ...(await asl<typeof import('../kopruk/buyruqlar/rasmlar')>()), invokeYuklamalarOvoz: vi.fn() }));
vi.mock('../kopruk/buyruqlar/yadro', async (asl) => ({ ...(await asl<typeof import('../kopruk/buyruqlar/yadro')>()), invokeMediaRuxsat: vi.fn(async () => null) }));
vi.mock('../ui/nusxa', () => ({ copyText: vi.fn(async () => {}) }));

const papka = '/loyihalar/Hayvonlar';
const voiceFolder = `${papka}/ovoz/olcham`;
/** The voice folder as the back end keeps it: stored names, sorted. */
let stored: string[];

beforeEach(() => {
  stored = [];
  vi.mocked(sahifa.isDesktopShell).mockReturnValue(true);
  vi.mocked(loyiha.invokeAqlliOqi).mockResolvedValue(null);
  vi.mocked(formatlar.invokeQuizOvozPapka).mockImplementation(async () => ({ papka: voiceFolder, fayllar: [...stored].sort() }));
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
  vi.useRealTimers();
});

/** Like the size studio: the pieces are built from the document on every render, and the match is kept in its state. */
function Studio(): ReactElement {
  const [doc] = useState(() => newSizeDoc({ mavzu: 'Chumolidan jirafagacha', tur: 'hayvon', til: 'uz' }));
  const [, setHolat] = useState<{ m: VoiceMatch; papka: string } | null>(null);
  return (
    <ManualVoicePanel papka={papka} bolaklar={sizeNarrationPieces(doc)} joy="olcham" sarlavha="Matnlar" izoh="" holatga={(m, f) => setHolat({ m, papka: f })} />
  );
}

const wait = (ms: number) => act(() => new Promise<void>((r) => setTimeout(r, ms)));

describe('ManualVoicePanel', () => {
  it('a caller that rebuilds equal pieces on every render does not reload the folder again and again', async () => {
    mount(<Studio />);
    await wait(1500);
    // The first load writes the texts file; nothing after it asks again.
    expect(vi.mocked(formatlar.invokeQuizOvozPapka).mock.calls.length).toBeLessThanOrEqual(2);
    expect(vi.mocked(loyiha.invokeAqlliOqi).mock.calls.length).toBe(1);
  });

  describe('the Downloads watch', () => {
    const pieces = [
      { id: 'intro', matn: 'Chumolidan jirafagacha' },
      { id: 'O01', matn: 'Chumoli. Bo\u2019yi \u2014 5 mm.' },
      { id: 'outro', matn: 'Obuna bo\u2019ling!' },
    ];
    const download = (nom: string, vaqt: number) => ({ yol: `/home/u/Downloads/${nom}`, nom, hajm: 4096, vaqt });

    /** Mounts the panel, waits for its first listing and turns the watch on with fake timers. */
    async function watching(): Promise<number> {
      vi.useFakeTimers({ shouldAdvanceTime: false, toFake: ['setInterval', 'clearInterval', 'Date'] });
      mount(<ManualVoicePanel papka={papka} bolaklar={pieces} joy="olcham" sarlavha="Matnlar" izoh="" holatga={() => {}} />);
      await act(async () => {
        for (let i = 0; i < 20; i += 1) await Promise.resolve();
      });
      const box = document.querySelector<HTMLInputElement>('[data-kuzat]')!;
      act(() => box.click());
      return Date.now();
    }
    const tick = () => act(async () => {
      await vi.advanceTimersByTimeAsync(1500);
    });

    it('takes one file at a time, so two close downloads go to two pieces', async () => {
      const start = await watching();
      const files = [download('ovoz1.wav', start + 100), download('ovoz2.wav', start + 200)];
      vi.mocked(rasmlar.invokeYuklamalarOvoz).mockResolvedValue(files);
      let release: () => void = () => {};
      vi.mocked(formatlar.invokeQuizOvozQoy).mockImplementation(async (_p, _manba, nom) => {
        // The first store is slow: it ends only when the test lets it.
        if (stored.length === 0) await new Promise<void>((r) => (release = r));
        stored.push(nom);
        return nom;
      });
      await tick(); // sizes seen
      await tick(); // the older file settles and is being stored
      await tick();
      await tick();
      await act(async () => release());
      await tick();
      await tick();
      expect(vi.mocked(formatlar.invokeQuizOvozQoy).mock.calls.map((c) => c[2])).toEqual(['intro.wav', 'O01.wav']);
    });

    it('a Downloads scan that fails is shown and ends the watch', async () => {
      await watching();
      vi.mocked(rasmlar.invokeYuklamalarOvoz).mockRejectedValue("Yuklamalar papkasini o'qib bo'lmadi: ruxsat yo'q");
      await tick();
      expect(text('[data-ovoz-xabar]')).toBe("Yuklamalar papkasini o'qib bo'lmadi: ruxsat yo'q");
      expect(document.querySelector<HTMLInputElement>('[data-kuzat]')!.checked).toBe(false);
      const scans = vi.mocked(rasmlar.invokeYuklamalarOvoz).mock.calls.length;
      await tick();
      await tick();
      expect(vi.mocked(rasmlar.invokeYuklamalarOvoz).mock.calls.length).toBe(scans);
    });

    it('a file that cannot be stored is shown and the watch goes on with the next one', async () => {
      const start = await watching();
      vi.mocked(rasmlar.invokeYuklamalarOvoz).mockResolvedValue([download('ovoz1.wav', start + 100), download('ovoz2.wav', start + 200)]);
      vi.mocked(formatlar.invokeQuizOvozQoy).mockRejectedValueOnce("Faylni nusxalab bo'lmadi: disk to'la");
      vi.mocked(formatlar.invokeQuizOvozQoy).mockImplementation(async (_p, _m, nom) => {
        stored.push(nom);
        return nom;
      });
      await tick(); // sizes seen
      await tick(); // the older file fails to be stored
      expect(text('[data-ovoz-xabar]')).toContain("Faylni nusxalab bo'lmadi");
      expect(document.querySelector<HTMLInputElement>('[data-kuzat]')!.checked).toBe(true);
      await tick();
      expect(vi.mocked(formatlar.invokeQuizOvozQoy).mock.calls.map((c) => [c[1], c[2]])).toEqual([
        ['/home/u/Downloads/ovoz1.wav', 'intro.wav'],
        ['/home/u/Downloads/ovoz2.wav', 'intro.wav'],
      ]);
    });
  });
});
