// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as ssenariy from '../kopruk/buyruqlar/ssenariy';
import { doc, video } from '../project/namuna';
import { PlayheadClock } from '../render/prevyu/pleyhedSoati';
import { click, mount, must, settle, stubCanvas, unmountAll } from '../ui/sinovYordami';
import { PublishWindow } from './NashrOynasi';

vi.mock('../kopruk/buyruqlar/ssenariy', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar/ssenariy')>()),
  invokePrevyuOqi: vi.fn(),
}));
// The style fonts are files of the built page.
vi.mock('../render/shriftlar', async (asl) => ({
  ...(await asl<typeof import('../render/shriftlar')>()),
  loadStyleFonts: () => Promise.resolve(),
}));

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

describe('the publishing window opened during playback', () => {
  it('takes the frame at the playhead as it is when the button is pressed, not where playback began', async () => {
    vi.mocked(ssenariy.invokePrevyuOqi).mockResolvedValue(null);
    stubCanvas();
    const loyiha = doc({ kliplar: [video('k1', 0, 10_000)] });
    // Playback began at 1 s; the window opens while it runs.
    const soat = new PlayheadClock();
    soat.set(1000);
    mount(<PublishWindow papka="/p" loyiha={loyiha} pleyhedOl={soat.get} klipFayli={() => ({ yol: '/p/video/klip.mp4', turi: 'video' })} paket={null} yop={() => undefined} />);
    await settle();
    click('[data-nashr-tab="prevyu"]');
    await settle();

    act(() => soat.yur(3000, performance.now()));
    click('[data-prevyu-kadr]');
    await settle();
    expect(must('[data-prevyu-asos-nomi]').textContent).toBe('Asos: klip.mp4 · 0:03');
  });
});
