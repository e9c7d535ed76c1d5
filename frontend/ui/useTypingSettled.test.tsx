// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { maxTypingQuietMs, typingQuietMs, useTypingSettled, type TypingSettled } from './useTypingSettled';
import { mount, unmountAll } from './sinovYordami';

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

/** The hook mounted under fake timers. */
function mountProbe(): TypingSettled {
  vi.useFakeTimers();
  let t: TypingSettled | null = null;
  function Probe() {
    t = useTypingSettled();
    return null;
  }
  mount(<Probe />);
  return t!;
}

describe("a text field's action", () => {
  it('runs at once after a quiet field, and after keys once the field has been quiet a moment', () => {
    const t = mountProbe();
    const ran: number[] = [];
    t.keyin(() => ran.push(1));
    expect(ran).toEqual([1]);

    // Keys still arriving after the click put the action off until the last one.
    t.onKeyDown();
    t.keyin(() => ran.push(2));
    vi.advanceTimersByTime(typingQuietMs - 50);
    t.onKeyDown();
    // Twice the gap between the two keys.
    vi.advanceTimersByTime(2 * (typingQuietMs - 50) - 1);
    expect(ran).toEqual([1]);
    vi.advanceTimersByTime(1);
    expect(ran).toEqual([1, 2]);
  });
  it.each([
    ['keys 100 ms apart', 100, typingQuietMs],
    ['keys 400 ms apart, as a loaded machine hands them over', 400, 800],
    ['keys a second and a half apart', 1500, maxTypingQuietMs],
  ])('waits longer when the keys come further apart: %s', (_nom, oraliq, kutish) => {
    const t = mountProbe();
    for (let i = 0; i < 4; i += 1) {
      t.onKeyDown();
      vi.advanceTimersByTime(oraliq);
    }
    t.onKeyDown();
    const ran: number[] = [];
    t.keyin(() => ran.push(1));
    vi.advanceTimersByTime(kutish - 1);
    expect(ran).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(ran).toEqual([1]);
  });

  it('waits for quiet counted from when it is asked, however long the field was quiet before', async () => {
    const t = mountProbe();
    t.onKeyDown();
    vi.advanceTimersByTime(5000);
    let quiet = false;
    void t.jimlik().then(() => (quiet = true));
    // A key held back by a busy page lands meanwhile and puts it off.
    await vi.advanceTimersByTimeAsync(typingQuietMs - 10);
    t.onKeyDown();
    await vi.advanceTimersByTimeAsync(typingQuietMs - 1);
    expect(quiet).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(quiet).toBe(true);
  });
});
