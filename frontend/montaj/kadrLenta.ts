// The film strip of a video clip on the timeline: small frames taken through a media element, one
// request at a time, kept by file and time so that scrolling and zooming reuse them.
import { useEffect, useState } from 'react';
import type { Clip } from '../project/turlar';

const frameW = 64;
const frameH = 36;
const mostFrames = 40;
/** Frame times are rounded to this step so that nearby requests share a frame. */
const stepMs = 250;

const frames = new Map<string, Promise<string | null>>();
const mostKept = 3000;
let queue: Promise<unknown> = Promise.resolve();

function grab(url: string, ms: number): Promise<string | null> {
  const key = `${url}#${ms}`;
  let p = frames.get(key);
  if (!p) {
    p = (queue = queue.then(() => readFrame(url, ms), () => readFrame(url, ms))) as Promise<string | null>;
    frames.set(key, p);
    if (frames.size > mostKept) frames.delete(frames.keys().next().value!);
  }
  return p;
}

let element: { url: string; video: HTMLVideoElement } | null = null;

function waitFor(video: HTMLVideoElement, event: string): Promise<boolean> {
  return new Promise((resolve) => {
    const done = (ok: boolean) => {
      video.removeEventListener(event, yes);
      video.removeEventListener('error', no);
      clearTimeout(t);
      resolve(ok);
    };
    const yes = () => done(true);
    const no = () => done(false);
    const t = setTimeout(() => done(false), 8000);
    video.addEventListener(event, yes);
    video.addEventListener('error', no);
  });
}

async function readFrame(url: string, ms: number): Promise<string | null> {
  try {
    if (element?.url !== url) {
      const video = document.createElement('video');
      video.muted = true;
      video.preload = 'auto';
      video.crossOrigin = 'anonymous';
      video.src = url;
      element = { url, video };
      if (!(await waitFor(video, 'loadeddata'))) return null;
    }
    const { video } = element;
    const t = Math.min(ms / 1000, Math.max(0, (video.duration || 0) - 0.05));
    if (Math.abs(video.currentTime - t) > 0.001) {
      video.currentTime = t;
      if (!(await waitFor(video, 'seeked'))) return null;
    }
    const c = document.createElement('canvas');
    c.width = frameW;
    c.height = frameH;
    const g = c.getContext('2d');
    if (!g) return null;
    g.drawImage(video, 0, 0, frameW, frameH);
    return c.toDataURL('image/jpeg', 0.7);
  } catch {
    return null;
  }
}

export interface StripFrame {
  x: number;
  src: string;
}

/** The frames of a video clip `eni` pixels wide: one per frame width, from the source time each shows. */
export function stripTimes(klip: Clip, eni: number, zoom: number): { x: number; ms: number }[] {
  const soni = Math.min(mostFrames, Math.max(1, Math.ceil(eni / frameW)));
  const qadam = eni / soni;
  return Array.from({ length: soni }, (_, i) => {
    const x = Math.round(i * qadam);
    const ms = klip.kesim + ((x + frameW / 2) / zoom) * 1000 * klip.tezlik;
    return { x, ms: Math.round(ms / stepMs) * stepMs };
  });
}

export function useFilmStrip(url: string | null, klip: Clip, eni: number, zoom: number): StripFrame[] {
  const [lenta, setLenta] = useState<StripFrame[]>([]);
  const kalit = url === null ? '' : stripTimes(klip, eni, zoom).map((f) => `${f.x}:${f.ms}`).join(',');
  useEffect(() => {
    if (url === null) {
      setLenta([]);
      return;
    }
    let tirik = true;
    const vaqtlar = stripTimes(klip, eni, zoom);
    void Promise.all(vaqtlar.map(async (f) => ({ x: f.x, src: await grab(url, f.ms) }))).then((r) => {
      if (tirik) setLenta(r.filter((f): f is StripFrame => f.src !== null));
    });
    return () => {
      tirik = false;
    };
  }, [url, kalit]);
  return lenta;
}
