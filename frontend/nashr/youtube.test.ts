import { describe, expect, it } from 'vitest';
import type { Clip, ProjectDoc } from '../project';
import { parseThumbnailAnswer, problemReason } from '../ssenariy';
import { addConcepts, baseAtPlayhead, baseOfFile, thumbPictureNumber, thumbPictures } from './asosRasm';
import { frameSecond } from './rasmYuklash';
import { defaultVariant, type ThumbConcept, type ThumbVariant } from './muqova';
import { askWithRetry, publishReason, retryText } from './qaytaSorov';
import { parseSeoAnswer } from './seoAi';
import { durationBadge, feedSlots, feedViewFor, feedWarnings, titleLines } from './youtube';

// Every character is 0.5 of the font size wide, whatever the font.
const measure = (text: string, font: string) => text.length * 0.5 * Number(/(\d+(?:\.\d+)?)px/u.exec(font)![1]);
const variant = (over: Partial<ThumbVariant> = {}, format: '16:9' | '9:16' = '16:9'): ThumbVariant => ({ ...defaultVariant(format), ...over });
const words = (n: number) => Array.from({ length: n }, () => 'word').join(' ');

describe('feed preview warnings', () => {
  it.each([
    ['text clear of the badge', variant({ matn: 'NOT LAZY' }), 'Short title', '16:9', []],
    ['text over the badge', variant({ matn: 'NOT LAZY', y: 0.9 }), 'Short title', '16:9', [{ kod: 'belgi', joylar: ['bosh', 'telefon', 'yon'] }]],
    ['no text, no badge warning', variant({ matn: '', y: 0.9 }), 'Short title', '16:9', []],
    ['title of three phone lines', variant({ matn: 'HI' }), words(20), '16:9', [{ kod: 'sarlavha', joy: 'telefon' }]],
    ['title of two lines', variant({ matn: 'HI' }), words(12), '16:9', []],
    ['Shorts text in the player title band', variant({ matn: 'NOT LAZY', y: 0.9 }, '9:16'), 'Short', '9:16', [{ kod: 'pleyer' }]],
    ['Shorts text in the button column', variant({ matn: 'NOT LAZY', x: 0.95, y: 0.6 }, '9:16'), 'Short', '9:16', [{ kod: 'pleyer' }]],
    ['Shorts text in the middle', variant({ matn: 'NOT LAZY' }, '9:16'), 'Short', '9:16', []],
    ['Shorts title too long for the phone list', variant({ matn: 'HI' }, '9:16'), words(12), '9:16', [{ kod: 'sarlavha', joy: 'shortsTelefon' }]],
  ] as const)('%s', (_name, v, title, format, expected) => {
    expect(feedWarnings(measure, v, title, format, 60_000)).toEqual(expected);
  });

  it('places the duration badge 8 px (at most 3 % of the width) from the corner', () => {
    expect(durationBadge(3_725_000, 320, 180)).toEqual({ matn: '1:02:05', x: 320 - 8 - 57, y: 180 - 8 - 18, w: 57, h: 18 });
    const small = durationBadge(65_000, 168, 94.5);
    expect(small.matn).toBe('1:05');
    expect(small.x).toBeCloseTo(168 - 5.04 - 36);
  });

  it('wraps titles at spaces; one overlong word takes one line', () => {
    const m = (t: string) => t.length * 10;
    expect(titleLines(m, '', 100)).toBe(0);
    expect(titleLines(m, 'aaaa bbbb cccc', 100)).toBe(2);
    expect(titleLines(m, 'x'.repeat(50), 100)).toBe(1);
  });
});

describe('feed views and cards', () => {
  it('falls back to the format’s first view', () => {
    expect([feedViewFor('shortsPleyer', '16:9'), feedViewFor('yon', '9:16'), feedViewFor('yon', '16:9')]).toEqual(['bosh', 'shortsQator', 'yon']);
  });

  it('puts the pairs at the view’s positions among cycling neighbours', () => {
    expect(feedSlots('bosh', 3, 2)).toEqual([
      { qoshni: 0 }, { juft: 0 }, { qoshni: 1 }, { qoshni: 0 }, { juft: 1 }, { qoshni: 1 }, { juft: 2 }, { qoshni: 0 },
    ]);
    expect(feedSlots('shortsTelefon', 1, 0).filter((s) => 'juft' in s)).toEqual([{ juft: 0 }]);
    expect(feedSlots('shortsTelefon', 1, 0)[0]).toEqual({ qoshni: null });
    expect(feedSlots('shortsPleyer', 2, 5)).toEqual([{ juft: 0 }, { juft: 1 }]);
  });
});

describe('base pictures', () => {
  const clip = (over: Partial<Clip>): Clip => ({ id: 'k', yolakId: 'v1', turi: 'rasm', boshlanish: 0, davomiylik: 5000, kesim: 0, tezlik: 1, manba: null, ...over }) as Clip;
  const project = (kliplar: Clip[], ochiq = true): Pick<ProjectDoc, 'yolaklar' | 'kliplar'> => ({
    yolaklar: [
      { id: 'm', tur: 'matn', nom: 'M', qulf: false, ochiq: true },
      { id: 'v1', tur: 'video', nom: 'V1', qulf: false, ochiq },
      { id: 'v2', tur: 'video', nom: 'V2', qulf: false, ochiq: true },
    ],
    kliplar,
  });
  const files: Record<string, { yol: string; turi: 'rasm' | 'video' | 'ovoz' } | null> = {
    a: { yol: '/p/rasm/S001.png', turi: 'rasm' },
    b: { yol: '/p/video/S002.mp4', turi: 'video' },
    c: null,
  };
  const resolve = (k: Clip) => files[k.id] ?? null;

  it.each([
    ['the picture under the play head', [clip({ id: 'a' })], 2000, true, { yol: '/p/rasm/S001.png', video: false, vaqt: 0 }],
    ['a video frame at the clip’s source time', [clip({ id: 'b', boshlanish: 1000, kesim: 500, tezlik: 2 })], 3000, true, { yol: '/p/video/S002.mp4', video: true, vaqt: 4500 }],
    ['the first track’s clip over a lower one', [clip({ id: 'b', yolakId: 'v2' }), clip({ id: 'a' })], 100, true, { yol: '/p/rasm/S001.png', video: false, vaqt: 0 }],
    ['a hidden track is passed over', [clip({ id: 'a' }), clip({ id: 'b', yolakId: 'v2' })], 100, false, { yol: '/p/video/S002.mp4', video: true, vaqt: 100 }],
    ['a clip without a file is passed over', [clip({ id: 'c' }), clip({ id: 'a', yolakId: 'v2' })], 100, true, { yol: '/p/rasm/S001.png', video: false, vaqt: 0 }],
    ['nothing past the clip’s end', [clip({ id: 'a' })], 5000, true, null],
  ] as const)('%s', (_name, kliplar, ms, ochiq, expected) => {
    expect(baseAtPlayhead(project([...kliplar], ochiq), ms, resolve)).toEqual(expected);
  });

  it('takes a chosen file as a picture or a video frame, and a frame 0.05 s before the end at most', () => {
    expect([baseOfFile('/a/b.JPG'), baseOfFile('/a/c.mov'), baseOfFile('/a/d.txt')]).toEqual([
      { yol: '/a/b.JPG', video: false, vaqt: 0 },
      { yol: '/a/c.mov', video: true, vaqt: 0 },
      null,
    ]);
    expect([frameSecond(1000, 3), frameSecond(5000, 3), frameSecond(5000, Number.NaN)]).toEqual([1, 2.95, 5]);
  });

  it('lists only thumbnail pictures of both folders, in natural order', () => {
    const got = thumbPictures([
      { papka: '/p', rasm: ['T10.png', 'S001.png', 'T2-b.jpg', 'T2.webp', 'Tx.png', 't3.png', 'T4.gif'] },
      { papka: '/pk', rasm: ['T1.jpeg', 'T3.PNG'] },
    ]);
    expect(got).toEqual(['/pk/rasm/T1.jpeg', '/p/rasm/T2-b.jpg', '/p/rasm/T2.webp', '/pk/rasm/T3.PNG', '/p/rasm/T10.png']);
    expect([thumbPictureNumber('T07-x.png'), thumbPictureNumber('T.png'), thumbPictureNumber('T5.mp4')]).toEqual([7, null, null]);
  });
});

describe('thumbnail concepts', () => {
  const concept = (scene: string) => ({ scene, framing: '', avoid: '', matn: '', main: false });
  const kept: ThumbConcept[] = [{ ...concept('old'), id: 'T1' }, { ...concept('older'), id: 'T3' }];

  it('numbers new concepts with free T numbers and puts them first, nine at most', () => {
    const r = addConcepts(kept, [concept('a'), concept('b'), concept('c')], ['/p/rasm/T2.png', '/p/rasm/T4-b.jpg']);
    expect(r.konseptlar.map((c) => [c.id, c.scene])).toEqual([['T5', 'a'], ['T6', 'b'], ['T7', 'c'], ['T1', 'old'], ['T3', 'older']]);
    expect(r.soni).toBe(3);
    const many = addConcepts(kept, Array.from({ length: 12 }, (_, i) => concept(`n${i}`)), []);
    expect(many.konseptlar).toHaveLength(9);
    expect(many.konseptlar[0].id).toBe('T2');
  });

  it.each([
    ['prose', 'I cannot help with that.', 'json'],
    ['empty', '   ', 'bosh'],
    ['a list without scenes', '{"thumbnails":[{"text":"NO SCENE"},{"scene":"  "},3,null]}', 'prevyuYoq'],
    ['a wrong key', '{"concepts":[{"scene":"x"}]}', 'json'],
  ])('reads a hostile reply (%s) as a problem', (_name, reply, kod) => {
    const r = parseThumbnailAnswer(reply);
    expect(r.ok ? null : r.muammo.kod).toBe(kod);
  });

  it('reads fenced JSON with odd entries and keeps the ones with a scene', () => {
    const r = parseThumbnailAnswer('Sure!\n```json\n{"thumbnails":[{"scene":"A face","framing":"16:9 — close","text":"WOW","main":true},{"scene":42},"x"]}\n```');
    expect(r.ok && r.value.map((c) => [c.scene, c.matn, c.main])).toEqual([['A face', 'WOW', true]]);
  });
});

describe('asking once more after an unusable answer', () => {
  const replies = (...texts: string[]) => {
    const sent: { matn: string; yangidan: boolean }[] = [];
    const send = async (matn: string, yangidan: boolean) => {
      sent.push({ matn, yangidan });
      return { matn: texts[sent.length - 1], keshdan: sent.length === 1 };
    };
    return { sent, send };
  };
  const good = JSON.stringify({ titles: [{ title: 'A', score: 50 }] });

  it('asks once more, uncached, with the reason and the reply, and takes the second answer', async () => {
    const { sent, send } = replies('not json at all', good);
    const r = await askWithRetry('PROMPT', send, parseSeoAnswer, publishReason);
    expect(r.natija.ok).toBe(true);
    expect(r.keshdan).toBe(false);
    expect(sent.map((s) => s.yangidan)).toEqual([false, true]);
    expect(sent[1].matn).toBe(retryText('PROMPT', 'not json at all', 'the reply was not valid JSON in the required shape'));
    expect(sent[1].matn).toContain('Your previous reply could not be used: the reply was not valid JSON in the required shape. Your previous reply was:\n\nnot json at all\n\nReply again, strictly in the required format.');
  });

  it('shows the second problem without a third request', async () => {
    const { sent, send } = replies('{"titles":[]}', '');
    const r = await askWithRetry('P', send, parseSeoAnswer, publishReason);
    expect(r.natija).toEqual({ ok: false, muammo: 'bosh' });
    expect(sent).toHaveLength(2);
    expect(sent[1].matn).toContain('the JSON had no titles');
  });

  it('asks once when the first answer is usable and keeps its cache flag', async () => {
    const { sent, send } = replies(good);
    const r = await askWithRetry('P', send, parseSeoAnswer, publishReason);
    expect([r.natija.ok, r.keshdan, sent.length]).toEqual([true, true, 1]);
  });

  it('cuts a huge reply to 60000 characters and words the stage problems', async () => {
    const { sent, send } = replies('x'.repeat(70000), '{"thumbnails":[{"scene":"s"}]}');
    const r = await askWithRetry('P', send, parseThumbnailAnswer, problemReason);
    expect(r.natija.ok).toBe(true);
    expect(sent[1].matn.match(/x+/u)![0]).toHaveLength(60000);
    expect(sent[1].matn).toContain('the reply was not valid JSON in the required shape');
  });
});
