// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../../kopruk/buyruqlar';
import { uiText } from '../../matnlar';
import { addMediaClips, addMediaFiles, newProject, type ProjectDoc } from '../../project';
import { setProjectScript } from '../../ovoz/diktor';
import { buildWordTimingResult, type WordTimingFile } from '../../ovoz/sozlarHujjati';
import * as sozVaqti from '../../ovoz/sozVaqti';
import { scriptWords } from '../../project/sozMoslash';
import { $, $$, click, mount, must, settle, unmountAll } from '../../ui/sinovYordami';
import type { Operation } from '../useEditorState';
import { AssemblyDialog } from './AssemblyDialog';

vi.mock('../../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/buyruqlar')>()),
  invokePapkaHolati: vi.fn(),
  invokeModelHolati: vi.fn(),
  invokeSozlarOqi: vi.fn(),
  invokeAqlliOqi: vi.fn(),
  invokeMediaRuxsat: vi.fn(),
}));
vi.mock('../../ovoz/sozVaqti', async (asl) => ({ ...(await asl<typeof import('../../ovoz/sozVaqti')>()), runWordTiming: vi.fn() }));
vi.mock('../../ui/mediaPrevyu', async (asl) => ({ ...(await asl<typeof import('../../ui/mediaPrevyu')>()), probeMediaDurationBounded: vi.fn(async () => 8000) }));
const mocked = vi.mocked(buyruqlar);

const papka = '/loyihalar/Tog';
const skript = "Tog'lar baland. Daryo oqadi. Shahar uyg'onadi.";
const ovozYol = `${papka}/ovoz/diktor.mp3`;

/** A project made from three pictures dropped on the main track and a typed script: no scenes at all. */
function picturesAndScript(): ProjectDoc {
  let l = newProject('Tog');
  l = addMediaFiles(l, ['tog.jpg', 'daryo.jpg', 'shahar.jpg'].map((n) => ({ yol: `${papka}/rasm/${n}` }))).loyiha;
  l = addMediaClips(l, l.media.map((m) => ({ yol: m.yol, turi: m.turi })), 'y-video', 0).loyiha;
  return setProjectScript(l, skript);
}

/** The recording as the recogniser heard it: the script's words, one every 800 ms. */
const heard: WordTimingFile = {
  yol: ovozYol, hajm: 1, ozgargan: 1, til: 'uz', model: 'small-q5', dtw: false, uzunlik: 8000,
  oraliq: [[0, 7600]],
  sozlar: scriptWords(skript).map((soz, i) => ({ soz, ms: i * 800 })),
};

let hozir: ProjectDoc;
const qollash = <R extends { loyiha: ProjectDoc }>(f: Operation<R>): R => {
  const r = f(hozir);
  hozir = r.loyiha;
  return r;
};

beforeEach(() => {
  hozir = picturesAndScript();
  mocked.invokePapkaHolati.mockResolvedValue({ bor: true, loyihaBor: true, promptlar: '', rasm: ['tog.jpg', 'daryo.jpg', 'shahar.jpg'], video: [], ovoz: ['diktor.mp3'], eksport: [], prevyu: [] });
  mocked.invokeModelHolati.mockResolvedValue({ bor: true } as Awaited<ReturnType<typeof buyruqlar.invokeModelHolati>>);
  mocked.invokeSozlarOqi.mockResolvedValue(null);
  mocked.invokeAqlliOqi.mockResolvedValue(null);
  mocked.invokeMediaRuxsat.mockImplementation(async (yollar) => yollar);
  vi.mocked(sozVaqti.runWordTiming).mockImplementation(async (so) => ({
    versiya: 1, til: 'uz', tahlil: [heard], natija: buildWordTimingResult(so.skript, 'uz', [heard]),
  }));
});
afterEach(unmountAll);

describe('AssemblyDialog', () => {
  it('reports a retiming that finds no scene text, and is not run a second time', async () => {
    mount(<AssemblyDialog papka={papka} loyiha={hozir} subtitrElementi="oddiy" klipYoli={() => null} qollash={qollash} yop={() => undefined} />);
    for (let i = 0; i < 4 && $('[data-yigish-boshla]') === null; i++) await settle();
    click('[data-yigish-subtitr]');
    expect((must('[data-yigish-sozvaqti]') as HTMLInputElement).checked).toBe(true);
    click('[data-yigish-boshla]');
    for (let i = 0; i < 6 && $('[data-yigish-hisobot]') === null; i++) await settle();

    expect($('[data-yigish-xato]')).toBeNull();
    expect($$('[data-yigish-ogoh]').map((e) => e.textContent)).toContain(uiText('sahnaMoslash.sahnaYoq'));
    const voice = () => hozir.kliplar.filter((k) => k.yolakId === 'y-ovoz');
    expect(voice()).toHaveLength(1);
    expect(hozir.kliplar.some((k) => k.sozlama.avtoSubtitr === 1)).toBe(true);
    expect((must('[data-yigish-boshla]') as HTMLButtonElement).disabled).toBe(true);

    click('[data-yigish-boshla]');
    await settle();
    expect(voice()).toHaveLength(1);
  });

  it('keeps the start button off once the edit is on the project, even when the report fails', async () => {
    // A failure after the edit landed: the editor applies the edit, then building the report throws.
    const buzuq = <R extends { loyiha: ProjectDoc }>(f: Operation<R>): R => ({ ...qollash(f), ochirildi: null }) as unknown as R;
    mount(<AssemblyDialog papka={papka} loyiha={hozir} subtitrElementi="oddiy" klipYoli={() => null} qollash={buzuq} yop={() => undefined} />);
    for (let i = 0; i < 4 && $('[data-yigish-boshla]') === null; i++) await settle();
    click('[data-yigish-boshla]');
    for (let i = 0; i < 6 && $('[data-yigish-xato]') === null; i++) await settle();
    expect($('[data-yigish-xato]')).not.toBeNull();
    expect(hozir.kliplar.filter((k) => k.yolakId === 'y-ovoz')).toHaveLength(1);
    expect((must('[data-yigish-boshla]') as HTMLButtonElement).disabled).toBe(true);
  });
});
