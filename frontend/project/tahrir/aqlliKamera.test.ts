import { describe, expect, it } from 'vitest';
import { makeClip } from '../hujjat';
import { doc, rasm, video } from '../namuna';
import type { Clip, ProjectDoc, Scene } from '../turlar';
import { applySmartCamera, applySmartTransitions, mergeSmartPieces } from './aqlliKamera';

const sahna = (id: string, harakat = ''): Scene => ({ id, bob: '', tur: 'still', davomiylik: 0, caption: '', harakat, sfx: [], fayl: '', matn: '' });
const pic = (id: string, sahnaId: string, bosh: number, uzun: number, extra: Partial<Clip> = {}) => rasm(id, bosh, uzun, { manba: { tur: 'sahna', sahnaId }, ...extra });
const main = (l: ProjectDoc) => l.kliplar.filter((k) => k.yolakId === 'y-video').sort((a, b) => a.boshlanish - b.boshlanish);
const shots = (l: ProjectDoc) => main(l).map((k) => [k.boshlanish, k.davomiylik, k.harakat?.id ?? null, k.harakat?.kuch ?? null, k.kadr.joyX, k.kadr.joyY, k.kadr.olcham]);

describe('smart camera', () => {
  it('a 10 s picture with a 4500 ms longest shot becomes three shots, the middle one reframed', () => {
    const l = doc({ sahnalar: [sahna('S001')], kliplar: [pic('k1', 'S001', 0, 10000)] });
    const r = applySmartCamera(l, 'ortacha', { bolish: 4500 });
    expect([r.soni, r.bolindi]).toEqual([3, 1]);
    expect(shots(r.loyiha)).toEqual([
      [0, 3333, 'zoom-kirish', 0.12, 0, 0, 1],
      [3333, 3334, 'pan-ong', 0.12, -0.024, 0.01, 1.2],
      [6667, 3333, 'zoom-chiqish', 0.12, 0, 0, 1],
    ]);
    expect(main(r.loyiha).map((k) => k.sozlama.aqlliBolak)).toEqual(['k1', 'k1', 'k1']);

    // Running again gives the same shots; undoing at level "yoq" brings the one clip back.
    expect(shots(applySmartCamera(r.loyiha, 'ortacha', { bolish: 4500 }).loyiha)).toEqual(shots(r.loyiha));
    const yoq = applySmartCamera(r.loyiha, 'yoq', { bolish: 4500 }).loyiha;
    expect(shots(yoq)).toEqual([[0, 10000, null, null, 0, 0, 1]]);
    expect(main(yoq)[0].sozlama).toEqual({});
  });

  it.each([
    ['a 4900 ms picture is not split', sahna('S001'), {}, 4900, 'kuchli', 1, 'zoom-kirish'],
    ['a hold hint gets no motion even at kuchli, but is still split', sahna('S001', 'hold (punchline)'), {}, 10000, 'kuchli', 3, null],
    ['a hint with a factor scales the strength', sahna('S001', ' push-in + shake on impact '), {}, 4000, 'kuchli', 1, 'zoom-kirish'],
    ['a user-set motion is left alone', sahna('S001'), { harakat: { id: 'pan-chap', kuch: 0.3 } }, 4000, 'kuchli', 1, 'pan-chap'],
    ['a clip marked to stay still gets no motion', sahna('S001'), { sozlama: { aqlliHold: 1 } }, 4000, 'kuchli', 1, null],
    ['a clip marked not to split stays whole', sahna('S001'), { sozlama: { aqlliBolma: 1 } }, 10000, 'sokin', 1, 'zoom-kirish'],
  ] as const)('%s', (_, s, extra, uzun, daraja, bolaklar, harakat) => {
    const l = doc({ sahnalar: [s], kliplar: [pic('k1', 'S001', 0, uzun, extra as Partial<Clip>)] });
    const r = applySmartCamera(l, daraja, { bolish: 4500 }).loyiha;
    expect(main(r)).toHaveLength(bolaklar);
    expect(main(r)[0].harakat?.id ?? null).toBe(harakat);
  });

  it('keyframes keep a picture from any smart motion, and nothing to do returns the same document', () => {
    const l = doc({ sahnalar: [sahna('S001')], kliplar: [pic('k1', 'S001', 0, 4000, { nuqtalar: [{ ms: 0, joyX: 0, joyY: 0, olcham: 1, burilish: 0 }] })] });
    expect(applySmartCamera(l, 'kuchli', { bolish: null }).loyiha).toBe(l);
  });

  it('the motion cycle runs on across clips without repeating the previous motion', () => {
    const l = doc({ sahnalar: [sahna('S001', 'pan left→right'), sahna('S002')], kliplar: [pic('k1', 'S001', 0, 3000), pic('k2', 'S002', 3000, 3000)] });
    expect(main(applySmartCamera(l, 'sokin', { bolish: null }).loyiha).map((k) => k.harakat?.id)).toEqual(['pan-ong', 'zoom-kirish']);
  });

  it('a split clip of a focus point frames the point; merging gives attached clips back to the first piece', () => {
    const l = doc({ sahnalar: [sahna('S001')], kliplar: [pic('k1', 'S001', 0, 10000)] });
    const r = applySmartCamera(l, 'ortacha', { bolish: 4500, nuqtalar: { S001: { x: 0.9, y: 0.3 } } }).loyiha;
    expect(main(r)[1].kadr).toEqual({ joyX: -0.05, joyY: 0.04, olcham: 1.2, burilish: 0 });
    const bogliq = makeClip({ id: 's1', yolakId: 'y-sfx', turi: 'ovoz', boshlanish: 7000, davomiylik: 300, bogliq: main(r)[2].id });
    const m = mergeSmartPieces({ ...r, kliplar: [...r.kliplar, bogliq] });
    expect(main(m).map((k) => [k.id, k.davomiylik])).toEqual([['k1', 10000]]);
    expect(m.kliplar.find((k) => k.id === 's1')!.bogliq).toBe('k1');
  });
});

describe('smart transitions', () => {
  const chain = (turlar: ('r' | 'v')[], uzun = 4000) => turlar.map((t, i) => (t === 'r' ? pic : (id: string, s: string, b: number, u: number) => video(id, b, u, { manba: { tur: 'sahna', sahnaId: s } }))(`k${i}`, `S00${i}`, i * uzun, uzun));
  const otishlar = (l: ProjectDoc) => main(l).map((k) => (k.otish ? `${k.otish.id}/${k.otish.davomiylik}` : '-'));

  it.each([
    ['sokin: only the chapter start', 'sokin', null, ['r', 'r', 'r', 'r'], ['-', '-', 'crossfade/800', '-']],
    ['a board style slides in at the chapter start', 'sokin', 'doska', ['r', 'r', 'r', 'r'], ['-', '-', 'surilish/500', '-']],
    ['a marker style moves up', 'sokin', 'marker', ['r', 'r', 'r', 'r'], ['-', '-', 'yuqoriga/500', '-']],
    ['ortacha: a real video paces, 15 s apart', 'ortacha', null, ['v', 'v', 'r', 'r', 'v', 'v'], ['-', 'crossfade/400', 'crossfade/800', '-', '-', '-']],
    // The third pair (12 s) is only 4 s after the chapter's transition; the sixth (24 s) is spaced.
    ['kuchli: every third still pair, 6 s apart', 'kuchli', null, ['r', 'r', 'r', 'r', 'r', 'r', 'r'], ['-', '-', 'crossfade/800', '-', '-', '-', 'crossfade/400']],
    ['yoq: nothing', 'yoq', null, ['v', 'v', 'r'], ['-', '-', '-']],
  ] as const)('%s', (_, daraja, asos, turlar, kutilgan) => {
    const l = doc({ boblar: [{ boshlanish: 0, nom: 'A' }, { boshlanish: 8100, nom: 'B' }], kliplar: chain([...turlar]) });
    expect(otishlar(applySmartTransitions(l, daraja, asos).loyiha)).toEqual(kutilgan);
  });

  it('a user transition stays at every level, and pictures that do not touch never get one', () => {
    const l = doc({
      boblar: [{ boshlanish: 4000, nom: 'B' }, { boshlanish: 9000, nom: 'C' }],
      kliplar: [pic('k1', 'S001', 0, 4000), pic('k2', 'S002', 4000, 4000, { otish: { id: 'parda', davomiylik: 300 } }), pic('k3', 'S003', 9000, 4000)],
    });
    for (const d of ['yoq', 'sokin', 'kuchli'] as const) expect(otishlar(applySmartTransitions(l, d, null).loyiha)).toEqual(['-', 'parda/300', '-']);
    // A smart transition from an earlier run goes at level "yoq".
    const bir = applySmartTransitions(doc({ boblar: [{ boshlanish: 4000, nom: 'B' }], kliplar: [pic('k1', 'S001', 0, 4000), pic('k2', 'S002', 4000, 4000)] }), 'sokin', null).loyiha;
    expect(otishlar(bir)).toEqual(['-', 'crossfade/800']);
    expect(otishlar(applySmartTransitions(bir, 'yoq', null).loyiha)).toEqual(['-', '-']);
  });
});
