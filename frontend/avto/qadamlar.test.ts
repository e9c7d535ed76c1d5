import { describe, expect, it } from 'vitest';
import type { ProjectDoc } from '../project';
import { countSceneImages, drawEstimate, ImagesWait, imagesStep, missingList, type SceneImageCount } from './qadamlar';
import type { StepContext } from './yurgizuvchi';
import { emptyAvtoDoc } from './hujjat';

const scene = (id: string, tur: 'hero' | 'still' = 'still') => ({ id, bob: '', tur, davomiylik: 4000, caption: '', harakat: '', sfx: [], fayl: '', matn: '' });
const folder = (rasm: string[], video: string[] = []) => ({ bor: true, loyihaBor: true, promptlar: null, rasm, video, ovoz: [], eksport: [], prevyu: [] });
const ctx = (signal: AbortSignal): StepContext => ({ signal, hujjat: emptyAvtoDoc(), jarayon: () => {} });

describe('scene image count', () => {
  it('counts pictures or videos from both folders; hero scenes without a video are noted', () => {
    const loyiha = { sahnalar: [scene('S001', 'hero'), scene('S002'), scene('S003', 'hero'), scene('S004')] } as Pick<ProjectDoc, 'sahnalar'>;
    expect(countSceneImages(loyiha, [folder(['S001.png', 'S003.jpg']), null, folder([], ['S003.mp4'])])).toEqual({ jami: 4, bor: 2, yoq: ['S002', 'S004'], videosiz: 1 });
  });

  it.each([
    [[], ''],
    [['S1', 'S2'], 'S1, S2'],
    [Array.from({ length: 14 }, (_, i) => `S${i + 1}`), 'S1, S2, S3, S4, S5, S6, S7, S8, S9, S10 +4'],
  ])('lists %j as %s', (ids, text) => expect(missingList(ids)).toBe(text));

  it('prices only the missing scenes the prompt file can draw', () => {
    // The prompt file as the script step writes it; S003 has no entry.
    const promptlar = '#TIZMOR 3\n#loyiha: Tush\n#nisbat: 16:9\n\n[S001]\nSCENE: a door\n\n[S002]\nSCENE: a field\n\n[T1]\nSCENE: a cover\n';
    const narx = (soni: number) => drawEstimate(['S001', 'S002', 'S003'].slice(0, soni), promptlar, 'gemini-nano-banana-2.1', '1K');
    expect(narx(3)).toEqual({ soni: 2, narx: '$0.07' });
    expect(narx(1)).toEqual({ soni: 1, narx: '$0.03' });
    expect(drawEstimate(['S001'], null, 'gemini-nano-banana-2.1', '1K').soni).toBe(0);
  });
});

describe('images step', () => {
  it('completes by itself once every scene has a file, re-counting each period', async () => {
    const counts: SceneImageCount[] = [
      { jami: 2, bor: 0, yoq: ['S001', 'S002'], videosiz: 0 },
      { jami: 2, bor: 2, yoq: [], videosiz: 0 },
    ];
    let n = 0;
    const seen: number[] = [];
    const step = imagesStep({ sana: async () => counts[Math.min(n++, 1)], sanoqOzgardi: (s) => seen.push(s.bor), kutish: new ImagesWait(), davr: 1 });
    expect(await step(ctx(new AbortController().signal))).toEqual({ holat: 'tayyor', izoh: 'Hamma rasmlar bor: 2 / 2.' });
    expect(seen).toEqual([0, 2]);
  });

  it('with no scenes is not done, nor goes on at the word, and says why until scenes come', async () => {
    const counts: SceneImageCount[] = [
      { jami: 0, bor: 0, yoq: [], videosiz: 0 },
      { jami: 0, bor: 0, yoq: [], videosiz: 0 },
      { jami: 1, bor: 1, yoq: [], videosiz: 0 },
    ];
    let n = 0;
    const kutish = new ImagesWait();
    const said: string[] = [];
    const step = imagesStep({
      sana: async () => {
        // The user's word while the project has no scenes goes nowhere.
        if (n === 1) kutish.continueWithExisting();
        return counts[Math.min(n++, 2)];
      },
      sanoqOzgardi: () => {},
      kutish,
      davr: 1,
    });
    const natija = await step({ ...ctx(new AbortController().signal), jarayon: (m) => said.push(m) });
    expect(natija).toEqual({ holat: 'tayyor', izoh: 'Hamma rasmlar bor: 1 / 1.' });
    expect(n).toBe(3);
    expect(said).toEqual(["Loyihada sahna yo'q.", '']);
  });

  it('goes on with what exists on the word, and stops waiting on abort', async () => {
    const count = { jami: 3, bor: 1, yoq: ['S002', 'S003'], videosiz: 0 };
    const kutish = new ImagesWait();
    const step = imagesStep({ sana: async () => count, sanoqOzgardi: () => {}, kutish, davr: 60_000 });
    const running = step(ctx(new AbortController().signal));
    await new Promise((r) => setTimeout(r, 0));
    kutish.continueWithExisting();
    expect(await running).toEqual({ holat: 'tayyor', izoh: "1 / 3 rasm bilan davom etildi, 2 tasi yo'q." });

    const c = new AbortController();
    const stopped = step(ctx(c.signal));
    await new Promise((r) => setTimeout(r, 0));
    c.abort();
    expect(await stopped).toMatchObject({ holat: 'kutmoqda' });
  });
});
