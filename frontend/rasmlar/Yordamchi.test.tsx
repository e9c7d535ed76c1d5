// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { staleBaseRejection } from '../kopruk/hujjatlar';
import { $, click, mount, must, unmountAll } from '../ui/sinovYordami';
import { Yordamchi } from './Yordamchi';
import { assistantStateText, freshAssistantState, type AssistantState } from './yordamchi';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  onDragDrop: vi.fn(async () => () => {}),
  onAssistantFolder: vi.fn(async () => () => {}),
  setAlwaysOnTop: vi.fn(async () => {}),
}));

const papka = '/loyihalar/Yordamchi';
const downloads = '/home/u/Downloads';
// What the script screen writes: three scenes, each with its sections.
const promptlar = '#TIZMOR 1\n' + ['a red door', 'a green field', 'a blue sky'].map((scene, i) => `\n[S00${i + 1}]\nSCENE: ${scene}\n`).join('');

let rasm: string[];
let stored: AssistantState | null;
let entries: { yol: string; nom: string; hajm: number; vaqt: number }[];
let copies: { manba: string; ichki: string; nom: string }[];

function router(buyruq: string, args?: unknown): Promise<unknown> {
  const a = (args ?? {}) as Record<string, unknown>;
  switch (buyruq) {
    case 'papka_holati':
      return Promise.resolve({ bor: true, loyihaBor: true, promptlar, rasm: [...rasm], video: [], ovoz: [], eksport: [], prevyu: [] });
    case 'aqlli_oqi': {
      const matn = a.nom === 'flow-yordamchi.json' && stored !== null ? assistantStateText(stored) : null;
      return Promise.resolve(a.versiya ? { qiymat: matn, versiya: matn === null ? '' : matn, yol: `${papka}/aqlli/${String(a.nom)}` } : matn);
    }
    case 'aqlli_yoz':
      // The version is the stored text itself: a write based on another text is refused.
      if (a.nom !== 'flow-yordamchi.json') return Promise.reject(new Error(`${String(a.nom)} kutilmagan`));
      if (a.asos !== (stored === null ? '' : assistantStateText(stored))) return Promise.reject(staleBaseRejection);
      stored = JSON.parse(String(a.matn)) as AssistantState;
      return Promise.resolve({ qiymat: null, versiya: assistantStateText(stored), yol: `${papka}/aqlli/flow-yordamchi.json` });
    case 'yuklamalar_yangi':
      return Promise.resolve(entries);
    case 'sahna_nusxa': {
      const c = { manba: String(a.manba), ichki: String(a.ichki), nom: String(a.nom) };
      copies.push(c);
      rasm.push(c.nom);
      return Promise.resolve(`${papka}/${c.ichki}/${c.nom}`);
    }
    case 'nusxa_yoz':
      return Promise.resolve(null);
    default:
      return Promise.reject(new Error(`${buyruq} kutilmagan`));
  }
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date'] });
  localStorage.setItem('fy.rejim', 'bittalab');
  copies = [];
  entries = [];
  vi.mocked(kopruk.invokeCommand).mockImplementation(router as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
  vi.useRealTimers();
  localStorage.clear();
});

const settle = () => act(async () => {
  for (let i = 0; i < 30; i += 1) await Promise.resolve();
});
const poll = () => act(async () => {
  await vi.advanceTimersByTimeAsync(2000);
});

/** All three scenes drawn and filed by an earlier session of the assistant. */
async function allDone(variants: string[] = []): Promise<number> {
  const start = Date.now();
  rasm = ['S001.png', 'S002.png', 'S003.png', ...variants];
  stored = { ...freshAssistantState(start), bajarildi: { S001: 'rasm/S001.png', S002: 'rasm/S002.png', S003: 'rasm/S003.png' } };
  mount(<Yordamchi papka={papka} />);
  await settle();
  return start;
}

describe('the assistant window', () => {
  it('after ↺ the scene waits again and its next download is saved as its next variant', async () => {
    const start = await allDone();
    expect(must('[data-fy-qator="S003"]').dataset.faza).toBe('tayyor');
    click(must('[data-fy-qator="S003"] button'));
    await settle();
    expect(must('[data-fy-qator="S003"]').dataset.faza).toBe('rasm');
    expect(must('[data-joriy]').dataset.joriy).toBe('S003');

    entries = [{ yol: `${downloads}/flow-door.png`, nom: 'flow-door.png', hajm: 2048, vaqt: start + 500 }];
    await poll();
    await poll();
    await settle();
    expect(copies).toEqual([{ manba: `${downloads}/flow-door.png`, ichki: 'rasm', nom: 'S003-2.png' }]);
    expect(stored!.bajarildi.S003).toBe('rasm/S003-2.png');
    expect(must('[data-fy-qator="S003"]').dataset.faza).toBe('tayyor');
  });

  it('↺ on the scene whose prompt was copied last copies its prompt again', async () => {
    const start = await allDone();
    const copied = () => vi.mocked(kopruk.invokeCommand).mock.calls.filter((c) => c[0] === 'nusxa_yoz').map((c) => (c[1] as { matn: string }).matn);
    click(must('[data-fy-qator="S003"] button'));
    await settle();
    expect(copied()).toHaveLength(1);
    entries = [{ yol: `${downloads}/flow-sky.png`, nom: 'flow-sky.png', hajm: 2048, vaqt: start + 500 }];
    await poll();
    await poll();
    await settle();
    expect(must('[data-fy-qator="S003"]').dataset.faza).toBe('tayyor');
    click(must('[data-fy-qator="S003"] button'));
    await settle();
    expect(copied()).toHaveLength(2);
    expect(copied()[1]).toBe(copied()[0]);
    expect($('[data-xabar]')?.textContent).toContain('S003');
  });

  it('a scene whose 999 names are taken refuses the download once, with a message', async () => {
    const start = await allDone(Array.from({ length: 998 }, (_, i) => `S003-${i + 2}.png`));
    click(must('[data-fy-qator="S003"] button'));
    await settle();
    entries = [{ yol: `${downloads}/flow-sky.png`, nom: 'flow-sky.png', hajm: 2048, vaqt: start + 500 }];
    await poll();
    await poll();
    await settle();
    expect($('[data-xabar]')?.textContent).toContain("«flow-sky.png» olinmadi: S003 uchun bo'sh nom qolmagan");
    expect(stored!.korilgan).toEqual([`${downloads}/flow-sky.png`]);
    const calls = vi.mocked(kopruk.invokeCommand).mock.calls.length;
    await poll();
    await poll();
    expect(copies).toEqual([]);
    // Handled: later polls only list the folder.
    expect(vi.mocked(kopruk.invokeCommand).mock.calls.slice(calls).map((c) => c[0])).toEqual(['yuklamalar_yangi', 'yuklamalar_yangi']);
  });

  it('on a project with no stored state files two downloads made a second apart, from the moment it opened', async () => {
    const start = Date.now();
    rasm = [];
    stored = null;
    mount(<Yordamchi papka={papka} />);
    await settle();
    entries = [
      { yol: `${downloads}/flow-1.png`, nom: 'flow-1.png', hajm: 2048, vaqt: start + 500 },
      { yol: `${downloads}/flow-2.png`, nom: 'flow-2.png', hajm: 2048, vaqt: start + 1500 },
    ];
    for (let i = 0; i < 4; i += 1) {
      await poll();
      await settle();
    }
    expect(copies.map((c) => c.nom)).toEqual(['S001.png', 'S002.png']);
    expect(stored!.boshlandi).toBe(start);
    expect(must('[data-joriy]').dataset.joriy).toBe('S003');
  });

  it('says while it watches, asks to leave the pause before copying, and counts the skipped scenes', async () => {
    rasm = [];
    stored = freshAssistantState(Date.now());
    mount(<Yordamchi papka={papka} />);
    await settle();
    expect(must('[data-kuzatilmoqda]').textContent).toBe('Yuklamalar papkasi kuzatilmoqda…');
    click('[data-pauza]');
    await settle();
    expect($('[data-kuzatilmoqda]')).toBeNull();
    expect(must('[data-joriy-maslahat]').textContent).toBe('Pauzadan chiqing: joriy sahnaning prompti nusxalanadi.');
    click(must('[data-joriy] button'));
    await settle();
    expect(stored!.otkazildi).toEqual(['S001']);
    expect(must('[data-hisob]').textContent).toContain("O'tkazib yuborilganlar (1)");
  });
});
