// Two editors on one project, each with its own history from the same stored base, editing, saving
// and hearing each other's writes as the editor's hold on the file does: random projects and random
// edits, with ids that clash whenever both take a number from the same counter.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { doc, matn, rasm } from '../../project/namuna';
import { clipEnd, getMainVideoTrack, isMagnetTrack } from '../../project/tahrir/asos';
import { deleteClips, setClipText } from '../../project/tahrir/kliplar';
import { addMediaClip } from '../../project/tahrir/qoshish';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { addTextAtPlayhead } from './amallar';
import { layElsewhere, markStored, newEditHistory, pushEditHistory, redoEdit, undoEdit, type EditHistory } from './tarix';

type Side = 'A' | 'B';

type Edit =
  | { tur: 'matn'; ms: number }
  | { tur: 'rasm'; ms: number }
  | { tur: 'ochir'; i: number; yopib: boolean }
  | { tur: 'yozuv'; i: number }
  | { tur: 'sahna'; i: number }
  | { tur: 'bob'; ms: number };

type Action = { tur: 'tahrir'; side: Side; edit: Edit } | { tur: 'saqla' | 'esh' | 'qaytar' | 'takrorla'; side: Side };

/** What tells a clip apart whatever id it has: the text before "|", the file, else its id in the base. */
function tagOf(k: Clip): string {
  if (k.turi === 'matn') return k.matn.split('|')[0];
  if (k.manba?.tur === 'fayl') return k.manba.yol;
  return `asos:${k.id}`;
}

const tags = (l: ProjectDoc) => new Map(l.kliplar.map((k) => [tagOf(k), k]));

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
);

const sideArb = fc.constantFrom<Side>('A', 'B');
const actionArb: fc.Arbitrary<Action> = fc.oneof(
  { weight: 4, arbitrary: fc.record({ tur: fc.constant('tahrir' as const), side: sideArb, edit: editArb }) },
  { weight: 2, arbitrary: fc.record({ tur: fc.constantFrom('saqla' as const, 'esh' as const), side: sideArb }) },
  { weight: 1, arbitrary: fc.record({ tur: fc.constantFrom('qaytar' as const, 'takrorla' as const), side: sideArb }) },
);

function applyEdit(l: ProjectDoc, e: Edit, tag: string): ProjectDoc {
  switch (e.tur) {
    case 'matn':
      return addTextAtPlayhead(l, tag, e.ms, 'oddiy', 'Yozuv').loyiha;
    case 'rasm':
      return addMediaClip(l, { yol: tag, turi: 'rasm' }, 'y-video', e.ms).loyiha;
    case 'ochir': {
      const k = l.kliplar[e.i % Math.max(1, l.kliplar.length)];
      return k ? deleteClips(l, [k.id], e.yopib) : l;
    }
    case 'yozuv': {
      const matnlar = l.kliplar.filter((k) => k.turi === 'matn');
      const k = matnlar[e.i % Math.max(1, matnlar.length)];
      return k ? setClipText(l, k.id, `${k.matn.split('|')[0]}|${tag}`) : l;
    }
    case 'sahna': {
      if (l.sahnalar.length === 0) return l;
      const i = e.i % l.sahnalar.length;
      return { ...l, sahnalar: l.sahnalar.map((s, j) => (j === i ? { ...s, caption: tag } : s)) };
    }
    case 'bob':
      return l.boblar.some((b) => b.boshlanish === e.ms)
        ? { ...l, boblar: l.boblar.map((b) => (b.boshlanish === e.ms ? { ...b, nom: tag } : b)) }
        : { ...l, boblar: [...l.boblar, { boshlanish: e.ms, nom: tag }].sort((a, b) => a.boshlanish - b.boshlanish) };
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
}

const states = (t: EditHistory) => [...t.oldingi, t.joriy, ...t.keyingi];

function overlapOnMainTrack(l: ProjectDoc): string | null {
  const asosiy = getMainVideoTrack(l);
  if (!asosiy || !isMagnetTrack(l, asosiy.id)) return null;
  const ustida = l.kliplar.filter((k) => k.yolakId === asosiy.id).sort((a, b) => a.boshlanish - b.boshlanish);
  const i = ustida.findIndex((k, j) => j > 0 && k.boshlanish < clipEnd(ustida[j - 1]));
  return i < 0 ? null : `${ustida[i - 1].id} va ${ustida[i].id}`;
}

function run(base: ProjectDoc, actions: Action[]): void {
  let stored = base;
  const ed: Record<Side, Editor> = {
    A: { tarix: newEditHistory(base), korilgan: base, qadamlar: [], qaytarilgan: [] },
    B: { tarix: newEditHistory(base), korilgan: base, qadamlar: [], qaytarilgan: [] },
  };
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
        expect(overlapOnMainTrack(l), `${where}: ${side} overlaps on the main track`).toBeNull();
      }
    }
  };

  const hear = (side: Side) => {
    const e = ed[side];
    if (e.korilgan === stored) return;
    e.tarix = layElsewhere(e.tarix, e.korilgan, stored).tarix;
    e.korilgan = stored;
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
      const t = pushEditHistory(e.tarix, applyEdit(before, a.edit, tag));
      if (t !== e.tarix) {
        e.qadamlar.push(touched(before, t.joriy));
        e.qaytarilgan = [];
        e.tarix = t;
      }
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
    expect(overlapOnMainTrack(undone), `${side}'s undo overlaps on the main track`).toBeNull();
  }
}

describe('two editors of one project, each laying the other\'s writes through its history', () => {
  it('never give an id twice, never rename a stored clip, keep the magnetic main track whole, and undo only their own last step', () => {
    fc.assert(
      fc.property(stateArb, fc.array(actionArb, { minLength: 2, maxLength: 14 }), (base, actions) => run(base, actions)),
      { numRuns: 150 },
    );
  }, 30_000);
});
