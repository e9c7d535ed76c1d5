// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeSocket, markWindow, openedSocket, settle, setPageAddress } from './sinov-soket';
import { dropEventFromHost } from './tashlash';
import { takeAssistantFolderMark } from './sahifa';

type Bridge = typeof import('./kopruk');
let bridge: Bridge;

beforeEach(async () => {
  setPageAddress('http://127.0.0.1:4567/ab12cd/');
  document.head.innerHTML = '';
  FakeSocket.all = [];
  vi.stubGlobal('WebSocket', FakeSocket);
  vi.resetModules();
  bridge = await import('./kopruk');
});

afterEach(() => {
  vi.unstubAllGlobals();
  delete (globalThis as { __YORDAMCHI_PAPKA?: unknown }).__YORDAMCHI_PAPKA;
});

describe('the window mark', () => {
  it('is looked for at every call, never remembered', () => {
    expect(bridge.isDesktopShell()).toBe(false);
    markWindow();
    expect(bridge.isDesktopShell()).toBe(true);
    document.head.innerHTML = '';
    expect(bridge.isDesktopShell()).toBe(false);
  });

  it.each([
    ['missing', undefined, null],
    ['an empty text', '', null],
    ['a number', 5, null],
    ['a folder', '/home/u/Loyiha 1', '/home/u/Loyiha 1'],
  ])('assistantFolderFromPage with the global %s', (_holat, qiymat, kutilgan) => {
    if (qiymat !== undefined) globalThis.__YORDAMCHI_PAPKA = qiymat;
    expect(bridge.assistantFolderFromPage()).toBe(kutilgan);
  });

  it('carries the assistant folder from the host mark into the page global', () => {
    document.head.innerHTML = '<meta name="lumivar-yordamchi-papka" content="/home/u/&quot;Qo&#39;shiq&quot; &amp; rasm">';
    takeAssistantFolderMark();
    expect(bridge.assistantFolderFromPage()).toBe('/home/u/"Qo\'shiq" & rasm');
  });

  it('leaves the page global alone in a window without the folder mark', () => {
    takeAssistantFolderMark();
    expect(bridge.assistantFolderFromPage()).toBeNull();
  });
});

describe('inside a window of the program', () => {
  beforeEach(() => markWindow());

  it('connects to the ipc address under the page token', async () => {
    const javob = bridge.invokeCommand('versiya');
    const socket = await openedSocket();
    expect(socket.url).toBe('ws://127.0.0.1:4567/ab12cd/ipc');
    expect(socket.calls[0]).toEqual({ id: 1, buyruq: 'versiya', args: {} });
    socket.hostSends({ id: 1, javob: '0.10.3' });
    await expect(javob).resolves.toBe('0.10.3');
  });

  it('sends a byte array or an ArrayBuffer as an upload with its headers', async () => {
    bridge.invokeCommand('whisper_wav', new Uint8Array([1, 2]).buffer);
    bridge.invokeCommand('musiqa_yoz', new Uint8Array([3]), { headers: { papka: '%2Fp', nom: 'a.wav' } });
    const socket = await openedSocket();
    const [wav, musiqa] = socket.sent as Uint8Array[];
    expect(wav).toBeInstanceOf(Uint8Array);
    expect([...wav.subarray(-2)]).toEqual([1, 2]);
    const boshUzunligi = new DataView(musiqa.buffer).getUint32(0);
    expect(JSON.parse(new TextDecoder().decode(musiqa.subarray(4, 4 + boshUzunligi)))).toEqual({
      id: 2,
      buyruq: 'musiqa_yoz',
      sarlavhalar: { papka: '%2Fp', nom: 'a.wav' },
    });
  });

  it('gives local files an address under the page token, each path segment percent-encoded', () => {
    expect(bridge.toAssetUrl('/home/u/Mening videom/ü #1?.png')).toBe(
      'http://127.0.0.1:4567/ab12cd/fayl/home/u/Mening%20videom/%C3%BC%20%231%3F.png',
    );
  });

  it.each([
    ['/v/Kino.LUMPAK', 'paket_korsat'],
    ['/v/Kino.LumPak', 'paket_korsat'],
    ['/v/kino.lumpak', 'paket_korsat'],
    ['/v/kino.lumpak.mp4', 'eksport_korsat'],
    ['/v/kino.mp4', 'eksport_korsat'],
  ])('showFileInExplorer(%s) asks %s', async (yol, buyruq) => {
    const korsat = bridge.showFileInExplorer(yol);
    const socket = await openedSocket();
    expect(socket.calls[0]).toEqual({ id: 1, buyruq, args: { yol } });
    socket.hostSends({ id: 1, javob: null });
    await expect(korsat).resolves.toBeUndefined();
  });

  it('passes a refusal of the file manager command through', async () => {
    const korsat = bridge.showFileInExplorer('/yoq.mp4');
    const socket = await openedSocket();
    socket.hostSends({ id: 1, xato: 'fayl topilmadi' });
    await expect(korsat).rejects.toBe('fayl topilmadi');
  });

  it('switches full screen and resolves only once the window has switched', async () => {
    let tayyor = false;
    const toliq = bridge.setFullscreen(true).then(() => (tayyor = true));
    const socket = await openedSocket();
    expect(socket.calls[0]).toEqual({ id: 1, buyruq: 'oyna:toliq_ekran', args: { yoq: true } });
    await settle();
    expect(tayyor).toBe(false);
    socket.hostSends({ id: 1, javob: null });
    await toliq;
    expect(tayyor).toBe(true);
  });

  it('reports drag-and-drop phases in CSS pixels at the current device pixel ratio', async () => {
    vi.stubGlobal('devicePixelRatio', 1.5);
    const hodisalar: unknown[] = [];
    const tashlanganlar: string[][] = [];
    const obuna = bridge.onDragDrop((h) => hodisalar.push(h));
    const obunaYollar = bridge.onFilesDropped((y) => tashlanganlar.push(y));
    const socket = await openedSocket();
    socket.hostSends({ id: 1, javob: 1 });
    await Promise.all([obuna, obunaYollar]);
    expect(socket.calls.filter((c) => c.buyruq === 'olay:tingla')).toEqual([
      { id: 1, buyruq: 'olay:tingla', args: { olay: 'oyna:tashlash' } },
    ]);
    socket.hostSends({ olay: 'oyna:tashlash', yuk: { tur: 'kirdi', x: 30, y: 15, yollar: ['/a.png'] } });
    socket.hostSends({ olay: 'oyna:tashlash', yuk: { tur: 'tashlandi', x: 300, y: 150, yollar: ['/a.png', '/b.mp4'] } });
    socket.hostSends({ olay: 'oyna:tashlash', yuk: { tur: 'chiqdi', x: 9, y: 9, yollar: [] } });
    expect(hodisalar).toEqual([
      { tur: 'ustida', x: 20, y: 10, yollar: [] },
      { tur: 'tashlandi', x: 200, y: 100, yollar: ['/a.png', '/b.mp4'] },
      { tur: 'chiqdi', x: 0, y: 0, yollar: [] },
    ]);
    expect(tashlanganlar).toEqual([['/a.png', '/b.mp4']]);
  });
});

describe('drag-and-drop mapping', () => {
  it.each([
    ['enter at ratio 1', { tur: 'kirdi', x: 10, y: 20, yollar: ['/a'] }, 1, { tur: 'ustida', x: 10, y: 20, yollar: [] }],
    ['over at ratio 1.5', { tur: 'ustida', x: 15, y: 3, yollar: [] }, 1.5, { tur: 'ustida', x: 10, y: 2, yollar: [] }],
    ['drop at ratio 1.5', { tur: 'tashlandi', x: 300, y: 150, yollar: ['/a'] }, 1.5, { tur: 'tashlandi', x: 200, y: 100, yollar: ['/a'] }],
    ['drop at ratio 1', { tur: 'tashlandi', x: 300, y: 150, yollar: [] }, 1, { tur: 'tashlandi', x: 300, y: 150, yollar: [] }],
    ['a position that does not divide evenly', { tur: 'ustida', x: 1, y: 2, yollar: [] }, 3, { tur: 'ustida', x: 1 / 3, y: 2 / 3, yollar: [] }],
    ['leave after a position', { tur: 'chiqdi', x: 640, y: 480, yollar: ['/a'] }, 2, { tur: 'chiqdi', x: 0, y: 0, yollar: [] }],
    ['an unknown phase', { tur: 'boshqa', x: 1, y: 1, yollar: [] }, 1, null],
    ['no payload', null, 1, null],
  ])('%s', (_nom, yuk, nisbat, kutilgan) => {
    expect(dropEventFromHost(yuk, nisbat)).toEqual(kutilgan);
  });
});

describe('in a plain browser', () => {
  it('rejects commands and the file manager, and fails to make asset addresses, without opening a connection', async () => {
    await expect(bridge.invokeCommand('versiya')).rejects.toEqual(expect.any(String));
    await expect(bridge.showFileInExplorer('/a.mp4')).rejects.toEqual(expect.any(String));
    expect(() => bridge.toAssetUrl('/a.png')).toThrow();
    expect(FakeSocket.all).toEqual([]);
  });

  it('resolves subscriptions and full screen quietly, and answers the Downloads questions', async () => {
    const chaqirildi = vi.fn();
    const bekorlar = await Promise.all([
      bridge.listenEvent('kalit-otdi', chaqirildi),
      bridge.onDragDrop(chaqirildi),
      bridge.onFilesDropped(chaqirildi),
      bridge.onAssistantFolder(chaqirildi),
    ]);
    for (const bekor of bekorlar) {
      bekor();
      bekor();
    }
    await expect(bridge.setFullscreen(true)).resolves.toBeUndefined();
    await expect(bridge.setAlwaysOnTop(true)).resolves.toBeUndefined();
    await expect(bridge.getDownloadsAccess()).resolves.toEqual({ holat: 'tayyor', nom: null });
    await expect(bridge.requestDownloadsAccess(true)).resolves.toBe(true);
    const bekor = bridge.onDownloadsAccessPrompt(chaqirildi);
    expect(typeof bekor).toBe('function');
    bekor();
    expect(chaqirildi).not.toHaveBeenCalled();
    expect(FakeSocket.all).toEqual([]);
  });

  it('answers the Downloads questions the same way inside a window, without asking the host', async () => {
    markWindow();
    await expect(bridge.getDownloadsAccess()).resolves.toEqual({ holat: 'tayyor', nom: null });
    await expect(bridge.requestDownloadsAccess()).resolves.toBe(true);
    expect(FakeSocket.all).toEqual([]);
  });
});

describe('a page that is going', () => {
  beforeEach(() => markWindow());

  it('sends its commands by requests kept alive after it has gone, until their bodies pass what the browser keeps; then on the socket', async () => {
    const fetched: { url: string; init: RequestInit }[] = [];
    vi.stubGlobal('fetch', vi.fn((url: string, init: RequestInit) => {
      fetched.push({ url, init });
      return new Promise(() => {});
    }));
    bridge.setPageGoing(true);
    const kichik = { papka: '/p/Misr', malumot: { nom: 'Misr' }, asos: 'ab12' };
    void bridge.invokeCommand('loyiha_saqla', kichik);
    // A body that fills the rest of the 64 KiB exactly, then the smallest one past it.
    const birinchi = JSON.stringify(kichik).length;
    const toldiruvchi = (n: number) => ({ m: 'x'.repeat(n - JSON.stringify({ m: '' }).length) });
    void bridge.invokeCommand('ssenariy_yoz', toldiruvchi(bridge.keptBodyLimit - birinchi));
    void bridge.invokeCommand('mavzular_yoz', toldiruvchi(8));
    expect(fetched.map((f) => f.url)).toEqual([
      'http://127.0.0.1:4567/ab12cd/ipc/loyiha_saqla',
      'http://127.0.0.1:4567/ab12cd/ipc/ssenariy_yoz',
    ]);
    expect(fetched[0]!.init).toMatchObject({ method: 'POST', keepalive: true, headers: { 'Content-Type': 'application/json' } });
    expect(JSON.parse(new TextDecoder().decode(fetched[0]!.init.body as Uint8Array))).toEqual(kichik);
    const socket = await openedSocket();
    expect(socket.calls.map((c) => c.buyruq)).toEqual(['mavzular_yoz']);
  });

  it('goes back to the socket when it stays after all', async () => {
    const fetch = vi.fn(() => new Promise(() => {}));
    vi.stubGlobal('fetch', fetch);
    bridge.setPageGoing(true);
    bridge.setPageGoing(false);
    void bridge.invokeCommand('versiya');
    expect(fetch).not.toHaveBeenCalled();
    expect((await openedSocket()).calls[0]).toMatchObject({ buyruq: 'versiya' });
  });
});
