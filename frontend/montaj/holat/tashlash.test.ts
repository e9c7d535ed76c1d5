import { describe, expect, it } from 'vitest';
import { doc, lockedVideo, rasm, spans } from '../../project/namuna';
import { applyDrop } from './tashlash';

const t = { yangiYozuv: 'Yangi yozuv', yozuvYolagi: 'Yozuv', shaklYolagi: 'Shakl', tasodifiy: () => 'crossfade' };

describe('drops from the media panel', () => {
  const l = doc({ magnit: false, kliplar: [rasm('a', 0, 2000), rasm('b', 2000, 2000), rasm('c', 6000, 1000)] });

  it('files land one after another at the drop time and are reported, as a report that goes by itself', () => {
    const r = applyDrop(l, { tur: 'media', fayllar: [{ yol: '/p/x.png', turi: 'rasm' }, { yol: '/p/y.png', turi: 'rasm' }] }, 'y-video', 10000, t);
    expect(spans(r.loyiha).slice(3)).toEqual(['k100@10000+5000', 'k101@15000+5000']);
    expect(r.xabar).toEqual({ kalit: 'media.taymlaynga', qiymatlar: { son: 2 }, ogoh: false });
  });

  it('with no open track for the file the drop is refused with the lock line, as a warning', () => {
    const q = lockedVideo(l);
    const r = applyDrop(q, { tur: 'media', fayllar: [{ yol: '/p/x.png', turi: 'rasm' }] }, 'y-video', 0, t);
    expect(r.loyiha).toBe(q);
    expect(r.xabar).toEqual({ kalit: 'media.qulf', ogoh: true });
  });

  it('a transition goes to the joint nearest the drop; "tasodifiy" picks a kind; no joint is warned of', () => {
    const r = applyDrop(l, { tur: 'otish', id: 'tasodifiy' }, 'y-video', 2600, t);
    expect(r.loyiha.kliplar.find((k) => k.id === 'b')?.otish).toEqual({ id: 'crossfade', davomiylik: 500 });
    const yoq = doc({ magnit: false, kliplar: [rasm('a', 0, 2000), rasm('c', 6000, 1000)] });
    expect(applyDrop(yoq, { tur: 'otish', id: 'doira' }, null, 2000, t).xabar).toEqual({ kalit: 'otish.joyYoq', ogoh: true });
  });

  it('a quiz graphic lands as its element clip with its text, settings and length on a free text track', () => {
    const yuk = { tur: 'element' as const, turi: 'shakl' as const, element: 'quiz-taymer', matn: '', sozlama: { korinish: 'qum', quizMavzu: 'noir' }, uzunlik: 5000, yolakNomi: 'Quiz' };
    const r = applyDrop(l, yuk, 'y-video', 1234, t);
    const k = r.loyiha.kliplar.at(-1)!;
    expect([k.element, k.turi, k.boshlanish, k.davomiylik, k.sozlama]).toEqual(['quiz-taymer', 'shakl', 1234, 5000, { korinish: 'qum', quizMavzu: 'noir' }]);
    expect(r.loyiha.yolaklar.find((y) => y.id === k.yolakId)).toMatchObject({ tur: 'matn' });
  });
});
