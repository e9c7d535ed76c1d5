// The undo history of the open project: past states oldest first, the present, future states
// nearest first. An edit that returns the same object, or a copy equal to the present, is no step.
// The present's id counter is past every id any state holds or ever held: undo and redo never take
// it back, so a new id never repeats one that a state, or the stored document, holds.
import { changeBetween, type ConflictPath } from '../../project/birlashtirish';
import { clashingIds, freeIdNumber, renameIds } from '../../project/hujjat';
import { sameContent } from '../../project/tenglik';
import type { ProjectDoc } from '../../project/turlar';

export const historyLimit = 200;

export interface EditHistory {
  oldingi: ProjectDoc[];
  joriy: ProjectDoc;
  keyingi: ProjectDoc[];
}

export function newEditHistory(loyiha: ProjectDoc): EditHistory {
  return { oldingi: [], joriy: loyiha, keyingi: [] };
}

/** Whether two projects hold the same data (a gesture that ended where it began builds a new, equal one). */
function sameProject(a: ProjectDoc, b: ProjectDoc): boolean {
  return sameContent(a, b);
}

/** The project with its id counter at least `keyingiId`; the same object when it is already. */
function counterAtLeast(loyiha: ProjectDoc, keyingiId: number): ProjectDoc {
  return loyiha.keyingiId >= keyingiId ? loyiha : { ...loyiha, keyingiId };
}

export function pushEditHistory(tarix: EditHistory, loyiha: ProjectDoc): EditHistory {
  if (sameProject(loyiha, tarix.joriy)) return tarix;
  const oldingi = [...tarix.oldingi, tarix.joriy];
  return {
    oldingi: oldingi.length > historyLimit ? oldingi.slice(oldingi.length - historyLimit) : oldingi,
    joriy: counterAtLeast(loyiha, Math.max(tarix.joriy.keyingiId, freeIdNumber(loyiha))),
    keyingi: [],
  };
}

export function undoEdit(tarix: EditHistory): EditHistory {
  if (tarix.oldingi.length === 0) return tarix;
  return {
    oldingi: tarix.oldingi.slice(0, -1),
    joriy: counterAtLeast(tarix.oldingi[tarix.oldingi.length - 1], tarix.joriy.keyingiId),
    keyingi: [tarix.joriy, ...tarix.keyingi],
  };
}

export function redoEdit(tarix: EditHistory): EditHistory {
  if (tarix.keyingi.length === 0) return tarix;
  return {
    oldingi: [...tarix.oldingi, tarix.joriy],
    joriy: counterAtLeast(tarix.keyingi[0], tarix.joriy.keyingiId),
    keyingi: tarix.keyingi.slice(1),
  };
}

/** Passes every state through a function (the scene-file linking); the same history when none changes. */
export function mapEditHistory(tarix: EditHistory, f: (loyiha: ProjectDoc) => ProjectDoc): EditHistory {
  let ozgardi = false;
  const ot = (l: ProjectDoc) => {
    const y = f(l);
    if (y !== l) ozgardi = true;
    return y;
  };
  const natija = { oldingi: tarix.oldingi.map(ot), joriy: ot(tarix.joriy), keyingi: tarix.keyingi.map(ot) };
  return ozgardi ? natija : tarix;
}

export interface ElsewhereLaid {
  tarix: EditHistory;
  /**
   * What changed elsewhere where the present keeps the editor's own value: a field, or a list item as
   * the field and the item's id ("kliplar k3").
   */
  ziddiyat: string[];
}

/** A conflict's name: the field, with the id of the clip, track or scene in it. */
function conflictName([maydon, element]: ConflictPath): string {
  const nom = typeof maydon === 'string' ? maydon : '';
  return Array.isArray(element) && element[1] === 'id' ? `${nom} ${element[0]}` : nom;
}

/**
 * Lays a change written elsewhere (the stored project went from `base` to `next`) through every state
 * of the history, as no undo step: clips, tracks, scenes and the other lists item by item, objects key
 * by key. A state takes each change where it still holds the base's value (by content); where the
 * editor changed the same field of the same item the state keeps its own value. So undoing past the
 * editor's edit shows the other value, and nothing is lost without a word: such places in the present
 * are reported. Items the other writer added under an id a state already gave to its own item get new
 * ids; the id counter of every state goes past the other writer's.
 */
export function layElsewhere(tarix: EditHistory, base: ProjectDoc, next: ProjectDoc): ElsewhereLaid {
  const states = [...tarix.oldingi, tarix.joriy, ...tarix.keyingi];
  const yangiNomlar = clashingIds(states, base, next);
  const laid = yangiNomlar.size === 0 ? next : renameIds(next, yangiNomlar);
  const keyingiId = Math.max(...[laid, ...states].map(freeIdNumber));
  // The counter is no field of its own: it only ever goes up.
  const change = changeBetween({ ...base, keyingiId: 0 }, { ...laid, keyingiId: 0 });
  if (!change && tarix.joriy.keyingiId >= keyingiId) return { tarix, ziddiyat: [] };
  const conflicts: ConflictPath[] = [];
  const lay = (l: ProjectDoc, paths?: ConflictPath[]): ProjectDoc =>
    counterAtLeast(change ? (change.lay(l, paths) as ProjectDoc) : l, keyingiId);
  const t = mapEditHistory(tarix, (l) => (l === tarix.joriy ? l : lay(l)));
  return {
    tarix: { ...t, joriy: lay(tarix.joriy, conflicts) },
    ziddiyat: [...new Set(conflicts.map(conflictName))],
  };
}
