// The editor's live state: the undo history with its one edit entry, the temporary project of a
// gesture in progress, the selection, the selected transition, the zoom and snapping.
import { useCallback, useMemo, useRef, useState } from 'react';
import type { ProjectDoc } from '../project/turlar';
import { followAttachedSounds } from './avto/avtoSfx';
import { mapEditHistory, newEditHistory, pushEditHistory, redoEdit, undoEdit, type EditHistory } from './holat/tarix';
import { startZoom } from './holat/masshtab';

export type Edit = (loyiha: ProjectDoc) => ProjectDoc;

export interface EditorState {
  tarix: EditHistory;
  /** What the timeline and the player show: the temporary project, else the present one. */
  korinadi: ProjectDoc;
  /** Applies an edit to the present project as one undo step. */
  tahrir: (f: Edit) => void;
  /** Shows a temporary project while a gesture lasts (null drops it). */
  vaqtincha: (loyiha: ProjectDoc | null) => void;
  qaytar: () => void;
  takrorla: () => void;
  /** Passes every state of the history through a function (scene-file linking). */
  hammasiga: (f: Edit) => void;
  tanlov: string[];
  setTanlov: (idlar: string[]) => void;
  otish: string | null;
  setOtish: (id: string | null) => void;
  zoom: number;
  setZoom: (z: number | ((eski: number) => number)) => void;
  yopishish: boolean;
  setYopishish: (v: boolean | ((eski: boolean) => boolean)) => void;
}

export function useEditorState(boshlangich: ProjectDoc): EditorState {
  const [tarix, setTarix] = useState(() => newEditHistory(boshlangich));
  const [jonli, setJonli] = useState<ProjectDoc | null>(null);
  const [tanlov, setTanlovState] = useState<string[]>([]);
  const [otish, setOtish] = useState<string | null>(null);
  const [zoom, setZoom] = useState(startZoom);
  const [yopishish, setYopishish] = useState(true);
  const tarixRef = useRef(tarix);
  tarixRef.current = tarix;

  const tahrir = useCallback((f: Edit) => {
    setJonli(null);
    setTarix((t) => pushEditHistory(t, followAttachedSounds(t.joriy, f(t.joriy))));
  }, []);
  const qaytar = useCallback(() => setTarix(undoEdit), []);
  const takrorla = useCallback(() => setTarix(redoEdit), []);
  const hammasiga = useCallback((f: Edit) => setTarix((t) => mapEditHistory(t, f)), []);
  const setTanlov = useCallback((idlar: string[]) => {
    setTanlovState((eski) => (eski.length === idlar.length && eski.every((x, i) => x === idlar[i]) ? eski : idlar));
  }, []);

  // Ids that no longer exist (after an undo, a delete) leave the selection.
  const joriy = tarix.joriy;
  const tanlovBor = useMemo(() => tanlov.filter((id) => joriy.kliplar.some((k) => k.id === id)), [tanlov, joriy]);

  return {
    tarix,
    korinadi: jonli ?? tarix.joriy,
    tahrir,
    vaqtincha: setJonli,
    qaytar,
    takrorla,
    hammasiga,
    tanlov: tanlovBor.length === tanlov.length ? tanlov : tanlovBor,
    setTanlov,
    otish,
    setOtish,
    zoom,
    setZoom,
    yopishish,
    setYopishish,
  };
}
