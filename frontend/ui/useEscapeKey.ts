import { useEffect, useEffectEvent } from 'react';

/** Calls `ish` when Escape is pressed anywhere on the page while the component is mounted. */
export function useEscapeKey(ish: () => void): void {
  const chaqir = useEffectEvent(ish);
  useEffect(() => {
    const tugma = (hodisa: KeyboardEvent) => {
      if (hodisa.key === 'Escape') chaqir();
    };
    window.addEventListener('keydown', tugma);
    return () => window.removeEventListener('keydown', tugma);
  }, []);
}
