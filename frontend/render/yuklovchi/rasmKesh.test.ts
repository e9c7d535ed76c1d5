import { describe, expect, it } from 'vitest';
import { ImageCache } from './rasmKesh';
import { kut, soxtaPlatforma, type SoxtaBitmap } from './sinov';

const MiB = 1024 * 1024;
/** 1000 × 500 decoded: 2,000,000 bytes. */
const RASM = { eni: 1000, boyi: 500 };

function kesh(byudjet: number, urllar: string[], eni = 2880) {
  const p = soxtaPlatforma();
  for (const url of urllar) p.rasmlar.set(url, RASM);
  return { p, kesh: new ImageCache(byudjet, p, eni) };
}

const yopilganmi = (rasm: ImageBitmap | null) => (rasm as unknown as SoxtaBitmap).yopildi;

describe('ImageCache', () => {
  it('decodes a wide image at the decode width and a narrower one at its own size', async () => {
    const p = soxtaPlatforma();
    p.rasmlar.set('katta', { eni: 4000, boyi: 2000 });
    p.rasmlar.set('kichik', { eni: 1200, boyi: 800 });
    const k = new ImageCache(200 * MiB, p, Math.round(1920 * 1.5));
    const katta = await k.ol('katta');
    const kichik = await k.ol('kichik');
    expect([katta?.width, katta?.height, kichik?.width, kichik?.height]).toEqual([2880, 1440, 1200, 800]);
    expect(p.dekodlar).toEqual([2880, undefined]);
  });

  it('answers one load for concurrent requests of a URL', async () => {
    const { p, kesh: k } = kesh(100 * MiB, ['a']);
    const [x, y] = await Promise.all([k.ol('a'), k.ol('a')]);
    expect(x).toBe(y);
    expect(p.olishlar).toEqual(['a']);
  });

  it('answers null for a failed fetch and tries again next time', async () => {
    const { p, kesh: k } = kesh(100 * MiB, []);
    expect(await k.ol('yoq')).toBeNull();
    expect(await k.ol('yoq')).toBeNull();
    expect(p.olishlar).toEqual(['yoq', 'yoq']);
    expect(k.jamiBayt).toBe(0);
  });

  it('keeps the image just loaded and releases the oldest decoded images first when over budget', async () => {
    const { kesh: k } = kesh(5_000_000, ['a', 'b', 'c']);
    const a = await k.ol('a');
    const b = await k.ol('b');
    await k.ol('a');
    const c = await k.ol('c');
    expect(k.urllar).toEqual(['a', 'c']);
    expect([yopilganmi(a), yopilganmi(b), yopilganmi(c)]).toEqual([false, true, false]);
    expect(k.jamiBayt).toBe(4_000_000);
  });

  it('keeps its byte count after closing images, so later loads release only what the budget needs', async () => {
    const { kesh: k } = kesh(5_000_000, ['a', 'b', 'c', 'd', 'e']);
    for (const url of ['a', 'b', 'c']) await k.ol(url);
    expect(k.urllar).toEqual(['b', 'c']);
    await k.ol('d');
    await k.ol('e');
    expect(k.urllar).toEqual(['d', 'e']);
    expect(k.jamiBayt).toBe(4_000_000);
  });

  it('keeps an image larger than the whole budget when it is the one just loaded', async () => {
    const { kesh: k } = kesh(1_000_000, ['a', 'b']);
    const a = await k.ol('a');
    const b = await k.ol('b');
    expect(k.urllar).toEqual(['b']);
    expect([yopilganmi(a), yopilganmi(b)]).toEqual([true, false]);
  });

  it('skips entries still loading when trimming', async () => {
    const { p, kesh: k } = kesh(3_000_000, ['a', 'b', 'c']);
    let ochil = () => {};
    const eshik = new Promise<void>((r) => (ochil = r));
    const olish = p.olish;
    p.olish = async (url) => {
      if (url === 'a') await eshik;
      return olish(url);
    };
    const a = k.ol('a');
    const b = await k.ol('b');
    await k.ol('c');
    expect(k.urllar).toEqual(['a', 'c']);
    expect(yopilganmi(b)).toBe(true);
    ochil();
    await a;
    expect(k.urllar).toEqual(['a']);
  });

  it('empties itself for a new decode width and keeps its images for the same one', async () => {
    const { p, kesh: k } = kesh(100 * MiB, ['a']);
    const a = await k.ol('a');
    k.setEni(2880);
    expect(k.urllar).toEqual(['a']);
    k.setEni(1920);
    expect(yopilganmi(a)).toBe(true);
    expect(k.urllar).toEqual([]);
    await k.ol('a');
    expect(p.dekodlar).toEqual([undefined, undefined]);
  });

  it('never closes an image under the frame that asked for it, and releases it once the next frame starts', async () => {
    const { kesh: k } = kesh(3_000_000, ['a', 'b', 'c']);
    const [a, b] = await Promise.all([k.ol('a', true), k.ol('b', true)]);
    expect([yopilganmi(a), yopilganmi(b)]).toEqual([false, false]);
    k.yangiDavr();
    await k.ol('c', true);
    expect([yopilganmi(a), yopilganmi(b)]).toEqual([true, true]);
    expect(k.urllar).toEqual(['c']);
  });

  it('still hands its image to a caller when the cache was emptied during the load', async () => {
    const { kesh: k } = kesh(100 * MiB, ['a']);
    const vada = k.ol('a', true);
    k.setEni(1000);
    const a = await vada;
    await kut();
    expect(a?.width).toBe(1000);
    expect(yopilganmi(a)).toBe(false);
    expect(k.urllar).toEqual([]);
  });

  it('closes every image when the loader is done', async () => {
    const { kesh: k } = kesh(100 * MiB, ['a', 'b']);
    const rasmlar = await Promise.all([k.ol('a', true), k.ol('b')]);
    k.yop();
    expect(rasmlar.map(yopilganmi)).toEqual([true, true]);
    expect(k.jamiBayt).toBe(0);
  });
});
