// @vitest-environment happy-dom
// «Boshlash» right after a topic edit: the screen's delayed save is put into the work first, so the
// run asks the AI about the topic on the screen, and the field keeps it; a save that fails starts
// nothing. A run on the script screen locks the topic here while it works.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { newProject } from '../project';
import { emptyScriptWork, readScriptWork, scriptWorkDoc } from '../ssenariy/ish';
import { startScriptJob } from '../ssenariy/yurish';
import { uiText } from '../matnlar';
import { click, mount, must, unmountAll } from '../ui/sinovYordami';
import { typingQuietMs } from '../ui/useTypingSettled';
import { AvtoScreen } from './AvtoScreen';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));

const papka = '/loyihalar/Tush';
let ishJson: FakeStoredDocument;
let asked: string[];
let diskFull: boolean;
const diskFullText = "Diskda joy qolmagan: fayl yozilmadi.";
/** Another copy of the program holds the work: the host refuses to read it past its deadline. */
let heldElsewhere: boolean;
const heldText = "faylni boshqa dastur ishlatmoqda, birozdan so'ng qayta urinib ko'ring";

beforeEach(() => {
  ishJson = new FakeStoredDocument(`${papka}/ssenariy/ish.json`, scriptWorkDoc({ ...emptyScriptWork({ xizmat: 'gemini', shablon: 'ilmiy' }), mavzu: 'Dreams' }));
  asked = [];
  diskFull = false;
  heldElsewhere = false;
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    switch (buyruq) {
      case 'ssenariy_oqi':
        if (heldElsewhere && a.versiya === true) throw `ish.json faylini o'qib bo'lmadi: ${heldText}`;
        return ishJson.read(a);
      case 'ssenariy_yoz':
        if (diskFull) throw new Error(diskFullText);
        return ishJson.write(a);
      case 'kalit_holati':
        return { gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
      case 'ai_sozlama_oqi':
        return { gemini: 'gemini-3.8-flash', chatgpt: '', claude: '', boshqa: '', boshqaUrl: '', rasmModel: '', rasmOlcham: '2K', boshqaKoordinata: '1000', boshqaParam: '', asosiyXizmat: '' };
      case 'ai_yoz':
        asked.push((a.sorov as { matn: string }).matn);
        // The reply never comes: only the request matters here.
        return new Promise(() => {});
      default:
        return null;
    }
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

// The script step takes the topic once its field has been quiet a moment.
const settle = () =>
  act(async () => {
    for (let i = 0; i < 40; i += 1) await new Promise((r) => setTimeout(r, 0));
    await new Promise((r) => setTimeout(r, typingQuietMs));
    for (let i = 0; i < 40; i += 1) await new Promise((r) => setTimeout(r, 0));
  });

function typeTopic(value: string): void {
  const field = must('[data-avto-mavzu]') as HTMLTextAreaElement;
  const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!;
  act(() => {
    setter.call(field, value);
    field.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

describe('the automatic mode started right after an edit', () => {
  it('sends the topic typed 100 ms before «Boshlash», stores it, and the field keeps it', async () => {
    mount(<AvtoScreen papka={papka} loyiha={newProject('Tush')} orqaga={() => {}} montajOch={() => {}} />);
    await settle();
    typeTopic('Volcanoes of Iceland');
    await act(() => new Promise((r) => setTimeout(r, 100)));
    click('[data-avto-boshla]');
    await settle();
    expect(asked.length).toBeGreaterThan(0);
    expect(asked[0]).toContain('Volcanoes of Iceland');
    expect(asked[0]).not.toContain('Dreams');
    expect(readScriptWork(ishJson.qiymat).ish?.mavzu).toBe('Volcanoes of Iceland');
    expect((must('[data-avto-mavzu]') as HTMLTextAreaElement).value).toBe('Volcanoes of Iceland');
  });

  it('does not start when the topic could not be saved: the error stays, the field keeps the typed topic, and the next try saves it', async () => {
    mount(<AvtoScreen papka={papka} loyiha={newProject('Tush')} orqaga={() => {}} montajOch={() => {}} />);
    await settle();
    diskFull = true;
    typeTopic('Volcanoes of Iceland');
    await act(() => new Promise((r) => setTimeout(r, 100)));
    click('[data-avto-boshla]');
    await settle();
    expect(asked).toEqual([]);
    expect(readScriptWork(ishJson.qiymat).ish?.mavzu).toBe('Dreams');
    expect(document.body.textContent).toContain(diskFullText);
    expect(document.body.textContent).toContain(uiText('av.saqlanmadi'));
    expect((must('[data-avto-mavzu]') as HTMLTextAreaElement).value).toBe('Volcanoes of Iceland');

    // With room on the disk again, «Boshlash» saves the topic still on the screen and runs on it.
    diskFull = false;
    click('[data-avto-boshla]');
    await settle();
    expect(readScriptWork(ishJson.qiymat).ish?.mavzu).toBe('Volcanoes of Iceland');
    expect(asked[0]).toContain('Volcanoes of Iceland');
  });

  it('says the topic could not be written when another program holds the work', async () => {
    mount(<AvtoScreen papka={papka} loyiha={newProject('Tush')} orqaga={() => {}} montajOch={() => {}} />);
    await settle();
    heldElsewhere = true;
    typeTopic('Volcanoes of Iceland');
    click('[data-avto-boshla]');
    await settle();
    expect(asked).toEqual([]);
    expect(document.body.textContent).toContain(`ish.json faylini yozib bo'lmadi: ${heldText}`);
    expect(document.body.textContent).not.toContain("o'qib bo'lmadi");
    expect((must('[data-avto-mavzu]') as HTMLTextAreaElement).value).toBe('Volcanoes of Iceland');
  });
});

describe('the automatic mode beside a run on the script screen', () => {
  it('locks the topic and length while the run works and frees them when it ends', async () => {
    let end!: () => void;
    const ran = startScriptJob(papka, () => new Promise<void>((r) => (end = r)), String);
    mount(<AvtoScreen papka={papka} loyiha={newProject('Tush')} orqaga={() => {}} montajOch={() => {}} />);
    await settle();
    expect((must('[data-avto-mavzu]') as HTMLTextAreaElement).disabled).toBe(true);
    expect((must('[data-avto-daqiqa]') as HTMLInputElement).disabled).toBe(true);
    must('[data-avto-mavzu-band]');
    await act(async () => {
      end();
      await ran;
    });
    expect((must('[data-avto-mavzu]') as HTMLTextAreaElement).disabled).toBe(false);
    expect(document.querySelector('[data-avto-mavzu-band]')).toBeNull();
    // And it locks again when a run starts while the screen is open.
    let end2!: () => void;
    let ran2!: Promise<boolean>;
    await act(async () => {
      ran2 = startScriptJob(papka, () => new Promise<void>((r) => (end2 = r)), String);
    });
    expect((must('[data-avto-mavzu]') as HTMLTextAreaElement).disabled).toBe(true);
    await act(async () => {
      end2();
      await ran2;
    });
  });
});
