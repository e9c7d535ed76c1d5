// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ovoz } from '../project/namuna';
import { $$, mount, unmountAll } from '../ui/sinovYordami';
import { Waveform } from './Waveform';

vi.mock('./tepalar/usePeaks', () => ({ usePeaks: () => new Uint8Array(30000).fill(128) }));
afterEach(unmountAll);

describe('the waveform of a clip', () => {
  it('covers the whole width of a 10-minute narration at the opening zoom, in tiles', () => {
    // 600 s at 24 px per second: 14,400 px.
    const klip = ovoz('n', 0, 600_000);
    mount(<Waveform klip={klip} url="media:n" eni={14_400} zoom={24} />);
    const tiles = $$('canvas[data-toklin]');
    expect(tiles.reduce((s, c) => s + (c as HTMLCanvasElement).width, 0)).toBe(14_400);
    expect(tiles.every((c) => (c as HTMLCanvasElement).width <= 8192)).toBe(true);
    const last = tiles.at(-1)!;
    expect(parseFloat(last.style.left) + (last as HTMLCanvasElement).width).toBe(14_400);
  });
});
