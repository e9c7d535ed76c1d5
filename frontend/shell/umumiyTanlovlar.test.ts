// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';

const hujjat = vi.hoisted(() => ({ joriy: null as null | { read(a: unknown): unknown; write(a: unknown): unknown } }));

vi.mock('../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar')>()),
  isDesktopShell: () => true,
  invokeAfzalliklarOqiVersiya: async () => hujjat.joriy!.read({ versiya: true }),
  invokeAfzalliklarYozAsos: async (malumot: unknown, asos: string) => hujjat.joriy!.write({ malumot, asos }),
}));

const { loadSharedChoices, resetSharedChoicesForTests, storeSharedChoice } = await import('./umumiyTanlovlar');

/** A page start of a copy whose local storage holds `mahalliy`, against the stored document `saqlangan`. */
async function start(saqlangan: unknown, mahalliy: Record<string, string>) {
  localStorage.clear();
  for (const [k, v] of Object.entries(mahalliy)) localStorage.setItem(k, v);
  const d = new FakeStoredDocument('/afzalliklar.json', saqlangan);
  hujjat.joriy = d;
  resetSharedChoicesForTests();
  await loadSharedChoices();
  return d;
}

describe('the choices every copy of the program shares', () => {
  beforeEach(() => localStorage.clear());

  it.each([
    ['a copy on another port, whose storage is empty, takes the stored choices', { versiya: 1, mavzu: 'yorug', rejim: 'toliq', tanishuv: '1' }, {},
      { versiya: 1, mavzu: 'yorug', rejim: 'toliq', tanishuv: '1' }, { mavzu: 'yorug', rejim: 'toliq', tanishuv: '1' }],
    ["an earlier version's choices in local storage go into the document when it holds none", null, { 'zentovira:mavzu': 'yorug', 'zentovira:tanishuv-korildi': '1' },
      { versiya: 1, mavzu: 'yorug', tanishuv: '1' }, { mavzu: 'yorug', rejim: null, tanishuv: '1' }],
    ['what the document holds wins over an older local copy; what it lacks is filled in', { versiya: 1, mavzu: 'qorongi' }, { 'zentovira:mavzu': 'yorug', 'zentovira:rejim': 'oddiy' },
      { versiya: 1, mavzu: 'qorongi', rejim: 'oddiy' }, { mavzu: 'qorongi', rejim: 'oddiy', tanishuv: null }],
    ['a choice whose write a reload cut short is laid over the document', { versiya: 1, rejim: 'toliq' }, { 'zentovira:rejim': 'oddiy', 'zentovira:afzalliklar-kutilmoqda': '["rejim"]' },
      { versiya: 1, rejim: 'oddiy' }, { mavzu: null, rejim: 'oddiy', tanishuv: null }],
  ])('%s', async (_, saqlangan, mahalliy, hujjatKeyin, mahalliyKeyin) => {
    const d = await start(saqlangan, mahalliy);
    expect(d.qiymat).toEqual(hujjatKeyin);
    expect({
      mavzu: localStorage.getItem('zentovira:mavzu'),
      rejim: localStorage.getItem('zentovira:rejim'),
      tanishuv: localStorage.getItem('zentovira:tanishuv-korildi'),
    }).toEqual(mahalliyKeyin);
    expect(JSON.parse(localStorage.getItem('zentovira:afzalliklar-kutilmoqda') ?? '[]')).toEqual([]);
  });

  it('a choice is laid onto the document as it is now, keeping what another copy chose meanwhile', async () => {
    const d = await start({ versiya: 1, rejim: 'toliq' }, {});
    d.set({ versiya: 1, rejim: 'toliq', tanishuv: '1' });
    storeSharedChoice('mavzu', 'tizim');
    await vi.waitFor(() => expect(d.qiymat).toEqual({ versiya: 1, mavzu: 'tizim', rejim: 'toliq', tanishuv: '1' }));
    expect(localStorage.getItem('zentovira:mavzu')).toBe('tizim');
    await vi.waitFor(() => expect(localStorage.getItem('zentovira:afzalliklar-kutilmoqda')).toBe('[]'));
  });
});
