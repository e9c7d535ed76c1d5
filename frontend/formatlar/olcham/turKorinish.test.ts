import { describe, expect, it } from 'vitest';
import { cameraAt, isBoxVisible, projectObjectBox } from '../../render/olcham/geometriya';
import { sizeTypePreviews, typePreviewPictures, typePreviewScene, typePreviewStage } from './turKorinish';
import { sizeTypes } from './turlar';

describe("the wizard's type previews", () => {
  it('every type names three objects of its built-in list, each with a shipped picture', () => {
    for (const tur of sizeTypes) {
      expect(sizeTypePreviews[tur].obyektlar).toHaveLength(3);
      expect(typePreviewPictures(tur).every((u) => u !== '')).toBe(true);
      // Throws when a named object is missing from the list.
      expect(typePreviewScene(tur, 'en', []).dunyo.map((o) => o.nom)).toEqual(sizeTypePreviews[tur].obyektlar.map(([n]) => n.replace(/ \(.*\)$/, '')));
    }
  });

  it('ends the camera on the largest object, whole in the frame, with the one before it in view', () => {
    const { W, H } = typePreviewStage;
    for (const tur of sizeTypes) {
      const scene = typePreviewScene(tur, 'uz', [{ en: 120, boy: 200 }, { en: 160, boy: 200 }, { en: 110, boy: 200 }]);
      expect(scene.vaqt).toBe(scene.kamera[scene.kamera.length - 1]!.ms);
      const kam = cameraAt(scene.kamera, scene.vaqt);
      const [, before, last] = scene.dunyo.map((o) => projectObjectBox(o, kam, W, H));
      expect(last!.chap).toBeGreaterThanOrEqual(0);
      expect(last!.ong).toBeLessThanOrEqual(W);
      expect(last!.tepa).toBeGreaterThan(0);
      expect(last!.boy).toBeGreaterThan(0.3 * H);
      expect(isBoxVisible(before!, W, H)).toBe(true);
    }
  });

  it('labels in the chosen language; the silhouette list splits the category off and shows both units', () => {
    const real = typePreviewScene('hayvon', 'uz', []);
    expect(real.soya).toBe(false);
    expect(real.dunyo.map((o) => [o.nom, o.yorliq])).toEqual([
      ['Sher', '1,2 m'],
      ['Afrika fili', '3,3 m'],
      ['Jirafa', '5,5 m'],
    ]);
    const soya = typePreviewScene('maxluq', 'en', []);
    expect(soya.soya).toBe(true);
    expect(soya.dunyo[0]).toMatchObject({ nom: 'Minotaur', toifa: 'Greek mythology', yorliq: '2.4 m / 7.87 ft' });
  });

  it("a picture's shape sets the object's extent: a length measure keeps the length and takes the height from it", () => {
    const wide = typePreviewScene('boshqa', 'en', [{ en: 300, boy: 100 }, { en: 300, boy: 100 }, { en: 300, boy: 100 }]);
    expect(wide.dunyo.map((o) => [o.w, o.h])).toEqual([
      [4.5, 1.5],
      [12, 4],
      [39.5, 39.5 / 3],
    ]);
  });
});
