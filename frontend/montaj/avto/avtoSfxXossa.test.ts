// Automatic sounds through random edit sequences: after every edit passed through the follow-up,
// each sound that was there sits where its owner's start change puts it, on its track, overlapping nothing.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { byStart, clipEnd, isMagnetTrack } from '../../project/tahrir/asos';
import { deleteClips, moveClips } from '../../project/tahrir/kliplar';
import { setClipSpeed, splitClipsAt, trimClipEnd, trimClipStart } from '../../project/tahrir/kesish';
import { moveMainTrackClips, trimMainTrackClip } from '../../project/tahrir/magnit';
import { doc, matn, ovoz, video } from '../../project/namuna';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { followAttachedSounds, isAutoSound } from './avtoSfx';

interface Layout {
  magnit: boolean;
  /** Each scene: its length, the gap before it (without the magnet) and its sounds' slots. */
  sahnalar: { uzunlik: number; oraliq: number; oldin: number | null; keyin: number | null }[];
  matnlar: { bosh: number; uzunlik: number; tovush: number | null }[];
  qolda: { bosh: number; uzunlik: number }[];
}

/** An edit of the clip at `i` (modulo the clips): move, trim, ripple or plain delete, split under it, speed. */
type Edit = { t: 'kochir' | 'kes' | 'yopib' | 'ochir' | 'bol'; i: number; v: number } | { t: 'tezlik'; i: number; tezlik: number };

const layout: fc.Arbitrary<Layout> = fc.record({
  magnit: fc.boolean(),
  sahnalar: fc.array(
    fc.record({
      uzunlik: fc.integer({ min: 3000, max: 9000 }),
      oraliq: fc.integer({ min: 0, max: 3000 }),
      // A sound whose hit falls on the cut, and one later in the scene.
      oldin: fc.option(fc.integer({ min: -600, max: -100 }), { nil: null }),
      keyin: fc.option(fc.integer({ min: 900, max: 1300 }), { nil: null }),
    }),
    { minLength: 2, maxLength: 6 },
  ),
  matnlar: fc.array(fc.record({ bosh: fc.integer({ min: 0, max: 40000 }), uzunlik: fc.integer({ min: 500, max: 4000 }), tovush: fc.option(fc.integer({ min: -300, max: 300 }), { nil: null }) }), { maxLength: 2 }),
  qolda: fc.array(fc.record({ bosh: fc.integer({ min: 0, max: 40000 }), uzunlik: fc.integer({ min: 200, max: 3000 }) }), { maxLength: 3 }),
});

const edit: fc.Arbitrary<Edit> = fc.oneof(
  {
    arbitrary: fc.record({ t: fc.constantFrom('kochir' as const, 'kes' as const, 'yopib' as const, 'ochir' as const, 'bol' as const), i: fc.nat(), v: fc.integer({ min: -5000, max: 5000 }) }),
    weight: 5,
  },
  { arbitrary: fc.record({ t: fc.constant('tezlik' as const), i: fc.nat(), tezlik: fc.constantFrom(0.5, 0.75, 1.5, 2) }), weight: 1 },
);

/** Clips laid on their tracks by start; one that would overlap an earlier one on its track is left out, and so are its sounds. */
function withoutOverlaps(kliplar: Clip[]): Clip[] {
  const qoldi: Clip[] = [];
  for (const k of [...kliplar].sort(byStart)) {
    if (!qoldi.some((x) => x.yolakId === k.yolakId && k.boshlanish < clipEnd(x) && x.boshlanish < clipEnd(k))) qoldi.push(k);
  }
  return qoldi.filter((k) => k.bogliq === null || qoldi.some((x) => x.id === k.bogliq));
}

function build(d: Layout): ProjectDoc {
  const kliplar: Clip[] = [];
  let vaqt = 0;
  d.sahnalar.forEach((s, i) => {
    vaqt += d.magnit || i === 0 ? 0 : s.oraliq;
    const id = `k${i + 1}`;
    kliplar.push(video(id, vaqt, s.uzunlik));
    for (const [n, o] of [['a', s.oldin], ['b', s.keyin]] as const) {
      if (o !== null) kliplar.push(ovoz(`s${i + 1}${n}`, Math.max(0, vaqt + o), 800, { yolakId: 'y-sfx', bogliq: id }));
    }
    vaqt += s.uzunlik;
  });
  d.matnlar.forEach((m, i) => {
    kliplar.push(matn(`m${i + 1}`, m.bosh, m.uzunlik));
    if (m.tovush !== null) kliplar.push(ovoz(`sm${i + 1}`, Math.max(0, m.bosh + m.tovush), 600, { yolakId: 'y-sfx', bogliq: `m${i + 1}` }));
  });
  d.qolda.forEach((q, i) => kliplar.push(ovoz(`q${i + 1}`, q.bosh, q.uzunlik, { yolakId: 'y-sfx' })));
  return doc({ magnit: d.magnit, kliplar: withoutOverlaps(kliplar) });
}

/** The edit on the clip it picks, as the editor makes it. */
function apply(l: ProjectDoc, e: Edit): { loyiha: ProjectDoc; id: string } {
  const k = l.kliplar[e.i % l.kliplar.length];
  const magnit = isMagnetTrack(l, k.yolakId);
  switch (e.t) {
    case 'kochir':
      return { id: k.id, loyiha: magnit ? moveMainTrackClips(l, [k.id], k.boshlanish + e.v) : moveClips(l, [k.id], e.v) };
    case 'kes': {
      const tomon = e.v % 2 === 0 ? 'chap' : 'ong';
      if (magnit) return { id: k.id, loyiha: trimMainTrackClip(l, k.id, tomon, e.v) };
      return { id: k.id, loyiha: tomon === 'chap' ? trimClipStart(l, k.id, k.boshlanish + e.v) : trimClipEnd(l, k.id, clipEnd(k) + e.v) };
    }
    case 'yopib':
    case 'ochir':
      return { id: k.id, loyiha: deleteClips(l, [k.id], e.t === 'yopib') };
    case 'bol':
      return { id: k.id, loyiha: splitClipsAt(l, k.boshlanish + (Math.abs(e.v) % k.davomiylik)) };
    case 'tezlik':
      return { id: k.id, loyiha: setClipSpeed(l, k.id, e.tezlik) };
  }
}

/** Why the sounds after an edit break the rule, or null. */
function broken(oldin: ProjectDoc, xom: ProjectDoc, keyin: ProjectDoc, tanlangan: string): string | null {
  const avval = new Map(oldin.kliplar.map((k) => [k.id, k]));
  const hozir = new Map(keyin.kliplar.map((k) => [k.id, k]));
  const sfx = keyin.kliplar.filter((k) => k.yolakId === 'y-sfx').sort(byStart);
  for (let i = 1; i < sfx.length; i++) if (sfx[i].boshlanish < clipEnd(sfx[i - 1])) return `${sfx[i - 1].id} and ${sfx[i].id} overlap`;
  for (const k of keyin.kliplar.filter(isAutoSound)) {
    const egasi = hozir.get(k.bogliq!);
    if (!egasi) return `${k.id} outlived its owner`;
    const s0 = avval.get(k.id);
    const e0 = avval.get(k.bogliq!);
    const x = xom.kliplar.find((c) => c.id === k.id)!;
    if (k.yolakId !== x.yolakId) return `${k.id} left its track`;
    if (!s0 || !e0) continue;
    // The sound the edit chose keeps the place the edit gave it.
    const joy = k.id === tanlangan ? x.boshlanish : Math.max(0, s0.boshlanish + egasi.boshlanish - e0.boshlanish);
    // A taken place gives way to the first free time after it.
    const surildi = k.boshlanish > joy && sfx.some((c) => c !== k && clipEnd(c) === k.boshlanish);
    if (k.boshlanish !== joy && !surildi) return `${k.id} at ${k.boshlanish}, not at ${joy}`;
  }
  return null;
}

describe('automatic sounds through random edits', () => {
  it('stay on their owner after every edit, overlapping nothing, and go with it', () => {
    fc.assert(
      fc.property(layout, fc.array(edit, { minLength: 1, maxLength: 12 }), (d, edits) => {
        let l = build(d);
        for (const e of edits) {
          if (l.kliplar.length === 0) break;
          const { loyiha: xom, id } = apply(l, e);
          const keyin = followAttachedSounds(l, xom);
          const xato = broken(l, xom, keyin, id);
          if (xato !== null) expect.fail(`${e.t} of ${id}: ${xato}`);
          l = keyin;
        }
      }),
      { numRuns: 400 },
    );
  });
});
