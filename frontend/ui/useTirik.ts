import { useEffect, useRef, type RefObject } from 'react';

/** A ref that is true while the component is mounted: answers that arrive later are dropped by checking it. */
export function useTirik(): RefObject<boolean> {
  const tirik = useRef(true);
  useEffect(() => {
    tirik.current = true;
    return () => {
      tirik.current = false;
    };
  }, []);
  return tirik;
}
