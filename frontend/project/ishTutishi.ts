// A run outside the montage editor that rewrites the timeline holds the project's editing hold from
// its first timeline step to its last, and does not start while an editor (or another run, or another
// copy of the program) holds it. Like an editor's, a run's hold is bound to its page's connection: it
// is asked for again over a new connection, so that the host keeps it across a reconnect.
import { isDesktopShell } from '../kopruk/buyruqlar/asos';
import { invokeMontajQoy, invokeMontajTut, tutishOlayi, type TutishJavobi, type TutishOlayi } from '../kopruk/buyruqlar/tutish';
import { listenEvent } from '../kopruk/kopruk';
import { uiText } from '../matnlar';
import { sameContent } from './tenglik';
import type { ProjectDoc } from './turlar';
import { changeProject, type ProjectChange, type ProjectWritten } from './yozuv';

/** The run did not start, or stopped: the project is held elsewhere. Its message is the line the screen shows. */
export class ProjectHeldError extends Error {
  constructor() {
    super(uiText('montaj.tutishBand'));
    this.name = 'ProjectHeldError';
  }
}

/** A holder id of the host's format: 8..64 of [A-Za-z0-9_-]. */
export function newHolderId(): string {
  return `ish-${crypto.randomUUID()}`;
}

/** The host's commands and events a run's hold uses. */
export interface RunHoldBridge {
  tut(tutuvchi: string): Promise<TutishJavobi>;
  qoy(tutuvchi: string): Promise<unknown>;
  /** Hears the hold's changes; `yangilandi` runs when the page's connection was made anew. */
  tingla(tutish: (e: TutishOlayi) => void, yangilandi: () => void): Promise<() => void>;
}

export function hostRunHoldBridge(papka: string): RunHoldBridge {
  return {
    tut: (id) => invokeMontajTut(papka, id, 'ish'),
    qoy: (id) => invokeMontajQoy(papka, id),
    tingla: (tutish, yangilandi) => listenEvent<TutishOlayi>(tutishOlayi, tutish, yangilandi),
  };
}

/**
 * One run's hold of one project, taken once and kept across the run's steps until `qoy`. Over a new
 * connection it is asked for again; when it went meanwhile (the connection stayed away past the host's
 * grace and another took it), `signal` aborts and the run stops.
 */
export class RunHold {
  readonly tutuvchi = newHolderId();
  private kalit: string | null = null;
  private toxtat: (() => void) | null = null;
  private yoqoldi = new AbortController();
  /** The take under way, so that two steps asking at once share it. */
  private olinmoqda: Promise<void> | null = null;

  constructor(private readonly koprik: RunHoldBridge) {}

  /** Whether the run holds the project now. */
  get tutadi(): boolean {
    return this.kalit !== null && !this.yoqoldi.signal.aborted;
  }

  /** Aborts when the hold is lost while held. */
  get signal(): AbortSignal {
    return this.yoqoldi.signal;
  }

  /** Takes the hold unless it holds it; ProjectHeldError while another holds the project. */
  ol(): Promise<void> {
    if (this.tutadi) return Promise.resolve();
    this.olinmoqda ??= this.olish().finally(() => (this.olinmoqda = null));
    return this.olinmoqda;
  }

  private async olish(): Promise<void> {
    await this.qoy();
    // Heard first, so that a reconnect during the take is not missed.
    const toxtat = await this.koprik.tingla(
      (e) => this.olay(e),
      () => void this.qaytaSora(),
    );
    let j: TutishJavobi;
    try {
      j = await this.koprik.tut(this.tutuvchi);
    } catch (x) {
      toxtat();
      throw x;
    }
    if (!j.tutdi) {
      toxtat();
      throw new ProjectHeldError();
    }
    this.yoqoldi = new AbortController();
    this.kalit = j.kalit;
    this.toxtat = toxtat;
  }

  /** Lets go (nothing when it does not hold). */
  async qoy(): Promise<void> {
    if (this.kalit === null) return;
    this.kalit = null;
    this.toxtat?.();
    this.toxtat = null;
    await this.koprik.qoy(this.tutuvchi).catch(() => undefined);
  }

  /** A new connection: the hold is bound to it, or it turns out lost. */
  private async qaytaSora(): Promise<void> {
    if (!this.tutadi) return;
    try {
      const j = await this.koprik.tut(this.tutuvchi);
      if (!j.tutdi && this.tutadi) this.yoqot();
    } catch {
      // The connection went again: the next one asks.
    }
  }

  private olay(e: TutishOlayi): void {
    if (!this.tutadi || e.kalit !== this.kalit || e.tutuvchi === this.tutuvchi) return;
    // Let go by the host (its connection stayed away too long): taken again when still free.
    if (e.tutuvchi === null) void this.qaytaSora();
    else this.yoqot();
  }

  private yoqot(): void {
    this.kalit = null;
    this.toxtat?.();
    this.toxtat = null;
    this.yoqoldi.abort(new ProjectHeldError());
  }
}

/**
 * Runs `run` while holding the project of `papka` as a run ("ish"), letting go however it ends; `run`
 * gets the signal that aborts when the hold is lost. Refused with ProjectHeldError when another holds
 * it. Outside the program's window (no host) it just runs.
 */
export async function withProjectHold<T>(papka: string, run: (signal: AbortSignal) => Promise<T>): Promise<T> {
  if (!isDesktopShell()) return run(new AbortController().signal);
  const hold = new RunHold(hostRunHoldBridge(papka));
  await hold.ol();
  try {
    return await run(hold.signal);
  } finally {
    await hold.qoy();
  }
}

/** The timeline's fields: clips and tracks. */
function timelineChanged(a: ProjectDoc, b: ProjectDoc): boolean {
  return !sameContent([a.kliplar, a.yolaklar], [b.kliplar, b.yolaklar]);
}

/** A change of the timeline met a project it does not hold. */
class TimelineNeedsHold extends Error {}

export interface HeldProjectWrite extends ProjectWritten {
  /** The change's timeline part was left out: the project is held elsewhere. */
  taymlaynsiz: boolean;
}

/**
 * Lays a change made outside the editor onto the stored project. A change that adds or changes clips
 * or tracks is laid while holding the project as a run; while another holds it, that change is refused
 * with ProjectHeldError, or, when `taymlaynsizMumkin`, laid without its timeline part (said in the
 * answer). A change that leaves the timeline alone needs no hold.
 */
export async function changeProjectHeld(papka: string, ozgarish: ProjectChange, taymlaynsizMumkin = false): Promise<HeldProjectWrite> {
  if (!isDesktopShell()) return { ...(await changeProject(papka, ozgarish)), taymlaynsiz: false };
  try {
    const w = await changeProject(papka, (now) => {
      const next = ozgarish(now);
      if (next !== now && timelineChanged(now, next)) throw new TimelineNeedsHold();
      return next;
    });
    return { ...w, taymlaynsiz: false };
  } catch (x) {
    if (!(x instanceof TimelineNeedsHold)) throw x;
  }
  try {
    return { ...(await withProjectHold(papka, () => changeProject(papka, ozgarish))), taymlaynsiz: false };
  } catch (x) {
    if (!(x instanceof ProjectHeldError) || !taymlaynsizMumkin) throw x;
  }
  const w = await changeProject(papka, (now) => {
    const next = ozgarish(now);
    if (next === now || !timelineChanged(now, next)) return next;
    const rest = { ...next, kliplar: now.kliplar, yolaklar: now.yolaklar, keyingiId: now.keyingiId };
    return sameContent(rest, now) ? now : rest;
  });
  return { ...w, taymlaynsiz: true };
}
