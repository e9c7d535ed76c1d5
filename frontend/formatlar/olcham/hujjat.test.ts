import { describe, expect, it } from 'vitest';
import { findSizeClaims } from './davo';
import { alignSizeService, newSizeDoc, parseSizeDoc, serializeSizeDoc, setStageStyle, withService } from './hujjat';
import {
  addEmptySizeObject,
  addSizeObjects,
  canAddSizeObject,
  confirmAllSizeObjects,
  confirmedSizeObjects,
  editSizeObject,
  removeSizeObject,
  replaceSizeObject,
  type NewSizeItem,
} from './tahrir';
import { seriousUnconfirmed, sizeLocalChecks, sizeObjectKey, sizeProblems, uncheckedSizeObjects } from './tekshiruv';
import type { SizeDoc, SizeObject } from './turlar';

const item = (nom: string, olcham: number, izoh = ''): NewSizeItem => ({
  nom,
  olcham,
  olchov: 'boy',
  izoh,
  rasm: '',
  manba: 'aniq',
});

const obj = (id: string, nom: string, olcham: number, izoh = ''): SizeObject => ({ ...item(nom, olcham, izoh), id, tasdiq: false });

const docWith = (items: NewSizeItem[]): SizeDoc => addSizeObjects(newSizeDoc({ tur: 'hayvon' }), items).ish;

describe('reading and writing olcham.json', () => {
  it('round trips a document and never stores a broken reply', () => {
    const d = { ...docWith([item('Cat', 0.25), item('Horse', 1.7)]), buzuq: { qadam: 'royxat' as const, id: null, javob: 'x', muammo: { kod: 'json' as const } } };
    const text = serializeSizeDoc(d);
    expect(JSON.parse(text).buzuq).toBeNull();
    expect(text.startsWith('{\n  "versiya": 1,')).toBe(true);
    expect(parseSizeDoc(text).ish).toEqual({ ...d, buzuq: null });
  });

  it('falls back field by field and drops unusable objects', () => {
    const text = JSON.stringify({
      versiya: 1,
      mavzu: 'x'.repeat(1200),
      sozlama: { tur: 'dengiz', soni: 500, turish: 100, sahnaFon: 'qizil', kayfiyat: '', yonalish: 'chapga' },
      obyektlar: [
        { id: 'O05', nom: 'Orca', olcham: 8, olchov: 'yuk' },
        { id: 'X1', nom: 'bad id', olcham: 1 },
        { id: 'O05', nom: 'repeat', olcham: 2 },
        { id: 'O1000', nom: 'too long', olcham: 2 },
        { id: 'O07', nom: 'Krill', olcham: 3e11, kesik: { manba: 'S007.png', en: 0, boy: 5 } },
      ],
      keyingi: 2,
      tekshiruv: { izlar: { O05: 'a', O07: 3 }, kamchiliklar: [{ id: 'O05', kod: 'x'.repeat(21) }, { id: 'O05', kod: 'fakt', olcham: -1 }] },
    });
    const d = parseSizeDoc(text).ish!;
    expect(d.mavzu.length).toBe(1000);
    expect(d.sozlama).toMatchObject({ tur: 'dengiz', soni: 100, turish: 1500, sahnaFon: 'osmon', kayfiyat: 'sirli', yonalish: 'chapga' });
    expect(d.obyektlar.map((o) => [o.id, o.olchov, o.olcham, o.kesik])).toEqual([
      ['O05', 'uzunlik', 8, undefined],
      ['O07', 'uzunlik', 0, undefined],
    ]);
    expect(d.keyingi).toBe(8);
    expect(d.tekshiruv!.izlar).toEqual({ O05: 'a' });
    expect(d.tekshiruv!.kamchiliklar).toEqual([expect.objectContaining({ kod: 'fakt' })]);
    expect(d.tekshiruv!.kamchiliklar[0]!.olcham).toBeUndefined();
  });

  it.each([
    ['', false],
    ['{', false],
    ['{"versiya":"1"}', false],
    ['{"versiya":2}', true],
  ])('%j opens nothing (newer: %s)', (text, yangiroq) => {
    expect(parseSizeDoc(text)).toEqual({ ish: null, yangiroq });
  });

  it('the silhouette style brings its stage; back to real resets only the cloud background', () => {
    const s = newSizeDoc({}).sozlama;
    const soya = setStageStyle(s, 'soya');
    expect(soya).toMatchObject({ sahnaFon: 'bulut', chizgich: true, yonalish: 'chapga', ramka: true, bosqichlar: true });
    expect(setStageStyle(soya, 'soya')).toBe(soya);
    expect(setStageStyle(soya, 'real')).toMatchObject({ sahnaUslub: 'real', sahnaFon: 'osmon', chizgich: true });
    expect(setStageStyle({ ...soya, sahnaFon: 'tun' }, 'real').sahnaFon).toBe('tun');
  });

  it('a service change clears the model and takes search by ability', () => {
    const d = { ...newSizeDoc({}), sozlama: { ...newSizeDoc({}).sozlama, model: 'm' } };
    expect(withService(d, 'qolda').sozlama).toMatchObject({ xizmat: 'qolda', model: '', qidiruv: false });
    const g = withService(d, 'gemini');
    expect(withService(g, 'gemini')).toBe(g);
  });

  it('on opening, a service without a key gives way to the best ready one, a ready one stays', () => {
    const withOwn = (xizmat: 'gemini' | 'claude' | 'qolda', model = 'own-model') => ({ ...newSizeDoc({}), sozlama: { ...newSizeDoc({}).sozlama, xizmat, model } });
    const cases: [ReturnType<typeof withOwn>, readonly string[], 'gemini' | 'claude' | null, string, string][] = [
      [withOwn('claude'), ['claude', 'gemini'], 'gemini', 'claude', 'own-model'],
      [withOwn('claude'), ['gemini'], 'gemini', 'gemini', ''],
      [withOwn('claude'), [], null, 'qolda', ''],
      [withOwn('qolda', ''), ['gemini'], 'gemini', 'gemini', ''],
    ];
    for (const [doc, ready, best, xizmat, model] of cases) {
      expect(alignSizeService(doc, (x) => ready.includes(x), best).sozlama).toMatchObject({ xizmat, model });
    }
    const manual = withOwn('qolda', '');
    expect(alignSizeService(manual, () => false, null)).toBe(manual);
  });
});

describe('list edits', () => {
  it('adding three to 109 keeps 110, dropping the largest and unsized first; only kept new ids are listed', () => {
    const base = docWith([...Array.from({ length: 108 }, (_, i) => item(`o${i}`, 1 + i)), item('unsized', 0)]);
    const r = addSizeObjects(base, [item('tiny', 0.5), item('huge', 1e6), item('mid', 50.5)]);
    expect(r.ish.obyektlar).toHaveLength(110);
    expect(r.ish.obyektlar.some((o) => o.nom === 'unsized' || o.nom === 'huge')).toBe(false);
    expect(r.idlar).toEqual(['O110', 'O112']);
    expect(r.ish.obyektlar[0]!.nom).toBe('tiny');
  });

  it('replacing starts at O01 and clears the check', () => {
    const d = { ...docWith([item('a', 1), item('b', 2)]), tekshiruv: { izlar: {}, xulosa: '', kamchiliklar: [], sana: '' } };
    const r = addSizeObjects(d, [item('c', 3)], true);
    expect(r.ish.obyektlar.map((o) => o.id)).toEqual(['O01']);
    expect(r.ish.keyingi).toBe(2);
    expect(r.ish.tekshiruv).toBeNull();
  });

  it('ids end at O999: a new object is refused there and never repeats an id', () => {
    const d: SizeDoc = { ...newSizeDoc({}), obyektlar: [obj('O998', 'a', 1)], keyingi: 999 };
    const r = addSizeObjects(d, [item('b', 2), item('c', 3)]);
    expect(r.ish.obyektlar.map((o) => o.id)).toEqual(['O998', 'O999']);
    expect(r.raqamTugadi).toBe(true);
    expect(canAddSizeObject(r.ish)).toBe(false);
    const again = addEmptySizeObject(r.ish);
    expect(again.ish).toBe(r.ish);
    expect(again.raqamTugadi).toBe(true);
    expect(addSizeObjects(r.ish, [item('d', 4)]).ish).toBe(r.ish);
  });

  it('confirmation follows what was edited', () => {
    let d = docWith([item('Cat', 0.25, 'a cat')]);
    d = editSizeObject(d, 'O01', { tasdiq: true });
    expect(d.obyektlar[0]!.tasdiq).toBe(true);
    d = editSizeObject(d, 'O01', { izoh: 'a small cat' });
    expect(d.obyektlar[0]!.tasdiq).toBe(true);
    d = editSizeObject(d, 'O01', { olcham: 0 });
    expect(d.obyektlar[0]!.tasdiq).toBe(false);
    d = editSizeObject(d, 'O01', { olcham: 0.3 });
    expect(d.obyektlar[0]!.tasdiq).toBe(true);
    expect(editSizeObject(d, 'O01', { izoh: 'a small cat' })).toBe(d);
    expect(editSizeObject(d, 'O09', { izoh: 'x' })).toBe(d);
  });

  it('replace re-sorts and unconfirms; confirm all skips unsized; confirmed list is named, sized and sorted', () => {
    let d = confirmAllSizeObjects(docWith([item('a', 1), item('b', 2), item('', 3), item('z', 0)]), true);
    expect(d.obyektlar.map((o) => o.tasdiq)).toEqual([true, true, true, false]);
    d = replaceSizeObject(d, 'O01', item('big', 10));
    expect(d.obyektlar.map((o) => [o.id, o.tasdiq])).toEqual([['O02', true], ['O03', true], ['O01', false], ['O04', false]]);
    expect(confirmedSizeObjects(d).map((o) => o.id)).toEqual(['O02']);
    expect(removeSizeObject(d, 'O02').obyektlar).toHaveLength(3);
    expect(removeSizeObject(d, 'O77')).toBe(d);
  });
});

describe('own checks', () => {
  it('flags empty, repeated, near-equal, odd, fictional and Cyrillic objects, order and spread', () => {
    const objects: SizeObject[] = [
      obj('O01', 'Lion', 1.2),
      obj('O02', 'lion', 2),
      obj('O03', 'Tiger', 2.03),
      obj('O04', 'Germ', 0.0005),
      { ...obj('O05', 'Kraken', 60), manba: 'xayoliy' },
      obj('O06', 'Кит', 30),
      obj('O07', '', 5),
      obj('O08', 'Planet', 2e7),
    ];
    const codes = sizeLocalChecks(objects, 'uz').map((p) => `${p.id}:${p.kod}:${p.iqtibos}`);
    expect(codes).toEqual([
      'O02:takror:Lion',
      'O03:birXil:lion',
      'O04:chegara:',
      'O05:xayoliy:',
      'O06:kirill:Кит',
      'O07:bosh:',
      'O08:chegara:',
      ':tartib:',
      ':farq:40000000000',
    ]);
    expect(sizeLocalChecks([obj('O01', 'Кит', 30)], 'ru')).toEqual([]);
  });

  it('size claims: a true "about four times" passes, a wrong "eight times" is serious with the ratio in the language', () => {
    const bus = obj('O01', 'City bus', 3.3);
    const fine = obj('O02', 'Whale shark', 13, 'The whale shark is about four times longer than a city bus.');
    expect(sizeLocalChecks([bus, fine], 'uz')).toEqual([]);
    const car = obj('O01', 'Car', 4.5);
    const wrong = obj('O02', 'Blue whale', 16.65, 'A blue whale is eight times wider than a car!');
    const [p] = sizeLocalChecks([car, wrong], 'uz');
    expect(p).toMatchObject({ id: 'O02', kod: 'nisbat', jiddiy: true, iqtibos: '«eight times wider than a car» — 8,0 : 3,7' });
    expect(sizeLocalChecks([car, wrong], 'en')[0]!.iqtibos).toBe('«eight times wider than a car» — 8.0 : 3.7');
  });

  it.each([
    ['It is twice the size of a wolf.', 2],
    ['Only half as tall as a wolf.', 0.5],
    ['About a quarter of a wolf.', 0.25],
    ['Three times smaller than a wolf.', 1 / 3],
    ['As long as one hundred and twenty dogs in a row.', 120],
    ['Ten dogs tall.', 10],
    ['It is 2.5 times the wolf.', 2.5],
  ])('%s states %s', (izoh, aytilgan) => {
    const wolf = obj('O01', 'Wolf', 0.8);
    const dog = obj('O03', 'Dog', 0.8);
    const me = obj('O02', 'Me', 1.6, izoh);
    const claims = findSizeClaims(me, [wolf, me, dog]);
    expect(claims).toHaveLength(1);
    expect(claims[0]!.aytilgan).toBeCloseTo(aytilgan);
    expect(claims[0]!.haqiqiy).toBeCloseTo(2);
  });

  it('AI problems count while their fingerprint holds; serious unconfirmed objects are listed', () => {
    let d = docWith([item('Cat', 0.25), item('Dog', 0.6)]);
    const [cat, dog] = d.obyektlar;
    d = {
      ...d,
      tekshiruv: {
        izlar: { O01: sizeObjectKey(cat!), O02: sizeObjectKey(dog!) },
        xulosa: '',
        kamchiliklar: [{ id: 'O02', kod: 'fakt', jiddiy: true, ai: true, muammo: 'm', taklif: '', iqtibos: '' }],
        sana: '',
      },
    };
    expect(uncheckedSizeObjects(d)).toEqual([]);
    expect(sizeProblems(d).map((p) => p.kod)).toEqual(['fakt']);
    expect(seriousUnconfirmed(d).map((o) => o.id)).toEqual(['O02']);
    d = editSizeObject(d, 'O02', { izoh: 'changed' });
    expect(sizeProblems(d)).toEqual([]);
    expect(uncheckedSizeObjects(d).map((o) => o.id)).toEqual(['O02']);
  });
});
