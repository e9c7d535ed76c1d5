import { describe, expect, it } from 'vitest';
import { clipOf, doc, lockedVideo, rasm } from '../../project/namuna';
import { addKeyframe, neighbourKeyframe, quarterTurn, removeKeyframe, resetFrame, setClipCrop, setClipLength, setClipTransform, setMotionPreset } from './kadrTahrir';

const l = doc({ magnit: false, kliplar: [rasm('a', 1000, 4000)] });

describe('frame edits', () => {
  it('without keyframes a transform change sets the clip\'s own transform; the same value is no edit', () => {
    const y = setClipTransform(l, 'a', { joyX: 0.2 }, 2000);
    expect(clipOf(y, 'a').kadr.joyX).toBe(0.2);
    expect(setClipTransform(y, 'a', { joyX: 0.2 }, 2000)).toBe(y);
  });

  it('the quarter turn goes clockwise and stays within the slider\'s -180..180 degrees', () => {
    expect([0, 90, 180, -90, 135, -180].map(quarterTurn)).toEqual([90, 180, -90, 0, -135, -90]);
    // Four quarter turns bring the picture back.
    expect(quarterTurn(quarterTurn(quarterTurn(quarterTurn(37))))).toBe(37);
  });

  it('with keyframes the change goes into the keyframe at the playhead (within 20 ms), or a new one there', () => {
    const k = addKeyframe(l, 'a', 1000);
    expect(clipOf(k, 'a').nuqtalar.map((n) => n.ms)).toEqual([0]);
    const y = setClipTransform(k, 'a', { olcham: 2 }, 1015);
    expect(clipOf(y, 'a').nuqtalar).toEqual([{ ms: 0, joyX: 0, joyY: 0, olcham: 2, burilish: 0 }]);
    const z = setClipTransform(y, 'a', { joyY: 0.1 }, 3000);
    expect(clipOf(z, 'a').nuqtalar.map((n) => [n.ms, n.olcham, n.joyY])).toEqual([
      [0, 2, 0],
      [2000, 2, 0.1],
    ]);
    expect(clipOf(z, 'a').kadr.olcham).toBe(1);
    expect(neighbourKeyframe(clipOf(z, 'a'), 1000, 1)).toBe(3000);
    expect(neighbourKeyframe(clipOf(z, 'a'), 3000, -1)).toBe(1000);
    expect(neighbourKeyframe(clipOf(z, 'a'), 3000, 1)).toBeNull();
    expect(clipOf(removeKeyframe(z, 'a', 2990), 'a').nuqtalar.map((n) => n.ms)).toEqual([0]);
  });

  it('no keyframe outside the clip or twice at one place', () => {
    expect(addKeyframe(l, 'a', 500)).toBe(l);
    const k = addKeyframe(l, 'a', 2000);
    expect(addKeyframe(k, 'a', 2010)).toBe(k);
  });

  it('crop stays within what can be shown, and reset brings everything back', () => {
    const c = setClipCrop(l, 'a', { chap: 0.9, ong: 0.9 });
    expect(clipOf(c, 'a').kesish.chap).toBe(0.9);
    expect(clipOf(c, 'a').kesish.ong).toBeCloseTo(0.05);
    const r = resetFrame(setClipTransform(c, 'a', { burilish: 45 }, 0), 'a');
    expect(clipOf(r, 'a').kesish).toEqual({ chap: 0, ong: 0, tepa: 0, past: 0 });
    expect(clipOf(r, 'a').kadr.burilish).toBe(0);
    expect(resetFrame(l, 'a')).toBe(l);
  });

  it('a locked track takes no frame edit', () => {
    const q = lockedVideo(l);
    expect(setClipTransform(q, 'a', { joyX: 0.3 }, 0)).toBe(q);
    expect(setMotionPreset(q, 'a', { id: 'zoom-kirish', kuch: 0.12 })).toBe(q);
    expect(setClipLength(q, 'a', 1000)).toBe(q);
  });

  it('a length change trims the end; on the magnetic main track the gap closes', () => {
    expect(clipOf(setClipLength(l, 'a', 2500), 'a').davomiylik).toBe(2500);
    const m = doc({ magnit: true, kliplar: [rasm('a', 0, 4000), rasm('b', 4000, 1000)] });
    expect(clipOf(setClipLength(m, 'a', 2000), 'b').boshlanish).toBe(2000);
  });
});
