import { describe, expect, it } from 'vitest';
import { replyJsonCases } from '../../project/replyJsonCases';
import { clipOf, doc, matn, ovoz, rasm } from '../../project/namuna';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { buildShortsPickPrompt, parseShortsPickReply } from './aiTanlov';
import {
  collectNarrationSentences,
  orderShortRanges,
  pickDefaultShortSentences,
  shortRangesToCuts,
  toggleSentence,
  type Sentence,
} from './gaplar';
import { carryMusicIntoShort, cutProjectRange, defaultShortRange, joinProjectRanges } from './kesish';
import { buildShortProject, cropSharePercent, nextShortsName, shortsCropTransform, specialFormatOf } from './loyiha';
import { planShortCopies, rewriteCopiedSounds } from './nusxa';

const sub = (id: string, bosh: number, uzun: number, text: string, sozVaqt?: number[]): Clip =>
  matn(id, bosh, uzun, { yolakId: 'y-sub', matn: text, sozlama: { avtoSubtitr: 1, avtoUzunlik: 'orta' }, ...(sozVaqt ? { sozVaqt } : {}) });

const withSubTrack = (kliplar: Clip[], extra: Partial<ProjectDoc> = {}): ProjectDoc => {
  const l = doc({ kliplar, ...extra });
  return { ...l, yolaklar: [...l.yolaklar, { id: 'y-sub', tur: 'matn', nom: 'Subtitr', qulf: false, ochiq: true }] };
};

/** Sentences of given lengths (s) laid end to end, cut exactly at their own bounds. */
const sentences = (sekundlar: number[]): Sentence[] => {
  let t = 0;
  return sekundlar.map((s, i) => {
    const g = { matn: `gap ${i}`, bosh: t, oxir: t + s * 1000, kesBosh: t, kesOxir: t + s * 1000 };
    t += s * 1000;
    return g;
  });
};

describe('narration sentences', () => {
  it('reads sentences from the automatic subtitles with their word times and cut bounds', () => {
    const l = withSubTrack([
      rasm('r', 0, 20000),
      sub('s1', 1000, 2000, 'Salom dunyo. Bu', [0, 600, 1500]),
      sub('s2', 3000, 2000, 'test ekan!'),
    ]);
    const { gaplar, manba } = collectNarrationSentences(l);
    expect(manba).toBe('subtitr');
    expect(gaplar.map((g) => g.matn)).toEqual(['Salom dunyo.', 'Bu test ekan!']);
    // "dunyo." ends with its clip at 3000, clipped to the next sentence's start 2500
    expect(gaplar[0]).toMatchObject({ bosh: 1000, oxir: 2500, kesBosh: 750, kesOxir: 2440 });
    // the next sentence starts at 2500: max(2500-250, 2500) = 2500 capped at 2500-60
    expect(gaplar[1]).toMatchObject({ bosh: 2500, oxir: 5000, kesBosh: 2440, kesOxir: 5120 });
  });

  it('starts a new sentence when a word comes more than 15 s after the first word', () => {
    const l = withSubTrack([sub('s1', 0, 1000, 'bir ikki'), sub('s2', 16000, 1000, 'uch')]);
    expect(collectNarrationSentences(l).gaplar.map((g) => g.matn)).toEqual(['bir ikki', 'uch']);
  });

  it('falls back to scene texts, skipping overlapping clips, and finds none without text', () => {
    const sahna = (id: string, m: string) => ({ id, bob: '', tur: 'still' as const, davomiylik: 0, caption: '', harakat: '', sfx: [], fayl: '', matn: m });
    const l = doc({
      sahnalar: [sahna('S1', ' Birinchi\n  sahna '), sahna('S2', 'ikkinchi'), sahna('S3', '')],
      kliplar: [
        rasm('a', 0, 3000, { manba: { tur: 'sahna', sahnaId: 'S1' } }),
        rasm('b', 2000, 2000, { manba: { tur: 'sahna', sahnaId: 'S2' }, yolakId: 'y-video' }),
        rasm('c', 3000, 2000, { manba: { tur: 'sahna', sahnaId: 'S2' } }),
        rasm('d', 5000, 2000, { manba: { tur: 'sahna', sahnaId: 'S3' } }),
      ],
    });
    const { gaplar, manba } = collectNarrationSentences(l);
    expect(manba).toBe('sahna');
    expect(gaplar).toEqual([
      { matn: 'Birinchi sahna', bosh: 0, oxir: 3000, kesBosh: 0, kesOxir: 3000 },
      { matn: 'ikkinchi', bosh: 3000, oxir: 5000, kesBosh: 3000, kesOxir: 5000 },
    ]);
    expect(collectNarrationSentences(doc({ kliplar: [rasm('r', 0, 1000)] }))).toEqual({ gaplar: [], manba: null });
  });
});

describe('picking sentences', () => {
  it('takes sentences from the start up to about eight seconds', () => {
    expect(pickDefaultShortSentences(sentences([3, 4, 5]))).toEqual({ belgi: [0, 1], hook: 0 });
    expect(pickDefaultShortSentences(sentences([12, 1]))).toEqual({ belgi: [0], hook: 0 });
    expect(pickDefaultShortSentences([])).toEqual({ belgi: [], hook: null });
  });

  it('orders runs with the hook run first and cuts them at the sentence bounds', () => {
    const g = sentences([1, 1, 1, 1, 1, 1]);
    expect(orderShortRanges({ belgi: [0, 1, 3, 5, 4], hook: 4 }, 6)).toEqual([{ dan: 3, gacha: 5 }, { dan: 0, gacha: 1 }]);
    expect(orderShortRanges({ belgi: [2, 0, 9], hook: null }, 6)).toEqual([{ dan: 0, gacha: 0 }, { dan: 2, gacha: 2 }]);
    expect(shortRangesToCuts(g, { belgi: [0, 1, 4], hook: 4 })).toEqual([{ bosh: 4000, oxir: 5000 }, { bosh: 0, oxir: 2000 }]);
  });

  it('clears the hook when its sentence is unchecked', () => {
    expect(toggleSentence({ belgi: [1, 2], hook: 1 }, 1)).toEqual({ belgi: [2], hook: null });
    expect(toggleSentence({ belgi: [2], hook: 2 }, 0)).toEqual({ belgi: [0, 2], hook: 2 });
  });
});

describe('AI pick', () => {
  const g = sentences(Array.from({ length: 100 }, () => 1));

  it('writes the sentence list and the length rule', () => {
    const p = buildShortsPickPrompt({ sarlavha: '', gaplar: sentences([2.5, 70]), max: 60000, boblar: ['Kirish', 'Oxir'] });
    expect(p).toContain('Video title: (untitled)');
    expect(p).toContain('Chapters: Kirish; Oxir');
    expect(p).toContain('[0] 0:00 2.5s gap 0');
    expect(p).toContain('[1] 0:02 70.0s gap 1');
    expect(p).toContain('between 36 and 60 seconds, never more than 60');
    expect(buildShortsPickPrompt({ sarlavha: 'T', gaplar: [], max: 60000, boblar: [] })).not.toContain('Chapters:');
  });

  it.each([
    ['hook listed first', '{"parts":[{"from":40,"to":47},{"from":12,"to":14}],"why":" a\\n b "}', [40, 12], 'a b'],
    ['video order kept', '```json\n{"parts":[{"from":12,"to":14},{"from":40,"to":47},{"from":88,"to":89}]}\n```', [12, 40, 88], ''],
    ['bare array, digit strings, reversed', '[{"from":"5","to":"3"},{"from":4}]', [3], ''],
  ])('reads a reply: %s', (_n, reply, boshlar, sabab) => {
    const r = parseShortsPickReply(reply, g);
    if (!('tayyor' in r)) throw new Error('muammo');
    const runs = orderShortRanges(r.tayyor, g.length);
    expect(runs.map((x) => x.dan)).toEqual(boshlar);
    expect(r.tayyor.sabab).toBe(sabab);
  });

  it('drops sentences from the end of the last part until the total fits', () => {
    const r = parseShortsPickReply('{"parts":[{"from":0,"to":29},{"from":50,"to":89}]}', g, 60000);
    if (!('tayyor' in r)) throw new Error('muammo');
    expect(r.tayyor.belgi.length).toBe(60);
    expect(r.tayyor.belgi.at(-1)).toBe(79);
  });

  it.each([
    ['  ', 'bosh'],
    ['no json here', 'json'],
    ['{"parts":[]}', 'yoq'],
    ['{"parts":[{"from":"x"}]}', 'yoq'],
  ])('reports %j as %s', (reply, kod) => {
    expect(parseShortsPickReply(reply, g)).toEqual({ muammo: { kod } });
  });

  it('gives up when even one sentence is too long', () => {
    expect(parseShortsPickReply('[{"from":0}]', sentences([70]))).toEqual({ muammo: { kod: 'yoq' } });
  });
});

describe('ranges', () => {
  it.each([
    [35000, { bosh: 35000, oxir: 40000 }],
    [39500, { bosh: 39000, oxir: 40000 }],
  ])('default range from the playhead %i', (pleyhed, kutilgan) => {
    expect(defaultShortRange(doc({ kliplar: [rasm('r', 0, 40000)] }), [], pleyhed)).toEqual(kutilgan);
  });

  it('default range spans the selected clips', () => {
    const l = doc({ kliplar: [rasm('a', 1000, 2000), rasm('b', 5000, 1000), rasm('c', 9000, 1000)] });
    expect(defaultShortRange(l, ['b', 'a'], 0)).toEqual({ bosh: 1000, oxir: 6000 });
  });

  it('cuts a range: splits, drops smart marks and their links, moves chapters and keeps scenes shown', () => {
    const sahna = (id: string) => ({ id, bob: '', tur: 'still' as const, davomiylik: 0, caption: '', harakat: '', sfx: [], fayl: '', matn: '' });
    const l = doc({
      sahnalar: [sahna('S1'), sahna('S2')],
      boblar: [{ boshlanish: 0, nom: 'A' }, { boshlanish: 5000, nom: 'B' }],
      yolaklar: doc().yolaklar.map((y) => (y.id === 'y-video' ? { ...y, qulf: true } : y)),
      kliplar: [
        rasm('a', 0, 4000, { manba: { tur: 'sahna', sahnaId: 'S1' } }),
        rasm('b', 4000, 4000, { manba: { tur: 'sahna', sahnaId: 'S2' }, otish: { id: 'fade', davomiylik: 500 } }),
        matn('m', 4500, 1000, { sozlama: { aqlli: 1 } }),
        ovoz('sfx', 4500, 500, { yolakId: 'y-sfx', bogliq: 'm' }),
        ovoz('v', 0, 8000, { manba: { tur: 'fayl', yol: '/p/ovoz/a.wav' }, manbaUzunlik: 8000 }),
      ],
    });
    const c = cutProjectRange(l, 3000, 6000);
    const k = (id: string) => clipOf(c, id);
    expect(c.kliplar.map((x) => `${x.yolakId}:${x.boshlanish}+${x.davomiylik}`).sort()).toEqual(
      ['y-ovoz:0+3000', 'y-video:0+1000', 'y-video:1000+2000'].sort(),
    );
    expect(c.kliplar.some((x) => x.id === 'm' || x.id === 'sfx')).toBe(false);
    expect(k('b').otish).toEqual({ id: 'fade', davomiylik: 500 });
    expect(c.kliplar.find((x) => x.yolakId === 'y-ovoz')!.kesim).toBe(3000);
    expect(c.boblar).toEqual([{ boshlanish: 2000, nom: 'B' }]);
    expect(c.sahnalar.map((s) => s.id)).toEqual(['S1', 'S2']);
    expect(c.yolaklar.find((y) => y.id === 'y-video')!.qulf).toBe(true);
    expect(cutProjectRange(l, 5000, 6000).sahnalar.map((s) => s.id)).toEqual(['S2']);
  });

  it('joins two ranges of one narration clip with distinct ids and short fades at the join', () => {
    const l = doc({ kliplar: [ovoz('v', 0, 20000, { manba: { tur: 'fayl', yol: '/p/ovoz/a.wav' }, manbaUzunlik: 20000 })] });
    const j = joinProjectRanges(l, [{ bosh: 10000, oxir: 12000 }, { bosh: 2000, oxir: 5000 }]);
    const v = j.kliplar.filter((k) => k.yolakId === 'y-ovoz').sort((a, b) => a.boshlanish - b.boshlanish);
    expect(v.map((k) => `${k.boshlanish}+${k.davomiylik}@${k.kesim}`)).toEqual(['0+2000@10000', '2000+3000@2000']);
    expect(new Set(v.map((k) => k.id)).size).toBe(2);
    expect([v[0].fadeKirish, v[0].fadeChiqish, v[1].fadeKirish, v[1].fadeChiqish]).toEqual([0, 40, 40, 0]);
    expect(j.keyingiId).toBeGreaterThan(l.keyingiId);
  });

  it('gives a clip whose id an earlier range used a new id, its links and group following', () => {
    // overlapping ranges hold the same clips twice
    const l = doc({
      kliplar: [rasm('a', 1000, 500, { guruh: 'g1' }), matn('t', 1000, 500, { guruh: 'g1' }), ovoz('x', 1000, 500, { yolakId: 'y-sfx', bogliq: 'a' })],
    });
    const j = joinProjectRanges(l, [{ bosh: 0, oxir: 2000 }, { bosh: 1000, oxir: 3000 }]);
    const ids = j.kliplar.map((k) => k.id);
    expect(ids.length).toBe(6);
    expect(new Set(ids).size).toBe(6);
    const ikkinchi = j.kliplar.filter((k) => k.boshlanish === 2000);
    const rasmi = ikkinchi.find((k) => k.turi === 'rasm')!;
    expect(rasmi.id).not.toBe('a');
    expect(ikkinchi.find((k) => k.yolakId === 'y-sfx')!.bogliq).toBe(rasmi.id);
    expect(new Set(j.kliplar.map((k) => k.guruh).filter(Boolean)).size).toBe(2);
  });

  it('carries the music across joins from the first range start and fills it to the end', () => {
    const l = doc({
      kliplar: [rasm('r', 0, 60000), ovoz('m', 0, 60000, { yolakId: 'y-musiqa', manba: { tur: 'fayl', yol: '/m.wav' }, manbaUzunlik: 60000 })],
    });
    const cuts = [{ bosh: 50000, oxir: 55000 }, { bosh: 10000, oxir: 20000 }];
    const m = carryMusicIntoShort(l, joinProjectRanges(l, cuts), cuts);
    const musiqa = m.kliplar.filter((k) => k.yolakId === 'y-musiqa').sort((a, b) => a.boshlanish - b.boshlanish);
    // 10 s of source left after the first range's start, then repeated to the content end (15 s)
    expect(musiqa.map((k) => `${k.boshlanish}+${k.davomiylik}@${k.kesim}`)).toEqual(['0+10000@50000', '10000+5000@50000']);
    expect(carryMusicIntoShort(l, joinProjectRanges(l, cuts.slice(0, 1)), cuts.slice(0, 1))).toEqual(joinProjectRanges(l, cuts.slice(0, 1)));
  });
});

describe('framing', () => {
  it.each([
    [0, 0],
    [0.5, 52],
    [1, 68],
  ])('fill %d crops %d per cent of a 16:9 picture', (f, foiz) => {
    expect(cropSharePercent(f)).toBe(foiz);
  });

  it('centres the object within the picture edges', () => {
    const c = shortsCropTransform(1920, 1080, 1080, 1920, { x: 0.9, y: 0.5 }, 1);
    // the picture is 3.16 frames wide: the shift stops where its right edge meets the frame's
    expect(c.joyX).toBeCloseTo(-(c.kop - 1) / 2, 6);
    expect(c.joyY).toBe(0);
    expect(shortsCropTransform(1920, 1080, 1080, 1920, { x: 0.6, y: 0.5 }, 1).joyX).toBeCloseTo(-0.1 * (1920 * (1920 / 1080)) / 1080, 6);
    expect(shortsCropTransform(1920, 1080, 1080, 1920, { x: 0.9, y: 0.9 }, 0)).toEqual({ kop: 1, joyX: 0, joyY: 0 });
  });

  it('re-frames pictures, blurs the cover, lifts them above the subtitles and counts unknown sizes', () => {
    const l = doc({
      kliplar: [rasm('a', 0, 5000, { manba: { tur: 'sahna', sahnaId: 'S1' } }), rasm('b', 5000, 5000, { manba: { tur: 'fayl', yol: '/x.png' } })],
    });
    const r = buildShortProject(l, {
      oraliqlar: [{ bosh: 0, oxir: 10000 }],
      nom: 'Sinov Shorts 1',
      markazlar: new Map(),
      subtitrNom: 'Subtitr',
      kattalik: 0,
      olchamlar: (k) => (k.id === 'a' ? { eni: 1920, boyi: 1080 } : null),
      subtitrTepasi: 0.6,
    });
    expect(r).toMatchObject({ toldirildi: 1, olchamsiz: 1, subtitr: 0, aqlliOlindi: 0 });
    expect(r.loyiha).toMatchObject({ nisbat: '9:16', nom: 'Sinov Shorts 1', manba: null });
    const a = clipOf(r.loyiha, 'a');
    expect(a.sozlama.xiraFon).toBe(1);
    // a 1080×607.5 picture (d = 0.316) with its bottom 0.01 above the subtitles at 0.6
    expect(a.kadr.joyY).toBeCloseTo(0.6 - 0.01 - 0.31640625 / 2 - 0.5, 6);
    expect(clipOf(r.loyiha, 'b').kadr).toEqual(l.kliplar[1].kadr);
    const toliq = buildShortProject(l, { oraliqlar: [{ bosh: 0, oxir: 10000 }], nom: 'n', markazlar: new Map(), subtitrNom: 'S', kattalik: 100, olchamlar: () => ({ eni: 1920, boyi: 1080 }) });
    expect(clipOf(toliq.loyiha, 'a').sozlama.xiraFon).toBeUndefined();
    expect(clipOf(toliq.loyiha, 'a').kadr.olcham).toBeCloseTo(1920 / 1080 / (1080 / 1920), 6);
  });

  it('breaks the automatic subtitles again for the tall frame and reports the smart marks left out', () => {
    const l = withSubTrack([
      ovoz('v', 0, 6000, { manba: { tur: 'fayl', yol: '/p/a.wav' } }),
      sub('s1', 0, 3000, 'bir ikki uch tort besh olti', [0, 500, 1000, 1500, 2000, 2500]),
      matn('belgi', 1000, 500, { sozlama: { aqlli: 1 } }),
    ]);
    const r = buildShortProject(l, { oraliqlar: [{ bosh: 0, oxir: 6000 }], nom: 'n', markazlar: new Map(), subtitrNom: 'Subtitr', kattalik: 0, olchamlar: () => null });
    expect(r.subtitr).toBe(2);
    expect(r.aqlliOlindi).toBe(1);
    const yangi = r.loyiha.kliplar.filter((k) => k.sozlama.avtoSubtitr === 1);
    expect(yangi.map((k) => k.matn)).toEqual(['bir ikki uch tort', 'besh olti']);
    expect(yangi.every((k) => k.sozlama.balandlik === 0.28)).toBe(true);
  });

  it('names the special formats', () => {
    expect(specialFormatOf(doc({ kliplar: [rasm('a', 0, 1, { sozlama: { ol: 1 } })] }))).toBe('olcham');
    expect(specialFormatOf(doc({ kliplar: [rasm('a', 0, 1, { sozlama: { qz: 1 } })] }))).toBe('quiz');
    expect(specialFormatOf(doc({ kliplar: [rasm('a', 0, 1)] }))).toBeNull();
  });

  it('names a Short with the first free number, else a time stamp', () => {
    expect(nextShortsName('Koinot', (n) => n === 'Koinot Shorts 1')).toBe('Koinot Shorts 2');
    expect(nextShortsName('Koinot', () => true, new Date(2026, 0, 2, 3, 4, 5))).toBe('Koinot Shorts 20260102-030405');
  });
});

describe('file copies', () => {
  it('gives a second sound file of the same name a free name and points its clip at it', () => {
    const l = doc({
      kliplar: [
        rasm('a', 0, 1000, { manba: { tur: 'sahna', sahnaId: 'S1' } }),
        rasm('a2', 1000, 1000, { manba: { tur: 'sahna', sahnaId: 'S1' } }),
        ovoz('v1', 0, 1000, { manba: { tur: 'fayl', yol: '/p/ovoz/diktor.wav' } }),
        ovoz('v2', 1000, 1000, { manba: { tur: 'fayl', yol: '/p/ovoz/tts/diktor.wav' } }),
        ovoz('v3', 2000, 1000, { manba: { tur: 'fayl', yol: '/p/ovoz/diktor.wav' } }),
        ovoz('tashqi', 3000, 1000, { manba: { tur: 'fayl', yol: '/boshqa/diktor.wav' } }),
      ],
    });
    const nusxalar = planShortCopies(l, '/p', (k) => (k.manba?.tur === 'sahna' ? { yol: '/p/rasm/S001.png', turi: 'rasm' } : null));
    expect(nusxalar).toEqual([
      { manba: '/p/rasm/S001.png', ichki: 'rasm', nom: 'S001.png' },
      { manba: '/p/ovoz/diktor.wav', ichki: 'ovoz', nom: 'diktor.wav' },
      { manba: '/p/ovoz/tts/diktor.wav', ichki: 'ovoz', nom: 'diktor-2.wav' },
    ]);
    const y = rewriteCopiedSounds(l, '/q', nusxalar);
    const yol = (id: string) => {
      const m = clipOf(y, id).manba;
      return m?.tur === 'fayl' ? m.yol : null;
    };
    expect([yol('v1'), yol('v2'), yol('v3'), yol('tashqi')]).toEqual(['/q/ovoz/diktor.wav', '/q/ovoz/diktor-2.wav', '/q/ovoz/diktor.wav', '/boshqa/diktor.wav']);
    // a copy that failed leaves its clip on the source file
    expect(clipOf(rewriteCopiedSounds(l, '/q', nusxalar.slice(0, 2)), 'v2').manba).toEqual({ tur: 'fayl', yol: '/p/ovoz/tts/diktor.wav' });
  });
});

describe('Shorts pick replies as services send them', () => {
  it.each(replyJsonCases)('$name', ({ reply, read }) => {
    const g = sentences(Array.from({ length: 20 }, () => 2));
    const answer = JSON.stringify({ parts: [{ from: 2, to: 5, role: 'hook' }, { from: 10, to: 14, role: 'body' }], why: 'a clear question' });
    const bare = parseShortsPickReply(answer, g);
    expect('tayyor' in bare).toBe(true);
    const example = '{"parts":[{"from":12,"to":14,"role":"hook"},{"from":40,"to":47,"role":"body"},{"from":88,"to":89,"role":"ending"}],"why":"one short sentence"}';
    const r = parseShortsPickReply(reply(answer, example), g);
    expect(read ? r : 'muammo' in r).toEqual(read ? bare : true);
  });
});
