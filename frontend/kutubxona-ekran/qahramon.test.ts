import { describe, expect, it } from 'vitest';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { charactersDoc, charactersDocument, newCharacter, type LibraryDocument, type RecurringCharacter } from '../kutubxona';
import { storeCharacter } from './qahramon';

const made = (o: Partial<RecurringCharacter>): RecurringCharacter => ({ ...newCharacter('kattaBosh'), nom: 'Dono Opa', qulf: 'short grey hair, green scarf', ...o });
const own = made({ id: 'o-1', nom: 'Bobur' });

/** The characters document kept by a fake host; `writes` are the lists written. */
function stored(qiymat: unknown, o: { readFails?: string; writeFails?: string } = {}) {
  const host = new FakeStoredDocument('/d/personajlar.json', qiymat);
  const writes: RecurringCharacter[][] = [];
  const hujjat: LibraryDocument<RecurringCharacter> = {
    ...charactersDocument,
    readRaw: async () => {
      if (o.readFails !== undefined) throw o.readFails;
      return host.read({ versiya: true });
    },
    writeRaw: async (v, asos) => {
      if (o.writeFails !== undefined) throw o.writeFails;
      writes.push(v.list);
      return host.write({ malumot: charactersDoc(v.list), asos });
    },
  };
  return { hujjat, writes };
}

describe('saving a character made outside the characters screen', () => {
  it('adds it to the stored list as it is, with a reference name from its name', async () => {
    const s = stored(charactersDoc([own]));
    const c = made({});
    const r = await storeCharacter(c, s.hujjat);
    expect(r).toMatchObject({ ok: true, personaj: { id: c.id, referensNomi: 'P-dono-opa-ref' } });
    expect(s.writes).toEqual([[own, expect.objectContaining({ id: c.id, nom: 'Dono Opa', tur: 'kattaBosh' })]]);
  });

  it.each([
    ['a newer document', { versiya: 2, personajlar: [] }, {}, made({}), 'Qahramonlar fayli dasturning yangiroq versiyasida yozilgan. Dasturni yangilang.'],
    ['an unreadable document', null, { readFails: 'personajlar.json fayli buzilgan: x' }, made({}), "Qahramonlar faylini o'qib bo'lmadi, u o'zgartirilmadi: personajlar.json fayli buzilgan: x"],
    ['a name the user already has', charactersDoc([own]), {}, made({ nom: 'BOBUR' }), expect.stringMatching(/.+/)],
    ['a blank look', null, {}, made({ qulf: ' ' }), expect.stringMatching(/.+/)],
    [
      'a new one past the 200 own characters',
      charactersDoc(Array.from({ length: 200 }, (_, i) => made({ id: `o-${i}`, nom: `Qahramon ${i}` }))),
      {},
      made({ nom: 'Dilnoza' }),
      "Qahramonlar ro'yxati to'la: o'zingizning qahramonlaringiz 200 tadan oshmaydi. Yangisini saqlash uchun birortasini o'chiring.",
    ],
  ] as const)('refuses %s and writes nothing', async (_n, qiymat, o, c, xato) => {
    const s = stored(qiymat, o);
    const r = await storeCharacter(c, s.hujjat);
    expect(r).toEqual({ ok: false, xato });
    expect(s.writes).toEqual([]);
  });

  it('reports a failed write', async () => {
    const r = await storeCharacter(made({}), stored(null, { writeFails: "personajlar.json faylini yozib bo'lmadi: disk" }).hujjat);
    expect(r).toEqual({ ok: false, xato: "personajlar.json faylini yozib bo'lmadi: disk" });
  });
});
