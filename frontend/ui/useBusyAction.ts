import { useCallback, useState } from 'react';
import { errorText } from '../kopruk/buyruqlar';
import { useTirik } from './useTirik';

/**
 * A busy flag and an error line around awaited actions: `run` clears the error, holds the flag while
 * the action runs and shows its failure's sentence; nothing is set once the component has gone.
 */
export function useBusyAction() {
  const tirik = useTirik();
  const [band, setBand] = useState(false);
  const [xato, setXato] = useState<string | null>(null);
  const run = useCallback(
    async (amal: () => Promise<void>) => {
      setBand(true);
      setXato(null);
      try {
        await amal();
      } catch (e) {
        if (tirik.current) setXato(errorText(e));
      } finally {
        if (tirik.current) setBand(false);
      }
    },
    [tirik],
  );
  return { band, xato, setXato, run };
}
