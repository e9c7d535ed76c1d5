import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import fc from 'fast-check';
import { doc } from '../../project/namuna';
import type { ProjectDoc } from '../../project/turlar';
import { AutoSave, type SaveReport } from './saqlash';

describe('the autosave', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const asos = doc();
  function setup(yoz: (l: ProjectDoc) => Promise<void>) {
    const xabarlar: SaveReport[] = [];
    const s = new AutoSave(asos, yoz, (r) => xabarlar.push(r));
    return { s, xabarlar };
  }

  it('writes 500 ms after the last of several quick changes, once', async () => {
    const yozilgan: string[] = [];
    const { s, xabarlar } = setup(async (l) => void yozilgan.push(l.nom));
    s.ozgardi({ ...asos, nom: 'a' });
    await vi.advanceTimersByTimeAsync(400);
    s.ozgardi({ ...asos, nom: 'b' });
    await vi.advanceTimersByTimeAsync(499);
    expect(yozilgan).toEqual([]);
    expect(xabarlar.at(-1)?.holat).toBe('kutilmoqda');
    await vi.advanceTimersByTimeAsync(1);
    expect(yozilgan).toEqual(['b']);
    expect(xabarlar.at(-1)).toEqual({ holat: 'tayyor', xato: null });
  });

  it('undoing back to the saved project cancels the pending write', async () => {
    const yoz = vi.fn(async () => undefined);
    const { s, xabarlar } = setup(yoz);
    s.ozgardi({ ...asos, nom: 'a' });
    s.ozgardi(asos);
    await vi.advanceTimersByTimeAsync(1000);
    expect(yoz).not.toHaveBeenCalled();
    expect(xabarlar.at(-1)?.holat).toBe('tayyor');
  });

  it('a failed write shows the error, keeps the change and is retried with the next change', async () => {
    let marta = 0;
    const { s, xabarlar } = setup(async () => {
      if (marta++ === 0) throw new Error('disk to\'ldi');
    });
    s.ozgardi({ ...asos, nom: 'a' });
    await vi.advanceTimersByTimeAsync(500);
    expect(xabarlar.at(-1)).toEqual({ holat: 'xato', xato: "disk to'ldi" });
    expect(s.kutmoqda).toBe(true);
    s.ozgardi({ ...asos, nom: 'b' });
    await vi.advanceTimersByTimeAsync(500);
    expect(xabarlar.at(-1)?.holat).toBe('tayyor');
    expect(marta).toBe(2);
  });

  it('leaving writes at once and tells whether the project is on disk', async () => {
    const yoz = vi.fn(async () => undefined);
    const { s } = setup(yoz);
    expect(await s.hozir()).toBe(true);
    expect(yoz).not.toHaveBeenCalled();
    s.ozgardi({ ...asos, nom: 'a' });
    expect(await s.hozir()).toBe(true);
    expect(yoz).toHaveBeenCalledTimes(1);
    const { s: s2 } = setup(async () => {
      throw new Error('x');
    });
    s2.ozgardi({ ...asos, nom: 'a' });
    expect(await s2.hozir()).toBe(false);
  });

  it('leaving writes a change that arrives during the write too, with one call', async () => {
    const yozilgan: string[] = [];
    let s: AutoSave;
    ({ s } = setup(async (l) => {
      yozilgan.push(l.nom);
      if (l.nom === 'a') s.ozgardi({ ...asos, nom: 'b' });
    }));
    s.ozgardi({ ...asos, nom: 'a' });
    expect(await s.hozir()).toBe(true);
    expect(yozilgan).toEqual(['a', 'b']);
    expect(s.kutmoqda).toBe(false);
  });
});

// A model of the editor's hold: one stored project, writes that land when the test says, other
// writers landing at any time (the editor then shows a merge of its own and theirs). Whatever
// happens, once every write has landed and every wait has run the status is «tayyor» and the
// stored project is the one on screen.
describe('the autosave against writes that land late and writers elsewhere', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());
  const asos = doc();

  type Qadam =
    | { t: 'tahrir'; nom: string }
    | { t: 'tashqi'; nom: string; birlashgan: string }
    | { t: 'qondi' }
    | { t: 'vaqt'; ms: number };
  const nomArb = fc.constantFrom('o', 'a', 'b');
  const qadamArb: fc.Arbitrary<Qadam> = fc.oneof(
    fc.record({ t: fc.constant('tahrir' as const), nom: nomArb }),
    fc.record({ t: fc.constant('tashqi' as const), nom: nomArb, birlashgan: nomArb }),
    fc.record({ t: fc.constant('qondi' as const) }),
    fc.record({ t: fc.constant('vaqt' as const), ms: fc.constantFrom(1, 250, 500) }),
  );

  async function run(qadamlar: Qadam[]): Promise<void> {
    let disk = 'o';
    let korilgan = 'o';
    let ekran: ProjectDoc = { ...asos, nom: 'o' };
    const kutayotgan: { l: ProjectDoc; tashqiBoldi: boolean; tugat: (l: ProjectDoc) => void }[] = [];
    const xabarlar: SaveReport[] = [];
    const s = new AutoSave(
      ekran,
      (l) => new Promise<ProjectDoc>((tugat) => kutayotgan.push({ l, tashqiBoldi: false, tugat })),
      (r) => xabarlar.push(r),
      undefined,
      (l) => l.nom === korilgan,
    );
    const qondir = async () => {
      const w = kutayotgan.shift();
      if (!w) return;
      // A write refused as outdated is sent again with what the editor shows by then.
      const yozildi = w.tashqiBoldi ? ekran : w.l;
      disk = korilgan = yozildi.nom;
      w.tugat(yozildi);
      await vi.advanceTimersByTimeAsync(0);
    };
    for (const q of qadamlar) {
      if (q.t === 'tahrir') {
        ekran = { ...asos, nom: q.nom };
        s.ozgardi(ekran);
      } else if (q.t === 'tashqi') {
        disk = korilgan = q.nom;
        for (const w of kutayotgan) w.tashqiBoldi = true;
        ekran = { ...asos, nom: q.birlashgan };
        s.ozgardi(ekran);
      } else if (q.t === 'qondi') {
        await qondir();
      } else {
        await vi.advanceTimersByTimeAsync(q.ms);
      }
    }
    for (let i = 0; i < 10 && (kutayotgan.length > 0 || s.kutmoqda); i++) {
      await qondir();
      await vi.advanceTimersByTimeAsync(1000);
    }
    expect(kutayotgan).toEqual([]);
    expect(disk).toBe(ekran.nom);
    expect(xabarlar.at(-1)?.holat ?? 'tayyor').toBe('tayyor');
  }

  it('an undo back to the stored project while the edit is being written is written too', async () => {
    await run([
      { t: 'tahrir', nom: 'a' },
      { t: 'vaqt', ms: 500 },
      { t: 'tahrir', nom: 'o' },
      { t: 'qondi' },
    ]);
  });

  it('holds for random edits, late writes and writers elsewhere', async () => {
    await fc.assert(
      fc.asyncProperty(fc.array(qadamArb, { maxLength: 24 }), async (qadamlar) => {
        vi.clearAllTimers();
        await run(qadamlar);
      }),
      { numRuns: 400 },
    );
  });
});
