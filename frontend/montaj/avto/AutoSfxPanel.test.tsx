// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { newProject } from '../../project/hujjat';
import type { ProjectDoc, Scene } from '../../project/turlar';
import { click, mount, must, unmountAll } from '../../ui/sinovYordami';
import { layScenesOnTrack } from '../yigish/yigish';
import { isAutoSound } from './avtoSfx';
import { AutoSfxPanel } from './AutoSfxPanel';

afterEach(unmountAll);

const scene = (id: string): Scene => ({ id, bob: '', tur: 'still', davomiylik: 10000, caption: '', harakat: '', sfx: [], fayl: '', matn: id });

describe('the automatic sounds panel', () => {
  it('places the sounds on the project as it is when the mode is chosen, not on the one the panel last drew', () => {
    // The scenes as the assembly lays them; the panel was drawn before the user renamed the project
    // and deleted the second scene's clip.
    const chizilgan = layScenesOnTrack(newProject('Tong', { sahnalar: [scene('S001'), scene('S002'), scene('S003')] })).loyiha;
    const ikkinchi = chizilgan.kliplar.find((k) => k.manba?.tur === 'sahna' && k.manba.sahnaId === 'S002')!;
    let hozir: ProjectDoc = { ...chizilgan, nom: 'Kechki tong', kliplar: chizilgan.kliplar.filter((k) => k !== ikkinchi) };
    const amal = <R extends { loyiha: ProjectDoc }>(f: (l: ProjectDoc) => R): R => {
      const r = f(hozir);
      hozir = r.loyiha;
      return r;
    };
    const xabar = vi.fn();
    mount(<AutoSfxPanel loyiha={chizilgan} tahrir={(f) => (hozir = f(hozir))} amal={amal} xabar={xabar} />);
    click(must('[data-avto-rejim="aqlli"]'));
    expect(hozir.nom).toBe('Kechki tong');
    expect(hozir.avtoSfx.rejim).toBe('aqlli');
    const tovushlar = hozir.kliplar.filter(isAutoSound);
    expect(tovushlar.length).toBeGreaterThan(0);
    expect(tovushlar.every((k) => hozir.kliplar.some((x) => x.id === k.bogliq))).toBe(true);
    expect(hozir.kliplar.some((k) => k.id === ikkinchi.id)).toBe(false);
    expect(xabar).not.toHaveBeenCalled();
  });
});
