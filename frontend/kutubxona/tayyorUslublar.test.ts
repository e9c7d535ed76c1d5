import { describe, expect, test } from 'vitest';
import { resolveProjectStyle, styleAnimationState } from './tayyorUslublar';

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
