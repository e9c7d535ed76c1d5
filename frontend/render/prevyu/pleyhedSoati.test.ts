import { describe, expect, it } from 'vitest';
import { PlayheadClock } from './pleyhedSoati';

/**
 * Display frames 16 ms apart with the playhead moving; before a frame, whether the player drew one.
 * Gives, per display frame, [asked the player for a frame, moved the views].
 */
function yur(chizildi: boolean[]): [boolean, boolean][] {
  const s = new PlayheadClock();
  let kadr = false;
  let korinish = false;
  s.subscribeKadr(() => (kadr = true));
  s.subscribe(() => (korinish = true));
  return chizildi.map((c, i) => {
    kadr = korinish = false;
    if (c) s.kadrChizildi();
    s.yur(i * 10, i * 16);
    return [kadr, korinish];
  });
}

describe('the playhead clock', () => {
  it('asks for a frame about every 33 ms, and moves the views then too but never in the update that shows a drawn frame', () => {
    // Frames drawn at once: each shows in the update after the one that asked for it.
    expect(yur([false, true, false, true, false])).toEqual([[true, true], [false, false], [true, true], [false, false], [true, true]]);
    // A slow player: asking goes on at its pace; the views move when no frame is about to show.
    expect(yur([false, false, true, false, true, false])).toEqual([[true, true], [false, false], [true, false], [false, true], [true, false], [false, true]]);
  });

  it('a still position reaches the player and the views at once', () => {
    const s = new PlayheadClock();
    const gotdi: string[] = [];
    s.subscribeKadr(() => gotdi.push(`kadr ${s.get()}`));
    s.subscribe(() => gotdi.push(`korinish ${s.korinish()}`));
    s.yur(100, 0);
    s.kadrChizildi();
    s.set(500);
    s.set(500);
    expect(gotdi).toEqual(['kadr 100', 'korinish 100', 'kadr 500', 'korinish 500']);
  });
});
