import { describe, expect, it } from 'vitest';
import { doc } from '../project/namuna';
import type { FolderStatus } from '../kopruk/buyruqlar';
import { readProjectCardInfo, relativeDay, type CardBackend } from './kartaMalumoti';

describe('how long ago a project was opened', () => {
  const hozir = new Date(2026, 11, 14, 0, 30);
  it.each<[string, Date, unknown]>([
    ['later today', new Date(2026, 11, 14, 23, 0), { tur: 'bugun' }],
    ['a minute before midnight', new Date(2026, 11, 13, 23, 59), { tur: 'kecha' }],
    ['3 days ago', new Date(2026, 11, 11, 12, 0), { tur: 'kunOldin', kun: 3 }],
    ['6 days ago', new Date(2026, 11, 8, 0, 0), { tur: 'kunOldin', kun: 6 }],
    ['10 days ago', new Date(2026, 11, 4, 9, 0), { tur: 'sana', matn: '04.12.2026' }],
    ['an invalid date', new Date('x'), { tur: 'yoq' }],
  ])('%s', (_nom, sana, kutilgan) => {
    expect(relativeDay(sana, hozir)).toEqual(kutilgan);
  });
});

const holat = (u: Partial<FolderStatus>): FolderStatus => ({ bor: true, loyihaBor: true, promptlar: null, rasm: [], video: [], ovoz: [], eksport: [], prevyu: [], ...u });

function backend(papkalar: Record<string, FolderStatus>, loyihalar: Record<string, unknown>, ruxsat = true): CardBackend & { berilgan: string[] } {
  const berilgan: string[] = [];
  return {
    berilgan,
    papkaHolati: async (p) => papkalar[p] ?? holat({ bor: false, loyihaBor: false }),
    loyihaOqi: async (p) => loyihalar[p] ?? null,
    ruxsat: async (p) => {
      berilgan.push(p);
      return ruxsat;
    },
  };
}

describe('a recent project card', () => {
  it('is marked missing when the folder has no project', async () => {
    expect(await readProjectCardInfo('/yoq', backend({}, {}))).toEqual({ bor: false, muqova: null, davomiylik: 0, nisbat: '16:9', sahnalar: 0 });
  });

  it('takes the first picture in natural order, before any video, with the length and format', async () => {
    const b = backend({ '/p': holat({ rasm: ['S10.png', 'notes.txt', 'S2.JPG'], video: ['S1.mp4'] }) }, { '/p': doc({ nisbat: '9:16' }) });
    const i = await readProjectCardInfo('/p', b);
    expect(i).toMatchObject({ bor: true, muqova: { yol: '/p/rasm/S2.JPG', turi: 'rasm' }, nisbat: '9:16', sahnalar: 0 });
  });

  it("uses the source package's first video when the project has no picture, once the folder is granted", async () => {
    const loyiha = doc({ manba: { tur: 'stickman', papka: '/paket' } });
    const papkalar = { '/p': holat({}), '/paket': holat({ loyihaBor: false, video: ['b.webm', 'a.mov'] }) };
    const b = backend(papkalar, { '/p': loyiha });
    expect((await readProjectCardInfo('/p', b)).muqova).toEqual({ yol: '/paket/video/a.mov', turi: 'video' });
    expect(b.berilgan).toEqual(['/paket']);
    expect((await readProjectCardInfo('/p', backend(papkalar, { '/p': loyiha }, false))).muqova).toBeNull();
  });
});
