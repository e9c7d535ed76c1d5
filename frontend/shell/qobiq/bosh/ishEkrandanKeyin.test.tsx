// @vitest-environment happy-dom
// Work that outlives its screen: the script run goes on after «Orqaga», the card's selects
// change the project meanwhile, and the run's result is laid onto the project as it is when it ends.
import { act, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../../../kopruk/kopruk';
import { FakeStoredDocument } from '../../../kopruk/sinovHujjat';
import { MontageSettings } from '../../../loyihaOchish/MontageSettings';
import { ProjectCard } from '../../../loyihaOchish/ProjectCard';
import type { OpenedProject } from '../../../loyihaOchish/ochish';
import { newProject, parseProject, type ProjectDoc } from '../../../project';
import { changeProject, onProjectWritten } from '../../../project/yozuv';
import { recordTopic } from '../../../mavzular/hujjat';
import { emptyScriptWork, readScriptWork, scriptWorkDoc } from '../../../ssenariy/ish';
import { saveView } from '../../../ssenariy/ekran';
import { ScriptScreen } from '../../../ssenariy/ScriptScreen';
import { $, click, must } from '../../../ui/sinovYordami';
import { createRoot, type Root } from 'react-dom/client';
import { useEffect, useState } from 'react';

vi.mock('../../../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../../../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));

const papka = '/loyihalar/Tush';
const planReply = JSON.stringify({ titles: ['T'], hook: 'Why do we dream?', promise: 'p', chapters: [{ name: 'Brain', idea: 'i' }], conclusion: 'c', cta: 'Sub.' });
const script = '## Hook\n\nWhy do we dream?\n\n## Brain\n\nThe brain sorts memories.\n\n## Xulosa\n\nSleep well.';

function reply(prompt: string): string {
  if (prompt.startsWith('Plan a YouTube video')) return planReply;
  if (prompt.startsWith('Write the full narration script')) return script;
  if (prompt.startsWith('You are a strict script editor')) return '{"score": 9, "summary": "ok", "issues": []}';
  if (prompt.startsWith('You are a careful fact-checker')) return '{"summary": "ok", "claims": []}';
  if (prompt.startsWith('Suggest 10 fresh topic ideas')) return JSON.stringify({ topics: [{ title: 'Why cats purr', hook: 'A sound no one hears the same way.', category: 'science' }] });
  const m = /<<<\n([\s\S]*?)\n>>>/.exec(prompt);
  return JSON.stringify({ scenes: [{ narration: m ? m[1] : 'x', type: 'hero', scene: 'a moment' }] });
}

// The folder's files as the program keeps them.
let loyihaJson: FakeStoredDocument;
let ishJson: FakeStoredDocument;
let mavzularJson: FakeStoredDocument;
let asked: string[];
let held: { prompt: string; release: () => void; fail: (e: Error) => void }[];
// The fake AI holds the replies whose prompt starts so.
const hold = { on: true, prefix: 'Write the full narration script' };

const stored = (): ProjectDoc => parseProject(loyihaJson.qiymat).loyiha!;

beforeEach(() => {
  loyihaJson = new FakeStoredDocument(`${papka}/loyiha.json`, JSON.parse(JSON.stringify(newProject('Tush'))));
  ishJson = new FakeStoredDocument(`${papka}/ssenariy/ish.json`, scriptWorkDoc({ ...emptyScriptWork({ xizmat: 'gemini' }), mavzu: 'Dreams' }));
  mavzularJson = new FakeStoredDocument('/sozlamalar/mavzular.json', { versiya: 1, oz: [], tarix: [], quiz: [] });
  asked = [];
  held = [];
  hold.on = true;
  hold.prefix = 'Write the full narration script';
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    switch (buyruq) {
      case 'loyiha_oqi':
        return loyihaJson.read(a);
      case 'loyiha_saqla':
        return loyihaJson.write(a);
      case 'ssenariy_oqi':
        return ishJson.read(a);
      case 'ssenariy_yoz':
        return ishJson.write(a);
      case 'kalit_holati':
        return { gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
      case 'ai_sozlama_oqi':
        return { gemini: 'gemini-3.8-flash', chatgpt: '', claude: '', boshqa: '', boshqaUrl: '', rasmModel: '', rasmOlcham: '2K', boshqaKoordinata: '1000', boshqaParam: '', asosiyXizmat: '' };
      case 'kanallar_oqi': {
        const kanallar = { versiya: 1, kanallar: [{ id: 'k1', nom: 'Birinchi' }, { id: 'k2', nom: 'Ikkinchi' }] };
        return a.versiya === true ? { qiymat: kanallar, versiya: '1', yol: '/kanallar.json' } : kanallar;
      }
      case 'arxiv_oqi':
        return { versiya: 1, keyingiId: 1, yozuvlar: [] };
      case 'mavzular_oqi':
        return mavzularJson.read(a);
      case 'mavzular_yoz':
        return mavzularJson.write(a);
      case 'promptlar_yoz':
        return true;
      case 'ai_yoz': {
        const matn = (a.sorov as { matn: string }).matn;
        asked.push(matn);
        const javob = { matn: reply(matn), manbalar: [], kesildi: false, keshdan: false };
        if (hold.on && matn.startsWith(hold.prefix))
          return new Promise<unknown>((hal, rad) => held.push({ prompt: matn, release: () => hal(javob), fail: rad }));
        return javob;
      }
      case 'ai_bekor':
        return null;
      // No editor holds the project: a run's change of the timeline takes the hold.
      case 'montaj_tut':
        return { tutdi: true, kalit: '1-2' };
      default:
        return null;
    }
  }) as typeof kopruk.invokeCommand);
});

const roots: Root[] = [];
function show(tree: ReactElement): Root {
  const joy = document.createElement('div');
  document.body.append(joy);
  const root = createRoot(joy);
  act(() => root.render(tree));
  roots.push(root);
  return root;
}
function close(root: Root): void {
  act(() => root.unmount());
}

afterEach(() => {
  for (const r of roots.splice(0)) act(() => r.unmount());
  document.body.innerHTML = '';
  vi.clearAllMocks();
});

const settle = () =>
  act(async () => {
    for (let i = 0; i < 60; i += 1) await new Promise((r) => setTimeout(r, 0));
  });

/** The script screen as the home page mounts it, with the project as last read. */
const scriptScreen = () => show(<ScriptScreen papka={papka} loyiha={stored()} loyihaOzgardi={() => {}} orqaga={() => {}} keyingi={() => {}} />);

/** The card's montage settings as the home page shows them: its own copy, changes laid through the project's write path. */
function Card(): ReactElement {
  const [l, setL] = useState(stored);
  useEffect(() => onProjectWritten((w) => w.papka === papka && setL(w.loyiha)), []);
  return <MontageSettings loyiha={l} band={false} ozgartir={(f) => void changeProject(papka, f)} />;
}

/** A card that keeps the copy it was opened with (as a card that did not hear the run). */
function StaleCard(): ReactElement {
  const [l] = useState(stored);
  return <MontageSettings loyiha={l} band={false} ozgartir={(f) => void changeProject(papka, f)} />;
}

function pick(kanal: string): void {
  const select = must('[data-kanal-tanla]') as HTMLSelectElement;
  act(() => {
    select.value = kanal;
    select.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

async function startHeldRun(): Promise<Root> {
  const screen = scriptScreen();
  await settle();
  click('[data-ss-yoz]');
  await settle();
  expect(held).toHaveLength(1);
  return screen;
}

describe('a script run that outlives its screen', () => {
  it('keeps a channel picked on the card during the run, and lays the run onto it', async () => {
    const screen = await startHeldRun();
    close(screen); // «Orqaga»
    show(<Card />);
    await settle();
    pick('k1');
    await settle();
    expect(stored().kanalId).toBe('k1');
    act(() => held[0].release());
    await settle();
    const l = stored();
    expect(l.kanalId).toBe('k1');
    expect(l.sahnalar.length).toBeGreaterThan(0);
    expect(l.kliplar.length).toBeGreaterThan(0);
    expect(l.skript).toContain('The brain sorts memories.');
  });

  it('a second card change after the run keeps the run\'s scenes, clips and script', async () => {
    const screen = await startHeldRun();
    close(screen);
    show(<StaleCard />);
    await settle();
    pick('k1');
    await settle();
    act(() => held[0].release());
    await settle();
    // The card's copy is the one from before the run: its change is laid onto the file all the same.
    pick('k2');
    await settle();
    const l = stored();
    expect(l.kanalId).toBe('k2');
    expect(l.sahnalar.length).toBeGreaterThan(0);
    expect(l.kliplar.length).toBeGreaterThan(0);
    expect(l.skript).toContain('The brain sorts memories.');
  });

  it('the card that heard the run shows its scenes and keeps them on the next change', async () => {
    const screen = await startHeldRun();
    close(screen);
    show(<Card />);
    await settle();
    act(() => held[0].release());
    await settle();
    pick('k2');
    await settle();
    expect(stored().kanalId).toBe('k2');
    expect(stored().sahnalar.length).toBeGreaterThan(0);
  });

  it('«Qaytarish» after a run takes back its clips with its scenes, chapters and script', async () => {
    const oldin = stored();
    await startHeldRun();
    act(() => held[0].release());
    await settle();
    expect(stored().kliplar.length).toBeGreaterThan(0);
    click('[data-ss-qaytar]');
    await settle();
    const l = stored();
    expect(l.kliplar).toEqual(oldin.kliplar);
    expect(l.sahnalar).toEqual(oldin.sahnalar);
    expect(l.boblar).toEqual(oldin.boblar);
    expect(l.skript).toBe(oldin.skript);
  });

  it('«Qaytarish» takes back the run\'s clips one by one: a clip another page changed or added since stays', async () => {
    const oldin = stored();
    await startHeldRun();
    act(() => held[0].release());
    await settle();
    const run = stored().kliplar;
    expect(run.length).toBeGreaterThan(1);
    // Another page sets one of the run's clips to 11 s and adds a text of its own.
    const ozgargan = { ...run[0], davomiylik: 11000 };
    const qoshilgan = { ...run[run.length - 1], id: 'k90', yolakId: 'y-matn', turi: 'matn' as const, matn: 'Obuna bo\'ling', guruh: null, manba: null };
    loyihaJson.set(JSON.parse(JSON.stringify({ ...stored(), kliplar: [ozgargan, ...run.slice(1), qoshilgan], keyingiId: 91 })));
    click('[data-ss-qaytar]');
    await settle();
    const l = stored();
    expect(l.kliplar).toEqual([ozgargan, qoshilgan]);
    expect(l.sahnalar).toEqual(oldin.sahnalar);
    expect(l.skript).toBe(oldin.skript);
  });

  it('coming back during the run shows its progress and «To\'xtatish», and starts no second run', async () => {
    const screen = await startHeldRun();
    close(screen);
    const again = scriptScreen();
    await settle();
    expect($('[data-ss-jarayon]')).not.toBeNull();
    expect(must('[data-ss-toxtat]').textContent).toBe("To'xtatish");
    const yoz = must('[data-ss-yoz]') as HTMLButtonElement;
    expect(yoz.disabled).toBe(true);
    const before = asked.length;
    click(yoz);
    await settle();
    expect(asked.length).toBe(before);
    act(() => held[0].release());
    await settle();
    // The run's end reaches the screen that is open now: the work with its script, no progress line.
    expect($('[data-ss-jarayon]')).toBeNull();
    expect(readScriptWork(ishJson.qiymat).ish!.skript).toContain('The brain sorts memories.');
    expect(asked.filter((m) => m.startsWith('Write the full narration script'))).toHaveLength(1);
    expect(stored().sahnalar.length).toBeGreaterThan(0);
    close(again);
  });

  it('«To\'xtatish» on the screen opened again stops the run that the first screen started', async () => {
    const screen = await startHeldRun();
    close(screen);
    scriptScreen();
    await settle();
    click('[data-ss-toxtat]');
    expect(vi.mocked(kopruk.invokeCommand).mock.calls.some(([b]) => b === 'ai_bekor')).toBe(true);
    act(() => held[0].release());
    await settle();
    expect($('[data-ss-jarayon]')).toBeNull();
  });
});

describe('a script run that fails after its screen closed', () => {
  const quota = 'Gemini: kvota tugadi (429).';
  const card = () =>
    show(
      <ProjectCard
        loyiha={{ papka, loyiha: stored(), media: { rasmBor: 0, rasmKerak: 0, klipBor: 0, klipKerak: 0, variantli: 0 } as OpenedProject['media'], promptlarBor: false, xabarlar: [] }}
        band={false}
        oynalar={[]}
        montajOch={() => {}}
        rasmlarOch={() => {}}
        ssenariyOch={() => {}}
        mediaQosh={() => {}}
        orqaga={() => {}}
        ozgartir={() => {}}
        oddiy={false}
      />,
    );

  it('shows its reason on the card, then on the script screen on return, and no longer after that', async () => {
    close(await startHeldRun()); // «Orqaga»: the card shows
    card();
    await settle();
    expect($('[data-ssenariy-qoldi]')).toBeNull();
    act(() => held[0].fail(new Error(quota)));
    await settle();
    expect(must('[data-ssenariy-qoldi]').textContent).toContain(quota);
    const screen = scriptScreen(); // the script screen on return
    await settle();
    expect(must('[data-ssenariy-ekran]').textContent).toContain(quota);
    close(screen);
    await settle();
    expect($('[data-ssenariy-qoldi]')).toBeNull();
    scriptScreen();
    await settle();
    expect(must('[data-ssenariy-ekran]').textContent).not.toContain(quota);
  });
});

describe('«Avto» opened while a script run goes on', () => {
  it('«Davom ettirish» after the run ended goes on from the finished work, asks nothing again and keeps it', async () => {
    // The frame loads the automatic mode when it opens, as the program does.
    const { AvtoScreen } = await import('../../../avto/AvtoScreen');
    ishJson.set(scriptWorkDoc({ ...emptyScriptWork({ xizmat: 'gemini', shablon: 'psixologiya' }), mavzu: 'Dreams' }));
    close(await startHeldRun()); // «Orqaga», then «Avto» on the project card
    show(<AvtoScreen papka={papka} loyiha={stored()} orqaga={() => {}} montajOch={() => {}} />);
    await settle();
    click('[data-avto-boshla]');
    await settle();
    expect(document.body.textContent).toContain("Ssenariy oynasida skript yozilmoqda: u tugagach «Davom ettirish» ni bosing.");
    act(() => held[0].release());
    await settle();
    const finished = readScriptWork(ishJson.qiymat).ish!;
    expect(finished.skript).toContain('The brain sorts memories.');
    expect(must('[data-avto-boshla]').textContent).toBe('Davom ettirish');
    click('[data-avto-boshla]');
    await settle();
    const ish = readScriptWork(ishJson.qiymat).ish!;
    expect(ish.skript).toBe(finished.skript);
    expect(ish.reja).toEqual(finished.reja);
    expect(asked.filter((m) => m.startsWith('Write the full narration script') || m.startsWith('Plan a YouTube video'))).toHaveLength(2);
    expect(stored().skript).toContain('The brain sorts memories.');
  });
});

describe('a stage of the extended view that outlives its screen', () => {
  beforeEach(() => {
    saveView('kengaytirilgan');
    hold.prefix = 'Plan a YouTube video';
  });
  afterEach(() => localStorage.clear());

  async function startHeldPlan(): Promise<Root> {
    const screen = scriptScreen();
    await settle();
    click('[data-ss-bosqich="reja"]');
    await settle();
    expect(held).toHaveLength(1);
    return screen;
  }

  it('the plan asked before «Orqaga» is in the work document when its reply comes', async () => {
    close(await startHeldPlan());
    act(() => held[0].release());
    await settle();
    expect(readScriptWork(ishJson.qiymat).ish!.reja?.hook).toBe('Why do we dream?');
  });

  it('a screen opened again during the stage shows the plan when it comes, keeps it, and asks it once', async () => {
    close(await startHeldPlan());
    const again = scriptScreen();
    await settle();
    expect((must('[data-ss-bosqich="reja"]') as HTMLButtonElement).disabled).toBe(true);
    act(() => held[0].release());
    await settle();
    expect($('[data-ss-jarayon]')).toBeNull();
    expect($('[data-ss-reja] textarea, [data-ss-reja] input')).not.toBeNull();
    close(again);
    await settle();
    expect(readScriptWork(ishJson.qiymat).ish!.reja?.hook).toBe('Why do we dream?');
    expect(asked.filter((m) => m.startsWith('Plan a YouTube video'))).toHaveLength(1);
  });
});

describe('the channel\'s own topics asked before «Orqaga»', () => {
  beforeEach(() => {
    saveView('kengaytirilgan');
    hold.prefix = 'Suggest 10 fresh topic ideas';
  });
  afterEach(() => localStorage.clear());

  async function startHeldTopics(): Promise<Root> {
    const screen = scriptScreen();
    await settle();
    click('[data-ss-bosqich="ozMavzu"]');
    await settle();
    expect(held).toHaveLength(1);
    return screen;
  }

  const stored = () => mavzularJson.qiymat as { oz: { sarlavha: string }[]; tarix: { mavzu: string }[] };

  it('are added to the topics document as it is when the reply comes: a topic recorded meanwhile stays', async () => {
    close(await startHeldTopics());
    await act(() => recordTopic({ kanalId: null, mavzu: 'Volcanoes', sarlavha: 'Volcanoes', katalogId: null, loyiha: '/loyihalar/Boshqa' }));
    act(() => held[0].release());
    await settle();
    expect(stored().oz.map((t) => t.sarlavha)).toEqual(['Why cats purr']);
    expect(stored().tarix.map((t) => t.mavzu)).toEqual(['Volcanoes']);
  });

  it('are shown, with their message, by the screen opened again during the request', async () => {
    close(await startHeldTopics());
    const again = scriptScreen();
    await settle();
    act(() => held[0].release());
    await settle();
    expect(document.body.textContent).toContain('Why cats purr');
    expect(must('[data-ss-xabar]').textContent).toContain("1 ta yangi mavzu qo'shildi.");
    close(again);
  });

  it('removing one from the gallery keeps a topic recorded since the screen read the document', async () => {
    mavzularJson.set({
      versiya: 1,
      oz: [{ id: 'oz-a-0', sarlavha: 'Why cats purr', ilgak: 'h', toifa: 'psixologiya', shablonlar: [], kanalId: null, yaratildi: '2026-12-15T10:00:00.000Z' }],
      tarix: [],
      quiz: [],
    });
    scriptScreen();
    await settle();
    await act(() => recordTopic({ kanalId: null, mavzu: 'Volcanoes', sarlavha: 'Volcanoes', katalogId: null, loyiha: '/loyihalar/Boshqa' }));
    click('[data-mavzu-id="oz-a-0"] .mavzu-ochir');
    await settle();
    expect(stored().oz).toEqual([]);
    expect(stored().tarix.map((t) => t.mavzu)).toEqual(['Volcanoes']);
  });
});

describe('a stage that fails after its screen closed', () => {
  beforeEach(() => {
    saveView('kengaytirilgan');
    hold.prefix = 'Plan a YouTube video';
  });
  afterEach(() => localStorage.clear());

  it('shows its error on the screen opened again', async () => {
    const screen = scriptScreen();
    await settle();
    click('[data-ss-bosqich="reja"]');
    await settle();
    close(screen);
    scriptScreen();
    await settle();
    act(() => held[0].fail(new Error('Xizmat javob bermadi.')));
    await settle();
    expect(must('[data-ss-xato]').textContent).toContain('Xizmat javob bermadi.');
  });
});

describe('the work document written elsewhere while the script screen has it', () => {
  afterEach(() => localStorage.clear());

  /** Another page picks a catalogue entry: a field no run or stage of this screen touches. */
  const writeElsewhere = () => ishJson.set({ ...(ishJson.qiymat as Record<string, unknown>), katalogId: 'kat-7' });
  const work = () => readScriptWork(ishJson.qiymat).ish!;

  it.each<[string, 'oddiy' | 'kengaytirilgan', string, string, (ish: ReturnType<typeof work>) => boolean]>([
    ['a simple run', 'oddiy', 'Write the full narration script', '[data-ss-yoz]', (ish) => ish.skript.includes('The brain sorts memories.')],
    ['a stage of the extended view', 'kengaytirilgan', 'Plan a YouTube video', '[data-ss-bosqich="reja"]', (ish) => ish.reja?.hook === 'Why do we dream?'],
  ])('%s lays its result onto the work as it is: a change written during it stays', async (_, view, prefix, button, done) => {
    saveView(view);
    hold.prefix = prefix;
    const screen = scriptScreen();
    await settle();
    click(button);
    await settle();
    expect(held).toHaveLength(1);
    writeElsewhere();
    act(() => held[0].release());
    await settle();
    expect(done(work())).toBe(true);
    expect(work().katalogId).toBe('kat-7');
    close(screen);
    await settle();
    expect(work().katalogId).toBe('kat-7');
  });

  it('the screen\'s own edit of the topic is laid onto the work as it is: a change written since the screen read it stays', async () => {
    const screen = scriptScreen();
    await settle();
    writeElsewhere();
    const mavzu = must('[data-ss-mavzu]') as HTMLTextAreaElement;
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!.call(mavzu, 'Why do cats dream?');
      mavzu.dispatchEvent(new Event('input', { bubbles: true }));
    });
    close(screen); // leaving flushes the pending save
    await settle();
    expect(work().mavzu).toBe('Why do cats dream?');
    expect(work().katalogId).toBe('kat-7');
  });
});
