// The script screen's running job (a simple run, a stage, the full chain), kept per project folder
// apart from the screen: the job goes on after «Orqaga», and a script screen of that folder opened
// meanwhile shows it (its progress and «To'xtatish») and starts no second one. What the job reports
// (the work it saved, its messages, its project change, its error, its end) goes to whichever screen
// of the folder is open when it comes; its messages and error, told while no screen was open, are
// kept for the folder (the card shows them) and handed to the next script screen of it.
import { invokeAiBekor } from '../kopruk/buyruqlar';
import type { ProjectDoc } from '../project';
import type { ScriptWork } from './ish';

/** What an open script screen takes from a job of its folder. */
export interface JobScreen {
  band(band: boolean): void;
  jarayon(matn: string | null): void;
  /** The work as the job saved it. */
  ish(work: ScriptWork): void;
  xabarlar(m: string[]): void;
  xato(m: string | null): void;
  /** The project the job changed, with the one before it (for one undo). */
  loyiha(next: ProjectDoc, before: ProjectDoc): void;
}

export class ScriptJob {
  jarayon: string | null = null;
  private toxta = false;

  constructor(readonly papka: string) {}

  toxtadimi = (): boolean => this.toxta;

  stop(): void {
    this.toxta = true;
    void invokeAiBekor().catch(() => {});
  }

  /** Sends a report to every open screen of the folder; with none open, its messages and error are kept. */
  tell(f: (s: JobScreen) => void): void {
    const open = [...(screens.get(this.papka) ?? [])];
    if (open.length === 0) f(keeper(this.papka));
    for (const s of open) f(s);
  }

  setJarayon(matn: string | null): void {
    this.jarayon = matn;
    this.tell((s) => s.jarayon(matn));
  }
}

const jobs = new Map<string, ScriptJob>();
const screens = new Map<string, Set<JobScreen>>();

/** What a job told while no script screen of its folder was open. */
export interface LeftReport {
  xato: string | null;
  xabarlar: string[];
}

const left = new Map<string, LeftReport>();
const leftListeners = new Set<(papka: string) => void>();

function keep(papka: string, r: LeftReport): void {
  if (r.xato === null && r.xabarlar.length === 0) left.delete(papka);
  else left.set(papka, r);
  for (const f of [...leftListeners]) f(papka);
}

/** A screen that stands for the absent ones: it keeps the messages and the error for the folder. */
function keeper(papka: string): JobScreen {
  const now = () => left.get(papka) ?? { xato: null, xabarlar: [] };
  return {
    band: () => {},
    jarayon: () => {},
    ish: () => {},
    loyiha: () => {},
    xabarlar: (m) => keep(papka, { ...now(), xabarlar: [...m] }),
    xato: (m) => keep(papka, { ...now(), xato: m }),
  };
}

/** The messages and error a job of the folder left while no script screen was open, or null. */
export function leftScriptReport(papka: string): LeftReport | null {
  return left.get(papka) ?? null;
}

/** Hears each change of a folder's left report; answers the function that stops listening. */
export function onLeftScriptReport(f: (papka: string) => void): () => void {
  leftListeners.add(f);
  return () => void leftListeners.delete(f);
}

/** The job running on the folder's script work, or null. */
export function runningScriptJob(papka: string): ScriptJob | null {
  return jobs.get(papka) ?? null;
}

const jobListeners = new Set<(papka: string) => void>();

/** Hears each folder whose script job started or ended; answers the function that stops listening. */
export function onScriptJob(f: (papka: string) => void): () => void {
  jobListeners.add(f);
  return () => void jobListeners.delete(f);
}

function jobChanged(papka: string): void {
  for (const f of [...jobListeners]) f(papka);
}

/** Registers an open screen of the folder; answers the function that removes it. */
export function attachScriptScreen(papka: string, s: JobScreen): () => void {
  let set = screens.get(papka);
  if (!set) screens.set(papka, (set = new Set()));
  set.add(s);
  // A report left while no screen was open is shown here and no longer kept.
  const r = left.get(papka);
  if (r !== undefined) {
    keep(papka, { xato: null, xabarlar: [] });
    if (r.xabarlar.length > 0) s.xabarlar(r.xabarlar);
    if (r.xato !== null) s.xato(r.xato);
  }
  return () => {
    set.delete(s);
    if (set.size === 0 && screens.get(papka) === set) screens.delete(papka);
  };
}

/** Tells every open screen of the folder the work as just saved. */
export function announceScriptWork(papka: string, work: ScriptWork): void {
  for (const s of [...(screens.get(papka) ?? [])]) s.ish(work);
}

/**
 * Starts `body` as the folder's job unless one runs there already (then answers false and starts
 * nothing). Failures go to the open screens as their error text through `errorText`.
 */
export async function startScriptJob(papka: string, body: (job: ScriptJob) => Promise<void>, errorText: (e: unknown) => string): Promise<boolean> {
  if (jobs.has(papka)) return false;
  const job = new ScriptJob(papka);
  jobs.set(papka, job);
  jobChanged(papka);
  job.tell((s) => {
    s.band(true);
    s.xato(null);
    s.xabarlar([]);
  });
  try {
    await body(job);
  } catch (e) {
    job.tell((s) => s.xato(errorText(e)));
  } finally {
    jobs.delete(papka);
    jobChanged(papka);
    job.jarayon = null;
    job.tell((s) => {
      s.band(false);
      s.jarayon(null);
    });
  }
  return true;
}
