import { expect, it, vi } from 'vitest';
import { newProject, type ProjectDoc } from '../project';
import { importMediaFiles } from './import';

it('unpacks archives, adds their sounds and the other files to the media list and saves once', async () => {
  const b = {
    zipOch: vi.fn(async () => ({ rasm: 2, video: 0, ovoz: ['/p/ovoz/a.mp3'], otkazildi: 1 })),
    // What the media element measures, in ms: the archive's 20 s sound and a 7.5 s clip.
    olch: vi.fn(async (yollar: readonly string[]) => yollar.map((y) => ({ '/p/ovoz/a.mp3': 20000, '/d/klip.mp4': 7500 })[y] ?? null)),
    loyihaSaqla: vi.fn(async (_l: ProjectDoc) => null),
    loyihaOzgartir: async (_papka: string, f: (l: ProjectDoc) => ProjectDoc) => {
      const oldin = stored;
      stored = f(stored);
      if (stored !== oldin) await b.loyihaSaqla(stored);
      return { oldin, loyiha: stored };
    },
  };
  // The stored project has a channel picked after the card was opened: it stays.
  let stored: ProjectDoc = { ...newProject('x'), kanalId: 'k1' };
  const r = await importMediaFiles(b, '/p', ['/d/rasmlar.ZIP', '/d/klip.mp4', '/d/notes.txt']);
  expect(b.zipOch).toHaveBeenCalledWith('/d/rasmlar.ZIP', '/p');
  expect(r.loyiha.media.map((m) => [m.yol, m.turi, m.uzunlik])).toEqual([['/p/ovoz/a.mp3', 'ovoz', 20000], ['/d/klip.mp4', 'video', 7500]]);
  expect(r.xabarlar).toEqual([
    "ZIP ochildi: 2 ta rasm, 0 ta video, 1 ta ovoz, 1 ta fayl o'tkazib yuborildi.",
    'Qo\'shilmadi, bu turdagi fayl emas: notes.txt',
  ]);
  expect(b.loyihaSaqla).toHaveBeenCalledTimes(1);
  expect(r.loyiha.kanalId).toBe('k1');

  const again = await importMediaFiles(b, '/p', ['/d/klip.mp4']);
  expect(again.loyiha).toBe(r.loyiha);
  expect(b.loyihaSaqla).toHaveBeenCalledTimes(1);
});
