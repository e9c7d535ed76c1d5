import { describe, expect, it } from 'vitest';
import { doc, rasm } from '../../project/namuna';
import { importSrtCues } from './srtImport';
import type { ParsedSrt } from './srt';

const srt = (o: Partial<ParsedSrt>): ParsedSrt => ({ bandlar: [], tashlandi: 0, togrilandi: 0, kodlash: 'utf-8', ...o });

describe('SRT import', () => {
  it('puts the cues on a new Subtitr track with the element and reports every correction', () => {
    const l = doc({ kliplar: [rasm('k1', 0, 60000)] });
    const r = importSrtCues(l, srt({ bandlar: [{ boshlanish: 1000, davomiylik: 2000, matn: 'Salom' }, { boshlanish: 61000, davomiylik: 4500, matn: 'Oxir' }], tashlandi: 2, togrilandi: 1, kodlash: 'windows-1251' }), 'karaoke', 'a.srt');
    const yolak = r.loyiha.yolaklar.find((y) => y.nom === 'Subtitr')!;
    expect(yolak.tur).toBe('matn');
    expect(r.loyiha.kliplar.filter((k) => k.yolakId === yolak.id).map((k) => [k.boshlanish, k.davomiylik, k.matn, k.element])).toEqual([
      [1000, 2000, 'Salom', 'karaoke'],
      [61000, 4500, 'Oxir', 'karaoke'],
    ]);
    expect(r.xabar).toBe(
      "2 ta subtitr qo'shildi. 1 tasi ustma-ust tushgani uchun to'g'rilandi. 2 ta buzuq yoki bo'sh blok tashlandi. " +
        "Fayl Windows-1251 deb o'qildi: harflar to'g'ri chiqqanini tekshiring. Subtitr 1:06 da tugaydi, video 1:00: oxirini tekshiring.",
    );
  });

  it('a file without cues changes nothing', () => {
    const l = doc();
    const r = importSrtCues(l, srt({ tashlandi: 3 }), 'oddiy', 'bosh.srt');
    expect(r.loyiha).toBe(l);
    expect(r.xabar).toBe("bosh.srt faylidan subtitr topilmadi. Fayl SRT ekanini tekshiring.");
  });

  it('an empty project gets no end warning', () => {
    expect(importSrtCues(doc(), srt({ bandlar: [{ boshlanish: 0, davomiylik: 500, matn: 'a' }] }), 'oddiy', 'a.srt').xabar).toBe("1 ta subtitr qo'shildi.");
  });
});
