import { describe, expect, it } from 'vitest';
import { parseNewsVideo, parseSocialLinks, type NewsItem } from './hujjat';

const manba = 'https://lumivar.uz/yangilik.json';
const YT = 'dQw4w9WgXcQ';

/** A document whose video entry is `video`. */
const doc = (video: Record<string, unknown>) => ({ video });

describe('parseNewsVideo', () => {
  it('reads a video-service entry with every field', () => {
    const item = parseNewsVideo(
      doc({ id: ' q1 ', tur: 'yangilik', sarlavha: '  Yangi imkoniyatlar  ', youtube: YT, davomiylik: ' 2:05 ' }),
      manba,
    );
    expect(item).toEqual<NewsItem>({ id: 'q1', tur: 'yangilik', sarlavha: 'Yangi imkoniyatlar', youtube: YT, video: null, rasm: null, davomiylik: '2:05' });
    expect(Object.keys(item!)).toEqual(['id', 'tur', 'sarlavha', 'youtube', 'video', 'rasm', 'davomiylik']);
  });

  it.each<[string, Record<string, unknown>, Partial<NewsItem> | null]>([
    ['an id of 10 characters is no id', { youtube: 'dQw4w9WgXc', sarlavha: 'a' }, null],
    ['an id of 12 characters is no id', { youtube: 'dQw4w9WgXcQQ', sarlavha: 'a' }, null],
    ['an id with a dot is no id; the video file is used', { youtube: 'dQw4w9WgX.Q', video: 'v/a.mp4', sarlavha: 'a' },
      { youtube: null, video: 'https://lumivar.uz/v/a.mp4', id: 'https://lumivar.uz/v/a.mp4' }],
    ['a valid id wins over a valid file and cover', { youtube: YT, video: 'a.mp4', rasm: 'a.jpg', sarlavha: 'a' },
      { youtube: YT, video: null, rasm: null, id: YT }],
    ['a relative clip in capitals is accepted', { video: 'clips/intro.MP4', rasm: 'clips/intro.WebP', sarlavha: 'a' },
      { video: 'https://lumivar.uz/clips/intro.MP4', rasm: 'https://lumivar.uz/clips/intro.WebP' }],
    ['a clip on another host gives no item', { video: 'https://cdn.example.com/clips/intro.mp4', sarlavha: 'a' }, null],
    ['a clip over plain http gives no item', { video: 'http://lumivar.uz/clips/intro.mp4', sarlavha: 'a' }, null],
    ['a cover elsewhere is dropped, the clip stays', { video: 'a.webm', rasm: 'https://cdn.example.com/a.jpg', sarlavha: 'a' },
      { video: 'https://lumivar.uz/a.webm', rasm: null }],
    ['a cover that is no picture is dropped', { video: 'a.webm', rasm: 'a.gif', sarlavha: 'a' }, { rasm: null }],
    ['a title of blanks gives no item', { youtube: YT, sarlavha: '   ' }, null],
    ['a title that is not a text gives no item', { youtube: YT, sarlavha: 5 }, null],
    ['no video at all gives no item', { sarlavha: 'a' }, null],
    ['a 150-character title is cut to 120', { youtube: YT, sarlavha: 'x'.repeat(150) }, { sarlavha: 'x'.repeat(120) }],
    ['a long id is cut to 80', { youtube: YT, sarlavha: 'a', id: 'i'.repeat(90) }, { id: 'i'.repeat(80) }],
    ['a blank id falls back to the video id', { youtube: YT, sarlavha: 'a', id: '  ' }, { id: YT }],
    ['"Yangilik" with a capital reads as a guide', { youtube: YT, sarlavha: 'a', tur: 'Yangilik' }, { tur: 'qollanma' }],
    ['no kind reads as a guide', { youtube: YT, sarlavha: 'a' }, { tur: 'qollanma' }],
  ])('%s', (_nom, yozuv, kutilgan) => {
    const item = parseNewsVideo(doc(yozuv), manba);
    if (kutilgan === null) expect(item).toBeNull();
    else expect(item).toMatchObject(kutilgan);
  });

  it.each<[unknown, string]>([
    ['2:05', '2:05'],
    ['12:05', '12:05'],
    ['1:02:03', '1:02:03'],
    ['123:45', ''],
    ['1:2', ''],
    ['1:02:3', ''],
    ['01:02:03 soat', '01:02:03'],
    ['2:05 ', '2:05'],
    ['２:05', ''],
    [125, ''],
  ])('the duration %j reads as %j', (davomiylik, kutilgan) => {
    expect(parseNewsVideo(doc({ youtube: YT, sarlavha: 'a', davomiylik }), manba)?.davomiylik).toBe(kutilgan);
  });

  it.each<[string, boolean]>([
    ['http://localhost:8080/yangilik.json', true],
    ['https://localhost:8080/yangilik.json', true],
    ['http://127.0.0.1:9/y.json', true],
    ['http://lumivar.uz/yangilik.json', false],
    ['yangilik.json', false],
    ['', false],
  ])('a feed at %s gives an item: %s', (manzil, bor) => {
    expect(parseNewsVideo(doc({ video: 'a.mp4', sarlavha: 'a' }), manzil) !== null).toBe(bor);
  });

  it.each<[string, unknown]>([
    ['null', null],
    ['a text', 'video'],
    ['an array', [{ video: { youtube: YT, sarlavha: 'a' } }]],
    ['a document without a video', { havolalar: {} }],
    ['a video that is a text', { video: YT }],
    ['a video that is an array', { video: [YT] }],
  ])('%s gives no item', (_nom, hujjat) => {
    expect(parseNewsVideo(hujjat, manba)).toBeNull();
  });
});

describe('parseSocialLinks', () => {
  it('keeps the trimmed usable links and drops the rest', () => {
    const havolalar = parseSocialLinks({
      havolalar: {
        admin: '  https://t.me/lumivar_admin ',
        telegram: 'http://t.me/lumivar',
        instagram: 7,
        youtube: 'https://www.youtube.com/@lumivar',
        boshqa: 'https://example.com/',
      },
    });
    expect(havolalar).toEqual({ youtube: 'https://www.youtube.com/@lumivar', admin: 'https://t.me/lumivar_admin' });
    expect(Object.keys(havolalar)).toEqual(['youtube', 'admin']);
  });

  it.each<[string, unknown]>([
    ['null', null],
    ['a document without links', { video: {} }],
    ['links that are a text', { havolalar: 'https://t.me/a' }],
    ['links that are an array', { havolalar: ['https://t.me/a'] }],
  ])('%s gives no links', (_nom, hujjat) => {
    expect(parseSocialLinks(hujjat)).toEqual({});
  });
});
