// @vitest-environment happy-dom
// The player frame is attached but never navigated, so nothing leaves the machine.
// @vitest-environment-options { "settings": { "enableIframePageLoading": true, "navigation": { "disableChildFrameNavigation": true } } }
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../../../kopruk/buyruqlar';
import * as olish from '../../yangilik/olish';
import { $, click, mount, must, settle, text, unmountAll } from '../../../ui/sinovYordami';
import { HelpVideoPanel } from './HelpVideoPanel';

vi.mock('../../../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../../../kopruk/buyruqlar')>()),
  invokeYangilikFayl: vi.fn(),
  invokeYoutubeOch: vi.fn(),
  toMediaUrl: vi.fn((yol: string) => `http://127.0.0.1:1/t/fayl${yol}`),
}));
vi.mock('../../yangilik/olish', async (asl) => ({
  ...(await asl<typeof import('../../yangilik/olish')>()),
  fetchNewsOnce: vi.fn(),
}));

const mocked = vi.mocked(buyruqlar);
const fetchNewsOnce = vi.mocked(olish.fetchNewsOnce);
const manba = 'https://lumivar.uz/yangilik.json';
const YT = 'dQw4w9WgXcQ';

const youtubeNews = { video: { tur: 'yangilik', sarlavha: 'Yangi montaj oynasi', youtube: YT, davomiylik: '3:41' } };
const fileNews = { video: { sarlavha: 'Dastur qanday ishlaydi', video: 'media/intro.mp4', rasm: 'media/intro.jpg' } };

/** A command answer that the test settles itself. */
function deferred<T>(): { promise: Promise<T>; resolve: (v: T) => void; reject: (e: unknown) => void } {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((ha, yoq) => {
    resolve = ha;
    reject = yoq;
  });
  return { promise, resolve, reject };
}

beforeEach(() => {
  mocked.invokeYangilikFayl.mockImplementation((_manba, url) => Promise.resolve(`/data/yangilik/${url.split('/').pop()}`));
  mocked.invokeYoutubeOch.mockResolvedValue(null);
  mocked.toMediaUrl.mockImplementation((yol) => `http://127.0.0.1:1/t/fayl${yol}`);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

async function panel(hujjat: unknown): Promise<void> {
  fetchNewsOnce.mockResolvedValue(hujjat);
  mount(<HelpVideoPanel bosh={<div data-oxirgi="">oxirgi loyiha</div>} />);
  await settle();
}

function fire(el: Element, tur: string): void {
  act(() => {
    el.dispatchEvent(new Event(tur));
  });
}

describe('without a video entry', () => {
  it.each<[string, unknown]>([
    ['no news', null],
    ['news without a video', { havolalar: {} }],
    ['a video from another host', { video: { sarlavha: 'a', video: 'https://cdn.example.com/a.mp4' } }],
  ])('shows the content it was given for %s', async (_nom, hujjat) => {
    await panel(hujjat);
    expect(text('[data-oxirgi]')).toBe('oxirgi loyiha');
    expect($('[data-hero-video]')).toBeNull();
    expect(mocked.invokeYangilikFayl).not.toHaveBeenCalled();
  });
});

describe('a video-service entry', () => {
  it('draws the card with the large thumbnail, the kind, the duration and the title', async () => {
    await panel(youtubeNews);
    expect($('[data-oxirgi]')).toBeNull();
    const karta = must('[data-hero-video]');
    expect(karta.className).toBe('hero-oxirgi hero-video');
    expect(karta.getAttribute('aria-label')).toBe('Tomosha qilish: Yangi montaj oynasi');
    expect(must('[data-hero-video] img').getAttribute('src')).toBe(`https://i.ytimg.com/vi/${YT}/maxresdefault.jpg`);
    expect(text('.hero-oxirgi-belgi')).toBe('Yangilik');
    expect(text('.hero-oxirgi-vaqt')).toBe('3:41');
    expect(text('.hero-oxirgi-past small')).toBe('Tomosha qilish');
    expect(text('.hero-oxirgi-past strong')).toBe('Yangi montaj oynasi');
    expect(mocked.invokeYangilikFayl).not.toHaveBeenCalled();
  });

  it.each<[string, (img: HTMLImageElement) => void, boolean]>([
    ['a full-size picture stays', (img) => (Object.defineProperty(img, 'naturalWidth', { value: 1280 }), fire(img, 'load')), false],
    ['the 120 px placeholder gives the smaller picture', (img) => (Object.defineProperty(img, 'naturalWidth', { value: 120 }), fire(img, 'load')), true],
    ['a failed picture gives the smaller picture', (img) => fire(img, 'error'), true],
  ])('%s', async (_nom, yukla, kichik) => {
    await panel(youtubeNews);
    yukla(must('[data-hero-video] img') as HTMLImageElement);
    const img = must('[data-hero-video] img');
    expect(img.getAttribute('src')).toBe(`https://i.ytimg.com/vi/${YT}/${kichik ? 'hqdefault' : 'maxresdefault'}.jpg`);
    expect(img.classList.contains('yt-kichik')).toBe(kichik);
  });

  it('a guide without a duration carries "Qo\'llanma" and no time', async () => {
    await panel({ video: { sarlavha: 'Boshlash', youtube: YT, davomiylik: '90 soniya' } });
    expect(text('.hero-oxirgi-belgi')).toBe("Qo'llanma");
    expect($('.hero-oxirgi-vaqt')).toBeNull();
  });

  it('plays in the privacy-mode player in a dialog on the page body, closed by its button or the backdrop', async () => {
    await panel(youtubeNews);
    click('[data-hero-video]');
    const oyna = must('[role="dialog"]');
    expect(oyna.parentElement!.parentElement).toBe(document.body);
    expect(oyna.className).toBe('m-yordam oyna video-oyna');
    expect(oyna.getAttribute('aria-label')).toBe('Yangi montaj oynasi');
    const pleyer = must('iframe.video-pleyer.video-yt');
    expect(pleyer.getAttribute('src')).toBe(`https://www.youtube-nocookie.com/embed/${YT}?autoplay=1&rel=0&modestbranding=1&playsinline=1`);
    expect(pleyer.getAttribute('referrerpolicy')).toBe('strict-origin-when-cross-origin');
    expect(pleyer.getAttribute('allow')).toBe('autoplay; encrypted-media; picture-in-picture; fullscreen');
    expect(pleyer.hasAttribute('allowfullscreen')).toBe(true);
    expect(text('.video-past .izoh')).toBe("Video bu yerda ochilmasa, YouTube'da tomosha qiling.");
    expect(text('[data-youtube-och]')).toBe("YouTube'da ochish");

    click('[role="dialog"]');
    expect($('[role="dialog"]')).not.toBeNull();
    click('.m-yordam-fon');
    expect($('[role="dialog"]')).toBeNull();
    click('[data-hero-video]');
    click('[data-oyna-yop]');
    expect($('[role="dialog"]')).toBeNull();
  });

  it('opens the video on the service; a failure is told in the dialog', async () => {
    await panel(youtubeNews);
    click('[data-hero-video]');
    click('[data-youtube-och]');
    await settle();
    expect(mocked.invokeYoutubeOch.mock.calls).toEqual([[YT]]);
    expect($('.video-past .xabar')).toBeNull();

    mocked.invokeYoutubeOch.mockRejectedValueOnce("Noto'g'ri video");
    click('[data-youtube-och]');
    await settle();
    expect(text('.video-past .xabar.xato')).toBe("Videoni ochib bo'lmadi: Noto'g'ri video");
  });
});

describe('a video file entry', () => {
  it('shows the fetched cover picture; a cover that cannot be fetched leaves the card without one', async () => {
    await panel(fileNews);
    expect(mocked.invokeYangilikFayl.mock.calls).toEqual([[manba, 'https://lumivar.uz/media/intro.jpg']]);
    expect(must('[data-hero-video] img').getAttribute('src')).toBe('http://127.0.0.1:1/t/fayl/data/yangilik/intro.jpg');
    expect(must('[data-hero-video]').className).toBe('hero-oxirgi hero-video');
    expect(text('.hero-oxirgi-belgi')).toBe("Qo'llanma");
    unmountAll();

    mocked.invokeYangilikFayl.mockRejectedValueOnce('Server javobi: 404');
    await panel(fileNews);
    expect($('[data-hero-video] img')).toBeNull();
    expect(must('[data-hero-video]').className).toBe('hero-oxirgi hero-video muqovasiz');
  });

  it('fetches the video at the first opening, plays it, and plays at once when opened again', async () => {
    await panel({ video: { sarlavha: 'Dastur qanday ishlaydi', video: 'media/intro.webm' } });
    expect(mocked.invokeYangilikFayl).not.toHaveBeenCalled();
    expect(must('[data-hero-video]').className).toBe('hero-oxirgi hero-video muqovasiz');

    const javob = deferred<string>();
    mocked.invokeYangilikFayl.mockReturnValueOnce(javob.promise);
    click('[data-hero-video]');
    expect(text('.video-kutish')).toBe('Video yuklanmoqda… Birinchi marta biroz vaqt oladi, keyin internetsiz ochiladi.');
    expect(mocked.invokeYangilikFayl.mock.calls).toEqual([[manba, 'https://lumivar.uz/media/intro.webm']]);
    javob.resolve('/data/yangilik/intro.webm');
    await settle();
    const video = must('video.video-pleyer') as HTMLVideoElement;
    expect(video.getAttribute('src')).toBe('http://127.0.0.1:1/t/fayl/data/yangilik/intro.webm');
    expect(video.controls).toBe(true);
    expect(video.autoplay).toBe(true);
    expect($('.video-kutish')).toBeNull();

    click('[data-oyna-yop]');
    click('[data-hero-video]');
    await settle();
    expect($('video.video-pleyer')).not.toBeNull();
    expect(mocked.invokeYangilikFayl).toHaveBeenCalledTimes(1);
  });

  it.each<[string, () => void, string]>([
    ['a refused fetch', () => mocked.invokeYangilikFayl.mockRejectedValueOnce('Fayl juda katta'), "Videoni ochib bo'lmadi: Fayl juda katta"],
    ['a fetch that gave no address', () => mocked.toMediaUrl.mockReturnValueOnce(null), "Videoni ochib bo'lmadi: —"],
  ])('%s is told in the dialog and the next opening tries again', async (_nom, buz, kutilgan) => {
    await panel({ video: { sarlavha: 'a', video: 'intro.mp4' } });
    buz();
    click('[data-hero-video]');
    await settle();
    expect(text('.video-oyna .xabar.xato')).toBe(kutilgan);
    expect($('video')).toBeNull();

    click('[data-oyna-yop]');
    click('[data-hero-video]');
    await settle();
    expect($('video.video-pleyer')).not.toBeNull();
    expect(mocked.invokeYangilikFayl).toHaveBeenCalledTimes(2);
  });

  it('keeps a video fetched while its dialog was closed', async () => {
    await panel({ video: { sarlavha: 'a', video: 'intro.mp4' } });
    const javob = deferred<string>();
    mocked.invokeYangilikFayl.mockReturnValueOnce(javob.promise);
    click('[data-hero-video]');
    click('[data-oyna-yop]');
    javob.resolve('/data/yangilik/intro.mp4');
    await settle();
    click('[data-hero-video]');
    await settle();
    expect(must('video.video-pleyer').getAttribute('src')).toBe('http://127.0.0.1:1/t/fayl/data/yangilik/intro.mp4');
    expect(mocked.invokeYangilikFayl).toHaveBeenCalledTimes(1);
  });
});
