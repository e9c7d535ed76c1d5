// The timeline: ruler, track rows with their heads and clip boxes at the editor's zoom, the
// playhead, transition markers and the horizontal strip. Pointer gestures become edits: a gesture
// in progress is shown as a temporary project and committed as one edit when it ends.
import { AudioLines, Eye, EyeOff, Film, Lock, LockOpen, Music, Trash2, Type, Zap, type LucideIcon } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef, useState, type PointerEvent as ReactPointerEvent, type ReactElement } from 'react';
import { clipEnd } from '../project/tahrir/asos';
import { computeScrollThumb } from '../project/tahrir/korinish';
import { findTransitions } from '../project/tahrir/otish';
import { renameIds } from '../project/hujjat';
import type { Clip, ProjectDoc, Track, TrackKind } from '../project/turlar';
import { uiText } from '../matnlar';
import { renamedId } from './holat/tarix';
import type { RenameWatch } from './useEditorState';
import {
  anchoredScroll,
  autoScrollEdge,
  autoScrollPx,
  bandSelection,
  clickSelection,
  emptyTailMs,
  longPressMs,
  mouseDragThreshold,
  moveGesture,
  msToPx,
  pinchZoom,
  pxToMs,
  rowBoxes,
  rowHeight,
  rulerLabel,
  rulerStep,
  touchPanThreshold,
  trimGesture,
  viewLimit,
  type Band,
  type GestureResult,
  type MoveInput,
  type SnapOptions,
} from './holat/imo';
import type { Amal } from './holat/jurnal';
import { scrollForZoom, wheelZoom } from './holat/masshtab';
import { TimelineClip } from './TimelineClip';
import { useReadOnlyView } from './tutish/faqatKorish';
import { elementCatalogue } from '../render/katalog';
import { PlayheadTime, useLivePlayhead, type PlayheadClock } from '../render/prevyu/pleyhedSoati';

const trackIcons: Record<TrackKind, LucideIcon> = { video: Film, matn: Type, ovoz: AudioLines, sfx: Zap, musiqa: Music };

export interface TimelineProps {
  loyiha: ProjectDoc;
  zoom: number;
  /** The playhead, followed by its line, its time and the view. */
  soat: PlayheadClock;
  tanlov: readonly string[];
  otish: string | null;
  yopishish: boolean;
  /** Tracks the user added while the editor is open. */
  qoshilganYolaklar: ReadonlySet<string>;
  /** The editor's renaming of ids: a gesture in progress follows its clips. */
  nomlar?: RenameWatch;
  /** Where music is lowered under speech (timeline ms), drawn on the music clips. */
  pasayish?: readonly (readonly [number, number])[];
  /** A drag from the media panel is on: every lane is shown to drop on. */
  panelSudrov?: boolean;
  setTanlov: (idlar: string[]) => void;
  setOtish: (klipId: string | null) => void;
  setPleyhed: (ms: number) => void;
  setZoom: (z: number) => void;
  /** How many times the whole project was fitted: each fit shows it from its start. */
  sigdirish?: number;
  /** The temporary project of a gesture in progress, or null to drop it. */
  vaqtincha: (loyiha: ProjectDoc | null) => void;
  /** A finished gesture's project: one edit. */
  /** Applies a finished gesture to the project as it is then. */
  saqla: (f: (loyiha: ProjectDoc) => ProjectDoc, nomi?: Amal) => void;
  yolakOzgar: (id: string, maydonlar: Partial<Pick<Track, 'qulf' | 'ochiq'>>) => void;
  yolakOchir: (id: string) => void;
  klipNomi: (klip: Clip) => string;
  rasmUrl: (klip: Clip) => string | null;
  /** The sound file's URL of an audio clip. */
  ovozUrl?: (klip: Clip) => string | null;
  /** A video clip's file URL, for its film strip. */
  videoUrl?: (klip: Clip) => string | null;
  /** The timeline's width once measured. */
  eniOzgar?: (eni: number) => void;
  /** A move ended where the magnetic main track kept the grabbed clip in its place. */
  magnitTutdi?: () => void;
}

// A trim or move keeps where the pointer last was; it is applied as an edit when the gesture ends.
type Gesture =
  | { tur: 'olchagich' }
  | { tur: 'band'; x0: number; y0: number; asos: string[]; band: Band | null }
  | { tur: 'kesish'; id: string; tomon: 'chap' | 'ong'; oxirgi?: { vaqt: number; o: SnapOptions } }
  | { tur: 'kochirish'; id: string; idlar: string[]; x0: number; y0: number; yolakIdx: number; boshladi: boolean; oxirgi?: { harakat: MoveInput; o: SnapOptions } }
  | { tur: 'surish'; x0: number; y0: number; sx: number; sy: number };

/** The gesture with its clips renamed. */
function renamedGesture(g: Gesture, nomlar: ReadonlyMap<string, string>): Gesture {
  const r = (id: string) => renamedId(id, nomlar);
  switch (g.tur) {
    case 'band':
      return { ...g, asos: g.asos.map(r) };
    case 'kesish':
      return { ...g, id: r(g.id) };
    case 'kochirish': {
      const h = g.oxirgi?.harakat;
      return { ...g, id: r(g.id), idlar: g.idlar.map(r), oxirgi: g.oxirgi && h && { ...g.oxirgi, harakat: { ...h, tutilgan: r(h.tutilgan), idlar: h.idlar.map(r) } } };
    }
    default:
      return g;
  }
}

/** A finished trim or move as an edit of whatever project it ends on. */
function gestureEdit(g: Gesture): ((l: ProjectDoc) => GestureResult) | null {
  if (g.tur === 'kesish' && g.oxirgi) {
    const { vaqt, o } = g.oxirgi;
    return (l) => trimGesture(l, g.id, g.tomon, vaqt, o);
  }
  if (g.tur === 'kochirish' && g.oxirgi) {
    const { harakat, o } = g.oxirgi;
    return (l) => moveGesture(l, harakat, o);
  }
  return null;
}

interface TouchState {
  nuqtalar: Map<number, { x: number; y: number }>;
  pinch: { masofa: number; zoom: number; ortaX: number } | null;
  bosish: ReturnType<typeof setTimeout> | null;
  boshX: number;
  boshY: number;
  kochdi: boolean;
  /** The element the finger first touched (the timeline captures the pointer, so later events target it). */
  nishon: EventTarget | null;
}

/** Tracks with clips, the ones just added and those shown when a gesture began; every track while a panel drag looks for a lane. */
function shownTracks(l: ProjectDoc, qoshilgan: ReadonlySet<string>, boshidagi: ReadonlySet<string> | null, hammasi: boolean): Track[] {
  if (hammasi) return l.yolaklar;
  const bandlar = new Set(l.kliplar.map((k) => k.yolakId));
  return l.yolaklar.filter((y) => bandlar.has(y.id) || qoshilgan.has(y.id) || boshidagi?.has(y.id));
}

export function Timeline(p: TimelineProps): ReactElement {
  // A read-only editor selects and plays; it neither moves, trims nor changes a track.
  const faqatKorish = useReadOnlyView();
  const tRef = useRef<HTMLDivElement>(null);
  const [scroll, setScroll] = useState(0);
  const [eni, setEni] = useState(0);
  const [narrow, setNarrow] = useState(false);
  const [yopish, setYopish] = useState<number | null>(null);
  const [band, setBand] = useState<Band | null>(null);
  const [boshidagi, setBoshidagi] = useState<ReadonlySet<string> | null>(null);
  const imo = useRef<Gesture | null>(null);
  const asl = useRef<ProjectDoc>(p.loyiha);
  // The gesture's preview.
  const oxirgi = useRef<{ loyiha: ProjectDoc; magnitTutdi?: boolean } | null>(null);
  const teginish = useRef<TouchState>({ nuqtalar: new Map(), pinch: null, bosish: null, boshX: 0, boshY: 0, kochdi: false, nishon: null });
  const propsRef = useRef(p);
  propsRef.current = p;

  // An own clip renamed by a change from elsewhere: the gesture goes on with it, not with the other
  // writer's clip that took its old id.
  useEffect(
    () =>
      p.nomlar?.((nomlar) => {
        if (imo.current) imo.current = renamedGesture(imo.current, nomlar);
        const a = renameIds(asl.current, nomlar);
        const o = oxirgi.current;
        if (o) oxirgi.current = { ...o, loyiha: o.loyiha === asl.current ? a : renameIds(o.loyiha, nomlar) };
        asl.current = a;
        setBoshidagi((b) => b && new Set([...b].map((id) => renamedId(id, nomlar))));
      }),
    [p.nomlar],
  );

  const bosh = narrow ? 108 : 168;
  const oxiriMs = p.loyiha.kliplar.reduce((e, k) => Math.max(e, clipEnd(k)), 0);
  const jamiMs = oxiriMs + emptyTailMs;
  const ichkiEni = bosh + msToPx(jamiMs, p.zoom);
  const qatorlar = shownTracks(p.loyiha, p.qoshilganYolaklar, boshidagi, p.panelSudrov ?? false);
  const qutilar = rowBoxes(qatorlar);

  useLayoutEffect(() => {
    const t = tRef.current!;
    const olch = () => {
      setEni(t.clientWidth);
      setNarrow(window.innerWidth <= 767);
      p.eniOzgar?.(t.clientWidth);
    };
    olch();
    const k = new ResizeObserver(olch);
    k.observe(t);
    return () => k.disconnect();
  }, []);

  // The rows a panel drag shows may come above the shown ones: while the drag lasts the rows are
  // drawn that much higher, so that no lane moves under the pointer (those rows stay above the view).
  const ichkiRef = useRef<HTMLDivElement>(null);
  const tepa = useRef(0);
  const drawnRows = () =>
    [...ichkiRef.current!.querySelectorAll<HTMLElement>('[data-yolak]')].map((el) => ({ yolakId: el.dataset.yolak!, tepa: el.offsetTop, past: el.offsetTop + el.offsetHeight }));
  const oldingiQatorlar = useRef<ReturnType<typeof drawnRows>>([]);
  useLayoutEffect(() => {
    const ichki = ichkiRef.current!;
    ichki.style.marginTop = '';
    const d = p.panelSudrov ? anchoredScroll(oldingiQatorlar.current, drawnRows(), tepa.current) : 0;
    if (d > 0) ichki.style.marginTop = `${-d}px`;
  }, [p.panelSudrov]);
  useLayoutEffect(() => {
    if (!p.panelSudrov) oldingiQatorlar.current = drawnRows();
  });

  // A view that moves by itself (following the playhead, a project that got shorter) stops where the
  // project's end still stands in it: the empty tail is for the user and the playhead put there.
  const ozMax = () => viewLimit(msToPx(oxiriMs, p.zoom), eni - bosh);
  const setScrollX = (x: number) => {
    const t = tRef.current;
    if (!t) return;
    const max = Math.max(0, ichkiEni - t.clientWidth);
    const yangi = Math.max(0, Math.min(max, x));
    t.scrollLeft = yangi;
    setScroll(t.scrollLeft);
  };

  // The view follows the playhead while nothing is dragged.
  useEffect(
    () =>
      p.soat.subscribe(() => {
        if (imo.current || eni === 0) return;
        const x = msToPx(p.soat.korinish(), p.zoom);
        const korinadi = eni - bosh;
        // A playhead the user put into the tail is still shown.
        if (x < scroll || x > scroll + korinadi) setScrollX(Math.min(x - korinadi * 0.1, Math.max(ozMax(), x - korinadi * 0.9)));
      }),
    [p.soat, p.zoom, eni, bosh, scroll, ichkiEni, oxiriMs],
  );

  // The project got shorter under the view (an undo, another writer's change): the view comes back to its end.
  useLayoutEffect(() => {
    const t = tRef.current;
    if (!t || imo.current || eni === 0) return;
    if (t.scrollLeft > ozMax() + 1) setScrollX(ozMax());
  }, [oxiriMs, eni, bosh]);

  // A zoom change from elsewhere keeps the playhead's screen position; a fit shows the start.
  const oldingiZoom = useRef(p.zoom);
  const oldingiSigdir = useRef(p.sigdirish);
  const zoomNuqta = useRef<number | null>(null);
  useLayoutEffect(() => {
    const eski = oldingiZoom.current;
    oldingiZoom.current = p.zoom;
    const sigdirildi = oldingiSigdir.current !== p.sigdirish;
    oldingiSigdir.current = p.sigdirish;
    if (sigdirildi) {
      zoomNuqta.current = null;
      setScrollX(0);
      return;
    }
    if (eski === p.zoom) return;
    const nuqta = zoomNuqta.current ?? msToPx(p.soat.get(), eski) - scroll;
    zoomNuqta.current = null;
    setScrollX(scrollForZoom(scroll, nuqta, eski, p.zoom));
  }, [p.zoom, p.sigdirish]);

  useEffect(() => {
    const t = tRef.current!;
    const g = (e: WheelEvent) => {
      if (e.ctrlKey || e.metaKey) {
        e.preventDefault();
        const r = t.getBoundingClientRect();
        zoomNuqta.current = Math.max(0, e.clientX - r.left - bosh);
        propsRef.current.setZoom(wheelZoom(propsRef.current.zoom, e.deltaY));
        return;
      }
      const vertikalYoq = t.scrollHeight <= t.clientHeight;
      if (e.shiftKey || vertikalYoq) {
        e.preventDefault();
        setScrollX(t.scrollLeft + (e.deltaX !== 0 ? e.deltaX : e.deltaY));
      }
    };
    t.addEventListener('wheel', g, { passive: false });
    return () => t.removeEventListener('wheel', g);
  });

  const nuqtaVaqt = (clientX: number) => {
    const r = tRef.current!.getBoundingClientRect();
    return pxToMs(clientX - r.left - bosh + tRef.current!.scrollLeft, p.zoom);
  };
  const ichkiNuqta = (clientX: number, clientY: number) => {
    const r = tRef.current!.getBoundingClientRect();
    return { x: clientX - r.left - bosh + tRef.current!.scrollLeft, y: clientY - r.top + tRef.current!.scrollTop };
  };
  const yolakY = (y: number) => qutilar.find((q) => y >= q.tepa && y < q.past)?.yolakId ?? null;
  const snapOpts = (alt: boolean) => ({ yopishish: p.yopishish, alt, pleyhed: p.soat.get(), zoom: p.zoom });

  const autoScroll = (clientX: number) => {
    const r = tRef.current!.getBoundingClientRect();
    if (clientX < r.left + bosh + autoScrollEdge) setScrollX(tRef.current!.scrollLeft - autoScrollPx);
    else if (clientX > r.right - autoScrollEdge) setScrollX(tRef.current!.scrollLeft + autoScrollPx);
  };

  const pressAt = (e: { clientX: number; clientY: number; target: EventTarget; shiftKey: boolean; ctrlKey: boolean; metaKey: boolean; altKey: boolean }): boolean => {
    const el = e.target as HTMLElement;
    const ctrl = e.ctrlKey || e.metaKey;
    if (el.closest('[data-olchagich]')) {
      imo.current = { tur: 'olchagich' };
      p.setPleyhed(Math.max(0, Math.round(nuqtaVaqt(e.clientX))));
      return true;
    }
    const otishEl = el.closest<HTMLElement>('[data-otish]');
    if (otishEl) {
      p.setTanlov([]);
      p.setOtish(otishEl.dataset.otish!);
      return false;
    }
    const klipEl = el.closest<HTMLElement>('[data-klip]');
    if (klipEl) {
      const id = klipEl.dataset.klip!;
      const klip = p.loyiha.kliplar.find((k) => k.id === id);
      if (!klip) return false;
      const tanlov = clickSelection(p.loyiha, p.tanlov, id, { alt: e.altKey, ctrl, shift: e.shiftKey });
      p.setTanlov(tanlov);
      p.setOtish(null);
      const yolak = p.loyiha.yolaklar.find((y) => y.id === klip.yolakId);
      if (!yolak || yolak.qulf || faqatKorish) return false;
      asl.current = p.loyiha;
      const chet = el.closest<HTMLElement>('[data-chet]');
      if (chet && tanlov.includes(id)) {
        imo.current = { tur: 'kesish', id, tomon: chet.dataset.chet as 'chap' | 'ong' };
        return true;
      }
      const n = ichkiNuqta(e.clientX, e.clientY);
      imo.current = {
        tur: 'kochirish',
        id,
        idlar: tanlov.includes(id) ? tanlov : [id],
        x0: n.x,
        y0: n.y,
        yolakIdx: p.loyiha.yolaklar.findIndex((y) => y.id === klip.yolakId),
        boshladi: false,
      };
      return true;
    }
    if (el.closest('[data-lane]')) {
      const n = ichkiNuqta(e.clientX, e.clientY);
      const asos = e.shiftKey || ctrl ? [...p.tanlov] : [];
      imo.current = { tur: 'band', x0: n.x, y0: n.y, asos, band: null };
      if (asos.length === 0) p.setTanlov([]);
      p.setOtish(null);
      return true;
    }
    return false;
  };

  const moveTo = (clientX: number, clientY: number, alt: boolean) => {
    const g = imo.current;
    if (!g) return;
    if (g.tur === 'olchagich') {
      autoScroll(clientX);
      p.setPleyhed(Math.max(0, Math.round(nuqtaVaqt(clientX))));
      return;
    }
    const n = ichkiNuqta(clientX, clientY);
    if (g.tur === 'band') {
      const b = { x0: g.x0, y0: g.y0, x1: n.x, y1: n.y };
      g.band = b;
      setBand(b);
      p.setTanlov([...new Set([...g.asos, ...bandSelection(p.loyiha, qutilar, b, p.zoom)])]);
      autoScroll(clientX);
      return;
    }
    if (g.tur === 'kesish') {
      autoScroll(clientX);
      const [t, o] = [nuqtaVaqt(clientX), snapOpts(alt)];
      const r = trimGesture(asl.current, g.id, g.tomon, t, o);
      g.oxirgi = { vaqt: t, o };
      oxirgi.current = { loyiha: r.loyiha };
      setYopish(r.yopish);
      p.vaqtincha(r.loyiha);
      return;
    }
    if (g.tur === 'kochirish') {
      const nishon = yolakY(n.y);
      const nishonIdx = nishon === null ? g.yolakIdx : asl.current.yolaklar.findIndex((y) => y.id === nishon);
      const qatorSurilish = nishonIdx - g.yolakIdx;
      if (!g.boshladi) {
        if (Math.abs(n.x - g.x0) < mouseDragThreshold && qatorSurilish === 0) return;
        g.boshladi = true;
        setBoshidagi(new Set(qatorlar.map((q) => q.id)));
      }
      autoScroll(clientX);
      const harakat = { tutilgan: g.id, idlar: g.idlar, surilish: pxToMs(n.x - g.x0, p.zoom), qatorSurilish, vaqt: pxToMs(n.x, p.zoom) };
      const o = snapOpts(alt);
      const r = moveGesture(asl.current, harakat, o);
      g.oxirgi = { harakat, o };
      oxirgi.current = { loyiha: r.loyiha, magnitTutdi: r.magnitTutdi };
      setYopish(r.yopish);
      p.vaqtincha(r.loyiha);
    }
  };

  const finish = (bekor: boolean) => {
    const g = imo.current;
    imo.current = null;
    setYopish(null);
    setBand(null);
    setBoshidagi(null);
    if (!g) return;
    if (g.tur === 'kesish' || g.tur === 'kochirish') {
      const natija = oxirgi.current;
      oxirgi.current = null;
      p.vaqtincha(null);
      const amal = gestureEdit(g);
      if (!bekor && natija && amal && natija.loyiha !== asl.current) p.saqla((l) => amal(l).loyiha, amal(asl.current).amal);
      else if (!bekor && natija?.magnitTutdi) p.magnitTutdi?.();
    }
  };

  // Escape during a move or trim drops the temporary project.
  useEffect(() => {
    const k = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && imo.current && (imo.current.tur === 'kesish' || imo.current.tur === 'kochirish')) {
        e.stopImmediatePropagation();
        e.preventDefault();
        finish(true);
      }
    };
    window.addEventListener('keydown', k, true);
    return () => window.removeEventListener('keydown', k, true);
  });

  const onPointerDown = (e: ReactPointerEvent<HTMLDivElement>) => {
    if (e.pointerType === 'touch') {
      touchDown(e);
      return;
    }
    if (e.button !== 0) return;
    if (pressAt(e)) {
      e.preventDefault();
      tRef.current!.setPointerCapture(e.pointerId);
    }
  };
  const onPointerMove = (e: ReactPointerEvent<HTMLDivElement>) => {
    if (e.pointerType === 'touch') {
      touchMove(e);
      return;
    }
    moveTo(e.clientX, e.clientY, e.altKey);
  };
  const onPointerUp = (e: ReactPointerEvent<HTMLDivElement>) => {
    if (e.pointerType === 'touch') {
      touchUp(e);
      return;
    }
    finish(false);
  };

  // Touch: a long press acts as a mouse press, earlier movement pans, a tap selects, two fingers pinch.
  const touchDown = (e: ReactPointerEvent<HTMLDivElement>) => {
    const s = teginish.current;
    tRef.current!.setPointerCapture(e.pointerId);
    s.nuqtalar.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (s.nuqtalar.size === 2) {
      if (s.bosish) clearTimeout(s.bosish);
      s.bosish = null;
      finish(true);
      const [a, b] = [...s.nuqtalar.values()];
      const r = tRef.current!.getBoundingClientRect();
      s.pinch = { masofa: Math.hypot(a.x - b.x, a.y - b.y), zoom: p.zoom, ortaX: (a.x + b.x) / 2 - r.left - bosh };
      return;
    }
    s.boshX = e.clientX;
    s.boshY = e.clientY;
    s.kochdi = false;
    s.nishon = e.target;
    const hodisa = { clientX: e.clientX, clientY: e.clientY, target: e.target, shiftKey: false, ctrlKey: false, metaKey: false, altKey: false };
    s.bosish = setTimeout(() => {
      s.bosish = null;
      navigator.vibrate?.(15);
      if (!pressAt(hodisa)) imo.current = { tur: 'surish', x0: s.boshX, y0: s.boshY, sx: tRef.current!.scrollLeft, sy: tRef.current!.scrollTop };
    }, longPressMs);
  };
  const touchMove = (e: ReactPointerEvent<HTMLDivElement>) => {
    const s = teginish.current;
    if (!s.nuqtalar.has(e.pointerId)) return;
    s.nuqtalar.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (s.pinch && s.nuqtalar.size >= 2) {
      const [a, b] = [...s.nuqtalar.values()];
      const z = pinchZoom(s.pinch.zoom, s.pinch.masofa, Math.hypot(a.x - b.x, a.y - b.y));
      if (z !== null) {
        zoomNuqta.current = s.pinch.ortaX;
        p.setZoom(z);
      }
      return;
    }
    if (s.bosish && Math.hypot(e.clientX - s.boshX, e.clientY - s.boshY) >= touchPanThreshold) {
      clearTimeout(s.bosish);
      s.bosish = null;
      imo.current = { tur: 'surish', x0: s.boshX, y0: s.boshY, sx: tRef.current!.scrollLeft, sy: tRef.current!.scrollTop };
    }
    const g = imo.current;
    if (g?.tur === 'surish') {
      s.kochdi = true;
      setScrollX(g.sx - (e.clientX - g.x0));
      tRef.current!.scrollTop = g.sy - (e.clientY - g.y0);
    } else if (g) moveTo(e.clientX, e.clientY, false);
  };
  const touchUp = (e: ReactPointerEvent<HTMLDivElement>) => {
    const s = teginish.current;
    s.nuqtalar.delete(e.pointerId);
    if (s.nuqtalar.size < 2) s.pinch = null;
    if (s.bosish) {
      clearTimeout(s.bosish);
      s.bosish = null;
      const nishon = s.nishon instanceof Element ? s.nishon : null;
      const klipEl = nishon?.closest<HTMLElement>('[data-klip]');
      if (klipEl) p.setTanlov(clickSelection(p.loyiha, [], klipEl.dataset.klip!, {}));
      else if (nishon?.closest('[data-lane]')) p.setTanlov([]);
      return;
    }
    if (imo.current?.tur === 'surish') imo.current = null;
    else finish(false);
  };

  const qadam = rulerStep(p.zoom);
  const qadamPx = msToPx(qadam, p.zoom);
  const korinadi = Math.max(0, eni - bosh);
  const birinchi = Math.max(0, Math.floor((scroll - 300) / qadamPx));
  const oxirgiBelgi = Math.ceil((scroll + korinadi + 300) / qadamPx);
  const belgilar: number[] = [];
  for (let i = birinchi; i <= oxirgiBelgi && i * qadam <= jamiMs; i++) belgilar.push(i);
  const otishlar = findTransitions(p.loyiha.kliplar);
  const surgich = computeScrollThumb({ jami: ichkiEni - bosh, korinadi, iz: Math.max(0, eni - bosh - 16), chap: scroll });
  const kVisible = (k: Clip) => msToPx(clipEnd(k), p.zoom) >= scroll - eni && msToPx(k.boshlanish, p.zoom) <= scroll + 2 * eni;

  return (
    <div className="t-qobiq" data-taymlayn="">
      <div className="t-kadr">
        <div
          className="t"
          ref={tRef}
          title={uiText('taymlayn.siljitish')}
          onPointerDown={onPointerDown}
          onPointerMove={onPointerMove}
          onPointerUp={onPointerUp}
          onPointerCancel={() => finish(true)}
          onScroll={(e) => {
            setScroll((e.target as HTMLElement).scrollLeft);
            tepa.current = (e.target as HTMLElement).scrollTop;
          }}
        >
          <div className="t-ichki" ref={ichkiRef} style={{ width: ichkiEni }}>
            <div className="t-olchagich-qator">
              <div className="t-burchak" data-pleyhed-vaqt="">
                <PlayheadTime soat={p.soat} />
              </div>
              <div className="t-olchagich" data-olchagich="" style={{ ['--qadam' as string]: `${qadamPx}px` }}>
                {belgilar.map((i) => (
                  <span key={i} className="t-belgi" style={{ position: 'absolute', left: i * qadamPx }}>
                    {rulerLabel(i * qadam, qadam)}
                  </span>
                ))}
              </div>
            </div>
            {qatorlar.length === 0 && <p className="t-bosh-izoh">{uiText('yolak.boshIzoh')}</p>}
            {qatorlar.map((y) => {
              const Icon = trackIcons[y.tur];
              const sherik = p.loyiha.yolaklar.filter((x) => x.tur === y.tur).length;
              return (
                <div key={y.id} className={`t-qator tur-${y.tur}${y.ochiq ? '' : ' yashirin'}`} data-yolak={y.id} style={{ height: rowHeight(y.tur) }}>
                  <div className="t-yolak-bosh">
                    <Icon className="t-yolak-tur" aria-label={uiText(`yolakTur.${y.tur}`)} />
                    <span className="t-yolak-nom" title={y.nom}>
                      {y.nom}
                    </span>
                    <button
                      type="button"
                      className={y.qulf ? 't-ikonka faol' : 't-ikonka'}
                      title={uiText(y.qulf ? 'yolak.qulfOch' : 'yolak.qulfla')}
                      aria-label={uiText(y.qulf ? 'yolak.qulfOch' : 'yolak.qulfla')}
                      disabled={faqatKorish}
                      onPointerDown={(e) => e.stopPropagation()}
                      onClick={() => p.yolakOzgar(y.id, { qulf: !y.qulf })}
                    >
                      {y.qulf ? <Lock /> : <LockOpen />}
                    </button>
                    <button
                      type="button"
                      className="t-ikonka"
                      title={uiText(y.ochiq ? 'yolak.yashir' : 'yolak.korsat')}
                      aria-label={uiText(y.ochiq ? 'yolak.yashir' : 'yolak.korsat')}
                      disabled={faqatKorish}
                      onPointerDown={(e) => e.stopPropagation()}
                      onClick={() => p.yolakOzgar(y.id, { ochiq: !y.ochiq })}
                    >
                      {y.ochiq ? <Eye /> : <EyeOff />}
                    </button>
                    {sherik > 1 && (
                      <button
                        type="button"
                        className="t-ikonka"
                        title={uiText('yolak.ochir')}
                        aria-label={uiText('yolak.ochir')}
                        disabled={faqatKorish}
                      onPointerDown={(e) => e.stopPropagation()}
                        onClick={() => p.yolakOchir(y.id)}
                      >
                        <Trash2 />
                      </button>
                    )}
                  </div>
                  <div className="t-lane" data-lane={y.id}>
                    {p.loyiha.kliplar
                      .filter((k) => k.yolakId === y.id && kVisible(k))
                      .map((k) => (
                        <TimelineClip
                          key={k.id}
                          klip={k}
                          zoom={p.zoom}
                          qulf={y.qulf}
                          tanlangan={p.tanlov.includes(k.id)}
                          nom={p.klipNomi(k)}
                          rasm={k.turi === 'rasm' ? p.rasmUrl(k) : null}
                          ovoz={k.turi === 'ovoz' ? (p.ovozUrl?.(k) ?? null) : null}
                          pasayish={y.tur === 'musiqa' ? p.pasayish : null}
                          video={k.turi === 'video' ? (p.videoUrl?.(k) ?? null) : null}
                        />
                      ))}
                    {otishlar
                      .filter((o) => o.yolakId === y.id)
                      .map((o) => (
                        <div
                          key={o.klipId}
                          className={p.otish === o.klipId ? 't-otish tanlangan' : 't-otish'}
                          data-otish={o.klipId}
                          title={elementCatalogue.otish.get(o.id)?.nom ?? uiText('otish.notanish')}
                          style={{ left: msToPx(o.vaqt, p.zoom), width: Math.max(10, msToPx(o.davomiylik, p.zoom)) }}
                        />
                      ))}
                  </div>
                </div>
              );
            })}
            {yopish !== null && <div className="t-yopish" style={{ left: bosh + msToPx(yopish, p.zoom) }} />}
            {band && (
              <div
                className="t-ramka"
                style={{
                  left: bosh + Math.min(band.x0, band.x1),
                  top: Math.min(band.y0, band.y1),
                  width: Math.abs(band.x1 - band.x0),
                  height: Math.abs(band.y1 - band.y0),
                }}
              />
            )}
          </div>
        </div>
        {/* The moving line is drawn over the scrolling area, not inside it: a box moving inside it has
            the engine without compositing repaint all of its visible part. */}
        <div className="t-oqcha-qatlam" style={{ left: bosh - lineHeadHalf }}>
          <PlayheadLine soat={p.soat} left={(ms) => lineHeadHalf + msToPx(ms, p.zoom) - scroll} />
        </div>
      </div>
      <ScrollStrip
        bosh={bosh}
        surgich={surgich}
        soat={p.soat}
        oqcha={(ms) => (eni > 0 ? (msToPx(ms, p.zoom) / Math.max(1, ichkiEni - bosh)) * Math.max(0, eni - bosh - 16) : 0)}
        jami={ichkiEni - bosh}
        korinadi={korinadi}
        scroll={scroll}
        setScroll={setScrollX}
      />
    </div>
  );
}

interface StripProps {
  bosh: number;
  surgich: { eni: number; chap: number } | null;
  soat: PlayheadClock;
  /** The playhead's mark on the strip at a time. */
  oqcha: (ms: number) => number;
  jami: number;
  korinadi: number;
  scroll: number;
  setScroll: (x: number) => void;
}

/** Half the width of the line's head above the ruler: the layer over the timeline starts that far left of time 0. */
const lineHeadHalf = 6;

/** A playhead mark placed by the playhead's time, moved on its own as the playhead moves. */
function PlayheadLine({ soat, left, className = 't-oqcha' }: { soat: PlayheadClock; left: (ms: number) => number; className?: string }): ReactElement {
  return <div className={className} style={{ left: left(useLivePlayhead(soat)) }} />;
}

/** The horizontal strip: clicking outside the thumb centres it there; dragging moves the view in proportion. */
function ScrollStrip({ bosh, surgich, soat, oqcha, jami, korinadi, scroll, setScroll }: StripProps): ReactElement {
  const ref = useRef<HTMLDivElement>(null);
  const sur = useRef<{ x0: number; s0: number } | null>(null);
  const iz = () => ref.current?.clientWidth ?? 1;
  return (
    <div
      className={surgich ? 't-siljitish' : 't-siljitish bosh'}
      ref={ref}
      style={{ marginLeft: bosh }}
      onPointerDown={(e) => {
        if (!surgich) return;
        const r = ref.current!.getBoundingClientRect();
        const x = e.clientX - r.left;
        ref.current!.setPointerCapture(e.pointerId);
        if (x < surgich.chap || x > surgich.chap + surgich.eni) {
          const ulush = (x - surgich.eni / 2) / Math.max(1, iz() - surgich.eni);
          setScroll(ulush * (jami - korinadi));
        }
        sur.current = { x0: e.clientX, s0: scroll };
      }}
      onPointerMove={(e) => {
        if (!sur.current || !surgich) return;
        const d = e.clientX - sur.current.x0;
        setScroll(sur.current.s0 + (d / Math.max(1, iz() - surgich.eni)) * (jami - korinadi));
      }}
      onPointerUp={() => (sur.current = null)}
    >
      {surgich && <div className={sur.current ? 't-surgich faol' : 't-surgich'} style={{ left: surgich.chap, width: surgich.eni }} />}
      <PlayheadLine soat={soat} left={oqcha} className="t-siljitish-oqcha" />
    </div>
  );
}
