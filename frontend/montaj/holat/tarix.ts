// The undo history of the open project: past states oldest first, the present, future states
// nearest first, with the log of the operations they follow from (jurnal.ts). An edit that returns the same object, or a copy equal to the present, is no step.
// The present's id counter is past every id any state holds or ever held: undo and redo never take
// it back, so a new id never repeats one that a state, or the stored document, holds.
import { changeBetween, type ConflictPath } from '../../project/birlashtirish';
import { freeIdNumber, idCarriers, ownIdsTaken, renameIds } from '../../project/hujjat';
import { byStart, clipEnd, getMainVideoTrack, isMagnetTrack } from '../../project/tahrir/asos';
import { rippleMainTrack } from '../../project/tahrir/magnit';
import { sameContent } from '../../project/tenglik';
import type { Clip, ProjectDoc } from '../../project/turlar';
import {
  applyAmal, foldedJurnal, heardLoads, idsGiven, ownStepsOver, retimedClips, withEarlierWrites, loadOf, loadWritten, newJurnal, redoStep, renamedUnwritten, restartedJurnal, statesOf, storedOf, undoStep, withStep,
  type Amal, type Jurnal, type JurnalYuki,
} from './jurnal';

export const historyLimit = 200;
/**
 * The written steps the log keeps before it folds the oldest into its start. Another page takes out
 * only steps within its own reach of `historyLimit`, and this editor's and other pages' steps land
 * between them, so twice that keeps every step another page is still likely to undo; a switch of one
 * folded here still lands, merged field by field.
 */
export const logLimit = 2 * historyLimit;

export interface EditHistory {
  oldingi: ProjectDoc[];
  joriy: ProjectDoc;
  keyingi: ProjectDoc[];
  /** Every id the editor has seen in the stored project: its states' other ids are its own, never stored. */
  saqlangan: ReadonlySet<string>;
  /** The own ids of a write the editor sent whose answer never came: they may be stored. */
  yuborilgan: ReadonlySet<string>;
  /** The operations every state follows from (null when a change came without them and no write restarted it). */
  jurnal: Jurnal | null;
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
 * The history with `loyiha` as a new step. `amal` names the operation that made it from the present
 * (so that it is replayed as that operation after another editor's); without it, or when it does not
 * give `loyiha`, the step is its change.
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
    jurnal: j && withStep(j, adi, historyLimit),
  };
}

/**
 * The log after an undo or redo: the step switched, or, for a state it does not hold (it came from
 * before a change without operations), started again at the stored project.
 */
function switchedLog(tarix: EditHistory, joriy: ProjectDoc, step: (j: Jurnal) => Jurnal | null, logged: boolean): Jurnal | null {
  const j = tarix.jurnal;
  if (!j) return null;
  return (logged ? step(j) : null) ?? restartedJurnal(j, storedOf(j), joriy);
}

export function undoEdit(tarix: EditHistory): EditHistory {
  if (tarix.oldingi.length === 0) return tarix;
  const joriy = counterAtLeast(tarix.oldingi[tarix.oldingi.length - 1], tarix.joriy.keyingiId);
  return {
    ...tarix,
    oldingi: tarix.oldingi.slice(0, -1),
    joriy,
    keyingi: [tarix.joriy, ...tarix.keyingi],
    jurnal: switchedLog(tarix, joriy, undoStep, (tarix.jurnal?.ortga.length ?? 0) > 0),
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
    jurnal: switchedLog(tarix, joriy, redoStep, (tarix.jurnal?.oldinga.length ?? 0) > 0),
  };
}

/**
 * The history of an editor that has just opened, its log holding the steps written before it opened
 * (`asos` and the writes `yuklar` that led from it to the project it opened): their writers' undo of
 * one of them reaches this editor as that operation. The same history when they do not lead there.
 */
export function withWrittenBefore(tarix: EditHistory, asos: ProjectDoc, yuklar: readonly JurnalYuki[], chegara = logLimit): EditHistory {
  const j = tarix.jurnal;
  if (!j) return tarix;
  const g = withEarlierWrites(j, asos, yuklar);
  return g === j ? tarix : { ...tarix, jurnal: foldedJurnal(g, chegara) };
}

/** What a write of the present carries: the operations since the last write, when the log holds them. */
export function writeLoad(tarix: EditHistory): JurnalYuki | null {
  return tarix.jurnal && loadOf(tarix.jurnal);
}

/**
 * The history once `loyiha` is written: its ids are stored ones from then on. A write that went
 * through after one whose answer never came was based on what that one left: nothing is unsure now.
 */
export function markStored(tarix: EditHistory, loyiha: ProjectDoc, yuk: JurnalYuki | null = null, chegara = logLimit): EditHistory {
  const saqlangan = withStoredIds(tarix.saqlangan, loyiha);
  const j = tarix.jurnal;
  // A write without the operations is a new start for whoever hears it.
  const jurnal = j && yuk ? foldedJurnal(loadWritten(j, yuk), chegara) : restartedJurnal(j ?? newJurnal(loyiha), loyiha, tarix.joriy);
  return { ...tarix, saqlangan, yuborilgan: new Set(), jurnal };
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
  const j = tarix.jurnal;
  return { ...natija, jurnal: j && restartedJurnal(j, storedOf(j), natija.joriy) };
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
  /** The present's own changes could not be laid beside the other writer's: it is the stored project now. */
  qoyilmadi: boolean;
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
 * stored item keeps its id. The id counter of every state goes past the other writer's; on a magnetic main track the
 * change is mended so that no state is left with clips overlapping or with a hole it made.
 *
 * When `yuklar`, the operations the writes since `base` carried, lead from what the history's log
 * holds stored to `next`, they are laid in as operations instead: each state is the log folded again,
 * the other writer's operations where their writes landed and the editor's unwritten ones after.
 * Then the log's oldest steps are folded into its start down to `chegara` written ones (foldedJurnal).
 */
export function layElsewhere(
  tarix: EditHistory,
  base: ProjectDoc,
  next: ProjectDoc,
  yuklar: readonly JurnalYuki[] = [],
  chegara = logLimit,
): ElsewhereLaid {
  const r = layFieldwise(tarix, base, next);
  const j = tarix.jurnal;
  if (!j) return r;
  const renamed = renamedUnwritten(j, r.nomlar);
  let heard: Jurnal | null = null;
  let s: ReturnType<typeof statesOf> | null = null;
  try {
    const laid = yuklar.length === 0 ? null : heardLoads(renamed, yuklar, next);
    heard = laid && foldedJurnal(laid, chegara);
    s = heard && statesOf(heard, true);
  } catch {
    // A load this editor cannot replay, or a change of its own that no longer lays exactly, is laid field by field.
    heard = null;
  }
  if (!heard || !s) {
    const unchanged = yuklar.length === 0 && sameProject({ ...storedOf(renamed), keyingiId: 0 }, { ...next, keyingiId: 0 });
    if (unchanged && renamed === j) return r;
    if (unchanged) return { ...r, tarix: { ...r.tarix, jurnal: renamed } };
    if (!r.qoyilmadi) return { ...r, tarix: { ...r.tarix, jurnal: restartedJurnal(renamed, next, r.tarix.joriy) } };
    // Both moved clips of the magnetic main track: the present laid field by field stands only where it
    // is the editor's own unwritten steps over what is stored. Else the present is those steps there,
    // or, where they do not lay exactly, the stored project, said so; the undo and redo, laid field by
    // field, go with it.
    const own = ownStepsOver(renamed, next);
    if (own && sameProject({ ...own, keyingiId: 0 }, { ...r.tarix.joriy, keyingiId: 0 })) {
      return { ...r, tarix: { ...r.tarix, jurnal: restartedJurnal(renamed, next, r.tarix.joriy) }, qoyilmadi: false };
    }
    const joriy = counterAtLeast(own ?? next, r.tarix.joriy.keyingiId);
    const tarix = { ...r.tarix, oldingi: [], joriy, keyingi: [], jurnal: restartedJurnal(renamed, next, joriy) };
    return { ...r, tarix, ziddiyat: own ? r.ziddiyat : [], qoyilmadi: !own };
  }
  // The operations carried the change: every state the log holds is it folded again.
  const t = r.tarix;
  const keyingiId = Math.max(t.joriy.keyingiId, ...[s.joriy, ...s.oldingi, ...s.keyingi].map(freeIdNumber));
  const c = (l: ProjectDoc) => counterAtLeast(l, keyingiId);
  const past = t.oldingi.length - s.oldingi.length;
  return {
    tarix: {
      ...t,
      oldingi: [...t.oldingi.slice(0, past).map(c), ...s.oldingi.map(c)],
      joriy: c(s.joriy),
      keyingi: [...s.keyingi.map(c), ...t.keyingi.slice(s.keyingi.length).map(c)],
      jurnal: heard,
    },
    ziddiyat: [],
    nomlar: r.nomlar,
    qoyilmadi: false,
  };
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
  if (!change && own.joriy.keyingiId >= keyingiId) return { tarix: own, ziddiyat: [], nomlar: yangiNomlar, qoyilmadi: false };
  const conflicts: ConflictPath[] = [];
  const lay = (l: ProjectDoc, paths?: ConflictPath[]): ProjectDoc =>
    counterAtLeast(change ? mainTrackMended(l, change.lay(l, paths) as ProjectDoc, base, next) : l, keyingiId);
  const t = mapEditHistory(own, (l) => (l === own.joriy ? l : lay(l)));
  return {
    tarix: { ...t, joriy: lay(own.joriy, conflicts) },
    ziddiyat: [...new Set(conflicts.map(conflictName))],
    nomlar: yangiNomlar,
    qoyilmadi: !laysBesideOwn(base, next)(own.joriy),
  };
}

/**
 * Whether a state can take the change from `base` to `next` laid field by field and hold only places
 * some editor gave: the two do not both move clips of the magnetic main track, where a clip's place
 * follows from the clips before it, so a start laid from one timeline onto the other is one nobody gave.
 */
function laysBesideOwn(base: ProjectDoc, next: ProjectDoc): (l: ProjectDoc) => boolean {
  const theirs = retimedClips(base, next);
  if (theirs.size === 0) return () => true;
  const onMain = (ids: ReadonlySet<string>, ...docs: ProjectDoc[]) =>
    docs.some((d) => {
      const asosiy = getMainVideoTrack(d);
      return !!asosiy && isMagnetTrack(d, asosiy.id) && d.kliplar.some((k) => ids.has(k.id) && k.yolakId === asosiy.id);
    });
  const theirMain = onMain(theirs, base, next);
  return (l) => {
    if (!theirMain) return true;
    const mine = retimedClips(base, l);
    return mine.size === 0 || !onMain(mine, base, l);
  };
}
