// Saves a value 700 ms after its last change and once more when the screen closes.
import { useEffect, useRef } from 'react';

export const saveDelayMs = 700;

export function useDelayedSave<T>(value: T, dirty: boolean, save: (value: T) => Promise<void>): void {
  const latest = useRef({ value, dirty, save });
  latest.current = { value, dirty, save };
  const pending = useRef(false);

  useEffect(() => {
    if (!dirty) return;
    pending.current = true;
    const timer = setTimeout(() => {
      pending.current = false;
      void latest.current.save(latest.current.value);
    }, saveDelayMs);
    return () => clearTimeout(timer);
  }, [value, dirty]);

  useEffect(
    () => () => {
      if (pending.current && latest.current.dirty) void latest.current.save(latest.current.value);
    },
    [],
  );
}
