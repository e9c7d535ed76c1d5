// The editor's message line: the last report of an editor action. A plain report disappears after
// 8 s unless replaced; a warning stays until the user closes it or another report replaces it.
import { useCallback, useEffect, useState } from 'react';

export const messageMs = 8000;

export interface Message {
  matn: string;
  ogoh: boolean;
}

export interface MessageLine {
  xabar: Message | null;
  /** A plain report (null clears the line). */
  setXabar: (matn: string | null) => void;
  /** A report that holds a warning or a failure. */
  ogohlantir: (matn: string) => void;
  yop: () => void;
}

export function useMessageLine(): MessageLine {
  const [xabar, set] = useState<Message | null>(null);
  useEffect(() => {
    if (xabar === null || xabar.ogoh) return;
    const t = setTimeout(() => set(null), messageMs);
    return () => clearTimeout(t);
  }, [xabar]);
  const setXabar = useCallback((matn: string | null) => set(matn === null ? null : { matn, ogoh: false }), []);
  const ogohlantir = useCallback((matn: string) => set({ matn, ogoh: true }), []);
  const yop = useCallback(() => set(null), []);
  return { xabar, setXabar, ogohlantir, yop };
}
