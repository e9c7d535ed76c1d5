import { describe, expect, it } from 'vitest';
import { defaultTracks } from '../hujjat';
import { clipOf, doc, matn, rasm } from '../namuna';
import type { Clip } from '../turlar';
import { builtinStyles, readProjectStyle, styleSettingsOf } from '../uslub';
import { applyProjectStyle, applyTextStyle, countStyledClips, reapplyStyle, setShapeSettings } from './uslublar';

const tarix = builtinStyles[0];
const own = readProjectStyle({ id: 'o-kok', nom: "Ko'k", asos: 'marker', rang: '#0000ff' })!;
const shakl = (id: string, extra: Partial<Clip> = {}) => matn(id, 0, 1000, { turi: 'shakl', matn: '', ...extra });

const loyiha = doc({
  uslub: tarix,
  yolaklar: [...defaultTracks(), { id: 'q', tur: 'matn', nom: 'Qulf', qulf: true, ochiq: true }],
  kliplar: [
    matn('t1', 0, 1000, { sozlama: { uslub: 'tarix', rang: '#fff' } }),
    matn('t2', 0, 1000),
    shakl('s1', { sozlama: { uslub: 'tarix' } }),
    matn('t3', 0, 1000, { yolakId: 'q', sozlama: { uslub: 'tarix' } }),
    rasm('k1', 0, 1000, { sozlama: { uslub: 'tarix' } }),
  ],
});

describe('the project style', () => {
  it('writes an own style\'s fields into the styled text and shape clips only, counting them', () => {
    const { loyiha: natija, soni } = applyProjectStyle(loyiha, own, false);
    expect(soni).toBe(2);
    expect(natija.uslub).toEqual(own);
    expect(clipOf(natija, 't1').sozlama).toEqual({
      uslub: 'o-kok', rang: '#fff', asos: 'marker', uslubNom: "Ko'k", chiziq: 'marker', uslubRang: '#0000ff', urgu: '#ffd400', animatsiya: 'chizish', shrift: 'marker', filtrTavsiya: 'yoq',
    });
    expect(clipOf(natija, 't2').sozlama).toEqual({});
    expect(clipOf(natija, 't3').sozlama).toEqual({ uslub: 'tarix' });
    expect(clipOf(natija, 'k1').sozlama).toEqual({ uslub: 'tarix' });
  });

  it('writes into every unlocked text and shape clip when asked for all', () => {
    const { loyiha: natija, soni } = applyProjectStyle(loyiha, builtinStyles[1], true);
    expect(soni).toBe(3);
    expect(['t1', 't2', 's1'].map((id) => clipOf(natija, id).sozlama)).toEqual([{ uslub: 'doska', rang: '#fff' }, { uslub: 'doska' }, { uslub: 'doska' }]);
  });

  it('removes the style fields when the style is taken away, even when asked for all', () => {
    const { loyiha: natija, soni } = applyProjectStyle(loyiha, null, true);
    expect([soni, natija.uslub, clipOf(natija, 't1').sozlama, clipOf(natija, 't2').sozlama]).toEqual([2, null, { rang: '#fff' }, {}]);
  });

  it('returns the very document for the same style with nothing to change', () => {
    const bosh = doc({ uslub: tarix, kliplar: [matn('t1', 0, 100, { sozlama: { uslub: 'tarix' } })] });
    expect(applyProjectStyle(bosh, { ...tarix }, false)).toEqual({ loyiha: bosh, soni: 0 });
  });

  it('counts the clips it would visit', () => {
    expect([countStyledClips(loyiha, false), countStyledClips(loyiha, true)]).toEqual([2, 3]);
  });

  it('rewrites the clips of one style with its current fields and counts them', () => {
    const eski = doc({ kliplar: [matn('t1', 0, 100, { sozlama: { ...(styleSettingsOf(own) as Record<string, string>) } }), matn('t2', 0, 100, { sozlama: { uslub: 'tarix' } })] });
    const yangilangan = { ...own, rang: '#00ff00' };
    const { loyiha: natija, soni } = reapplyStyle(eski, yangilangan);
    expect([clipOf(natija, 't1').sozlama.uslubRang, clipOf(natija, 't2').sozlama, soni]).toEqual(['#00ff00', { uslub: 'tarix' }, 1]);
    expect(reapplyStyle(natija, yangilangan)).toEqual({ loyiha: natija, soni: 0 });
    expect(reapplyStyle(natija, yangilangan).loyiha).toBe(natija);
  });
});

describe('the look of text and shape clips', () => {
  it('sets the element, the colour and style fields of the chosen text clips', () => {
    const natija = applyTextStyle(loyiha, ['t1'], { element: 'katta', rang: null, uslub: { shrift: 'oswald', uslub: null } });
    expect(clipOf(natija, 't1')).toMatchObject({ element: 'katta', sozlama: { shrift: 'oswald' } });
    expect(clipOf(natija, 't1').sozlama).toEqual({ shrift: 'oswald' });
    expect(clipOf(natija, 't2').element).toBeNull();
  });

  it('sets every unlocked text clip when none is chosen', () => {
    const natija = applyTextStyle(loyiha, null, { rang: '#000' });
    expect(natija.kliplar.map((k) => k.sozlama.rang)).toEqual(['#000', '#000', undefined, undefined, undefined]);
    expect(applyTextStyle(natija, null, { rang: '#000' })).toBe(natija);
  });

  it('sets a shape clip\'s element and settings, and only a shape\'s', () => {
    const natija = setShapeSettings(loyiha, 's1', { element: 'doira', sozlama: { qalinlik: 3, uslub: null } });
    expect(clipOf(natija, 's1')).toMatchObject({ element: 'doira', sozlama: { qalinlik: 3 } });
    expect(setShapeSettings(loyiha, 't1', { element: 'doira' })).toBe(loyiha);
    expect(setShapeSettings(loyiha, 's1', { sozlama: { uslub: 'tarix' } })).toBe(loyiha);
  });
});
