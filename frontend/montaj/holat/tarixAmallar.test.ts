// One editor of a project with the magnetic main track: random named edits from every user action,
// undos, redos and saves, with writes of other screens that set only fields no timeline edit sets
// (the card's name, its channel, the script) landing at random. A model folds the editor's own
// operations still switched on, named by what the clips hold rather than by id, over the project with
// the latest field writes: after every step the editor's present is the model's, the stored project is
// the model of what the editor last wrote with the fields since, and the editor's log folds to its states.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { doc, matn, video } from '../../project/namuna';
import { getMainVideoTrack } from '../../project/tahrir/asos';
import { setClipSpeed } from '../../project/tahrir/kesish';
import { copyClips, deleteClips, setClipText } from '../../project/tahrir/kliplar';
import { moveMainTrackClips, trimMainTrackClip } from '../../project/tahrir/magnit';
import type { Clip, ProjectDoc, TrackKind } from '../../project/turlar';
import { addTextAtPlayhead } from './amallar';
import { statesOf, type Amal } from './jurnal';
import { named, namedEdits, runNamed, type DropPayload } from './nomliAmallar';
import { layElsewhere, markStored, newEditHistory, pushEditHistory, redoEdit, undoEdit, type EditHistory } from './tarix';

/** A user's act, on the i-th clip (of the kind it needs) in the present. */
type Act =
  | { tur: 'ochir'; i: number; yopib: boolean }
  | { tur: 'kochir'; i: number; vaqt: number }
  | { tur: 'kes'; i: number; tomon: 'chap' | 'ong'; surilish: number }
  | { tur: 'tezlik'; i: number; tezlik: number }
  | { tur: 'matn'; ms: number }
  | { tur: 'yozuv'; i: number }
  | { tur: 'uzunlik'; i: number; ms: number }
  | { tur: 'kesim'; i: number; ms: number }
  | { tur: 'bol'; i: number; ichida: number }
  | { tur: 'ikkila'; i: number }
  | { tur: 'qoy'; i: number; ms: number }
  | { tur: 'sur'; i: number; surilish: number }
  | { tur: 'chet'; i: number; tomon: 'chap' | 'ong'; surilish: number }
  | { tur: 'tashla'; ms: number }
  | { tur: 'yolakQosh'; kind: TrackKind }
  | { tur: 'yolakOchir'; i: number }
  | { tur: 'magnit' };

/** A field no timeline edit sets, as another screen writes it. */
type Field = { maydon: 'nom' | 'skript'; qiymat: string } | { maydon: 'kanalId'; qiymat: string | null };

type Step = { tur: 'qil'; act: Act } | { tur: 'yoz'; field: Field } | { tur: 'saqla' | 'qaytar' | 'takrorla' };

/** An operation as the model holds it: the edit run on the clips its tags name in the model's project. */
interface ModelOp {
  teglar: string[];
  qil: (l: ProjectDoc, idlar: string[]) => ProjectDoc;
}

/** What tells a clip apart whatever id it has: its text before "|". */
const tagOf = (k: Clip): string => k.matn.split('|')[0];
const idOf = (l: ProjectDoc, teg: string) => l.kliplar.find((k) => tagOf(k) === teg)?.id ?? '';

function modelApply(l: ProjectDoc, op: ModelOp): ProjectDoc {
  const idlar = op.teglar.map((t) => idOf(l, t));
  return idlar.includes('') ? l : op.qil(l, idlar);
}

/** A project as the model compares it: each clip by tag with its place, the tracks by kind, name and clips, and the fields. */
function shape(l: ProjectDoc) {
  const asosiy = getMainVideoTrack(l)?.id;
  const kliplar = l.kliplar
    .map((k) => ({ teg: k.matn, asosiy: k.yolakId === asosiy, boshlanish: k.boshlanish, davomiylik: k.davomiylik, tezlik: k.tezlik, kesim: k.kesim }))
    .sort((a, b) => a.teg.localeCompare(b.teg) || a.boshlanish - b.boshlanish || a.davomiylik - b.davomiylik);
  const yolaklar = l.yolaklar.map((y) => `${y.tur}:${y.nom}:${l.kliplar.filter((k) => k.yolakId === y.id).map(tagOf).sort().join(',')}`);
  return { kliplar, yolaklar, magnit: l.magnit, nom: l.nom, kanalId: l.kanalId, skript: l.skript };
}

/** The content of a state, its id counter aside (it only ever goes up, past every state's ids). */
const content = (l: ProjectDoc) => ({ ...l, keyingiId: 0 });

const baseArb = fc
  .record({
    sahnalar: fc.array(fc.record({ uzunlik: fc.integer({ min: 2, max: 6 }), teshik: fc.constantFrom(0, 0, 0, 2, 4) }), { minLength: 2, maxLength: 5 }),
    yozuvlar: fc.uniqueArray(fc.integer({ min: 0, max: 10 }), { maxLength: 3 }),
  })
  .map((r): ProjectDoc => {
    let t = 0;
    const kliplar: Clip[] = r.sahnalar.map((s, i) => {
      t += s.teshik * 500;
      const k = video(`k${i + 1}`, t, s.uzunlik * 500, { matn: `s${i + 1}`, manbaUzunlik: 10_000 });
      t += s.uzunlik * 500;
      return k;
    });
    r.yozuvlar.forEach((s, i) => kliplar.push(matn(`k${i + 10}`, s * 1000, 800, { matn: `y${i + 10}` })));
    return doc({ magnit: true, kliplar, keyingiId: 20, nom: 'Loyiha', skript: '' });
  });

const half = (min: number, max: number) => fc.integer({ min, max }).map((x) => x * 500);
const side = fc.constantFrom<'chap' | 'ong'>('chap', 'ong');
const actArb: fc.Arbitrary<Act> = fc.oneof(
  fc.record({ tur: fc.constant('ochir' as const), i: fc.nat(4), yopib: fc.boolean() }),
  fc.record({ tur: fc.constant('kochir' as const), i: fc.nat(4), vaqt: half(0, 40) }),
  fc.record({ tur: fc.constant('kes' as const), i: fc.nat(4), tomon: side, surilish: half(-3, 3) }),
  fc.record({ tur: fc.constant('tezlik' as const), i: fc.nat(4), tezlik: fc.constantFrom(0.5, 1, 2) }),
  fc.record({ tur: fc.constant('matn' as const), ms: fc.integer({ min: 0, max: 10 }).map((x) => x * 1000) }),
  fc.record({ tur: fc.constant('yozuv' as const), i: fc.nat(4) }),
  fc.record({ tur: fc.constant('uzunlik' as const), i: fc.nat(4), ms: half(1, 8) }),
  fc.record({ tur: fc.constant('kesim' as const), i: fc.nat(4), ms: half(0, 8) }),
  fc.record({ tur: fc.constant('bol' as const), i: fc.nat(4), ichida: fc.integer({ min: 1, max: 5 }).map((x) => x * 250) }),
  fc.record({ tur: fc.constant('ikkila' as const), i: fc.nat(4) }),
  fc.record({ tur: fc.constant('qoy' as const), i: fc.nat(4), ms: half(0, 30) }),
  fc.record({ tur: fc.constant('sur' as const), i: fc.nat(4), surilish: half(-4, 4) }),
  fc.record({ tur: fc.constant('chet' as const), i: fc.nat(4), tomon: side, surilish: fc.integer({ min: -2, max: 2 }).map((x) => x * 250) }),
  fc.record({ tur: fc.constant('tashla' as const), ms: half(0, 20) }),
  fc.record({ tur: fc.constant('yolakQosh' as const), kind: fc.constantFrom<TrackKind>('matn', 'video', 'ovoz') }),
  fc.record({ tur: fc.constant('yolakOchir' as const), i: fc.nat(4) }),
  fc.record({ tur: fc.constant('magnit' as const) }),
);
const fieldArb: fc.Arbitrary<Field> = fc.oneof(
  fc.record({ maydon: fc.constant('nom' as const), qiymat: fc.constantFrom('Birinchi', 'Ikkinchi', 'Uchinchi') }),
  fc.record({ maydon: fc.constant('skript' as const), qiymat: fc.constantFrom('# Reja', '# Reja\n\nMatn', '') }),
  fc.record({ maydon: fc.constant('kanalId' as const), qiymat: fc.constantFrom('kanal-1', 'kanal-2', null) }),
);
const stepArb: fc.Arbitrary<Step> = fc.oneof(
  { weight: 5, arbitrary: fc.record({ tur: fc.constant('qil' as const), act: actArb }) },
  { weight: 2, arbitrary: fc.record({ tur: fc.constant('yoz' as const), field: fieldArb }) },
  { weight: 3, arbitrary: fc.record({ tur: fc.constantFrom('saqla' as const, 'qaytar' as const, 'takrorla' as const) }) },
);

interface Entry {
  op: ModelOp;
  /** Switched on in the editor, and as the editor last wrote it. */
  faol: boolean;
  yozilgan: boolean;
}

/** An act the editor records as a named operation: the operation with the ids in the present, and the model's edit of the same clips by tag. */
function actOf(l: ProjectDoc, a: Act, n: number): { amal?: Amal; next?: ProjectDoc; op: ModelOp } | null {
  const asosiy = getMainVideoTrack(l)?.id;
  const onMain = (k: Clip) => k.yolakId === asosiy;
  // A split or a copy holds its clip's tag twice: only a clip whose tag is its own is acted on.
  const unique = (k: Clip) => l.kliplar.filter((x) => tagOf(x) === tagOf(k)).length === 1;
  const nth = (pick: (k: Clip) => boolean, i: number) => {
    const ks = l.kliplar.filter((k) => unique(k) && pick(k));
    return ks.length === 0 ? undefined : ks[i % ks.length];
  };
  const byTag = (k: Clip | undefined, amal: (id: string) => Amal, qil: (m: ProjectDoc, id: string) => ProjectDoc) =>
    k ? { amal: amal(k.id), op: { teglar: [tagOf(k)], qil: (m: ProjectDoc, [id]: string[]) => qil(m, id) } } : null;
  switch (a.tur) {
    case 'ochir':
      return byTag(nth(() => true, a.i), (id) => ({ tur: 'ochir', idlar: [id], yopib: a.yopib }), (m, id) => deleteClips(m, [id], a.yopib));
    case 'kochir':
      return byTag(nth(onMain, a.i), (id) => ({ tur: 'kochir', idlar: [id], vaqt: a.vaqt }), (m, id) => moveMainTrackClips(m, [id], a.vaqt));
    case 'kes':
      return byTag(nth(onMain, a.i), (id) => ({ tur: 'kes', id, tomon: a.tomon, surilish: a.surilish }), (m, id) => trimMainTrackClip(m, id, a.tomon, a.surilish));
    case 'tezlik':
      return byTag(nth(onMain, a.i), (id) => ({ tur: 'tezlik', id, tezlik: a.tezlik }), (m, id) => setClipSpeed(m, id, a.tezlik));
    case 'uzunlik':
      return byTag(nth(onMain, a.i), (id) => named('uzunlik', id, a.ms), (m, id) => namedEdits.uzunlik(m, id, a.ms));
    case 'kesim':
      return byTag(nth(onMain, a.i), (id) => named('kesim', id, a.ms), (m, id) => namedEdits.kesim(m, id, a.ms));
    case 'bol':
      return byTag(nth((k) => k.davomiylik > a.ichida, a.i), (id) => named('bol', id, a.ichida, [id]), (m, id) => namedEdits.bol(m, id, a.ichida, [id]));
    case 'ikkila':
      return byTag(nth(onMain, a.i), (id) => named('ikkila', [id]), (m, id) => namedEdits.ikkila(m, [id]));
    case 'sur':
      return byTag(nth((k) => k.turi === 'matn', a.i), (id) => named('sur', [id], a.surilish, id, null), (m, id) => namedEdits.sur(m, [id], a.surilish, id, null));
    case 'chet':
      return byTag(nth((k) => k.turi === 'matn', a.i), (id) => named('chet', id, a.tomon, a.surilish), (m, id) => namedEdits.chet(m, id, a.tomon, a.surilish));
    case 'qoy': {
      // The clipboard holds the clip as it was copied, its track named by id (the main track's is stable).
      const k = nth(onMain, a.i);
      const bufer = k && copyClips(l, [k.id]);
      return bufer ? { amal: named('qoy', bufer, a.ms), op: { teglar: [], qil: (m) => namedEdits.qoy(m, bufer, a.ms) } } : null;
    }
    case 'tashla': {
      const yuk: DropPayload = { tur: 'element', turi: 'matn', element: 'oddiy', matn: `d${n}`, sozlama: {}, uzunlik: 800, yolakNomi: 'Tashlangan' };
      return { amal: named('tashla', yuk, null, a.ms, 'Yangi', 'Yozuv', 'Shakl'), op: { teglar: [], qil: (m) => namedEdits.tashla(m, yuk, null, a.ms, 'Yangi', 'Yozuv', 'Shakl') } };
    }
    case 'yolakQosh': {
      const nom = `Yo'lak ${n}`;
      return { amal: named('yolakQosh', a.kind, nom), op: { teglar: [], qil: (m) => namedEdits.yolakQosh(m, a.kind, nom) } };
    }
    case 'yolakOchir': {
      // A track the editor added, by its name (the model's track of that name is the same one).
      const own = l.yolaklar.filter((y) => y.nom.startsWith("Yo'lak "));
      const y = own.length === 0 ? undefined : own[a.i % own.length];
      if (!y) return null;
      return { amal: named('yolakOchir', y.id), op: { teglar: [], qil: (m) => { const t = m.yolaklar.find((x) => x.nom === y.nom); return t ? namedEdits.yolakOchir(m, t.id) : m; } } };
    }
    case 'magnit':
      return { amal: named('magnit', !l.magnit), op: { teglar: [], qil: (m) => namedEdits.magnit(m, !l.magnit) } };
    case 'matn': {
      const teg = `t${n}`;
      return { next: addTextAtPlayhead(l, teg, a.ms, 'oddiy', 'Yozuv').loyiha, op: { teglar: [], qil: (m) => addTextAtPlayhead(m, teg, a.ms, 'oddiy', 'Yozuv').loyiha } };
    }
    case 'yozuv': {
      // A change of the text typed in the inspector: no named operation, the step is its change.
      const k = nth((x) => x.turi === 'matn', a.i);
      if (!k) return null;
      const yangi = `${tagOf(k)}|${n}`;
      return { next: setClipText(l, k.id, yangi), op: { teglar: [tagOf(k)], qil: (m, [id]) => setClipText(m, id, yangi) } };
    }
  }
}

/** The editor's present as it is made: a named operation run, or the edit's own project. */
function applied(l: ProjectDoc, r: { amal?: Amal; next?: ProjectDoc }): ProjectDoc {
  const a = r.amal;
  if (!a) return r.next!;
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

function run(base: ProjectDoc, steps: Step[]): void {
  let tarix: EditHistory = newEditHistory(base);
  /** The stored project, and the one the editor last saw stored (the base of a change from elsewhere). */
  let stored = base;
  let korilgan = base;
  /** The latest field writes: the model's start. */
  let fields: Partial<ProjectDoc> = {};
  const entries: Entry[] = [];
  let ortga: Entry[] = [];
  let oldinga: Entry[] = [];
  let n = 0;
  const trace: string[] = [];
  const fold = (on: (e: Entry) => boolean) => entries.reduce((l, e) => (on(e) ? modelApply(l, e.op) : l), { ...base, ...fields });

  const check = (where: string) => {
    const at = `${where}\n${trace.join('\n')}`;
    expect(shape(tarix.joriy), `${at}: the present`).toEqual(shape(fold((e) => e.faol)));
    expect(shape(stored), `${at}: the stored project`).toEqual(shape(fold((e) => e.yozilgan)));
    // The log of the editor's own operations folds to its present and to every state its undo and redo reach.
    const s = statesOf(tarix.jurnal);
    expect(content(s.joriy), `${at}: the log's present`).toEqual(content(tarix.joriy));
    const past = tarix.oldingi.slice(tarix.oldingi.length - s.oldingi.length);
    expect(s.oldingi.map(content), `${at}: the log's past`).toEqual(past.map(content));
    expect(s.keyingi.map(content), `${at}: the log's future`).toEqual(tarix.keyingi.slice(0, s.keyingi.length).map(content));
  };

  for (const s of steps) {
    trace.push(JSON.stringify(s));
    if (s.tur === 'qil') {
      const r = actOf(tarix.joriy, s.act, ++n);
      if (!r) continue;
      const t = pushEditHistory(tarix, applied(tarix.joriy, r), r.amal);
      if (t === tarix) continue;
      tarix = t;
      const entry: Entry = { op: r.op, faol: true, yozilgan: false };
      entries.push(entry);
      ortga.push(entry);
      // The steps undone before stay off for good (one written switched on stays in what is stored).
      oldinga = [];
    } else if (s.tur === 'yoz') {
      // Another screen lays its field onto the project as stored; the editor hears the write.
      fields = { ...fields, [s.field.maydon]: s.field.qiymat };
      stored = structuredClone({ ...stored, [s.field.maydon]: s.field.qiymat });
      const r = layElsewhere(tarix, korilgan, stored);
      expect(r.ziddiyat).toEqual([]);
      tarix = r.tarix;
      korilgan = stored;
    } else if (s.tur === 'saqla') {
      // What the file gives back is a fresh copy.
      stored = structuredClone(tarix.joriy);
      tarix = markStored(tarix, stored);
      korilgan = stored;
      for (const e of entries) e.yozilgan = e.faol;
    } else if (s.tur === 'qaytar' && ortga.length > 0) {
      tarix = undoEdit(tarix);
      const e = ortga.pop()!;
      e.faol = false;
      oldinga.unshift(e);
    } else if (s.tur === 'takrorla' && oldinga.length > 0) {
      tarix = redoEdit(tarix);
      const e = oldinga.shift()!;
      e.faol = true;
      ortga.push(e);
    }
    check(trace[trace.length - 1]);
  }
}

describe("one editor's undo is exact over its own operations, with the other screens' field writes between them", () => {
  it('the present, every undo and redo, the stored project and the log are the model after every step', () => {
    fc.assert(fc.property(baseArb, fc.array(stepArb, { minLength: 2, maxLength: 24 }), (base, steps) => run(base, steps)), { numRuns: 300 });
  }, 120_000);

  const scenes = [video('k1', 0, 1000, { matn: 's1' }), video('k2', 1000, 1000, { matn: 's2' }), video('k3', 2000, 1000, { matn: 's3' }), matn('k10', 0, 800, { matn: 'y10' })];
  const q = (act: Act): Step => ({ tur: 'qil', act });
  const s = (tur: 'saqla' | 'qaytar' | 'takrorla'): Step => ({ tur });
  const yoz = (field: Field): Step => ({ tur: 'yoz', field });
  const cases: [string, Step[]][] = [
    ['a ripple delete undone after a save and a renamed card keeps the new name', [q({ tur: 'ochir', i: 1, yopib: true }), s('saqla'), yoz({ maydon: 'nom', qiymat: 'Yangi nom' }), s('qaytar'), s('saqla'), s('takrorla')]],
    ['a split and a copy of its half undone one by one around a script run', [q({ tur: 'bol', i: 2, ichida: 500 }), q({ tur: 'ikkila', i: 0 }), yoz({ maydon: 'skript', qiymat: '# Reja' }), s('qaytar'), s('saqla'), s('qaytar'), s('takrorla'), s('takrorla')]],
    ['a text on a new track and the magnet switched off, undone past a channel picked elsewhere', [q({ tur: 'yolakQosh', kind: 'matn' }), q({ tur: 'matn', ms: 0 }), q({ tur: 'magnit' }), yoz({ maydon: 'kanalId', qiymat: 'kanal-1' }), s('qaytar'), s('qaytar'), s('qaytar'), s('saqla')]],
  ];
  it.each(cases)('%s', (_, steps) => run(doc({ magnit: true, kliplar: scenes, keyingiId: 20, nom: 'Loyiha', skript: '' }), steps));
});
