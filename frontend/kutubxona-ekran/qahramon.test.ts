import { describe, expect, it, vi } from 'vitest';
import { newCharacter, type RecurringCharacter } from '../kutubxona';
import { storeCharacter } from './qahramon';

const made = (o: Partial<RecurringCharacter>): RecurringCharacter => ({ ...newCharacter('kattaBosh'), nom: 'Dono Opa', qulf: 'short grey hair, green scarf', ...o });
const own = made({ id: 'o-1', nom: 'Bobur' });

describe('saving a character made outside the characters screen', () => {
  it('adds it to the stored list, read afresh, with a reference name from its name', async () => {
    const write = vi.fn(async () => {});
    const c = made({});
    const r = await storeCharacter(c, { read: async () => ({ list: [own], yangiroq: false }), write });
    expect(r).toMatchObject({ ok: true, personaj: { id: c.id, referensNomi: 'P-dono-opa-ref' } });
    expect(write).toHaveBeenCalledWith([own, expect.objectContaining({ id: c.id, nom: 'Dono Opa', tur: 'kattaBosh' })]);
  });

  it.each([
    ['a newer document', async () => ({ list: [], yangiroq: true }), made({}), 'Qahramonlar fayli dasturning yangiroq versiyasida yozilgan. Dasturni yangilang.'],
    ['an unreadable document', () => Promise.reject('personajlar.json fayli buzilgan: x'), made({}), "Qahramonlar faylini o'qib bo'lmadi, u o'zgartirilmadi: personajlar.json fayli buzilgan: x"],
    ['a name the user already has', async () => ({ list: [own], yangiroq: false }), made({ nom: 'BOBUR' }), expect.stringMatching(/.+/)],
    ['a blank look', async () => ({ list: [], yangiroq: false }), made({ qulf: ' ' }), expect.stringMatching(/.+/)],
  ] as const)('refuses %s and writes nothing', async (_n, read, c, xato) => {
    const write = vi.fn(async () => {});
    const r = await storeCharacter(c, { read: read as () => Promise<{ list: RecurringCharacter[]; yangiroq: boolean }>, write });
    expect(r).toEqual({ ok: false, xato });
    expect(write).not.toHaveBeenCalled();
  });

  it('reports a failed write', async () => {
    const r = await storeCharacter(made({}), { read: async () => ({ list: [], yangiroq: false }), write: () => Promise.reject('personajlar.json faylini yozib bo\'lmadi: disk') });
    expect(r).toEqual({ ok: false, xato: "personajlar.json faylini yozib bo'lmadi: disk" });
  });
});
