// @vitest-environment happy-dom
import { act, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { formatDuration } from '../project/nomlar';
import { PlayheadTime, playheadTickMs } from '../render/prevyu/pleyhedSoati';
import { mount, text, unmountAll } from '../ui/sinovYordami';
import { usePlayback, type Playback } from './usePlayback';

// Animation frames run by hand, 16 ms apart.
let kadrlar: FrameRequestCallback[] = [];
let soat = 0;
beforeEach(() => {
  kadrlar = [];
  soat = 0;
  vi.spyOn(performance, 'now').mockImplementation(() => soat);
  vi.stubGlobal('requestAnimationFrame', (f: FrameRequestCallback) => kadrlar.push(f));
  vi.stubGlobal('cancelAnimationFrame', () => undefined);
});
afterEach(() => {
  unmountAll();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function kadrlarOtsin(n: number): void {
  for (let i = 0; i < n; i++) {
    soat += 16;
    const navbat = kadrlar;
    kadrlar = [];
    act(() => navbat.forEach((f) => f(soat)));
  }
}

const holat = { renderlar: 0, ijro: null as Playback | null };
function Muharrir(): ReactElement {
  const ijro = usePlayback(1000, [], null);
  holat.renderlar++;
  holat.ijro = ijro;
  return (
    <>
      <span data-jonli="">
        <PlayheadTime soat={ijro.soat} />
      </span>
      <span data-holat="">{ijro.pleyhed}</span>
    </>
  );
}

describe('playback', () => {
  it('moves the live readout on every frame without rendering the editor, which takes the playhead when it stops', () => {
    holat.renderlar = 0;
    mount(<Muharrir />);
    act(() => holat.ijro!.setTezlik(2));
    const boshida = holat.renderlar;
    kadrlarOtsin(10);
    const ijro = holat.ijro!;
    // The clock ticks at the preview's frame rate, so it is at most a tick behind.
    expect(ijro.soat.get()).toBe(320);
    expect(ijro.soat.korinish()).toBeGreaterThan(320 - 2 * playheadTickMs);
    expect(text('[data-jonli]')).toBe(formatDuration(ijro.soat.korinish()));
    expect(holat.renderlar).toBe(boshida);
    expect(text('[data-holat]')).toBe('0');

    act(() => ijro.setTezlik(0));
    expect(text('[data-holat]')).toBe('320');
    expect(ijro.soat.get()).toBe(320);
  });

  it('stops at the end with the editor at the end', () => {
    mount(<Muharrir />);
    act(() => holat.ijro!.setTezlik(2));
    kadrlarOtsin(40);
    expect(holat.ijro!.tezlik).toBe(0);
    expect(holat.ijro!.pleyhed).toBe(holat.ijro!.soat.get());
    expect(holat.ijro!.pleyhed).toBeGreaterThan(900);
  });

  it('asks the player for frames at the preview frame rate, not on every display frame', () => {
    mount(<Muharrir />);
    const ijro = holat.ijro!;
    const tiklar: number[] = [];
    ijro.soat.subscribeKadr(() => tiklar.push(ijro.soat.get()));
    act(() => ijro.setTezlik(2));
    kadrlarOtsin(30);
    expect(tiklar.length).toBeGreaterThanOrEqual(13);
    expect(tiklar.length).toBeLessThanOrEqual(16);
  });

  it('a seek during playback reaches the editor at once', () => {
    mount(<Muharrir />);
    act(() => holat.ijro!.setTezlik(2));
    kadrlarOtsin(2);
    act(() => holat.ijro!.setPleyhed(500));
    expect(text('[data-holat]')).toBe('500');
    expect(holat.ijro!.soat.get()).toBe(500);
  });
});
