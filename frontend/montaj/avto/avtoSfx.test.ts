import { describe, expect, it } from 'vitest';
import { moveClips, deleteClips } from '../../project/tahrir/kliplar';
import { clipOf, doc, ovoz, rasm, video } from '../../project/namuna';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { followAttachedSounds, isAutoSound, placeAutoSfx, setAutoSfxVolume } from './avtoSfx';

const otish = { id: 'crossfade', davomiylik: 500 };
const opts = (rejim: 'aqlli' | 'kamroq' | 'yoq') => ({ rejim, yolakNomi: 'SFX avto', ovozlar: { otish: {}, shakl: {} }, tasodif: () => 0 });
const sounds = (l: ProjectDoc) => l.kliplar.filter(isAutoSound);
/** Pictures that touch, starting at the given times, the last one ending at `oxir`. */
function pictures(boshlar: number[], oxir: number, otishli: (i: number) => boolean): Clip[] {
  return boshlar.map((b, i) => rasm(`k${i}`, b, (boshlar[i + 1] ?? oxir) - b, { otish: i > 0 && otishli(i) ? otish : null }));
}

describe('automatic sound effects', () => {
  it.each([
    ['aqlli: two transitions 1 s apart get one sound', 'aqlli', [0, 5000, 6000], 1],
    ['kamroq: two transitions 3 s apart get one sound', 'kamroq', [0, 5000, 8000], 1],
    ['kamroq: two transitions 5 s apart get two', 'kamroq', [0, 5000, 10000], 2],
  ] as const)('%s', (_, rejim, boshlar, son) => {
    const l = doc({ kliplar: pictures([...boshlar], 20000, () => true) });
    const r = placeAutoSfx(l, opts(rejim));
    expect(r.son).toBe(son);
    expect(sounds(r.loyiha).every((k) => k.bogliq !== null && r.loyiha.yolaklar.find((y) => y.id === k.yolakId)?.nom === 'SFX avto')).toBe(true);
    expect(r.loyiha.avtoSfx.rejim).toBe(rejim);
  });

  it('a plain cut 5 s after the last sound gets none, 9 s after it gets one at 0.7 of the volume', () => {
    // A transition at 5 s; plain cuts at 10 s and 14 s (9 s after the sound at 5 s is 14 s).
    const l = doc({ kliplar: pictures([0, 5000, 10000, 14000], 20000, (i) => i === 1) });
    const r = placeAutoSfx(l, opts('aqlli'));
    const s = sounds(r.loyiha).sort((a, b) => a.boshlanish - b.boshlanish);
    expect(s.map((k) => k.bogliq)).toEqual(['k1', 'k3']);
    expect(s.map((k) => k.balandlik)).toEqual([0.6, 0.42]);
    expect(s[1].manba).toMatchObject({ tur: 'kutubxona', id: 'whoosh-past' });
    // Placed so that the sound's hit falls on the cut.
    expect(s[1].boshlanish).toBe(14000 - 420);
  });

  it('a manual sound within 400 ms blocks an automatic one, and a new run replaces only its own sounds', () => {
    const l = doc({ kliplar: [...pictures([0, 5000], 9000, () => true), ovoz('qolda', 5300, 500, { yolakId: 'y-sfx' })] });
    expect(placeAutoSfx(l, opts('aqlli')).son).toBe(0);
    const bir = placeAutoSfx(doc({ kliplar: pictures([0, 5000], 9000, () => true) }), opts('aqlli')).loyiha;
    const ikki = placeAutoSfx(bir, opts('aqlli')).loyiha;
    expect(sounds(ikki)).toHaveLength(1);
    const yoq = placeAutoSfx(ikki, opts('yoq'));
    expect(sounds(yoq.loyiha)).toHaveLength(0);
    expect(yoq.loyiha.yolaklar.some((y) => y.nom === 'SFX avto')).toBe(false);
  });

  it('a locked automatic track changes nothing', () => {
    const bir = placeAutoSfx(doc({ kliplar: pictures([0, 5000], 9000, () => true) }), opts('aqlli')).loyiha;
    const qulf = { ...bir, yolaklar: bir.yolaklar.map((y) => (y.nom === 'SFX avto' ? { ...y, qulf: true } : y)) };
    expect(placeAutoSfx(qulf, opts('kamroq'))).toEqual({ loyiha: qulf, son: 0, qulf: true });
  });

  it('the volume scales every automatic sound', () => {
    const bir = placeAutoSfx(doc({ kliplar: pictures([0, 5000], 9000, () => true) }), opts('aqlli')).loyiha;
    const l = setAutoSfxVolume(bir, 1.2);
    expect(sounds(l)[0].balandlik).toBe(1.2);
    expect(l.avtoSfx.balandlik).toBe(1.2);
    expect(setAutoSfxVolume(l, 1.2)).toBe(l);
  });
});

describe('sounds follow their clip', () => {
  const bilan = () => placeAutoSfx(doc({ magnit: false, kliplar: pictures([0, 5000], 9000, () => true) }), opts('aqlli')).loyiha;

  it('moving the owner by +2 s moves its sound by +2 s; deleting it deletes the sound', () => {
    const l = bilan();
    const s = sounds(l)[0];
    const kochdi = followAttachedSounds(l, moveClips(l, ['k1'], 2000));
    expect(clipOf(kochdi, s.id).boshlanish).toBe(s.boshlanish + 2000);
    const ochdi = followAttachedSounds(l, deleteClips(l, ['k1']));
    expect(sounds(ochdi)).toHaveLength(0);
  });

  it('a sound on a locked track stays', () => {
    const l = bilan();
    const s = sounds(l)[0];
    const qulf = { ...l, yolaklar: l.yolaklar.map((y) => (y.id === s.yolakId ? { ...y, qulf: true } : y)) };
    expect(clipOf(followAttachedSounds(qulf, moveClips(qulf, ['k1'], 2000)), s.id).boshlanish).toBe(s.boshlanish);
  });

  // Scenes k1..k5 of 15 s end to end; `s<n>` is k<n>'s 800 ms sound, its hit 420 ms after its start
  // unless the case says otherwise.
  const sahnalar = [1, 2, 3, 4, 5].map((n) => video(`k${n}`, (n - 1) * 15000, 15000));
  const tovush = (id: string, egasi: string, boshlanish: number, davomiylik = 800) => ovoz(id, boshlanish, davomiylik, { yolakId: 'y-sfx', bogliq: egasi });
  const zarbali = [2, 3, 4, 5].map((n) => tovush(`s${n}`, `k${n}`, (n - 1) * 15000 - 420));
  const tovushlar = (l: ProjectDoc) => Object.fromEntries(l.kliplar.filter((k) => k.yolakId === 'y-sfx').map((k) => [k.id, k.boshlanish]));
  it.each([
    ['Shift+Delete of a scene: its sound goes, the later ones stay on their cuts', zarbali, ['k3'], { s2: 14580, s4: 29580, s5: 44580 }],
    ['Shift+Delete of a scene whose sounds start on the cut', [2, 3, 4, 5].map((n) => tovush(`s${n}`, `k${n}`, (n - 1) * 15000)), ['k3'], { s2: 15000, s4: 30000, s5: 45000 }],
    ['two sounds on one scene both keep their places on it', [...zarbali, tovush('s4b', 'k4', 46000)], ['k3'], { s2: 14580, s4: 29580, s4b: 31000, s5: 44580 }],
    ['Shift+Delete of a hand-placed sound: the scenes stay, so do their sounds', [...zarbali, ovoz('m', 20000, 2000, { yolakId: 'y-sfx' })], ['m'], { s2: 14580, s3: 29580, s4: 44580, s5: 59580 }],
    [
      'a sound whose place the ripple filled goes to the first free time after it',
      [...zarbali, ovoz('m1', 20000, 2000, { yolakId: 'y-sfx' }), ovoz('m2', 30400, 1500, { yolakId: 'y-sfx' })],
      ['m1'],
      { s2: 14580, s3: 29900, m2: 28400, s4: 44580, s5: 59580 },
    ],
  ] as const)('%s', (_, qoshimcha, idlar, kutilgan) => {
    const l = doc({ kliplar: [...sahnalar, ...qoshimcha] });
    const keyin = followAttachedSounds(l, deleteClips(l, idlar, true));
    expect(tovushlar(keyin)).toEqual(kutilgan);
  });
});
