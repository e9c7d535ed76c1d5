// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { makeClip, newProject } from '../../project/hujjat';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { click, mount, must, settle, text, unmountAll } from '../../ui/sinovYordami';
import { EksportDialog } from './EksportDialog';
import { uiText } from '../../matnlar';
import { runExport, runExportBenchmark, UnreadableSoundError } from './runExport';
import type { Benchmark, ExportProgressEvent, ExportSettings } from './turlar';

vi.mock('../../kopruk/buyruqlar/eksport', () => ({
  invokeEksportNom: vi.fn(async (papka: string, nom: string) => `${papka}/${nom}.mp4`),
  invokeEksportDisk: vi.fn(async () => 1e12),
  invokeEksportJoyTanla: vi.fn(async () => null),
}));

vi.mock('./runExport', async (asl) => ({ ...(await asl<typeof import('./runExport')>()), runExport: vi.fn(), runExportBenchmark: vi.fn() }));

interface Call {
  sozlama: ExportSettings;
  signal: AbortSignal;
  tugat: (b: Benchmark | null) => void;
  buz: (xato: Error) => void;
}

let chaqiruvlar: Call[] = [];
const olchov: Benchmark = { karta: null, cpu: 120, kartaXato: 'yoq', cpuXato: null, chizishMs: 2 };

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  chaqiruvlar = [];
  vi.mocked(runExportBenchmark).mockImplementation(
    (sozlama, signal) => new Promise((tugat, buz) => chaqiruvlar.push({ sozlama: sozlama as ExportSettings, signal: signal!, tugat, buz })),
  );
});

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

/** A project of 10 s with a line of text over its whole length. */
function withText(loyiha: ProjectDoc): ProjectDoc {
  return { ...loyiha, kliplar: [makeClip({ id: 'k1', yolakId: 'y-matn', turi: 'matn', boshlanish: 0, davomiylik: 10_000, matn: 'Salom' })] };
}

function dialog(loyiha: ProjectDoc, suvYoqilgan = false, yop: () => void = () => undefined) {
  return (
    <EksportDialog
      loyiha={{ ...withText(loyiha), suv: suvYoqilgan }}
      jami={10_000}
      resolve={() => null}
      papka="/p"
      suv={{ tur: 'matn', matn: 'Kanal', joy: 'ong-past', olcham: 0.05, korinish: 0.8 }}
      yop={yop}
      suvAlmashtir={() => undefined}
      klipNomi={(k) => k.id}
      nutqOraliqlari={async () => null}
    />
  );
}

async function wait(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
  await settle();
}

function choose(selector: string, value: string) {
  const select = must(selector) as HTMLSelectElement;
  act(() => {
    select.value = value;
    select.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

describe('the speed measurement of the export dialog', () => {
  it('is not restarted, nor lost, when the project or its watermark changes while it runs', async () => {
    const loyiha = newProject('Nom');
    const root = mount(dialog(loyiha));
    await wait(450);
    expect(chaqiruvlar).toHaveLength(1);
    expect(text('[data-eksport="vaqt"]')).toBe("Bu qurilma tezligi o'lchanmoqda…");

    act(() => root.render(dialog({ ...loyiha }, true)));
    await wait(1000);
    expect(chaqiruvlar).toHaveLength(1);
    expect(chaqiruvlar[0].signal.aborted).toBe(false);

    chaqiruvlar[0].tugat(olchov);
    await settle();
    expect(text('[data-eksport="vaqt"]')).toMatch(/^Taxminiy vaqt: ~/);
  });

  it('is aborted by a new frame size and made again when the size comes back', async () => {
    mount(dialog(newProject('Nom')));
    await wait(450);
    choose('[data-eksport="olcham"]', '720p');
    expect(chaqiruvlar[0].signal.aborted).toBe(true);
    chaqiruvlar[0].tugat(null);
    await wait(450);
    expect(chaqiruvlar.map((c) => c.sozlama.boyi)).toEqual([1080, 720]);

    choose('[data-eksport="olcham"]', '1080p');
    await wait(450);
    expect(chaqiruvlar.map((c) => c.sozlama.boyi)).toEqual([1080, 720, 1080]);
    chaqiruvlar[2].tugat(olchov);
    await settle();
    expect(text('[data-eksport="vaqt"]')).toMatch(/^Taxminiy vaqt: ~/);
  });
});

describe('a speed measurement that fails', () => {
  const logo = uiText('eksport.logoTopilmadi');

  it("says the speed could not be measured, with its cause, never as a failed export; the export still starts, and the size chosen again tries again", async () => {
    vi.mocked(runExport).mockRejectedValueOnce(new Error(logo));
    const yop = vi.fn();
    mount(dialog(newProject('Nom'), false, yop));
    await wait(450);
    act(() => chaqiruvlar[0].buz(new Error(logo)));
    await settle();
    expect(text('[data-eksport="vaqt"]')).toBe("Tezlikni oldindan o'lchab bo'lmadi — eksport baribir ishlaydi.");
    expect(text('[data-eksport="olchovSabab"]')).toBe(logo);
    expect(document.querySelector('[data-eksport="xato"]')).toBeNull();

    click('[data-eksport="boshlash"]');
    await wait(10);
    expect(runExport).toHaveBeenCalledTimes(1);
    // The export itself failed: that is worded as a failed export.
    expect(text('[data-eksport="xato"]')).toBe(`Eksport bo'lmadi: ${logo}`);
    await wait(450);
    act(() => chaqiruvlar[1].buz(new Error(logo)));
    await settle();
    expect(text('[data-eksport="vaqt"]')).toBe("Tezlikni oldindan o'lchab bo'lmadi — eksport baribir ishlaydi.");

    choose('[data-eksport="olcham"]', '720p');
    await wait(450);
    expect(text('[data-eksport="vaqt"]')).toBe("Bu qurilma tezligi o'lchanmoqda…");
    choose('[data-eksport="olcham"]', '1080p');
    await wait(450);
    expect(chaqiruvlar.map((c) => c.sozlama.boyi)).toEqual([1080, 1080, 720, 1080]);
    chaqiruvlar[3].tugat(olchov);
    await settle();
    expect(text('[data-eksport="vaqt"]')).toMatch(/^Taxminiy vaqt: ~/);

    click('.ek-amallar .tugma:not([data-eksport])');
    expect(yop).toHaveBeenCalledTimes(1);
  });
});

describe('the cause line of a failed speed measurement', () => {
  it('goes when the watermark that failed is switched off, and the size and rate are measured without it', async () => {
    const logo = uiText('eksport.logoTopilmadi');
    const loyiha = newProject('Nom');
    const root = mount(dialog(loyiha, true));
    await wait(450);
    expect(chaqiruvlar[0].sozlama.suv).not.toBeNull();
    act(() => chaqiruvlar[0].buz(new Error(logo)));
    await settle();
    expect(text('[data-eksport="olchovSabab"]')).toBe(logo);

    act(() => root.render(dialog(loyiha, false)));
    await settle();
    expect(document.querySelector('[data-eksport="olchovSabab"]')).toBeNull();
    expect(text('[data-eksport="vaqt"]')).toBe("Bu qurilma tezligi o'lchanmoqda…");
    await wait(450);
    expect(chaqiruvlar).toHaveLength(2);
    expect(chaqiruvlar[1].sozlama.suv).toBeNull();
    chaqiruvlar[1].tugat(olchov);
    await settle();
    expect(text('[data-eksport="vaqt"]')).toMatch(/^Taxminiy vaqt: ~/);
    expect(document.querySelector('[data-eksport="olchovSabab"]')).toBeNull();
  });
});

describe('the remaining time of a running export', () => {
  it('counts from the start of the encoding pass, anew after a switch of path', async () => {
    let hodisa: (x: ExportProgressEvent) => void = () => undefined;
    vi.mocked(runExport).mockImplementation((_maqsad, _s, h) => {
      hodisa = h;
      return new Promise(() => undefined);
    });
    mount(dialog(newProject('Nom')));
    await settle();
    click('[data-eksport="boshlash"]');
    await settle();
    const yubor = async (x: ExportProgressEvent, keyin: number) => {
      act(() => hodisa(x));
      await wait(keyin);
    };
    // Preparation and the speed test take 5 s before the first frame.
    await yubor({ tur: 'bosqich', bosqich: 'sinov' }, 5000);
    await yubor({ tur: 'bosqich', bosqich: 'kodlash', yol: 'karta' }, 2000);
    await yubor({ tur: 'jarayon', kadr: 100, jami: 300 }, 0);
    expect(document.body.textContent).toContain('Qoldi: 0:04');

    await yubor({ tur: 'almashdi', yol: 'cpu', sabab: 'xato' }, 1000);
    await yubor({ tur: 'bosqich', bosqich: 'kodlash', yol: 'cpu' }, 3000);
    await yubor({ tur: 'jarayon', kadr: 150, jami: 300 }, 0);
    expect(document.body.textContent).toContain('Qoldi: 0:03');
  });
});

describe('closing and starting', () => {
  const escape = () => act(() => void document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));

  it('Escape closes the choices but not a running export, whose start aborts the measurement under way', async () => {
    vi.mocked(runExport).mockImplementation(() => new Promise(() => undefined));
    const yop = vi.fn();
    mount(dialog(newProject('Nom'), false, yop));
    await wait(450);
    expect(chaqiruvlar).toHaveLength(1);
    escape();
    expect(yop).toHaveBeenCalledTimes(1);

    click('[data-eksport="boshlash"]');
    await settle();
    expect(must('[data-eksport="holat"]')).toBeTruthy();
    expect(chaqiruvlar[0].signal.aborted).toBe(true);
    escape();
    expect(yop).toHaveBeenCalledTimes(1);
    await wait(1000);
    expect(chaqiruvlar).toHaveLength(1);
  });
});

describe('after an export ended', () => {
  it("keeps the export's own speed test as the estimate instead of measuring again", async () => {
    let hodisa: (x: ExportProgressEvent) => void = () => undefined;
    let tugat: (x: unknown) => void = () => undefined;
    vi.mocked(runExport).mockImplementation((_maqsad, _s, h) => {
      hodisa = h;
      return new Promise((_, rad) => (tugat = rad));
    });
    mount(dialog(newProject('Nom')));
    await wait(450);
    click('[data-eksport="boshlash"]');
    await settle();
    expect(chaqiruvlar[0].signal.aborted).toBe(true);
    act(() => hodisa({ tur: 'bosqich', bosqich: 'sinov' }));
    act(() => hodisa({ tur: 'sinov', ...olchov }));
    await act(async () => tugat(new Error('Encoding error.')));
    await wait(1000);
    expect(text('[data-eksport="vaqt"]')).toMatch(/^Taxminiy vaqt: ~/);
    expect(chaqiruvlar).toHaveLength(1);
  });

  it('names a sound of more than two channels as such', async () => {
    for (const [kanallarKop, matn] of [
      [true, "Eksport bo'lmadi: k1 faylining ovozi ikkitadan ko'p kanalli (masalan, 5.1). Bunday ovozni bu oynada o'qib bo'lmaydi."],
      [false, "Eksport bo'lmadi: k1 faylining ovozini o'qib bo'lmadi (fayl buzuq yoki formati qo'llanmaydi)."],
    ] as const) {
      vi.mocked(runExport).mockRejectedValueOnce(new UnreadableSoundError('k1', kanallarKop));
      mount(dialog(newProject('Nom')));
      await settle();
      click('[data-eksport="boshlash"]');
      await wait(10);
      expect(text('[data-eksport="xato"]')).toBe(matn);
      unmountAll();
    }
  });
});

describe('a project with nothing to export', () => {
  const tovush = makeClip({ id: 'k2', yolakId: 'y-ovoz', turi: 'ovoz', boshlanish: 0, davomiylik: 3000, manba: { tur: 'fayl', yol: '/p/ovoz.wav' } });
  const jim = { ...tovush, id: 'k3', balandlik: 0 };
  const mountFor = (kliplar: Clip[], jami: number) =>
    mount(
      <EksportDialog
        loyiha={newProject('Nom', { kliplar })}
        jami={jami}
        resolve={(k) => (k.manba?.tur === 'fayl' ? { turi: 'ovoz', yol: k.manba.yol } : null)}
        papka="/p"
        suv={null}
        yop={() => undefined}
        suvAlmashtir={() => undefined}
        klipNomi={(k) => k.id}
        nutqOraliqlari={async () => null}
      />,
    );
  it.each([
    ['a new project, length 0', [], 0],
    ['clips that neither draw nor sound: an empty text and a muted voice', [makeClip({ id: 'k1', yolakId: 'y-matn', turi: 'matn', boshlanish: 0, davomiylik: 3000 }), jim], 3000],
    ['a voice but no length', [tovush], 0],
  ] as const)('is refused in words and starts nothing: %s', async (_, kliplar, jami) => {
    vi.mocked(runExport).mockClear();
    mountFor([...kliplar], jami);
    await settle();
    expect(text('[data-eksport="bosh"]')).toBe(uiText('eksport.boshLoyiha'));
    expect((must('[data-eksport="boshlash"]') as HTMLButtonElement).disabled).toBe(true);
    await wait(450);
    expect(chaqiruvlar).toHaveLength(0);
    expect(document.querySelector('[data-eksport="vaqt"]')).toBeNull();
    click('[data-eksport="boshlash"]');
    await wait(10);
    expect(runExport).not.toHaveBeenCalled();
    expect(document.querySelector('[data-eksport="holat"]')).toBeNull();
  });

  it('is exported once a voice that sounds is on it', async () => {
    vi.mocked(runExport).mockImplementation(() => new Promise(() => undefined));
    // Sound files are served only inside the program's window, under its address's key.
    const belgi = Object.assign(document.createElement('meta'), { name: 'lumivar-oyna', content: 'asosiy' });
    document.head.append(belgi);
    const manzil = location.pathname;
    history.replaceState(null, '', '/kalit/');
    onTestFinished(() => {
      belgi.remove();
      history.replaceState(null, '', manzil);
    });
    mountFor([tovush], 3000);
    await settle();
    expect(document.querySelector('[data-eksport="bosh"]')).toBeNull();
    click('[data-eksport="boshlash"]');
    await settle();
    expect(runExport).toHaveBeenCalledTimes(1);
  });
});
