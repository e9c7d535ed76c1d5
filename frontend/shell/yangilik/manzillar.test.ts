import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { isSafeLinkUrl, isSecureOrLocalUrl, sameOriginMediaUrl, youtubeEmbedUrl, youtubeThumbnailUrl } from './manzillar';

describe('isSecureOrLocalUrl', () => {
  it.each<[string, boolean]>([
    ['https://lumivar.uz/yangilik.json', true],
    ['https://127.0.0.1:8443/a', true],
    ['http://127.0.0.1:5173/yangilik.json', true],
    ['http://localhost:8080/yangilik.json', true],
    ['http://LOCALHOST/a', true],
    ['http://lumivar.uz/yangilik.json', false],
    ['http://127.0.0.2/a', false],
    ['http://[::1]/a', false],
    ['ftp://lumivar.uz/a', false],
    ['file:///tmp/a.mp4', false],
  ])('%s → %s', (manzil, kutilgan) => {
    expect(isSecureOrLocalUrl(new URL(manzil))).toBe(kutilgan);
  });
});

describe('sameOriginMediaUrl', () => {
  const manba = 'https://lumivar.uz/yangilik/feed.json';
  const video = ['.mp4', '.webm'];
  it.each<[string, unknown, string | null]>([
    ['a relative path in capitals resolves against the feed', 'clips/intro.MP4', 'https://lumivar.uz/yangilik/clips/intro.MP4'],
    ['a rooted path', '/v/a.webm', 'https://lumivar.uz/v/a.webm'],
    ['blanks around the value are dropped', '  /v/a.mp4 ', 'https://lumivar.uz/v/a.mp4'],
    ['a query and fragment do not hide the extension', '/v/a.mp4?t=1#x', 'https://lumivar.uz/v/a.mp4?t=1#x'],
    ['an extension only in the query is refused', '/v/a.php?f=a.mp4', null],
    ['another extension', '/v/a.mov', null],
    ['the same path on another host', 'https://cdn.lumivar.uz/yangilik/clips/intro.mp4', null],
    ['a protocol-relative other host', '//evil.example/a.mp4', null],
    ['the same host over plain http', 'http://lumivar.uz/v/a.mp4', null],
    ['another port', 'https://lumivar.uz:8443/v/a.mp4', null],
    ['a blank text', '   ', null],
    ['not a text', 42, null],
    ['an unreadable address', 'https://[x/a.mp4', null],
  ])('%s', (_nom, qiymat, kutilgan) => {
    expect(sameOriginMediaUrl(qiymat, manba, video)).toBe(kutilgan);
  });

  it('accepts plain http on a loopback feed and refuses it on any other host', () => {
    expect(sameOriginMediaUrl('a.mp4', 'http://localhost:8080/y.json', video)).toBe('http://localhost:8080/a.mp4');
    expect(sameOriginMediaUrl('a.mp4', 'http://lumivar.uz/y.json', video)).toBeNull();
  });
});

describe('isSafeLinkUrl', () => {
  const uzun = (n: number) => 'https://t.me/' + 'a'.repeat(n - 'https://t.me/'.length);
  it.each<[string, string, boolean]>([
    ['a plain link', 'https://t.me/lumivar_admin', true],
    ['exactly 300 characters', uzun(300), true],
    ['301 characters', uzun(301), false],
    ['the scheme in capitals', 'HTTPS://t.me/lumivar', false],
    ['plain http', 'http://t.me/lumivar', false],
    ['a host without a dot', 'https://localhost/a', false],
    ['a host beginning with a dot', 'https://.t.me/a', false],
    ['an at sign in the host', 'https://user@t.me/a', false],
    ['an at sign after the host', 'https://t.me/@lumivar', true],
    ['a port after the host', 'https://t.me:443/a', true],
    ['an empty host', 'https:///a.b', false],
    ['a host ended by a query', 'https://t.me?x=a.b', true],
    ['a blank inside', 'https://t.me/a b', false],
    ['an apostrophe', "https://t.me/a'b", false],
    ['a non-ASCII letter', 'https://t.me/oʻzbek', false],
    ['percent escapes and sub-delimiters', 'https://t.me/a%20b?x=(1)&y=[2]*!$,;~', true],
    ['a blank around it (the caller trims)', ' https://t.me/a', false],
  ])('%s', (_nom, havola, kutilgan) => {
    expect(isSafeLinkUrl(havola)).toBe(kutilgan);
  });
});

describe('video service addresses', () => {
  // The window's content-security policy is compiled into the program; a host it does not name stays blank.
  const policy = readFileSync(fileURLToPath(new URL('../../../src/lib/kontekst.cpp', import.meta.url)), 'utf8');
  const sources = (directive: string) => policy.match(new RegExp(`"${directive} ([^;]*);`))?.[1].split(' ') ?? [];

  it('loads pictures and the player only from hosts that the page policy admits', () => {
    expect(sources('img-src')).toContain(new URL(youtubeThumbnailUrl('dQw4w9WgXcQ', true)).origin);
    expect(sources('frame-src')).toContain(new URL(youtubeEmbedUrl('dQw4w9WgXcQ')).origin);
  });

  it('uses the thumbnail and privacy-mode player hosts that the page may load', () => {
    expect(youtubeThumbnailUrl('dQw4w9WgXcQ', false)).toBe('https://i.ytimg.com/vi/dQw4w9WgXcQ/maxresdefault.jpg');
    expect(youtubeThumbnailUrl('dQw4w9WgXcQ', true)).toBe('https://i.ytimg.com/vi/dQw4w9WgXcQ/hqdefault.jpg');
    expect(youtubeEmbedUrl('dQw4w9WgXcQ')).toBe(
      'https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ?autoplay=1&rel=0&modestbranding=1&playsinline=1',
    );
  });
});
