// @vitest-environment happy-dom
// The editor open while the project is written elsewhere: by another view of its page (a script run
// that ended after its screen closed) or by another page of the program. That change is no undo step
// of the editor: it stays on screen and on disk through undo, redo and the next edit, and the
// autosave never writes the editor's older copy over it.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { documentWrittenEvent } from '../kopruk/hujjatlar';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { doc, matn, ovoz, rasm } from '../project/namuna';
import { parseProject } from '../project/hujjat';
import type { ProjectDoc } from '../project/turlar';
import { changeProject } from '../project/yozuv';
import { addTextAtPlayhead } from './holat/amallar';
import { $, mount, must, unmountAll } from '../ui/sinovYordami';
import { MontageEditor } from './MontageEditor';

vi.mock('../render/prevyu/PlayerPanel', () => ({ PlayerPanel: () => null }));
vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(),
}));

const papka = '/loyihalar/Tush';
// Every clip starts at 0: the timeline draws only the clips in its view, which has no width here.
const start = doc({ nom: 'Tush', kliplar: [rasm('k1', 0, 2000), ovoz('k2', 0, 2000), matn('k3', 0, 1000)] });

let host: FakeStoredDocument;
// The page subscribes once for its whole life.
const heard: ((yuk: unknown) => void)[] = [];
// The next project read waits for this before it answers (a write that lands while the editor opens).
let readGate: Promise<void> | null;

const stored = (): ProjectDoc => parseProject(host.qiymat).loyiha!;

/** Another page writes the project: stored, then announced to every page. */
function otherPageWrites(f: (l: ProjectDoc) => ProjectDoc): void {
  host.set(JSON.parse(JSON.stringify(f(stored()))));
  for (const g of heard) g({ yol: host.yol, versiya: host.versiya });
}

beforeEach(() => {
  host = new FakeStoredDocument(`${papka}/loyiha.json`, JSON.parse(JSON.stringify(start)));
  readGate = null;
  vi.mocked(kopruk.listenEvent).mockImplementation(async (olay, f) => {
    if (olay === documentWrittenEvent) heard.push(f as (yuk: unknown) => void);
    return () => {};
  });
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    if (buyruq === 'loyiha_oqi') {
      const gate = readGate;
      const javob = host.read(a);
      if (gate) {
        readGate = null;
        await gate;
      }
      return javob;
    }
    if (buyruq === 'loyiha_saqla') {
      const javob = host.write(a);
      for (const g of heard) g({ yol: host.yol, versiya: host.versiya });
      return javob;
    }
    if (buyruq === 'papka_holati') return { bor: true, loyihaBor: true, promptlar: null, rasm: [], video: [], ovoz: [], eksport: [], prevyu: [] };
    if (buyruq === 'media_ruxsat') return [];
    // The editor holds its project: no other editor has it.
    if (buyruq === 'montaj_tut') return { tutdi: true, kalit: '1-2' };
    if (buyruq === 'kalit_holati') return { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
    if (buyruq === 'ai_sozlama_oqi') return { gemini: '', chatgpt: '', claude: '', boshqa: '', boshqaUrl: '', rasmModel: '', rasmOlcham: '2K', boshqaKoordinata: '1000', boshqaParam: '', asosiyXizmat: '' };
    return null;
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

/** Waits long enough for the autosave (500 ms) and the writes after it. */
const settleSaves = () =>
  act(async () => {
    for (let i = 0; i < 2; i += 1) {
      await new Promise((r) => setTimeout(r, 400));
      for (let j = 0; j < 20; j += 1) await new Promise((r) => setTimeout(r, 0));
    }
  });

function key(k: string, ctrl = false): void {
  act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: k, ctrlKey: ctrl, bubbles: true })));
}

const clipOnScreen = (id: string) => $(`[data-klip="${id}"]`) !== null;

async function openWithOwnEdit(): Promise<void> {
  mount(<MontageEditor papka={papka} loyiha={stored()} yop={() => undefined} />);
  await settleSaves();
  // The editor's own edit: every clip selected and deleted.
  key('a', true);
  key('Delete');
  await settleSaves();
  expect(clipOnScreen('k2')).toBe(false);
  expect(stored().kliplar).toEqual([]);
}

describe('a change written elsewhere while the editor is open', () => {
  const writers: { name: string; write: (f: (l: ProjectDoc) => ProjectDoc) => Promise<void> }[] = [
    { name: 'by another view of the page', write: async (f) => void (await act(() => changeProject(papka, f))) },
    { name: 'by another page', write: async (f) => otherPageWrites(f) },
  ];
  for (const w of writers) {
    it(`${w.name} stays on screen and on disk through undo, redo and the next edit`, async () => {
      await openWithOwnEdit();
      await w.write((l) => ({ ...l, nom: 'Tush 2', skript: 'Why do we dream?' }));
      await settleSaves();
      expect(must('.m-nom').textContent).toBe('Tush 2');

      key('z', true);
      await settleSaves();
      expect(clipOnScreen('k2')).toBe(true);
      expect(must('.m-nom').textContent).toBe('Tush 2');
      expect(stored()).toMatchObject({ nom: 'Tush 2', skript: 'Why do we dream?' });
      expect(stored().kliplar.map((k) => k.id)).toEqual(['k1', 'k2', 'k3']);

      key('y', true);
      await settleSaves();
      expect(clipOnScreen('k2')).toBe(false);
      expect(stored()).toMatchObject({ nom: 'Tush 2', skript: 'Why do we dream?', kliplar: [] });

      // The next edit: the magnetic main track switched.
      const magnit = stored().magnit;
      key('m');
      await settleSaves();
      expect(stored()).toMatchObject({ nom: 'Tush 2', skript: 'Why do we dream?', kliplar: [], magnit: !magnit });
    });
  }

  it('a write that lands while the editor opens is heard, and its first save keeps it', async () => {
    let open!: () => void;
    readGate = new Promise((r) => (open = r));
    mount(<MontageEditor papka={papka} loyiha={stored()} yop={() => undefined} />);
    await act(async () => {
      for (let j = 0; j < 20; j += 1) await new Promise((r) => setTimeout(r, 0));
    });
    // The editor's first read is on its way with the old project; the other page's write lands now.
    otherPageWrites((l) => ({ ...l, nom: 'Tush 2', kanalId: 'k1' }));
    open();
    await settleSaves();
    expect(must('.m-nom').textContent).toBe('Tush 2');
    key('a', true);
    key('Delete');
    await settleSaves();
    expect(stored()).toMatchObject({ nom: 'Tush 2', kanalId: 'k1', kliplar: [] });
  });

  it('where both changed one clip before the editor saved, it keeps its own and names that clip; the rest lands; undo shows the other', async () => {
    mount(<MontageEditor papka={papka} loyiha={stored()} yop={() => undefined} />);
    await settleSaves();
    key('a', true);
    key('Delete');
    // Before the editor's save, another page lengthens k1 and adds a clip.
    otherPageWrites((l) => ({
      ...l,
      kliplar: [...l.kliplar.map((k) => (k.id === 'k1' ? { ...k, davomiylik: 11000 } : k)), ovoz('k7', 0, 1000, { yolakId: 'y-musiqa' })],
      keyingiId: 8,
    }));
    await settleSaves();
    expect(clipOnScreen('k7')).toBe(true);
    expect(clipOnScreen('k1')).toBe(false);
    expect(stored().kliplar.map((k) => k.id)).toEqual(['k7']);
    expect(must('[data-montaj]').textContent).toContain("Loyiha boshqa joyda ham o'zgardi (kliplar k1)");
    key('z', true);
    await settleSaves();
    expect(stored().kliplar.map((k) => `${k.id}+${k.davomiylik}`)).toEqual(['k1+11000', 'k2+2000', 'k3+1000', 'k7+1000']);
  });

  it('a caption, then a script run that lays the scene clips, then undo: the caption goes, the scene clips stay', async () => {
    // The run's clips all start at 0 to be drawn: without the magnet, which would lay them end to end.
    host.set(JSON.parse(JSON.stringify({ ...start, magnit: false })));
    mount(<MontageEditor papka={papka} loyiha={stored()} yop={() => undefined} />);
    await settleSaves();
    key('t');
    await settleSaves();
    const caption = stored().kliplar.find((k) => !['k1', 'k2', 'k3'].includes(k.id))!;
    expect(caption.turi).toBe('matn');
    // The script run (another view of the page) lays five scene clips.
    const run = ['r1', 'r2', 'r3', 'r4', 'r5'];
    await act(() =>
      changeProject(papka, (l) => ({
        ...l,
        kliplar: [...l.kliplar, ...run.map((id, i) => rasm(`k${l.keyingiId + i}`, 0, 1000, { manba: { tur: 'sahna', sahnaId: id } }))],
        keyingiId: l.keyingiId + run.length,
      })),
    );
    await settleSaves();
    const sahnaClips = () => stored().kliplar.filter((k) => k.manba?.tur === 'sahna').map((k) => k.id);
    const laid = sahnaClips();
    expect(laid).toHaveLength(5);

    key('z', true);
    await settleSaves();
    expect(stored().kliplar.some((k) => k.id === caption.id)).toBe(false);
    expect(sahnaClips()).toEqual(laid);
    for (const id of laid) expect(clipOnScreen(id)).toBe(true);
    // The next edit keeps them too.
    key('m');
    await settleSaves();
    expect(sahnaClips()).toEqual(laid);
  });

  it('another page adds a text after the editor\'s own; the editor\'s undo takes back only its own, without a word', async () => {
    mount(<MontageEditor papka={papka} loyiha={stored()} yop={() => undefined} />);
    await settleSaves();
    key('t');
    await settleSaves();
    const own = stored().kliplar[3].id;
    // The other page (which heard the editor's text) adds its own with the next id.
    otherPageWrites((l) => addTextAtPlayhead(l, 'Boshqa sahifa', 0, 'oddiy', 'Yozuv').loyiha);
    await settleSaves();
    const theirs = stored().kliplar.find((k) => k.matn === 'Boshqa sahifa')!.id;
    expect(theirs).not.toBe(own);
    key('z', true);
    await settleSaves();
    expect(stored().kliplar.map((k) => k.id)).toEqual(['k1', 'k2', 'k3', theirs]);
    expect(clipOnScreen(theirs)).toBe(true);
    expect(clipOnScreen(own)).toBe(false);
    expect(must('[data-montaj]').textContent).not.toContain('boshqa joyda');
    // A new text now takes an id that neither page has used.
    key('t');
    await settleSaves();
    const ids = stored().kliplar.map((k) => k.id);
    expect(new Set(ids).size).toBe(ids.length);
    expect(ids.filter((id) => id === own || id === theirs)).toEqual([theirs]);
  });

  it('another page shortens one clip after the editor added a text; undo takes the text back, not the old length', async () => {
    host.set(JSON.parse(JSON.stringify({ ...start, kliplar: start.kliplar.map((k) => (k.id === 'k1' ? { ...k, davomiylik: 15000 } : k)) })));
    mount(<MontageEditor papka={papka} loyiha={stored()} yop={() => undefined} />);
    await settleSaves();
    // The editor's own edit touches the clips: a new text, saved.
    key('t');
    await settleSaves();
    expect(stored().kliplar).toHaveLength(4);
    // Another page shortens k1; no clip did both change.
    otherPageWrites((l) => ({ ...l, kliplar: l.kliplar.map((k) => (k.id === 'k1' ? { ...k, davomiylik: 11000 } : k)) }));
    await settleSaves();
    expect(must('[data-montaj]').textContent).not.toContain('boshqa joyda');
    key('z', true);
    await settleSaves();
    expect(stored().kliplar.map((k) => `${k.id}+${k.davomiylik}`)).toEqual(['k1+11000', 'k2+2000', 'k3+1000']);
    key('y', true);
    await settleSaves();
    expect(stored().kliplar.map((k) => k.davomiylik)).toEqual([11000, 2000, 1000, expect.any(Number)]);
  });
});

describe('another page stores its text under the id of the editor\'s unsaved text', () => {
  // Both took the next number of one counter: the editor's own text gives up its id, and every part
  // of the screen that held the old id follows it, or it would act on the other page's text.
  async function clash(): Promise<{ own: string; theirs: string; maydon: HTMLTextAreaElement }> {
    mount(<MontageEditor papka={papka} loyiha={stored()} yop={() => undefined} />);
    await settleSaves();
    key('t');
    const maydon = must('[data-yozuv-matn]') as HTMLTextAreaElement;
    // The user types in the inspector and has not left the field when the other page's write lands.
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!.call(maydon, 'Mening yozuvim');
      maydon.dispatchEvent(new Event('input', { bubbles: true }));
    });
    otherPageWrites((l) => addTextAtPlayhead(l, 'Boshqa sahifa', 0, 'oddiy', 'Yozuv').loyiha);
    await settleSaves();
    const theirs = stored().kliplar.find((k) => k.matn === 'Boshqa sahifa')!.id;
    const own = stored().kliplar.find((k) => k.matn === 'Yangi yozuv')?.id;
    expect(own, 'the editor\'s own text is stored beside the other').toBeDefined();
    expect(own).not.toBe(theirs);
    return { own: own!, theirs, maydon };
  }
  const texts = () => Object.fromEntries(stored().kliplar.filter((k) => k.turi === 'matn' && k.id !== 'k3').map((k) => [k.id, k.matn]));

  it('what the user typed in the inspector stays there and goes to its own text', async () => {
    const { own, theirs, maydon } = await clash();
    expect(must('[data-yozuv-matn]')).toBe(maydon);
    expect(maydon.value).toBe('Mening yozuvim');
    act(() => void maydon.dispatchEvent(new FocusEvent('focusout', { bubbles: true })));
    await settleSaves();
    expect(texts()).toEqual({ [theirs]: 'Boshqa sahifa', [own]: 'Mening yozuvim' });
  });

  it('its selection stays on its own text: Delete removes that one only', async () => {
    const { own, theirs } = await clash();
    expect(must(`[data-klip="${own}"]`).className).toContain('tanlangan');
    expect(must(`[data-klip="${theirs}"]`).className).not.toContain('tanlangan');
    key('Delete');
    await settleSaves();
    expect(texts()).toEqual({ [theirs]: 'Boshqa sahifa' });
    expect(clipOnScreen(theirs)).toBe(true);
  });
});
