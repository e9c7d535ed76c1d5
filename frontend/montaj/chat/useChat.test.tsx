// @vitest-environment happy-dom
import { act, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../../kopruk/kopruk';
import { FakeStoredDocument } from '../../kopruk/sinovHujjat';
import { doc, ovoz, rasm } from '../../project/namuna';
import type { Scene } from '../../project/turlar';
import { $$, click, mount, must, unmountAll } from '../../ui/sinovYordami';
import { ChatPanel } from './ChatPanel';
import { parseSmartMarks, serializeSmartMarks } from '../aqlli/natija';
import { parseSmartChat } from './hujjat';
import { useChat, type ChatInputs } from './useChat';
import { typingQuietMs } from '../../ui/useTypingSettled';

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
let chatJson: FakeStoredDocument;
// The word timing is read while a result is being laid: each read answers only when the test lets it.
let timingReads: (() => void)[];
const wordTimes = () => timingReads.splice(0).forEach((f) => f());
const musicReply = 'Musiqani pasaytiraman.\n```json\n{"reply":"Musiqa 40% ga tushirildi.","actions":[{"do":"music","volume":0.4}]}\n```';
const rememberReply = '{"reply":"Eslab qoldim.","actions":[{"do":"remember","instruction":"strelkalar qizil bo\'lsin"}]}';
const adviceReply = '{"reply":"Bir taklif bor.","advice":[{"title":"Musiqani pasaytirish","why":"Diktor eshitilmaydi.","actions":[{"do":"music","volume":0.4}]}]}';
// The AI's reply to a prompt that ends with the user's message (the music reply unless the test sets one).
let replyTo: (prompt: string) => string;

beforeEach(() => {
  chatFile = [];
  chatJson = new FakeStoredDocument('/loyihalar/Misr/aqlli/chat.json', null, 'matn');
  timingReads = [];
  replyTo = (prompt) => (prompt.includes('buni eslab qol') ? rememberReply : musicReply);
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    if (buyruq === 'aqlli_oqi' && a.nom === 'chat.json') return chatJson.read(a);
    if (buyruq === 'aqlli_yoz' && a.nom === 'chat.json') {
      chatFile.push(a.matn as string);
      return chatJson.write(a);
    }
    if (buyruq === 'aqlli_oqi' || buyruq === 'ssenariy_oqi' || buyruq === 'personajlar_oqi' || buyruq === 'uslublar_oqi') return null;
    if (buyruq === 'aqlli_yoz') return void (a.nom === 'chat.json' && chatFile.push(a.matn as string));
    if (buyruq === 'kalit_holati') return { gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
    if (buyruq === 'ai_sozlama_oqi') return { gemini: 'gemini-3.8-flash', chatgpt: '', claude: '', boshqa: '', boshqaUrl: '', rasmModel: '', rasmOlcham: '2K', boshqaKoordinata: '1000', boshqaParam: '', asosiyXizmat: '' };
    if (buyruq === 'papka_holati') return { rasm: [], video: [], promptlar: null };
    if (buyruq === 'ai_yoz') return { matn: replyTo((a.sorov as { matn: string }).matn) };
    if (buyruq === 'sozlar_oqi') return new Promise<null>((hal) => timingReads.push(() => hal(null)));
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

  it('«Maslahat ber» keeps a draft typed in the input; a sent input is cleared', async () => {
    replyTo = () => adviceReply;
    const h = editor(vi.fn((f: Parameters<ChatInputs['amal']>[0]) => f(project)) as ChatInputs['amal']);
    await settle();
    act(() => h.chat!.setMatn('subtitrlarni kattaroq qil'));
    await act(async () => void h.chat!.review());
    await settle();
    expect(aiCalls()).toBe(1);
    expect(h.chat!.matn).toBe('subtitrlarni kattaroq qil');
    await act(async () => void h.chat!.send(h.chat!.matn));
    await settle();
    expect(aiCalls()).toBe(2);
    expect(h.chat!.matn).toBe('');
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

  const stored = () => parseSmartChat(chatFile.at(-1) ?? null);
  const texts = () => stored().xabarlar.map((x) => `${x.kim}: ${x.matn}`);
  const notApplied = "Montaj oynasi yopilgan edi: o'zgarishlar loyihaga qo'llanmadi.";
  const remember = "strelkalar qizil bo'lsin, buni eslab qol";

  it('a job that ends after its editor closed keeps the message and the instruction the reopened editor wrote meanwhile', async () => {
    const amal = vi.fn((f: Parameters<ChatInputs['amal']>[0]) => f(project)) as ChatInputs['amal'];
    const a = editor(amal);
    await settle();
    await act(async () => void a.chat!.send('musiqani pastroq qil'));
    await settle();
    // The first editor's result is being laid when it closes.
    expect(timingReads).toHaveLength(1);
    const first = timingReads.shift()!;
    unmountAll();
    const b = editor(amal);
    await settle();
    await act(async () => void b.chat!.send(remember));
    await settle();
    await act(async () => wordTimes());
    await settle();
    expect(stored().korsatmalar).toEqual(["strelkalar qizil bo'lsin"]);
    await act(async () => first());
    await settle();
    expect(texts()).toEqual(['men: musiqani pastroq qil', 'ai: Musiqa 40% ga tushirildi.', `men: ${remember}`, 'ai: Eslab qoldim.']);
    expect(stored().xabarlar[1].natija).toBe(notApplied);
    expect(stored().korsatmalar).toEqual(["strelkalar qizil bo'lsin"]);
    expect(b.chat!.chat!.xabarlar[1].natija).toBe(notApplied);
  });

  it('a late reply kept by the closed editor is shown by the reopened one and stays through its next save', async () => {
    const amal = vi.fn((f: Parameters<ChatInputs['amal']>[0]) => f(project)) as ChatInputs['amal'];
    const a = editor(amal);
    await settle();
    const release = hold('ai_yoz');
    await act(async () => void a.chat!.send('musiqani pastroq qil'));
    await settle();
    unmountAll();
    const b = editor(amal);
    await settle();
    expect(b.chat!.chat!.xabarlar).toEqual([]);
    await act(async () => release());
    await settle();
    expect(b.chat!.chat!.xabarlar.map((x) => x.natija)).toEqual([undefined, notApplied]);
    await act(async () => void b.chat!.send(remember));
    await settle();
    await act(async () => release());
    await settle();
    await act(async () => wordTimes());
    await settle();
    expect(texts()).toEqual(['men: musiqani pastroq qil', 'ai: Musiqa 40% ga tushirildi.', `men: ${remember}`, 'ai: Eslab qoldim.']);
    expect(stored().xabarlar[1].natija).toBe(notApplied);
    expect(stored().korsatmalar).toEqual(["strelkalar qizil bo'lsin"]);
  });

  it.each([
    ['{}', "AI javobini o'qib bo'lmadi (JSON emas). Qayta yuborib ko'ring yoki boshqacha yozing."],
    ['[]', "AI javobini o'qib bo'lmadi (JSON emas). Qayta yuborib ko'ring yoki boshqacha yozing."],
    ['Kechirasiz, savolingizni tushunmadim.', "AI javobini o'qib bo'lmadi (JSON emas). Qayta yuborib ko'ring yoki boshqacha yozing."],
    ['  ', "AI bo'sh javob qaytardi. Qayta yuborib ko'ring."],
  ])('an unusable reply %j that arrives after the editor closed is kept as its problem\'s text', async (javob, matn) => {
    replyTo = () => javob;
    const amal = vi.fn((f: Parameters<ChatInputs['amal']>[0]) => f(project)) as ChatInputs['amal'];
    const a = editor(amal);
    await settle();
    const release = hold('ai_yoz');
    await act(async () => void a.chat!.send('musiqani pastroq qil'));
    await settle();
    unmountAll();
    await act(async () => release());
    await settle();
    expect(texts()).toEqual(['men: musiqani pastroq qil', `ai: ${matn}`]);
    // The panel of the editor opened again shows that text too.
    const b = editor(amal);
    await settle();
    expect(b.chat!.chat!.xabarlar[1].matn).toBe(matn);
  });

  it('a fast second «Qo\'llash» on an advice card applies it once: one undo step, one message', async () => {
    replyTo = () => adviceReply;
    let shown = project;
    const amal = vi.fn((f: Parameters<ChatInputs['amal']>[0]) => {
      const r = f(shown);
      shown = r.loyiha;
      return r;
    }) as ChatInputs['amal'];
    let c: ReturnType<typeof useChat> | null = null;
    function Editor(): ReactElement {
      c = useChat({
        papka: '/loyihalar/Misr', loyiha: shown, tahrir: () => {}, amal, hozir: () => shown, pleyhedOl: () => 0,
        tanlanganKlip: null, setPleyhed: () => {}, klipYoli: () => null, yangila: () => {},
      });
      return <ChatPanel c={c} loyiha={shown} pleyhed={0} setPleyhed={() => {}} />;
    }
    mount(<Editor />);
    await settle();
    await act(async () => void c!.send('nimani yaxshilash mumkin?'));
    await settle();
    const qolla = must('[data-chat-karta="kutmoqda"] [data-chat-qolla]');
    click(qolla);
    click(qolla);
    await settle();
    await act(async () => wordTimes());
    await settle();
    await act(async () => wordTimes());
    await settle();
    expect(amal).toHaveBeenCalledTimes(1);
    expect(texts().filter((x) => x.startsWith("ai: Qo'llandi"))).toEqual(["ai: Qo'llandi: Musiqani pasaytirish"]);
    expect($$('[data-chat-qaytar]')).toHaveLength(1);
    expect(must('[data-chat-karta]').dataset.chatKarta).toBe('qollandi');
  });
});

describe("the chat panel's message field", () => {
  afterEach(() => vi.useRealTimers());
  /** A key as the field gets it: the keydown, then the field's new text. */
  const key = (matn: string) => {
    const maydon = must('[data-chat-matn]') as HTMLTextAreaElement;
    act(() => {
      maydon.dispatchEvent(new KeyboardEvent('keydown', { key: matn.at(-1), bubbles: true }));
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!.call(maydon, matn);
      maydon.dispatchEvent(new Event('input', { bubbles: true }));
    });
  };
  const sent = () => vi.mocked(kopruk.invokeCommand).mock.calls.filter(([b]) => b === 'ai_yoz').map(([, a]) => (a as { sorov: { matn: string } }).sorov.matn);
  const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

  it('sends on «Yuborish» the text of the keys that were still arriving when it was clicked', async () => {
    let c: ReturnType<typeof useChat> | null = null;
    function Editor(): ReactElement {
      c = useChat({
        papka: '/loyihalar/Misr', loyiha: project, tahrir: () => {}, amal: (f) => f(project), hozir: () => project, pleyhedOl: () => 0,
        tanlanganKlip: null, setPleyhed: () => {}, klipYoli: () => null, yangila: () => {},
      });
      return <ChatPanel c={c} loyiha={project} pleyhed={0} setPleyhed={() => {}} />;
    }
    mount(<Editor />);
    await settle();
    vi.useFakeTimers();
    key('musiqani pastro');
    click('[data-chat-yubor]');
    wait(60);
    key('musiqani pastroq');
    wait(60);
    key('musiqani pastroq qil');
    wait(typingQuietMs - 1);
    await settle();
    expect(sent()).toEqual([]);
    wait(1);
    vi.useRealTimers();
    await settle();
    expect(sent()).toHaveLength(1);
    expect(sent()[0]).toContain('musiqani pastroq qil');
  });
});

describe('the assistant\'s undo of a change of the marks file', () => {
  let natija: FakeStoredDocument;
  const group = (nom: string) => ({ nom, izi: '', nomzodlar: [] });
  const settingsReply = '{"reply":"Tovushlar o\'chirildi.","actions":[{"do":"settings","sfx":false}]}';
  const stored = () => parseSmartMarks(natija.qiymat as string);

  beforeEach(() => {
    natija = new FakeStoredDocument('/loyihalar/Misr/aqlli/natija.json', serializeSmartMarks({ ...parseSmartMarks(null), guruhlar: [group('Kirish')] }), 'matn');
    replyTo = () => settingsReply;
    const host = vi.mocked(kopruk.invokeCommand).getMockImplementation()!;
    vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
      const a = (args ?? {}) as Record<string, unknown>;
      if (a.nom === 'natija.json' && buyruq === 'aqlli_oqi') return natija.read(a);
      if (a.nom === 'natija.json' && buyruq === 'aqlli_yoz') return natija.write(a);
      return host(buyruq, args as never);
    }) as typeof kopruk.invokeCommand);
  });

  it('takes back only its own change: a section written since by another page stays', async () => {
    let shown = project;
    const amal = vi.fn((f: Parameters<ChatInputs['amal']>[0]) => {
      const r = f(shown);
      shown = r.loyiha;
      return r;
    }) as ChatInputs['amal'];
    const holder: { chat: ReturnType<typeof useChat> | null } = { chat: null };
    function Editor(): ReactElement {
      holder.chat = useChat({
        papka: '/loyihalar/Misr', loyiha: shown, tahrir: () => {}, amal, hozir: () => shown, pleyhedOl: () => 0,
        tanlanganKlip: null, setPleyhed: () => {}, klipYoli: () => null, yangila: () => {},
      });
      return <div />;
    }
    mount(<Editor />);
    await settle();
    const oldin = stored().sozlama.avtoSfx;
    await act(async () => void holder.chat!.send('tovushlarni olib tashla'));
    await settle();
    await act(async () => wordTimes());
    await settle();
    expect(stored().sozlama.avtoSfx).toBe(!oldin);
    natija.set(serializeSmartMarks({ ...stored(), guruhlar: [...stored().guruhlar, group('Toshlar')] }));
    const [q] = holder.chat!.qaytarishlar;
    await act(async () => void holder.chat!.undo(q));
    await settle();
    expect(stored().sozlama.avtoSfx).toBe(oldin);
    expect(stored().guruhlar.map((g) => g.nom)).toEqual(['Kirish', 'Toshlar']);
  });
});

describe('the chat\'s redraw and the picture-check notes', () => {
  const sahna = (id: string): Scene => ({ id, bob: '', tur: 'still', davomiylik: 10, caption: '', harakat: '', sfx: [], fayl: '', matn: 'x' });
  const withScene = doc({ sahnalar: [sahna('S001')], kliplar: [rasm('k1', 0, 10000, { manba: { tur: 'sahna', sahnaId: 'S001' } })] });
  let notes: FakeStoredDocument;

  beforeEach(() => {
    notes = new FakeStoredDocument('/loyihalar/Misr/aqlli/rasm-tekshiruv.json', JSON.stringify({ S001: 'eski izoh' }), 'matn');
    replyTo = () => '{"reply":"Qayta chizaman.","actions":[{"do":"image","scene":"S001"}]}';
    const host = vi.mocked(kopruk.invokeCommand).getMockImplementation()!;
    vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
      const a = (args ?? {}) as Record<string, unknown>;
      if (buyruq === 'aqlli_oqi' && a.nom === 'rasm-tekshiruv.json') return notes.read(a);
      if (buyruq === 'aqlli_yoz' && a.nom === 'rasm-tekshiruv.json') return notes.write(a);
      if (buyruq === 'papka_holati') return { rasm: [], video: [], promptlar: '#TIZMOR 1\n\n[S001]\nSCENE: a river\n' };
      // While the picture is drawn, the image queue stores a note of another scene.
      if (buyruq === 'rasm_yarat') {
        notes.set(JSON.stringify({ S001: 'eski izoh', S002: 'navbatda yozilgan izoh' }));
        return '/loyihalar/Misr/rasm/S001-2.png';
      }
      if (buyruq === 'media_ruxsat') return a.yollar;
      return host(buyruq as never, args as never);
    }) as typeof kopruk.invokeCommand);
  });

  it('a note written elsewhere during the redraw stays, and the redrawn scene\'s note is cleared', async () => {
    let shown = withScene;
    const amal = vi.fn((f: Parameters<ChatInputs['amal']>[0]) => {
      const r = f(shown);
      shown = r.loyiha;
      return r;
    }) as ChatInputs['amal'];
    let c: ReturnType<typeof useChat> | null = null;
    function Editor(): ReactElement {
      c = useChat({
        papka: '/loyihalar/Misr', loyiha: shown, tahrir: () => {}, amal, hozir: () => shown, pleyhedOl: () => 0,
        tanlanganKlip: null, setPleyhed: () => {}, klipYoli: () => null, yangila: () => {},
      });
      return <ChatPanel c={c} loyiha={shown} pleyhed={0} setPleyhed={() => {}} />;
    }
    mount(<Editor />);
    await settle();
    await act(async () => void c!.send('S001 rasmini qayta chiz'));
    await settle();
    // The redraw is paid: it waits for «Bajarish».
    click(must('[data-chat-taklif] [data-chat-bajar]'));
    for (let i = 0; i < 4; i += 1) {
      await settle();
      await act(async () => wordTimes());
    }
    await settle();
    expect(vi.mocked(kopruk.invokeCommand).mock.calls.filter(([b]) => b === 'rasm_yarat')).toHaveLength(1);
    expect(JSON.parse(notes.qiymat as string)).toEqual({ S002: 'navbatda yozilgan izoh' });
  });
});
