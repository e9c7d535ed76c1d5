// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { doc, rasm } from '../project/namuna';
import type { Scene } from '../project/turlar';
import { $$, mount, unmountAll } from '../ui/sinovYordami';
import panel from './uskunalar/umumiy';

afterEach(unmountAll);

const sahna = (id: string, o: Partial<Scene>): Scene => ({ id, bob: '', tur: 'still', davomiylik: 2000, caption: '', harakat: '', sfx: [], fayl: '', matn: '', ...o });

describe('the general panel of a scene clip', () => {
  it.each([
    ['narration, camera hint and sounds', sahna('S001', { matn: 'Quyosh chiqadi.', harakat: 'sekin yaqinlashish', sfx: ['shamol', 'qushlar'] }), [['Diktor', 'Quyosh chiqadi.'], ['Harakat', 'sekin yaqinlashish'], ['SFX', 'shamol, qushlar']]],
    ['narration only', sahna('S001', { matn: 'Quyosh chiqadi.' }), [['Diktor', 'Quyosh chiqadi.']]],
    ['nothing planned', sahna('S001', {}), []],
  ])('names each part of what the scene plans: %s', (_nom, s, kutilgan) => {
    const klip = rasm('k1', 0, 2000, { manba: { tur: 'sahna', sahnaId: 'S001' } });
    const loyiha = doc({ sahnalar: [s], kliplar: [klip] });
    const Panel = panel.Panel;
    mount(<Panel klip={klip} loyiha={loyiha} pleyhed={0} pleyhedOl={() => 0} setPleyhed={() => undefined} tahrir={() => undefined} jonli={() => undefined} klipNomi={() => 'S001'} royxat={null} faylYoli={() => null} sahnaChiz={null} />);
    expect($$('[data-sahna-reja] > div').map((d) => [d.querySelector('dt')?.textContent, d.querySelector('dd')?.textContent])).toEqual(kutilgan);
  });
});
