import { describe, expect, test } from 'vitest';
import { defaultTracks } from '../../project/hujjat';
import { clipOf, doc, matn, rasm } from '../../project/namuna';
import type { Clip, ProjectDoc, SettingsPatch } from '../../project/turlar';
import { elementCatalogue } from '../../render/katalog';
import { activeLayersAt, drawFrame } from '../../render/kompozitor';
import { yozuvchiKontekst } from '../../render/kompozitor/sinov/yozuvchiKontekst';
import { buildRenderPlan } from '../../render/reja/reja';
import {
  captionModeOf, clearTextLook, copyLookToKind, missingLetters, setCaptionMode, setTextLook, shownTextLook, slidersOf, textKindOf,
} from './yozuvKorinish';

const W = 1920;
const H = 1080;

/** Draws the project at t the way preview and export do: plan, active layers, one frame. */
function draw(loyiha: ProjectDoc, t: number) {
  const reja = buildRenderPlan(loyiha, () => null, () => null, (k) => k.id);
  const k = yozuvchiKontekst(W, H);
  drawFrame(k.ctx, W, H, activeLayersAt(reja, t).map((e) => ({ klip: e.klip, media: null })), elementCatalogue, t, false);
  return { reja, ...k };
}

const one = (sozlama: Clip['sozlama'] = {}, element = 'oddiy') => doc({ kliplar: [matn('t', 0, 3000, { matn: 'salom dunyo', element, sozlama })] });

describe('a look field: the panel edit, what loyiha.json stores and what the frame shows', () => {
  const text = (d: ReturnType<typeof draw>) => d.faqat('fillText')[0];
  test.each<[string, SettingsPatch, Record<string, unknown>, number, (d: ReturnType<typeof draw>) => unknown, unknown]>([
    ['text colour', { matnRang: '#FF0000' }, { matnRang: '#FF0000' }, 1000, (d) => text(d).fillStyle, '#ff0000'],
    ['outline colour', { chegaraRang: '#00ff00' }, { chegaraRang: '#00ff00' }, 1000, (d) => d.faqat('strokeText')[0].strokeStyle, '#00ff00'],
    ['background and its opacity', { fon: '#0000ff', fonShaffof: 0.5 }, { fon: '#0000ff', fonShaffof: 0.5 }, 1000, (d) => d.faqat('fill')[0].fillStyle, 'rgba(0, 0, 255, 0.5)'],
    ['upper case', { kattaHarf: 1 }, { kattaHarf: 1 }, 1000, (d) => text(d).args[0], 'SALOM DUNYO'],
    ['shadow', { soya: 0.5 }, { soya: 0.5 }, 1000, (d) => text(d).shadowColor, 'rgba(0, 0, 0, 0.6)'],
    ['appearance: fades in over 300 ms', { paydo: 'sekin' }, { paydo: 'sekin' }, 150, (d) => text(d).alfa, 0.5],
    ['appearance: typewriter cuts the text', { paydo: 'yozuv' }, { paydo: 'yozuv' }, 220, (d) => text(d).args[0], 'salom'],
    ['font', { matnShrift: 'oswald' }, { matnShrift: 'oswald' }, 1000, (d) => text(d).font, "700 59px UslubOswald, Arial, 'Nirmala UI', sans-serif"],
    ['text size', { olcham: 2 }, { olcham: 2 }, 1000, (d) => text(d).font, '800 119px Arial, sans-serif'],
  ])('%s', (_, yamoq, saqlangan, t, olch, kutilgan) => {
    const loyiha = setTextLook(one(), 't', yamoq);
    expect(clipOf(loyiha, 't').sozlama).toEqual(saqlangan);
    expect(JSON.parse(JSON.stringify(loyiha)).kliplar[0].sozlama).toEqual(saqlangan);
    expect(olch(draw(loyiha, t))).toEqual(kutilgan);
  });

  test('removing a field draws the element default again, and an unchanged edit keeps the same document', () => {
    const rangli = one({ matnRang: '#ff0000' });
    const tozalandi = setTextLook(rangli, 't', { matnRang: null });
    expect(clipOf(tozalandi, 't').sozlama).toEqual({});
    expect(draw(tozalandi, 1000).faqat('fillText')[0].fillStyle).toBe('#ffffff');
    expect(setTextLook(rangli, 't', { matnRang: '#ff0000' })).toBe(rangli);
  });

  test('a clip on a locked track does not change', () => {
    const loyiha = doc({
      yolaklar: [...defaultTracks(), { id: 'q', tur: 'matn', nom: 'Q', qulf: true, ochiq: true }],
      kliplar: [matn('t', 0, 1000, { yolakId: 'q' })],
    });
    expect(setTextLook(loyiha, 't', { soya: 1 })).toBe(loyiha);
  });
});

describe('the shown values', () => {
  test('a plain text shows the element defaults', () => {
    const k = shownTextLook(clipOf(one(), 't'), false);
    expect(k).toMatchObject({ rang: '#ffffff', matnRang: '#ffffff', chegaraRang: '#000000', fon: null, fonShaffof: 0.7, kattaHarf: false, soya: 0, paydo: '', matnShrift: '' });
    expect(k.sliders).toEqual({ olcham: 1, balandlik: 0.07, kenglik: 0.86, chegara: 1 });
    expect(Object.values(k.ozSliders).some(Boolean)).toBe(false);
  });

  test.each<[string, Clip['sozlama'], string, Partial<ReturnType<typeof shownTextLook>>]>([
    ['a karaoke highlight', {}, 'karaoke', { rang: '#ffd83d' }],
    ['a title card', {}, 'kartochka', { rang: '#ff7a59', matnRang: '#1f2430' }],
    ['a built-in style', { uslub: 'yangiliklar' }, 'katta', { matnRang: '#ffffff', rang: '#ffffff', kattaHarf: true, matnShrift: '', uslubShrifti: 'oswald' }],
    ['a built-in style under the clip\'s own colour and font', { uslub: 'marker', rang: '#123456', matnShrift: 'courier' }, 'katta', { matnRang: '#123456', matnShrift: 'courier', uslubShrifti: 'marker' }],
    ['a history style', { uslub: 'tarix' }, 'katta', { matnRang: '#f3e6c8', chegaraRang: '#5b2d14' }],
    ['a background without an opacity', { fon: '#ABCDEF' }, 'oddiy', { fon: '#abcdef', fonShaffof: 0.7 }],
  ])('%s', (_, sozlama, element, kutilgan) => {
    expect(shownTextLook(clipOf(one(sozlama, element), 't'), false)).toMatchObject(kutilgan);
  });

  test('a portrait frame shows the element\'s portrait baseline; a stored slider is clamped', () => {
    const k = shownTextLook(clipOf(one({ olcham: 9 }, 'katta'), 't'), true);
    expect(k.sliders.balandlik).toBe(0.28);
    expect(k.sliders.olcham).toBe(2);
    expect(k.ozSliders.olcham).toBe(true);
  });

  test('elements offer their own sliders', () => {
    expect(slidersOf(elementCatalogue.yozuv.get('oddiy'))).toEqual(['olcham', 'balandlik', 'kenglik', 'chegara']);
    expect(slidersOf(elementCatalogue.yozuv.get('kartochka'))).toEqual(['olcham', 'balandlik', 'kenglik']);
    expect(slidersOf(elementCatalogue.yozuv.get('plashka'))).toEqual(['olcham', 'balandlik']);
  });

  test('a font without the text\'s letters is reported by writing system', () => {
    const k = (matnShrift: string, sozlama: Clip['sozlama'] = {}) => ({ ...clipOf(one({ matnShrift, ...sozlama }), 't'), matn: 'Привет' });
    expect(missingLetters(k('marker'))).toEqual(['kirill']);
    expect(missingLetters(k('oswald'))).toEqual([]);
    expect(missingLetters({ ...clipOf(one({ uslub: 'marker' }), 't'), matn: 'Привет' })).toEqual(['kirill']);
  });
});

describe('clearing and copying a look', () => {
  const loyiha = doc({
    kliplar: [
      rasm('r1', 0, 3000, { guruh: 'g1' }),
      matn('c1', 0, 3000, { guruh: 'g1', element: 'kartochka', sozlama: { matnRang: '#ff0000', kattaHarf: 1, balandlik: 0.5, uslub: 'doska' } }),
      rasm('r2', 3000, 3000, { guruh: 'g2' }),
      matn('c2', 3000, 3000, { guruh: 'g2', element: 'oddiy', sozlama: { soya: 1 } }),
      matn('s1', 0, 1000, { sozlama: { avtoSubtitr: 1, avtoUzunlik: 'orta', paydo: 'sekin' } }),
      matn('m1', 0, 1000, { sozlama: { aqlli: 1 } }),
      matn('y1', 0, 1000),
    ],
  });

  test('kinds of text', () => {
    expect(['c1', 's1', 'm1', 'y1'].map((id) => textKindOf(clipOf(loyiha, id)))).toEqual(['caption', 'subtitr', 'aqlli', 'yozuv']);
  });

  test('clearing removes the look fields and keeps the style, the marks and the text', () => {
    const natija = clearTextLook(loyiha, 'c1');
    expect(clipOf(natija, 'c1').sozlama).toEqual({ uslub: 'doska' });
    expect(clipOf(clearTextLook(loyiha, 's1'), 's1').sozlama).toEqual({ avtoSubtitr: 1, avtoUzunlik: 'orta' });
  });

  test('copying reaches only the texts of the same kind, with element, removals and style', () => {
    const natija = copyLookToKind(loyiha, 'c1');
    expect(clipOf(natija, 'c2')).toMatchObject({ element: 'kartochka', sozlama: { matnRang: '#ff0000', kattaHarf: 1, balandlik: 0.5, uslub: 'doska' } });
    expect(clipOf(natija, 'c2').sozlama.soya).toBeUndefined();
    for (const id of ['s1', 'm1', 'y1']) expect(clipOf(natija, id)).toBe(clipOf(loyiha, id));
  });
});

describe('the scene captions\' mode', () => {
  const loyiha = doc({
    kliplar: [
      rasm('r1', 0, 3000, { guruh: 'g1' }),
      matn('c1', 0, 3000, { guruh: 'g1', element: 'kartochka' }),
      matn('c2', 3000, 3000, { guruh: 'g2', element: 'kartochka' }),
      matn('y1', 0, 3000, { element: 'katta' }),
    ],
  });

  test('every caption turns plain or back into a card; other texts stay', () => {
    const oddiy = setCaptionMode(loyiha, 'oddiy');
    expect(['c1', 'c2', 'y1'].map((id) => clipOf(oddiy, id).element)).toEqual(['oddiy', 'oddiy', 'katta']);
    expect(captionModeOf(clipOf(oddiy, 'c1'))).toBe('oddiy');
    expect(setCaptionMode(oddiy, 'kartochka').kliplar.map((k) => k.element)).toEqual(loyiha.kliplar.map((k) => k.element));
  });

  test('hidden captions keep their text and element but are not drawn; showing them again draws them', () => {
    const yashirin = setCaptionMode(loyiha, 'yashirin');
    expect(clipOf(yashirin, 'c1')).toMatchObject({ matn: 'c1', element: 'kartochka', sozlama: { yashirin: 1 } });
    expect(captionModeOf(clipOf(yashirin, 'c2'))).toBe('yashirin');
    expect(draw(yashirin, 1000).reja.map((q) => q.id).sort()).toEqual(['r1', 'y1']);
    const qaytdi = setCaptionMode(yashirin, 'kartochka');
    expect(clipOf(qaytdi, 'c1').sozlama).toEqual({});
    expect(draw(qaytdi, 1000).reja.map((q) => q.id).sort()).toEqual(['c1', 'c2', 'r1', 'y1']);
  });
});
