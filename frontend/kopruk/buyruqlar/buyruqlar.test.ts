// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeSocket, markWindow, openedSocket, readUpload, setPageAddress } from '../sinov-soket';

type Client = typeof import('./index');
let client: Client;

beforeEach(async () => {
  setPageAddress('http://127.0.0.1:4567/ab12cd/');
  document.head.innerHTML = '';
  localStorage.clear();
  FakeSocket.all = [];
  vi.stubGlobal('WebSocket', FakeSocket);
  vi.resetModules();
  client = await import('./index');
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('errorText', () => {
  it.each([
    ['a command sentence', 'Bu papkada loyiha topilmadi.', 'Bu papkada loyiha topilmadi.'],
    ['the cancel word', 'bekor', 'bekor'],
    ['an error object', new Error('x'), 'x'],
    ['an error-like object', { message: 'ulanmadi' }, 'ulanmadi'],
    ['null', null, 'null'],
    ['undefined', undefined, 'undefined'],
    ['a number', 404, '404'],
    ['a plain object', { kod: 1 }, '{"kod":1}'],
  ])('of %s', (_nom, qiymat, kutilgan) => {
    expect(client.errorText(qiymat)).toBe(kutilgan);
  });

  it.each([
    ['bekor', true],
    [new Error('bekor'), true],
    ['Error: bekor', true],
    ['Error: Error: bekor', false],
    ['bekor.', false],
    ["To'xtatildi.", false],
  ])('recognises a cancelled command: %s -> %s', (qiymat, kutilgan) => {
    expect(client.isCancelled(qiymat)).toBe(kutilgan);
  });
});

describe('inside a window of the program', () => {
  beforeEach(() => markWindow());

  it.each<[string, (c: Client) => Promise<unknown>, string, Record<string, unknown>]>([
    ['a command without arguments', (c) => c.invokeVersiya(), 'versiya', {}],
    ['arguments in the order of their keys', (c) => c.invokeSahnaNusxa('/p', '/d/a.png', 'rasm', 'S001.png'), 'sahna_nusxa', { papka: '/p', manba: '/d/a.png', ichki: 'rasm', nom: 'S001.png' }],
    ['a whole-number argument', (c) => c.invokeKalitOchirN('gemini', 2), 'kalit_ochir_n', { xizmat: 'gemini', n: 2 }],
    ['a start time rounded down', (c) => c.invokeYuklamalarYangi(99.9), 'yuklamalar_yangi', { dan: 99 }],
    ['a start time before 1970 as 0', (c) => c.invokeYuklamalarOvoz(-250), 'yuklamalar_ovoz', { dan: 0 }],
    ['promptlar without ustiga', (c) => c.invokePromptlarYoz('/p', 'S001 ...'), 'promptlar_yoz', { papka: '/p', matn: 'S001 ...', ustiga: false }],
    ['quiz voices without text or place', (c) => c.invokeQuizOvozPapka('/p', undefined), 'quiz_ovoz_papka', { papka: '/p', matn: null, joy: 'quiz' }],
    ['quiz voices with both', (c) => c.invokeQuizOvozPapka('/p', 'Salom', 'olcham'), 'quiz_ovoz_papka', { papka: '/p', matn: 'Salom', joy: 'olcham' }],
    ['a quiz voice copied without place', (c) => c.invokeQuizOvozQoy('/p', '/d/a.wav', 'Q01.wav'), 'quiz_ovoz_qoy', { papka: '/p', manba: '/d/a.wav', nom: 'Q01.wav', joy: 'quiz' }],
    ['the quiz text shown without place', (c) => c.invokeQuizOvozKorsat('/p'), 'quiz_ovoz_korsat', { papka: '/p', joy: 'quiz' }],
    ['a recognition length rounded up', (c) => c.invokeWhisperIshla('3', 'uz', 12.2, () => {}), 'whisper_ishla', { id: '3', til: 'uz', soniya: 13, kanal: { __kanal: expect.any(Number) } }],
    ['package options as top-level arguments', (c) => c.invokePaketYoz({ chiqish: '/a.lumpak', papka: '/p', eksport: false, qoshimcha: [], matnlar: [{ ichida: 'a.txt', matn: 'b' }] }, () => {}), 'paket_yoz', { chiqish: '/a.lumpak', papka: '/p', eksport: false, qoshimcha: [], matnlar: [{ ichida: 'a.txt', matn: 'b' }], kanal: { __kanal: expect.any(Number) } }],
    ['the archive with its Markdown', (c) => c.invokeArxivYoz({ versiya: 1, keyingiId: 2, yozuvlar: [] }, '# Video arxivi'), 'arxiv_yoz', { malumot: { versiya: 1, keyingiId: 2, yozuvlar: [] }, md: '# Video arxivi' }],
    ['recent projects built into their document', (c) => c.invokeSonggilarYoz([{ yol: '/p', nom: 'P', ochilgan: '' }]), 'songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: '/p', nom: 'P', ochilgan: '' }] } }],
    ['a list document as given', (c) => c.invokeKanallarYoz({ versiya: 4, kanallar: [] }), 'kanallar_yoz', { malumot: { versiya: 4, kanallar: [] } }],
    ['key status asked of the host', (c) => c.invokeKalitHolati(), 'kalit_holati', {}],
  ])('sends %s', async (_nom, chaqir, buyruq, args) => {
    void chaqir(client).catch(() => {});
    const socket = await openedSocket();
    expect(socket.calls[0]).toEqual({ id: 1, buyruq, args });
  });

  it('percent-encodes the headers of uploads, sends the offset of an export chunk as plain text and none for audio', async () => {
    void client.invokeSahnaRasmSaqla('/home/u/Mening loyiham ü', 'S001', new Uint8Array([1, 2]));
    void client.invokeMusiqaYoz('/p', "qo'shiq (1).wav", new Uint8Array([3]));
    void client.invokeEksportYoz(16777216, new Uint8Array([4]));
    void client.invokeWhisperWav(new Uint8Array([5, 6]));
    const socket = await openedSocket();
    expect((socket.sent as Uint8Array[]).map(readUpload)).toEqual([
      { bosh: { id: 1, buyruq: 'sahna_rasm_saqla', sarlavhalar: { papka: '%2Fhome%2Fu%2FMening%20loyiham%20%C3%BC', sahna: 'S001' } }, tana: [1, 2] },
      { bosh: { id: 2, buyruq: 'musiqa_yoz', sarlavhalar: { papka: '%2Fp', nom: "qo'shiq%20(1).wav" } }, tana: [3] },
      { bosh: { id: 3, buyruq: 'eksport_yoz', sarlavhalar: { pozitsiya: '16777216' } }, tana: [4] },
      { bosh: { id: 4, buyruq: 'whisper_wav', sarlavhalar: {} }, tana: [5, 6] },
    ]);
  });

  it('turns the raw-byte answers of script and subtitle files into byte arrays', async () => {
    const skript = client.invokeSkriptOqi('/a.md');
    const srt = client.invokeSrtOqi('/a.srt');
    const socket = await openedSocket();
    socket.hostSendsBytes(1, new Uint8Array([0x23, 0x20]));
    socket.hostSendsBytes(2, new Uint8Array([]));
    expect(await skript).toEqual(new Uint8Array([0x23, 0x20]));
    expect(await srt).toEqual(new Uint8Array([]));
  });

  it.each([
    ['an answer with one field', { asosiyXizmat: 'claude' }, { asosiyXizmat: 'claude' }],
    ['no stored settings', null, {}],
    ['a full answer', { gemini: 'g', chatgpt: 'c', claude: 'a', boshqa: 'b', boshqaUrl: 'https://x', rasmModel: 'r', rasmOlcham: '4K', boshqaKoordinata: 'piksel', boshqaParam: '{}', asosiyXizmat: 'gemini' }, { gemini: 'g', chatgpt: 'c', claude: 'a', boshqa: 'b', boshqaUrl: 'https://x', rasmModel: 'r', rasmOlcham: '4K', boshqaKoordinata: 'piksel', boshqaParam: '{}', asosiyXizmat: 'gemini' }],
  ])('lays the AI settings over the defaults: %s', async (_nom, javob, ustidan) => {
    const sozlama = client.invokeAiSozlamaOqi();
    const socket = await openedSocket();
    socket.hostSends({ id: 1, javob });
    expect(await sozlama).toEqual({ ...client.defaultAiSettings, ...ustidan });
  });

  it('passes every progress message to the callback before the answer', async () => {
    const tartib: unknown[] = [];
    const javob = client.invokeModelYukla((baytlar) => tartib.push(baytlar)).then(() => tartib.push('tayyor'));
    const socket = await openedSocket();
    const { __kanal } = socket.calls[0].args.kanal as { __kanal: number };
    socket.hostSends({ kanal: __kanal, xabar: 1048576 });
    socket.hostSends({ kanal: __kanal, xabar: 190085487 });
    socket.hostSends({ id: 1, javob: null });
    await javob;
    expect(tartib).toEqual([1048576, 190085487, 'tayyor']);
  });

  it('resolves the key writers with nothing and passes a refusal through', async () => {
    const saqla = client.invokeKalitSaqla('gemini', 'AIza');
    const ochir = client.invokeKalitOchir('claude');
    const socket = await openedSocket();
    socket.hostSends({ id: 1, javob: null });
    socket.hostSends({ id: 2, xato: "Credential Manager'dan o'chirib bo'lmadi (Windows xato kodi 5)." });
    await expect(saqla).resolves.toBeUndefined();
    await expect(ochir).rejects.toBe("Credential Manager'dan o'chirib bo'lmadi (Windows xato kodi 5).");
  });

  it('resolves the archive writer with the Markdown path', async () => {
    const yoz = client.invokeArxivYoz({ versiya: 1 }, '# Video arxivi');
    const socket = await openedSocket();
    socket.hostSends({ id: 1, javob: '/data/video-arxiv.md' });
    await expect(yoz).resolves.toBe('/data/video-arxiv.md');
  });

  it('reports a key switch with its number and a usage change without a payload', async () => {
    const kalitlar: number[] = [];
    const sarflar: unknown[][] = [];
    const obunalar = Promise.all([client.onKeySwitched((n) => kalitlar.push(n)), client.onUsageChanged((...a: unknown[]) => sarflar.push(a))]);
    const socket = await openedSocket();
    expect(socket.calls.map((c) => c.args)).toEqual([{ olay: 'kalit-otdi' }, { olay: 'ai-sarf' }]);
    socket.hostSends({ id: 1, javob: 1 });
    socket.hostSends({ id: 2, javob: 2 });
    await obunalar;
    socket.hostSends({ olay: 'kalit-otdi', yuk: 2 });
    socket.hostSends({ olay: 'ai-sarf', yuk: null });
    expect(kalitlar).toEqual([2]);
    expect(sarflar).toEqual([[]]);
  });

  it('gives local media an address under the page token', () => {
    expect(client.toMediaUrl('/home/u/a b.png')).toBe('http://127.0.0.1:4567/ab12cd/fayl/home/u/a%20b.png');
  });
});

describe('in a plain browser', () => {
  it('answers the key questions as if no key were stored', async () => {
    await expect(client.invokeKalitHolati()).resolves.toEqual({ gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false });
    await expect(client.invokeKalitlarSoni('gemini')).resolves.toBe(0);
    await expect(client.invokeKalitlarHolati('gemini')).resolves.toEqual([]);
    expect(FakeSocket.all).toEqual([]);
  });

  it('fails every other command, the channel ones at once, and has no media addresses', async () => {
    const kanal = vi.fn();
    await expect(client.invokeAiYoz('/p', { xizmat: 'gemini', matn: 'x' }, kanal)).rejects.toEqual(expect.any(String));
    await expect(client.invokeLoyihaOqi('/p')).rejects.toEqual(expect.any(String));
    await expect(client.invokeVersiya()).rejects.toEqual(expect.any(String));
    expect(client.toMediaUrl('/a.png')).toBeNull();
    expect(kanal).not.toHaveBeenCalled();
    expect(FakeSocket.all).toEqual([]);
  });

  it.each<[string, (c: Client) => Promise<unknown>, (c: Client, v: unknown) => Promise<unknown>, string, unknown]>([
    ['kanallar', (c) => c.invokeKanallarOqi(), (c, v) => c.invokeKanallarYoz(v), 'zentovira:kanallar', { versiya: 4, kanallar: [{ id: 'k-1', nom: 'Tarix' }] }],
    ['shablonlar', (c) => c.invokeShablonlarOqi(), (c, v) => c.invokeShablonlarYoz(v), 'zentovira:shablonlar', { versiya: 2, shablonlar: [] }],
    ['uslublar', (c) => c.invokeUslublarOqi(), (c, v) => c.invokeUslublarYoz(v), 'zentovira:uslublar', { versiya: 1, uslublar: [] }],
    ['personajlar', (c) => c.invokePersonajlarOqi(), (c, v) => c.invokePersonajlarYoz(v), 'zentovira:personajlar', { versiya: 1, personajlar: [] }],
    ['mavzular', (c) => c.invokeMavzularOqi(), async (c, v) => c.storeTopicsInBrowser(v), 'zentovira:mavzular', { versiya: 1, oz: [], tarix: [], quiz: [] }],
    ['video-arxiv', (c) => c.invokeArxivOqi(), (c, v) => c.invokeArxivYoz(v, '# Video arxivi'), 'zentovira:video-arxiv', { versiya: 1, keyingiId: 1, yozuvlar: [] }],
  ])('keeps %s in local storage as compact JSON', async (_nom, oqi, yoz, kalit, hujjat) => {
    await expect(oqi(client)).resolves.toBeNull();
    await yoz(client, hujjat);
    expect(localStorage.getItem(kalit)).toBe(JSON.stringify(hujjat));
    await expect(oqi(client)).resolves.toEqual(hujjat);
    expect(FakeSocket.all).toEqual([]);
  });

  it('keeps recent projects as their document and no archive Markdown', async () => {
    await client.invokeSonggilarYoz([{ yol: '/p', nom: 'P', ochilgan: '2026-01-01T00:00:00Z' }]);
    expect(localStorage.getItem('zentovira:songgi')).toBe('{"versiya":1,"loyihalar":[{"yol":"/p","nom":"P","ochilgan":"2026-01-01T00:00:00Z"}]}');
    await expect(client.invokeSonggilarOqi()).resolves.toEqual({ versiya: 1, loyihalar: [{ yol: '/p', nom: 'P', ochilgan: '2026-01-01T00:00:00Z' }] });
    await expect(client.invokeArxivYoz({ versiya: 1 }, '# Video arxivi')).resolves.toBe('');
    expect(Object.keys(localStorage).sort()).toEqual(['zentovira:songgi', 'zentovira:video-arxiv']);
  });

  it('rejects a stored text that is not JSON and a write that storage refuses, touching nothing', async () => {
    localStorage.setItem('zentovira:uslublar', '{buzuq');
    await expect(client.invokeUslublarOqi()).rejects.toBeInstanceOf(SyntaxError);
    expect(localStorage.getItem('zentovira:uslublar')).toBe('{buzuq');

    vi.stubGlobal('localStorage', {
      setItem() {
        throw new DOMException('joy qolmadi', 'QuotaExceededError');
      },
    });
    await expect(client.invokeKanallarYoz({ versiya: 4, kanallar: [] })).rejects.toThrow('joy qolmadi');
  });
});
