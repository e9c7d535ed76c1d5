// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { staleBaseRejection } from '../hujjatlar';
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
    ['the archive with its Markdown and base', (c) => c.invokeArxivYozAsos({ versiya: 1, keyingiId: 2, yozuvlar: [] }, '# Video arxivi', 'ab'), 'arxiv_yoz', { malumot: { versiya: 1, keyingiId: 2, yozuvlar: [] }, md: '# Video arxivi', asos: 'ab' }],
    ['recent projects built into their document', (c) => c.invokeSonggilarYozAsos([{ yol: '/p', nom: 'P', ochilgan: '' }], ''), 'songgilar_yoz', { malumot: { versiya: 1, loyihalar: [{ yol: '/p', nom: 'P', ochilgan: '' }] }, asos: '' }],
    ['a list document as given with its base', (c) => c.invokeKanallarYozAsos({ versiya: 4, kanallar: [] }, '01'), 'kanallar_yoz', { malumot: { versiya: 4, kanallar: [] }, asos: '01' }],
    ['a list document read with its version', (c) => c.invokeUslublarOqiVersiya(), 'uslublar_oqi', { versiya: true }],
    ['key status asked of the host', (c) => c.invokeKalitHolati(), 'kalit_holati', {}],
    ['the editing hold taken by a run', (c) => c.invokeMontajTut('/p', 'ab12cd34', 'ish'), 'montaj_tut', { papka: '/p', tutuvchi: 'ab12cd34', tur: 'ish' }],
    ['the editing hold asked over', (c) => c.invokeMontajBer('/p', 'ab12cd34'), 'montaj_ber', { papka: '/p', tutuvchi: 'ab12cd34' }],
    ['the editing hold let go', (c) => c.invokeMontajQoy('/p', 'ab12cd34'), 'montaj_qoy', { papka: '/p', tutuvchi: 'ab12cd34' }],
    ['a project write without a release', (c) => c.invokeLoyihaSaqlaAsos('/p', { a: 1 }, 'v1'), 'loyiha_saqla', { papka: '/p', malumot: { a: 1 }, asos: 'v1' }],
    ['a project write that lets go of its hold', (c) => c.invokeLoyihaSaqlaAsos('/p', { a: 1 }, 'v1', 'ab12cd34'), 'loyiha_saqla', { papka: '/p', malumot: { a: 1 }, asos: 'v1', qoy: 'ab12cd34' }],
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

  it('resolves the archive writer with the Markdown path and the new version', async () => {
    const yoz = client.invokeArxivYozAsos({ versiya: 1 }, '# Video arxivi', '');
    const socket = await openedSocket();
    const javob = { qiymat: '/data/video-arxiv.md', versiya: '0123456789abcdef', yol: '/data/video-arxiv.json' };
    socket.hostSends({ id: 1, javob });
    await expect(yoz).resolves.toEqual(javob);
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

  it.each<[string, (c: Client) => Promise<unknown>, (c: Client) => Promise<unknown>, (c: Client, v: unknown, asos: string) => Promise<unknown>, string, unknown]>([
    ['kanallar', (c) => c.invokeKanallarOqi(), (c) => c.invokeKanallarOqiVersiya(), (c, v, a) => c.invokeKanallarYozAsos(v, a), 'zentovira:kanallar', { versiya: 4, kanallar: [{ id: 'k-1', nom: 'Tarix' }] }],
    ['shablonlar', (c) => c.invokeShablonlarOqi(), (c) => c.invokeShablonlarOqiVersiya(), (c, v, a) => c.invokeShablonlarYozAsos(v, a), 'zentovira:shablonlar', { versiya: 2, shablonlar: [] }],
    ['uslublar', (c) => c.invokeUslublarOqi(), (c) => c.invokeUslublarOqiVersiya(), (c, v, a) => c.invokeUslublarYozAsos(v, a), 'zentovira:uslublar', { versiya: 1, uslublar: [] }],
    ['personajlar', (c) => c.invokePersonajlarOqi(), (c) => c.invokePersonajlarOqiVersiya(), (c, v, a) => c.invokePersonajlarYozAsos(v, a), 'zentovira:personajlar', { versiya: 1, personajlar: [] }],
    ['mavzular', (c) => c.invokeMavzularOqi(), (c) => c.invokeMavzularOqiVersiya(), (c, v, a) => c.invokeMavzularYozAsos(v, a), 'zentovira:mavzular', { versiya: 1, oz: [], tarix: [], quiz: [] }],
    ['video-arxiv', (c) => c.invokeArxivOqi(), (c) => c.invokeArxivOqiVersiya(), (c, v, a) => c.invokeArxivYozAsos(v, '# Video arxivi', a), 'zentovira:video-arxiv', { versiya: 1, keyingiId: 1, yozuvlar: [] }],
  ])('keeps %s in local storage as compact JSON, versioned by its text', async (_nom, oqi, oqiVersiya, yoz, kalit, hujjat) => {
    await expect(oqi(client)).resolves.toBeNull();
    await expect(oqiVersiya(client)).resolves.toEqual({ qiymat: null, versiya: '', yol: kalit });
    const matn = JSON.stringify(hujjat);
    await expect(yoz(client, hujjat, '')).resolves.toEqual({ qiymat: null, versiya: matn, yol: kalit });
    expect(localStorage.getItem(kalit)).toBe(matn);
    await expect(oqi(client)).resolves.toEqual(hujjat);
    await expect(oqiVersiya(client)).resolves.toEqual({ qiymat: hujjat, versiya: matn, yol: kalit });
    // A writer that read before that write is refused and stores nothing.
    await expect(yoz(client, { versiya: 1 }, '')).rejects.toThrow(staleBaseRejection);
    expect(localStorage.getItem(kalit)).toBe(matn);
    expect(FakeSocket.all).toEqual([]);
  });

  it('keeps recent projects as their document and no archive Markdown', async () => {
    await client.invokeSonggilarYozAsos([{ yol: '/p', nom: 'P', ochilgan: '2026-01-01T00:00:00Z' }], '');
    expect(localStorage.getItem('zentovira:songgi')).toBe('{"versiya":1,"loyihalar":[{"yol":"/p","nom":"P","ochilgan":"2026-01-01T00:00:00Z"}]}');
    await expect(client.invokeSonggilarOqi()).resolves.toEqual({ versiya: 1, loyihalar: [{ yol: '/p', nom: 'P', ochilgan: '2026-01-01T00:00:00Z' }] });
    await expect(client.invokeArxivYozAsos({ versiya: 1 }, '# Video arxivi', '')).resolves.toMatchObject({ qiymat: null });
    expect(Object.keys(localStorage).sort()).toEqual(['zentovira:songgi', 'zentovira:video-arxiv']);
  });

  it('rejects a stored text that is not JSON and a write that storage refuses, touching nothing', async () => {
    localStorage.setItem('zentovira:uslublar', '{buzuq');
    await expect(client.invokeUslublarOqi()).rejects.toBeInstanceOf(SyntaxError);
    expect(localStorage.getItem('zentovira:uslublar')).toBe('{buzuq');

    vi.stubGlobal('localStorage', {
      getItem: () => null,
      setItem() {
        throw new DOMException('joy qolmadi', 'QuotaExceededError');
      },
    });
    await expect(client.invokeKanallarYozAsos({ versiya: 4, kanallar: [] }, '')).rejects.toThrow('joy qolmadi');
  });
});
