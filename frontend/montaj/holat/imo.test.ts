import { describe, expect, it } from 'vitest';
import { doc, matn, ovoz, rasm, spans, video } from '../../project/namuna';
import { anchoredScroll, bandSelection, clickSelection, hasTrimHandles, moveGesture, pinchZoom, rowBoxes, rulerLabel, rulerStep, trimGesture, viewLimit } from './imo';

const yopiq = { yopishish: false, alt: false, pleyhed: 0, zoom: 100 };
const yoqiq = { ...yopiq, yopishish: true };

describe('ruler steps', () => {
  it.each([
    [0.25, 300000],
    [300, 500],
    [24, 5000],
    [0.01, 600000],
  ])('at %s px/s the step is %s ms', (zoom, qadam) => {
    expect(rulerStep(zoom)).toBe(qadam);
  });

  it.each([
    [500, [0, 500, 1000, 1500, 2000], ['0:00.0', '0:00.5', '0:01.0', '0:01.5', '0:02.0']],
    [100, [900, 59900, 60000], ['0:00.9', '0:59.9', '1:00.0']],
    [1000, [0, 1000, 59000, 3600000], ['0:00', '0:01', '0:59', '1:00:00']],
  ])('marks %s ms apart read as their own times', (qadam, vaqtlar, matnlar) => {
    expect(vaqtlar.map((ms) => rulerLabel(ms, qadam))).toEqual(matnlar);
  });
});

describe('the view that moves by itself', () => {
  it.each([
    // A project that fits the view shows from its start.
    [800, 1000, 0],
    // A longer one: its end at 90 % of the view at most, never the empty tail alone.
    [2000, 1000, 1100],
    [0, 1000, 0],
    [500, 0, 500],
  ])('a project ending at %s px in a view %s px wide is scrolled at most %s px', (oxiri, korinadi, max) => {
    expect(viewLimit(oxiri, korinadi)).toBe(max);
  });
});

describe('trimming', () => {
  const l = doc({ magnit: false, kliplar: [rasm('a', 0, 2000), video('b', 3000, 2000, { kesim: 500, manbaUzunlik: 3000 }), rasm('c', 6000, 1000)] });

  it.each<[string, 'chap' | 'ong', number, typeof yopiq, string[], number | null]>([
    ['the end follows the pointer', 'ong', 4400, yopiq, ['b@3000+1400'], null],
    ['the end stops at the end of its source', 'ong', 5900, yopiq, ['b@3000+2500'], null],
    ['the start stops where its source begins', 'chap', 1000, yopiq, ['b@2500+2500'], null],
    ['the end stops at the shortest clip', 'ong', 3000, yopiq, ['b@3000+100'], null],
    ['Alt keeps the edge free', 'ong', 4030, { ...yoqiq, alt: true, pleyhed: 4000 }, ['b@3000+1030'], null],
    ['snapping to the playhead', 'ong', 4030, { ...yoqiq, pleyhed: 4000 }, ['b@3000+1000'], 4000],
  ])('%s', (_n, tomon, vaqt, o, kutilgan, yopish) => {
    const r = trimGesture(l, 'b', tomon, vaqt, o);
    expect(spans(r.loyiha).filter((s) => s.startsWith('b@'))).toEqual(kutilgan);
    expect(r.yopish).toBe(yopish);
  });

  it('within 8 px an edge snaps to a neighbour\'s edge, and a snap line is drawn there', () => {
    const r = doc({ magnit: false, kliplar: [rasm('a', 0, 2000), rasm('c', 3000, 1000)] });
    expect(trimGesture(r, 'c', 'chap', 2070, yoqiq)).toMatchObject({ yopish: 2000 });
    expect(spans(trimGesture(r, 'c', 'chap', 2070, yoqiq).loyiha)).toEqual(['a@0+2000', 'c@2000+2000']);
    // 90 ms is beyond 8 px at 100 px/s
    expect(spans(trimGesture(r, 'c', 'chap', 2090, yoqiq).loyiha)).toEqual(['a@0+2000', 'c@2090+1910']);
  });

  it('on the magnetic main track a trim closes the gap behind it', () => {
    const m = doc({ magnit: true, kliplar: [rasm('a', 0, 2000), rasm('b', 2000, 2000)] });
    expect(spans(trimGesture(m, 'a', 'ong', 1500, yopiq).loyiha)).toEqual(['a@0+1500', 'b@1500+2000']);
    expect(spans(trimGesture(m, 'b', 'chap', 2500, yopiq).loyiha)).toEqual(['a@0+2000', 'b@2000+1500']);
  });
});

describe('moving', () => {
  const l = doc({ magnit: false, kliplar: [rasm('a', 0, 2000), rasm('b', 5000, 1000), matn('t', 0, 1000), ovoz('v', 0, 1000)] });
  const kochir = (loyiha: typeof l, id: string, surilish: number, qatorSurilish = 0, o = yopiq, idlar = [id]) =>
    moveGesture(loyiha, { tutilgan: id, idlar, surilish, qatorSurilish, vaqt: surilish }, o);

  it('the grabbed clip snaps by its start or its end, the nearer one winning', () => {
    // start 2030 is 30 ms from a's end; end 3030 is nowhere near: the start snaps
    expect(spans(kochir(l, 't', 2030, 0, yoqiq).loyiha, 'y-matn')).toEqual(['t@2000+1000']);
    // end 4970 is 30 ms from b's start; the start 3970 snaps nowhere
    const r = kochir(l, 't', 3970, 0, yoqiq);
    expect(spans(r.loyiha, 'y-matn')).toEqual(['t@4000+1000']);
    expect(r.yopish).toBe(5000);
    expect(spans(kochir(l, 't', 3970).loyiha, 'y-matn')).toEqual(['t@3970+1000']);
  });

  it('changing rows moves only clips of the grabbed clip\'s track, to a fitting track', () => {
    const r = moveGesture(l, { tutilgan: 'v', idlar: ['v', 't'], surilish: 0, qatorSurilish: 1, vaqt: 0 }, yopiq);
    expect(r.loyiha.kliplar.find((k) => k.id === 'v')?.yolakId).toBe('y-sfx');
    expect(r.loyiha.kliplar.find((k) => k.id === 't')?.yolakId).toBe('y-matn');
    // a picture cannot go onto a sound track
    expect(kochir(l, 'a', 0, 1).loyiha).toBe(l);
  });

  it('on the magnetic main track a move reorders the clips and closes the gaps', () => {
    const m = doc({ magnit: true, kliplar: [rasm('a', 0, 2000), rasm('b', 2000, 1000), rasm('c', 3000, 1000)] });
    const r = moveGesture(m, { tutilgan: 'a', idlar: ['a'], surilish: 3000, qatorSurilish: 0, vaqt: 3600 }, yopiq);
    expect(spans(r.loyiha)).toEqual(['a@2000+2000', 'b@0+1000', 'c@1000+1000']);
  });

  it('a move of other clips with the magnet on leaves the main-track clips in place', () => {
    const m = doc({ magnit: true, kliplar: [rasm('a', 0, 2000), matn('t', 0, 1000)] });
    const r = moveGesture(m, { tutilgan: 't', idlar: ['t', 'a'], surilish: 500, qatorSurilish: 0, vaqt: 500 }, yopiq);
    expect(spans(r.loyiha)).toEqual(['a@0+2000', 't@500+1000']);
  });

  it('the magnetic main track keeps its last clip when it is dragged past the end, and says so', () => {
    const m = doc({ magnit: true, kliplar: [rasm('a', 0, 2000), rasm('b', 2000, 1000)] });
    const surish = (id: string, surilish: number, vaqt: number) => moveGesture(m, { tutilgan: id, idlar: [id], surilish, qatorSurilish: 0, vaqt }, yopiq);
    // b dragged 3 s to the right: the track only reorders, so nothing changes
    const r = surish('b', 3000, 5500);
    expect(r.loyiha).toBe(m);
    expect(r.magnitTutdi).toBe(true);
    // a wiggle inside the clip itself is no attempt to move it
    expect(surish('b', 100, 2600).magnitTutdi).toBe(false);
    // a reorder is a change
    expect(surish('a', 2500, 3000).magnitTutdi).toBe(false);
    // without the magnet the clip goes where it is dragged
    const erkin = moveGesture({ ...m, magnit: false }, { tutilgan: 'b', idlar: ['b'], surilish: 3000, qatorSurilish: 0, vaqt: 5500 }, yopiq);
    expect(spans(erkin.loyiha)).toEqual(['a@0+2000', 'b@5000+1000']);
    expect(erkin.magnitTutdi).toBeFalsy();
  });

  it('a clip on a locked track never moves', () => {
    const q = { ...l, yolaklar: l.yolaklar.map((y) => (y.id === 'y-matn' ? { ...y, qulf: true } : y)) };
    expect(kochir(q, 't', 1500).loyiha).toBe(q);
  });
});

describe('selection and touch', () => {
  const l = doc({ kliplar: [rasm('a', 0, 2000, { guruh: 'g1' }), matn('t', 0, 2000, { guruh: 'g1' }), rasm('b', 3000, 1000)] });

  it.each<[string, string[], string, { alt?: boolean; ctrl?: boolean; shift?: boolean }, string[]]>([
    ['a press selects the clip with its group', [], 'a', {}, ['a', 't']],
    ['Alt selects only the clip', [], 'a', { alt: true }, ['a']],
    ['Shift adds', ['b'], 'a', { shift: true }, ['b', 'a', 't']],
    ['Ctrl toggles off', ['a', 't', 'b'], 'a', { ctrl: true }, ['b']],
    ['Ctrl toggles on', ['b'], 'a', { ctrl: true }, ['b', 'a', 't']],
    ['a press on a selected clip keeps the selection and focuses that clip', ['a', 't', 'b'], 't', {}, ['t', 'a', 'b']],
  ])('%s', (_n, tanlov, id, t, kutilgan) => {
    expect(clickSelection(l, tanlov, id, t)).toEqual(kutilgan);
  });

  it('a band over two tracks selects only the clips that overlap it in time', () => {
    const qatorlar = [
      { yolakId: 'y-matn', tepa: 30, past: 68 },
      { yolakId: 'y-video', tepa: 68, past: 126 },
    ];
    // at 100 px/s the band 250..350 px covers 2.5..3.5 s across both rows
    expect(bandSelection(l, qatorlar, { x0: 350, x1: 250, y0: 40, y1: 100 }, 100)).toEqual(['b']);
    expect(bandSelection(l, qatorlar, { x0: 0, x1: 50, y0: 40, y1: 60 }, 100)).toEqual(['t']);
  });

  it('rows shown for a panel drag keep the rows in view on their pixels', () => {
    const yolak = (id: string, tur: string) => ({ id, tur });
    const oldin = rowBoxes([yolak('y-video', 'video'), yolak('y-ovoz', 'ovoz')]);
    const hammasi = rowBoxes([yolak('y-matn', 'matn'), yolak('y-video', 'video'), yolak('y-ovoz', 'ovoz'), yolak('y-sfx', 'sfx')]);
    expect(oldin[0]).toEqual({ yolakId: 'y-video', tepa: 30, past: 88 });
    // the text row above the video row pushes it down by its height and the pixel between rows
    expect(anchoredScroll(oldin, hammasi, 0)).toBe(39);
    // and back when the drag ends, from the scroll that kept it
    expect(anchoredScroll(hammasi, oldin, 39)).toBe(-39);
    // scrolled past the video row, the narration row is the one kept
    expect(anchoredScroll(oldin, hammasi, 60)).toBe(39);
    // rows added only below change nothing; no row in common, nothing to keep
    expect(anchoredScroll(oldin, rowBoxes([yolak('y-video', 'video'), yolak('y-ovoz', 'ovoz'), yolak('y-sfx', 'sfx')]), 0)).toBe(0);
    expect(anchoredScroll([], hammasi, 0)).toBe(0);
  });

  it('a pinch from 100 px to 200 px doubles the zoom, up to 300 px/s; tiny starts are ignored', () => {
    expect(pinchZoom(24, 100, 200)).toBe(48);
    expect(pinchZoom(200, 100, 200)).toBe(300);
    expect(pinchZoom(24, 9, 200)).toBeNull();
  });

  it('a clip narrower than 16 px or on a locked track has no trim handles', () => {
    expect(hasTrimHandles(15.9, false)).toBe(false);
    expect(hasTrimHandles(16, false)).toBe(true);
    expect(hasTrimHandles(100, true)).toBe(false);
  });
});
