// Saves a value 700 ms after its last change and once more when the screen or its window closes, one
// save at a time.
import { useEffect, useRef, useState } from 'react';
import { useCloseFlush } from '../ui/yopilishdaSaqlash';

export const saveDelayMs = 700;

/**
 * Runs saves one at a time, so a save that writes more than one file never has a newer one writing
 * beside it: a value asked for while another is being written waits for it, and of the values that
 * waited only the newest is written. A save answers whether its value landed.
 */
export class SaveQueue<T> {
  private newest: { value: T; holat: 'waiting' | 'writing' | 'landed' | 'failed' } | null = null;
  private writing = false;
  private idleWaiters: (() => void)[] = [];

  constructor(private readonly save: (value: T) => Promise<boolean>) {}

  ask(value: T): void {
    this.newest = { value, holat: 'waiting' };
    this.writeNewest();
  }

  /** Asks for the value unless it is the newest one asked for and has not failed. */
  keep(value: T): void {
    if (this.newest?.value === value && this.newest.holat !== 'failed') return;
    this.ask(value);
  }

  /** Settles once no save is being written and none waits. */
  idle(): Promise<void> {
    if (!this.writing) return Promise.resolve();
    return new Promise((tayyor) => this.idleWaiters.push(tayyor));
  }

  private writeNewest(): void {
    const n = this.newest;
    if (this.writing) return;
    if (n === null || n.holat !== 'waiting') {
      for (const tayyor of this.idleWaiters.splice(0)) tayyor();
      return;
    }
    n.holat = 'writing';
    this.writing = true;
    void this.save(n.value)
      .catch(() => false)
      .then((landed) => {
        n.holat = landed ? 'landed' : 'failed';
        this.writing = false;
        this.writeNewest();
      });
  }
}

export function useDelayedSave<T>(value: T, dirty: boolean, save: (value: T) => Promise<boolean>): void {
  const latest = useRef({ value, dirty, save });
  latest.current = { value, dirty, save };
  const [queue] = useState(() => new SaveQueue<T>((v) => latest.current.save(v)));

  useEffect(() => {
    if (!dirty) return;
    const timer = setTimeout(() => queue.ask(latest.current.value), saveDelayMs);
    return () => clearTimeout(timer);
  }, [value, dirty]);

  // Closing writes what has not landed: a change still waiting for its moment, or a save that failed.
  const flush = (): Promise<void> => {
    if (latest.current.dirty) queue.keep(latest.current.value);
    return queue.idle();
  };
  useEffect(() => () => void flush(), []);
  useCloseFlush(flush);
}
