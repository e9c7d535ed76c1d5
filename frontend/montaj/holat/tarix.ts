// The undo history of the open project: past states oldest first, the present, future states
// nearest first. An edit that returns the same object, or a copy equal to the present, is no step.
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

export function pushEditHistory(tarix: EditHistory, loyiha: ProjectDoc): EditHistory {
  if (sameProject(loyiha, tarix.joriy)) return tarix;
  const oldingi = [...tarix.oldingi, tarix.joriy];
  return { oldingi: oldingi.length > historyLimit ? oldingi.slice(oldingi.length - historyLimit) : oldingi, joriy: loyiha, keyingi: [] };
}

export function undoEdit(tarix: EditHistory): EditHistory {
  if (tarix.oldingi.length === 0) return tarix;
  return {
    oldingi: tarix.oldingi.slice(0, -1),
    joriy: tarix.oldingi[tarix.oldingi.length - 1],
    keyingi: [tarix.joriy, ...tarix.keyingi],
  };
}

export function redoEdit(tarix: EditHistory): EditHistory {
  if (tarix.keyingi.length === 0) return tarix;
  return { oldingi: [...tarix.oldingi, tarix.joriy], joriy: tarix.keyingi[0], keyingi: tarix.keyingi.slice(1) };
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
  /** The fields that changed elsewhere where the present keeps the editor's own value. */
  ziddiyat: (keyof ProjectDoc)[];
}

/**
 * Lays a change written elsewhere (the stored project went from `base` to `next`) through every state
 * of the history, as no undo step: in each state a field changed elsewhere takes the new value where
 * the state still holds `base`'s (by content); where the editor's own edit changed that field the
 * state keeps its own value. So undoing past the editor's edit shows the other value, and nothing
 * is lost without a word: such fields of the present are reported.
 */
export function layElsewhere(tarix: EditHistory, base: ProjectDoc, next: ProjectDoc): ElsewhereLaid {
  const keys = new Set([...Object.keys(base), ...Object.keys(next)] as (keyof ProjectDoc)[]);
  const changed = [...keys].filter((k) => !sameContent(base[k], next[k]));
  if (changed.length === 0) return { tarix, ziddiyat: [] };
  const ziddiyat = changed.filter((k) => !sameContent(tarix.joriy[k], base[k]) && !sameContent(tarix.joriy[k], next[k]));
  const lay = (l: ProjectDoc): ProjectDoc => {
    let out: Record<string, unknown> | null = null;
    for (const k of changed) {
      if (!sameContent(l[k], base[k]) || sameContent(l[k], next[k])) continue;
      out ??= { ...l };
      if (next[k] === undefined) delete out[k];
      else out[k] = next[k];
    }
    return (out as ProjectDoc | null) ?? l;
  };
  return { tarix: mapEditHistory(tarix, lay), ziddiyat };
}
