import { describe, expect, it } from 'vitest';
import { doc as project } from '../../project/namuna';
import type { ProjectDoc } from '../../project/turlar';
import { newSizeDoc, setStageStyle } from './hujjat';
import { buildSizeMontage, sizeNarrationPieces, sizeNarrationStats, sizeObjectLine } from './montaj';
import { sizeMusicMood, sizeMusicNeeded, sizeWatermark } from './studioIsh';
import { addSizeObjects } from './tahrir';
import type { SizeDoc } from './turlar';
import type { ChannelProfile } from '../../kutubxona/kanal';

const object = (nom: string, olcham: number, izoh = '', olchov: 'boy' | 'uzunlik' | 'diametr' = 'boy') => ({ nom, olcham, olchov, izoh });

describe('sizeObjectLine', () => {
  it.each([
    ['uz', object('Jirafa', 5.5), "Jirafa. Bo'yi — 5,5 metr."],
    ['en', object('Blue whale', 30, 'It is the largest animal ever.', 'uzunlik'), 'Blue whale. Length — 30 meters. It is the largest animal ever.'],
    ['en', object('Ant', 0.005), 'Ant. Height — 5 millimeters.'],
    ['ru', object('Кит', 16.4, '', 'uzunlik'), 'Кит. Длина — 16,4 метров.'],
    ['tr', object('Mars', 6_779_000, '', 'diametr'), 'Mars. Çapı — 6779 kilometre.'],
    ['de', object('Maus', 0.09), 'Maus. 9 cm.'],
    // A note that names the object is read alone.
    ['uz', object('Ko\'k kit', 30, "Ko'k kit — sayyoradagi eng katta hayvon."), "Ko'k kit — sayyoradagi eng katta hayvon."],
  ])('%s: %j', (til, o, line) => {
    expect(sizeObjectLine(o, til)).toBe(line);
  });
});

function cutDoc(): SizeDoc {
  let d = newSizeDoc({ tur: 'hayvon', til: 'uz' });
  d = addSizeObjects(d, [
    { nom: 'Mushuk', olcham: 0.25, olchov: 'boy', izoh: '', rasm: '', manba: 'aniq' },
    { nom: 'Fil', olcham: 3.3, olchov: 'boy', izoh: 'Fil juda katta.', rasm: '', manba: 'aniq' },
    { nom: 'Jirafa', olcham: 5.5, olchov: 'boy', izoh: '', rasm: '', manba: 'aniq' },
  ], true).ish;
  // The giraffe has no cut-out yet, so it is no piece of the narration.
  return {
    ...d,
    sarlavha: 'Kichikdan *kattaga*',
    obyektlar: d.obyektlar.map((o, i) => ({ ...o, tasdiq: true, ...(i < 2 ? { kesik: { manba: 'x.png', sezgirlik: 40, ichki: true, en: 100, boy: 200, soya: false } } : {}) })),
  };
}

describe('narration pieces', () => {
  it('reads the title without asterisks, each montage object, and the default outro', () => {
    const pieces = sizeNarrationPieces(cutDoc());
    expect(pieces).toEqual([
      { id: 'intro', matn: 'Kichikdan kattaga' },
      { id: 'O01', matn: "Mushuk. Bo'yi — 25 santimetr." },
      { id: 'O02', matn: 'Fil juda katta.' },
      { id: 'outro', matn: 'Qaysi biri sizni hayratga soldi? Izohlarda yozing!' },
    ]);
    const stats = sizeNarrationStats(pieces);
    expect(stats.bolaklar).toBe(4);
    expect(stats.belgi).toBe(pieces.reduce((n, x) => n + [...x.matn].length, 0));
    expect(stats.ovozMs).toBe(pieces.reduce((n, x) => n + Math.round(([...x.matn].length / 15) * 1000), 0));
  });

  it('places the voices: intro at 300, objects 400 ms before arrival, outro after the tail starts; music ducks under them', () => {
    const d = cutDoc();
    const ovozlar = { intro: { yol: '/v/intro.wav', uzunlik: 1500 }, O01: { yol: '/v/O01.wav', uzunlik: 2000 }, O02: { yol: '/v/O02.wav', uzunlik: 4000 }, outro: { yol: '/v/outro.wav', uzunlik: 2500 } };
    const r = buildSizeMontage(project(), {
      papka: '/p', ish: d, turish: 2500, fon: 'osmon', matnlar: { intro: 'A', outro: 'B' }, ovozlar, suv: null,
      nomlar: { obyekt: 'O', yorliq: 'Y', fon: 'F', sarlavha: 'S', chizgich: 'C', ramka: 'R', ramkaRasm: 'RR', bosqich: 'B', ovoz: 'Ovoz', sfx: 'SFX' },
    });
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    const keys = r.sahna.kamera.map((k) => k.ms);
    const voices = r.loyiha.kliplar.filter((k) => k.manba?.tur === 'fayl' && (k.manba as { yol: string }).yol.startsWith('/v/'));
    expect(voices.map((k) => [(k.manba as { yol: string }).yol, k.boshlanish, k.davomiylik])).toEqual([
      ['/v/intro.wav', 300, 1500],
      ['/v/O01.wav', 300 + 1500 + 350, 2000],
      ['/v/O02.wav', keys[2]! - 400, 4000],
      ['/v/outro.wav', r.sahna.davomiylik - Math.max(3500, 200 + 2500 + 900) + 200, 2500],
    ]);
    // The second object's 4000 ms voice holds the camera 4300 ms, followed by the 3600 ms tail.
    expect(keys[3]! - keys[2]!).toBe(4300 + 3600);
    // First hold: 300 + 1500 + 350 + 2000 + 700.
    expect(keys[1]).toBe(4850);
    expect(r.loyiha.yolaklar.find((y) => y.id === voices[0]!.yolakId)!.nom).toBe('Ovoz');
    expect(r.loyiha.media.map((m) => m.yol)).toEqual(expect.arrayContaining(['/v/intro.wav', '/v/outro.wav']));
  });
});

describe('music and watermark of the scene', () => {
  const withMusic = (kayfiyat: string, davomiylik: number): ProjectDoc => {
    const p = project();
    const k = { ...p.kliplar[0]!, turi: 'ovoz' as const, davomiylik, sozlama: { sintezMusiqa: 1, musiqaKayfiyat: kayfiyat, musiqaVariant: 0 } };
    return { ...p, kliplar: [k] };
  };
  it.each([
    ['no music yet', project(), true],
    ['the same mood and length', withMusic('quvnoq', 20_000), false],
    ['a length 400 ms off', withMusic('quvnoq', 20_400), false],
    ['a length 600 ms off', withMusic('quvnoq', 19_400), true],
    ['another mood', withMusic('sirli', 20_000), true],
  ])('music with %s', (_, loyiha, needed) => {
    expect(sizeMusicNeeded(loyiha, 'quvnoq', 20_000)).toBe(needed);
  });

  it('takes the mood of the document, none when music is off', () => {
    const d = newSizeDoc({ tur: 'dengiz' });
    expect(sizeMusicMood(d)).toBe('sirli');
    expect(sizeMusicMood({ ...d, sozlama: { ...d.sozlama, musiqa: false } })).toBeNull();
  });

  it('turns the channel watermark into a corner and a share of the width, and lowers the frames under a top-right one', () => {
    const channel = { suvTur: 'logo', suvJoy: 'ong-yuqori', suvOlcham: 12 } as ChannelProfile;
    expect(sizeWatermark(channel)).toEqual({ joy: 'ong-yuqori', olcham: 0.12 });
    expect(sizeWatermark({ ...channel, suvTur: 'yoq' })).toBeNull();
    expect(sizeWatermark(null)).toBeNull();
    let d = cutDoc();
    d = { ...d, sozlama: setStageStyle(d.sozlama, 'soya') };
    const input = (suv: { joy: string; olcham: number } | null) => ({
      papka: '/p', ish: d, turish: 2500, fon: 'bulut' as const, matnlar: null, ovozlar: null, suv,
      nomlar: { obyekt: 'O', yorliq: 'Y', fon: 'F', sarlavha: 'S', chizgich: 'C', ramka: 'R', ramkaRasm: 'RR', bosqich: 'B', ovoz: 'Ovoz', sfx: 'SFX' },
    });
    const frames = (suv: { joy: string; olcham: number } | null) => {
      const r = buildSizeMontage(project(), input(suv));
      return r.ok ? r.loyiha.kliplar.filter((k) => k.element === 'olcham-ramka').map((k) => k.sozlama.ramkaTepa) : [];
    };
    expect(frames(null).every((x) => x === undefined)).toBe(true);
    const lowered = frames(sizeWatermark(channel));
    expect(lowered.length).toBeGreaterThan(0);
    for (const x of lowered) expect(x).toBeGreaterThan(0);
  });
});
