// @vitest-environment happy-dom
import { act, useState, type ReactElement } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { defaultClipTransform } from '../project/kadr';
import { doc, rasm } from '../project/namuna';
import type { ProjectDoc } from '../project/turlar';
import { PlayheadClock } from '../render/prevyu/pleyhedSoati';
import { click, mount, must, text, typeInto, unmountAll } from '../ui/sinovYordami';
import panel from './uskunalar/kadr';
import type { Edit } from './uskunaTurlari';

afterEach(unmountAll);

/** A picture from 1 s to 6 s with keyframes at its start (turn 0) and 4 s in (turn 60). */
const klip = rasm('k1', 1000, 5000, {
  nuqtalar: [
    { ms: 0, ...defaultClipTransform(), burilish: 0 },
    { ms: 4000, ...defaultClipTransform(), burilish: 60 },
  ],
});

/** The panel as the editor shows it after playback started at 1 s and has run on to 3 s. */
function playing(): { hozir: () => ProjectDoc } {
  let l = doc({ kliplar: [klip] });
  const soat = new PlayheadClock();
  soat.set(1000);
  soat.yur(3000, performance.now());
  const Panel = panel.Panel;
  const tahrir = (f: Edit) => void (l = f(l));
  mount(
    <Panel klip={klip} loyiha={l} pleyhed={1000} pleyhedOl={soat.get} setPleyhed={(ms) => soat.set(ms)} tahrir={tahrir} jonli={() => undefined} klipNomi={() => 'k1'} royxat={null} faylYoli={() => null} sahnaChiz={null} />,
  );
  return { hozir: () => l };
}

const keyframes = (l: ProjectDoc) => l.kliplar[0].nuqtalar.map((n) => [n.ms, n.burilish]);

describe('the frame panel during playback acts at the playhead as it is then', () => {
  it.each([
    ['the keyframe button adds one 2 s into the clip and leaves the one at its start', '[data-kalit-kadr]', [[0, 0], [2000, 30], [4000, 60]]],
    ['the quarter turn turns from the turn shown 2 s in', '[data-chorak-burish]', [[0, 0], [2000, 120], [4000, 60]]],
  ])('%s', (_nom, tugma, kutilgan) => {
    const { hozir } = playing();
    click(tugma);
    expect(keyframes(hozir())).toEqual(kutilgan);
  });

  it('a turn set with the slider goes into a keyframe 2 s into the clip', () => {
    const { hozir } = playing();
    const input = must('[data-surgich="burilish"] input') as HTMLInputElement;
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    act(() => {
      setter.call(input, '45');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    act(() => void input.dispatchEvent(new Event('pointerup', { bubbles: true })));
    expect(keyframes(hozir())).toEqual([[0, 0], [2000, 45], [4000, 60]]);
  });
});

/** The panel as the editor holds it: a drag shows a live project, letting go commits one edit. */
function Editor({ burilish, hozir }: { burilish: number; hozir: (l: ProjectDoc) => void }): ReactElement {
  const [l, setL] = useState(() => doc({ kliplar: [rasm('k1', 0, 5000, { kadr: { ...defaultClipTransform(), burilish } })] }));
  const [live, setLive] = useState<ProjectDoc | null>(null);
  const shown = live ?? l;
  const Panel = panel.Panel;
  return (
    <Panel
      klip={shown.kliplar[0]}
      loyiha={shown}
      pleyhed={0}
      pleyhedOl={() => 0}
      setPleyhed={() => undefined}
      tahrir={(f) => {
        const next = f(l);
        hozir(next);
        setL(next);
        setLive(null);
      }}
      jonli={(f) => setLive(f === null ? null : f(l))}
      klipNomi={() => 'k1'}
      royxat={null}
      faylYoli={() => null}
      sahnaChiz={null}
    />
  );
}

describe('the turn slider keeps a turn outside one revolution', () => {
  it.each<[string, number, number[], number, string, string]>([
    ['a turn of 200 shows its own number with the knob at its direction; a touch changes nothing', 200, [], 200, '-160', '200'],
    ['dragging 10 to the right turns 200 to 210', 200, [-150], 210, '-150', '210'],
    ['one drag across both ends of the slider moves by the distance dragged', 200, [180, -180], 180, '180', '180'],
    ['ten turns back stay ten turns back, moved by the drag', -3600, [90], -3510, '90', '-3510'],
    ['a turn within one revolution is set where the knob goes', 30, [45], 45, '45', '45'],
  ])('%s', (_nom, burilish, moves, stored, knob, shown) => {
    let saved: ProjectDoc | null = null;
    mount(<Editor burilish={burilish} hozir={(l) => void (saved = l)} />);
    const input = must('[data-surgich="burilish"] input') as HTMLInputElement;
    for (const v of moves) typeInto(input, String(v));
    act(() => void input.dispatchEvent(new Event('pointerup', { bubbles: true })));
    // Letting go without a move makes no edit.
    const edited = saved as ProjectDoc | null;
    expect(edited === null).toBe(moves.length === 0);
    expect(edited?.kliplar[0].kadr.burilish ?? burilish).toBe(stored);
    expect([input.value, text('[data-surgich="burilish"] b')]).toEqual([knob, shown]);
  });
});
