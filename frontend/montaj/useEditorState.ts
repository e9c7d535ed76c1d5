// The editor's live state: the undo history with its one edit entry, the temporary project of a
// gesture in progress, the selection, the selected transition, the tracks added since it opened, the
// zoom and snapping. An own item renamed by a change from elsewhere is renamed in all of them at
// once, and every view that holds an id of its own hears of it before anything else happens.
import { useCallback, useMemo, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { renameIds } from '../project/hujjat';
import type { ProjectDoc } from '../project/turlar';
import { followAttachedSounds } from './avto/avtoSfx';
import type { Amal } from './holat/jurnal';
import {
  layElsewhere, mapEditHistory, markSent, markStored, newEditHistory, pushEditHistory, redoEdit, renamedId, undoEdit, type EditHistory,
} from './holat/tarix';
import { startZoom } from './holat/masshtab';

export type Edit = (loyiha: ProjectDoc) => ProjectDoc;

/** Ids renamed, old to new: an own item gave up its id to another writer's. */
export type Renames = ReadonlyMap<string, string>;
/** Hears every renaming of ids from now on, before the next event; answers the function that stops. */
export type RenameWatch = (f: (nomlar: Renames) => void) => () => void;

/** An operation on the project that also reports what it did (how many placed, why refused). */
export type Operation<R extends { loyiha: ProjectDoc }> = (loyiha: ProjectDoc) => R;

export interface EditorState {
  tarix: EditHistory;
  /** What the timeline and the player show: the temporary project, else the present one. */
  korinadi: ProjectDoc;
  /**
   * Applies an edit to the present project as one undo step; `nomi` names the timeline operation it is.
   * Answers whether it was applied (an editor that does not hold its project applies nothing).
   */
  tahrir: (f: Edit, nomi?: Amal) => boolean;
  /** Runs an operation on the present project, keeps its project as one undo step and answers its report. */
  amal: <R extends { loyiha: ProjectDoc }>(f: Operation<R>, nomi?: Amal) => R;
  /** The present project at this moment (for a long job that reports on what it will change). */
  hozir: () => ProjectDoc;
  /** Shows a temporary project while a gesture lasts (null drops it). */
  vaqtincha: (loyiha: ProjectDoc | null) => void;
  qaytar: () => void;
  takrorla: () => void;
  /** Passes every state of the history through a function (scene-file linking). */
  hammasiga: (f: Edit) => void;
  /** Shows `loyiha` as the stored project, its history starting there (a read-only view, a hold taken). */
  almashtir: (loyiha: ProjectDoc) => void;
  /**
   * Lays a change written elsewhere (stored `base` became `next`) through every state, as no undo
   * step; answers the fields and items where the present kept the editor's own value.
   */
  tashqi: (base: ProjectDoc, next: ProjectDoc) => { ziddiyat: string[] };
  /** `loyiha` was written: its items are stored ones from now on (as no undo step). */
  saqlandi: (loyiha: ProjectDoc) => void;
  /** A write of `loyiha` was sent and its answer never came: it may be stored (as no undo step). */
  yuborildi: (loyiha: ProjectDoc) => void;
  /** For the views that hold an id through a gesture: they rename it with the editor. */
  nomlar: RenameWatch;
  /** A key for a view of the item `id` names, kept when the item is renamed. */
  kalit: (id: string) => string;
  tanlov: string[];
  setTanlov: (idlar: string[]) => void;
  otish: string | null;
  setOtish: (id: string | null) => void;
  /** Tracks the user added since the editor opened: shown though they hold no clip. */
  qoshilgan: ReadonlySet<string>;
  setQoshilgan: (f: (eski: ReadonlySet<string>) => ReadonlySet<string>) => void;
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
  const [qoshilgan, setQoshilgan] = useState<ReadonlySet<string>>(new Set());
  const [zoom, setZoom] = useState(startZoom);
  const [yopishish, setYopishish] = useState(true);
  // The history is kept in a ref as well, updated at once: an edit made right after another (or a
  // job ending after an await) starts from the project the previous one left, not the last render's.
  const tarixRef = useRef(tarix);
  const ozgartir = useCallback((f: (t: EditHistory) => EditHistory) => {
    const t = f(tarixRef.current);
    if (t === tarixRef.current) return;
    tarixRef.current = t;
    setTarix(t);
  }, []);

  const amal = useCallback(<R extends { loyiha: ProjectDoc }>(f: Operation<R>, nomi?: Amal): R => {
    const oldin = tarixRef.current.joriy;
    const r = f(oldin);
    setJonli(null);
    const yangi = followAttachedSounds(oldin, r.loyiha);
    ozgartir((t) => pushEditHistory(t, yangi, nomi));
    return r;
  }, []);
  const tahrir = useCallback((f: Edit, nomi?: Amal) => {
    amal((l) => ({ loyiha: f(l) }), nomi);
    return true;
  }, []);
  const hozir = useCallback(() => tarixRef.current.joriy, []);
  const qaytar = useCallback(() => ozgartir(undoEdit), []);
  const takrorla = useCallback(() => ozgartir(redoEdit), []);
  const hammasiga = useCallback((f: Edit) => ozgartir((t) => mapEditHistory(t, f)), []);
  const almashtir = useCallback((loyiha: ProjectDoc) => {
    setJonli(null);
    ozgartir((t) => (t.joriy === loyiha && t.oldingi.length === 0 && t.keyingi.length === 0 ? t : newEditHistory(loyiha)));
  }, []);
  const tinglovchilar = useRef(new Set<(nomlar: Renames) => void>());
  const nomlar = useCallback<RenameWatch>((f) => {
    tinglovchilar.current.add(f);
    return () => void tinglovchilar.current.delete(f);
  }, []);
  // A renamed item keeps its key; its old id, now another writer's item, takes a key never given.
  const kalitlar = useRef({ map: new Map<string, string>(), n: 0 });
  const kalit = useCallback((id: string) => kalitlar.current.map.get(id) ?? id, []);
  const tashqi = useCallback((base: ProjectDoc, next: ProjectDoc) => {
    const r = layElsewhere(tarixRef.current, base, next);
    if (r.nomlar.size === 0) {
      ozgartir(() => r.tarix);
      return { ziddiyat: r.ziddiyat };
    }
    const k = kalitlar.current;
    for (const [eski, yangi] of r.nomlar) {
      k.map.set(yangi, kalit(eski));
      k.map.set(eski, `${eski}#${++k.n}`);
    }
    const nom = (id: string) => renamedId(id, r.nomlar);
    // At once: a key pressed next acts on the renamed selection, never on the other writer's item.
    flushSync(() => {
      ozgartir(() => r.tarix);
      setTanlovState((eski) => eski.map(nom));
      setOtish((eski) => (eski === null ? null : nom(eski)));
      setQoshilgan((eski) => new Set([...eski].map(nom)));
      setJonli((eski) => (eski === null ? null : renameIds(eski, r.nomlar)));
      for (const f of [...tinglovchilar.current]) f(r.nomlar);
    });
    return { ziddiyat: r.ziddiyat };
  }, []);
  const saqlandi = useCallback((loyiha: ProjectDoc) => ozgartir((t) => markStored(t, loyiha)), []);
  const yuborildi = useCallback((loyiha: ProjectDoc) => ozgartir((t) => markSent(t, loyiha)), []);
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
    amal,
    hozir,
    vaqtincha: setJonli,
    qaytar,
    takrorla,
    hammasiga,
    almashtir,
    tashqi,
    saqlandi,
    yuborildi,
    nomlar,
    kalit,
    tanlov: tanlovBor.length === tanlov.length ? tanlov : tanlovBor,
    setTanlov,
    otish,
    setOtish,
    qoshilgan,
    setQoshilgan,
    zoom,
    setZoom,
    yopishish,
    setYopishish,
  };
}
