import { describe, expect, it } from 'vitest';
import { PlayheadClock, playheadStallMs } from './pleyhedSoati';

/** Display frames 16 ms apart; at each, the events the player sees before it, and whether the clock ticked. */
function yur(qadamlar: ('soraldi' | 'chizildi' | null)[]): boolean[] {
  const s = new PlayheadClock();
  return qadamlar.map((h, i) => {
    if (h === 'chizildi') s.kadrChizildi();
    const tik = s.tikMumkin(i * 16);
    if (tik || h === 'soraldi') s.kadrSoraldi();
    return tik;
  });
}

describe('the playhead clock', () => {
  it('ticks about every 33 ms, and not in the display update that shows the frame just drawn', () => {
    // Frames drawn at once: tick, the frame shows, tick, ...
    expect(yur([null, 'chizildi', null, 'chizildi', null, 'chizildi', null])).toEqual([true, false, true, false, true, false, true]);
    // A frame drawn late holds the next tick back until the update after it.
    expect(yur([null, null, null, 'chizildi', null, null])).toEqual([true, false, false, false, true, false]);
  });

  it('goes on when a frame is not drawn in time', () => {
    const s = new PlayheadClock();
    expect(s.tikMumkin(0)).toBe(true);
    s.kadrSoraldi();
    expect(s.tikMumkin(playheadStallMs - 1)).toBe(false);
    expect(s.tikMumkin(playheadStallMs)).toBe(true);
  });

  it('with no player asking for frames, ticks on time alone', () => {
    const s = new PlayheadClock();
    expect([0, 16, 32, 48, 64, 80].map((t) => s.tikMumkin(t))).toEqual([true, false, true, false, true, false]);
  });
});
