// Runs the automatic mode's steps one at a time through a table of step routines, records each
// outcome in the work document and lays it onto the stored document after every change (never over a
// newer program's file, never a copy taken before a step's wait).
import { sameContent } from '../project/tenglik';
import { avtoSteps, nextAvtoStep, setAvtoStep, type AvtoDoc, type AvtoStep, type NextAvtoStep } from './hujjat';

export interface StepContext {
  signal: AbortSignal;
  hujjat: AvtoDoc;
  /** The running step's progress text. */
  jarayon(matn: string): void;
}

/** `kutmoqda` is a step that was stopped or left waiting: it runs again on the next start. */
export type StepOutcome =
  | { holat: 'tayyor'; izoh: string; ovozlar?: string[] }
  | { holat: 'xato'; izoh: string }
  | { holat: 'kutmoqda'; izoh: string };

export type StepRoutine = (ctx: StepContext) => Promise<StepOutcome>;
export type StepTable = Partial<Record<AvtoStep, StepRoutine>>;

export interface RunnerState {
  hujjat: AvtoDoc;
  ishlayapti: AvtoStep | null;
  jarayon: string;
  /** When the running step started (ms since the epoch). */
  boshlandi: number | null;
  /** The last write failure's message. */
  yozishXato: string | null;
}

export interface RunnerOptions {
  hujjat: AvtoDoc;
  /** The stored document is a newer program's: nothing is ever written. */
  yangiroq: boolean;
  jadval: StepTable;
  /** Pause for review after the script (always, or as the document says). */
  korish: boolean | ((hujjat: AvtoDoc) => boolean);
  /**
   * Lays one change onto the stored document as it is then (read fresh, based on the version read)
   * and answers the document as stored; null when the stored one must be left alone.
   */
  ozgartir(ozgarish: AvtoChange): Promise<AvtoDoc | null>;
  xatoMatni?(e: unknown): string;
  now?(): Date;
  /** A run of steps ended: none runs, and none starts by itself until the user (or a skip) starts one. */
  zanjirTugadi?(): void;
}

/** One change of the document: the document as it is in, the changed one out. */
export type AvtoChange = (now: AvtoDoc) => AvtoDoc;

export class AvtoRunner {
  private s: RunnerState;
  private readonly listeners = new Set<(s: RunnerState) => void>();
  private controller: AbortController | null = null;
  private writes: Promise<void> = Promise.resolve();
  /** How many changes were asked to be written: the last one's stored document is taken in. */
  private asked = 0;
  /** Set by a stop: nothing starts by itself until the user starts again. */
  private stopped = false;
  /** Set while a run goes from step to step, between steps too: no second run starts beside it. */
  private chain = false;

  constructor(private readonly o: RunnerOptions) {
    this.s = { hujjat: o.hujjat, ishlayapti: null, jarayon: '', boshlandi: null, yozishXato: null };
  }

  get state(): RunnerState {
    return this.s;
  }

  subscribe(fn: (s: RunnerState) => void): () => void {
    this.listeners.add(fn);
    return () => this.listeners.delete(fn);
  }

  next(): NextAvtoStep {
    const korish = typeof this.o.korish === 'function' ? this.o.korish(this.s.hujjat) : this.o.korish;
    return nextAvtoStep(this.s.hujjat, korish);
  }

  /** Whether the step has a routine in this program. */
  runnable(qadam: AvtoStep): boolean {
    return this.o.jadval[qadam] !== undefined;
  }

  private set(patch: Partial<RunnerState>): void {
    this.s = { ...this.s, ...patch };
    for (const fn of this.listeners) fn(this.s);
  }

  private record(ozgarish: AvtoChange): Promise<void> {
    this.set({ hujjat: ozgarish(this.s.hujjat) });
    if (this.o.yangiroq) return this.writes;
    const n = ++this.asked;
    this.writes = this.writes.then(
      () =>
        this.o.ozgartir(ozgarish).then(
          (stored) => {
            const patch: Partial<RunnerState> = {};
            if (this.s.yozishXato !== null) patch.yozishXato = null;
            // What another writer laid meanwhile is shown, once no later change of this runner is on the way.
            if (stored !== null && n === this.asked && !sameContent(stored, this.s.hujjat)) patch.hujjat = stored;
            if (Object.keys(patch).length > 0) this.set(patch);
          },
          (e: unknown) => this.set({ yozishXato: this.o.xatoMatni?.(e) ?? String(e) }),
        ),
    );
    return this.writes;
  }

  /** Resolves once every write asked for so far has ended. */
  settled(): Promise<void> {
    return this.writes;
  }

  /**
   * Starts the next step when it may start by itself: a waiting step with a routine other than the
   * script, nothing running, no stop since the last start, no review pause and a writable document.
   */
  auto(): Promise<void> {
    const n = this.next();
    if (this.stopped || this.chain || this.o.yangiroq || this.s.ishlayapti !== null || n === null || n === 'korish' || n === 'skript') return Promise.resolve();
    if (this.s.hujjat.qadamlar[n].holat !== 'kutmoqda' || !this.runnable(n)) return Promise.resolve();
    return this.runFrom(n);
  }

  /** The user's start or continue: runs the next step, then the ones after it by themselves. */
  start(): Promise<void> {
    const n = this.next();
    if (this.chain || this.o.yangiroq || this.s.ishlayapti !== null || n === null || n === 'korish' || !this.runnable(n)) return Promise.resolve();
    this.stopped = false;
    return this.runFrom(n);
  }

  private async runFrom(qadam: AvtoStep): Promise<void> {
    this.chain = true;
    try {
      let joriy: AvtoStep | null = qadam;
      while (joriy !== null) {
        const ok = await this.runOne(joriy);
        if (!ok || this.stopped) return;
        const n = this.next();
        joriy = n !== null && n !== 'korish' && n !== 'skript' && this.runnable(n) && this.s.hujjat.qadamlar[n].holat === 'kutmoqda' ? n : null;
      }
    } finally {
      this.chain = false;
      this.o.zanjirTugadi?.();
    }
  }

  private async runOne(qadam: AvtoStep): Promise<boolean> {
    const controller = new AbortController();
    this.controller = controller;
    this.set({ ishlayapti: qadam, jarayon: '', boshlandi: (this.o.now?.() ?? new Date()).getTime() });
    let natija: StepOutcome;
    try {
      natija = await this.o.jadval[qadam]!({
        signal: controller.signal,
        hujjat: this.s.hujjat,
        jarayon: (matn) => this.s.ishlayapti === qadam && this.set({ jarayon: matn }),
      });
    } catch (e) {
      natija = { holat: 'xato', izoh: this.o.xatoMatni?.(e) ?? String(e) };
    }
    this.controller = null;
    const vaqt = this.o.now?.() ?? new Date();
    const { ovozlar } = natija.holat === 'tayyor' ? natija : { ovozlar: undefined };
    this.set({ ishlayapti: null, jarayon: '', boshlandi: null });
    await this.record((now) => {
      let hujjat = setAvtoStep(now, qadam, natija.holat, natija.izoh, vaqt);
      if (ovozlar !== undefined) hujjat = { ...hujjat, ovozlar };
      if (qadam === 'skript' && natija.holat === 'tayyor') hujjat = { ...hujjat, korildi: false };
      return hujjat;
    });
    return natija.holat === 'tayyor';
  }

  /** Stops the running step (its routine sees the abort) and keeps the next ones from starting. */
  stop(): void {
    if (this.s.ishlayapti === null) return;
    this.stopped = true;
    this.controller?.abort();
  }

  /** Ends the review pause and goes on with the steps after the script. */
  async finishReview(): Promise<void> {
    if (this.next() !== 'korish') return;
    this.stopped = false;
    await this.record((now) => ({ ...now, korildi: true }));
    await this.auto();
  }

  /** Marks a failed or waiting step done with the given note and goes on. */
  async skip(qadam: AvtoStep, izoh: string): Promise<void> {
    if (this.s.ishlayapti !== null) return;
    const vaqt = this.o.now?.() ?? new Date();
    await this.record((now) => setAvtoStep(now, qadam, 'tayyor', izoh, vaqt));
    this.stopped = false;
    await this.auto();
  }

  /** Changes a field of the document other than the steps (the image method). */
  async change(patch: Partial<Omit<AvtoDoc, 'qadamlar'>>): Promise<void> {
    await this.record((now) => ({ ...now, ...patch }));
  }
}

export { avtoSteps };
