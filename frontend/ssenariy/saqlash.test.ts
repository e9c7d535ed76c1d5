import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { QuietSaver } from './saqlash';

describe('saving after a quiet time', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('saves only the last change, 800 ms after it', async () => {
    const saved: number[] = [];
    const s = new QuietSaver<number>(async (v) => void saved.push(v), () => {});
    s.change(1);
    await vi.advanceTimersByTimeAsync(700);
    s.change(2);
    await vi.advanceTimersByTimeAsync(700);
    expect(saved).toEqual([]);
    await vi.advanceTimersByTimeAsync(100);
    expect(saved).toEqual([2]);
  });

  it('a flush saves at once, and a later one waits for the earlier save', async () => {
    const order: string[] = [];
    let release!: () => void;
    const s = new QuietSaver<string>(
      (v) => (order.push(`start ${v}`), v === 'a' ? new Promise<void>((r) => (release = () => (order.push('end a'), r()))) : Promise.resolve()),
      () => {},
    );
    s.change('a');
    const first = s.flush();
    s.change('b');
    const second = s.flush();
    await vi.advanceTimersByTimeAsync(0);
    expect(order).toEqual(['start a']);
    release();
    await first;
    await second;
    expect(order).toEqual(['start a', 'end a', 'start b']);
    await s.flush();
    expect(order).toHaveLength(3);
  });

  it('a failed save is reported and later saves still run', async () => {
    const errors: unknown[] = [];
    const saved: number[] = [];
    const s = new QuietSaver<number>(async (v) => {
      if (v === 1) throw new Error('yozib bo\'lmadi');
      saved.push(v);
    }, (e) => errors.push(e));
    s.change(1);
    await s.flush();
    s.change(2);
    await s.flush();
    expect(errors).toEqual([new Error('yozib bo\'lmadi')]);
    expect(saved).toEqual([2]);
  });

  it('a flush answers false while the last value is not stored, and keeps that value for the next flush', async () => {
    let full = true;
    const saved: string[] = [];
    const errors: unknown[] = [];
    const s = new QuietSaver<string>(async (v) => {
      if (full) throw new Error('disk to\'la');
      saved.push(v);
    }, (e) => errors.push(e));
    s.change('yangi mavzu');
    await vi.advanceTimersByTimeAsync(800);
    expect(errors).toHaveLength(1);
    // An action asking for the saved edit after the delayed save failed learns that it is not stored.
    expect(await s.flush()).toBe(false);
    expect(errors).toHaveLength(2);
    full = false;
    expect(await s.flush()).toBe(true);
    expect(saved).toEqual(['yangi mavzu']);
    expect(await s.flush()).toBe(true);
    expect(saved).toEqual(['yangi mavzu']);
  });
});
