// @vitest-environment happy-dom
// An editor opened while another editor holds its project: it shows the stored project and follows
// its writes, and no key, control or entry of its state changes the project, until it takes over.
import { act, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../../kopruk/kopruk';
import { documentWrittenEvent } from '../../kopruk/hujjatlar';
import { FakeStoredDocument } from '../../kopruk/sinovHujjat';
import { tutishOlayi } from '../../kopruk/buyruqlar/tutish';
import { doc, matn, ovoz, rasm } from '../../project/namuna';
import { parseProject } from '../../project/hujjat';
import type { ProjectDoc } from '../../project/turlar';
import { $, $$, mount, must, unmountAll } from '../../ui/sinovYordami';
import { MontageEditor } from '../MontageEditor';
import { useEditorState, type EditorState } from '../useEditorState';
import { ReadOnlyRefusal, useGatedEditorState } from './faqatKorish';

vi.mock('../../render/prevyu/PlayerPanel', () => ({ PlayerPanel: () => null }));
vi.mock('../../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(),
}));

const papka = '/loyihalar/Tush';
const start = doc({ nom: 'Tush', kliplar: [rasm('k1', 0, 2000), ovoz('k2', 0, 2000), matn('k3', 0, 1000)] });
const kalit = '5-77';

let host: FakeStoredDocument;
const heard = new Map<string, ((yuk: unknown) => void)[]>();
let berJavobi: unknown;
let writes: number;

const stored = (): ProjectDoc => parseProject(host.qiymat).loyiha!;
const tell = (olay: string, yuk: unknown) => act(() => heard.get(olay)?.forEach((f) => f(yuk)));

function otherEditorWrites(f: (l: ProjectDoc) => ProjectDoc): void {
  host.set(JSON.parse(JSON.stringify(f(stored()))));
  for (const g of heard.get(documentWrittenEvent) ?? []) g({ yol: host.yol, versiya: host.versiya });
}

beforeEach(() => {
  host = new FakeStoredDocument(`${papka}/loyiha.json`, JSON.parse(JSON.stringify(start)));
  // The page subscribes to the writes once for its whole life.
  for (const olay of [...heard.keys()]) if (olay !== documentWrittenEvent) heard.delete(olay);
  writes = 0;
  berJavobi = { tutdi: true, kalit };
  vi.mocked(kopruk.listenEvent).mockImplementation(async (olay, f) => {
    heard.set(olay, [...(heard.get(olay) ?? []), f as (yuk: unknown) => void]);
    return () => {};
  });
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    if (buyruq === 'loyiha_oqi') return host.read(a);
    if (buyruq === 'loyiha_saqla') {
      writes++;
      return host.write(a);
    }
    if (buyruq === 'montaj_tut') return { tutdi: false, kalit, egasi: 'oyna', tur: 'muharrir' };
    if (buyruq === 'montaj_ber') return berJavobi;
    if (buyruq === 'papka_holati') return { bor: true, loyihaBor: true, promptlar: null, rasm: [], video: [], ovoz: [], eksport: [], prevyu: [] };
    if (buyruq === 'media_ruxsat') return [];
    if (buyruq === 'kalit_holati') return { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
    return null;
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const settle = () =>
  act(async () => {
    for (let i = 0; i < 2; i += 1) {
      await new Promise((r) => setTimeout(r, 400));
      for (let j = 0; j < 20; j += 1) await new Promise((r) => setTimeout(r, 0));
    }
  });

function key(k: string, o: { ctrl?: boolean; shift?: boolean } = {}): void {
  act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: k, ctrlKey: o.ctrl, shiftKey: o.shift, bubbles: true })));
}

const shown = () => $$('[data-klip]').map((e) => e.dataset.klip).sort();

async function openReadOnly(): Promise<void> {
  mount(<MontageEditor papka={papka} loyiha={stored()} yop={() => undefined} />);
  await settle();
  expect(must('[data-montaj]').dataset.tutish).toBe('korish');
}

describe('an editor of a project another editor holds', () => {
  it('says so in one line with a button to take it over', async () => {
    await openReadOnly();
    expect(must('[data-tutish-chizigi]').textContent).toContain("Bu loyiha boshqa oynada tahrirlanmoqda: bu yerda faqat ko'rish mumkin.");
    expect(must('[data-tutish-ol]').textContent).toBe('Shu yerda tahrirlash');
  });

  const keys: { nom: string; k: string; ctrl?: boolean; shift?: boolean; oldin?: [string, { ctrl?: boolean }] }[] = [
    { nom: 'Delete', k: 'Delete' },
    { nom: 'Shift+Delete', k: 'Delete', shift: true },
    { nom: 'S', k: 's' },
    { nom: 'T', k: 't' },
    { nom: 'M', k: 'm' },
    { nom: 'Ctrl+X', k: 'x', ctrl: true },
    { nom: 'Ctrl+C then Ctrl+V', k: 'v', ctrl: true, oldin: ['c', { ctrl: true }] },
    { nom: 'Ctrl+D', k: 'd', ctrl: true },
    { nom: 'Ctrl+Z', k: 'z', ctrl: true },
    { nom: 'Ctrl+Y', k: 'y', ctrl: true },
  ];
  it.each(keys)('$nom changes nothing, on screen or on disk', async ({ k, ctrl, shift, oldin }) => {
    await openReadOnly();
    // Selecting works: every clip is selected first.
    key('a', { ctrl: true });
    if (oldin) key(oldin[0], oldin[1]);
    key(k, { ctrl, shift });
    await settle();
    expect(shown()).toEqual(['k1', 'k2', 'k3']);
    expect(stored()).toEqual(start);
    expect(writes).toBe(0);
  });

  it('shows every control that changes the project disabled, and keeps export and the keyboard help', async () => {
    await openReadOnly();
    const disabled = (sel: string) => (must(sel) as HTMLButtonElement | HTMLSelectElement | HTMLFieldSetElement).disabled;
    const controls = [
      '[data-qaytar]',
      '[data-takrorla]',
      `[aria-label="O'qcha joyidan bo'lish"]`,
      '[data-shakl-qosh]',
      '[data-yolak-qosh]',
      '[data-diktor-och]',
      '[data-yigish-och]',
      '[data-aqlli-och]',
    ];
    expect(controls.filter((c) => !disabled(c))).toEqual([]);
    expect($$('.t-yolak-bosh button').every((b) => (b as HTMLButtonElement).disabled)).toBe(true);
    expect(disabled('[data-eksport-och]')).toBe(false);
    expect(disabled('.m-klaviatura')).toBe(false);
    // The inspector shows the selected clip's values in a disabled frame.
    act(() => must('[data-klip="k3"]').dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 0 })));
    await settle();
    expect($('[data-xususiyat] fieldset')).not.toBeNull();
    expect($$('[data-xususiyat] fieldset').every((f) => (f as HTMLFieldSetElement).disabled)).toBe(true);
  });

  it('follows every write of the holder, as no undo step', async () => {
    await openReadOnly();
    otherEditorWrites((l) => ({ ...l, kliplar: l.kliplar.filter((k) => k.id !== 'k2') }));
    await settle();
    expect(shown()).toEqual(['k1', 'k3']);
    expect((must('[data-qaytar]') as HTMLButtonElement).disabled).toBe(true);
    expect(writes).toBe(0);
  });

  it('takes the hold over with the button: it edits from the stored project on', async () => {
    await openReadOnly();
    otherEditorWrites((l) => ({ ...l, nom: 'Tush 2' }));
    act(() => must('[data-tutish-ol]').click());
    await settle();
    expect(must('[data-montaj]').dataset.tutish).toBe('tutadi');
    expect($('[data-tutish-chizigi]')).toBeNull();
    key('a', { ctrl: true });
    key('Delete');
    await settle();
    expect(stored()).toMatchObject({ nom: 'Tush 2', kliplar: [] });
    // Its history starts at the stored project: one undo brings the clips back, none goes further.
    key('z', { ctrl: true });
    await settle();
    expect(stored()).toMatchObject({ nom: 'Tush 2' });
    expect(stored().kliplar.map((k) => k.id)).toEqual(['k1', 'k2', 'k3']);
    expect((must('[data-qaytar]') as HTMLButtonElement).disabled).toBe(true);
  });

  it('edits without a click once the holder lets go', async () => {
    await openReadOnly();
    vi.mocked(kopruk.invokeCommand).mockImplementation(((orig) => async (buyruq: string, args?: Record<string, unknown>) =>
      buyruq === 'montaj_tut' ? { tutdi: true, kalit } : orig(buyruq, args))(vi.mocked(kopruk.invokeCommand).getMockImplementation()!) as typeof kopruk.invokeCommand);
    await tell(tutishOlayi, { kalit, tutuvchi: null, tur: null });
    await settle();
    expect(must('[data-montaj]').dataset.tutish).toBe('tutadi');
  });
});

describe("the read-only editor's state", () => {
  it('refuses every entry that changes the project', async () => {
    let s!: EditorState;
    function Probe(): ReactElement | null {
      s = useGatedEditorState(useEditorState(start), () => false);
      return null;
    }
    mount(<Probe />);
    const next = { ...start, nom: 'Boshqa' };
    const renamed = (l: ProjectDoc) => ({ ...l, nom: 'Boshqa' });
    act(() => {
      s.tahrir(renamed);
      s.hammasiga(renamed);
      s.vaqtincha(next);
      s.qaytar();
      s.takrorla();
    });
    expect(() => s.amal((l) => ({ loyiha: renamed(l) }))).toThrow(ReadOnlyRefusal);
    expect(s.hozir()).toBe(start);
    expect(s.korinadi).toBe(start);
    expect(s.tarix.oldingi).toEqual([]);
  });
});
