// A change replayed after another editor's: an add whose lane the other took lands on a free one.
import { describe, expect, it } from 'vitest';
import { doc, matn } from '../../project/namuna';
import { addTextAtPlayhead } from './amallar';
import { applyAmal } from './jurnal';

describe('an add replayed where another editor added first', () => {
  const base = doc({ kliplar: [matn('k1', 10000, 3000)] });
  const mine = addTextAtPlayhead(base, 'Meniki', 0, 'oddiy', 'Matn');
  const theirs = addTextAtPlayhead(base, 'Uniki', 0, 'oddiy', 'Matn');

  it('goes to a new track named as the editor names its second one, and keeps a lane that is free', () => {
    const taken = { ...theirs.loyiha, kliplar: theirs.loyiha.kliplar.map((k) => (k.id === theirs.id ? { ...k, id: 'k200' } : k)) };
    const out = applyAmal(taken, { tur: 'farq', oldin: base, keyin: mine.loyiha });
    const [a, b] = ['Uniki', 'Meniki'].map((t) => out.kliplar.find((k) => k.matn === t)!);
    expect(a.yolakId).toBe('y-matn');
    expect(b.yolakId).not.toBe('y-matn');
    expect(out.yolaklar.find((y) => y.id === b.yolakId)).toMatchObject({ tur: 'matn', nom: `${base.yolaklar.find((y) => y.id === 'y-matn')!.nom} 2` });
    // Where the lane is free (the other editor's text is elsewhere), the text stays on it.
    const elsewhere = { ...taken, kliplar: taken.kliplar.map((k) => (k.id === 'k200' ? { ...k, boshlanish: 5000 } : k)) };
    expect(applyAmal(elsewhere, { tur: 'farq', oldin: base, keyin: mine.loyiha }).kliplar.find((k) => k.matn === 'Meniki')!.yolakId).toBe('y-matn');
  });
});
