// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { makeClip, newProject, type ProjectDoc } from '../project';
import { $, $$, click, mount, must, press, settle, text, unmountAll } from '../ui/sinovYordami';
import { RasmNavbatiDialog } from './RasmNavbatiDialog';

vi.mock('../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar')>()),
  invokePapkaHolati: vi.fn(),
  invokeAqlliOqi: vi.fn(),
  invokeAiSozlamaOqi: vi.fn(),
  invokeRasmYarat: vi.fn(),
  invokeAiYoz: vi.fn(),
  invokeAiBekor: vi.fn(),
}));
const mocked = vi.mocked(buyruqlar);

const papka = '/loyihalar/Qizil eshik';
const scene = (id: string, matn: string) => ({ id, bob: 'Kirish', tur: 'still' as const, davomiylik: 4000, caption: '', harakat: '', sfx: [], fayl: `rasm/${id}.png`, matn });
const loyiha: ProjectDoc = { ...newProject('Qizil eshik'), sahnalar: [scene('S001', 'Eshik ochildi.'), scene('S002', 'Dala yashil.'), scene('S003', 'Osmon moviy.')] };
// The prompt-queue file as the script screen writes it; S001 was drawn before.
const promptlar = '#TIZMOR 1\n\n[S001]\nSCENE: a red door\n\n[S002]\nSCENE: a green field\n\n[S003]\nSCENE: a blue sky\n';
let rasm: string[];

beforeEach(() => {
  rasm = ['S001.png'];
  mocked.invokePapkaHolati.mockImplementation(async () => ({ bor: true, loyihaBor: true, promptlar, rasm: [...rasm], video: [], ovoz: [], eksport: [], prevyu: [] }));
  mocked.invokeAqlliOqi.mockResolvedValue(null);
  mocked.invokeAiSozlamaOqi.mockResolvedValue({ ...buyruqlar.defaultAiSettings, rasmModel: 'gemini-nano-banana-2.1', rasmOlcham: '1K' });
  // The back end saves each picture as the scene's next free name.
  mocked.invokeRasmYarat.mockImplementation(async (_p, sahna) => {
    const nom = rasm.some((n) => n.startsWith(`${sahna}.`)) ? `${sahna}-2.png` : `${sahna}.png`;
    rasm.push(nom);
    return `${papka}/rasm/${nom}`;
  });
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const settleLong = () => act(async () => {
  for (let i = 0; i < 40; i += 1) await Promise.resolve();
});

function open(yop = vi.fn()) {
  mount(<RasmNavbatiDialog papka={papka} loyiha={loyiha} tahrir={() => {}} yangila={() => {}} yop={yop} />);
  return yop;
}

describe('the in-app image queue', () => {
  it('after a run the drawn scenes are neither listed, priced nor drawn again when only-missing is switched off and on', async () => {
    open();
    await settleLong();
    click(must('[data-tekshir]'));
    expect(text('[data-boshla]')).toBe('2 ta rasmni chizish');
    click(must('[data-boshla]'));
    await settleLong();
    expect($$('[data-holat="tayyor"]').map((r) => r.dataset.qator)).toEqual(['S002', 'S003']);

    click(must('[data-faqat-rasmsiz]'));
    click(must('[data-faqat-rasmsiz]'));
    expect($$('[data-holat="kutmoqda"]')).toEqual([]);
    expect(text('[data-narx]')).toBe("Chiziladigan sahna yo'q.");
    expect($('[data-boshla]')).toBeNull();
    expect(mocked.invokeRasmYarat.mock.calls.map((c) => c[1])).toEqual(['S002', 'S003']);
  });

  it('tells its caller which picture of how many is being drawn, and when the drawing ends', async () => {
    const jarayon = vi.fn();
    mount(<RasmNavbatiDialog papka={papka} loyiha={loyiha} tahrir={() => {}} yangila={() => {}} yop={() => {}} jarayon={jarayon} />);
    await settleLong();
    click(must('[data-tekshir]'));
    click(must('[data-boshla]'));
    await settleLong();
    const holatlar = jarayon.mock.calls.map((c) => c[0]);
    expect(holatlar.filter((h) => h !== null)[0]).toEqual({ n: 1, jami: 2 });
    expect(holatlar.every((h) => h === null || (h.n >= 1 && h.n <= h.jami))).toBe(true);
    expect(holatlar.at(-1)).toBeNull();
  });

  it('with every scene drawn it says how to go on and closes with a button or Escape', async () => {
    rasm = ['S001.png', 'S002.png', 'S003.png'];
    const yop = open();
    await settleLong();
    expect($('[data-davom-izoh]')).not.toBeNull();
    click(must('[data-navbat-yop]'));
    expect(yop).toHaveBeenCalledTimes(1);
    press('Escape');
    expect(yop).toHaveBeenCalledTimes(2);
    await settle();
  });

  // The scene clips as the assembly lays them (one picture clip per scene, back to back on the main
  // track); while S002 and S003 are drawn the user renames the project and deletes S003's clip, or
  // locks the track.
  const drawnWhileEdited = async (edit: (l: ProjectDoc) => ProjectDoc, tutadi = true) => {
    const kliplar = loyiha.sahnalar.map((s, i) =>
      makeClip({ id: `k${i + 1}`, yolakId: 'y-video', turi: 'rasm', boshlanish: i * 4000, davomiylik: 4000, manba: { tur: 'sahna', sahnaId: s.id } }),
    );
    let hozir: ProjectDoc = { ...loyiha, kliplar, keyingiId: kliplar.length + 1 };
    let ochiq = () => {};
    const kut = new Promise<void>((r) => (ochiq = r));
    const draw = mocked.invokeRasmYarat.getMockImplementation()!;
    mocked.invokeRasmYarat.mockImplementation(async (...a) => (await kut, draw(...a)));
    const tahrir = (f: (l: ProjectDoc) => ProjectDoc) => {
      if (tutadi) hozir = f(hozir);
      return tutadi;
    };
    const qoyilmadi = (sahna: string, nom: string) => `${sahna}: ${nom} kutmoqda`;
    mount(<RasmNavbatiDialog papka={papka} loyiha={hozir} tahrir={tahrir} qoyilmadi={qoyilmadi} yangila={() => {}} yop={vi.fn()} />);
    await settleLong();
    click(must('[data-tekshir]'));
    click(must('[data-boshla]'));
    await settleLong();
    hozir = edit({ ...hozir, nom: 'Tong' });
    ochiq();
    await settleLong();
    const variants = Object.fromEntries(hozir.kliplar.flatMap((k) => (k.manba?.tur === 'sahna' ? [[k.manba.sahnaId, k.manba.variant ?? null]] : [])));
    const notes = Object.fromEntries(['S002', 'S003'].map((id) => [id, text(`[data-qator="${id}"] .izoh`)]));
    return { hozir, variants, notes };
  };

  it('puts each picture into its clip on the project as it is when the picture is ready: an edit made meanwhile survives', async () => {
    const r = await drawnWhileEdited((l) => ({ ...l, kliplar: l.kliplar.filter((k) => !(k.manba?.tur === 'sahna' && k.manba.sahnaId === 'S003')) }));
    expect(r.hozir.nom).toBe('Tong');
    expect(r.variants).toEqual({ S001: null, S002: 'S002.png' });
    expect(r.notes).toEqual({ S002: '', S003: uiText('rasmNavbat.ochirildi') });
  });

  it('says on their rows that pictures ready after the editor stopped holding its project wait to be laid', async () => {
    const r = await drawnWhileEdited((l) => l, false);
    expect(r.variants).toEqual({ S001: null, S002: null, S003: null });
    expect(r.notes).toEqual({ S002: 'S002: S002.png kutmoqda', S003: 'S003: S003.png kutmoqda' });
  });

  it('leaves the clips of a track locked during the run as they are and says so on their rows', async () => {
    const r = await drawnWhileEdited((l) => ({ ...l, yolaklar: l.yolaklar.map((y) => ({ ...y, qulf: true })) }));
    expect(r.hozir.nom).toBe('Tong');
    expect(r.variants).toEqual({ S001: null, S002: null, S003: null });
    expect(r.notes).toEqual({ S002: uiText('rasmNavbat.qulf'), S003: uiText('rasmNavbat.qulf') });
  });
});
