import { describe, expect, it } from 'vitest';
import { doc as project, lockedVideo, matn } from '../../project/namuna';
import { newSizeDoc, setStageStyle } from './hujjat';
import { buildSizeMontage, sizeHolds, sizeStageGroups, type SizeMontageInput, type VoiceMap } from './montaj';
import { addSizeObjects } from './tahrir';
import type { SizeDoc } from './turlar';

function sizeDoc(sizes: number[], soya = false, cut = sizes.map(() => true)): SizeDoc {
  let d = newSizeDoc({ tur: 'hayvon', til: 'uz' });
  d = addSizeObjects(d, sizes.map((olcham, i) => ({ nom: `Obyekt ${String.fromCharCode(65 + i)}`, olcham, olchov: 'boy' as const, izoh: i === 1 ? 'Ikkinchi obyekt izohi.' : '', rasm: '', manba: 'aniq' as const })), true).ish;
  d = {
    ...d,
    obyektlar: d.obyektlar.map((o, i) => ({ ...o, tasdiq: true, ...(cut[i] ? { kesik: { manba: `S00${i + 1}.png`, sezgirlik: 40, ichki: true, en: 300, boy: 400, soya: true } } : {}) })),
  };
  if (soya) d = { ...d, sozlama: setStageStyle(d.sozlama, 'soya') };
  return d;
}

const names = { obyekt: "O'lcham", yorliq: "O'lcham: yorliqlar", fon: "O'lcham: fon", sarlavha: "O'lcham: sarlavha", chizgich: "O'lcham: chizg'ich", ramka: "O'lcham: ramka", ramkaRasm: "O'lcham: ramka rasmi", bosqich: "O'lcham: bosqich", ovoz: 'Ovoz', sfx: 'SFX' };

const input = (ish: SizeDoc, over: Partial<SizeMontageInput> = {}): SizeMontageInput => ({
  papka: '/p', ish, turish: 2500, fon: ish.sozlama.sahnaFon, matnlar: null, ovozlar: null, sfx: { 'whoosh-shamol': 1800 }, suv: null, nomlar: names, ...over,
});

describe('the size-comparison montage', () => {
  it('lays two objects without narration: holds, travel, tail, one travel sound, chapters by name', () => {
    const r = buildSizeMontage(project(), input(sizeDoc([1, 2])));
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    const keys = r.sahna.kamera.map((k) => k.ms);
    const travel = keys[2]! - keys[1]!;
    // The last object holds 2500 ms and the 3500 ms tail follows in the same still key span.
    expect(keys).toEqual([0, 2500, 2500 + travel, 8500 + travel]);
    const sfx = r.loyiha.kliplar.filter((k) => k.manba?.tur === 'kutubxona');
    expect(sfx.map((k) => [k.boshlanish, k.balandlik])).toEqual([[2500, 0.18]]);
    expect(r.loyiha.boblar).toEqual([{ boshlanish: 0, nom: 'Obyekt A' }, { boshlanish: 2500, nom: 'Obyekt B' }]);
    const pics = r.loyiha.kliplar.filter((k) => k.turi === 'rasm');
    expect(pics.map((k) => (k.manba as { yol: string }).yol)).toEqual(['/p/olcham/s001.png', '/p/olcham/s002.png']);
    expect(pics[0]!.yolakId).toBe('y-video');
    expect(pics[1]!.sozlama.sir).toBeGreaterThan(0);
    expect(pics[0]!.sozlama.sir).toBeUndefined();
    expect(r.loyiha.kliplar.every((k) => k.sozlama.ol === 1)).toBe(true);
    expect(r.loyiha.kliplar.map((k) => k.element).filter(Boolean).sort()).toEqual(['olcham-fon', 'olcham-yorliq']);
    expect(r.loyiha.media.map((m) => m.yol)).toEqual(['/p/olcham/s001.png', '/p/olcham/s002.png']);
    // Labels and the stage sit around the object tracks: labels above, the stage below.
    const order = r.loyiha.yolaklar.map((y) => y.nom);
    expect(order.indexOf("O'lcham: yorliqlar")).toBeLessThan(order.indexOf('Video'));
    expect(order.indexOf("O'lcham: fon")).toBeGreaterThan(order.indexOf("O'lcham 2"));
  });

  it('holds an object as long as its voice and starts it 400 ms before the camera arrives', () => {
    const d = sizeDoc([1, 2]);
    const ovozlar: VoiceMap = { O02: { yol: '/p/ovoz/olcham/O02.wav', uzunlik: 4000 } };
    expect(sizeHolds([{ id: 'O01' }, { id: 'O02' }], { turish: 2500, matnlar: null, ovozlar }).turishlar[1]).toBe(4300);
    const r = buildSizeMontage(project(), input(d, { ovozlar }));
    if (!r.ok) throw new Error(r.sabab);
    const voice = r.loyiha.kliplar.find((k) => k.manba?.tur === 'fayl' && k.turi === 'ovoz')!;
    expect(voice.boshlanish).toBe(r.sahna.kamera[2]!.ms - 400);
    expect(r.loyiha.pasayish.yoqiq).toBe(true);
    expect(r.loyiha.kliplar.find((k) => k.element === 'olcham-yorliq')!.sozlama.yorliqJoy).toBe('tepa');
  });

  it('moves the labels up over automatic subtitles even without narration, and not in the silhouette style', () => {
    // What the subtitle step leaves: text clips marked as automatic subtitles.
    const subtitles = [matn('sub1', 0, 1800, { sozlama: { avtoSubtitr: 1, avtoUzunlik: 32 } }), matn('sub2', 1800, 2000, { sozlama: { avtoSubtitr: 1, avtoUzunlik: 32 } })];
    const place = (soya: boolean, kliplar = subtitles) => {
      const r = buildSizeMontage({ ...project(), kliplar }, input(sizeDoc([1, 2], soya)));
      if (!r.ok) throw new Error(r.sabab);
      return r.loyiha.kliplar.find((k) => k.element === 'olcham-yorliq')!.sozlama.yorliqJoy;
    };
    expect(place(false)).toBe('tepa');
    expect(place(false, [matn('qolda', 0, 1000)])).toBeUndefined();
    expect(place(true)).toBeUndefined();
  });

  it('replaces only its own clips on a second run and refuses a locked track or no cut-outs', () => {
    const d = sizeDoc([1, 2, 3]);
    const start = { ...project(), kliplar: [matn('qolda', 0, 1000)] };
    const first = buildSizeMontage(start, input(d));
    if (!first.ok) throw new Error(first.sabab);
    const second = buildSizeMontage(first.loyiha, input(d));
    if (!second.ok) throw new Error(second.sabab);
    expect(second.loyiha.kliplar.length).toBe(first.loyiha.kliplar.length);
    expect(second.loyiha.kliplar.filter((k) => k.id === 'qolda')).toHaveLength(1);
    expect(second.loyiha.yolaklar.length).toBe(first.loyiha.yolaklar.length);
    expect(buildSizeMontage(lockedVideo(first.loyiha), input(d))).toEqual({ ok: false, sabab: 'qulf' });
    expect(buildSizeMontage(project(), input(sizeDoc([1, 2], false, [false, false])))).toEqual({ ok: false, sabab: 'kesikYoq' });
  });

  it('groups silhouette stages and captions all but the first, hiding labels under them', () => {
    expect(sizeStageGroups([0.5, 3, 40], 'uz').map((g) => g.nom)).toEqual(['0 m', '2 m+', '20 m+']);
    expect(sizeStageGroups([0.5, 2e7], 'en').map((g) => g.nom)).toEqual(['0 m', 'Bigger than Earth']);
    const r = buildSizeMontage(project(), input(sizeDoc([0.5, 3, 40], true), { matnlar: { intro: 'Kichik *katta*', outro: 'Qaysi?' } }));
    if (!r.ok) throw new Error(r.sabab);
    const captions = r.loyiha.kliplar.filter((k) => k.element === 'olcham-bosqich');
    expect(captions.map((k) => k.sozlama.bosqich)).toEqual(['2 m+', '20 m+']);
    expect(captions.every((k) => k.davomiylik >= 1600)).toBe(true);
    const labels = r.loyiha.kliplar.find((k) => k.element === 'olcham-yorliq')!;
    expect(labels.sozlama.yorliqUslub).toBe('soya');
    expect(JSON.parse(String(labels.sozlama.yashir))).toHaveLength(4);
    expect(JSON.parse(String(labels.sozlama.ramka))).toEqual({ chap: expect.any(Number), past: expect.any(Number) });
    expect(r.loyiha.boblar.map((b) => b.nom)).toEqual(['0 m — Obyekt A', '2 m+ — Obyekt B', '20 m+ — Obyekt C']);
    const titles = r.loyiha.kliplar.filter((k) => k.element === 'olcham-sarlavha');
    expect(titles.map((k) => [k.boshlanish, k.sozlama.sarlavha, k.sozlama.kirish])).toEqual([
      [0, 'Kichik *katta*', 'Bu videoda'],
      [r.sahna.davomiylik - 3500, 'Qaysi?', undefined],
    ]);
    // Silhouette pictures are used for the objects, the coloured cut-outs in the frames.
    const files = r.loyiha.kliplar.filter((k) => k.turi === 'rasm').map((k) => (k.manba as { yol: string }).yol);
    expect(files.filter((f) => f.endsWith('-soya.png'))).toHaveLength(3);
    const frames = r.loyiha.kliplar.filter((k) => k.element === 'olcham-ramka');
    expect(frames.length).toBeGreaterThan(0);
    expect(frames.every((k) => k.davomiylik >= 1200)).toBe(true);
    expect(frames.find((k) => k.sozlama.tavsif)?.sozlama.tavsif).toBe('Ikkinchi obyekt izohi.');
  });
});
