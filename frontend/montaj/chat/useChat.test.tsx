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
});
