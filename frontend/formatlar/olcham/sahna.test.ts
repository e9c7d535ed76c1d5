import { describe, expect, it } from 'vitest';
import { evalKeyframesAt, defaultClipTransform } from '../../project/kadr';
import { cameraAt, projectObjectBox } from '../../render/olcham/geometriya';
import { buildCameraPath, buildSizeScene, canvasSizeForRatio, layoutSizeObjects, type SceneItem } from './sahna';

const it3 = (id: string, olcham: number, olchov: SceneItem['olchov'] = 'boy', en?: number, boy?: number): SceneItem => ({
  id,
  nom: id,
  yorliq: '',
  olcham,
  olchov,
  ...(en ? { en, boy } : {}),
});

describe('layout in metres', () => {
  it('height or length by measure and picture aspect; a gap of a quarter of the larger extent', () => {
    const p = layoutSizeObjects([it3('a', 2, 'boy', 200, 100), it3('b', 6, 'uzunlik', 300, 100), it3('c', 1, 'diametr', 100, 200)], 'ongga');
    expect(p.map((o) => [o.w, o.h])).toEqual([[4, 2], [6, 2], [0.5, 1]]);
    expect(p[0]!.x).toBe(2);
    expect(p[1]!.x).toBeCloseTo(4 + 0.25 * 6 + 3);
    expect(p[2]!.x).toBeCloseTo(p[1]!.x + 3 + 0.25 * 6 + 0.25);
    const left = layoutSizeObjects([it3('a', 2), it3('b', 3)], 'chapga');
    expect(left.map((o) => o.x)).toEqual(layoutSizeObjects([it3('a', 2), it3('b', 3)], 'ongga').map((o) => -o.x));
  });
});

describe('camera path', () => {
  it('a single object holds 2500 ms plus the 3500 ms tail', () => {
    const keys = buildCameraPath(layoutSizeObjects([it3('a', 2)], 'ongga'), 16 / 9, 4000);
    expect(keys.map((k) => k.ms)).toEqual([0, 6000]);
    expect(keys[0]!.vh).toBeCloseTo(2 / 0.62);
  });

  it('travel grows with the zoom and stays within 1300..3600 ms; a hold plan sets each hold and the tail', () => {
    const placed = layoutSizeObjects([it3('a', 1), it3('b', 1.1), it3('c', 1e5)], 'ongga');
    const keys = buildCameraPath(placed, 16 / 9, { turish: [1000, 2000, 3000], oxir: 500 });
    const ms = keys.map((k) => k.ms);
    expect(ms[1]).toBe(1000);
    expect(ms[2]! - ms[1]!).toBe(1300);
    expect(ms[3]! - ms[2]!).toBe(2000);
    expect(ms[4]! - ms[3]!).toBe(3600);
    expect(ms[5]! - ms[4]!).toBe(3500);
    expect(keys.map((k) => k.cx)).toEqual([placed[0]!.x, placed[0]!.x, placed[1]!.x, placed[1]!.x, placed[2]!.x, placed[2]!.x]);
  });
});

describe('scene clips', () => {
  it('frame sizes by shape', () => {
    expect(canvasSizeForRatio('16:9')).toEqual({ W: 1920, H: 1080 });
    expect(canvasSizeForRatio('9:16')).toEqual({ W: 1080, H: 1920 });
    expect(canvasSizeForRatio('x')).toEqual({ W: 1920, H: 1080 });
  });

  it('keyframes put the picture where the projection puts the object', () => {
    const items = [it3('ant', 0.005, 'uzunlik', 200, 100), it3('cat', 0.25, 'boy', 100, 100), it3('horse', 1.7, 'boy', 150, 100)];
    const s = buildSizeScene(items, '16:9', 2500, 'ongga');
    expect(s.davomiylik).toBe(s.kamera[s.kamera.length - 1]!.ms);
    const horse = s.kliplar.find((k) => k.id === 'horse')!;
    expect(horse.oxir).toBe(s.davomiylik);
    const t = s.davomiylik - 1000;
    const box = projectObjectBox(s.dunyo[2]!, cameraAt(s.kamera, t), 1920, 1080);
    const kf = evalKeyframesAt(horse.nuqtalar, t - horse.bosh, defaultClipTransform());
    expect(kf.joyX).toBeCloseTo((box.cx - 960) / 1920, 4);
    expect(kf.joyY).toBeCloseTo((box.cy - 540) / 1080, 4);
    // a 3:2 picture fitted into 16:9 is 1080 high
    expect(kf.olcham).toBeCloseTo(box.boy / 1080, 4);
    for (const k of s.kliplar) {
      expect(k.oxir - k.bosh).toBeGreaterThanOrEqual(100);
      expect(k.nuqtalar[0]!.ms).toBe(0);
    }
  });

  it('an object that stays under 1.5 px gets no clip', () => {
    // a 4000:1 picture of a 1 m long object is under a millimetre high: below 1.5 px even in its own view
    const s = buildSizeScene([it3('cat', 0.25), it3('wire', 1, 'uzunlik', 4000, 1), it3('horse', 1.7)], '16:9', 2500, 'ongga');
    expect(s.kliplar.map((k) => k.id)).toEqual(['cat', 'horse']);
  });
});
