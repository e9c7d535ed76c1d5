// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { typingQuietMs, useTypingSettled, type TypingSettled } from './useTypingSettled';
import { mount, unmountAll } from './sinovYordami';

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

describe("a text field's action", () => {
  it('runs at once after a quiet field, and after keys once the field has been quiet a moment', () => {
    vi.useFakeTimers();
    let t: TypingSettled | null = null;
    function Probe() {
      t = useTypingSettled();
      return null;
    }
    mount(<Probe />);
    const ran: number[] = [];
    t!.keyin(() => ran.push(1));
    expect(ran).toEqual([1]);

    // Keys still arriving after the click put the action off until the last one.
    t!.onKeyDown();
    t!.keyin(() => ran.push(2));
    vi.advanceTimersByTime(typingQuietMs - 50);
    t!.onKeyDown();
    vi.advanceTimersByTime(typingQuietMs - 1);
    expect(ran).toEqual([1]);
    vi.advanceTimersByTime(1);
    expect(ran).toEqual([1, 2]);
  });
});
