import { describe, expect, test, vi } from 'vitest';
import type { ExportClosed, ExportProgressEvent, ExportSettings, ExportWorkerEvent, ExportWorkerMessage } from './turlar';
import { ExportCancelled, NoEncoderError, holdScreenAwake, runExport, runExportBenchmark, type ExportWorker, type RunnerDeps } from './runExport';

const sozlama: Omit<ExportSettings, 'sinovXato'> = { eni: 1280, boyi: 720, fps: 30, jamiMs: 1000, kodlash: 'cpu', reja: [], ovoz: [], suv: null };

class FakeWorker implements ExportWorker {
  posted: ExportWorkerMessage[] = [];
  terminated = false;
  onmessage: ((hodisa: MessageEvent<ExportWorkerEvent>) => void) | null = null;
  onerror: ((hodisa: ErrorEvent) => void) | null = null;
  postMessage(x: ExportWorkerMessage) {
    this.posted.push(x);
  }
  terminate() {
    this.terminated = true;
  }
  say(x: ExportWorkerEvent) {
    this.onmessage?.({ data: x } as MessageEvent<ExportWorkerEvent>);
  }
  answers() {
    return this.posted.filter((m) => m.tur === 'javob').map((m) => (m as { id: number }).id);
  }
}

interface Call {
  nom: string;
  args?: unknown;
  headers?: Record<string, string>;
  resolve: (v?: unknown) => void;
  reject: (e: unknown) => void;
}

/** Commands that stay pending until the test settles them, so the order of calls can be seen. */
function harness() {
  const ishchi = new FakeWorker();
  const calls: Call[] = [];
  let uygoq = 0;
  let qoyildi = 0;
  const soat = { ms: 0 };
  // Each sink call is recorded under the command it stands for.
  const call = (nom: string, args?: unknown, headers?: Record<string, string>) =>
    new Promise<unknown>((resolve, reject) => {
      calls.push({ nom, args, headers, resolve, reject });
    });
  const deps: RunnerDeps = {
    ishchi: () => ishchi,
    fayl: {
      och: (yol) => call('eksport_och', { yol }),
      yoz: (pozitsiya, baytlar) => call('eksport_yoz', baytlar, { pozitsiya: String(pozitsiya) }),
      yop: () => call('eksport_yop') as Promise<ExportClosed>,
      bekor: () => call('eksport_bekor'),
    },
    uygoq: () => {
      uygoq++;
      return () => qoyildi++;
    },
    hozir: () => soat.ms,
  };
  const events: ExportProgressEvent[] = [];
  const flush = () => new Promise((r) => setTimeout(r, 0));
  return { ishchi, calls, deps, events, flush, soat, wake: () => ({ uygoq, qoyildi }) };
}

const chunk = (id: number, pozitsiya: number): ExportWorkerEvent => ({ tur: 'yoz', malumot: new Uint8Array([id, 1, 2]), pozitsiya, id });

describe('runExport', () => {
  test('the worker starts only after the target is open, and each chunk is written and acknowledged before the next', async () => {
    const h = harness();
    const natija = runExport('/v/Video.mp4', sozlama, (x) => h.events.push(x), undefined, h.deps);
    await h.flush();
    expect(h.calls.map((c) => [c.nom, c.args])).toEqual([['eksport_och', { yol: '/v/Video.mp4' }]]);
    expect(h.ishchi.posted).toEqual([]);
    h.calls[0].resolve(null);
    await h.flush();
    expect(h.ishchi.posted).toEqual([{ tur: 'boshla', sozlama: { ...sozlama, sinovXato: null } }]);

    h.ishchi.say(chunk(0, 0));
    h.ishchi.say(chunk(1, 16 * 1024 * 1024));
    await h.flush();
    expect(h.calls.slice(1).map((c) => c.nom)).toEqual(['eksport_yoz']);
    expect(h.calls[1].headers).toEqual({ pozitsiya: '0' });
    expect(h.ishchi.answers()).toEqual([]);

    h.calls[1].resolve(null);
    await h.flush();
    expect(h.ishchi.answers()).toEqual([0]);
    expect(h.calls.slice(1).map((c) => [c.nom, c.headers])).toEqual([
      ['eksport_yoz', { pozitsiya: '0' }],
      ['eksport_yoz', { pozitsiya: '16777216' }],
    ]);
    expect(h.calls[2].args).toEqual(new Uint8Array([1, 1, 2]));

    // The muxer goes back to the start of the file to finish its header.
    h.calls[2].resolve(null);
    await h.flush();
    h.ishchi.say(chunk(2, 28));
    await h.flush();
    h.calls[3].resolve(null);
    await h.flush();
    expect(h.calls[3].headers).toEqual({ pozitsiya: '28' });
    expect(h.ishchi.answers()).toEqual([0, 1, 2]);

    h.ishchi.say({ tur: 'jarayon', kadr: 30, jami: 30 });
    h.ishchi.say({ tur: 'tugadi', yol: 'cpu', kodek: 'avc1.640028', oqilmadi: ['k3'] });
    await h.flush();
    expect(h.calls[4].nom).toBe('eksport_yop');
    h.soat.ms = 4200;
    h.calls[4].resolve({ fayl: '/v/Video.mp4', baytlar: 1234 });
    await expect(natija).resolves.toEqual({ fayl: '/v/Video.mp4', baytlar: 1234, yol: 'cpu', kodek: 'avc1.640028', oqilmadi: ['k3'], sarfMs: 4200 });
    expect(h.events).toEqual([{ tur: 'jarayon', kadr: 30, jami: 30 }]);
    expect(h.ishchi.terminated).toBe(true);
    expect(h.wake()).toEqual({ uygoq: 1, qoyildi: 1 });
    expect(h.calls.some((c) => c.nom === 'eksport_bekor')).toBe(false);
  });

  test('a failed path reopens the same target before the worker starts the next one', async () => {
    const h = harness();
    void runExport('/v/a.mp4', sozlama, (x) => h.events.push(x), undefined, h.deps);
    await h.flush();
    h.calls[0].resolve(null);
    await h.flush();
    h.ishchi.say({ tur: 'qayta', yol: 'karta', sabab: 'Encoder creation error. (kadr 1/30)', id: 3 });
    await h.flush();
    expect(h.events).toEqual([{ tur: 'almashdi', yol: 'karta', sabab: 'Encoder creation error. (kadr 1/30)' }]);
    expect(h.calls.map((c) => [c.nom, c.args])).toEqual([
      ['eksport_och', { yol: '/v/a.mp4' }],
      ['eksport_och', { yol: '/v/a.mp4' }],
    ]);
    expect(h.ishchi.answers()).toEqual([]);
    h.calls[1].resolve(null);
    await h.flush();
    expect(h.ishchi.answers()).toEqual([3]);
  });

  test('a stop waits for the file command on its way, then deletes the working file and reports the cancel', async () => {
    const h = harness();
    const toxtat = new AbortController();
    const natija = runExport('/v/a.mp4', sozlama, () => undefined, toxtat.signal, h.deps);
    await h.flush();
    h.calls[0].resolve(null);
    await h.flush();
    h.ishchi.say(chunk(0, 0));
    await h.flush();
    toxtat.abort();
    await h.flush();
    expect(h.ishchi.terminated).toBe(true);
    expect(h.wake().qoyildi).toBe(1);
    expect(h.calls.map((c) => c.nom)).toEqual(['eksport_och', 'eksport_yoz']);
    h.calls[1].resolve(null);
    await h.flush();
    expect(h.calls.map((c) => c.nom)).toEqual(['eksport_och', 'eksport_yoz', 'eksport_bekor']);
    expect(h.ishchi.answers()).toEqual([]);
    h.calls[2].reject('eksport holati buzildi');
    await expect(natija).rejects.toBeInstanceOf(ExportCancelled);
  });

  test.each([
    ['no encoder', { tur: 'xato', kod: 'yolYoq' } as ExportWorkerEvent, NoEncoderError, 'yolYoq'],
    ['a worker failure', { tur: 'xato', matn: "Logo o'qilmadi (dastur uning faylini bera olmadi). Qayta urinib ko'ring." } as ExportWorkerEvent, Error, "Logo o'qilmadi (dastur uning faylini bera olmadi). Qayta urinib ko'ring."],
  ])('%s fails the run and deletes the working file', async (_, xabar, tur, matn) => {
    const h = harness();
    const natija = runExport('/v/a.mp4', sozlama, () => undefined, undefined, h.deps);
    await h.flush();
    h.calls[0].resolve(null);
    await h.flush();
    h.ishchi.say(xabar);
    await h.flush();
    expect(h.calls.map((c) => c.nom)).toEqual(['eksport_och', 'eksport_bekor']);
    h.calls[1].resolve(null);
    await expect(natija).rejects.toSatisfy((e: Error) => e instanceof tur && e.message === matn);
  });

  test('a failed write fails the run with the sink sentence and acknowledges nothing', async () => {
    const h = harness();
    const natija = runExport('/v/a.mp4', sozlama, () => undefined, undefined, h.deps);
    await h.flush();
    h.calls[0].resolve(null);
    await h.flush();
    h.ishchi.say(chunk(0, 0));
    await h.flush();
    h.calls[1].reject("No space left on device");
    await h.flush();
    h.calls[2].resolve(null);
    await expect(natija).rejects.toBe('No space left on device');
    expect(h.calls.map((c) => c.nom)).toEqual(['eksport_och', 'eksport_yoz', 'eksport_bekor']);
    expect(h.ishchi.answers()).toEqual([]);
  });

  test('a target that cannot be opened fails before the worker is asked to start', async () => {
    const h = harness();
    const natija = runExport('/v/a.mov', sozlama, () => undefined, undefined, h.deps);
    await h.flush();
    h.calls[0].reject("fayl .mp4 bo'lishi kerak");
    await h.flush();
    h.calls[1].resolve(null);
    await expect(natija).rejects.toBe("fayl .mp4 bo'lishi kerak");
    expect(h.ishchi.posted).toEqual([]);
  });

  test('a stop after the worker finished no longer undoes the finished file', async () => {
    const h = harness();
    const toxtat = new AbortController();
    const natija = runExport('/v/a.mp4', sozlama, () => undefined, toxtat.signal, h.deps);
    await h.flush();
    h.calls[0].resolve(null);
    await h.flush();
    h.ishchi.say({ tur: 'tugadi', yol: 'cpu', kodek: 'avc1.640028', oqilmadi: [] });
    toxtat.abort();
    await h.flush();
    h.calls[1].resolve({ fayl: '/v/a.mp4', baytlar: 10 });
    await expect(natija).resolves.toMatchObject({ fayl: '/v/a.mp4' });
    expect(h.calls.map((c) => c.nom)).toEqual(['eksport_och', 'eksport_yop']);
  });
});

describe('runExportBenchmark', () => {
  const olchov = { karta: null, cpu: 95.5, kartaXato: "bu o'lchamni qo'llamaydi", cpuXato: null, chizishMs: 4 };

  test('answers the measurement and ends its worker', async () => {
    const ishchi = new FakeWorker();
    const natija = runExportBenchmark(sozlama, undefined, () => ishchi);
    expect(ishchi.posted).toEqual([{ tur: 'olchov', sozlama: { ...sozlama, sinovXato: null } }]);
    ishchi.say({ tur: 'olchov', ...olchov });
    await expect(natija).resolves.toEqual(olchov);
    expect(ishchi.terminated).toBe(true);
  });

  test.each([
    ['a failure with its sentence', (w: FakeWorker) => w.say({ tur: 'xato', matn: "Logo o'qilmadi (x)." }), new Error("Logo o'qilmadi (x).")],
    ['no encoder', (w: FakeWorker) => w.say({ tur: 'xato', kod: 'yolYoq' }), new NoEncoderError()],
    ['a worker error', (w: FakeWorker) => w.onerror?.({ message: 'x' } as ErrorEvent), new Error('x')],
    ['a worker error without a message', (w: FakeWorker) => w.onerror?.({ message: '' } as ErrorEvent), new Error("eksport ishchisi to'xtadi")],
  ])('%s ends the measurement with the error the export gives for it', async (_, buz, xato) => {
    const ishchi = new FakeWorker();
    const natija = runExportBenchmark(sozlama, undefined, () => ishchi);
    buz(ishchi);
    await expect(natija).rejects.toThrow(xato);
    await expect(natija).rejects.toBeInstanceOf(xato.constructor);
    expect(ishchi.terminated).toBe(true);

    const h = harness();
    const eksport = runExport('/v.mp4', sozlama, () => undefined, undefined, h.deps);
    await h.flush();
    h.calls[0].resolve(null);
    await h.flush();
    buz(h.ishchi);
    await h.flush();
    h.calls[1].resolve(null);
    await expect(eksport).rejects.toThrow(xato);
    await expect(eksport).rejects.toBeInstanceOf(xato.constructor);
  });

  test('a newer change aborts the running measurement', async () => {
    const ishchi = new FakeWorker();
    const c = new AbortController();
    const natija = runExportBenchmark(sozlama, c.signal, () => ishchi);
    c.abort();
    await expect(natija).resolves.toBeNull();
    expect(ishchi.terminated).toBe(true);
  });
});

describe('holdScreenAwake', () => {
  function page(holat: 'visible' | 'hidden') {
    const tinglovchilar = new Set<() => void>();
    const qulflar: { released: boolean; release: () => Promise<void> }[] = [];
    const kutish: ((q: (typeof qulflar)[number]) => void)[] = [];
    const doc = {
      visibilityState: holat as DocumentVisibilityState,
      addEventListener: (_: string, f: () => void) => tinglovchilar.add(f),
      removeEventListener: (_: string, f: () => void) => tinglovchilar.delete(f),
    };
    const nav = {
      wakeLock: {
        request: vi.fn(
          () =>
            new Promise<(typeof qulflar)[number]>((r) => {
              kutish.push(r);
            }),
        ),
      },
    };
    const grant = () => {
      const q = { released: false, release: async () => void (q.released = true) };
      qulflar.push(q);
      kutish.shift()!(q);
      return q;
    };
    const show = (h: DocumentVisibilityState) => {
      doc.visibilityState = h;
      tinglovchilar.forEach((f) => f());
    };
    return { doc: doc as never, nav, grant, show, tinglovchilar };
  }

  test('asks for the screen lock now and again each time the page shows, and releases it at the end', async () => {
    const p = page('visible');
    const qoy = holdScreenAwake(p.nav, p.doc);
    expect(p.nav.wakeLock.request).toHaveBeenCalledWith('screen');
    const birinchi = p.grant();
    await Promise.resolve();
    p.show('hidden');
    expect(p.nav.wakeLock.request).toHaveBeenCalledTimes(1);
    p.show('visible');
    expect(p.nav.wakeLock.request).toHaveBeenCalledTimes(2);
    const ikkinchi = p.grant();
    await Promise.resolve();
    qoy();
    await Promise.resolve();
    expect(ikkinchi.released).toBe(true);
    expect(birinchi.released).toBe(false);
    expect(p.tinglovchilar.size).toBe(0);
  });

  test('a lock granted after the release is let go at once; a hidden page asks for none', async () => {
    const p = page('visible');
    const qoy = holdScreenAwake(p.nav, p.doc);
    qoy();
    const kech = p.grant();
    await Promise.resolve();
    await Promise.resolve();
    expect(kech.released).toBe(true);

    const yashirin = page('hidden');
    holdScreenAwake(yashirin.nav, yashirin.doc)();
    expect(yashirin.nav.wakeLock.request).not.toHaveBeenCalled();
    expect(holdScreenAwake({}, yashirin.doc)).toBeTypeOf('function');
  });
});
