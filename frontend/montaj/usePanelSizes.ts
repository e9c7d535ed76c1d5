// The three panel sizes: read from local storage, clamped to the window (again on every resize,
// without storing), changed by dragging a separator and stored when the drag ends.
import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { clampPanelSizes, defaultPanelSizes, dragSeparator, readPanelSizes, storePanelSizes, type EditorPanelSizes, type Separator } from './holat/olcham';

export function usePanelSizes(): {
  olcham: EditorPanelSizes;
  ajratgich: (qaysi: Separator) => {
    onPointerDown: (e: ReactPointerEvent) => void;
    onPointerMove: (e: ReactPointerEvent) => void;
    onPointerUp: (e: ReactPointerEvent) => void;
    onDoubleClick: () => void;
  };
  faol: Separator | null;
} {
  const [asl, setAsl] = useState<EditorPanelSizes>(readPanelSizes);
  const [oyna, setOyna] = useState({ eni: window.innerWidth, boyi: window.innerHeight });
  const [faol, setFaol] = useState<Separator | null>(null);
  const sur = useRef<{ x: number; y: number; bosh: EditorPanelSizes } | null>(null);

  useEffect(() => {
    const q = () => setOyna({ eni: window.innerWidth, boyi: window.innerHeight });
    window.addEventListener('resize', q);
    return () => window.removeEventListener('resize', q);
  }, []);

  const olcham = clampPanelSizes(asl, oyna.eni, oyna.boyi);
  const ajratgich = (qaysi: Separator) => ({
    onPointerDown: (e: ReactPointerEvent) => {
      if (e.button !== 0) return;
      (e.currentTarget as Element).setPointerCapture(e.pointerId);
      sur.current = { x: e.clientX, y: e.clientY, bosh: olcham };
      setFaol(qaysi);
    },
    onPointerMove: (e: ReactPointerEvent) => {
      const s = sur.current;
      if (!s) return;
      setAsl(clampPanelSizes(dragSeparator(s.bosh, qaysi, e.clientX - s.x, e.clientY - s.y), oyna.eni, oyna.boyi));
    },
    onPointerUp: () => {
      if (!sur.current) return;
      sur.current = null;
      setFaol(null);
      setAsl((a) => {
        const yangi = clampPanelSizes(a, oyna.eni, oyna.boyi);
        storePanelSizes(yangi);
        return yangi;
      });
    },
    onDoubleClick: () => {
      const yangi = { ...olcham, [qaysi]: defaultPanelSizes[qaysi] };
      storePanelSizes(yangi);
      setAsl(yangi);
    },
  });
  return { olcham, ajratgich, faol };
}
