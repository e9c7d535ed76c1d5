// The project document's write path for every change made outside the montage editor (the card's
// selects, the script run and the script screen, the images step): the change is laid onto
// `loyiha.json` as it is when the change is written, read fresh, never onto a copy a screen took
// earlier, and written based on the version it read, so that a write from another page meanwhile
// makes it read and lay the change again. The writes of one folder go one after another in the page,
// and every open view of the project in the page hears the document as written.
import { invokeLoyihaOqiVersiya, invokeLoyihaSaqlaAsos } from '../kopruk/buyruqlar/loyiha';
import { changeDocument, onDocumentWritten, readDocument, watchDocument, type DocumentAccess, type DocumentWritten } from '../kopruk/hujjatlar';
import { uiText } from '../matnlar';
import type { DraftKind } from '../ui/qoralama';
import { changeBetween, type ConflictPath } from './birlashtirish';
import { sameContent } from './tenglik';
import { clashingIds, freeIdNumber, parseProject, renameIds } from './hujjat';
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
      writeRaw: (loyiha, asos, qoy) => invokeLoyihaSaqlaAsos(papka, loyiha, asos, qoy),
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
 * and the project still holds `base`'s value (compared by content), item by item (clips, tracks, scenes
 * by id) and key by key: an item or key someone else added, changed or removed since stays as they left
 * it. Used to undo a change that was laid earlier.
 */
export function fieldsBackTo(base: ProjectDoc, target: ProjectDoc): ProjectChange {
  return layBetween(base, target, false);
}

/**
 * The change a screen or job made to its own copy (`base` to `mine`), as a change of the project as it
 * is: only the items and keys it added, changed or removed take its values, every other one stays as
 * stored. Where someone else changed the same item or key since `base`, the job's value wins.
 */
export function ownChanges(base: ProjectDoc, mine: ProjectDoc): ProjectChange {
  return layBetween(base, mine, true);
}

/** The fields of the timeline: a change of them is laid only onto the timeline it was made on. */
const timeline = (l: ProjectDoc) => [l.kliplar, l.yolaklar];

/**
 * The drafts of the project (the editor's, the card's): the change laid onto the project as stored
 * where it still holds the draft's base, item by item and field by field; a place changed since keeps
 * the stored value. Refused when the timeline was changed elsewhere as well, since a field-by-field
 * merge of two timelines does not hold.
 */
export const projectDraftKind: DraftKind = {
  access: ({ papka }) => projectDocument(papka!) as DocumentAccess<unknown>,
  lay: (b, m, s, notLaid) => {
    const [base, mine, now] = [b, m, s] as ProjectDoc[];
    const ownTimeline = !sameContent(timeline(base!), timeline(mine!));
    if (ownTimeline && !sameContent(timeline(base!), timeline(now!)) && !sameContent(timeline(mine!), timeline(now!))) throw new Error(uiText('qoralama.qoyilmadi'));
    // No item is renamed away from a clash: an item of the draft's own landed write, changed since, holds its id.
    const c = changeBetween(noCounter(base!), noCounter(mine!));
    const out = (c?.lay(now!, notLaid as ConflictPath[]) ?? now!) as ProjectDoc;
    if (out === now) return now;
    const keyingiId = Math.max(now!.keyingiId, mine!.keyingiId, freeIdNumber(out));
    return keyingiId === out.keyingiId ? out : { ...out, keyingiId };
  },
};

/** The id counter is no field of its own: it only ever goes up, past every id the document holds. */
const noCounter = (l: ProjectDoc): ProjectDoc => ({ ...l, keyingiId: 0 });

/**
 * The change from `base` to `next` laid onto the project as it is; `wins` when `next`'s value goes where
 * the project holds a third one. Items `next` added under an id the project gave to another item since
 * get new ids.
 */
function layBetween(base: ProjectDoc, next: ProjectDoc, wins: boolean): ProjectChange {
  const change = changeBetween(noCounter(base), noCounter(next));
  return (now) => {
    if (!change) return now;
    const yangiNomlar = clashingIds([now], base, next);
    const laid = yangiNomlar.size === 0 ? next : renameIds(next, yangiNomlar);
    const c = laid === next ? change : changeBetween(noCounter(base), noCounter(laid));
    const out = (c ? (wins ? c.layOver(now) : c.lay(now)) : now) as ProjectDoc;
    if (out === now) return now;
    const keyingiId = Math.max(now.keyingiId, laid.keyingiId, freeIdNumber(out));
    return keyingiId === out.keyingiId ? out : { ...out, keyingiId };
  };
}
