import { describe, expect, test } from 'vitest';
import { findStyle, frameFilterCss, resolveProjectStyle, styleAnimationState, styleCatalogue, styleIfChanged, styleSettingsOf } from './tayyorUslublar';
import { normalizeStyle } from './uslub';

describe('style animation', () => {
  test('"puls" starts invisible at 1.25 × and settles at 700 ms', () => {
    expect(styleAnimationState('puls', 0)).toEqual({ chiz: 1, alfa: 0, olcham: 1.25 });
    expect(styleAnimationState('puls', 700)).toEqual({ chiz: 1, alfa: 1, olcham: 1 });
    expect(styleAnimationState('puls', 5000)).toEqual({ chiz: 1, alfa: 1, olcham: 1 });
  });

  test.each([
    ['chizish', 325, { chiz: 0.5, alfa: 1, olcham: 1 }],
    ['chizish', 650, { chiz: 1, alfa: 1, olcham: 1 }],
    ['yorishish', 125, { chiz: 1, alfa: 0.15625, olcham: 1 }],
    ['yoq', 0, { chiz: 1, alfa: 1, olcham: 1 }],
  ])('%s at %s ms', (anim, ms, kutilgan) => {
    expect(styleAnimationState(anim, ms)).toEqual(kutilgan);
  });

  test('without a time the animation is finished', () => {
    expect(styleAnimationState('chizish', undefined)).toEqual({ chiz: 1, alfa: 1, olcham: 1 });
  });
});

describe('the style of a clip', () => {
  test('a built-in id gives that style; no id gives none', () => {
    expect(resolveProjectStyle({ uslub: 'doska' })?.shrift).toBe('cabin');
    expect(resolveProjectStyle({})).toBeNull();
    expect(resolveProjectStyle(undefined)).toBeNull();
  });

  test('an own style lays its valid fields over its base', () => {
    expect(resolveProjectStyle({
      uslub: 'o-mening', asos: 'yangiliklar', uslubNom: 'Mening', chiziq: 'qolda', uslubRang: '#00AA00', urgu: 'sariq',
      animatsiya: 'sakrash', shrift: 'yoq', filtrTavsiya: 'kino',
    })).toEqual({
      id: 'o-mening', nom: 'Mening', asos: 'yangiliklar', chiziq: 'qolda', rang: '#00aa00', urgu: '#ffffff', qalinlik: 1.2,
      animatsiya: 'puls', kadrFiltr: 'kino', shrift: null,
    });
  });

  test('an own style with an unknown base takes the first built-in style', () => {
    expect(resolveProjectStyle({ uslub: 'o-x', asos: 'yoq' })?.asos).toBe('tarix');
  });
});

describe('the built-in style catalogue', () => {
  const own = normalizeStyle({ id: 'o-mine', nom: 'Mine', asos: 'doska', rang: '#112233' }, styleCatalogue);

  test('gives each base its own values to user styles', () => {
    expect(own).toMatchObject({ asos: 'doska', chiziq: 'bor', rang: '#112233', urgu: '#ffe36e', qalinlik: 1.3, shrift: 'cabin', kadrFiltr: null });
    expect(normalizeStyle({ id: 'o-x', asos: 'neon', qalinlik: 9 }, styleCatalogue)).toMatchObject({ asos: 'marker', rang: '#111111', urgu: '#ffd400', qalinlik: 1 });
    expect(frameFilterCss.sepiya).toBe('sepia(0.8) contrast(1.05) brightness(0.97)');
    expect(frameFilterCss.oqqora).toBe('grayscale(1) contrast(1.12)');
  });

  test('finds built-in styles before the user\'s', () => {
    expect(findStyle('tarix', [own])?.nom).toBe('Tarix kitobi');
    expect(findStyle('o-mine', [own])).toBe(own);
    expect(findStyle('o-gone', [own])).toBeNull();
  });

  test('offers the stored user style only when the project copy differs', () => {
    const copy = resolveProjectStyle(styleSettingsOf(own) as Record<string, string>);
    expect(styleIfChanged(copy, [own])).toBeNull();
    expect(styleIfChanged(copy, [{ ...own, urgu: '#000000' }])?.urgu).toBe('#000000');
    expect(styleIfChanged(resolveProjectStyle({ uslub: 'doska' }), [own])).toBeNull();
    expect(styleIfChanged(copy, [])).toBeNull();
  });
});
