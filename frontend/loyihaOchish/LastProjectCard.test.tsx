// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../kopruk/buyruqlar';
import { makeClip, newProject, type ProjectDoc } from '../project';
import { $, mount, must, settle, text, unmountAll } from '../ui/sinovYordami';
import { LastProjectCard } from './LastProjectCard';

vi.mock('../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar')>()),
  isDesktopShell: vi.fn(() => true),
  invokeSonggilarOqi: vi.fn(),
  invokeMediaRuxsat: vi.fn(() => Promise.resolve([])),
  invokePapkaHolati: vi.fn(),
  invokeLoyihaOqi: vi.fn(),
}));

const mocked = vi.mocked(buyruqlar);
const papka = '/home/u/Loyihalar/Tush';
const folder = (loyihaBor: boolean) => ({ bor: loyihaBor, loyihaBor, promptlar: null, rasm: [], video: [], ovoz: [], eksport: [], prevyu: [] });

/** A stored project as the editor writes it: its format and, when given, one 65 s clip. */
function stored(nisbat: ProjectDoc['nisbat'], klip: boolean): unknown {
  const l = newProject('Tush', { nisbat });
  const kliplar = klip ? [makeClip({ id: 'k1', yolakId: 'y-video', turi: 'rasm', boshlanish: 0, davomiylik: 65_000 })] : [];
  return JSON.parse(JSON.stringify({ ...l, kliplar }));
}

beforeEach(() => {
  mocked.isDesktopShell.mockReturnValue(true);
  mocked.invokeSonggilarOqi.mockResolvedValue({ versiya: 1, loyihalar: [{ yol: papka, nom: 'Tush', ochilgan: '2026-12-01T10:00:00Z' }] });
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

describe('LastProjectCard', () => {
  it.each<[string, boolean, unknown, string, string | null]>([
    ['a 9:16 project of 65 s: Shorts and its length', true, stored('9:16', true), 'Shorts', '1:05'],
    ['a 16:9 project with an empty timeline: Long and no length', true, stored('16:9', false), 'Long', null],
    ['a folder without its project: Long and no length', false, null, 'Long', null],
  ])('%s', async (_nom, bor, hujjat, belgi, vaqt) => {
    mocked.invokePapkaHolati.mockResolvedValue(folder(bor));
    mocked.invokeLoyihaOqi.mockResolvedValue(hujjat);
    mount(<LastProjectCard och={() => {}} band={false} />);
    await settle();
    expect(text('.hero-oxirgi-belgi')).toBe(belgi);
    expect($('.hero-oxirgi-vaqt')?.textContent ?? null).toBe(vaqt);
    expect(text('.hero-oxirgi-harf')).toBe('T');
    expect(text('.hero-oxirgi-past strong')).toBe('Tush');
    expect((must('[data-oxirgi-loyiha]') as HTMLButtonElement).disabled).toBe(false);
  });

  it('names the folder in its tooltip and the project in its label', async () => {
    mocked.invokePapkaHolati.mockResolvedValue(folder(true));
    mocked.invokeLoyihaOqi.mockResolvedValue(stored('16:9', false));
    mount(<LastProjectCard och={() => {}} band={false} />);
    await settle();
    const karta = must('[data-oxirgi-loyiha]');
    expect(karta.title).toBe(papka);
    expect(karta.getAttribute('aria-label')).toBe('Oxirgi loyihani ochish: Tush');
  });

  it('shows neither badge nor length until the facts are read', async () => {
    mocked.invokePapkaHolati.mockReturnValue(new Promise(() => {}));
    mount(<LastProjectCard och={() => {}} band={false} />);
    await settle();
    expect(must('[data-oxirgi-loyiha]').className).toBe('hero-oxirgi muqovasiz');
    expect($('.hero-oxirgi-belgi')).toBeNull();
    expect($('.hero-oxirgi-vaqt')).toBeNull();
  });
});
