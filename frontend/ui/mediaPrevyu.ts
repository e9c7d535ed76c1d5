// Small pictures of media files and the lengths of sound and video files, made cheaply: at most two
// probes at a time (the rest wait in order), one cached answer per file for the page's lifetime.
import { useEffect, useRef, useState, type RefObject } from 'react';
import { toMediaUrl } from '../kopruk/buyruqlar/asos';
import { demuxedDuration } from './demuxedDuration';

export type ThumbKind = 'rasm' | 'video';

/** Runs jobs with at most `limit` of them at once; the others wait in the order they came. */
export function createProbeLimiter(limit = 2): <T>(ish: () => Promise<T>) => Promise<T> {
  let ishlayapti = 0;
  const navbat: (() => void)[] = [];
  const keyingisi = () => {
    if (ishlayapti >= limit) return;
    const boshla = navbat.shift();
    if (boshla) boshla();
  };
  return <T>(ish: () => Promise<T>) =>
    new Promise<T>((hal, rad) => {
      navbat.push(() => {
        ishlayapti++;
        let natija: Promise<T>;
        try {
          natija = ish();
        } catch (x) {
          natija = Promise.reject(x);
        }
        natija.then(hal, rad).finally(() => {
          ishlayapti--;
          keyingisi();
        });
      });
      keyingisi();
    });
}

/** One answer per key: the first request's promise, kept (failures too) for every later one. */
export function createAnswerCache<T>(qil: (kalit: string) => Promise<T>, xatoda: T): (kalit: string) => Promise<T> {
  const kesh = new Map<string, Promise<T>>();
  return (kalit) => {
    let javob = kesh.get(kalit);
    if (javob === undefined) {
      javob = qil(kalit).catch(() => xatoda);
      kesh.set(kalit, javob);
    }
    return javob;
  };
}

const thumbWidth = 200;
const thumbHeightWithoutSize = 112;
const jpegQuality = 0.7;
/** A picture that is not made in this long gives none (an image whose file never comes, a video whose frame never does). */
const thumbGiveUpMs = 15000;
const durationGiveUpMs = 8000;

async function canvasToUrl(canvas: HTMLCanvasElement): Promise<string | null> {
  const blob = await new Promise<Blob | null>((hal) => canvas.toBlob(hal, 'image/jpeg', jpegQuality));
  return blob === null ? null : URL.createObjectURL(blob);
}

/** An image's picture; none once `thumbGiveUpMs` pass (the fetch is then dropped), so a file that never comes frees its probe. */
function imageThumb(url: string): Promise<string | null> {
  const bekor = new AbortController();
  const ish = imageThumbFrom(url, bekor.signal);
  // The dropped fetch's own failure is not this caller's.
  ish.catch(() => undefined);
  return withinLimit(ish, thumbGiveUpMs, null).finally(() => bekor.abort());
}

async function imageThumbFrom(url: string, signal: AbortSignal): Promise<string | null> {
  const javob = await fetch(url, { signal });
  if (!javob.ok) return null;
  const rasm = await createImageBitmap(await javob.blob(), { resizeWidth: thumbWidth, resizeQuality: 'low' });
  const canvas = document.createElement('canvas');
  canvas.width = rasm.width;
  canvas.height = rasm.height;
  canvas.getContext('2d')?.drawImage(rasm, 0, 0);
  rasm.close();
  return canvasToUrl(canvas);
}

function videoThumb(url: string): Promise<string | null> {
  return new Promise((hal) => {
    const video = document.createElement('video');
    let tugadi = false;
    const tugat = (natija: string | null) => {
      if (tugadi) return;
      tugadi = true;
      clearTimeout(taymer);
      video.removeAttribute('src');
      video.load();
      hal(natija);
    };
    const taymer = setTimeout(() => tugat(null), thumbGiveUpMs);
    video.muted = true;
    video.preload = 'auto';
    video.onloadedmetadata = () => {
      const uzunlik = Number.isFinite(video.duration) && video.duration > 0 ? video.duration : 1;
      video.currentTime = Math.min(0.1, uzunlik / 2);
    };
    video.onseeked = () => {
      const eni = thumbWidth;
      const boyi = video.videoWidth > 0 && video.videoHeight > 0 ? Math.round((video.videoHeight / video.videoWidth) * eni) : thumbHeightWithoutSize;
      const canvas = document.createElement('canvas');
      canvas.width = eni;
      canvas.height = boyi;
      canvas.getContext('2d')?.drawImage(video, 0, 0, eni, boyi);
      void canvasToUrl(canvas).then(tugat, () => tugat(null));
    };
    video.onerror = () => tugat(null);
    video.src = url;
  });
}

/** The engine's length of a video or sound in seconds at its metadata; null when it gives none (0 or not finite) or none in `kutishMs`. */
function elementDuration(url: string, turi: 'video' | 'ovoz', kutishMs: number): Promise<number | null> {
  return new Promise((hal) => {
    const el = document.createElement(turi === 'video' ? 'video' : 'audio');
    const tugat = (soniya: number | null) => {
      clearTimeout(taymer);
      el.removeAttribute('src');
      el.load();
      hal(soniya);
    };
    const taymer = setTimeout(() => tugat(null), kutishMs);
    el.preload = 'metadata';
    el.onloadedmetadata = () => tugat(Number.isFinite(el.duration) && el.duration > 0 ? el.duration : null);
    el.onerror = () => tugat(null);
    el.src = url;
  });
}

export interface DurationSources {
  /** The engine's length in seconds, or null. */
  engine: () => Promise<number | null>;
  /** The page's own demuxer's length in seconds, or null. */
  demuxer: () => Promise<number | null>;
}

/**
 * The length in whole milliseconds from the two readers. A sound's length is the demuxer's: it counts
 * the frames that the preview and the export decode, where an engine may only estimate (WebKitGTK for
 * an MP3 without a Xing/Info header); the engine is asked when the demuxer cannot read the file. A
 * video's length is the engine's, and the demuxer's where the engine gives none.
 */
export async function pickDuration(turi: 'video' | 'ovoz', manba: DurationSources): Promise<number | null> {
  const [birinchi, ikkinchi] = turi === 'ovoz' ? [manba.demuxer, manba.engine] : [manba.engine, manba.demuxer];
  const soniya = (await birinchi()) ?? (await ikkinchi());
  return soniya === null ? null : Math.round(soniya * 1000);
}

/** The length of a video or sound in milliseconds; null when it cannot be read (each reader gets `kutishMs`). */
export function mediaDuration(url: string, turi: 'video' | 'ovoz', kutishMs = durationGiveUpMs): Promise<number | null> {
  return pickDuration(turi, {
    engine: () => elementDuration(url, turi, kutishMs),
    demuxer: () => withinLimit(demuxedDuration(url, turi === 'ovoz'), kutishMs, null),
  });
}

const probe = createProbeLimiter(2);

const thumbs = createAnswerCache<string | null>((kalit) => {
  const turi = kalit.slice(0, kalit.indexOf(':')) as ThumbKind;
  const url = toMediaUrl(kalit.slice(turi.length + 1));
  if (url === null) return Promise.resolve(null);
  return probe(() => (turi === 'rasm' ? imageThumb(url) : videoThumb(url)));
}, null);

/** `ish`'s value, or `zaxira` when it fails or takes longer than `ms`. */
function withinLimit<T>(ish: Promise<T>, ms: number, zaxira: T): Promise<T> {
  return new Promise((yech) => {
    const t = setTimeout(() => yech(zaxira), ms);
    ish.then(
      (v) => {
        clearTimeout(t);
        yech(v);
      },
      () => {
        clearTimeout(t);
        yech(zaxira);
      },
    );
  });
}

/** The address of a small JPEG picture of an image or a video's first frame, or null. */
export function mediaThumb(yol: string, turi: ThumbKind): Promise<string | null> {
  return thumbs(`${turi}:${yol}`);
}

/** The length in whole milliseconds, or null when the file reports none within 8 s. */
export function probeMediaDuration(yol: string, turi: 'video' | 'ovoz'): Promise<number | null> {
  const url = toMediaUrl(yol);
  if (url === null) return Promise.resolve(null);
  return probe(() => mediaDuration(url, turi));
}

/** Like `probeMediaDuration`, with the wait for a free probe counted too: null after 8 s in all. */
export function probeMediaDurationBounded(yol: string, turi: 'video' | 'ovoz'): Promise<number | null> {
  return withinLimit(probeMediaDuration(yol, turi), 8000, null);
}

/** The picture's address once it is ready; nothing for other kinds or while disabled. */
export function useMediaThumb(yol: string | null, turi: string | null, yoqilgan = true): string | null {
  const [manzil, setManzil] = useState<string | null>(null);
  useEffect(() => {
    setManzil(null);
    if (!yoqilgan || yol === null || (turi !== 'rasm' && turi !== 'video')) return;
    let tirik = true;
    void mediaThumb(yol, turi).then((m) => tirik && setManzil(m));
    return () => {
      tirik = false;
    };
  }, [yol, turi, yoqilgan]);
  return manzil;
}

/** The nearest ancestor that scrolls its content, or null when only the page does. */
export function scrollParent(el: Element): Element | null {
  for (let p = el.parentElement; p !== null && p !== document.documentElement && p !== document.body; p = p.parentElement) {
    const y = getComputedStyle(p).overflowY;
    if (y === 'auto' || y === 'scroll' || y === 'overlay') return p;
  }
  return null;
}

/**
 * [ref, seen]: seen turns true once the element comes within 200 px of what is shown, and stays.
 * The margin is taken around the nearest scrolling ancestor: around the viewport it would not reach
 * elements that a scrolling panel clips just below its edge.
 */
export function useInView<T extends Element>(): [RefObject<T | null>, boolean] {
  const ref = useRef<T | null>(null);
  const [korindi, setKorindi] = useState(false);
  useEffect(() => {
    if (korindi) return;
    const el = ref.current;
    if (el === null) return;
    if (typeof IntersectionObserver === 'undefined') {
      setKorindi(true);
      return;
    }
    const kuzat = new IntersectionObserver(
      (yozuvlar) => {
        if (yozuvlar.some((y) => y.isIntersecting)) {
          setKorindi(true);
          kuzat.disconnect();
        }
      },
      { root: scrollParent(el), rootMargin: '200px' },
    );
    kuzat.observe(el);
    return () => kuzat.disconnect();
  }, [korindi]);
  return [ref, korindi];
}
