// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { defaultClipTransform } from '../project/kadr';
import { doc, rasm } from '../project/namuna';
import type { ProjectDoc } from '../project/turlar';
import { PlayheadClock } from '../render/prevyu/pleyhedSoati';
import { click, mount, must, unmountAll } from '../ui/sinovYordami';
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
