import { describe, expect, it } from 'vitest';
import { doc, matn, rasm, spans, video } from '../../project/namuna';
import { setTransition } from '../../project/tahrir/otish';
import { setAudioLevels } from '../../project/tahrir/ovoz';
import { updateTrack } from '../../project/tahrir/yolaklar';
import { setClipText } from '../../project/tahrir/kliplar';
import { addTextAtPlayhead, deleteSelection, splitAtPlayhead, toggleMagnet } from './amallar';
import { historyLimit, layElsewhere, mapEditHistory, newEditHistory, pushEditHistory, redoEdit, undoEdit } from './tarix';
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
    expect(tarix.joriy).toBe(base);
    tarix = redoEdit(tarix);
    expect(tarix.joriy).toBe(keyin);
    expect(tarix.oldingi).toEqual([base]);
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
  // `base` to the change written elsewhere.
  const ownClip = matn('k9', 5000, 1000);
  const edited = { ...base, kliplar: [...base.kliplar, ownClip] };
  const rows: {
    name: string;
    own: ProjectDoc | null;
    elsewhere: Partial<ProjectDoc>;
    present: Partial<ProjectDoc>;
    past: Partial<ProjectDoc>;
    conflict: (keyof ProjectDoc)[];
  }[] = [
    {
      name: 'a field the editor did not touch reaches every state',
      own: edited,
      elsewhere: { skript: 'Run', kanalId: 'k1' },
      present: { skript: 'Run', kanalId: 'k1', kliplar: edited.kliplar },
      past: { skript: 'Run', kanalId: 'k1', kliplar: base.kliplar },
      conflict: [],
    },
    {
      name: 'a field both changed keeps the editor\'s value now and the other value before its edit',
      own: edited,
      elsewhere: { kliplar: [rasm('r1', 0, 1000)] },
      present: { kliplar: edited.kliplar },
      past: { kliplar: [rasm('r1', 0, 1000)] },
      conflict: ['kliplar'],
    },
    {
      name: 'the same value written elsewhere is no conflict',
      own: edited,
      elsewhere: { kliplar: edited.kliplar },
      present: { kliplar: edited.kliplar },
      past: { kliplar: edited.kliplar },
      conflict: [],
    },
  ];
  for (const r of rows) {
    it(r.name, () => {
      const start = r.own ? pushEditHistory(newEditHistory(base), r.own) : newEditHistory(base);
      // The stored copy comes back from the file with its keys in another order.
      const { tarix, ziddiyat } = layElsewhere(start, base, readBack({ ...base, ...r.elsewhere }));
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
    const { tarix } = layElsewhere(undone, base, { ...base, skript: 'Run' });
    expect(tarix.keyingi).toHaveLength(1);
    const redone = redoEdit(tarix);
    expect(redone.joriy.kliplar).toEqual(edited.kliplar);
    expect(redone.joriy.skript).toBe('Run');
    expect(pushEditHistory(redone, { ...redone.joriy, nom: 'keyin' }).joriy.skript).toBe('Run');
  });

  it('a change that changes no field leaves the history as it was', () => {
    const start = pushEditHistory(newEditHistory(base), edited);
    expect(layElsewhere(start, base, structuredClone(base)).tarix).toBe(start);
  });
});
