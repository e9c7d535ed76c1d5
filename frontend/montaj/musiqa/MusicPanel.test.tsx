// @vitest-environment happy-dom
import { act, useCallback, useRef, useState, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { uiText } from '../../matnlar';
import { doc, rasm } from '../../project/namuna';
import type { ProjectDoc } from '../../project/turlar';
import { click, mount, must, unmountAll } from '../../ui/sinovYordami';
import type { Edit } from '../useEditorState';
import { placeGeneratedMusic } from './musiqa';
import * as musiqaFayl from './musiqaFayl';
import { MusicPanel } from './MusicPanel';
import { usePendingPlacements } from '../tutish/kutayotganJoylar';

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
  localStorage.clear();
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

/**
 * An editor of one project: its panel of music while `panel` is on, and the placement of a piece left
 * for it; it edits only while `tutadi` (it holds the project).
 */
function Editor({ boshi, panel, said, holds, tutadi = true }: { boshi: ProjectDoc; panel: boolean; said: Said; holds: (l: ProjectDoc) => void; tutadi?: boolean }): ReactElement {
  const [l, setL] = useState(boshi);
  const ushlaydi = useRef(tutadi);
  ushlaydi.current = tutadi;
  const tahrir = useCallback((f: Edit) => {
    if (!ushlaydi.current) return false;
    setL((eski) => {
      const yangi = f(eski);
      holds(yangi);
      return yangi;
    });
    return true;
  }, []);
  const xabar = (m: string) => said.xabar.push(m);
  const ogohlantir = (m: string) => said.ogoh.push(m);
  usePendingPlacements('/p', tahrir, tutadi, (x) => (x.ogoh ? ogohlantir : xabar)(x.matn));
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

  it('a piece that finishes after its editor closed waits for the next editor to hold, then is placed and said once', async () => {
    const said: Said = { xabar: [], ogoh: [] };
    let oxirgi = project(false);
    mount(<Editor boshi={project(false)} panel said={said} holds={(l) => (oxirgi = l)} />);
    click(must('[data-musiqa-yarat]'));
    unmountAll();
    await finish();
    expect(said).toEqual({ xabar: [], ogoh: [] });

    // Opened again: the host has not answered its take yet, so nothing is placed and nothing is said.
    let holdni: (v: boolean) => void = () => undefined;
    function Held(): ReactElement {
      const [tutadi, setTutadi] = useState(false);
      holdni = setTutadi;
      return <Editor boshi={project(false)} panel={false} said={said} holds={(l) => (oxirgi = l)} tutadi={tutadi} />;
    }
    mount(<Held />);
    expect(said).toEqual({ xabar: [], ogoh: [] });
    expect(music(oxirgi)).toBe(earlier);
    act(() => holdni(true));
    expect(said.xabar).toEqual(["Fon musiqasi qo'shildi: tinch-1-12000.wav."]);
    expect(music(oxirgi)).toBe(yol);
    // Placed once: another editor opened later finds nothing waiting.
    unmountAll();
    mount(<Editor boshi={project(false)} panel={false} said={said} holds={(l) => (oxirgi = l)} />);
    expect(said.xabar).toHaveLength(1);
  });

  it('a piece that finishes after another editor took the hold is said to wait, and is placed once this editor holds again', async () => {
    const said: Said = { xabar: [], ogoh: [] };
    let oxirgi = project(false);
    let holdni: (v: boolean) => void = () => undefined;
    function Held(): ReactElement {
      const [tutadi, setTutadi] = useState(true);
      holdni = setTutadi;
      return <Editor boshi={project(false)} panel said={said} holds={(l) => (oxirgi = l)} tutadi={tutadi} />;
    }
    mount(<Held />);
    click(must('[data-musiqa-yarat]'));
    act(() => holdni(false));
    await finish();
    expect(said).toEqual({ xabar: [], ogoh: [uiText('montaj.joylashKutadi', { nom: 'tinch-1-12000.wav' })] });
    expect(music(oxirgi)).toBe(earlier);
    act(() => holdni(true));
    expect(said.xabar).toEqual(["Fon musiqasi qo'shildi: tinch-1-12000.wav."]);
    expect(music(oxirgi)).toBe(yol);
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
