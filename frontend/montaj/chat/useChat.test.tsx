// @vitest-environment happy-dom
import { act, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../../kopruk/kopruk';
import { doc, ovoz } from '../../project/namuna';
import { mount, unmountAll } from '../../ui/sinovYordami';
import { parseSmartChat } from './hujjat';
import { useChat, type ChatInputs } from './useChat';

vi.mock('../../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));

const project = doc({ kliplar: [ovoz('m1', 0, 30000, { yolakId: 'y-musiqa' })] });
const settle = () => act(async () => {
  for (let i = 0; i < 30; i += 1) await Promise.resolve();
});

let chatFile: string[];
let wordTimes: () => void;

beforeEach(() => {
  chatFile = [];
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    if (buyruq === 'aqlli_oqi' || buyruq === 'ssenariy_oqi' || buyruq === 'personajlar_oqi' || buyruq === 'uslublar_oqi') return null;
    if (buyruq === 'aqlli_yoz') return void (a.nom === 'chat.json' && chatFile.push(a.matn as string));
    if (buyruq === 'kalit_holati') return { gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
    if (buyruq === 'ai_sozlama_oqi') return { gemini: 'gemini-3.8-flash', chatgpt: '', claude: '', boshqa: '', boshqaUrl: '', rasmModel: '', rasmOlcham: '2K', boshqaKoordinata: '1000', boshqaParam: '', asosiyXizmat: '' };
    if (buyruq === 'papka_holati') return { rasm: [], video: [], promptlar: null };
    if (buyruq === 'ai_yoz') return { matn: 'Musiqani pasaytiraman.\n```json\n{"reply":"Musiqa 40% ga tushirildi.","actions":[{"do":"music","volume":0.4}]}\n```' };
    // The word timing is read while the result is being laid: it answers only when the test lets it.
    if (buyruq === 'sozlar_oqi') return new Promise<null>((hal) => (wordTimes = () => hal(null)));
    throw new Error(`${buyruq} kutilmagan`);
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

describe('the chat panel', () => {
  it('an editor closed while a result is being laid leaves the project as it was, and the conversation says it was not applied', async () => {
    const amal = vi.fn((f: Parameters<ChatInputs['amal']>[0]) => f(project));
    let chat: ReturnType<typeof useChat> | null = null;
    function Editor(): ReactElement {
      chat = useChat({
        papka: '/loyihalar/Misr', loyiha: project, tahrir: () => {}, amal: amal as ChatInputs['amal'], hozir: () => project, pleyhedOl: () => 0,
        tanlanganKlip: null, setPleyhed: () => {}, klipYoli: () => null, yangila: () => {},
      });
      return <div />;
    }
    mount(<Editor />);
    await settle();
    await act(async () => void chat!.send('musiqani pastroq qil'));
    await settle();
    unmountAll();
    await act(async () => wordTimes());
    await settle();
    expect(amal).not.toHaveBeenCalled();
    const last = parseSmartChat(chatFile.at(-1)!);
    expect(last.xabarlar.at(-1)).toMatchObject({ kim: 'ai', matn: 'Musiqa 40% ga tushirildi.', natija: "Montaj oynasi yopilgan edi: o'zgarishlar loyihaga qo'llanmadi." });
  });

  /** The editor with its chat, on the project; answers the chat's state as last rendered. */
  const editor = (amal: ChatInputs['amal']) => {
    const holder: { chat: ReturnType<typeof useChat> | null } = { chat: null };
    function Editor(): ReactElement {
      holder.chat = useChat({
        papka: '/loyihalar/Misr', loyiha: project, tahrir: () => {}, amal, hozir: () => project, pleyhedOl: () => 0,
        tanlanganKlip: null, setPleyhed: () => {}, klipYoli: () => null, yangila: () => {},
      });
      return <div />;
    }
    mount(<Editor />);
    return holder;
  };

  /** Holds every answer of `buyruq` until the returned function is called. */
  const hold = (buyruq: string) => {
    const asl = vi.mocked(kopruk.invokeCommand).getMockImplementation()!;
    const waiting: (() => void)[] = [];
    vi.mocked(kopruk.invokeCommand).mockImplementation(((b: string, a?: unknown): Promise<unknown> =>
      b === buyruq ? new Promise<unknown>((hal) => waiting.push(() => hal(asl(b, a as never)))) : asl(b, a as never)) as typeof kopruk.invokeCommand);
    return () => waiting.splice(0).forEach((f) => f());
  };
  const aiCalls = () => vi.mocked(kopruk.invokeCommand).mock.calls.filter(([b]) => b === 'ai_yoz').length;

  it('a second «Yuborish» while the context is still being read sends nothing', async () => {
    const amal = vi.fn((f: Parameters<ChatInputs['amal']>[0]) => f(project));
    const h = editor(amal as ChatInputs['amal']);
    await settle();
    // The context reads the script work: it answers only when the test lets it.
    const release = hold('ssenariy_oqi');
    await act(async () => void h.chat!.send('musiqani pastroq qil'));
    const busyWhileReading = h.chat!.busy;
    await act(async () => void h.chat!.send('musiqani pastroq qil'));
    await act(async () => release());
    await settle();
    await act(async () => wordTimes());
    await settle();
    expect(aiCalls()).toBe(1);
    expect(amal).toHaveBeenCalledTimes(1);
    const last = parseSmartChat(chatFile.at(-1)!);
    expect(last.xabarlar.map((x) => x.kim)).toEqual(['men', 'ai']);
    expect(busyWhileReading).toBe(true);
  });

  it('an editor closed while the AI writes keeps the message and the paid reply in chat.json, marked not applied', async () => {
    const amal = vi.fn((f: Parameters<ChatInputs['amal']>[0]) => f(project));
    const h = editor(amal as ChatInputs['amal']);
    await settle();
    const release = hold('ai_yoz');
    await act(async () => void h.chat!.send('musiqani pastroq qil'));
    await settle();
    expect(h.chat!.kutish).toBe(0);
    unmountAll();
    await act(async () => release());
    await settle();
    expect(amal).not.toHaveBeenCalled();
    expect(aiCalls()).toBe(1);
    const last = parseSmartChat(chatFile.at(-1)!);
    expect(last.xabarlar).toEqual([
      expect.objectContaining({ kim: 'men', matn: 'musiqani pastroq qil' }),
      expect.objectContaining({ kim: 'ai', matn: 'Musiqa 40% ga tushirildi.', natija: "Montaj oynasi yopilgan edi: o'zgarishlar loyihaga qo'llanmadi." }),
    ]);
  });
});
