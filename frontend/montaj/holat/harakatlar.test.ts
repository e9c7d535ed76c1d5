import { describe, expect, it } from 'vitest';
import { clipOf, doc, lockedVideo, matn, rasm, video } from '../../project/namuna';
import { builtinStyles } from '../../project/uslub';
import { catalogueRuntime } from '../../render/katalog';
import { applyMotionsInTurn, missingStyleFilter, motionPreviewFrames, removeMotions } from './harakatlar';

const presets = (l: ReturnType<typeof doc>) => l.kliplar.map((k) => `${k.id}:${k.harakat?.id ?? '-'}`);

describe('motion previews', () => {
  it('follow the preset over one cycle, from its start to its end', () => {
    const kadrlar = motionPreviewFrames(catalogueRuntime.hisob, { id: 'zoom-kirish', kuch: 0.5 });
    expect(kadrlar[0]).toEqual({ offset: 0, transform: 'translate(0.000%, 0.000%) rotate(0.000deg) scale(1.0000)' });
    expect(kadrlar.at(-1)).toMatchObject({ offset: 1, transform: expect.stringContaining('scale(1.5000)') });
    const pan = motionPreviewFrames(catalogueRuntime.hisob, { id: 'pan-ong', kuch: 0.2 });
    expect(pan[0].transform).toBe('translate(10.000%, 0.000%) rotate(0.000deg) scale(1.2000)');
  });

  it('sample the camera shake finely enough to show it, and give nothing for an unknown preset', () => {
    const kadrlar = motionPreviewFrames(catalogueRuntime.hisob, { id: 'silkinish', kuch: 1 });
    const xlar = kadrlar.map((k) => Number(/translate\((-?[\d.]+)%/.exec(String(k.transform))![1]));
    let burilish = 0;
    for (let i = 2; i < xlar.length; i++) if (Math.sign(xlar[i] - xlar[i - 1]) !== Math.sign(xlar[i - 1] - xlar[i - 2])) burilish++;
    expect(burilish).toBeGreaterThan(20);
    expect(motionPreviewFrames(catalogueRuntime.hisob, { id: 'yoq-narsa', kuch: 1 })).toEqual([]);
  });
});

describe('motions over every picture', () => {
  const l = doc({
    magnit: false,
    kliplar: [rasm('c', 4000, 1000), video('a', 0, 1000), matn('t', 0, 500), rasm('b', 1000, 3000, { harakat: { id: 'nafas', kuch: 0.3 } })],
  });
  const z = { id: 'zoom-kirish', kuch: 0.12 };
  const p = { id: 'pan-chap', kuch: 0.2, yumshoq: 'yumshoq' as const };

  it('are laid in turn in timeline order, skipping text', () => {
    expect(presets(applyMotionsInTurn(l, [z, p]))).toEqual(['c:zoom-kirish', 'a:zoom-kirish', 't:-', 'b:pan-chap']);
    expect(clipOf(applyMotionsInTurn(l, [z, p]), 'b').harakat).toEqual(p);
    expect(presets(applyMotionsInTurn(l, [p]))).toEqual(['c:pan-chap', 'a:pan-chap', 't:-', 'b:pan-chap']);
  });

  it('leave a locked track alone, and change nothing without presets', () => {
    const qulf = lockedVideo(l);
    expect(applyMotionsInTurn(qulf, [z])).toBe(qulf);
    expect(removeMotions(qulf)).toBe(qulf);
    expect(applyMotionsInTurn(l, [])).toBe(l);
    expect(presets(removeMotions(l))).toEqual(['c:-', 'a:-', 't:-', 'b:-']);
  });
});

describe('the style filter suggestion', () => {
  const tarix = builtinStyles.find((u) => u.id === 'tarix')!;
  const doska = builtinStyles.find((u) => u.id === 'doska')!;
  it.each([
    ['no project style', null, [rasm('a', 0, 1000)], null],
    ['a style without a filter', doska, [rasm('a', 0, 1000)], null],
    ['a picture lacks the filter', tarix, [rasm('a', 0, 1000, { sozlama: { filtr: 'sepiya' } }), video('b', 1000, 1000)], 'sepiya'],
    ['every picture has it', tarix, [rasm('a', 0, 1000, { sozlama: { filtr: 'sepiya' } }), matn('t', 0, 100)], null],
  ] as const)('%s', (_n, uslub, kliplar, kutilgan) => {
    expect(missingStyleFilter(doc({ uslub, kliplar: [...kliplar] }))).toBe(kutilgan);
  });

  it('is not offered for pictures on a locked track only', () => {
    expect(missingStyleFilter(lockedVideo(doc({ uslub: tarix, kliplar: [rasm('a', 0, 1000)] })))).toBeNull();
  });
});
