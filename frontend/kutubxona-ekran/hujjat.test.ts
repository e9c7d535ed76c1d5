import { describe, expect, it } from 'vitest';
import { canWrite, docStateText, readDocState } from './hujjat';

describe('a library document as a screen holds it', () => {
  it.each([
    ['a clean read keeps its list and allows writing', async () => ({ list: [1, 2], yangiroq: false }), { holat: 'tayyor', royxat: [1, 2] }, true, null],
    ['a newer document shows nothing and locks writing', async () => ({ list: [1], yangiroq: true }), { holat: 'yangiroq', royxat: [] }, false, ['shablonlar.yangiroq', {}]],
    ['a failed read shows the reader\'s message and locks writing', () => Promise.reject("shablonlar.json: JSON buzilgan"), { holat: 'buzilgan', royxat: [], xato: 'shablonlar.json: JSON buzilgan' }, false, ['shablonlar.buzilgan', { xato: 'shablonlar.json: JSON buzilgan' }]],
  ] as const)('%s', async (_name, read, state, writable, text) => {
    const s = await readDocState(read as () => Promise<{ list: number[]; yangiroq: boolean }>);
    expect(s).toEqual(state);
    expect(canWrite(s)).toBe(writable);
    expect(docStateText('shablonlar', s)).toEqual(text);
  });
});
