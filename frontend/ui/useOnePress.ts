// One action at a time from a screen's buttons: the guard is taken at the press itself, before any
// await or render, so a double click, or a second press while the first action still works, starts
// nothing. A disabled button shows it only after a render; the guard holds from the first press.
import { useRef } from 'react';

export interface OnePress {
  /**
   * Runs `f` unless an action of this guard under the same key still runs (then does nothing);
   * answers whether it ran `f`. Actions under different keys (one per row, say) run side by side.
   */
  once(f: () => Promise<void>, kalit?: string): Promise<boolean>;
  /** Whether an action of this guard runs now (under `kalit`, or under any key). */
  band(kalit?: string): boolean;
}

/** A guard shared by a screen's buttons; `ozgardi` hears when the first action starts and the last ends. */
export function useOnePress(ozgardi?: (band: boolean) => void): OnePress {
  const tell = useRef(ozgardi);
  tell.current = ozgardi;
  const guard = useRef<OnePress | null>(null);
  if (guard.current === null) {
    const ishda = new Set<string>();
    guard.current = {
      once: async (f, kalit = '') => {
        if (ishda.has(kalit)) return false;
        ishda.add(kalit);
        if (ishda.size === 1) tell.current?.(true);
        try {
          await f();
        } finally {
          ishda.delete(kalit);
          if (ishda.size === 0) tell.current?.(false);
        }
        return true;
      },
      band: (kalit) => (kalit === undefined ? ishda.size > 0 : ishda.has(kalit)),
    };
  }
  return guard.current;
}
