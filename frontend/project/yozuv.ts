// The project document's write path for every change made outside the montage editor (the card's
// selects, the script run and the script screen, the images step): the change is laid onto
// `loyiha.json` as it is when the change is written, read fresh, never onto a copy a screen took
// earlier. The writes of one folder go one after another, and every open view of the project hears
// the document as written, with the change itself, so that a view holding its own copy (the editor)
// lays the same change onto it.
import { invokeLoyihaOqi, invokeLoyihaSaqla } from '../kopruk/buyruqlar/loyiha';
import { uiText } from '../matnlar';
import { parseProject } from './hujjat';
import type { ProjectDoc } from './turlar';

/** One change of the project: the document as it is now in, the changed one out (the same one: no change). */
export type ProjectChange = (now: ProjectDoc) => ProjectDoc;

export interface ProjectWritten {
  papka: string;
  /** The document the change was laid onto. */
  oldin: ProjectDoc;
  /** The document as written (`oldin` when the change changed nothing: then nothing was written). */
  loyiha: ProjectDoc;
  ozgarish: ProjectChange;
}

type Listener = (w: ProjectWritten) => void;

const queues = new Map<string, Promise<unknown>>();
const listeners = new Set<Listener>();

/** The stored project of `papka`, or the opening's sentence when there is none or it cannot be read. */
export async function readCurrentProject(papka: string): Promise<ProjectDoc> {
  const qiymat = await invokeLoyihaOqi(papka);
  if (qiymat === null || qiymat === undefined) throw new Error(uiText('loyiha.jsonYoq', { papka }));
  const { loyiha, yangiroq } = parseProject(qiymat);
  if (yangiroq) throw new Error(uiText('loyiha.yangiroq'));
  if (loyiha === null) throw new Error(uiText('loyiha.buzilgan'));
  return loyiha;
}

/**
 * Lays `ozgarish` onto the project of `papka` as it is when the earlier writes of that folder are
 * done, writes it when it changed, and tells every listener. Answers the document before and after.
 */
export function changeProject(papka: string, ozgarish: ProjectChange): Promise<ProjectWritten> {
  const before = queues.get(papka) ?? Promise.resolve();
  const run = before.then(
    () => layChange(papka, ozgarish),
    () => layChange(papka, ozgarish),
  );
  const tail = run.catch(() => undefined);
  queues.set(papka, tail);
  void tail.then(() => {
    if (queues.get(papka) === tail) queues.delete(papka);
  });
  return run;
}

async function layChange(papka: string, ozgarish: ProjectChange): Promise<ProjectWritten> {
  const oldin = await readCurrentProject(papka);
  const loyiha = ozgarish(oldin);
  const w: ProjectWritten = { papka, oldin, loyiha, ozgarish };
  if (loyiha === oldin) return w;
  await invokeLoyihaSaqla(papka, loyiha);
  for (const f of [...listeners]) {
    try {
      f(w);
    } catch {
      // A view's failure to show the change does not undo the write.
    }
  }
  return w;
}

/** Hears every written change of every project; answers the function that stops listening. */
export function onProjectWritten(f: Listener): () => void {
  listeners.add(f);
  return () => void listeners.delete(f);
}

/**
 * The change that takes the project from `base` back to `target` on the fields where `target` differs
 * and the project still holds `base`'s value (compared by content): what someone else changed since
 * stays. Used to undo a change that was laid earlier.
 */
export function fieldsBackTo(base: ProjectDoc, target: ProjectDoc): ProjectChange {
  return (now) => {
    let out: ProjectDoc | null = null;
    for (const k of Object.keys(target) as (keyof ProjectDoc)[]) {
      if (same(base[k], target[k]) || !same(now[k], base[k])) continue;
      out ??= { ...now };
      (out as unknown as Record<string, unknown>)[k] = target[k];
    }
    return out ?? now;
  };
}

/**
 * The change a screen made to its own copy (`base` to `mine`), as a change of the project as it is:
 * the fields the screen changed take its values, every other field stays as stored.
 */
export function ownChanges(base: ProjectDoc, mine: ProjectDoc): ProjectChange {
  const keys = (Object.keys(mine) as (keyof ProjectDoc)[]).filter((k) => !same(base[k], mine[k]));
  return (now) => {
    const changed = keys.filter((k) => !same(now[k], mine[k]));
    if (changed.length === 0) return now;
    const out = { ...now } as unknown as Record<string, unknown>;
    for (const k of changed) out[k] = mine[k];
    return out as unknown as ProjectDoc;
  };
}

function same(a: unknown, b: unknown): boolean {
  return a === b || JSON.stringify(a) === JSON.stringify(b);
}
