import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAnswerCache, createProbeLimiter, mediaThumb } from './mediaPrevyu';

vi.mock('../kopruk/buyruqlar/asos', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar/asos')>()),
  toMediaUrl: (yol: string) => `media:${yol}`,
}));

/** A probe that finishes only when the test says so, recording how many ran at once. */
function probes() {
  const ochiq: { kalit: string; tugat: (q: string | null) => void; xato: () => void }[] = [];
  const boshlangan: string[] = [];
  let eng = 0;
  const qil = (kalit: string) =>
    new Promise<string | null>((tugat, xato) => {
      boshlangan.push(kalit);
      ochiq.push({ kalit, tugat, xato: () => xato(new Error('vaqt tugadi')) });
      eng = Math.max(eng, ochiq.length);
    }).finally(() => ochiq.splice(ochiq.findIndex((o) => o.kalit === kalit), 1));
  return { qil, ochiq, boshlangan, eng: () => eng };
}

const tick = () => new Promise((hal) => setTimeout(hal, 0));

describe('preview scheduling', () => {
  it('runs ten picture probes two at a time, in the order asked', async () => {
    const p = probes();
    const run = createProbeLimiter(2);
    const natijalar = Array.from({ length: 10 }, (_, i) => run(() => p.qil(`v${i}`)));
    await tick();
    expect(p.boshlangan).toEqual(['v0', 'v1']);
    while (p.ochiq.length > 0) {
      p.ochiq[0].tugat(`rasm-${p.ochiq[0].kalit}`);
      await tick();
      await tick();
    }
    expect(await Promise.all(natijalar)).toEqual(Array.from({ length: 10 }, (_, i) => `rasm-v${i}`));
    expect(p.eng()).toBe(2);
    expect(p.boshlangan).toEqual(Array.from({ length: 10 }, (_, i) => `v${i}`));
  });

  it('frees the slot of a probe that failed or threw', async () => {
    const run = createProbeLimiter(1);
    const birinchi = run(() => {
      throw new Error('buzuq');
    });
    const ikkinchi = run(() => Promise.resolve('ok'));
    await expect(birinchi).rejects.toThrow('buzuq');
    await expect(ikkinchi).resolves.toBe('ok');
  });

  it('asks once per file, and a file that gave no picture is not asked again', async () => {
    const p = probes();
    const run = createProbeLimiter(2);
    const ol = createAnswerCache((k) => run(() => p.qil(k)), null);
    const a1 = ol('video:/a.mp4');
    const a2 = ol('video:/a.mp4');
    const b = ol('video:/b.mp4');
    await tick();
    expect(p.boshlangan).toEqual(['video:/a.mp4', 'video:/b.mp4']);
    const [a, bProbe] = p.ochiq;
    a.tugat('blob:a');
    bProbe.xato();
    expect([await a1, await a2, await b]).toEqual(['blob:a', 'blob:a', null]);
    expect(await ol('video:/b.mp4')).toBeNull();
    expect(p.boshlangan).toHaveLength(2);
  });
});

describe('a picture that never comes', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('gives none after 15 s, drops its fetch and frees its probe for the next file', async () => {
    vi.useFakeTimers();
    const signals: AbortSignal[] = [];
    const asked: string[] = [];
    // The asset server never answers.
    vi.stubGlobal('fetch', (url: string, init?: RequestInit) => {
      asked.push(url);
      signals.push(init!.signal!);
      return new Promise(() => {});
    });
    const javoblar = ['/a.png', '/b.png', '/c.png'].map((yol) => mediaThumb(yol, 'rasm'));
    const settled: (string | null)[] = [];
    void javoblar[0].then((v) => settled.push(v));
    await vi.advanceTimersByTimeAsync(0);
    expect(asked).toEqual(['media:/a.png', 'media:/b.png']);

    await vi.advanceTimersByTimeAsync(14_999);
    expect(settled).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(settled).toEqual([null]);
    expect(await javoblar[1]).toBeNull();
    expect(signals.slice(0, 2).map((s) => s.aborted)).toEqual([true, true]);
    expect(asked).toEqual(['media:/a.png', 'media:/b.png', 'media:/c.png']);
  });
});
