import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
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
