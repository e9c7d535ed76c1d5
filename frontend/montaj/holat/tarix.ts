// The undo history of the open project: past states oldest first, the present, future states
// nearest first, with the log of the editor's own operations they follow from (jurnal.ts). An edit
// that returns the same object, or a copy equal to the present, is no step.
// The present's id counter is past every id any state holds or ever held: undo and redo never take
// it back, so a new id never repeats one that a state, or the stored document, holds.
import { changeBetween, type ConflictPath } from '../../project/birlashtirish';
import { freeIdNumber, idCarriers, ownIdsTaken, renameIds } from '../../project/hujjat';
import { byStart, clipEnd, getMainVideoTrack, isMagnetTrack } from '../../project/tahrir/asos';
import { rippleMainTrack } from '../../project/tahrir/magnit';
import { sameContent } from '../../project/tenglik';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { applyAmal, idsGiven, newJurnal, redoStep, restartedJurnal, undoStep, withStep, type Amal, type Jurnal } from './jurnal';

export const historyLimit = 200;

export interface EditHistory {
  oldingi: ProjectDoc[];
  joriy: ProjectDoc;
  keyingi: ProjectDoc[];
  /** Every id the editor has seen in the stored project: its states' other ids are its own, never stored. */
  saqlangan: ReadonlySet<string>;
  /** The own ids of a write the editor sent whose answer never came: they may be stored. */
  yuborilgan: ReadonlySet<string>;
  /** The editor's own operations every state follows from since the stored project it last saw. */
  jurnal: Jurnal;
}

export function newEditHistory(loyiha: ProjectDoc): EditHistory {
  return { oldingi: [], joriy: loyiha, keyingi: [], saqlangan: new Set(idCarriers(loyiha).keys()), yuborilgan: new Set(), jurnal: newJurnal(loyiha) };
}

/** The stored ids with those of `loyiha` added; the same set when it adds none. */
function withStoredIds(saqlangan: ReadonlySet<string>, loyiha: ProjectDoc): ReadonlySet<string> {
  const yangi = [...idCarriers(loyiha).keys()].filter((id) => !saqlangan.has(id));
  return yangi.length === 0 ? saqlangan : new Set([...saqlangan, ...yangi]);
}

/** Whether two projects hold the same data (a gesture that ended where it began builds a new, equal one). */
function sameProject(a: ProjectDoc, b: ProjectDoc): boolean {
  return sameContent(a, b);
}

/** The project with its id counter at least `keyingiId`; the same object when it is already. */
function counterAtLeast(loyiha: ProjectDoc, keyingiId: number): ProjectDoc {
  return loyiha.keyingiId >= keyingiId ? loyiha : { ...loyiha, keyingiId };
}

/** Whether the operation makes `loyiha` of `l`. */
function gives(l: ProjectDoc, amal: Amal, loyiha: ProjectDoc): boolean {
  try {
    return sameProject(applyAmal(l, amal), loyiha);
  } catch {
    return false;
  }
}

/**
 * The history with `loyiha` as a new step. `amal` names the operation that made it from the present;
 * without it, or when it does not give `loyiha`, the step is its change.
 */
export function pushEditHistory(tarix: EditHistory, loyiha: ProjectDoc, amal?: Amal): EditHistory {
  if (sameProject(loyiha, tarix.joriy)) return tarix;
  const oldingi = [...tarix.oldingi, tarix.joriy];
  const joriy = counterAtLeast(loyiha, Math.max(tarix.joriy.keyingiId, freeIdNumber(loyiha)));
  const j = tarix.jurnal;
  const named = amal?.tur === 'nomli' ? { ...amal, yangi: idsGiven(tarix.joriy, loyiha) } : amal;
  const adi = named !== undefined && gives(tarix.joriy, named, loyiha) ? named : { tur: 'farq' as const, oldin: tarix.joriy, keyin: joriy };
  return {
    ...tarix,
    oldingi: oldingi.length > historyLimit ? oldingi.slice(oldingi.length - historyLimit) : oldingi,
    joriy,
    keyingi: [],
    jurnal: withStep(j, adi, historyLimit),
  };
}

/**
 * The log after an undo or redo: the step switched, or, for a state it does not hold (from before the
 * log started again), started again at the stored project.
 */
function switchedLog(tarix: EditHistory, joriy: ProjectDoc, step: (j: Jurnal) => Jurnal | null): Jurnal {
  const j = tarix.jurnal;
  return step(j) ?? restartedJurnal(j, j.asos, joriy);
}

export function undoEdit(tarix: EditHistory): EditHistory {
  if (tarix.oldingi.length === 0) return tarix;
  const joriy = counterAtLeast(tarix.oldingi[tarix.oldingi.length - 1], tarix.joriy.keyingiId);
  return {
    ...tarix,
    oldingi: tarix.oldingi.slice(0, -1),
    joriy,
    keyingi: [tarix.joriy, ...tarix.keyingi],
    jurnal: switchedLog(tarix, joriy, undoStep),
  };
}

export function redoEdit(tarix: EditHistory): EditHistory {
  if (tarix.keyingi.length === 0) return tarix;
  const joriy = counterAtLeast(tarix.keyingi[0], tarix.joriy.keyingiId);
  return {
    ...tarix,
    oldingi: [...tarix.oldingi, tarix.joriy],
    joriy,
    keyingi: tarix.keyingi.slice(1),
    jurnal: switchedLog(tarix, joriy, redoStep),
  };
}

/**
 * The history once `loyiha` is written: its ids are stored ones from then on. A write that went
 * through after one whose answer never came was based on what that one left: nothing is unsure now.
 */
export function markStored(tarix: EditHistory, loyiha: ProjectDoc): EditHistory {
  const saqlangan = withStoredIds(tarix.saqlangan, loyiha);
  return { ...tarix, saqlangan, yuborilgan: new Set(), jurnal: restartedJurnal(tarix.jurnal, loyiha, tarix.joriy) };
}

/** The history once a write of `loyiha` was sent and its answer never came: its own ids may be stored. */
export function markSent(tarix: EditHistory, loyiha: ProjectDoc): EditHistory {
  const yangi = [...idCarriers(loyiha).keys()].filter((id) => !tarix.saqlangan.has(id) && !tarix.yuborilgan.has(id));
  return yangi.length === 0 ? tarix : { ...tarix, yuborilgan: new Set([...tarix.yuborilgan, ...yangi]) };
}

/** Passes every state through a function (the scene-file linking); the same history when none changes. */
export function mapEditHistory(tarix: EditHistory, f: (loyiha: ProjectDoc) => ProjectDoc): EditHistory {
  let ozgardi = false;
  const ot = (l: ProjectDoc) => {
    const y = f(l);
    if (y !== l) ozgardi = true;
    return y;
  };
  const natija = { ...tarix, oldingi: tarix.oldingi.map(ot), joriy: ot(tarix.joriy), keyingi: tarix.keyingi.map(ot) };
  if (!ozgardi) return tarix;
  // The states no longer follow from the operations: the log starts again at the stored project.
  return { ...natija, jurnal: restartedJurnal(tarix.jurnal, tarix.jurnal.asos, natija.joriy) };
}

export interface ElsewhereLaid {
  tarix: EditHistory;
  /**
   * What changed elsewhere where the present keeps the editor's own value: a field, or a list item as
   * the field and the item's id ("kliplar k3").
   */
  ziddiyat: string[];
  /**
   * The editor's own items that gave up their id, old id to new. The old id names another writer's
   * item from now on: every id the editor holds outside its history goes through `renamedId`.
   */
  nomlar: ReadonlyMap<string, string>;
}

/** An id the editor holds (selected, being dragged, shown in a panel) after the ids `nomlar` renamed. */
export function renamedId(id: string, nomlar: ReadonlyMap<string, string>): string {
  return nomlar.get(id) ?? id;
}

/** A conflict's name: the field, with the id of the clip, track or scene in it. */
function conflictName([maydon, element]: ConflictPath): string {
  const nom = typeof maydon === 'string' ? maydon : '';
  return Array.isArray(element) && element[1] === 'id' ? `${nom} ${element[0]}` : nom;
}

/** How the clips of a magnetic main track lie: end to end from 0, with a hole somewhere, or overlapping. */
function mainTrackLie(l: ProjectDoc): 'butun' | 'teshik' | 'ustma' {
  const asosiy = getMainVideoTrack(l);
  if (!asosiy || !isMagnetTrack(l, asosiy.id)) return 'butun';
  const ustida = l.kliplar.filter((k) => k.yolakId === asosiy.id).sort(byStart);
  if (ustida.some((k, i) => i > 0 && k.boshlanish < clipEnd(ustida[i - 1]))) return 'ustma';
  return ustida.some((k, i) => k.boshlanish !== (i === 0 ? 0 : clipEnd(ustida[i - 1]))) ? 'teshik' : 'butun';
}

/**
 * A state the change was laid onto, mended on its magnetic main track: there a clip's start follows
 * from the clips before it, so a clip removed elsewhere goes from a state that holds it unchanged but
 * for its start, and a track the change left overlapping, or with a hole that neither the state nor
 * the stored project had (a user's own delete may leave one), is laid end to end again.
 */
function mainTrackMended(oldin: ProjectDoc, l: ProjectDoc, base: ProjectDoc, next: ProjectDoc): ProjectDoc {
  const asosiy = getMainVideoTrack(l);
  if (!asosiy || !isMagnetTrack(l, asosiy.id)) return l;
  const qolgan = new Set(next.kliplar.map((k) => k.id));
  const asosda = new Map(base.kliplar.map((k) => [k.id, k]));
  const startless = (k: Clip) => ({ ...k, boshlanish: 0 });
  const ketadi = l.kliplar.filter((k) => {
    const b = asosda.get(k.id);
    return k.yolakId === asosiy.id && b !== undefined && !qolgan.has(k.id) && sameContent(startless(k), startless(b));
  });
  const m = ketadi.length === 0 ? l : { ...l, kliplar: l.kliplar.filter((k) => !ketadi.includes(k)) };
  if (m !== l) return rippleMainTrack(m);
  if (l === oldin) return l;
  const lie = mainTrackLie(l);
  const mended = lie === 'ustma' || (lie === 'teshik' && mainTrackLie(oldin) !== 'teshik' && mainTrackLie(next) !== 'teshik');
  return mended ? rippleMainTrack(l) : l;
}

/**
 * Lays a change written elsewhere (the stored project went from `base` to `next`) through every state
 * of the history, as no undo step: clips, tracks, scenes and the other lists item by item, objects key
 * by key. A state takes each change where it still holds the base's value (by content); where the
 * editor changed the same field of the same item the state keeps its own value. So undoing past the
 * editor's edit shows the other value, and nothing is lost without a word: such places in the present
 * are reported. An item of the editor's own, never stored, whose id the stored project gives out too
 * (for another item, even one of the same content, or its counter went past it) takes a new id in
 * every state, unless a write of the editor's own whose answer never came may have stored it; a
 * stored item keeps its id. The id counter of every state goes past the other writer's; on a magnetic
 * main track the change is mended so that no state is left with clips overlapping or with a hole it
 * made. The log starts again at `next` unless the stored project's content stayed as the log holds it.
 */
export function layElsewhere(tarix: EditHistory, base: ProjectDoc, next: ProjectDoc): ElsewhereLaid {
  const r = layFieldwise(tarix, base, next);
  const j = tarix.jurnal;
  const unchanged = r.nomlar.size === 0 && sameProject({ ...j.asos, keyingiId: 0 }, { ...next, keyingiId: 0 });
  if (unchanged) return r;
  return { ...r, tarix: { ...r.tarix, jurnal: restartedJurnal(j, next, r.tarix.joriy) } };
}

/** The change laid field by field through every state (see layElsewhere). */
function layFieldwise(tarix: EditHistory, base: ProjectDoc, next: ProjectDoc): ElsewhereLaid {
  const known = withStoredIds(tarix.saqlangan, base);
  const yangiNomlar = ownIdsTaken([...tarix.oldingi, tarix.joriy, ...tarix.keyingi], known, base, next, tarix.yuborilgan);
  const saqlangan = withStoredIds(known, next);
  const renamed = yangiNomlar.size === 0 ? tarix : mapEditHistory(tarix, (l) => renameIds(l, yangiNomlar));
  const own = renamed.saqlangan === saqlangan ? renamed : { ...renamed, saqlangan };
  const keyingiId = Math.max(...[next, ...own.oldingi, own.joriy, ...own.keyingi].map(freeIdNumber));
  // The counter is no field of its own: it only ever goes up.
  const change = changeBetween({ ...base, keyingiId: 0 }, { ...next, keyingiId: 0 });
  if (!change && own.joriy.keyingiId >= keyingiId) return { tarix: own, ziddiyat: [], nomlar: yangiNomlar };
  const conflicts: ConflictPath[] = [];
  const lay = (l: ProjectDoc, paths?: ConflictPath[]): ProjectDoc =>
    counterAtLeast(change ? mainTrackMended(l, change.lay(l, paths) as ProjectDoc, base, next) : l, keyingiId);
  const t = mapEditHistory(own, (l) => (l === own.joriy ? l : lay(l)));
  return {
    tarix: { ...t, joriy: lay(own.joriy, conflicts) },
    ziddiyat: [...new Set(conflicts.map(conflictName))],
    nomlar: yangiNomlar,
  };
}
