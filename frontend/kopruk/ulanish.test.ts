import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Channel } from './kanal';
import { FakeSocket, openedSocket, readUpload, settle } from './sinov-soket';
import { Connection, connectionFailed, connectionLost } from './ulanish';

let ulanish: Connection;

beforeEach(() => {
  FakeSocket.all = [];
  vi.stubGlobal('WebSocket', FakeSocket);
  ulanish = new Connection(() => 'ws://127.0.0.1:5000/t0k3n/ipc');
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('commands over the window connection', () => {
  it('sends a command as one text frame {id, buyruq, args} to the window address', async () => {
    const javob = ulanish.call('loyiha_oqi', { papka: '/x' });
    const socket = await openedSocket();
    expect(socket.url).toBe('ws://127.0.0.1:5000/t0k3n/ipc');
    expect(socket.binaryType).toBe('arraybuffer');
    expect(socket.sent).toEqual(['{"id":1,"buyruq":"loyiha_oqi","args":{"papka":"/x"}}']);
    socket.hostSends({ id: 1, javob: { nom: 'Birinchi' } });
    await expect(javob).resolves.toEqual({ nom: 'Birinchi' });
  });

  it('matches answers to calls by id, whatever order they come in', async () => {
    const birinchi = ulanish.call('fayl_izi', { yol: '/a' });
    const ikkinchi = ulanish.call('fayl_izi', { yol: '/b' });
    const socket = await openedSocket();
    const [a, b] = socket.calls;
    socket.hostSends({ id: b.id, javob: 'b' });
    socket.hostSends({ id: a.id, javob: 'a' });
    await expect(birinchi).resolves.toBe('a');
    await expect(ikkinchi).resolves.toBe('b');
  });

  it('rejects with the host value unchanged and answers null for a command that returns nothing', async () => {
    const rad = ulanish.call('loyiha_saqla', { papka: '/x', malumot: {} });
    const bosh = ulanish.call('flow_och', {});
    const socket = await openedSocket();
    socket.hostSends({ id: 1, xato: 'Bu papkada loyiha topilmadi.' });
    socket.hostSends({ id: 2, javob: null });
    await expect(rad).rejects.toBe('Bu papkada loyiha topilmadi.');
    await expect(bosh).resolves.toBeNull();
  });

  it('sends an upload as one binary frame: length, JSON head with the headers, then the body', async () => {
    const butun = new Uint8Array([9, 9, 1, 2, 3, 9]);
    const javob = ulanish.upload('eksport_yoz', butun.subarray(2, 5), { pozitsiya: '0' });
    const socket = await openedSocket();
    const kadr = socket.sent[0] as Uint8Array;
    expect(kadr).toBeInstanceOf(Uint8Array);
    expect(readUpload(kadr)).toEqual({
      bosh: { id: 1, buyruq: 'eksport_yoz', sarlavhalar: { pozitsiya: '0' } },
      tana: [1, 2, 3],
    });
    socket.hostSends({ id: 1, javob: null });
    await expect(javob).resolves.toBeNull();
  });

  it('resolves a raw-byte answer with exactly those bytes as an ArrayBuffer', async () => {
    const javob = ulanish.call('srt_oqi', { yol: '/a.srt' });
    const socket = await openedSocket();
    socket.hostSendsBytes(1, new Uint8Array([0xef, 0xbb, 0xbf, 0x31]));
    const baytlar = await javob;
    expect(baytlar).toBeInstanceOf(ArrayBuffer);
    expect([...new Uint8Array(baytlar as ArrayBuffer)]).toEqual([0xef, 0xbb, 0xbf, 0x31]);
  });

  it('ignores frames it cannot read and answers for calls it does not know', async () => {
    const javob = ulanish.call('versiya', {});
    const socket = await openedSocket();
    socket.onmessage?.({ data: 'not json' });
    socket.onmessage?.({ data: new ArrayBuffer(2) });
    socket.hostSends({ id: 99, javob: 'begona' });
    socket.hostSends({ id: 1, javob: '0.10.3' });
    await expect(javob).resolves.toBe('0.10.3');
  });
});

describe('progress channels', () => {
  it('travel as {"__kanal": n} and deliver every message, in order, before the answer', async () => {
    const xabarlar: unknown[] = [];
    const tartib: string[] = [];
    const kanal = new Channel<unknown>((x) => {
      xabarlar.push(x);
      tartib.push('xabar');
    });
    const javob = ulanish.call('paket_yoz', { chiqish: '/a.lumpak', kanal }).then((j) => {
      tartib.push('javob');
      return j;
    });
    const socket = await openedSocket();
    expect(socket.calls[0].args.kanal).toEqual({ __kanal: kanal.id });
    socket.hostSends({ kanal: kanal.id, xabar: { yozildi: 8, jami: 16 } });
    socket.hostSends({ kanal: kanal.id, xabar: { yozildi: 16, jami: 16 } });
    socket.hostSends({ id: 1, javob: { yol: '/a.lumpak', hajm: 16, soni: 2 } });
    await javob;
    expect(xabarlar).toEqual([{ yozildi: 8, jami: 16 }, { yozildi: 16, jami: 16 }]);
    expect(tartib).toEqual(['xabar', 'xabar', 'javob']);
  });

  it('keep delivering after a handler throws, and stop once the call is answered', async () => {
    const xabarlar: unknown[] = [];
    const xatoJurnal = vi.spyOn(console, 'error').mockImplementation(() => {});
    const kanal = new Channel<number>((x) => {
      xabarlar.push(x);
      if (x === 1) throw new Error('ekran yopildi');
    });
    const javob = ulanish.call('ai_yoz', { papka: '/p', sorov: {}, kanal });
    const socket = await openedSocket();
    socket.hostSends({ kanal: kanal.id, xabar: 1 });
    socket.hostSends({ kanal: kanal.id, xabar: 2 });
    socket.hostSends({ id: 1, xato: 'bekor' });
    socket.hostSends({ kanal: kanal.id, xabar: 3 });
    await expect(javob).rejects.toBe('bekor');
    expect(xabarlar).toEqual([1, 2]);
    expect(xatoJurnal).toHaveBeenCalledOnce();
  });
});

describe('host events', () => {
  it('subscribe once per name, reach every listener, and end with olay:bekor when the last one leaves', async () => {
    const birinchi: unknown[] = [];
    const ikkinchi: unknown[] = [];
    const obuna1 = ulanish.listen('kalit-otdi', (yuk) => birinchi.push(yuk));
    const socket = await openedSocket();
    expect(socket.lastCall('olay:tingla').args).toEqual({ olay: 'kalit-otdi' });
    const obuna2 = ulanish.listen('kalit-otdi', (yuk) => ikkinchi.push(yuk));
    socket.hostSends({ id: socket.lastCall('olay:tingla').id, javob: 41 });
    const [bekor1, bekor2] = await Promise.all([obuna1, obuna2]);
    expect(socket.calls.filter((c) => c.buyruq === 'olay:tingla')).toHaveLength(1);

    socket.hostSends({ olay: 'kalit-otdi', yuk: 2 });
    socket.hostSends({ olay: 'ai-sarf' });
    expect(birinchi).toEqual([2]);
    expect(ikkinchi).toEqual([2]);

    bekor1();
    bekor1();
    socket.hostSends({ olay: 'kalit-otdi', yuk: 3 });
    expect(birinchi).toEqual([2]);
    expect(ikkinchi).toEqual([2, 3]);
    await settle();
    expect(socket.calls.some((c) => c.buyruq === 'olay:bekor')).toBe(false);

    bekor2();
    await settle();
    expect(socket.lastCall('olay:bekor').args).toEqual({ id: 41 });
  });

  it('reject the subscription when the host refuses it, and leave no listener behind', async () => {
    const yuklar: unknown[] = [];
    const obuna = ulanish.listen('oyna:tashlash', (yuk) => yuklar.push(yuk));
    const socket = await openedSocket();
    socket.hostSends({ id: 1, xato: 'Command olay:tingla not allowed by ACL' });
    await expect(obuna).rejects.toBe('Command olay:tingla not allowed by ACL');
    socket.hostSends({ olay: 'oyna:tashlash', yuk: {} });
    expect(yuklar).toEqual([]);
  });
});

describe('a dropped connection', () => {
  it('rejects every call in flight with a clear sentence and reconnects on the next call', async () => {
    const birinchi = ulanish.call('tts_yarat', { papka: '/p' });
    const ikkinchi = ulanish.call('paket_och', { yol: '/a.lumpak' });
    const eski = await openedSocket();
    eski.close();
    await expect(birinchi).rejects.toBe(connectionLost);
    await expect(ikkinchi).rejects.toBe(connectionLost);
    expect(connectionLost).toBe('Dastur bilan aloqa uzildi.');
    expect(FakeSocket.all).toHaveLength(1); // nothing listens: no new connection before a call

    const keyingi = ulanish.call('versiya', {});
    const yangi = await openedSocket();
    expect(yangi).not.toBe(eski);
    yangi.hostSends({ id: yangi.calls[0].id, javob: '0.10.3' });
    await expect(keyingi).resolves.toBe('0.10.3');
  });

  it('renews the event subscriptions on the new connection', async () => {
    const yuklar: unknown[] = [];
    const obuna = ulanish.listen('yordamchi-papka', (yuk) => yuklar.push(yuk));
    const eski = await openedSocket();
    eski.hostSends({ id: 1, javob: 7 });
    const bekor = await obuna;
    eski.close();

    const keyingi = ulanish.call('versiya', {});
    const yangi = await openedSocket();
    const tingla = yangi.lastCall('olay:tingla');
    expect(tingla.args).toEqual({ olay: 'yordamchi-papka' });
    yangi.hostSends({ id: tingla.id, javob: 8 });
    yangi.hostSends({ id: yangi.lastCall('versiya').id, javob: '0.10.3' });
    await keyingi;
    yangi.hostSends({ olay: 'yordamchi-papka', yuk: '/loyiha/ikki' });
    expect(yuklar).toEqual(['/loyiha/ikki']);

    bekor();
    await settle();
    expect(yangi.lastCall('olay:bekor').args).toEqual({ id: 8 });
  });

  it('with event subscriptions reconnects at once, renews them, and tells their listeners to read afresh', async () => {
    const yuklar: unknown[] = [];
    let yangilandi = 0;
    const obuna = ulanish.listen('hujjat-yozildi', (yuk) => yuklar.push(yuk), () => (yangilandi += 1));
    const eski = await openedSocket();
    eski.hostSends({ id: eski.lastCall('olay:tingla').id, javob: 7 });
    await obuna;
    eski.close(); // the host dropped a page that fell behind

    const yangi = await openedSocket();
    expect(yangi).not.toBe(eski);
    const tingla = yangi.lastCall('olay:tingla');
    expect(tingla.args).toEqual({ olay: 'hujjat-yozildi' });
    expect(yangilandi).toBe(0);
    yangi.hostSends({ id: tingla.id, javob: 8 });
    await settle();
    expect(yangilandi).toBe(1);
    yangi.hostSends({ olay: 'hujjat-yozildi', yuk: { yol: '/p/loyiha.json', versiya: 'b' } });
    expect(yuklar).toEqual([{ yol: '/p/loyiha.json', versiya: 'b' }]);
  });

  it('with event subscriptions that cannot reconnect tries once, and again on the next call', async () => {
    const obuna = ulanish.listen('hujjat-yozildi', () => {});
    const eski = await openedSocket();
    eski.hostSends({ id: 1, javob: 7 });
    await obuna;
    eski.close();
    await settle();
    FakeSocket.last.close(); // the host is gone
    await settle();
    expect(FakeSocket.all).toHaveLength(2);

    const keyingi = ulanish.call('versiya', {});
    const yangi = await openedSocket();
    expect(FakeSocket.all).toHaveLength(3);
    yangi.hostSends({ id: yangi.lastCall('versiya').id, javob: '0.10.3' });
    await expect(keyingi).resolves.toBe('0.10.3');
  });

  it('that never opened rejects its calls, and the next call tries again', async () => {
    const birinchi = ulanish.call('versiya', {});
    await settle();
    FakeSocket.last.close();
    await expect(birinchi).rejects.toBe(connectionFailed);

    const ikkinchi = ulanish.call('versiya', {});
    const socket = await openedSocket();
    expect(FakeSocket.all).toHaveLength(2);
    socket.hostSends({ id: socket.calls[0].id, javob: '0.10.3' });
    await expect(ikkinchi).resolves.toBe('0.10.3');
  });
});
