import { describe, expect, it } from 'vitest';
import { doc, matn, rasm, spans, video } from '../../project/namuna';
import { setTransition } from '../../project/tahrir/otish';
import { setAudioLevels } from '../../project/tahrir/ovoz';
import { addTrack, updateTrack } from '../../project/tahrir/yolaklar';
import { setClipText } from '../../project/tahrir/kliplar';
import { addTextAtPlayhead, deleteSelection, splitAtPlayhead, toggleMagnet } from './amallar';
import { historyLimit, layElsewhere, mapEditHistory, markSent, markStored, newEditHistory, pushEditHistory, redoEdit, undoEdit, type EditHistory } from './tarix';
import { moveGesture, trimGesture } from './imo';
import type { ProjectDoc } from '../../project/turlar';

const snap = { yopishish: false, alt: false, pleyhed: 0, zoom: 100 };
const base = doc({ magnit: false, kliplar: [rasm('k1', 0, 2000), video('k2', 3000, 2000, { manbaUzunlik: 4000 }), matn('k3', 0, 1000)] });

describe('the undo history', () => {
  it('201 edits keep exactly 200 undo steps, and undoing them all reaches the second state', () => {
    let tarix = newEditHistory(base);
    const holatlar: ProjectDoc[] = [base];
    for (let i = 1; i <= 201; i++) {
      const yangi = { ...tarix.joriy, nom: `n${i}` };
      holatlar.push(yangi);
      tarix = pushEditHistory(tarix, yangi);
    }
    expect(tarix.oldingi).toHaveLength(historyLimit);
    for (let i = 0; i < 250; i++) tarix = undoEdit(tarix);
    expect(tarix.joriy).toBe(holatlar[1]);
    expect(tarix.keyingi).toHaveLength(200);
  });

  it('an edit whose result equals the present adds no step, so the next undo takes back the edit before it', () => {
    const musiqa = pushEditHistory(newEditHistory(base), { ...base, nom: 'musiqa' });
    // What a dialog that found nothing to do hands back: a copy of the present.
    const teng = structuredClone(musiqa.joriy);
    const tarix = pushEditHistory(musiqa, teng);
    expect(tarix).toBe(musiqa);
    expect(undoEdit(tarix).joriy).toBe(base);
  });

  it('an edit that returns the same project adds no step; an edit after an undo drops the redo', () => {
    let tarix = newEditHistory(base);
    expect(pushEditHistory(tarix, base)).toBe(tarix);
    tarix = pushEditHistory(tarix, { ...base, nom: 'a' });
    tarix = undoEdit(tarix);
    expect(tarix.keyingi).toHaveLength(1);
    tarix = pushEditHistory(tarix, { ...base, nom: 'b' });
    expect(tarix.keyingi).toHaveLength(0);
    expect(redoEdit(tarix)).toBe(tarix);
    expect(undoEdit(newEditHistory(base))).toEqual(newEditHistory(base));
  });

  // Every kind of edit the editor routes through the one entry is one step that undo takes back
  // whole and redo puts back as it was.
  it.each<[string, (l: ProjectDoc) => ProjectDoc]>([
    ['a move', (l) => moveGesture(l, { tutilgan: 'k3', idlar: ['k3'], surilish: 1500, qatorSurilish: 0, vaqt: 1500 }, snap).loyiha],
    ['a trim', (l) => trimGesture(l, 'k2', 'ong', 4200, snap).loyiha],
    ['a split', (l) => splitAtPlayhead(l, [], 500)],
    ['a delete with gap closing', (l) => deleteSelection(l, ['k1'], null, true)],
    ['a new text', (l) => addTextAtPlayhead(l, 'Yangi yozuv', 4000, 'oddiy', 'Yozuv').loyiha],
    ['a text change', (l) => setClipText(l, 'k3', 'boshqa')],
    ['a transition', (l) => setTransition(moveGesture(l, { tutilgan: 'k2', idlar: ['k2'], surilish: -1000, qatorSurilish: 0, vaqt: 2000 }, snap).loyiha, 'k2', { id: 'crossfade', davomiylik: 500 })],
    ['a volume', (l) => setAudioLevels(l, 'k2', { balandlik: 0.5 })],
    ['a track lock', (l) => updateTrack(l, 'y-matn', { qulf: true })],
    ['the magnet', (l) => toggleMagnet(l)],
  ])('%s is one step that undo and redo take back and forth', (_nom, edit) => {
    const keyin = edit(base);
    expect(keyin).not.toBe(base);
    let tarix = pushEditHistory(newEditHistory(base), keyin);
    tarix = undoEdit(tarix);
    // The id counter stays past the ids the edit took.
    expect(tarix.joriy).toEqual({ ...base, keyingiId: keyin.keyingiId });
    tarix = redoEdit(tarix);
    expect(tarix.joriy).toBe(keyin);
    expect(tarix.oldingi).toEqual([{ ...base, keyingiId: keyin.keyingiId }]);
  });

  it('linking scene files passes every state of the history and keeps it when nothing changes', () => {
    const a = doc({ kliplar: [rasm('k1', 0, 1000)] });
    const b = doc({ kliplar: [rasm('k1', 0, 2000)] });
    const tarix = redoEdit(undoEdit(pushEditHistory(newEditHistory(a), b)));
    expect(mapEditHistory(tarix, (l) => l)).toBe(tarix);
    const belgili = mapEditHistory(undoEdit(tarix), (l) => ({ ...l, nom: 'x' }));
    expect([belgili.joriy, ...belgili.keyingi].map((l) => l.nom)).toEqual(['x', 'x']);
    expect(spans(belgili.keyingi[0])).toEqual(['k1@0+2000']);
  });
});

/** A project as read back from its file: the writer stores object keys in ascending order. */
function readBack(l: ProjectDoc): ProjectDoc {
  const sorted = (v: unknown): unknown =>
    Array.isArray(v) ? v.map(sorted) : typeof v === 'object' && v !== null ? Object.fromEntries(Object.keys(v).sort().map((k) => [k, sorted((v as Record<string, unknown>)[k])])) : v;
  return sorted(l) as ProjectDoc;
}

describe('a change written elsewhere, laid through the history', () => {
  // The editor opened on `base`, then made its own edit (or none); the stored project then went from
  // `base` to the change written elsewhere. Each row gives the clips (or another field) of the
  // present and of the state before the editor's edit, and the conflicts reported.
  const ownClip = matn('k9', 5000, 1000);
  const edited = { ...base, kliplar: [...base.kliplar, ownClip] };
  const withClips = (l: ProjectDoc, f: (k: ProjectDoc['kliplar'][number]) => ProjectDoc['kliplar'][number]) => ({ ...l, kliplar: l.kliplar.map(f) });
  const sceneClips = [rasm('r1', 0, 1000), rasm('r2', 1000, 1000), rasm('r3', 2000, 1000), rasm('r4', 3000, 1000), rasm('r5', 4000, 1000)];
  const rows: {
    name: string;
    own: ProjectDoc | null;
    elsewhere: (l: ProjectDoc) => ProjectDoc;
    present: Partial<ProjectDoc>;
    past: Partial<ProjectDoc>;
    conflict: string[];
  }[] = [
    {
      name: 'a field the editor did not touch reaches every state',
      own: edited,
      elsewhere: (l) => ({ ...l, skript: 'Run', kanalId: 'k1' }),
      present: { skript: 'Run', kanalId: 'k1', kliplar: edited.kliplar },
      past: { skript: 'Run', kanalId: 'k1', kliplar: base.kliplar },
      conflict: [],
    },
    {
      name: 'clips added elsewhere (a script run) reach every state beside the editor\'s own caption',
      own: edited,
      elsewhere: (l) => ({ ...l, kliplar: [...l.kliplar, ...sceneClips] }),
      present: { kliplar: [...base.kliplar, ...sceneClips, ownClip] },
      past: { kliplar: [...base.kliplar, ...sceneClips] },
      conflict: [],
    },
    {
      name: 'clips replaced elsewhere leave the states that held them and the new ones come in',
      own: edited,
      elsewhere: (l) => ({ ...l, kliplar: [rasm('r1', 0, 1000)] }),
      present: { kliplar: [ownClip, rasm('r1', 0, 1000)] },
      past: { kliplar: [rasm('r1', 0, 1000)] },
      conflict: [],
    },
    {
      name: 'a clip lengthened elsewhere keeps its new length in the state before the editor\'s edit of another clip',
      own: withClips(base, (k) => (k.id === 'k3' ? { ...k, matn: 'boshqa' } : k)),
      elsewhere: (l) => withClips(l, (k) => (k.id === 'k1' ? { ...k, davomiylik: 11000 } : k)),
      present: { kliplar: [rasm('k1', 0, 11000), base.kliplar[1], matn('k3', 0, 1000, { matn: 'boshqa' })] },
      past: { kliplar: [rasm('k1', 0, 11000), base.kliplar[1], base.kliplar[2]] },
      conflict: [],
    },
    {
      name: 'different fields of one clip changed on both sides are both kept',
      own: withClips(base, (k) => (k.id === 'k1' ? { ...k, boshlanish: 500 } : k)),
      elsewhere: (l) => withClips(l, (k) => (k.id === 'k1' ? { ...k, davomiylik: 11000 } : k)),
      present: { kliplar: [rasm('k1', 500, 11000), ...base.kliplar.slice(1)] },
      past: { kliplar: [rasm('k1', 0, 11000), ...base.kliplar.slice(1)] },
      conflict: [],
    },
    {
      name: 'one field of one clip changed on both sides keeps the editor\'s value now and names that clip only',
      own: withClips(base, (k) => (k.id === 'k1' ? { ...k, davomiylik: 15000 } : k.id === 'k3' ? { ...k, matn: 'boshqa' } : k)),
      elsewhere: (l) => withClips(l, (k) => (k.id === 'k1' ? { ...k, davomiylik: 11000 } : k.id === 'k2' ? { ...k, balandlik: 0.5 } : k)),
      present: { kliplar: [rasm('k1', 0, 15000), { ...base.kliplar[1], balandlik: 0.5 }, matn('k3', 0, 1000, { matn: 'boshqa' })] },
      past: { kliplar: [rasm('k1', 0, 11000), { ...base.kliplar[1], balandlik: 0.5 }, base.kliplar[2]] },
      conflict: ['kliplar k1'],
    },
    {
      name: 'a clip the editor deleted and another writer changed stays deleted, named, and undo shows the change',
      own: { ...base, kliplar: base.kliplar.slice(1) },
      elsewhere: (l) => withClips(l, (k) => (k.id === 'k1' ? { ...k, davomiylik: 11000 } : k)),
      present: { kliplar: base.kliplar.slice(1) },
      past: { kliplar: [rasm('k1', 0, 11000), ...base.kliplar.slice(1)] },
      conflict: ['kliplar k1'],
    },
    {
      name: 'a clip the editor changed and another writer deleted stays as the editor has it, named',
      own: withClips(base, (k) => (k.id === 'k1' ? { ...k, davomiylik: 15000 } : k)),
      elsewhere: (l) => ({ ...l, kliplar: l.kliplar.filter((k) => k.id !== 'k1') }),
      present: { kliplar: [rasm('k1', 0, 15000), ...base.kliplar.slice(1)] },
      past: { kliplar: base.kliplar.slice(1) },
      conflict: ['kliplar k1'],
    },
    {
      name: 'tracks by id: one renamed elsewhere, another locked here, a new one added elsewhere',
      own: updateTrack(base, 'y-ovoz', { qulf: true }),
      elsewhere: (l) => ({
        ...l,
        yolaklar: [...l.yolaklar.map((y) => (y.id === 'y-matn' ? { ...y, nom: 'Sarlavha' } : y)), { id: 'y7', tur: 'video', nom: 'Video 2', qulf: false, ochiq: true }],
      }),
      present: { yolaklar: [{ ...base.yolaklar[0], nom: 'Sarlavha' }, base.yolaklar[1], { ...base.yolaklar[2], qulf: true }, ...base.yolaklar.slice(3), { id: 'y7', tur: 'video', nom: 'Video 2', qulf: false, ochiq: true }] },
      past: { yolaklar: [{ ...base.yolaklar[0], nom: 'Sarlavha' }, ...base.yolaklar.slice(1), { id: 'y7', tur: 'video', nom: 'Video 2', qulf: false, ochiq: true }] },
      conflict: [],
    },
    {
      name: 'tracks moved elsewhere take the new order in states that kept the old one',
      own: updateTrack(base, 'y-ovoz', { qulf: true }),
      elsewhere: (l) => ({ ...l, yolaklar: [l.yolaklar[1], l.yolaklar[0], ...l.yolaklar.slice(2)] }),
      present: { yolaklar: [base.yolaklar[1], base.yolaklar[0], { ...base.yolaklar[2], qulf: true }, ...base.yolaklar.slice(3)] },
      past: { yolaklar: [base.yolaklar[1], base.yolaklar[0], ...base.yolaklar.slice(2)] },
      conflict: [],
    },
    {
      name: 'chapters and scenes added elsewhere join the editor\'s own',
      own: { ...base, boblar: [{ boshlanish: 0, nom: 'Kirish' }], sahnalar: [] },
      elsewhere: (l) => ({ ...l, boblar: [{ boshlanish: 9000, nom: 'Xulosa' }] }),
      present: { boblar: [{ boshlanish: 0, nom: 'Kirish' }, { boshlanish: 9000, nom: 'Xulosa' }] },
      past: { boblar: [{ boshlanish: 9000, nom: 'Xulosa' }] },
      conflict: [],
    },
    {
      name: 'a nested field changed on both sides is named by its field',
      own: { ...base, avtoSfx: { rejim: 'aqlli', balandlik: 0.6 } },
      elsewhere: (l) => ({ ...l, avtoSfx: { rejim: 'kamroq', balandlik: 0.9 } }),
      present: { avtoSfx: { rejim: 'aqlli', balandlik: 0.9 } },
      past: { avtoSfx: { rejim: 'kamroq', balandlik: 0.9 } },
      conflict: ['avtoSfx'],
    },
    {
      name: 'the same value written elsewhere is no conflict',
      own: withClips(base, (k) => (k.id === 'k1' ? { ...k, davomiylik: 11000 } : k)),
      elsewhere: (l) => withClips(l, (k) => (k.id === 'k1' ? { ...k, davomiylik: 11000 } : k)),
      present: { kliplar: [rasm('k1', 0, 11000), ...base.kliplar.slice(1)] },
      past: { kliplar: [rasm('k1', 0, 11000), ...base.kliplar.slice(1)] },
      conflict: [],
    },
  ];
  for (const r of rows) {
    it(r.name, () => {
      const start = r.own ? pushEditHistory(newEditHistory(base), r.own) : newEditHistory(base);
      // The stored copy comes back from the file with its keys in another order.
      const { tarix, ziddiyat } = layElsewhere(start, base, readBack(r.elsewhere(base)));
      expect(tarix.joriy).toMatchObject(r.present);
      expect(tarix.oldingi[0]).toMatchObject(r.past);
      expect(tarix.keyingi).toEqual([]);
      expect(ziddiyat).toEqual(r.conflict);
      // Undo and redo move only the editor's own edit.
      expect(undoEdit(tarix).joriy).toMatchObject(r.past);
      expect(redoEdit(undoEdit(tarix)).joriy).toBe(tarix.joriy);
    });
  }

  it('keeps the redo, and the other change survives undo, redo and the next edit', () => {
    const undone = undoEdit(pushEditHistory(newEditHistory(base), edited));
    const { tarix } = layElsewhere(undone, base, { ...base, skript: 'Run', kliplar: [...base.kliplar, rasm('r1', 9000, 1000)] });
    expect(tarix.keyingi).toHaveLength(1);
    const redone = redoEdit(tarix);
    expect(spans(redone.joriy)).toEqual(['k1@0+2000', 'k2@3000+2000', 'k3@0+1000', 'r1@9000+1000', 'k9@5000+1000']);
    expect(redone.joriy.skript).toBe('Run');
    const next = pushEditHistory(redone, { ...redone.joriy, nom: 'keyin' }).joriy;
    expect(next.skript).toBe('Run');
    expect(spans(next)).toContain('r1@9000+1000');
  });

  it('a change that changes no field leaves the history as it was', () => {
    const start = pushEditHistory(newEditHistory(base), edited);
    expect(layElsewhere(start, base, structuredClone(base)).tarix).toBe(start);
  });

  it('two editors: a text added in the other after this one\'s saved text stays through this one\'s undo', () => {
    // B adds a text and saves it; A, having heard it, adds its own text; B hears A's write and undoes.
    const b1 = addTextAtPlayhead(base, 'B', 2000, 'oddiy', 'Yozuv');
    const a2 = addTextAtPlayhead(b1.loyiha, 'A', 4000, 'oddiy', 'Yozuv');
    const { tarix, ziddiyat } = layElsewhere(pushEditHistory(newEditHistory(base), b1.loyiha), b1.loyiha, readBack(a2.loyiha));
    expect(ziddiyat).toEqual([]);
    const undone = undoEdit(tarix).joriy;
    expect(undone.kliplar.map((k) => k.id)).toEqual(['k1', 'k2', 'k3', a2.id]);
    expect(undone.kliplar[3].matn).toBe('A');
    expect(undone.keyingiId).toBe(a2.loyiha.keyingiId);
  });
});

describe('ids never given twice', () => {
  /** Every clip and track id of every state of the history. */
  const idsOf = (t: EditHistory) => [...t.oldingi, t.joriy, ...t.keyingi].flatMap((l) => [...l.kliplar.map((k) => k.id), ...l.yolaklar.map((y) => y.id)]);

  it('after a run laid clips and undo took back the editor\'s track, new texts take ids that no state holds', () => {
    const opened = doc({ keyingiId: 1, kliplar: [] });
    // The editor's own track, saved; then a script run lays k3...k12 and leaves the counter at 13.
    const withTrack = addTrack(opened, 'video', 'Video 2').loyiha;
    expect(withTrack.keyingiId).toBe(2);
    const run = { ...withTrack, kliplar: Array.from({ length: 10 }, (_, i) => rasm(`k${i + 3}`, i * 1000, 1000)), keyingiId: 13 };
    let tarix = layElsewhere(pushEditHistory(newEditHistory(opened), withTrack), withTrack, readBack(run)).tarix;
    tarix = undoEdit(tarix);
    expect(tarix.joriy.kliplar).toHaveLength(10);
    expect(tarix.joriy.keyingiId).toBe(13);
    const before = new Set(idsOf(tarix));
    for (const matnId of ['A', 'B']) {
      const r = addTextAtPlayhead(tarix.joriy, matnId, 0, 'oddiy', 'Yozuv');
      expect(before.has(r.id!)).toBe(false);
      tarix = pushEditHistory(tarix, r.loyiha);
    }
    const ids = tarix.joriy.kliplar.map((k) => k.id);
    expect(new Set(ids).size).toBe(ids.length);
  });

  it('redo after undo keeps the counter too, and a new edit past the redo never reuses a redone id', () => {
    const added = addTextAtPlayhead(base, 'A', 0, 'oddiy', 'Yozuv');
    let tarix = undoEdit(pushEditHistory(newEditHistory(base), added.loyiha));
    const again = addTextAtPlayhead(tarix.joriy, 'B', 0, 'oddiy', 'Yozuv');
    expect(again.id).not.toBe(added.id);
    tarix = redoEdit(tarix);
    expect(tarix.joriy.keyingiId).toBe(added.loyiha.keyingiId);
  });

  it('a project pushed with a counter behind its own ids is given one past them', () => {
    const low = { ...base, kliplar: [...base.kliplar, rasm('k500', 0, 10)], keyingiId: 3 };
    expect(pushEditHistory(newEditHistory(base), low).joriy.keyingiId).toBe(501);
  });

  it('the editor\'s own unsaved text gives up the id the other writer stored for its text, in every state, and both stay', () => {
    // Both started from `base` (counter 100): each added a text, both took k100; the other one's is stored.
    const mine = addTextAtPlayhead(base, 'mine', 4000, 'oddiy', 'Yozuv');
    const theirs = addTextAtPlayhead(base, 'theirs', 4000, 'oddiy', 'Yozuv');
    expect(theirs.id).toBe(mine.id);
    const start = redoEdit(undoEdit(pushEditHistory(newEditHistory(base), mine.loyiha)));
    const { tarix, ziddiyat } = layElsewhere(undoEdit(start), base, readBack(theirs.loyiha));
    expect(ziddiyat).toEqual([]);
    const texts = (l: ProjectDoc) => l.kliplar.filter((k) => k.turi === 'matn' && k.id !== 'k3').map((k) => `${k.id}:${k.matn}`);
    expect(texts(tarix.joriy)).toEqual(['k100:theirs']);
    const redone = redoEdit(tarix);
    expect(texts(redone.joriy)).toEqual(['k100:theirs', 'k101:mine']);
    expect(texts(undoEdit(redone).joriy)).toEqual(['k100:theirs']);
    expect(redone.joriy.keyingiId).toBe(102);
  });

  // The file holds, under the id of the editor's unsaved text, a text of the same content: the
  // editor's own write landed though its answer never came, or another writer added the same text at
  // the same spot (both took the number from one counter).
  it.each([
    { name: 'the editor\'s own write whose answer never came, heard from the file, is not doubled', sent: true, texts: ['k100'] },
    { name: 'the same text added at the same spot by another writer is its own: both stay', sent: false, texts: ['k100', 'k101'] },
  ])('$name', ({ sent, texts }) => {
    const mine = addTextAtPlayhead(base, 'Yangi yozuv', 4000, 'oddiy', 'Yozuv');
    const edited = pushEditHistory(newEditHistory(base), mine.loyiha);
    const { tarix, ziddiyat, nomlar } = layElsewhere(sent ? markSent(edited, mine.loyiha) : edited, base, readBack(mine.loyiha));
    expect(ziddiyat).toEqual([]);
    const ownTexts = (l: ProjectDoc) => l.kliplar.filter((k) => k.matn === 'Yangi yozuv').map((k) => k.id);
    expect(ownTexts(tarix.joriy)).toEqual(texts);
    expect(nomlar).toEqual(sent ? new Map() : new Map([['k100', 'k101']]));
    // The undo takes back the editor's own text, not the other writer's.
    if (!sent) expect(ownTexts(undoEdit(tarix).joriy)).toEqual(['k100']);
  });

  it('a write that went through afterwards leaves no id unsure', () => {
    const mine = addTextAtPlayhead(base, 'Yangi yozuv', 4000, 'oddiy', 'Yozuv');
    const sent = markSent(pushEditHistory(newEditHistory(base), mine.loyiha), mine.loyiha);
    expect([...sent.yuborilgan]).toEqual(['k100']);
    expect(markStored(sent, mine.loyiha).yuborilgan.size).toBe(0);
  });
});
