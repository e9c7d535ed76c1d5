// Files dragged onto the window from the file manager, for as long as the component is shown.
import { useEffect, useRef } from 'react';
import { onFilesDropped } from '../kopruk/kopruk';

/** Calls the latest `chaqir` with the dropped paths; `yoqilgan` false listens to nothing. */
export function useFilesDropped(chaqir: (yollar: string[]) => void, yoqilgan = true): void {
  const joriy = useRef(chaqir);
  joriy.current = chaqir;
  useEffect(() => {
    if (!yoqilgan) return;
    let ochir: (() => void) | null = null;
    let ulangan = true;
    void onFilesDropped((yollar) => joriy.current(yollar)).then((f) => {
      if (ulangan) ochir = f;
      else f();
    });
    return () => {
      ulangan = false;
      ochir?.();
    };
  }, [yoqilgan]);
}
