// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { renameIds } from '../project/hujjat';
import { doc, matn, rasm } from '../project/namuna';
import type { ProjectDoc } from '../project/turlar';
import { PlayheadClock } from '../render/prevyu/pleyhedSoati';
import { $$, must, mount, unmountAll } from '../ui/sinovYordami';
import { Timeline, type TimelineProps } from './Timeline';

afterEach(unmountAll);

const hech = () => undefined;

function mountTimeline(loyiha: ProjectDoc, soat = new PlayheadClock(), extra: Partial<TimelineProps> = {}): void {
  mount(
    <Timeline
      {...extra}
      loyiha={loyiha}
      zoom={10}
      soat={soat}
      tanlov={[]}
      otish={null}
      yopishish={false}
      qoshilganYolaklar={new Set()}
      setTanlov={hech}
      setOtish={hech}
      setPleyhed={hech}
      setZoom={hech}
      vaqtincha={hech}
      saqla={extra.saqla ?? hech}
      yolakOzgar={hech}
      yolakOchir={hech}
      klipNomi={() => 'a'}
      rasmUrl={() => null}
    />,
  );
}

describe("the timeline's playhead line", () => {
  it('is drawn over the scrolling area, not inside it, and follows the moving playhead', () => {
    const soat = new PlayheadClock();
    soat.set(5000);
    mountTimeline(doc({ kliplar: [rasm('a', 0, 10_000)] }), soat);
    // Moving a box inside the scrolling area has the desktop engine repaint all of it.
    const chiziq = must('.t-oqcha');
    expect(chiziq.closest('.t')).toBeNull();
    expect(chiziq.closest('.t-oqcha-qatlam')).not.toBeNull();
    // 10 px a second, from the layer's start 6 px before time 0 (the head's half).
    expect(chiziq.style.left).toBe('56px');
    act(() => soat.yur(8000, 1000));
    expect(must('.t-oqcha').style.left).toBe('86px');
  });
});

describe("the timeline's transition markers", () => {
  it('are named by the transition, not by its id; a transition this program does not know says so', () => {
    mountTimeline(
      doc({
        kliplar: [
          rasm('a', 0, 2000),
          rasm('b', 2000, 2000, { otish: { id: 'itarish-ong', davomiylik: 500 } }),
          rasm('c', 4000, 2000, { otish: { id: 'crossfade', davomiylik: 500 } }),
          rasm('d', 6000, 2000, { otish: { id: 'kelajakdagi', davomiylik: 500 } }),
        ],
      }),
    );
    expect($$('[data-otish]').map((o) => o.title)).toEqual(["O'ngga itarish", 'Crossfade', "Notanish o'tish (dasturni yangilang)"]);
  });
});

describe('a move in progress when the editor renames the clip it holds', () => {
  it('ends on the renamed clip, not on the other writer\'s clip that took its old id', () => {
    let rename: ((nomlar: ReadonlyMap<string, string>) => void) | null = null;
    let edit: ((l: ProjectDoc) => ProjectDoc) | null = null;
    const loyiha = doc({ magnit: false, kliplar: [rasm('k5', 0, 2000)] });
    mountTimeline(loyiha, new PlayheadClock(), {
      nomlar: (f) => {
        rename = f;
        return () => (rename = null);
      },
      saqla: (f) => (edit = f),
    });
    const pointer = (tur: string, el: Element, x: number) =>
      act(() => void el.dispatchEvent(new PointerEvent(tur, { bubbles: true, clientX: x, clientY: 10, button: 0, pointerId: 1, pointerType: 'mouse' })));
    const t = must('.t');
    pointer('pointerdown', must('[data-klip="k5"]'), 200);
    // 50 px at 10 px a second: 5 s later.
    pointer('pointermove', t, 250);
    // Meanwhile the editor's own k5 gave up its id; the other writer's text is k5 now.
    const nomlar = new Map([['k5', 'k7']]);
    act(() => rename?.(nomlar));
    pointer('pointerup', t, 250);
    const now = { ...renameIds(loyiha, nomlar), kliplar: [rasm('k7', 0, 2000), matn('k5', 8000, 1000)] };
    const spans = edit!(now).kliplar.map((k) => `${k.id}@${k.boshlanish}`);
    expect(spans).toEqual(['k7@5000', 'k5@8000']);
  });
});
