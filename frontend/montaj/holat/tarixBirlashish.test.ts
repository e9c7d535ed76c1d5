// Two editors on one project, each with its own history from the same stored base, editing, saving
// and hearing each other's writes as the editor's hold on the file does: random projects and random
// edits, with ids that clash whenever both take a number from the same counter. Each editor also
// holds ids outside its history, as the screen does: the selection (a new clip is selected), the
// selected transition and the tracks it added.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { doc, matn, rasm } from '../../project/namuna';
import { clipEnd, getMainVideoTrack, isMagnetTrack } from '../../project/tahrir/asos';
import { setClipText } from '../../project/tahrir/kliplar';
import { addMediaClip } from '../../project/tahrir/qoshish';
import { addTrack } from '../../project/tahrir/yolaklar';
import type { Clip, ProjectDoc, TrackKind } from '../../project/turlar';
import { addTextAtPlayhead, deleteSelection } from './amallar';
import { layElsewhere, markStored, newEditHistory, pushEditHistory, redoEdit, renamedId, undoEdit, type EditHistory } from './tarix';

type Side = 'A' | 'B';

type Edit =
  | { tur: 'matn'; ms: number }
  | { tur: 'rasm'; ms: number }
  | { tur: 'ochir'; i: number; yopib: boolean }
  | { tur: 'yozuv'; i: number }
  | { tur: 'sahna'; i: number }
  | { tur: 'bob'; ms: number }
  | { tur: 'yolak'; kind: TrackKind };

type Action =
  | { tur: 'tahrir'; side: Side; edit: Edit }
  | { tur: 'tanla'; side: Side; kliplar: number[]; otish: number | null }
  | { tur: 'saqla' | 'esh' | 'qaytar' | 'takrorla'; side: Side };

/** What tells a clip apart whatever id it has: the text before "|", the file, else its id in the base. */
function tagOf(k: Clip): string {
  if (k.turi === 'matn') return k.matn.split('|')[0];
  if (k.manba?.tur === 'fayl') return k.manba.yol;
  return `asos:${k.id}`;
}

const tags = (l: ProjectDoc) => new Map(l.kliplar.map((k) => [tagOf(k), k]));

/** The tag of every clip and track the states hold, by id; a track's is its name, which the edits make unique. */
function itemTags(states: ProjectDoc[]): Map<string, string> {
  const m = new Map<string, string>();
  for (const l of states) {
    for (const k of l.kliplar) m.set(k.id, tagOf(k));
    for (const y of l.yolaklar) m.set(y.id, `yolak:${y.nom}`);
  }
  return m;
}

const stateArb = fc
  .record({
    magnit: fc.boolean(),
    rasmlar: fc.array(fc.integer({ min: 500, max: 3000 }), { maxLength: 4 }),
    matnlar: fc.array(fc.integer({ min: 0, max: 8000 }), { maxLength: 3 }),
    sahnalar: fc.integer({ min: 0, max: 3 }),
    boblar: fc.uniqueArray(fc.integer({ min: 0, max: 8 }), { maxLength: 3 }),
    keyingiId: fc.integer({ min: 10, max: 12 }),
  })
  .map((r): ProjectDoc => {
    let t = 0;
    const kliplar = [
      ...r.rasmlar.map((d, i) => {
        const k = rasm(`k${i + 1}`, t, d);
        t += d;
        return k;
      }),
      ...r.matnlar.map((ms, i) => matn(`k${i + 5}`, ms, 1000, { matn: `asos:k${i + 5}` })),
    ];
    const sahnalar = Array.from({ length: r.sahnalar }, (_, i) => ({
      id: `S${String(i + 1).padStart(3, '0')}`,
      bob: 'b1',
      tur: 'still' as const,
      davomiylik: 2000,
      caption: `sahna ${i + 1}`,
      harakat: '',
      sfx: [],
      fayl: '',
      matn: '',
    }));
    return doc({ magnit: r.magnit, kliplar, sahnalar, boblar: r.boblar.map((s) => ({ boshlanish: s * 1000, nom: `bob ${s}` })), keyingiId: r.keyingiId });
  });

const editArb: fc.Arbitrary<Edit> = fc.oneof(
  fc.record({ tur: fc.constant('matn' as const), ms: fc.integer({ min: 0, max: 16 }).map((x) => x * 500) }),
  fc.record({ tur: fc.constant('rasm' as const), ms: fc.integer({ min: 0, max: 16 }).map((x) => x * 500) }),
  fc.record({ tur: fc.constant('ochir' as const), i: fc.nat(20), yopib: fc.boolean() }),
  fc.record({ tur: fc.constant('yozuv' as const), i: fc.nat(20) }),
  fc.record({ tur: fc.constant('sahna' as const), i: fc.nat(5) }),
  fc.record({ tur: fc.constant('bob' as const), ms: fc.integer({ min: 0, max: 8 }).map((x) => x * 1000) }),
  fc.record({ tur: fc.constant('yolak' as const), kind: fc.constantFrom<TrackKind>('video', 'matn', 'ovoz', 'sfx', 'musiqa') }),
);

const sideArb = fc.constantFrom<Side>('A', 'B');
const actionArb: fc.Arbitrary<Action> = fc.oneof(
  { weight: 4, arbitrary: fc.record({ tur: fc.constant('tahrir' as const), side: sideArb, edit: editArb }) },
  { weight: 2, arbitrary: fc.record({ tur: fc.constantFrom('saqla' as const, 'esh' as const), side: sideArb }) },
  { weight: 1, arbitrary: fc.record({ tur: fc.constantFrom('qaytar' as const, 'takrorla' as const), side: sideArb }) },
  { weight: 1, arbitrary: fc.record({ tur: fc.constant('tanla' as const), side: sideArb, kliplar: fc.array(fc.nat(20), { maxLength: 3 }), otish: fc.option(fc.nat(20)) }) },
);

/** An edit as the editor makes it, with the clip it selects after (a new one) and the track it added. */
function applyEdit(l: ProjectDoc, e: Edit, tag: string): { loyiha: ProjectDoc; tanla?: string; yolak?: string } {
  switch (e.tur) {
    case 'matn': {
      // The track it may add is named after the tag, so that every track tells itself apart.
      const r = addTextAtPlayhead(l, tag, e.ms, 'oddiy', tag);
      return { loyiha: r.loyiha, tanla: r.id ?? undefined };
    }
    case 'rasm': {
      const r = addMediaClip(l, { yol: tag, turi: 'rasm' }, 'y-video', e.ms);
      return { loyiha: r.loyiha, tanla: r.id ?? undefined };
    }
    case 'ochir': {
      const k = l.kliplar[e.i % Math.max(1, l.kliplar.length)];
      return { loyiha: k ? deleteSelection(l, [k.id], null, e.yopib) : l };
    }
    case 'yozuv': {
      const matnlar = l.kliplar.filter((k) => k.turi === 'matn');
      const k = matnlar[e.i % Math.max(1, matnlar.length)];
      return { loyiha: k ? setClipText(l, k.id, `${k.matn.split('|')[0]}|${tag}`) : l };
    }
    case 'sahna': {
      if (l.sahnalar.length === 0) return { loyiha: l };
      const i = e.i % l.sahnalar.length;
      return { loyiha: { ...l, sahnalar: l.sahnalar.map((s, j) => (j === i ? { ...s, caption: tag } : s)) } };
    }
    case 'bob':
      return {
        loyiha: l.boblar.some((b) => b.boshlanish === e.ms)
          ? { ...l, boblar: l.boblar.map((b) => (b.boshlanish === e.ms ? { ...b, nom: tag } : b)) }
          : { ...l, boblar: [...l.boblar, { boshlanish: e.ms, nom: tag }].sort((a, b) => a.boshlanish - b.boshlanish) },
      };
    case 'yolak': {
      const r = addTrack(l, e.kind, tag);
      return { loyiha: r.loyiha, yolak: r.id };
    }
  }
}

/** The tags whose clip an edit added, removed or changed. */
function touched(before: ProjectDoc, after: ProjectDoc): Set<string> {
  const a = tags(before);
  const b = tags(after);
  const out = new Set<string>();
  for (const [t, k] of a) if (JSON.stringify(k) !== JSON.stringify(b.get(t))) out.add(t);
  for (const t of b.keys()) if (!a.has(t)) out.add(t);
  return out;
}

interface Editor {
  tarix: EditHistory;
  /** The stored project as this editor last saw it. */
  korilgan: ProjectDoc;
  /** What each undo step touched, parallel to the past states; and the redo steps', nearest first. */
  qadamlar: Set<string>[];
  qaytarilgan: Set<string>[];
  /** The ids the screen holds outside the history. */
  tanlov: string[];
  otish: string | null;
  qoshilgan: Set<string>;
}

const states = (t: EditHistory) => [...t.oldingi, t.joriy, ...t.keyingi];

/** How a magnetic main track fails to lie end to end from 0: two clips overlapping, or a hole before a clip. */
function mainTrackFault(l: ProjectDoc): { tur: 'ustma' | 'teshik'; matn: string } | null {
  const asosiy = getMainVideoTrack(l);
  if (!asosiy || !isMagnetTrack(l, asosiy.id)) return null;
  const ustida = l.kliplar.filter((k) => k.yolakId === asosiy.id).sort((a, b) => a.boshlanish - b.boshlanish);
  const i = ustida.findIndex((k, j) => j > 0 && k.boshlanish < clipEnd(ustida[j - 1]));
  if (i >= 0) return { tur: 'ustma', matn: `${ustida[i - 1].id} and ${ustida[i].id} overlap` };
  const h = ustida.findIndex((k, j) => k.boshlanish !== (j === 0 ? 0 : clipEnd(ustida[j - 1])));
  return h < 0 ? null : { tur: 'teshik', matn: `a hole before ${ustida[h].id} at ${ustida[h].boshlanish}` };
}

interface RunOptions {
  /** Deletes always close the gap: no edit of a user's own leaves a hole on a magnetic main track. */
  yopibOchir?: boolean;
}

function run(base: ProjectDoc, actions: Action[], o: RunOptions = {}): void {
  let stored = base;
  const editor = (): Editor => ({ tarix: newEditHistory(base), korilgan: base, qadamlar: [], qaytarilgan: [], tanlov: [], otish: null, qoshilgan: new Set() });
  const ed: Record<Side, Editor> = { A: editor(), B: editor() };
  // A plain delete on a magnetic main track leaves a hole there by the user's own choice; from then
  // on a hole is no fault of the merge.
  let ownHole = false;
  // The id each clip was first stored under.
  const storedIds = new Map<string, string>();
  let n = 0;

  const check = (where: string) => {
    for (const side of ['A', 'B'] as const) {
      for (const l of states(ed[side].tarix)) {
        const clipIds = l.kliplar.map((k) => k.id);
        const trackIds = l.yolaklar.map((y) => y.id);
        expect(new Set(clipIds).size, `${where}: ${side} holds a clip id twice`).toBe(clipIds.length);
        expect(new Set(trackIds).size, `${where}: ${side} holds a track id twice`).toBe(trackIds.length);
        for (const k of l.kliplar) {
          const id = storedIds.get(tagOf(k));
          if (id !== undefined) expect(k.id, `${where}: ${side} holds the stored ${tagOf(k)} under another id`).toBe(id);
        }
        const fault = mainTrackFault(l);
        if (fault && (fault.tur === 'ustma' || !ownHole)) expect.fail(`${where}: ${side}'s magnetic main track: ${fault.matn}`);
      }
    }
  };

  const hear = (side: Side) => {
    const e = ed[side];
    if (e.korilgan === stored) return;
    const before = itemTags(states(e.tarix));
    const held = [...e.tanlov, ...(e.otish === null ? [] : [e.otish]), ...e.qoshilgan];
    const r = layElsewhere(e.tarix, e.korilgan, stored);
    e.tarix = r.tarix;
    e.korilgan = stored;
    e.tanlov = e.tanlov.map((id) => renamedId(id, r.nomlar));
    e.otish = e.otish === null ? null : renamedId(e.otish, r.nomlar);
    e.qoshilgan = new Set([...e.qoshilgan].map((id) => renamedId(id, r.nomlar)));
    // Every id held points at the item it pointed at before: the item where it still is, nothing else.
    const after = itemTags(states(e.tarix));
    for (const id of held) {
      const tag = before.get(id);
      if (tag === undefined) continue;
      const now = renamedId(id, r.nomlar);
      if (after.has(now)) expect(after.get(now), `${side} holds ${id} (${tag}), which now names another item`).toBe(tag);
      const where = [...after].filter(([, t]) => t === tag).map(([i]) => i);
      if (where.length > 0) expect(where, `${side} holds ${id} (${tag}) under another id than the item's`).toEqual([now]);
    }
  };
  const save = (side: Side) => {
    hear(side);
    const e = ed[side];
    // What the file gives back is a fresh copy.
    stored = JSON.parse(JSON.stringify(e.tarix.joriy)) as ProjectDoc;
    e.korilgan = stored;
    e.tarix = markStored(e.tarix, stored);
    for (const k of stored.kliplar) {
      const id = storedIds.get(tagOf(k));
      expect(id === undefined || id === k.id, `${tagOf(k)} stored as ${id} and then as ${k.id}`).toBe(true);
      storedIds.set(tagOf(k), k.id);
    }
  };

  for (const a of actions) {
    const e = ed[a.side];
    if (a.tur === 'tahrir') {
      const tag = `${a.side}${++n}`;
      const before = e.tarix.joriy;
      const edit = a.edit.tur === 'ochir' && o.yopibOchir ? { ...a.edit, yopib: true } : a.edit;
      const r = applyEdit(before, edit, tag);
      const t = pushEditHistory(e.tarix, r.loyiha);
      if (t !== e.tarix) {
        e.qadamlar.push(touched(before, t.joriy));
        e.qaytarilgan = [];
        e.tarix = t;
        if (r.tanla !== undefined) e.tanlov = [r.tanla];
        if (r.yolak !== undefined) e.qoshilgan.add(r.yolak);
        if (mainTrackFault(t.joriy)?.tur === 'teshik' && mainTrackFault(before)?.tur !== 'teshik') ownHole = true;
      }
    } else if (a.tur === 'tanla') {
      const ids = e.tarix.joriy.kliplar.map((k) => k.id);
      e.tanlov = [...new Set(a.kliplar.filter((i) => i < ids.length).map((i) => ids[i]))];
      e.otish = a.otish !== null && a.otish < ids.length ? ids[a.otish] : null;
    } else if (a.tur === 'qaytar' && e.tarix.oldingi.length > 0) {
      e.tarix = undoEdit(e.tarix);
      e.qaytarilgan.unshift(e.qadamlar.pop()!);
    } else if (a.tur === 'takrorla' && e.tarix.keyingi.length > 0) {
      e.tarix = redoEdit(e.tarix);
      e.qadamlar.push(e.qaytarilgan.shift()!);
    } else if (a.tur === 'saqla') save(a.side);
    else if (a.tur === 'esh') hear(a.side);
    check(`${a.tur} ${a.side}`);
  }
  // Both save what they hold and hear the other: they hold what is stored.
  save('A');
  save('B');
  hear('A');
  check('the end');

  // Undoing one side's last step takes back that step only: every other clip stays as it was.
  for (const side of ['A', 'B'] as const) {
    const e = ed[side];
    if (e.tarix.oldingi.length === 0) continue;
    const step = e.qadamlar[e.qadamlar.length - 1];
    const now = tags(e.tarix.joriy);
    const undone = undoEdit(e.tarix).joriy;
    const after = tags(undone);
    for (const t of new Set([...now.keys(), ...after.keys()])) {
      if (step.has(t)) continue;
      expect(after.has(t), `${side}'s undo ${after.has(t) ? 'brought back' : 'removed'} ${t}, which its last step did not touch`).toBe(now.has(t));
      if (now.has(t)) expect(after.get(t)!.matn, `${side}'s undo changed ${t}`).toBe(now.get(t)!.matn);
    }
    const fault = mainTrackFault(undone);
    if (fault && (fault.tur === 'ustma' || !ownHole)) expect.fail(`${side}'s undo: its magnetic main track: ${fault.matn}`);
  }
  if (o.yopibOchir) expect(ownHole, 'a delete that closes its gap left a hole').toBe(false);
}

describe('two editors of one project, each laying the other\'s writes through its history', () => {
  it('never give an id twice, never rename a stored clip, keep the magnetic main track whole, hold every held id on its item, and undo only their own last step', () => {
    fc.assert(
      fc.property(stateArb, fc.array(actionArb, { minLength: 2, maxLength: 14 }), (base, actions) => run(base, actions)),
      { numRuns: 150 },
    );
  }, 30_000);

  it('with the magnet on and every delete closing its gap, no state of either editor has a hole or an overlap on the main track', () => {
    fc.assert(
      fc.property(
        stateArb.map((l) => ({ ...l, magnit: true })),
        fc.array(actionArb, { minLength: 2, maxLength: 14 }),
        (base, actions) => run(base, actions, { yopibOchir: true }),
      ),
      { numRuns: 150 },
    );
  }, 30_000);

  it('two texts of the same content added at one spot are both kept, and each editor\'s undo takes back only its own', () => {
    const yangi = 'Yangi yozuv';
    const count = (l: ProjectDoc) => l.kliplar.filter((k) => k.matn === yangi).length;
    fc.assert(
      fc.property(
        stateArb,
        fc.integer({ min: 0, max: 16 }).map((x) => x * 500),
        fc.array(fc.record({ tur: fc.constantFrom('saqla' as const, 'esh' as const), side: sideArb }), { maxLength: 6 }),
        fc.nat(6),
        (base, ms, between, at) => {
          let stored = base;
          const ed: Record<Side, { tarix: EditHistory; korilgan: ProjectDoc }> = {
            A: { tarix: newEditHistory(base), korilgan: base },
            B: { tarix: newEditHistory(base), korilgan: base },
          };
          const hear = (side: Side) => {
            const e = ed[side];
            if (e.korilgan !== stored) e.tarix = layElsewhere(e.tarix, e.korilgan, stored).tarix;
            e.korilgan = stored;
          };
          const save = (side: Side) => {
            hear(side);
            stored = JSON.parse(JSON.stringify(ed[side].tarix.joriy)) as ProjectDoc;
            ed[side].korilgan = stored;
            ed[side].tarix = markStored(ed[side].tarix, stored);
          };
          const add = (side: Side) => {
            const e = ed[side];
            e.tarix = pushEditHistory(e.tarix, addTextAtPlayhead(e.tarix.joriy, yangi, ms, 'oddiy', 'Yozuv').loyiha);
          };
          const steps: (() => void)[] = between.map((a) => () => (a.tur === 'saqla' ? save(a.side) : hear(a.side)));
          steps.splice(Math.min(at, steps.length), 0, () => add('B'));
          add('A');
          for (const step of steps) step();
          save('A');
          save('B');
          hear('A');
          const onDisk = count(stored) - count(base);
          expect(onDisk, 'texts of both editors on disk').toBe(2);
          for (const side of ['A', 'B'] as const) expect(count(ed[side].tarix.joriy) - count(base), `texts ${side} shows`).toBe(2);
          const left = (['A', 'B'] as const).map((side) => {
            const undone = undoEdit(ed[side].tarix).joriy;
            expect(count(undone) - count(base), `texts after ${side}'s undo`).toBe(1);
            return undone.kliplar.filter((k) => k.matn === yangi).map((k) => k.id)[0];
          });
          expect(left[0], 'each undo takes back another text').not.toBe(left[1]);
        },
      ),
      { numRuns: 150 },
    );
  }, 30_000);
});
