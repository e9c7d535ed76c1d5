// The editor's operations as data, and the log of its own steps since the stored project it last
// saw: a write, a change from elsewhere or a pass over every state starts the log again. Each state of
// the history is that log folded over its start, with the operations undone switched off.
import { changeBetween } from '../../project/birlashtirish';
import { freeIdNumber, idCarriers, renameIds } from '../../project/hujjat';
import { setClipSpeed } from '../../project/tahrir/kesish';
import { deleteClips } from '../../project/tahrir/kliplar';
import { moveMainTrackClips, trimMainTrackClip } from '../../project/tahrir/magnit';
import { sameContent } from '../../project/tenglik';
import { followAttachedSounds } from '../avto/avtoSfx';
import type { ProjectDoc } from '../../project/turlar';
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

export interface Qadam {
  id: string;
  amal: Amal;
  /** Off: undone. */
  faol: boolean;
}

export interface Jurnal {
  n: number;
  /** The stored project the steps start from. */
  asos: ProjectDoc;
  qadamlar: Qadam[];
  /** The steps the history's past states undo, parallel to its last past states (oldest first). */
  ortga: string[];
  /** The steps the future states redo, parallel to its first future states (nearest first). */
  oldinga: string[];
}

export function newJurnal(asos: ProjectDoc, n = 0): Jurnal {
  return { n, asos, qadamlar: [], ortga: [], oldinga: [] };
}

const counterPast = (l: ProjectDoc, eski: ProjectDoc): ProjectDoc => {
  const n = Math.max(eski.keyingiId, freeIdNumber(l));
  return l.keyingiId >= n ? l : { ...l, keyingiId: n };
};

/** The operation on `l`, automatic sounds following their clips; where its clips are gone it does nothing. */
export function applyAmal(l: ProjectDoc, a: Amal): ProjectDoc {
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
      const change = changeBetween({ ...a.oldin, keyingiId: 0 }, { ...a.keyin, keyingiId: 0 });
      out = change ? (change.lay(l) as ProjectDoc) : l;
      break;
    }
  }
  if (a.tur !== 'farq') out = followAttachedSounds(l, out);
  return out === l ? l : counterPast(out, l);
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
function foldFrom(l: ProjectDoc, qadamlar: readonly Qadam[], from: number, on: (q: Qadam) => boolean): ProjectDoc {
  let out = l;
  for (let i = from; i < qadamlar.length; i++) if (on(qadamlar[i])) out = applyAmal(out, qadamlar[i].amal);
  return out;
}

export interface LoggedStates {
  /** The states before each step of `ortga`, parallel to it. */
  oldingi: ProjectDoc[];
  joriy: ProjectDoc;
  /** The states after redoing each step of `oldinga`, parallel to it. */
  keyingi: ProjectDoc[];
}

/** The history's states as the log folds them: the present, the undone pasts and the redone futures. */
export function statesOf(j: Jurnal): LoggedStates {
  const at = new Map(j.qadamlar.map((q, i) => [q.id, i]));
  // The project before each step, with every step as it is switched now.
  const oldin: ProjectDoc[] = [j.asos];
  for (const q of j.qadamlar) oldin.push(q.faol ? applyAmal(oldin[oldin.length - 1], q.amal) : oldin[oldin.length - 1]);
  const joriy = oldin[oldin.length - 1];
  const oldingi = j.ortga.map((id, k) => {
    const off = new Set(j.ortga.slice(k));
    const i = at.get(id)!;
    return foldFrom(oldin[i], j.qadamlar, i, (q) => q.faol && !off.has(q.id));
  });
  const keyingi = j.oldinga.map((_, k) => {
    const on = new Set(j.oldinga.slice(0, k + 1));
    const i = Math.min(...[...on].map((id) => at.get(id)!));
    return foldFrom(oldin[i], j.qadamlar, i, (q) => q.faol || on.has(q.id));
  });
  return { oldingi, joriy, keyingi };
}

/**
 * The log with a new step. At most `limit` steps stay in the undo's reach: the older ones are folded
 * into the log's start (an undo past them goes to the history's state as it is).
 */
export function withStep(j: Jurnal, amal: Amal, limit: number): Jurnal {
  const id = `q${j.n + 1}`;
  const ortga = [...j.ortga, id];
  const out: Jurnal = { ...j, n: j.n + 1, qadamlar: [...j.qadamlar, { id, amal, faol: true }], ortga: ortga.slice(Math.max(0, ortga.length - limit)), oldinga: [] };
  const reach = new Set(out.ortga);
  const k = out.qadamlar.findIndex((q) => reach.has(q.id));
  if (k <= 0) return out;
  const folded = out.qadamlar.slice(0, k);
  return { ...out, asos: foldFrom(out.asos, folded, 0, (q) => q.faol), qadamlar: out.qadamlar.slice(k) };
}

const switched = (j: Jurnal, id: string, faol: boolean): Qadam[] => j.qadamlar.map((q) => (q.id === id ? { ...q, faol } : q));

/** The log with its last step undone; null when the history has no such step logged. */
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
 * The log started again at `stored`, the stored project as the editor sees it now: the present's
 * difference from it is one step that no undo takes out.
 */
export function restartedJurnal(j: Jurnal, stored: ProjectDoc, joriy: ProjectDoc): Jurnal {
  if (sameContent({ ...stored, keyingiId: 0 }, { ...joriy, keyingiId: 0 })) return newJurnal(stored, j.n);
  const qadam: Qadam = { id: `q${j.n + 1}`, amal: { tur: 'farq', oldin: stored, keyin: joriy }, faol: true };
  return { ...newJurnal(stored, j.n + 1), qadamlar: [qadam] };
}
