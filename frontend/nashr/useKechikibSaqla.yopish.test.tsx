// @vitest-environment happy-dom
// A publishing screen's delayed save when its window closes: written at once rather than after its
// wait, and the close waits until it has landed.
import { act, type ReactElement } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { mount, unmountAll } from '../ui/sinovYordami';
import { flushOpenScreens } from '../ui/yopilishdaSaqlash';
import { SaveQueue, useDelayedSave } from './useKechikibSaqla';

const settled = () => new Promise<void>((r) => setTimeout(r, 0));

afterEach(() => unmountAll());

describe('the delayed save on closing', () => {
  it("write a publishing screen's change at once instead of after its wait", async () => {
    vi.useFakeTimers();
    try {
      const saved: string[] = [];
      function Screen({ value }: { value: string }): ReactElement {
        useDelayedSave(value, value !== 'eski', async (v) => {
          saved.push(v);
          return true;
        });
        return <span />;
      }
      const root = mount(<Screen value="eski" />);
      act(() => root.render(<Screen value="yangi" />));
      const flush = flushOpenScreens();
      await vi.advanceTimersByTimeAsync(1);
      await flush;
      expect(saved).toEqual(['yangi']);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('the queue of delayed saves', () => {
  it("is idle at once when nothing is written, and otherwise once the newest value's write has ended", async () => {
    const writes: { value: number; answer: (ok: boolean) => void }[] = [];
    const queue = new SaveQueue<number>((value) => new Promise<boolean>((answer) => writes.push({ value, answer })));
    await queue.idle();
    queue.ask(1);
    queue.ask(2);
    let idle = false;
    void queue.idle().then(() => (idle = true));
    writes.shift()!.answer(true);
    await settled();
    expect(idle).toBe(false);
    expect(writes.map((w) => w.value)).toEqual([2]);
    writes.shift()!.answer(false);
    await settled();
    expect(idle).toBe(true);
  });
});
