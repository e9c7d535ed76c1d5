// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ovoz } from '../project/namuna';
import { $$, mount, unmountAll } from '../ui/sinovYordami';
import { Waveform } from './Waveform';

const peaks = vi.hoisted(() => ({ tepalar: null as Uint8Array | null, oqilmadi: false, kanallarKop: false }));
vi.mock('./tepalar/usePeaks', () => ({ usePeaks: () => peaks.tepalar, isSoundUnreadable: () => peaks.oqilmadi, isSoundTooManyChannels: () => peaks.kanallarKop }));
afterEach(unmountAll);

describe('the waveform of a clip', () => {
  it('covers the whole width of a 10-minute narration at the opening zoom, in tiles', () => {
    // 600 s at 24 px per second: 14,400 px.
    Object.assign(peaks, { tepalar: new Uint8Array(30000).fill(128), oqilmadi: false, kanallarKop: false });
    const klip = ovoz('n', 0, 600_000);
    mount(<Waveform klip={klip} url="media:n" eni={14_400} zoom={24} />);
    const tiles = $$('canvas[data-toklin]');
    expect(tiles.reduce((s, c) => s + (c as HTMLCanvasElement).width, 0)).toBe(14_400);
    expect(tiles.every((c) => (c as HTMLCanvasElement).width <= 8192)).toBe(true);
    const last = tiles.at(-1)!;
    expect(parseFloat(last.style.left) + (last as HTMLCanvasElement).width).toBe(14_400);
  });

  it.each([
    [false, false, null],
    [true, false, "Faylni o'qib bo'lmadi"],
    [true, true, "Ovozi ikkitadan ko'p kanalli (masalan, 5.1): bu oynada o'qib bo'lmaydi"],
  ])('without peaks draws nothing, and says so (and why) when the sound could not be read (%s, too many channels %s)', (oqilmadi, kanallarKop, matn) => {
    Object.assign(peaks, { tepalar: null, oqilmadi, kanallarKop });
    mount(<Waveform klip={ovoz('n', 0, 3000)} url="media:n" eni={72} zoom={24} />);
    expect($$('canvas[data-toklin]')).toHaveLength(0);
    expect($$('[data-ovoz-oqilmadi]')[0]?.textContent ?? null).toBe(matn);
  });
});
