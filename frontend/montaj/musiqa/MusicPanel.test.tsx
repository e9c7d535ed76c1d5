// @vitest-environment happy-dom
import { act, useState, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { uiText } from '../../matnlar';
import { doc, rasm } from '../../project/namuna';
import type { ProjectDoc } from '../../project/turlar';
import { click, mount, must, unmountAll } from '../../ui/sinovYordami';
import type { Edit } from '../useEditorState';
import { placeGeneratedMusic } from './musiqa';
import * as musiqaFayl from './musiqaFayl';
import { MusicPanel } from './MusicPanel';
import { usePendingMusic } from './usePendingMusic';

vi.mock('./musiqaFayl', async (asl) => ({ ...(await asl<typeof import('./musiqaFayl')>()), makeMusicFile: vi.fn() }));

const yol = '/p/ovoz/musiqa/tinch-1-12000.wav';
const earlier = '/p/ovoz/musiqa/sirli-1-12000.wav';
/** The file of the project's generated music. */
const music = (l: ProjectDoc) => {
  const m = l.kliplar.find((k) => k.sozlama.sintezMusiqa === 1)?.manba;
  return m?.tur === 'fayl' ? m.yol : null;
};
let tayyor: (yol: string) => void = () => undefined;

beforeEach(() => {
  vi.mocked(musiqaFayl.makeMusicFile).mockImplementation(() => new Promise((r) => (tayyor = r)));
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

/** A project of 12 s whose music track holds earlier generated music, locked when asked. */
function project(qulf: boolean): ProjectDoc {
  const l = placeGeneratedMusic(doc({ kliplar: [rasm('k1', 0, 12000)] }), { yol: earlier, uzunlik: 12000, balandlik: 0.15, kayfiyat: 'sirli', variant: 0, yolakNomi: 'Musiqa' }).loyiha;
  const musiqa = l.kliplar.find((k) => k.sozlama.sintezMusiqa === 1)!;
  return { ...l, yolaklar: l.yolaklar.map((y) => (y.id === musiqa.yolakId ? { ...y, qulf } : y)) };
}

interface Said {
  xabar: string[];
  ogoh: string[];
}

/** An editor of one project: its panel of music while `panel` is on, and the placement of a piece left for it. */
function Editor({ boshi, panel, said, holds }: { boshi: ProjectDoc; panel: boolean; said: Said; holds: (l: ProjectDoc) => void }): ReactElement {
  const [l, setL] = useState(boshi);
  const tahrir = (f: Edit) => setL((eski) => {
    const yangi = f(eski);
    holds(yangi);
    return yangi;
  });
  const xabar = (m: string) => said.xabar.push(m);
  const ogohlantir = (m: string) => said.ogoh.push(m);
  usePendingMusic('/p', tahrir, { xabar, ogohlantir });
  return panel ? <MusicPanel papka="/p" loyiha={l} tahrir={tahrir} xabar={xabar} ogohlantir={ogohlantir} yoqiq /> : <></>;
}

const finish = () =>
  act(async () => {
    tayyor(yol);
    for (let i = 0; i < 5; i += 1) await Promise.resolve();
  });

describe('the music panel', () => {
  it.each([
    ['an unlocked track gets the piece and says its name', false, { xabar: ["Fon musiqasi qo'shildi: tinch-1-12000.wav."], ogoh: [] }, yol],
    ['a locked track keeps its music and warns until closed', true, { xabar: [], ogoh: [uiText('musiqa.qulf')] }, earlier],
  ])('%s', async (_nom, qulf, kutilgan, fayl) => {
    const said: Said = { xabar: [], ogoh: [] };
    let oxirgi = project(qulf);
    mount(<Editor boshi={project(qulf)} panel said={said} holds={(l) => (oxirgi = l)} />);
    click(must('[data-musiqa-yarat]'));
    await finish();
    expect(said).toEqual(kutilgan);
    expect(music(oxirgi)).toBe(fayl);
  });

  it('a piece that finishes after its editor closed is placed, and said, when the editor opens again', async () => {
    const said: Said = { xabar: [], ogoh: [] };
    let oxirgi = project(false);
    mount(<Editor boshi={project(false)} panel said={said} holds={(l) => (oxirgi = l)} />);
    click(must('[data-musiqa-yarat]'));
    unmountAll();
    await finish();
    expect(said).toEqual({ xabar: [], ogoh: [] });

    mount(<Editor boshi={project(false)} panel={false} said={said} holds={(l) => (oxirgi = l)} />);
    expect(said.xabar).toEqual(["Fon musiqasi qo'shildi: tinch-1-12000.wav."]);
    expect(music(oxirgi)).toBe(yol);
    // Placed once: another editor opened later finds nothing waiting.
    unmountAll();
    mount(<Editor boshi={project(false)} panel={false} said={said} holds={(l) => (oxirgi = l)} />);
    expect(said.xabar).toHaveLength(1);
  });

  it('a piece that finishes while the editor shows another tab is placed by the editor at once', async () => {
    const said: Said = { xabar: [], ogoh: [] };
    let oxirgi = project(false);
    let panelni: (v: boolean) => void = () => undefined;
    function Tabs(): ReactElement {
      const [panel, setPanel] = useState(true);
      panelni = setPanel;
      return <Editor boshi={project(false)} panel={panel} said={said} holds={(l) => (oxirgi = l)} />;
    }
    mount(<Tabs />);
    click(must('[data-musiqa-yarat]'));
    act(() => panelni(false));
    await finish();
    expect(said.xabar).toEqual(["Fon musiqasi qo'shildi: tinch-1-12000.wav."]);
    expect(music(oxirgi)).toBe(yol);
  });
});
