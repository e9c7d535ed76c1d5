// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { doc, rasm } from '../../project/namuna';
import type { ProjectDoc } from '../../project/turlar';
import { keepPlacement, layOrKeep, layPending, pendingPlacements, pendingPrefix, type Placement, type Said } from './kutayotganJoylar';

const papka = '/p/Loyiha';
const music = (nom: string): Placement => ({
  tur: 'musiqa',
  o: { yol: `${papka}/ovoz/musiqa/${nom}`, uzunlik: 12000, balandlik: 0.15, kayfiyat: 'tinch', variant: 0, yolakNomi: 'Musiqa' },
});
const scene = (sahna: string, nom: string): Placement => ({ tur: 'sahna', sahna, nom });

/** An editor's edit entry over one project that applies `n` edits, then stops holding. */
function editor(n: number) {
  const e = {
    loyiha: doc({ kliplar: [rasm('k1', 0, 12000, { manba: { tur: 'sahna', sahnaId: 'S001' } })] }) as ProjectDoc,
    said: [] as Said[],
    tahrir: (f: (l: ProjectDoc) => ProjectDoc) => {
      if (n === 0) return false;
      n -= 1;
      e.loyiha = f(e.loyiha);
      return true;
    },
    say: (s: Said) => e.said.push(s),
  };
  return e;
}

afterEach(() => localStorage.clear());

describe('results waiting for an editor that holds the project', () => {
  it('are kept oldest first; a later piece of music or picture of the same scene replaces the one waiting', () => {
    keepPlacement(papka, music('tinch-1-12000.wav'));
    keepPlacement(papka, scene('S001', 'S001-2.png'));
    keepPlacement(papka, scene('S002', 'S002-2.png'));
    keepPlacement(papka, music('sirli-1-12000.wav'));
    keepPlacement(papka, scene('S001', 'S001-3.png'));
    expect(pendingPlacements(papka)).toEqual([scene('S002', 'S002-2.png'), music('sirli-1-12000.wav'), scene('S001', 'S001-3.png')]);
    expect(pendingPlacements('/p/Boshqa')).toEqual([]);
  });

  it.each([
    ['not JSON', '{"tur"'],
    ['not a list', '{"tur":"sahna","sahna":"S001","nom":"a.png"}'],
    ['entries of no known kind or with a wrong field', JSON.stringify([{ tur: 'video' }, { tur: 'musiqa', o: { ...(music('a.wav') as { o: object }).o, kayfiyat: 'g' } }, { tur: 'sahna', sahna: 1, nom: 'a.png' }, null])],
  ])('a stored value that is %s holds nothing to lay', (_, qiymat) => {
    localStorage.setItem(pendingPrefix + papka, qiymat);
    expect(pendingPlacements(papka)).toEqual([]);
  });

  it('are laid in order until the editor stops holding; what was not laid stays, and only what was laid is said', () => {
    for (const p of [music('tinch-1-12000.wav'), scene('S001', 'S001-2.png'), scene('S002', 'S002-2.png')]) keepPlacement(papka, p);
    const e = editor(2);
    layPending(papka, e.tahrir, e.say);
    expect(e.said).toEqual([
      { matn: "Fon musiqasi qo'shildi: tinch-1-12000.wav.", ogoh: false },
      { matn: 'S001 sahnasi chizildi: S001-2.png.', ogoh: false },
    ]);
    expect(e.loyiha.kliplar.filter((k) => k.sozlama.sintezMusiqa === 1)).toHaveLength(1);
    expect(e.loyiha.kliplar.find((k) => k.id === 'k1')?.manba).toEqual({ tur: 'sahna', sahnaId: 'S001', variant: 'S001-2.png' });
    expect(pendingPlacements(papka)).toEqual([scene('S002', 'S002-2.png')]);
  });

  it('a result that finishes while its editor does not hold is kept and said to wait; while it holds it is laid at once', () => {
    const kutmoqda = editor(0);
    layOrKeep(papka, music('tinch-1-12000.wav'), kutmoqda.tahrir, kutmoqda.say);
    expect(kutmoqda.said).toEqual([
      { matn: "tinch-1-12000.wav tayyor, lekin hali taymlaynga qo'yilmadi: loyiha boshqa joyda tahrirlanmoqda. Loyihani tahrirlash shu yerga qaytganda qo'yiladi.", ogoh: true },
    ]);
    expect(pendingPlacements(papka)).toEqual([music('tinch-1-12000.wav')]);

    const tutadi = editor(1);
    layOrKeep(papka, scene('S001', 'S001-2.png'), tutadi.tahrir, tutadi.say);
    expect(tutadi.said).toEqual([{ matn: 'S001 sahnasi chizildi: S001-2.png.', ogoh: false }]);
    expect(pendingPlacements(papka)).toEqual([music('tinch-1-12000.wav')]);
  });
});
