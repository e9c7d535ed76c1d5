import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { TutishJavobi, TutishOlayi } from '../kopruk/buyruqlar/tutish';

const host = vi.hoisted(() => ({
  shell: true,
  tut: vi.fn(),
  qoy: vi.fn(),
  listen: vi.fn(),
  stored: null as unknown,
  order: [] as string[],
}));
vi.mock('../kopruk/buyruqlar/asos', () => ({ isDesktopShell: () => host.shell }));
vi.mock('../kopruk/buyruqlar/tutish', () => ({ invokeMontajTut: host.tut, invokeMontajQoy: host.qoy, tutishOlayi: 'montaj-tutish' }));
vi.mock('../kopruk/kopruk', () => ({ listenEvent: host.listen }));
// The stored project: a change is laid onto it as it is, and written when it changed.
vi.mock('./yozuv', () => ({
  changeProject: async (papka: string, f: (now: unknown) => unknown) => {
    const oldin = host.stored;
    const loyiha = f(oldin);
    if (loyiha !== oldin) {
      host.order.push('yoz');
      host.stored = loyiha;
    }
    return { papka, oldin, loyiha, versiya: 'v' };
  },
}));

import { changeProjectHeld, newHolderId, ProjectHeldError, RunHold, withProjectHold, type RunHoldBridge } from './ishTutishi';
import { doc, rasm } from './namuna';

const band = "Loyiha montaj muharririda tahrirlanmoqda: muharrirni yoping, so'ng qayta urinib ko'ring.";
const tutdi: TutishJavobi = { tutdi: true, kalit: '1-2' };
const muharrirda: TutishJavobi = { tutdi: false, kalit: '1-2', egasi: 'oyna', tur: 'muharrir' };

beforeEach(() => {
  host.shell = true;
  host.order = [];
  host.tut.mockReset().mockImplementation(async () => (host.order.push('tut'), tutdi));
  host.qoy.mockReset().mockImplementation(async () => (host.order.push('qoy'), null));
  host.listen.mockReset().mockResolvedValue(() => {});
});

describe('withProjectHold', () => {
  it('holds as a run for the whole run and lets go with the same id after it', async () => {
    expect(await withProjectHold('/p', async () => (host.order.push('run'), 42))).toBe(42);
    expect(host.order).toEqual(['tut', 'run', 'qoy']);
    const [papka, id, tur] = host.tut.mock.calls[0] as [string, string, string];
    expect([papka, tur]).toEqual(['/p', 'ish']);
    expect(host.qoy).toHaveBeenCalledWith('/p', id);
  });

  it('lets go when the run fails, and the run failure is what the caller sees', async () => {
    await expect(withProjectHold('/p', () => Promise.reject(new Error('yiqildi')))).rejects.toThrow('yiqildi');
    expect(host.qoy).toHaveBeenCalledTimes(1);
    host.qoy.mockRejectedValue(new Error('uzildi'));
    expect(await withProjectHold('/p', async () => 'ok')).toBe('ok');
  });

  it.each([
    ['an editor of this program', muharrirda],
    ['another run', { tutdi: false, kalit: '1-2', egasi: 'oyna', tur: 'ish' }],
    ['another copy', { tutdi: false, kalit: '1-2', egasi: 'nusxa', tur: null }],
  ])('does not start while %s holds the project, and says so in the fixed line', async (_nom, javob) => {
    host.tut.mockResolvedValue(javob);
    const run = vi.fn(async () => 1);
    const x = await withProjectHold('/p', run).catch((e: unknown) => e);
    expect(x).toBeInstanceOf(ProjectHeldError);
    expect((x as Error).message).toBe(band);
    expect(run).not.toHaveBeenCalled();
    expect(host.qoy).not.toHaveBeenCalled();
  });

  it('runs without a hold outside the program window', async () => {
    host.shell = false;
    expect(await withProjectHold('/p', async () => 'ok')).toBe('ok');
    expect(host.tut).not.toHaveBeenCalled();
  });
});

/** A bridge whose events and reconnects the test sends. */
function fakeBridge() {
  const b = {
    tut: vi.fn(async (_id: string): Promise<TutishJavobi> => tutdi),
    qoy: vi.fn(async () => null),
    olay: null as ((e: TutishOlayi) => void) | null,
    yangilandi: null as (() => void) | null,
    tinglayapti: false,
    tingla: async (olay: (e: TutishOlayi) => void, yangilandi: () => void) => {
      b.olay = olay;
      b.yangilandi = yangilandi;
      b.tinglayapti = true;
      return () => void (b.tinglayapti = false);
    },
  };
  return b satisfies RunHoldBridge;
}
const settle = async () => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
};

describe('a run hold', () => {
  it('is taken once for every step of the run, and let go once at its end', async () => {
    const b = fakeBridge();
    const h = new RunHold(b);
    await Promise.all([h.ol(), h.ol()]);
    await h.ol();
    expect(b.tut).toHaveBeenCalledTimes(1);
    expect(h.tutadi).toBe(true);
    await h.qoy();
    await h.qoy();
    expect(b.qoy).toHaveBeenCalledTimes(1);
    expect(b.qoy).toHaveBeenCalledWith(h.tutuvchi);
    expect(b.tinglayapti).toBe(false);
  });

  it('is asked for again with its own id over a new connection, and stays while that answers yes', async () => {
    const b = fakeBridge();
    const h = new RunHold(b);
    await h.ol();
    b.yangilandi!();
    await settle();
    expect(b.tut.mock.calls.map(([id]) => id)).toEqual([h.tutuvchi, h.tutuvchi]);
    expect(h.tutadi).toBe(true);
    expect(h.signal.aborted).toBe(false);
  });

  it.each([
    ['the re-take over a new connection is refused', (b: ReturnType<typeof fakeBridge>) => {
      b.tut.mockResolvedValue(muharrirda);
      b.yangilandi!();
    }],
    ['another holder takes the project', (b: ReturnType<typeof fakeBridge>) => b.olay!({ kalit: '1-2', tutuvchi: 'mboshqa12', tur: 'muharrir' })],
    ['the host let it go and another had it first', (b: ReturnType<typeof fakeBridge>) => {
      b.tut.mockResolvedValue(muharrirda);
      b.olay!({ kalit: '1-2', tutuvchi: null, tur: null });
    }],
  ])('is lost, and the run told, when %s', async (_nom, hodisa) => {
    const b = fakeBridge();
    const h = new RunHold(b);
    await h.ol();
    hodisa(b);
    await settle();
    expect(h.signal.aborted).toBe(true);
    expect(h.tutadi).toBe(false);
    expect(b.tinglayapti).toBe(false);
  });

  it('ignores the events of other projects and its own', async () => {
    const b = fakeBridge();
    const h = new RunHold(b);
    await h.ol();
    b.olay!({ kalit: '9-9', tutuvchi: 'mboshqa12', tur: 'muharrir' });
    b.olay!({ kalit: '1-2', tutuvchi: h.tutuvchi, tur: 'ish' });
    await settle();
    expect(h.signal.aborted).toBe(false);
    // Let go by the host while free: taken again.
    b.olay!({ kalit: '1-2', tutuvchi: null, tur: null });
    await settle();
    expect(b.tut).toHaveBeenCalledTimes(2);
    expect(h.tutadi).toBe(true);
  });

  it('is refused while another holds the project, and then listens to nothing', async () => {
    const b = fakeBridge();
    b.tut.mockResolvedValue(muharrirda);
    const h = new RunHold(b);
    await expect(h.ol()).rejects.toBeInstanceOf(ProjectHeldError);
    expect(h.tutadi).toBe(false);
    expect(b.tinglayapti).toBe(false);
  });
});

describe('a change of the project made outside the editor', () => {
  const bosh = doc({ kliplar: [rasm('k1', 0, 5000)] });
  const klipQosh = (l: typeof bosh) => ({ ...l, kliplar: [...l.kliplar, rasm('k2', 5000, 3000)], keyingiId: l.keyingiId + 1 });

  it('is written without the hold when it leaves the timeline alone', async () => {
    host.stored = bosh;
    const w = await changeProjectHeld('/p', (l) => ({ ...l, skript: 'Yangi skript.' }));
    expect(host.order).toEqual(['yoz']);
    expect(w.taymlaynsiz).toBe(false);
  });

  it('that adds clips is written while holding the project as a run', async () => {
    host.stored = bosh;
    const w = await changeProjectHeld('/p', klipQosh);
    expect(host.order).toEqual(['tut', 'yoz', 'qoy']);
    expect(w.loyiha.kliplar).toHaveLength(2);
    expect(host.tut.mock.calls[0]?.[2]).toBe('ish');
  });

  it('is refused while an editor holds the project, or laid without its clips when that may be', async () => {
    host.stored = bosh;
    host.tut.mockResolvedValue(muharrirda);
    const bilan = (l: typeof bosh) => ({ ...klipQosh(l), skript: 'Yangi skript.' });
    await expect(changeProjectHeld('/p', bilan)).rejects.toBeInstanceOf(ProjectHeldError);
    expect(host.stored).toBe(bosh);
    const w = await changeProjectHeld('/p', bilan, true);
    expect(w.taymlaynsiz).toBe(true);
    expect(w.loyiha.skript).toBe('Yangi skript.');
    expect(w.loyiha.kliplar).toBe(bosh.kliplar);
    expect(w.loyiha.keyingiId).toBe(bosh.keyingiId);
  });
});

it('makes holder ids of the format the host takes, a new one each time', () => {
  const ids = Array.from({ length: 50 }, newHolderId);
  for (const id of ids) expect(id).toMatch(/^[A-Za-z0-9_-]{8,64}$/);
  expect(new Set(ids).size).toBe(ids.length);
});
