// The project document's write path for every change made outside the montage editor (the card's
// selects, the script run and the script screen, the images step): the change is laid onto
// `loyiha.json` as it is when the change is written, read fresh, never onto a copy a screen took
// earlier, and written based on the version it read, so that a write from another page meanwhile
// makes it read and lay the change again. The writes of one folder go one after another in the page,
// and every open view of the project in the page hears the document as written.
import { invokeLoyihaOqiVersiya, invokeLoyihaSaqlaAsos } from '../kopruk/buyruqlar/loyiha';
import { changeDocument, onDocumentWritten, readDocument, watchDocument, type DocumentAccess, type DocumentWritten } from '../kopruk/hujjatlar';
import { uiText } from '../matnlar';
import { sameContent } from './tenglik';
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
  /** The stored version after the write. */
  versiya: string;
  /** The change itself; absent for a view's save of its own copy (the editor's autosave). */
  ozgarish?: ProjectChange;
}

type Listener = (w: ProjectWritten) => void;

/** The stored project of `papka` as a value, or the opening's sentence when there is none or it cannot be used. */
export function storedProject(papka: string, qiymat: unknown): ProjectDoc {
  if (qiymat === null || qiymat === undefined) throw new Error(uiText('loyiha.jsonYoq', { papka }));
  const { loyiha, yangiroq } = parseProject(qiymat);
  if (yangiroq) throw new Error(uiText('loyiha.yangiroq'));
  if (loyiha === null) throw new Error(uiText('loyiha.buzilgan'));
  return loyiha;
}

const kirishlar = new Map<string, DocumentAccess<ProjectDoc>>();
const listeners = new Set<Listener>();

/** `loyiha.json` of `papka` as a versioned document; this page's listeners hear its writes. */
export function projectDocument(papka: string): DocumentAccess<ProjectDoc> {
  let kirish = kirishlar.get(papka);
  if (!kirish) {
    kirish = {
      kalit: `loyiha:${papka}`,
      readRaw: () => invokeLoyihaOqiVersiya(papka),
      writeRaw: (loyiha, asos) => invokeLoyihaSaqlaAsos(papka, loyiha, asos),
      parse: (qiymat) => storedProject(papka, qiymat),
    };
    kirishlar.set(papka, kirish);
    onDocumentWritten<ProjectDoc>(kirish.kalit, (w) => {
      const pw = written(papka, w);
      for (const f of [...listeners]) f(pw);
    });
  }
  return kirish;
}

/** The stored project of `papka`, or the opening's sentence when there is none or it cannot be read. */
export async function readCurrentProject(papka: string): Promise<ProjectDoc> {
  return (await readDocument(projectDocument(papka))).qiymat;
}

function written(papka: string, w: DocumentWritten<ProjectDoc>): ProjectWritten {
  return { papka, oldin: w.oldin, loyiha: w.qiymat, versiya: w.versiya, ozgarish: w.ozgarish };
}

/**
 * Lays `ozgarish` onto the project of `papka` as it is when the earlier writes of that folder are
 * done, writes it when it changed, and tells every listener. Answers the document before and after.
 */
export async function changeProject(papka: string, ozgarish: ProjectChange): Promise<ProjectWritten> {
  return written(papka, await changeDocument(projectDocument(papka), ozgarish));
}

/** Hears every write of every project made in this page; answers the function that stops listening. */
export function onProjectWritten(f: Listener): () => void {
  listeners.add(f);
  return () => void listeners.delete(f);
}

/**
 * Follows the stored project of `papka` for a view that shows it: `f` gets it as read now and after
 * every write, in this page or in another one. Answers the function that stops.
 */
export function watchProject(papka: string, f: (loyiha: ProjectDoc) => void): () => void {
  const w = watchDocument(projectDocument(papka), f);
  return () => w.stop();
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
      if (sameContent(base[k], target[k]) || !sameContent(now[k], base[k])) continue;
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
  const keys = (Object.keys(mine) as (keyof ProjectDoc)[]).filter((k) => !sameContent(base[k], mine[k]));
  return (now) => {
    const changed = keys.filter((k) => !sameContent(now[k], mine[k]));
    if (changed.length === 0) return now;
    const out = { ...now } as unknown as Record<string, unknown>;
    for (const k of changed) out[k] = mine[k];
    return out as unknown as ProjectDoc;
  };
}
