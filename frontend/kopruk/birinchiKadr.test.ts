import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeSocket } from './sinov-soket';

// Each test takes fresh modules: the hold is the page's one state of its start.
let kadr: typeof import('./birinchiKadr');
let Connection: typeof import('./ulanish').Connection;
let kadrlar: FrameRequestCallback[];

/** Runs the animation frames asked for so far, as the engine's next frame does. */
function drawFrame(): void {
  for (const f of kadrlar.splice(0)) f(performance.now());
}

beforeEach(async () => {
  vi.useFakeTimers();
  vi.resetModules();
  kadrlar = [];
  vi.stubGlobal('requestAnimationFrame', (f: FrameRequestCallback) => kadrlar.push(f));
  FakeSocket.all = [];
  vi.stubGlobal('WebSocket', FakeSocket);
  kadr = await import('./birinchiKadr');
  ({ Connection } = await import('./ulanish'));
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("the window's first frame", () => {
  it('holds the first commands until the frame after the first render is drawn, then sends them', async () => {
    kadr.holdUntilFirstFrame();
    const ulanish = new Connection(() => 'ws://127.0.0.1:5000/t0k3n/ipc');
    const javob = ulanish.call('songgilar_oqi', {});
    await vi.advanceTimersByTimeAsync(0);
    drawFrame();
    await vi.advanceTimersByTimeAsync(0);
    expect(FakeSocket.all).toHaveLength(0);

    kadr.firstFrameRendered();
    drawFrame(); // the frame of the first render
    await vi.advanceTimersByTimeAsync(0);
    expect(FakeSocket.all).toHaveLength(0);
    drawFrame(); // the next one: the first is on screen
    await vi.advanceTimersByTimeAsync(0);
    expect(FakeSocket.all).toHaveLength(1);
    FakeSocket.last.open();
    await vi.advanceTimersByTimeAsync(0);
    expect(FakeSocket.last.calls.map((c) => c.buyruq)).toEqual(['songgilar_oqi']);
    FakeSocket.last.hostSends({ id: 1, javob: [] });
    await expect(javob).resolves.toEqual([]);
  });

  it('lets the commands go after a while when no frame is drawn (a hidden window)', async () => {
    kadr.holdUntilFirstFrame();
    const ulanish = new Connection(() => 'ws://127.0.0.1:5000/t0k3n/ipc');
    void ulanish.call('kalit_holati', {});
    kadr.firstFrameRendered();
    await vi.advanceTimersByTimeAsync(kadr.firstFrameWaitMs - 1);
    expect(FakeSocket.all).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(FakeSocket.all).toHaveLength(1);
  });

  it('opens at once where nothing holds the first frame', () => {
    void new Connection(() => 'ws://127.0.0.1:5000/t0k3n/ipc').call('kalit_holati', {});
    expect(FakeSocket.all).toHaveLength(1);
  });
});
