import { describe, expect, test } from 'vitest';
import {
  buildElementCatalogue, catalogueRuntime, elementCatalogue, filterOfClip, gentleMotions, listFilters, listMotions, listShapes,
  listTextStyles, listTransitions, readElementParam, textStyleOf,
} from './katalog';
import { frameFilterText } from './kompozitor/kadrFiltri';

const general = <T extends { guruh?: string }>(royxat: T[]) => royxat.filter((e) => e.guruh === undefined);

describe('the catalogue of this build', () => {
  test('holds the 66 general elements without a registration error', () => {
    expect(elementCatalogue.xatolar).toEqual([]);
    const soni = {
      filtr: listFilters(elementCatalogue).length,
      harakat: listMotions(elementCatalogue).length,
      otish: listTransitions(elementCatalogue).length,
      shakl: general(listShapes(elementCatalogue)).length,
      yozuv: general(listTextStyles(elementCatalogue)).length,
    };
    expect(soni).toEqual({ filtr: 10, harakat: 16, otish: 31, shakl: 2, yozuv: 7 });
    expect(Object.values(soni).reduce((a, b) => a + b)).toBe(66);
  });

  test('lists each kind in its sort order with its display names', () => {
    const nomlar = (royxat: { id: string; nom: string }[]) => royxat.map((e) => `${e.id}: ${e.nom}`);
    expect(nomlar(listFilters(elementCatalogue))).toEqual([
      'sepiya: Sepiya', 'oqqora: Oq-qora', 'iliq: Iliq', 'sovuq: Sovuq', 'kontrast: Yorqin kontrast', "toyingan: To'yingan rang",
      'pastel: Pastel', 'kino: Kinematografik', 'vinyetka: Vinyetka', 'dona: Plyonka donasi',
    ]);
    expect(nomlar(listMotions(elementCatalogue))).toEqual([
      'zoom-kirish: Yaqinlashish', 'zoom-chiqish: Uzoqlashish', "pan-ong: O'ngga surilish", 'pan-chap: Chapga surilish',
      'pan-past: Pastga surilish', 'pan-tepa: Tepaga surilish', 'diagonal-chap-tepa: Diagonal: chap-yuqoriga',
      "diagonal-ong-tepa: Diagonal: o'ng-yuqoriga", 'diagonal-chap-past: Diagonal: chap-pastga',
      "diagonal-ong-past: Diagonal: o'ng-pastga", 'yaqinlashib-chapga: Yaqinlashib chapga', "yaqinlashib-ongga: Yaqinlashib o'ngga",
      'aylanish: Sekin aylanish', 'zarbali: Zarbali yaqinlashish', 'silkinish: Kamera silkinishi', 'nafas: Nafas',
    ]);
    expect(nomlar(listTransitions(elementCatalogue))).toEqual([
      'crossfade: Crossfade', 'yuqoriga: Yuqoriga', 'doira: Doira', 'surilish: Surilish', "qorongi: Qorong'ilashib",
      'oqarib: Oqarib', 'kattalashib: Kattalashib ochilish', 'kichrayib: Kichrayib ketish', 'kvadrat: Kvadrat', 'romb: Romb',
      'soat: Soat mili', 'parda-chap: Parda chapdan', "parda-ong: Parda o'ngdan", 'parda-tepa: Parda tepadan',
      'parda-past: Parda pastdan', 'diagonal: Diagonal parda', "itarish-ong: O'ngga itarish", 'itarish-past: Pastga itarish',
      'ustiga-chap: Ustiga surilish chapdan', "ustiga-ong: Ustiga surilish o'ngdan", 'whip-chap: Tez burilish chapga',
      "whip-ong: Tez burilish o'ngga", 'zarba: Zarbali yaqinlashish', 'eshik: Eshik', 'jaluzi-gorizontal: Jaluzi gorizontal',
      'jaluzi-vertikal: Jaluzi vertikal', 'chaqnash: Chaqnash', 'glitch: Glitch', 'pikselli: Pikselli', 'kafel: Kafel',
      'aylanib: Aylanib ketish',
    ]);
    expect(nomlar(general(listShapes(elementCatalogue)))).toEqual(['strelka: Strelka', 'doira: Doira']);
    expect(nomlar(general(listTextStyles(elementCatalogue)))).toEqual([
      'oddiy: Oddiy', 'karaoke: Karaoke', 'katta: Katta', 'ramkali: Ramkali', 'plashka: Plashka', 'emoji: Emoji',
      'kartochka: Sarlavha kartochka',
    ]);
  });

  test('categories, still-sample progress and the sounds offered to the smart montage', () => {
    const toifa = (id: string) => elementCatalogue.otish.get(id)?.toifa;
    expect([toifa('crossfade'), toifa('surilish'), toifa('glitch')]).toEqual(['yumshoq', 'dinamik', 'effektli']);
    expect(gentleMotions(elementCatalogue).map((m) => m.id)).not.toContain('zarbali');
    expect(gentleMotions(elementCatalogue)).toHaveLength(13);
    expect(['qorongi', 'oqarib', 'chaqnash', 'crossfade'].map((id) => elementCatalogue.otish.get(id)?.namuna)).toEqual([0.3, 0.3, 0.4, undefined]);
    expect(catalogueRuntime.ovozlar.otish.zarba).toEqual(['boom-qisqa', 'thud']);
    expect(catalogueRuntime.ovozlar.shakl).toMatchObject({ strelka: ['zip', 'whoosh-tez'], doira: ['pop', 'sparkle'] });
    expect(elementCatalogue.filtr.get('dona')?.ai).toBe('film_grain');
    expect(elementCatalogue.yozuv.get('emoji')?.izoh).toBe("Matnga emoji yozing: har biri katta bo'lib, yumshoq soya bilan paydo bo'ladi.");
  });

  test('text styles say which sliders apply and which have no outline slider', () => {
    const y = (id: string) => elementCatalogue.yozuv.get(id)!;
    expect(['emoji', 'kartochka', 'plashka', 'ramkali', 'oddiy'].map((id) => y(id).chegarasiz ?? false)).toEqual([true, true, true, true, false]);
    expect(y('emoji').kalitlar).toEqual(['olcham', 'balandlik']);
    expect(y('plashka').kalitlar).toEqual(['olcham', 'balandlik']);
    expect(y('kartochka').kalitlar).toEqual(['olcham', 'balandlik', 'kenglik']);
    expect(y('plashka').tanlovlar).toEqual([
      { kalit: 'plashka', nom: 'Plashka turi', variantlar: [{ id: 'ism', nom: 'Ism' }, { id: 'joy', nom: 'Joy' }, { id: 'sana', nom: 'Sana' }] },
    ]);
  });
});

describe('the catalogue builder', () => {
  const hisob = () => ({ joyX: 0, joyY: 0, olcham: 1, burilish: 0 });
  const chiz = () => {};
  const filtr = (id: string, ai: string) => ({ default: { id, tur: 'filtr', nom: id, tartib: 1, ai, sozlamalar: [], css: () => '' } });

  test('checks every module and keeps the valid ones usable', () => {
    const k = buildElementCatalogue({
      './elementlar/harakat/tinch.ts': { default: { id: 'tinch', tur: 'harakat', nom: 'Tinch', tartib: 1, hisob } },
      './elementlar/harakat/nomsiz.ts': { default: { id: 'nomsiz', tur: 'harakat', tartib: 2, hisob } },
      './elementlar/harakat/idsiz.ts': { default: { id: '', tur: 'harakat', nom: 'X', tartib: 3, hisob } },
      './elementlar/harakat/bosh.ts': {},
      './elementlar/filtr/chalkash.ts': { default: { id: 'chalkash', tur: 'otish', nom: 'C', tartib: 1, toifa: 'yumshoq', ovozlar: [], chiz } },
      './elementlar/filtr/a.ts': filtr('a', 'warm'),
      './elementlar/filtr/b.ts': filtr('b', 'warm'),
      './elementlar/filtr/katta.ts': filtr('katta', 'Warm'),
      './elementlar/filtr/parametrli.ts': {
        default: { ...filtr('parametrli', 'soft').default, sozlamalar: [{ kalit: 'k', nom: 'K', min: 0, max: 1, qadam: 0.1, standart: 0, ai: '9x' }] },
      },
      './elementlar/shakl/sozlamasiz.ts': { default: { id: 'sozlamasiz', tur: 'shakl', nom: 'S', tartib: 1, rang: '#fff', quti: chiz, chiz } },
      './elementlar/yozuv/qutisiz.ts': { default: { id: 'qutisiz', tur: 'yozuv', nom: 'Q', tartib: 1, chiz } },
      './elementlar/otish/x.ts': { default: { id: 'x', tur: 'otish', nom: 'X', tartib: 1, toifa: 'yumshoq', ovozlar: [], chiz } },
      './elementlar/otish/y.ts': { default: { id: 'x', tur: 'otish', nom: 'X2', tartib: 2, toifa: 'yumshoq', ovozlar: [], chiz } },
      './elementlar/boshqa/z.ts': { default: { id: 'z', tur: 'boshqa', nom: 'Z', tartib: 1, chiz } },
    });
    expect(k.xatolar).toEqual([
      "./elementlar/boshqa/z.ts: id, nom yoki chizish qoidasi yo'q",
      './elementlar/filtr/b.ts: b takrorlangan',
      './elementlar/filtr/chalkash.ts: tur papka nomiga mos emas',
      "./elementlar/filtr/katta.ts: id, nom yoki chizish qoidasi yo'q",
      "./elementlar/filtr/parametrli.ts: id, nom yoki chizish qoidasi yo'q",
      "./elementlar/harakat/bosh.ts: id, nom yoki chizish qoidasi yo'q",
      "./elementlar/harakat/idsiz.ts: id, nom yoki chizish qoidasi yo'q",
      "./elementlar/harakat/nomsiz.ts: id, nom yoki chizish qoidasi yo'q",
      './elementlar/otish/y.ts: x takrorlangan',
      "./elementlar/shakl/sozlamasiz.ts: id, nom yoki chizish qoidasi yo'q",
      "./elementlar/yozuv/qutisiz.ts: id, nom yoki chizish qoidasi yo'q",
    ]);
    expect([...k.harakat.keys()]).toEqual(['tinch']);
    expect([...k.filtr.keys()]).toEqual(['a']);
    expect(k.otish.get('x')?.nom).toBe('X');
  });

  test('a module whose kind differs from its folder is rejected even when its record is complete', () => {
    const k = buildElementCatalogue({ './elementlar/harakat/surish.ts': filtr('surish', 'push') });
    expect(k.xatolar).toEqual(['./elementlar/harakat/surish.ts: tur papka nomiga mos emas']);
  });
});

describe('lookups', () => {
  test('a text clip draws with its own style, else "oddiy"', () => {
    expect(textStyleOf(elementCatalogue, { element: 'karaoke' })?.id).toBe('karaoke');
    expect(textStyleOf(elementCatalogue, { element: 'yoq-bunday' })?.id).toBe('oddiy');
    expect(textStyleOf(elementCatalogue, { element: null })?.id).toBe('oddiy');
    const bosh = buildElementCatalogue({});
    expect(textStyleOf(bosh, { element: null })).toBeUndefined();
  });

  test('a clip has a filter only when its setting names one', () => {
    expect(filterOfClip(elementCatalogue, { sozlama: { filtr: 'kino' } })?.id).toBe('kino');
    expect(filterOfClip(elementCatalogue, { sozlama: { filtr: 'yoq' } })).toBeUndefined();
    expect(filterOfClip(elementCatalogue, { sozlama: { filtr: 3 } })).toBeUndefined();
  });

  test("a style's frame filter reads its text from the catalogue's filters", () => {
    for (const f of listFilters(elementCatalogue)) expect(frameFilterText(f.id)).toBe(f.css({}));
    expect(frameFilterText('sepiya')).not.toBe('');
    expect([frameFilterText(null), frameFilterText(undefined), frameFilterText(''), frameFilterText('yoq')]).toEqual(['', '', '', '']);
  });

  test.each([
    [undefined, 1],
    [2.5, 2.5],
    [4, 4],
    [4.1, 1],
    [0.2, 1],
    ['2', 1],
    [Number.NaN, 1],
  ])('a parameter setting of %s reads as %s', (qiymat, kutilgan) => {
    const qalinlik = elementCatalogue.shakl.get('strelka')!.sozlamalar[0];
    expect(readElementParam(qalinlik, qiymat === undefined ? {} : { qalinlik: qiymat as number })).toBe(kutilgan);
  });
});
