import { describe, expect, it } from 'vitest';
import { msdan, sekunddan, type Ms, type Seconds } from './birlik';
import { makeClip, newProject } from './hujjat';
import type { Scene } from './turlar';

describe('time units', () => {
  it('convert both ways', () => {
    expect(sekunddan(2.5)).toBe(2500);
    expect(msdan(2500)).toBe(2.5);
  });

  it('keep a seconds value out of a millisecond field unless converted (checked by the type check)', () => {
    const sekund: Seconds = 3;
    const ms: Ms = 3000;
    const scene: Scene = { id: 'S001', bob: '', tur: 'still', davomiylik: ms, caption: '', harakat: '', sfx: [], fayl: '', matn: '' };
    // @ts-expect-error a scene length is milliseconds
    const yanglish: Scene = { ...scene, davomiylik: sekund };
    // @ts-expect-error a clip start is milliseconds
    makeClip({ id: 'k1', yolakId: 'y-video', turi: 'rasm', boshlanish: sekund, davomiylik: ms });
    // @ts-expect-error milliseconds are not seconds
    const orqaga: Seconds = ms;
    const togri: Scene = { ...scene, davomiylik: sekunddan(sekund) };
    expect([yanglish.davomiylik, orqaga, togri.davomiylik, newProject('t').kliplar]).toEqual([3, 3000, 3000, []]);
  });
});
