// The editor's timeline edits by name, each a pure function of the project and the arguments the
// editor gave it. A step the log holds as one of these is replayed as that edit when the log is folded.
import { clipEnd, findTrack, isMagnetTrack, nearest } from '../../project/tahrir/asos';
import { setClipTrimIn, splitClipsAt, trimClipEnd, trimClipStart } from '../../project/tahrir/kesish';
import { copyClips, moveClips, type ClipBoard } from '../../project/tahrir/kliplar';
import { rippleMainTrack } from '../../project/tahrir/magnit';
import { addTrack, removeTrack } from '../../project/tahrir/yolaklar';
import type { ProjectDoc, TrackKind } from '../../project/turlar';
import { addTextAtPlayhead, clipboardEnd, pasteAt, toggleMagnet } from './amallar';
import { setClipLength } from './kadrTahrir';
import { applyDrop, type PanelPayload } from './tashlash';

/** A drop's payload as a step keeps it: a transition's kind is the one it picked, never "tasodifiy". */
export type DropPayload = PanelPayload;

export const namedEdits = {
  /** Splits the clips at `ichida` ms into the clip `langar` (the clips the playhead crossed). */
  bol: (l: ProjectDoc, langar: string, ichida: number, idlar: string[]): ProjectDoc => {
    const k = l.kliplar.find((x) => x.id === langar);
    return k ? splitClipsAt(l, k.boshlanish + ichida, idlar) : l;
  },
  /** Where a clip starts in its source, typed in. */
  kesim: (l: ProjectDoc, id: string, ms: number): ProjectDoc => setClipTrimIn(l, id, ms),
  /** A length typed in. */
  uzunlik: (l: ProjectDoc, id: string, ms: number): ProjectDoc => setClipLength(l, id, ms),
  /** Pastes the copied clips at a time. */
  qoy: (l: ProjectDoc, bufer: ClipBoard, ms: number): ProjectDoc => pasteAt(l, bufer, ms).loyiha,
  /** Duplicates the clips: a copy right after their own end. */
  ikkila: (l: ProjectDoc, idlar: string[]): ProjectDoc => {
    const b = copyClips(l, idlar);
    return b ? pasteAt(l, b, clipboardEnd(b)).loyiha : l;
  },
  /** A text clip at a time (the «T» key). */
  yozuv: (l: ProjectDoc, matn: string, ms: number, shablon: string, yolakSozi: string): ProjectDoc => addTextAtPlayhead(l, matn, ms, shablon, yolakSozi).loyiha,
  /** What the media panel drops onto a lane (null: the main video track) at a time. */
  tashla: (l: ProjectDoc, yuk: DropPayload, yolakId: string | null, ms: number, yangiYozuv: string, yozuvYolagi: string, shaklYolagi: string): ProjectDoc =>
    applyDrop(l, yuk, yolakId, ms, { yangiYozuv, yozuvYolagi, shaklYolagi, tasodifiy: () => '' }).loyiha,
  /**
   * Clips off the magnetic main track moved by `surilish` ms, the grabbed one onto track `yolak` (null:
   * along the track it is on); the main track closes its gaps.
   */
  sur: (l: ProjectDoc, idlar: string[], surilish: number, tutilgan: string, yolak: string | null): ProjectDoc => {
    const k = l.kliplar.find((x) => x.id === tutilgan);
    const from = l.yolaklar.findIndex((y) => y.id === k?.yolakId);
    const to = yolak === null ? from : l.yolaklar.findIndex((y) => y.id === yolak);
    if (!k || from < 0 || to < 0) return l;
    const kochdi = moveClips(l, idlar, surilish, to - from);
    return kochdi === l ? l : rippleMainTrack(kochdi);
  },
  /** An edge of a clip off the magnetic main track moved by `surilish` ms. */
  chet: (l: ProjectDoc, id: string, tomon: 'chap' | 'ong', surilish: number): ProjectDoc => {
    const k = l.kliplar.find((x) => x.id === id);
    if (!k || isMagnetTrack(l, k.yolakId)) return l;
    return trimEdge(l, id, tomon === 'chap' ? k.boshlanish + surilish : clipEnd(k) + surilish, tomon);
  },
  yolakQosh: (l: ProjectDoc, tur: TrackKind, nom: string): ProjectDoc => addTrack(l, tur, nom).loyiha,
  yolakOchir: (l: ProjectDoc, id: string): ProjectDoc => (findTrack(l, id) ? removeTrack(l, id) : l),
  /** The magnetic main track switched to `yoqiq` (switched on, its gaps close). */
  magnit: (l: ProjectDoc, yoqiq: boolean): ProjectDoc => (l.magnit === yoqiq ? l : toggleMagnet(l)),
} satisfies Record<string, (l: ProjectDoc, ...args: never[]) => ProjectDoc>;

export type NamedEdit = keyof typeof namedEdits;

type ArgsOf<N extends NamedEdit> = (typeof namedEdits)[N] extends (l: ProjectDoc, ...args: infer A) => ProjectDoc ? A : never;

/** A named edit with its arguments, as a step records it. */
export interface NamedStep<N extends NamedEdit = NamedEdit> {
  tur: 'nomli';
  nom: N;
  args: ArgsOf<N>;
  /** The ids the edit gave out, in order (filled in when the step is recorded). */
  yangi?: string[];
}

export function named<N extends NamedEdit>(nom: N, ...args: ArgsOf<N>): NamedStep<N> {
  return { tur: 'nomli', nom, args };
}

/** Runs a named edit; an unknown name or arguments of the wrong shape throw. */
export function runNamed(l: ProjectDoc, a: NamedStep): ProjectDoc {
  const f = (namedEdits as Record<string, ((l: ProjectDoc, ...args: unknown[]) => ProjectDoc) | undefined>)[a.nom];
  if (!Object.hasOwn(namedEdits, a.nom) || !f || !Array.isArray(a.args)) throw new Error(`unknown edit: ${String(a.nom)}`);
  return f(l, ...(a.args as unknown[]));
}

function trimEdge(l: ProjectDoc, id: string, vaqt: number, tomon: 'chap' | 'ong'): ProjectDoc {
  const t = Math.max(0, nearest(vaqt));
  return tomon === 'chap' ? trimClipStart(l, id, t) : trimClipEnd(l, id, t);
}

/** The split at the playhead as a named step: the clips it cuts, by the first of them and the time into it; null when it cuts none. */
export function splitStep(oldin: ProjectDoc, keyin: ProjectDoc, ms: number): NamedStep<'bol'> | null {
  const kesildi = oldin.kliplar.filter((k) => {
    const y = keyin.kliplar.find((x) => x.id === k.id);
    return y !== undefined && y.davomiylik !== k.davomiylik && k.boshlanish < ms && clipEnd(k) > ms;
  });
  if (kesildi.length === 0) return null;
  const langar = kesildi[0];
  return named('bol', langar.id, nearest(ms) - langar.boshlanish, kesildi.map((k) => k.id));
}
