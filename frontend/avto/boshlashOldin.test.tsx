// @vitest-environment happy-dom
// «Boshlash» right after a topic edit: the screen's delayed save is put into the work first, so the
// run asks the AI about the topic on the screen, and the field keeps it.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { newProject } from '../project';
import { emptyScriptWork, readScriptWork, scriptWorkDoc } from '../ssenariy/ish';
import { click, mount, must, unmountAll } from '../ui/sinovYordami';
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

beforeEach(() => {
  ishJson = new FakeStoredDocument(`${papka}/ssenariy/ish.json`, scriptWorkDoc({ ...emptyScriptWork({ xizmat: 'gemini', shablon: 'ilmiy' }), mavzu: 'Dreams' }));
  asked = [];
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    switch (buyruq) {
      case 'ssenariy_oqi':
        return ishJson.read(a);
      case 'ssenariy_yoz':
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

const settle = () =>
  act(async () => {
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
});
