import { describe, expect, it } from 'vitest';
import { changeBetween, mergeDocuments, type ConflictPath } from './birlashtirish';

describe('a change from elsewhere laid onto a copy', () => {
  // Each row: the base, the other writer's value, the copy; what the copy becomes and where it conflicts.
  it.each<[string, unknown, unknown, unknown, unknown, ConflictPath[]]>([
    ['a copy that holds the base takes the change', { a: 1 }, { a: 2 }, { a: 1 }, { a: 2 }, []],
    ['a key removed elsewhere leaves the copy', { a: 1, b: 2 }, { a: 1 }, { a: 1, b: 2, c: 3 }, { a: 1, c: 3 }, []],
    ['a key both changed keeps the copy\'s value', { a: 1 }, { a: 2 }, { a: 3 }, { a: 3 }, [['a']]],
    [
      'items by path: one added elsewhere, one changed here',
      { m: [{ yol: '/a', n: 1 }] },
      { m: [{ yol: '/a', n: 1 }, { yol: '/b', n: 1 }] },
      { m: [{ yol: '/a', n: 5 }] },
      { m: [{ yol: '/a', n: 5 }, { yol: '/b', n: 1 }] },
      [],
    ],
    [
      'chapters by their start: one removed and one renamed elsewhere, one added here',
      [{ boshlanish: 0, nom: 'a' }, { boshlanish: 5, nom: 'b' }],
      [{ boshlanish: 5, nom: 'B' }],
      [{ boshlanish: 0, nom: 'a' }, { boshlanish: 5, nom: 'b' }, { boshlanish: 9, nom: 'c' }],
      [{ boshlanish: 5, nom: 'B' }, { boshlanish: 9, nom: 'c' }],
      [],
    ],
    [
      'keyframes by their time: one changed on both sides keeps the copy\'s, named by its time',
      [{ ms: 0, x: 0 }, { ms: 100, x: 0 }],
      [{ ms: 0, x: 1 }, { ms: 100, x: 0 }],
      [{ ms: 0, x: 2 }, { ms: 100, x: 0 }],
      [{ ms: 0, x: 2 }, { ms: 100, x: 0 }],
      [[['0', 'ms'], 'x']],
    ],
    [
      'a nested change inside an item names the item',
      [{ id: 'k1', kadr: { x: 0, y: 0 } }],
      [{ id: 'k1', kadr: { x: 5, y: 0 } }],
      [{ id: 'k1', kadr: { x: 7, y: 0 } }],
      [{ id: 'k1', kadr: { x: 7, y: 0 } }],
      [[['k1', 'id'], 'kadr', 'x']],
    ],
    [
      'an item added under one id on both sides with other contents keeps the copy\'s, named',
      [],
      [{ id: 'k1', n: 1 }],
      [{ id: 'k1', n: 2 }],
      [{ id: 'k1', n: 2 }],
      [[['k1', 'id']]],
    ],
    ['a list of plain values is one value', { s: ['a', 'b'] }, { s: ['a', 'c'] }, { s: ['a', 'b', 'd'] }, { s: ['a', 'b', 'd'] }, [['s']]],
    [
      'a copy whose items repeat an id takes the list whole only when it holds the base',
      [{ id: 'k1' }],
      [{ id: 'k1' }, { id: 'k2' }],
      [{ id: 'k1' }, { id: 'k1', n: 2 }],
      [{ id: 'k1' }, { id: 'k1', n: 2 }],
      [[]],
    ],
  ])('%s', (_nom, base, next, copy, kutilgan, ziddiyat) => {
    const conflicts: ConflictPath[] = [];
    expect(changeBetween(base, next)!.lay(copy, conflicts)).toEqual(kutilgan);
    expect(conflicts).toEqual(ziddiyat);
  });

  it('gives no change for equal values and leaves a copy the change does not touch as the same object', () => {
    expect(changeBetween({ a: [1], b: { c: 1 } }, { b: { c: 1 }, a: [1] })).toBeNull();
    const copy = { a: [{ id: 'k1', n: 1 }], b: 2 };
    expect(changeBetween({ a: [{ id: 'k1', n: 1 }], b: 1 }, { a: [{ id: 'k1', n: 1 }], b: 2 })!.lay(copy)).toBe(copy);
  });
});

describe('a change laid over a copy', () => {
  // Each row: the base, the change's value, the copy; what the copy becomes when the change wins conflicts.
  it.each<[string, unknown, unknown, unknown, unknown]>([
    ['a key both changed takes the change\'s value', { a: 1, b: 1 }, { a: 2, b: 1 }, { a: 3, b: 5 }, { a: 2, b: 5 }],
    ['a key the change removed goes though the copy changed it', { a: 1, b: 1 }, { a: 1 }, { a: 1, b: 5 }, { a: 1 }],
    [
      'an item added under one id on both sides takes the change\'s',
      [{ id: 'k1' }],
      [{ id: 'k1' }, { id: 'k2', n: 1 }],
      [{ id: 'k1' }, { id: 'k2', n: 2 }],
      [{ id: 'k1' }, { id: 'k2', n: 1 }],
    ],
    [
      'an item the change removed goes though the copy changed it; one the copy removed comes back changed',
      [{ id: 'k1', n: 0 }, { id: 'k2', n: 0 }],
      [{ id: 'k2', n: 1 }],
      [{ id: 'k1', n: 5 }],
      [{ id: 'k2', n: 1 }],
    ],
    [
      'both moved the items: the change\'s order wins',
      [{ id: 'a' }, { id: 'b' }, { id: 'c' }],
      [{ id: 'c' }, { id: 'a' }, { id: 'b' }],
      [{ id: 'b' }, { id: 'a' }, { id: 'c' }],
      [{ id: 'c' }, { id: 'a' }, { id: 'b' }],
    ],
  ])('%s', (_nom, base, next, copy, kutilgan) => {
    expect(changeBetween(base, next)!.layOver(copy)).toEqual(kutilgan);
  });
});

describe("a writer's change merged into the stored document", () => {
  type Doc = { hook: string; tekshiruv: string | null; savollar: { id: string; savol: string; izoh?: string }[] };
  const q = (id: string, savol = id.toLowerCase(), izoh?: string) => ({ id, savol, ...(izoh === undefined ? {} : { izoh }) });
  const base: Doc = { hook: 'h', tekshiruv: null, savollar: [q('Q01'), q('Q02'), q('Q03')] };
  const [q1, q2, q3] = base.savollar as [Doc['savollar'][0], Doc['savollar'][0], Doc['savollar'][0]];
  // Each row: the writer's document and the stored one, both from `base`; what is stored after the merge.
  it.each<[string, Doc, Doc, Doc]>([
    ["nothing stored meanwhile: the writer's document", { ...base, tekshiruv: 'ok' }, base, { ...base, tekshiruv: 'ok' }],
    ["the stored hook stays beside the writer's check", { ...base, tekshiruv: 'ok' }, { ...base, hook: 'yangi' }, { ...base, tekshiruv: 'ok', hook: 'yangi' }],
    ["one value changed on both sides takes the writer's", { ...base, hook: 'meniki' }, { ...base, hook: 'boshqa' }, { ...base, hook: 'meniki' }],
    ["a reorder by the writer alone holds on a stored copy", { ...base, savollar: [q1, q3, q2] }, JSON.parse(JSON.stringify(base)) as Doc, { ...base, savollar: [q1, q3, q2] }],
    ["a reorder on both sides keeps the stored one", { ...base, savollar: [q3, q1, q2] }, { ...base, savollar: [q2, q1, q3] }, { ...base, savollar: [q2, q1, q3] }],
    ["one item changed on both sides keeps each side's field", { ...base, savollar: [q1, q('Q02', 'q02', 'izoh'), q3] }, { ...base, savollar: [q1, q('Q02', 'yangi'), q3] }, { ...base, savollar: [q1, q('Q02', 'yangi', 'izoh'), q3] }],
    ["the stored order and removal stay; the writer's new item follows its neighbour", { ...base, savollar: [q1, q2, q3, q('Q04')] }, { ...base, savollar: [q3, q1] }, { ...base, savollar: [q3, q('Q04'), q1] }],
    ["an item one side removed stays when the other changed it", { ...base, savollar: [q('Q01', 'ai')] }, { ...base, savollar: [q1, q('Q02', 'user'), q3] }, { ...base, savollar: [q('Q01', 'ai'), q('Q02', 'user')] }],
    ["an id taken on both sides: the stored item keeps it, the writer's takes a free one", { ...base, savollar: [q1, q2, q3, q('Q04', 'meniki')] }, { ...base, savollar: [q1, q2, q3, q('Q04', 'boshqa')] }, { ...base, savollar: [q1, q2, q3, q('Q04', 'boshqa'), q('Q05', 'meniki')] }],
  ])('%s', (_n, mine, stored, expected) => {
    expect(mergeDocuments(base, mine, stored)).toEqual(expected);
  });
});
