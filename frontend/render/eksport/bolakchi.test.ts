import { afterEach, describe, expect, test, vi } from 'vitest';
import { heartbeatMs, listenForHelpers, serveAsHelper, silenceMs, withOwnToken, type Channel, type OpenChannel } from './bolakchi';
import type { ExportSettings } from './turlar';
import { helperEncoder, type HelperEvent, type HelperMessage } from './yordamchi';

/**
 * Broadcast channels of one origin in memory, as the engine has them: a message reaches every
 * other open channel of its name, never the sender, a copy each, later.
 */
function channels() {
  const ochiq = new Map<string, Set<Channel>>();
  const yuborilgan: { nom: string; x: unknown }[] = [];
  const ochish: OpenChannel = (nom) => {
    const k: Channel = {
      onmessage: null,
      postMessage(x) {
        yuborilgan.push({ nom, x });
        for (const boshqa of ochiq.get(nom) ?? []) {
          if (boshqa !== k) queueMicrotask(() => boshqa.onmessage?.({ data: structuredClone(x) } as MessageEvent));
        }
      },
      close: () => void ochiq.get(nom)?.delete(k),
    };
    ochiq.set(nom, (ochiq.get(nom) ?? new Set()).add(k));
    return k;
  };
  const ochiqlar = () => [...ochiq.values()].reduce((n, s) => n + s.size, 0);
  return { ochish, yuborilgan, ochiqlar };
}

const opening = (sozlama: ExportSettings) =>
  ({ tur: 'yordamchi', sozlama, config: { codec: 'avc1.640028', width: 1920, height: 1080 }, kadrYoli: 'kanvas', rasmByudjeti: 64 }) as const;

const sozlama: ExportSettings = { eni: 1920, boyi: 1080, fps: 30, jamiMs: 8000, kodlash: 'cpu', reja: [], ovoz: [], suv: null, sinovXato: null };

/** A helper page whose helper answers each run with its own name, so a mixed-up route shows. */
function helperPage(ch: ReturnType<typeof channels>, kanal: string, hid: string) {
  const olgan: HelperMessage[] = [];
  let yopildi = 0;
  serveAsHelper(
    kanal,
    hid,
    ch.ochish,
    (post) => (x) => {
      olgan.push(x);
      if (x.tur === 'bolak') {
        const data = new Uint8Array([x.dan, x.gacha]);
        post({ tur: 'bolak', id: x.id, bolak: { paketlar: [{ data, timestamp: x.dan, duration: 1, kalit: true }], decoderConfig: null, oqilmadi: [hid] } } satisfies HelperEvent);
      }
    },
    () => yopildi++,
  );
  return { olgan, yopildi: () => yopildi };
}

afterEach(() => {
  vi.useRealTimers();
});

describe('helpers in pages of their own', () => {
  test('each run goes to the helper it was given to and comes back from it alone; stopping closes every channel', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'setInterval', 'Date'] });
    const ch = channels();
    const tinglovchi = listenForHelpers('eksport-abc', ch.ochish);
    const a = helperPage(ch, 'eksport-abc', 'ya');
    const b = helperPage(ch, 'eksport-abc', 'yb');
    const workers = await tinglovchi.kut(2, 15_000);
    expect(workers).toHaveLength(2);
    const [ea, eb] = workers.map((w) => helperEncoder(w, opening(sozlama)));
    const [ra, rb] = await Promise.all([ea.kodla(0, 60), eb.kodla(60, 120)]);
    expect(ra.oqilmadi).toEqual(['ya']);
    expect(rb.oqilmadi).toEqual(['yb']);
    expect(Array.from(rb.paketlar[0].data)).toEqual([60, 120]);
    expect(a.olgan.map((x) => x.tur)).toEqual(['yordamchi', 'bolak']);
    expect(b.olgan.map((x) => x.tur)).toEqual(['yordamchi', 'bolak']);
    // No page's pictures go past another page: each answer is posted on its own outbox only.
    const javoblar = ch.yuborilgan.filter((y) => (y.x as { tur: string }).tur === 'xabar' && 'bolak' in (y.x as { x: object }).x);
    expect(javoblar.map((y) => y.nom)).toEqual(['eksport-abc/ya/c', 'eksport-abc/yb/c']);

    ea.yop();
    eb.yop();
    tinglovchi.yop();
    await vi.advanceTimersByTimeAsync(0);
    expect([a.yopildi(), b.yopildi()]).toEqual([1, 1]);
    expect(ch.ochiqlar()).toBe(0);
  });

  test('the export starts once enough helpers have come; later ones join up to the number opened, one announced twice counts once', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'setInterval', 'Date'] });
    const ch = channels();
    const tinglovchi = listenForHelpers('eksport-abc', ch.ochish);
    helperPage(ch, 'eksport-abc', 'ya');
    ch.ochish('eksport-abc').postMessage({ tur: 'tayyor', hid: 'ya' });
    let kelgan: unknown[] | null = null;
    void tinglovchi.kut(2, 15_000).then((k) => (kelgan = k));
    await vi.advanceTimersByTimeAsync(14_000);
    expect(kelgan).toBeNull();
    helperPage(ch, 'eksport-abc', 'yb');
    await vi.advanceTimersByTimeAsync(0);
    expect(kelgan).toHaveLength(2);

    const keyin: unknown[] = [];
    tinglovchi.keyingilar(3, (w) => keyin.push(w));
    const c = helperPage(ch, 'eksport-abc', 'yc');
    helperPage(ch, 'eksport-abc', 'yd');
    await vi.advanceTimersByTimeAsync(0);
    expect(keyin).toHaveLength(1);
    expect(c.olgan).toEqual([]);
    tinglovchi.yop();
  });

  test('without enough helpers by the deadline, those that came are given back', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'setInterval', 'Date'] });
    const ch = channels();
    const tinglovchi = listenForHelpers('eksport-abc', ch.ochish);
    helperPage(ch, 'eksport-abc', 'ya');
    const kelgan = tinglovchi.kut(2, 15_000);
    await vi.advanceTimersByTimeAsync(15_000);
    expect(await kelgan).toHaveLength(1);
  });

  test('a helper page that falls silent fails the run it holds, as a helper worker that stopped does', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'setInterval', 'Date'] });
    const ch = channels();
    const tinglovchi = listenForHelpers('eksport-abc', ch.ochish);
    // A page that announces itself, takes the run and then says nothing (its process ended).
    const kirish = ch.ochish('eksport-abc/yz/k');
    kirish.onmessage = () => undefined;
    ch.ochish('eksport-abc').postMessage({ tur: 'tayyor', hid: 'yz' });
    const [w] = await tinglovchi.kut(1, 15_000);
    const run = helperEncoder(w, opening(sozlama)).kodla(0, 60);
    const natija = run.then(
      () => 'tugadi',
      (e: Error & { kadr?: number }) => `${e.message} @${e.kadr}`,
    );
    await vi.advanceTimersByTimeAsync(silenceMs - heartbeatMs);
    let holat = 'kutmoqda';
    void natija.then((x) => (holat = x));
    await vi.advanceTimersByTimeAsync(0);
    expect(holat).toBe('kutmoqda');
    await vi.advanceTimersByTimeAsync(2 * heartbeatMs);
    expect(await natija).toBe("eksport yordamchisi to'xtadi @0");
  });

  test("a busy helper's heartbeat keeps it alive past the silence limit", async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'setInterval', 'Date'] });
    const ch = channels();
    const tinglovchi = listenForHelpers('eksport-abc', ch.ochish);
    // A helper that never answers its run but whose page lives on.
    serveAsHelper('eksport-abc', 'yb', ch.ochish, () => () => undefined, () => undefined);
    const [w] = await tinglovchi.kut(1, 15_000);
    let xato = '';
    void helperEncoder(w, opening(sozlama))
      .kodla(0, 60)
      .catch((e: Error) => (xato = e.message));
    await vi.advanceTimersByTimeAsync(3 * silenceMs);
    expect(xato).toBe('');
  });
});

describe('withOwnToken', () => {
  const origin = 'http://127.0.0.1:4100';
  const boshqa = 'a'.repeat(64);
  const ozi = 'b'.repeat(64);
  test.each([
    [`${origin}/${boshqa}/fayl/home/u/Loyiha/rasm/S001.png`, `${origin}/${ozi}/fayl/home/u/Loyiha/rasm/S001.png`],
    [`${origin}/${boshqa}/fayl/home/u/a%20b/%23.png`, `${origin}/${ozi}/fayl/home/u/a%20b/%23.png`],
    [`http://127.0.0.1:9999/${boshqa}/fayl/x.png`, `http://127.0.0.1:9999/${boshqa}/fayl/x.png`],
    [`${origin}/${boshqa}/assets/x.png`, `${origin}/${boshqa}/assets/x.png`],
    ['blob:http://127.0.0.1:4100/1234', 'blob:http://127.0.0.1:4100/1234'],
  ])('%s is read as %s', (url, kutilgan) => {
    const layer = { id: 'k1', turi: 'rasm', url } as ExportSettings['reja'][number];
    const s = withOwnToken({ ...sozlama, reja: [layer, { ...layer, id: 'k2', turi: 'matn', url: null }], suv: { tur: 'logo', logoUrl: url } as ExportSettings['suv'] }, origin, ozi);
    expect(s.reja.map((q) => q.url)).toEqual([kutilgan, null]);
    expect(s.suv?.logoUrl).toBe(kutilgan);
  });
});
