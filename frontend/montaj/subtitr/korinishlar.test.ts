import { describe, expect, it } from 'vitest';
import { clipOf, doc, matn } from '../../project/namuna';
import type { ProjectDoc } from '../../project/turlar';
import { applySubtitlePreset, currentOrRecommendedLook, defaultSubtitlePreset, matchSubtitlePreset } from './korinishlar';

const auto = (id: string, b: number, sozlama: Record<string, string | number> = {}) =>
  matn(id, b, 800, { yolakId: 'y-sub', element: 'oddiy', sozlama: { avtoSubtitr: 1, avtoUzunlik: 'orta', ...sozlama } });

function project(nisbat: '16:9' | '9:16' = '16:9'): ProjectDoc {
  const l = doc({
    nisbat,
    kliplar: [
      auto('s1', 0, { olcham: 1.4, uslub: 'kitob', matnRang: '#ff0000' }),
      auto('s2', 1000, { balandlik: 0.5 }),
      matn('qolda', 0, 1000, { sozlama: { balandlik: 0.7, kenglik: 0.5, olcham: 2 } }),
      matn('qulfda', 0, 1000, { yolakId: 'y-qulf' }),
    ],
  });
  return {
    ...l,
    yolaklar: [...l.yolaklar, { id: 'y-sub', tur: 'matn', nom: 'Subtitr', qulf: false, ochiq: true }, { id: 'y-qulf', tur: 'matn', nom: 'Q', qulf: true, ochiq: true }],
  };
}

describe('ready subtitle looks', () => {
  it.each([
    // [case, look, clip, nisbat, element, settings after]
    ['an automatic subtitle takes every field: old ones and its own style go', 'karaoke-plashka', 's1', '16:9', 'karaoke', { avtoSubtitr: 1, avtoUzunlik: 'orta', fon: '#000000', fonShaffof: 0.6, chegara: 0 }],
    ['an automatic subtitle loses a height the look does not set', 'youtube', 's2', '16:9', 'oddiy', { avtoSubtitr: 1, avtoUzunlik: 'orta' }],
    ['a hand-made text keeps its own height and width', 'sariq', 'qolda', '16:9', 'oddiy', { balandlik: 0.7, kenglik: 0.5, matnRang: '#ffd83d' }],
    ['a hand-made text takes a height and width the look sets', 'hujjatli', 'qolda', '16:9', 'ramkali', { fon: '#1a1a1a', fonShaffof: 0.85, olcham: 0.8, balandlik: 0.06, kenglik: 0.9 }],
    ['at 9:16 the height is at least 0.28', 'hujjatli', 's1', '9:16', 'ramkali', { avtoSubtitr: 1, avtoUzunlik: 'orta', fon: '#1a1a1a', fonShaffof: 0.85, olcham: 0.8, balandlik: 0.28, kenglik: 0.9 }],
    ['at 9:16 a higher look keeps its height', 'shorts-markaz', 's2', '9:16', 'katta', { avtoSubtitr: 1, avtoUzunlik: 'orta', balandlik: 0.45, kattaHarf: 1, paydo: 'kattalashib' }],
  ] as const)('%s', (_, look, id, nisbat, element, sozlama) => {
    const l = applySubtitlePreset(project(nisbat), [id], look);
    const k = clipOf(l, id);
    expect(k.element).toBe(element);
    expect(k.sozlama).toEqual(sozlama);
    // A hand-made text that kept its own place no longer equals the look field by field.
    expect(matchSubtitlePreset(k, nisbat)).toBe(id === 'qolda' && look === 'sariq' ? null : look);
  });

  it('applies to every chosen clip at once and leaves the others and locked tracks alone', () => {
    const l = project();
    const r = applySubtitlePreset(l, ['s1', 's2', 'qulfda'], 'neon');
    expect(['s1', 's2'].map((id) => matchSubtitlePreset(clipOf(r, id), '16:9'))).toEqual(['neon', 'neon']);
    expect(clipOf(r, 'qolda')).toBe(clipOf(l, 'qolda'));
    expect(clipOf(r, 'qulfda')).toBe(clipOf(l, 'qulfda'));
    // Applying the same look again changes nothing.
    expect(applySubtitlePreset(r, ['s1', 's2'], 'neon')).toBe(r);
    expect(applySubtitlePreset(l, ['s1'], 'yoq-bunday')).toBe(l);
  });

  it.each([
    ['its own style id', { uslub: 'kitob' }, 'oddiy'],
    ['a field the look does not set', { olcham: 1.2 }, 'oddiy'],
    ['another element', {}, 'katta'],
  ])('a clip with %s matches no look', (_, sozlama, element) => {
    expect(matchSubtitlePreset(matn('t', 0, 500, { element, sozlama }), '16:9')).toBeNull();
  });

  it.each([
    [{ kanalSubtitr: 'katta', nisbat: '16:9' }, 'shorts-sariq'],
    [{ kanalSubtitr: 'oddiy', shablon: 'tarixiy', nisbat: '16:9' }, 'tarixiy'],
    // The marker font lacks the Uzbek letter, so a channel look in it would not win; here the channel look suits.
    [{ kanalSubtitr: 'ramkali', nisbat: '9:16', til: 'uz' }, 'qora-plashka'],
    [{ nisbat: '9:16' }, 'shorts-sariq'],
    [{ nisbat: '16:9' }, 'youtube'],
  ])('recommends %j -> %s', (o, id) => {
    expect(defaultSubtitlePreset(o)).toBe(id);
  });
});

describe('the look the word-timing panel starts with', () => {
  it.each([
    ['the ready look of the existing automatic subtitles', () => applySubtitlePreset(project(), ['s1', 's2'], 'neon'), 'karaoke', 'neon'],
    ['the channel recommendation when the subtitles carry a look of their own', () => project(), 'karaoke', 'karaoke-sariq'],
    ['the channel recommendation without subtitles', () => doc({ kliplar: [] }), 'ramkali', 'qora-plashka'],
    ['the frame default for a plain channel without subtitles', () => doc({ nisbat: '9:16', kliplar: [] }), 'oddiy', 'shorts-sariq'],
  ] as const)('%s', (_, loyiha, kanal, look) => {
    expect(currentOrRecommendedLook(loyiha(), kanal)).toBe(look);
  });
});
