// The editor's operations as data, and the log of the operations on the project since its start: the
// editor's own and those other pages wrote, in the order their writes landed, the editor's unwritten
// ones last. The start is a stored state with the oldest steps, those this editor no longer takes
// out, folded in, so the log stays bounded. Each state of the history is that log folded over its
// start, with the operations undone switched off; so two editors' timeline edits end as their
// operations, and an undo takes out exactly its own one.
import { changeBetween } from '../../project/birlashtirish';
import { freeIdNumber, IdCounter, idCarriers, renameIds } from '../../project/hujjat';
import { clipEnd, clipsOnTrack, getMainVideoTrack, isMagnetTrack, isTrackLocked, spansOverlap } from '../../project/tahrir/asos';
import { setClipSpeed } from '../../project/tahrir/kesish';
import { deleteClips } from '../../project/tahrir/kliplar';
import { moveMainTrackClips, packMainTrack, trimMainTrackClip } from '../../project/tahrir/magnit';
import { insertionIndex, insertTrack } from '../../project/tahrir/yolaklar';
import { sameContent } from '../../project/tenglik';
import { followAttachedSounds } from '../avto/avtoSfx';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { runNamed, type NamedStep } from './nomliAmallar';

/**
 * An edit with the arguments the editor gave it. The timeline operations whose result depends on
 * the clips around them are named; any other edit is its change (`farq`), laid field by field.
 */
export type Amal =
  | { tur: 'ochir'; idlar: string[]; yopib: boolean }
  | { tur: 'kochir'; idlar: string[]; vaqt: number }
  | { tur: 'kes'; id: string; tomon: 'chap' | 'ong'; surilish: number }
  | { tur: 'tezlik'; id: string; tezlik: number }
  | NamedStep
  | { tur: 'farq'; oldin: ProjectDoc; keyin: ProjectDoc };

/** A change that cannot be laid onto a timeline other than its own without moving a clip nobody moved. */
export class NotLaid extends Error {
  constructor() {
    super('a change laid onto another timeline');
  }
}

export interface Qadam {
  /** Unique across editors: the editor's mark and a number. */
  id: string;
  amal: Amal;
  /** Off: undone. */
  faol: boolean;
  /** The editor's own step (undone and redone here); else another page's. */
  ozi: boolean;
}

export interface Jurnal {
  /** The editor's mark in the ids of its steps, taken at its first step. */
  muharrir: string;
  n: number;
  /** The project the steps start from: a stored one, with the steps folded since (foldedJurnal). */
  asos: ProjectDoc;
  /** In the order their writes landed; the first `yozilgan` are written, the rest are the editor's own, unwritten. */
  qadamlar: Qadam[];
  yozilgan: number;
  /** The own written steps' switch as last written: a change is written with the next write. */
  yozilganFaol: ReadonlyMap<string, boolean>;
  /** The own steps the history's past states undo, parallel to its last past states (oldest first). */
  ortga: string[];
  /** The own steps the future states redo, parallel to its first future states (nearest first). */
  oldinga: string[];
}

/** What a write carries besides the project: the steps it adds to the stored log, and the switches it changed. */
export interface JurnalYuki {
  qadamlar: { id: string; amal: Amal; faol: boolean }[];
  faol: [string, boolean][];
}

export function newJurnal(asos: ProjectDoc, muharrir = ''): Jurnal {
  return { muharrir, n: 0, asos, qadamlar: [], yozilgan: 0, yozilganFaol: new Map(), ortga: [], oldinga: [] };
}

const counterPast = (l: ProjectDoc, eski: ProjectDoc): ProjectDoc => {
  const n = Math.max(eski.keyingiId, freeIdNumber(l));
  return l.keyingiId >= n ? l : { ...l, keyingiId: n };
};

/**
 * Clips a change added on a track other than the magnetic main one that overlap another clip there
 * move to the first open track of that kind free at their time, else to a new track: an add lands on
 * a free lane, as one editor's second add does.
 */
function addedOnFreeLanes(l: ProjectDoc, oldin: ProjectDoc, keyin: ProjectDoc): ProjectDoc {
  const eski = new Set(oldin.kliplar.map((k) => k.id));
  const yangi = new Set(keyin.kliplar.filter((k) => !eski.has(k.id)).map((k) => k.id));
  if (yangi.size === 0) return l;
  const asosiy = getMainVideoTrack(l);
  let out = l;
  for (const klip of l.kliplar.filter((k) => yangi.has(k.id))) {
    if (asosiy && k2main(out, klip, asosiy.id)) continue;
    const ustma = (yolakId: string) =>
      clipsOnTrack(out, yolakId).some((k) => k.id !== klip.id && spansOverlap(klip.boshlanish, clipEnd(klip), k.boshlanish, clipEnd(k)));
    if (!ustma(klip.yolakId)) continue;
    const oz = out.yolaklar.find((y) => y.id === klip.yolakId);
    if (!oz) continue;
    let yolaklar = out.yolaklar;
    let keyingiId = out.keyingiId;
    let yolak = yolaklar.find((y) => y.tur === oz.tur && y.ochiq && !isTrackLocked(out, y.id) && !ustma(y.id));
    if (!yolak) {
      const hisob = new IdCounter(trackNumberFor(out, klip));
      // Named as the editor names a track it adds: the kind's word and the number of such tracks plus one.
      const soni = out.yolaklar.filter((y) => y.tur === oz.tur).length;
      ({ yolaklar, yolak } = insertTrack(out, hisob, oz.tur, `${oz.nom.replace(/ \d+$/, '')} ${soni + 1}`));
      keyingiId = Math.max(keyingiId, hisob.keyingi);
    }
    const joy = yolak.id;
    out = { ...out, yolaklar, keyingiId, kliplar: out.kliplar.map((k) => (k.id === klip.id ? { ...k, yolakId: joy } : k)) };
  }
  return out;
}

/**
 * Tracks a change added where an add puts a track (after the others of its kind) go there among the
 * tracks of `l` as well: after those another editor's earlier write added, as when one editor adds both.
 */
function addedTracksInPlace(l: ProjectDoc, oldin: ProjectDoc, keyin: ProjectDoc): ProjectDoc {
  const eski = new Set(oldin.yolaklar.map((y) => y.id));
  let out = l;
  for (const [i, y] of keyin.yolaklar.entries()) {
    if (eski.has(y.id)) continue;
    const oldinda = keyin.yolaklar.filter((x) => x.id !== y.id);
    const at = out.yolaklar.findIndex((x) => x.id === y.id);
    if (at < 0 || insertionIndex(oldinda, y.tur) !== i) continue;
    const qolgan = out.yolaklar.filter((x) => x.id !== y.id);
    const joy = insertionIndex(qolgan, y.tur);
    if (joy === at) continue;
    out = { ...out, yolaklar: [...qolgan.slice(0, joy), out.yolaklar[at], ...qolgan.slice(joy)] };
  }
  return out;
}

/**
 * The number of the track a moved clip gets: the clip's own. The counter that gave it to the clip
 * gives it to nothing else, while the next free number may be one the editor's later steps in the log
 * already took for an item of their own. Another number only when a track or clip holds this one.
 */
function trackNumberFor(l: ProjectDoc, klip: Clip): number {
  const n = /^k(\d+)$/.exec(klip.id);
  const id = n && `y${n[1]}`;
  return id && !idCarriers(l).has(id) ? Number(n[1]) : freeIdNumber(l);
}

function k2main(l: ProjectDoc, klip: Clip, asosiyId: string): boolean {
  return klip.yolakId === asosiyId && isMagnetTrack(l, asosiyId);
}

/** Whether the magnetic main track has two clips overlapping. */
function mainTrackOverlaps(l: ProjectDoc): boolean {
  const asosiy = getMainVideoTrack(l);
  if (!asosiy || !isMagnetTrack(l, asosiy.id)) return false;
  const ustida = clipsOnTrack(l, asosiy.id).sort((a, b) => a.boshlanish - b.boshlanish);
  return ustida.some((k, i) => i > 0 && k.boshlanish < clipEnd(ustida[i - 1]));
}

/**
 * The operation on `l`, automatic sounds following their clips; where its clips are gone it does
 * nothing. `exact`: a change that would move a clip by a time that was only right on its own
 * timeline throws NotLaid instead of being laid.
 */
export function applyAmal(l: ProjectDoc, a: Amal, exact = false): ProjectDoc {
  let out: ProjectDoc;
  switch (a.tur) {
    case 'ochir':
      out = deleteClips(l, a.idlar, a.yopib);
      break;
    case 'kochir':
      out = moveMainTrackClips(l, a.idlar, a.vaqt);
      break;
    case 'kes':
      out = trimMainTrackClip(l, a.id, a.tomon, a.surilish);
      break;
    case 'tezlik':
      out = setClipSpeed(l, a.id, a.tezlik);
      break;
    case 'nomli':
      out = withGivenIds(l, runNamed(l, a), a.yangi ?? []);
      break;
    case 'farq': {
      if (exact && !laysExactly(l, a.oldin, a.keyin)) throw new NotLaid();
      const change = changeBetween({ ...a.oldin, keyingiId: 0 }, { ...a.keyin, keyingiId: 0 });
      out = change ? (change.lay(l) as ProjectDoc) : l;
      out = addedTracksInPlace(out, a.oldin, a.keyin);
      out = addedOnFreeLanes(out, a.oldin, a.keyin);
      // A clip the change put on the magnetic main track where another editor's clip lies now goes in the order of starts.
      if (mainTrackOverlaps(out)) out = packMainTrack(out);
      break;
    }
  }
  if (a.tur !== 'farq') out = followAttachedSounds(l, out);
  return out === l ? l : counterPast(out, l);
}

/** Where a clip plays: its track, start, length, source start and speed. */
const timingOf = (k: Clip) => `${k.yolakId} ${k.boshlanish} ${k.davomiylik} ${k.kesim} ${k.tezlik}`;

/** The clips whose place or length differs between two projects, added and removed ones too. */
export function retimedClips(a: ProjectDoc, b: ProjectDoc): Set<string> {
  const ta = new Map(a.kliplar.map((k) => [k.id, timingOf(k)]));
  const tb = new Map(b.kliplar.map((k) => [k.id, timingOf(k)]));
  const out = new Set<string>();
  for (const [id, t] of ta) if (tb.get(id) !== t) out.add(id);
  for (const id of tb.keys()) if (!ta.has(id)) out.add(id);
  return out;
}

/**
 * Whether the change from `oldin` to `keyin` lays onto `l` as it did onto `oldin`: every clip whose
 * place it sets still plays where it did in `oldin`, so the change moves no clip by a time that was
 * only right on `oldin`'s timeline.
 */
function laysExactly(l: ProjectDoc, oldin: ProjectDoc, keyin: ProjectDoc): boolean {
  if (l === oldin) return true;
  const was = new Map(oldin.kliplar.map((k) => [k.id, timingOf(k)]));
  const now = new Map(l.kliplar.map((k) => [k.id, timingOf(k)]));
  const retimed = retimedClips(oldin, keyin);
  for (const id of retimed) {
    const w = was.get(id);
    if (w !== undefined && now.has(id) && now.get(id) !== w) return false;
  }
  // On the magnetic main track a clip's start follows from the clips before it: starts the change
  // set there hold only on a main track laid as the change's own was.
  const main = (d: ProjectDoc) => {
    const asosiy = getMainVideoTrack(d);
    return asosiy && isMagnetTrack(d, asosiy.id) ? d.kliplar.filter((k) => k.yolakId === asosiy.id) : [];
  };
  const setsMain = [...main(oldin), ...main(keyin)].some((k) => retimed.has(k.id));
  const lay = (d: ProjectDoc) => main(d).map(timingOf).sort().join('|');
  return !setsMain || lay(l) === lay(oldin);
}

/**
 * The ids a replayed edit gave out made the ones it gave when recorded (by kind, in order), so that the
 * later steps that name its clips and tracks find them; an id something else holds stays as it came.
 */
function withGivenIds(l: ProjectDoc, out: ProjectDoc, yangi: readonly string[]): ProjectDoc {
  if (yangi.length === 0 || out === l) return out;
  const had = idCarriers(l);
  const made = [...idCarriers(out).keys()].filter((id) => !had.has(id));
  const taken = idCarriers(out);
  const nomlar = new Map<string, string>();
  for (const harf of new Set(yangi.map((id) => id[0]))) {
    const given = yangi.filter((id) => id[0] === harf);
    const got = made.filter((id) => id[0] === harf);
    got.forEach((id, i) => {
      const to = given[i];
      if (to !== undefined && to !== id && !taken.has(to)) nomlar.set(id, to);
    });
  }
  return nomlar.size === 0 ? out : renameIds(out, nomlar);
}

/** The ids `keyin` holds that `oldin` does not, in the order it holds them. */
export function idsGiven(oldin: ProjectDoc, keyin: ProjectDoc): string[] {
  const had = idCarriers(oldin);
  return [...idCarriers(keyin).keys()].filter((id) => !had.has(id));
}

/** The steps folded over `l`, from step `from`, each where `on` holds. */
function foldFrom(l: ProjectDoc, qadamlar: readonly Qadam[], from: number, on: (q: Qadam) => boolean, exact = false): ProjectDoc {
  let out = l;
  for (let i = from; i < qadamlar.length; i++) if (on(qadamlar[i])) out = applyAmal(out, qadamlar[i].amal, exact);
  return out;
}

/** The stored project the log stands for: its written steps, switched as written, folded over its start. */
export function storedOf(j: Jurnal, exact = false): ProjectDoc {
  return foldFrom(j.asos, j.qadamlar.slice(0, j.yozilgan), 0, (q) => (q.ozi ? (j.yozilganFaol.get(q.id) ?? q.faol) : q.faol), exact);
}

export interface LoggedStates {
  /** The states before each step of `ortga`, parallel to it. */
  oldingi: ProjectDoc[];
  joriy: ProjectDoc;
  /** The states after redoing each step of `oldinga`, parallel to it. */
  keyingi: ProjectDoc[];
}

/** The history's states as the log folds them: the present, the undone pasts and the redone futures. */
export function statesOf(j: Jurnal, exact = false): LoggedStates {
  const at = new Map(j.qadamlar.map((q, i) => [q.id, i]));
  // The project before each step, with every step as it is switched now.
  const oldin: ProjectDoc[] = [j.asos];
  for (const q of j.qadamlar) oldin.push(q.faol ? applyAmal(oldin[oldin.length - 1], q.amal, exact) : oldin[oldin.length - 1]);
  const joriy = oldin[oldin.length - 1];
  const oldingi = j.ortga.map((id, k) => {
    const off = new Set(j.ortga.slice(k));
    const i = at.get(id)!;
    return foldFrom(oldin[i], j.qadamlar, i, (q) => q.faol && !off.has(q.id), exact);
  });
  const keyingi = j.oldinga.map((_, k) => {
    const on = new Set(j.oldinga.slice(0, k + 1));
    const i = Math.min(...[...on].map((id) => at.get(id)!));
    return foldFrom(oldin[i], j.qadamlar, i, (q) => q.faol || on.has(q.id), exact);
  });
  return { oldingi, joriy, keyingi };
}

/** The log with a new own step, unwritten. */
export function withStep(j: Jurnal, amal: Amal, limit: number): Jurnal {
  const muharrir = j.muharrir || markOf();
  const id = `${muharrir}-${j.n + 1}`;
  const ortga = [...j.ortga, id];
  return {
    ...j,
    muharrir,
    n: j.n + 1,
    qadamlar: [...j.qadamlar, { id, amal, faol: true, ozi: true }],
    ortga: ortga.length > limit ? ortga.slice(ortga.length - limit) : ortga,
    oldinga: [],
  };
}

const switched = (j: Jurnal, id: string, faol: boolean): Qadam[] => j.qadamlar.map((q) => (q.id === id ? { ...q, faol } : q));

/** The log with its last own step undone; null when the history has no such step logged. */
export function undoStep(j: Jurnal): Jurnal | null {
  const id = j.ortga[j.ortga.length - 1];
  if (id === undefined) return null;
  return { ...j, qadamlar: switched(j, id, false), ortga: j.ortga.slice(0, -1), oldinga: [id, ...j.oldinga] };
}

export function redoStep(j: Jurnal): Jurnal | null {
  const id = j.oldinga[0];
  if (id === undefined) return null;
  return { ...j, qadamlar: switched(j, id, true), ortga: [...j.ortga, id], oldinga: j.oldinga.slice(1) };
}

/**
 * The log started again at what the stored project holds now: every step is part of its start and
 * the present's difference from it is one own step, unwritten, that no undo takes out.
 */
export function restartedJurnal(j: Jurnal, stored: ProjectDoc, joriy: ProjectDoc): Jurnal {
  if (sameContent({ ...stored, keyingiId: 0 }, { ...joriy, keyingiId: 0 })) return { ...newJurnal(stored, j.muharrir), n: j.n };
  const muharrir = j.muharrir || markOf();
  const qadam: Qadam = { id: `${muharrir}-${j.n + 1}`, amal: { tur: 'farq', oldin: stored, keyin: joriy }, faol: true, ozi: true };
  return { ...newJurnal(stored, muharrir), n: j.n + 1, qadamlar: [qadam] };
}

/**
 * The log with its oldest written steps folded into its start while this editor can no longer take
 * them out: an own step out of the undo's reach, and any step while the log holds more than
 * `chegara` written ones. An own step folded in reach takes itself and the own steps before it out of
 * reach (an undo past them goes to the history's state as it is); a step whose switch is not written
 * yet is never folded. The present, the stored project and the states in reach stay as they were;
 * another page's later switch of a folded step is one the log never had, merged field by field.
 */
export function foldedJurnal(j: Jurnal, chegara: number): Jurnal {
  const reach = new Set([...j.ortga, ...j.oldinga]);
  const settled = (q: Qadam) => !q.ozi || (j.yozilganFaol.get(q.id) ?? q.faol) === q.faol;
  let asos = j.asos;
  let k = 0;
  for (; k < j.yozilgan; k++) {
    const q = j.qadamlar[k];
    const outOfReach = q.ozi && !reach.has(q.id);
    if (!settled(q) || (!outOfReach && j.yozilgan - k <= chegara)) break;
    if (q.faol) asos = applyAmal(asos, q.amal);
  }
  if (k === 0) return j;
  const gone = new Set(j.qadamlar.slice(0, k).map((q) => q.id));
  const yozilganFaol = new Map([...j.yozilganFaol].filter(([id]) => !gone.has(id)));
  const reached = j.oldinga.some((id) => gone.has(id));
  const ortga = reached ? [] : j.ortga.slice(j.ortga.findLastIndex((id) => gone.has(id)) + 1);
  return { ...j, asos, qadamlar: j.qadamlar.slice(k), yozilgan: j.yozilgan - k, yozilganFaol, ortga, oldinga: reached ? [] : j.oldinga };
}

/** A mark no other editor takes. */
function markOf(): string {
  return Array.from(crypto.getRandomValues(new Uint8Array(6)), (b) => b.toString(16).padStart(2, '0')).join('');
}

/**
 * The editor's own unwritten steps replayed over a stored project the log could not follow; null
 * when one of them does not lay exactly there, or when a written step's switch is not written yet.
 */
export function ownStepsOver(j: Jurnal, stored: ProjectDoc): ProjectDoc | null {
  if (loadOf(j).faol.length > 0) return null;
  try {
    return foldFrom(stored, j.qadamlar, j.yozilgan, (q) => q.faol, true);
  } catch {
    return null;
  }
}

/** What a write of the present carries: the unwritten steps and the own written ones switched since. */
export function loadOf(j: Jurnal): JurnalYuki {
  return {
    qadamlar: j.qadamlar.slice(j.yozilgan).map(({ id, amal, faol }) => ({ id, amal, faol })),
    faol: j.qadamlar.slice(0, j.yozilgan).filter((q) => q.ozi && j.yozilganFaol.get(q.id) !== q.faol).map((q) => [q.id, q.faol]),
  };
}

/** The log once `yuk` was written: its steps are written ones, its switches as written. */
export function loadWritten(j: Jurnal, yuk: JurnalYuki): Jurnal {
  const yozilganFaol = new Map(j.yozilganFaol);
  for (const [id, faol] of yuk.faol) yozilganFaol.set(id, faol);
  for (const q of yuk.qadamlar) yozilganFaol.set(q.id, q.faol);
  const written = new Set(yuk.qadamlar.map((q) => q.id));
  const yozilgan = j.qadamlar.findIndex((q, i) => i >= j.yozilgan && !written.has(q.id));
  return { ...j, yozilgan: yozilgan < 0 ? j.qadamlar.length : yozilgan, yozilganFaol };
}

/** The own unwritten steps with their ids renamed (their items gave up an id to another writer's). */
export function renamedUnwritten(j: Jurnal, nomlar: ReadonlyMap<string, string>): Jurnal {
  if (nomlar.size === 0) return j;
  const r = (id: string) => nomlar.get(id) ?? id;
  const amal = (a: Amal): Amal => {
    switch (a.tur) {
      case 'ochir':
      case 'kochir':
        return { ...a, idlar: a.idlar.map(r) };
      case 'kes':
      case 'tezlik':
        return { ...a, id: r(a.id) };
      case 'nomli':
        return { ...a, args: renamedValue(a.args, r) as typeof a.args, yangi: a.yangi?.map(r) };
      case 'farq':
        return { ...a, oldin: renameIds(a.oldin, nomlar), keyin: renameIds(a.keyin, nomlar) };
    }
  };
  return { ...j, qadamlar: j.qadamlar.map((q, i) => (i < j.yozilgan ? q : { ...q, amal: amal(q.amal) })) };
}

/** A step's arguments with every text that is a renamed id renamed (a copied clip's own ids and its track's too). */
function renamedValue(v: unknown, r: (id: string) => string): unknown {
  if (typeof v === 'string') return r(v);
  if (Array.isArray(v)) return v.map((x) => renamedValue(x, r));
  if (typeof v === 'object' && v !== null) return Object.fromEntries(Object.entries(v).map(([k, x]) => [k, renamedValue(x, r)]));
  return v;
}

/** The log with one write of another page laid in; null when it switches a step the log never had. */
function withLoad(j: Jurnal, yuk: JurnalYuki): Jurnal | null {
  const bor = new Set(j.qadamlar.map((q) => q.id));
  if (yuk.qadamlar.some((q) => bor.has(q.id)) || yuk.faol.some(([id]) => !bor.has(id))) return null;
  const faol = new Map(yuk.faol);
  const qadamlar = [
    ...j.qadamlar.slice(0, j.yozilgan).map((q) => (faol.has(q.id) ? { ...q, faol: faol.get(q.id)! } : q)),
    ...yuk.qadamlar.map((q) => ({ id: q.id, amal: q.amal, faol: q.faol, ozi: false })),
    ...j.qadamlar.slice(j.yozilgan),
  ];
  return { ...j, qadamlar, yozilgan: j.yozilgan + yuk.qadamlar.length };
}

/**
 * The log of an editor that has just opened with the steps already written before it opened laid
 * under its own: `asos` is a stored project and `yuklar` the writes that led from it to what this
 * log starts from, so that another page's later switch of one of them is heard as an operation.
 * The same log when they do not lead there, or once it holds written steps of its own.
 */
export function withEarlierWrites(j: Jurnal, asos: ProjectDoc, yuklar: readonly JurnalYuki[]): Jurnal {
  if (j.yozilgan > 0 || yuklar.length === 0) return j;
  let g: Jurnal | null = newJurnal(asos, j.muharrir);
  try {
    for (const yuk of yuklar) g = g && withLoad(g, yuk);
    if (!g || !sameContent({ ...storedOf(g), keyingiId: 0 }, { ...j.asos, keyingiId: 0 })) return j;
  } catch {
    return j;
  }
  const bor = new Set(g.qadamlar.map((q) => q.id));
  if (j.qadamlar.some((q) => bor.has(q.id))) return j;
  return { ...j, asos: g.asos, qadamlar: [...g.qadamlar, ...j.qadamlar], yozilgan: g.qadamlar.length };
}

/**
 * The log with other pages' writes laid in, in the order they landed: their steps land after the
 * written ones (before the editor's own unwritten ones) and their switches are set. Null when they
 * do not follow from what the log holds stored: a step switched that the log never had, or a result
 * other than `next`.
 */
export function heardLoads(j: Jurnal, yuklar: readonly JurnalYuki[], next: ProjectDoc): Jurnal | null {
  let out: Jurnal | null = j;
  for (const yuk of yuklar) out = out && withLoad(out, yuk);
  return out && sameContent({ ...storedOf(out, true), keyingiId: 0 }, { ...next, keyingiId: 0 }) ? out : null;
}

/** A carried load as the wire gives it; null when it is not one. */
export function parseLoad(matn: string | undefined): JurnalYuki | null {
  if (matn === undefined) return null;
  try {
    const y = JSON.parse(matn) as unknown;
    if (typeof y !== 'object' || y === null) return null;
    const { qadamlar, faol } = y as Record<string, unknown>;
    if (!Array.isArray(qadamlar) || !Array.isArray(faol)) return null;
    return y as JurnalYuki;
  } catch {
    return null;
  }
}
