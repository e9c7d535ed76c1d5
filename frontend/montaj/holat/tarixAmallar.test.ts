// Two editors of one project with the magnetic main track, each acting only on its own clips, saving
// and hearing each other's writes (each write with the operations that made it) in random order, and
// undoing and redoing at random. A model folds the same operations, named by what the clips hold
// rather than by id, in the order the writes landed, with every undone one left out: after every step
// the stored project, and each editor's present once it has heard the last write, is the model's.
// With a small bound on A's log, A's oldest steps are folded away as it runs: A's present is as an
// unbounded log's, and its undo and redo within the reach the log keeps still follow the model.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { doc, matn, video } from '../../project/namuna';
import { clipEnd, getMainVideoTrack, isTrackLocked, spansOverlap } from '../../project/tahrir/asos';
import { setClipSpeed } from '../../project/tahrir/kesish';
import { copyClips, deleteClips, setClipText } from '../../project/tahrir/kliplar';
import { moveMainTrackClips, trimMainTrackClip } from '../../project/tahrir/magnit';
import { IdCounter } from '../../project/hujjat';
import { addTextClip } from '../../project/tahrir/qoshish';
import { insertTrack } from '../../project/tahrir/yolaklar';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { addTextAtPlayhead } from './amallar';
import { storedOf, type Amal, type JurnalYuki } from './jurnal';
import { named, namedEdits, runNamed } from './nomliAmallar';
import { layElsewhere, markStored, newEditHistory, pushEditHistory, redoEdit, undoEdit, withWrittenBefore, writeLoad, type EditHistory } from './tarix';

type Side = 'A' | 'B';

/** An editor's act, on the i-th of its own clips (of the kind it needs) in its present. */
type Act =
  | { tur: 'ochir'; i: number; yopib: boolean }
  | { tur: 'kochir'; i: number; vaqt: number }
  | { tur: 'kes'; i: number; tomon: 'chap' | 'ong'; surilish: number }
  | { tur: 'tezlik'; i: number; tezlik: number }
  | { tur: 'matn'; ms: number }
  | { tur: 'yozuv'; i: number }
  | { tur: 'uzunlik'; i: number; ms: number }
  | { tur: 'bol'; i: number; ichida: number }
  | { tur: 'ikkila'; i: number }
  | { tur: 'qoy'; i: number; ms: number }
  | { tur: 'sur'; i: number; surilish: number }
  | { tur: 'chet'; i: number; tomon: 'chap' | 'ong'; surilish: number };

/** `ochil`: the editor leaves (saving) and opens the project again, its log taking the writes kept since the start. */
type Step = { tur: 'qil'; side: Side; act: Act } | { tur: 'saqla' | 'esh' | 'qaytar' | 'takrorla' | 'qayta' | 'ochil'; side: Side };

/** An operation as the model holds it: its clips by tag. */
type ModelOp =
  | { tur: 'ochir'; teglar: string[]; yopib: boolean }
  | { tur: 'kochir'; teglar: string[]; vaqt: number }
  | { tur: 'kes'; teg: string; tomon: 'chap' | 'ong'; surilish: number }
  | { tur: 'tezlik'; teg: string; tezlik: number }
  | { tur: 'matn'; teg: string; ms: number; yolak: string }
  | { tur: 'yozuv'; teg: string; matn: string }
  | { tur: 'nomli'; teglar: string[]; qil: (l: ProjectDoc, idlar: string[]) => ProjectDoc };

/** What tells a clip apart whatever id it has: its text before "|". */
const tagOf = (k: Clip): string => k.matn.split('|')[0];
const ownerOf = (tag: string): Side => (tag.startsWith('A') ? 'A' : 'B');
const idsOf = (l: ProjectDoc, teglar: readonly string[]) => l.kliplar.filter((k) => teglar.includes(tagOf(k))).map((k) => k.id);
const idOf = (l: ProjectDoc, teg: string) => idsOf(l, [teg])[0] ?? '';

/**
 * The text on the track the editor put it on (named; the editor's add made it when the model holds
 * none) when that is free at its span, else on the first free text track, else on a new one named
 * as the editor names its second one.
 */
function modelAdd(l: ProjectDoc, teg: string, ms: number, yolak: string): ProjectDoc {
  const r = addTextClip(l, teg, ms, 'oddiy', yolak);
  if (!r.id) return l;
  const klip = r.loyiha.kliplar.find((k) => k.id === r.id)!;
  const free = (yolakId: string) =>
    !isTrackLocked(l, yolakId) && !l.kliplar.some((k) => k.yolakId === yolakId && spansOverlap(klip.boshlanish, clipEnd(klip), k.boshlanish, clipEnd(k)));
  const named = l.yolaklar.find((y) => y.nom === yolak && y.tur === 'matn');
  if (named && free(named.id)) return { ...l, kliplar: [...l.kliplar, { ...klip, yolakId: named.id }], keyingiId: r.loyiha.keyingiId };
  // Taken: the first free text track, else a new one named as the editor names its second one.
  const soni = l.yolaklar.filter((y) => y.tur === 'matn').length;
  if (named) return addTextClip(l, teg, ms, 'oddiy', `${named.nom.replace(/ \d+$/, '')} ${soni + 1}`).loyiha;
  const hisob = new IdCounter(r.loyiha.keyingiId);
  const { yolaklar, yolak: yangi } = insertTrack(l, hisob, 'matn', yolak);
  return { ...l, yolaklar, kliplar: [...l.kliplar, { ...klip, yolakId: yangi.id }], keyingiId: hisob.keyingi };
}

function modelApply(l: ProjectDoc, op: ModelOp): ProjectDoc {
  switch (op.tur) {
    case 'ochir':
      return deleteClips(l, idsOf(l, op.teglar), op.yopib);
    case 'kochir':
      return moveMainTrackClips(l, idsOf(l, op.teglar), op.vaqt);
    case 'kes':
      return trimMainTrackClip(l, idOf(l, op.teg), op.tomon, op.surilish);
    case 'tezlik':
      return setClipSpeed(l, idOf(l, op.teg), op.tezlik);
    case 'matn':
      return modelAdd(l, op.teg, op.ms, op.yolak);
    case 'yozuv':
      return setClipText(l, idOf(l, op.teg), op.matn);
    case 'nomli': {
      const idlar = op.teglar.map((t) => idOf(l, t));
      return idlar.includes('') ? l : op.qil(l, idlar);
    }
  }
}

/** A project as the model compares it: each clip by tag with its place, and the lanes of the other tracks. */
function shape(l: ProjectDoc) {
  const asosiy = getMainVideoTrack(l)?.id;
  const kliplar = l.kliplar
    .map((k) => ({ teg: k.matn, asosiy: k.yolakId === asosiy, boshlanish: k.boshlanish, davomiylik: k.davomiylik, tezlik: k.tezlik, kesim: k.kesim }))
    .sort((a, b) => a.teg.localeCompare(b.teg) || a.boshlanish - b.boshlanish || a.davomiylik - b.davomiylik);
  const yolaklar = l.yolaklar
    .filter((y) => y.id !== asosiy)
    .map((y) => l.kliplar.filter((k) => k.yolakId === y.id).map(tagOf).sort().join(','))
    .filter((s) => s !== '')
    .sort();
  return { kliplar, yolaklar };
}

const baseArb = fc
  .record({
    sahnalar: fc.array(fc.record({ uzunlik: fc.integer({ min: 2, max: 6 }), teshik: fc.constantFrom(0, 0, 0, 2, 4) }), { minLength: 2, maxLength: 5 }),
    yozuvlar: fc.uniqueArray(fc.integer({ min: 0, max: 10 }), { maxLength: 3 }),
  })
  .map((r): ProjectDoc => {
    let t = 0;
    const kliplar: Clip[] = r.sahnalar.map((s, i) => {
      t += s.teshik * 500;
      const k = video(`k${i + 1}`, t, s.uzunlik * 500, { matn: `${i % 2 === 0 ? 'A' : 'B'}s${i + 1}` });
      t += s.uzunlik * 500;
      return k;
    });
    r.yozuvlar.forEach((s, i) => kliplar.push(matn(`k${i + 10}`, s * 1000, 800, { matn: `${i % 2 === 0 ? 'A' : 'B'}y${i + 10}` })));
    return doc({ magnit: true, kliplar, keyingiId: 20 });
  });

const sideArb = fc.constantFrom<Side>('A', 'B');
const actArb: fc.Arbitrary<Act> = fc.oneof(
  fc.record({ tur: fc.constant('ochir' as const), i: fc.nat(4), yopib: fc.boolean() }),
  fc.record({ tur: fc.constant('kochir' as const), i: fc.nat(4), vaqt: fc.integer({ min: 0, max: 40 }).map((x) => x * 500) }),
  fc.record({ tur: fc.constant('kes' as const), i: fc.nat(4), tomon: fc.constantFrom<'chap' | 'ong'>('chap', 'ong'), surilish: fc.integer({ min: -3, max: 3 }).map((x) => x * 500) }),
  fc.record({ tur: fc.constant('tezlik' as const), i: fc.nat(4), tezlik: fc.constantFrom(0.5, 1, 2) }),
  fc.record({ tur: fc.constant('matn' as const), ms: fc.integer({ min: 0, max: 10 }).map((x) => x * 1000) }),
  fc.record({ tur: fc.constant('yozuv' as const), i: fc.nat(4) }),
  fc.record({ tur: fc.constant('uzunlik' as const), i: fc.nat(4), ms: fc.integer({ min: 1, max: 8 }).map((x) => x * 500) }),
  fc.record({ tur: fc.constant('bol' as const), i: fc.nat(4), ichida: fc.integer({ min: 1, max: 5 }).map((x) => x * 250) }),
  fc.record({ tur: fc.constant('ikkila' as const), i: fc.nat(4) }),
  fc.record({ tur: fc.constant('qoy' as const), i: fc.nat(4), ms: fc.integer({ min: 0, max: 30 }).map((x) => x * 500) }),
  fc.record({ tur: fc.constant('sur' as const), i: fc.nat(4), surilish: fc.integer({ min: -4, max: 4 }).map((x) => x * 500) }),
  fc.record({ tur: fc.constant('chet' as const), i: fc.nat(4), tomon: fc.constantFrom<'chap' | 'ong'>('chap', 'ong'), surilish: fc.integer({ min: -2, max: 2 }).map((x) => x * 250) }),
);
const stepArb: fc.Arbitrary<Step> = fc.oneof(
  { weight: 4, arbitrary: fc.record({ tur: fc.constant('qil' as const), side: sideArb, act: actArb }) },
  { weight: 3, arbitrary: fc.record({ tur: fc.constantFrom('saqla' as const, 'esh' as const), side: sideArb }) },
  { weight: 2, arbitrary: fc.record({ tur: fc.constantFrom('qaytar' as const, 'takrorla' as const), side: sideArb }) },
  { weight: 1, arbitrary: fc.record({ tur: fc.constantFrom('qayta' as const, 'ochil' as const), side: sideArb }) },
);

interface Entry {
  op: ModelOp;
  egasi: Side;
  /** Switched on in its editor, and as its editor last wrote it. */
  faol: boolean;
  yozilgan: boolean;
}

interface Editor {
  tarix: EditHistory;
  /** A's history with the log unbounded, given the same acts, undos and redos. */
  golib?: EditHistory;
  /** How many writes the editor has heard (or made). */
  eshitgan: number;
  /** Its steps not written yet, in order, and its own undo and redo stacks (entries of the model). */
  yozilmagan: Entry[];
  ortga: Entry[];
  oldinga: Entry[];
}

/**
 * `chegara`: the bound on A's log (the production one when not given). With a small one only A undoes
 * and redoes: B's undo of a step A folded away is merged field by field, as the table below shows.
 */
function run(base: ProjectDoc, steps: Step[], chegara?: number): void {
  const bound = (side: Side) => (side === 'A' ? chegara : undefined);
  let stored = base;
  /** Every write: the project it left and what it carried. */
  const writes: { loyiha: ProjectDoc; yuk: JurnalYuki | null }[] = [{ loyiha: base, yuk: null }];
  /** The model's log: the operations in the order their writes landed. */
  const landed: Entry[] = [];
  const ed: Record<Side, Editor> = {
    A: { tarix: newEditHistory(base), golib: chegara === undefined ? undefined : newEditHistory(base), eshitgan: 0, yozilmagan: [], ortga: [], oldinga: [] },
    B: { tarix: newEditHistory(base), eshitgan: 0, yozilmagan: [], ortga: [], oldinga: [] },
  };
  let n = 0;
  /** The model as `side` holds it (its own switches as they are now), or as stored. */
  const fold = (entries: Entry[], side?: Side) =>
    entries.reduce((l, e) => ((e.egasi === side ? e.faol : e.yozilgan) ? modelApply(l, e.op) : l), base);
  const trace: string[] = [];

  const check = (where: string) => {
    expect(shape(stored), `${where}: the stored project\n${trace.join('\n')}`).toEqual(shape(fold(landed)));
    for (const side of ['A', 'B'] as const) {
      const e = ed[side];
      if (e.eshitgan !== writes.length - 1) continue;
      expect(shape(e.tarix.joriy), `${where}: ${side}'s present\n${trace.join('\n')}`).toEqual(shape(fold([...landed, ...e.yozilmagan], side)));
      if (!e.golib) continue;
      // The id counter goes past every state the history holds, and one redone out of the log's reach holds other ids.
      expect({ ...e.tarix.joriy, keyingiId: 0 }, `${where}: ${side}'s present as unbounded\n${trace.join('\n')}`).toEqual({ ...e.golib.joriy, keyingiId: 0 });
      // The folded log still stands for the stored project: the next write is heard as operations.
      expect({ ...storedOf(e.tarix.jurnal!), keyingiId: 0 }, `${where}: ${side}'s log\n${trace.join('\n')}`).toEqual({ ...stored, keyingiId: 0 });
    }
  };

  const hear = (side: Side) => {
    const e = ed[side];
    if (e.eshitgan === writes.length - 1) return;
    const missed = writes.slice(e.eshitgan + 1);
    const yuklar = missed.every((w) => w.yuk) ? missed.map((w) => w.yuk!) : [];
    e.tarix = layElsewhere(e.tarix, writes[e.eshitgan].loyiha, stored, yuklar, bound(side)).tarix;
    if (e.golib) e.golib = layElsewhere(e.golib, writes[e.eshitgan].loyiha, stored, yuklar).tarix;
    e.eshitgan = writes.length - 1;
    inReach(side);
  };
  /** The model's undo and redo kept to the own steps the log still holds. */
  const inReach = (side: Side) => {
    const e = ed[side];
    const j = e.tarix.jurnal!;
    // Only a bounded log takes steps out of reach: an editor's own steps stay its to undo.
    if (bound(side) === undefined) return;
    e.ortga = e.ortga.slice(e.ortga.length - j.ortga.length);
    if (j.oldinga.length === 0) e.oldinga = [];
  };
  const save = (side: Side) => {
    hear(side);
    const e = ed[side];
    const yuk = writeLoad(e.tarix);
    // What the file and the event give back are fresh copies.
    stored = structuredClone(e.tarix.joriy);
    writes.push({ loyiha: stored, yuk: yuk && (JSON.parse(JSON.stringify(yuk)) as JurnalYuki) });
    e.tarix = markStored(e.tarix, stored, yuk, bound(side));
    if (e.golib) e.golib = markStored(e.golib, stored, writeLoad(e.golib));
    e.eshitgan = writes.length - 1;
    inReach(side);
    landed.push(...e.yozilmagan);
    e.yozilmagan = [];
    for (const x of landed) if (x.egasi === side) x.yozilgan = x.faol;
  };

  const act = (side: Side, a: Act) => {
    const e = ed[side];
    const l = e.tarix.joriy;
    const asosiy = getMainVideoTrack(l)?.id;
    // A split or a copy holds its clip's tag twice: only a clip whose tag is its own is acted on.
    const unique = (k: Clip) => l.kliplar.filter((x) => tagOf(x) === tagOf(k)).length === 1;
    const own = (pick: (k: Clip) => boolean) => l.kliplar.filter((k) => ownerOf(tagOf(k)) === side && unique(k) && pick(k));
    const nth = (pick: (k: Clip) => boolean, i: number) => {
      const ks = own(pick);
      return ks.length === 0 ? undefined : ks[i % ks.length];
    };
    let amal: Amal | undefined;
    let op: ModelOp | undefined;
    let next = l;
    if (a.tur === 'ochir') {
      const k = nth(() => true, a.i);
      if (!k) return;
      amal = { tur: 'ochir', idlar: [k.id], yopib: a.yopib };
      op = { tur: 'ochir', teglar: [tagOf(k)], yopib: a.yopib };
    } else if (a.tur === 'kochir') {
      const k = nth((x) => x.yolakId === asosiy, a.i);
      if (!k) return;
      amal = { tur: 'kochir', idlar: [k.id], vaqt: a.vaqt };
      op = { tur: 'kochir', teglar: [tagOf(k)], vaqt: a.vaqt };
    } else if (a.tur === 'kes') {
      const k = nth((x) => x.yolakId === asosiy, a.i);
      if (!k) return;
      amal = { tur: 'kes', id: k.id, tomon: a.tomon, surilish: a.surilish };
      op = { tur: 'kes', teg: tagOf(k), tomon: a.tomon, surilish: a.surilish };
    } else if (a.tur === 'tezlik') {
      const k = nth((x) => x.yolakId === asosiy, a.i);
      if (!k) return;
      amal = { tur: 'tezlik', id: k.id, tezlik: a.tezlik };
      op = { tur: 'tezlik', teg: tagOf(k), tezlik: a.tezlik };
    } else if (a.tur === 'matn') {
      const teg = `${side}t${++n}`;
      const r = addTextAtPlayhead(l, teg, a.ms, 'oddiy', teg);
      next = r.loyiha;
      const klip = next.kliplar.find((k) => k.id === r.id);
      op = { tur: 'matn', teg, ms: a.ms, yolak: next.yolaklar.find((y) => y.id === klip?.yolakId)?.nom ?? '' };
    } else if (a.tur !== 'yozuv') {
      const named = namedAct(l, a, (pick) => nth(pick, a.i), asosiy);
      if (!named) return;
      ({ amal } = named);
      op = { tur: 'nomli', teglar: named.teglar, qil: named.qil };
    } else {
      const k = nth((x) => x.turi === 'matn', a.i);
      if (!k) return;
      const yangi = `${tagOf(k)}|${++n}`;
      next = setClipText(l, k.id, yangi);
      op = { tur: 'yozuv', teg: tagOf(k), matn: yangi };
    }
    if (amal) next = applyNamed(l, amal);
    const t = pushEditHistory(e.tarix, next, amal);
    if (t === e.tarix) return;
    e.tarix = t;
    if (e.golib) e.golib = pushEditHistory(e.golib, next, amal);
    const entry: Entry = { op, egasi: side, faol: true, yozilgan: false };
    e.yozilmagan.push(entry);
    e.ortga.push(entry);
    e.oldinga = [];
  };

  for (const s of steps) {
    const e = ed[s.side];
    trace.push(s.tur === 'qil' ? `${s.side} ${JSON.stringify(s.act)}` : `${s.side} ${s.tur}`);
    if (s.tur === 'qil') act(s.side, s.act);
    else if (s.tur === 'saqla') save(s.side);
    else if (s.tur === 'esh') hear(s.side);
    else if (s.tur === 'qayta') {
      // Both editors leave (saving) and the project is opened again: new histories on what is stored.
      save(s.side);
      save(s.side === 'A' ? 'B' : 'A');
      for (const side of ['A', 'B'] as const) {
        const l = structuredClone(stored);
        ed[side] = { tarix: newEditHistory(l), golib: ed[side].golib && newEditHistory(l), eshitgan: writes.length - 1, yozilmagan: [], ortga: [], oldinga: [] };
      }
    }
    else if (s.tur === 'ochil') {
      // The program keeps every write's account here: the editor's log takes them all from the first project.
      save(s.side);
      const l = structuredClone(stored);
      const yuklar = writes.slice(1).map((w) => w.yuk);
      let t = newEditHistory(l);
      if (yuklar.every((y) => y !== null)) t = withWrittenBefore(t, writes[0].loyiha, yuklar as JurnalYuki[], bound(s.side));
      ed[s.side] = { tarix: t, golib: ed[s.side].golib && newEditHistory(l), eshitgan: writes.length - 1, yozilmagan: [], ortga: [], oldinga: [] };
    }
    else if (s.tur === 'qaytar' && e.ortga.length > 0) {
      e.tarix = undoEdit(e.tarix);
      if (e.golib) e.golib = undoEdit(e.golib);
      const entry = e.ortga.pop()!;
      entry.faol = false;
      e.oldinga.unshift(entry);
    } else if (s.tur === 'takrorla' && e.oldinga.length > 0) {
      e.tarix = redoEdit(e.tarix);
      if (e.golib) e.golib = redoEdit(e.golib);
      const entry = e.oldinga.shift()!;
      entry.faol = true;
      e.ortga.push(entry);
    }
    check(trace[trace.length - 1]);
  }
  save('A');
  save('B');
  hear('A');
  check('the end');
}

/**
 * An act of the editor's that it records as a named edit: the edit with the ids in the present, and
 * the model's with the same clips by tag (the copied clip's data as the editor copied it).
 */
function namedAct(
  l: ProjectDoc,
  a: Extract<Act, { tur: 'uzunlik' | 'bol' | 'ikkila' | 'qoy' | 'sur' | 'chet' }>,
  pick: (f: (k: Clip) => boolean) => Clip | undefined,
  asosiy: string | undefined,
): { amal: Amal; teglar: string[]; qil: (l: ProjectDoc, idlar: string[]) => ProjectDoc } | null {
  const onMain = (k: Clip) => k.yolakId === asosiy;
  switch (a.tur) {
    case 'uzunlik': {
      const k = pick(onMain);
      return k ? { amal: named('uzunlik', k.id, a.ms), teglar: [tagOf(k)], qil: (m, [id]) => namedEdits.uzunlik(m, id, a.ms) } : null;
    }
    case 'bol': {
      const k = pick((x) => x.davomiylik > a.ichida);
      return k ? { amal: named('bol', k.id, a.ichida, [k.id]), teglar: [tagOf(k)], qil: (m, [id]) => namedEdits.bol(m, id, a.ichida, [id]) } : null;
    }
    case 'ikkila': {
      const k = pick(onMain);
      return k ? { amal: named('ikkila', [k.id]), teglar: [tagOf(k)], qil: (m, [id]) => namedEdits.ikkila(m, [id]) } : null;
    }
    case 'qoy': {
      // A scene clip: the copy names its track by id, which the model's tracks share only for the main one.
      const k = pick(onMain);
      const bufer = k && copyClips(l, [k.id]);
      return bufer ? { amal: named('qoy', bufer, a.ms), teglar: [], qil: (m) => namedEdits.qoy(m, bufer, a.ms) } : null;
    }
    case 'sur': {
      const k = pick((x) => x.turi === 'matn');
      return k ? { amal: named('sur', [k.id], a.surilish, k.id, null), teglar: [tagOf(k)], qil: (m, [id]) => moveOnItsTrack(m, id, a.surilish) } : null;
    }
    case 'chet': {
      const k = pick((x) => x.turi === 'matn');
      return k ? { amal: named('chet', k.id, a.tomon, a.surilish), teglar: [tagOf(k)], qil: (m, [id]) => namedEdits.chet(m, id, a.tomon, a.surilish) } : null;
    }
  }
}

/** A move along the clip's own track. */
const moveOnItsTrack = (l: ProjectDoc, id: string, surilish: number) => namedEdits.sur(l, [id], surilish, id, null);

/** A named operation as the editor runs it. */
function applyNamed(l: ProjectDoc, a: Amal): ProjectDoc {
  switch (a.tur) {
    case 'ochir':
      return deleteClips(l, a.idlar, a.yopib);
    case 'kochir':
      return moveMainTrackClips(l, a.idlar, a.vaqt);
    case 'kes':
      return trimMainTrackClip(l, a.id, a.tomon, a.surilish);
    case 'tezlik':
      return setClipSpeed(l, a.id, a.tezlik);
    case 'nomli':
      return runNamed(l, a);
    case 'farq':
      return a.keyin;
  }
}

describe('two editors of one project end as their operations folded in the order their writes landed', () => {
  it('the stored project and each editor that heard the last write hold the model, through undos and redos', () => {
    fc.assert(fc.property(baseArb, fc.array(stepArb, { minLength: 2, maxLength: 16 }), (base, steps) => run(base, steps)), { numRuns: 300 });
  }, 60_000);

  it("with A's log folded down to a few written steps, A's present is the unbounded log's and its undo and redo in reach the model's", () => {
    const onlyAUndoes = fc.array(stepArb, { minLength: 2, maxLength: 24 }).map((ss) => ss.filter((s) => s.side === 'A' || !['qaytar', 'takrorla'].includes(s.tur)));
    fc.assert(fc.property(baseArb, onlyAUndoes, fc.integer({ min: 0, max: 3 }), (base, steps, chegara) => run(base, steps, chegara)), { numRuns: 300 });
  }, 60_000);
});

describe('texts added at one spot in two editors, found by the property test', () => {
  const scenes = [video('k1', 0, 1000, { matn: 'As1' }), video('k2', 1000, 1000, { matn: 'Bs2' })];
  const add = (side: Side, ms: number): Step => ({ tur: 'qil', side, act: { tur: 'matn', ms } });
  const save = (side: Side): Step => ({ tur: 'saqla', side });
  const cases: [string, Clip[], Step[]][] = [
    // A's add pushed off B's lane takes a new track whose id A's next add already gave its own track.
    ['a pushed text takes a track id no later step of its editor holds', [], [add('B', 0), add('A', 1000), add('A', 3000), add('B', 6000), save('B'), save('A')]],
    // B's next add goes on the free "Yozuv 2" the pushed text made, as the editor's own add would.
    ['the track of a pushed text is named as the second one', [], [add('A', 1000), add('B', 0), save('A'), save('B'), add('B', 3000)]],
    // B's track, added after A's write landed, comes below A's: B's later add takes A's free lane first.
    ['a track added after another editor\'s comes after it', [matn('k10', 0, 800, { matn: 'Ay10' })], [add('B', 0), add('A', 1000), add('A', 0), save('A'), add('B', 3000)]],
  ];

  it.each(cases)('%s', (_, texts, steps) => run(doc({ magnit: true, kliplar: [...scenes, ...texts], keyingiId: 20 }), steps));
});

describe("another page's undo of a step this editor folded away", () => {
  const base = doc({
    magnit: true,
    kliplar: [video('k1', 0, 1000, { matn: 'As1' }), video('k2', 1000, 1000, { matn: 'Bs2' }), video('k3', 2000, 1000, { matn: 'As3' }), matn('k10', 0, 800, { matn: 'Ay10' })],
    keyingiId: 20,
  });
  const cases: [string, Amal][] = [
    ['a speed change', { tur: 'tezlik', id: 'k2', tezlik: 2 }],
    ['a ripple delete', { tur: 'ochir', idlar: ['k2'], yopib: true }],
    ['a main-track move', { tur: 'kochir', idlar: ['k2'], vaqt: 0 }],
    ['a main-track trim', { tur: 'kes', id: 'k2', tomon: 'ong', surilish: -500 }],
  ];
  const content = (l: ProjectDoc) => ({ ...l, keyingiId: 0 });
  const written = (t: EditHistory) => {
    const yuk = JSON.parse(JSON.stringify(writeLoad(t))) as JurnalYuki;
    const loyiha = structuredClone(t.joriy);
    return { loyiha, yuk, tarix: markStored(t, loyiha, yuk) };
  };

  it.each(cases)('%s undone elsewhere arrives as a change whose step is unknown, merged field by field, and the editor goes on in operations', (_, amal) => {
    let b = pushEditHistory(newEditHistory(base), applyNamed(base, amal), amal);
    const w1 = written(b);
    b = w1.tarix;
    // A folds B's step away at once (a bound of no written steps), then edits a text of its own.
    let a = layElsewhere(newEditHistory(base), base, w1.loyiha, [w1.yuk], 0).tarix;
    expect(a.jurnal!.qadamlar).toEqual([]);
    a = pushEditHistory(a, setClipText(a.joriy, 'k10', 'Ay10|1'));
    const unbounded = pushEditHistory(layElsewhere(newEditHistory(base), base, w1.loyiha, [w1.yuk]).tarix, setClipText(w1.loyiha, 'k10', 'Ay10|1'));

    const w2 = written(undoEdit(b));
    expect(w2.yuk.faol).toEqual([[w1.yuk.qadamlar[0].id, false]]);
    const r = layElsewhere(a, w1.loyiha, w2.loyiha, [w2.yuk], 0);
    const expected = setClipText(w2.loyiha, 'k10', 'Ay10|1');
    expect(r.ziddiyat).toEqual([]);
    expect(r.tarix.jurnal!.asos).toBe(w2.loyiha);
    expect(content(r.tarix.joriy)).toEqual(content(expected));
    expect(content(r.tarix.joriy)).toEqual(content(layElsewhere(unbounded, w1.loyiha, w2.loyiha, [w2.yuk]).tarix.joriy));
    // A's own edit is still undone alone.
    expect(content(undoEdit(r.tarix).joriy)).toEqual(content(w2.loyiha));

    // A's next write is heard by B as operations, and both hold what is stored.
    const w3 = written(r.tarix);
    const heard = layElsewhere(w2.tarix, w2.loyiha, w3.loyiha, [w3.yuk]).tarix;
    expect(heard.jurnal!.qadamlar.map((q) => q.id)).toContain(w3.yuk.qadamlar[0].id);
    expect(content(heard.joriy)).toEqual(content(expected));
    expect(content(w3.loyiha)).toEqual(content(expected));
  });
});

describe('an editor that opens after the other has written', () => {
  const scenes = [video('k1', 0, 1000, { matn: 'As1' }), video('k2', 1000, 1000, { matn: 'Bs2' }), video('k3', 2000, 1000, { matn: 'As3' }), video('k4', 3000, 1000, { matn: 'Bs4' })];
  const q = (side: Side, act: Act): Step => ({ tur: 'qil', side, act });
  const s = (tur: Exclude<Step['tur'], 'qil'>, side: Side): Step => ({ tur, side });
  const cases: [string, Step[]][] = [
    // A drags its scene past the end; B opens, ripple-deletes a scene of its own; A undoes; B undoes.
    ['undoes its own delete after the other undid a move written before it opened', [q('A', { tur: 'kochir', i: 0, vaqt: 5000 }), s('saqla', 'A'), s('ochil', 'B'), q('B', { tur: 'ochir', i: 1, yopib: true }), s('saqla', 'B'), s('esh', 'A'), s('qaytar', 'A'), s('saqla', 'A'), s('esh', 'B'), s('qaytar', 'B')]],
    ['keeps the other\'s length change when it undoes a split of its own', [q('A', { tur: 'uzunlik', i: 0, ms: 500 }), s('saqla', 'A'), s('ochil', 'B'), q('B', { tur: 'bol', i: 0, ichida: 250 }), s('saqla', 'B'), s('esh', 'A'), s('qaytar', 'A'), s('saqla', 'A'), s('esh', 'B'), s('qaytar', 'B')]],
  ];
  it.each(cases)('%s', (_, steps) => run(doc({ magnit: true, kliplar: scenes, keyingiId: 20 }), steps));
});
