import { describe, expect, it } from 'vitest';
import { parseSrtBytes } from './srt';

const utf8 = (s: string) => new TextEncoder().encode(s);

describe('SRT files', () => {
  it('reads cues with their times, tags and entities removed, lines joined', () => {
    const r = parseSrtBytes(utf8('\ufeff1\r\n00:00:01,000 --> 00:00:02,500 X1:0\r\n<i>Salom</i> {\\an8}&amp; <b>dunyo</b>\r\nikkinchi\r\n\r\n2\r\n0:0:3.5 --> 0:0:4.25\r\nBu &lt;test&gt;\r\n'));
    expect(r).toEqual({
      bandlar: [
        { boshlanish: 1000, davomiylik: 1500, matn: 'Salom & dunyo\nikkinchi' },
        { boshlanish: 3500, davomiylik: 750, matn: 'Bu <test>' },
      ],
      tashlandi: 0,
      togrilandi: 0,
      kodlash: 'utf-8',
    });
  });

  it.each([
    ['a time with 75 minutes makes a broken block', '1\n00:75:00,000 --> 00:76:00,000\nx\n\n2\n00:00:01,000 --> 00:00:02,000\ny\n', ['y'], 1],
    ['a run of broken time lines counts once', '00:00:01 --> bad\n00:00:02 --> bad\n\n00:00:03,000 --> 00:00:04,000\nz\n', ['z'], 1],
    ['stray text outside a cue counts once per run; bare numbers do not', 'izoh\nyana\n\n7\n00:00:01,000 --> 00:00:02,000\nq\n', ['q'], 1],
    ['empty cues and cues ending before they start are dropped', '00:00:01,000 --> 00:00:02,000\n\n00:00:05,000 --> 00:00:04,000\nw\n\n00:00:06,000 --> 00:00:07,000\nok\n', ['ok'], 2],
    ['a number left before the next time line leaves the previous cue', '00:00:01,000 --> 00:00:02,000\nbir\n2\n00:00:03,000 --> 00:00:04,000\nikki\n', ['bir', 'ikki'], 0],
  ])('%s', (_, matn, kutilgan, tashlandi) => {
    const r = parseSrtBytes(utf8(matn));
    expect(r.bandlar.map((b) => b.matn)).toEqual(kutilgan);
    expect(r.tashlandi).toBe(tashlandi);
  });

  it('one millisecond digit means hundreds', () => {
    expect(parseSrtBytes(utf8('00:00:01,5 --> 00:00:02,05\nx\n')).bandlar[0]).toEqual({ boshlanish: 1500, davomiylik: 550, matn: 'x' });
  });

  it('overlapping cues are cut at the next start, and one left under 100 ms joins the next', () => {
    const r = parseSrtBytes(utf8('00:00:01,000 --> 00:00:03,000\nA\n\n00:00:02,000 --> 00:00:04,000\nB\n\n00:00:05,000 --> 00:00:06,000\nC\n\n00:00:05,050 --> 00:00:05,500\nD\n'));
    expect(r.bandlar).toEqual([
      { boshlanish: 1000, davomiylik: 1000, matn: 'A' },
      { boshlanish: 2000, davomiylik: 2000, matn: 'B' },
      { boshlanish: 5050, davomiylik: 950, matn: 'C\nD' },
    ]);
    expect(r.togrilandi).toBe(2);
  });

  it('a very short cue lasts 100 ms', () => {
    expect(parseSrtBytes(utf8('00:00:01,000 --> 00:00:01,020\nq\n')).bandlar[0].davomiylik).toBe(100);
  });

  it('decodes UTF-16 by its byte-order mark and falls back to Windows-1251 for bad UTF-8', () => {
    const matn = '00:00:01,000 --> 00:00:02,000\nСалом\n';
    const le = new Uint8Array(2 + matn.length * 2);
    le.set([0xff, 0xfe]);
    for (let i = 0; i < matn.length; i++) {
      le[2 + 2 * i] = matn.charCodeAt(i) & 0xff;
      le[3 + 2 * i] = matn.charCodeAt(i) >> 8;
    }
    expect(parseSrtBytes(le)).toMatchObject({ kodlash: 'utf-16', bandlar: [{ matn: 'Салом' }] });
    const cp1251 = new Uint8Array([...utf8('00:00:01,000 --> 00:00:02,000\n'), 0xd1, 0xe0, 0xeb, 0xee, 0xec, 0x0a]);
    expect(parseSrtBytes(cp1251)).toMatchObject({ kodlash: 'windows-1251', bandlar: [{ matn: 'Салом' }] });
  });
});
