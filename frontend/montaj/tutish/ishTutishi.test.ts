import { beforeEach, describe, expect, it, vi } from 'vitest';

const host = vi.hoisted(() => ({
  shell: true,
  tut: vi.fn(),
  qoy: vi.fn(),
}));
vi.mock('../../kopruk/buyruqlar/asos', () => ({ isDesktopShell: () => host.shell }));
vi.mock('../../kopruk/buyruqlar/tutish', () => ({ invokeMontajTut: host.tut, invokeMontajQoy: host.qoy }));

import { newHolderId, ProjectHeldError, withProjectHold } from './ishTutishi';

const band = "Loyiha montaj muharririda tahrirlanmoqda: muharrirni yoping, so'ng qayta urinib ko'ring.";

beforeEach(() => {
  host.shell = true;
  host.tut.mockReset().mockResolvedValue({ tutdi: true, kalit: '1-2' });
  host.qoy.mockReset().mockResolvedValue(null);
});

describe('withProjectHold', () => {
  it('holds as a run for the whole run and lets go with the same id after it', async () => {
    const order: string[] = [];
    host.tut.mockImplementation(async () => (order.push('tut'), { tutdi: true, kalit: '1-2' }));
    host.qoy.mockImplementation(async () => (order.push('qoy'), null));
    expect(await withProjectHold('/p', async () => (order.push('run'), 42))).toBe(42);
    expect(order).toEqual(['tut', 'run', 'qoy']);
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
    ['an editor of this program', { tutdi: false, kalit: '1-2', egasi: 'oyna', tur: 'muharrir' }],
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

it('makes holder ids of the format the host takes, a new one each time', () => {
  const ids = Array.from({ length: 50 }, newHolderId);
  for (const id of ids) expect(id).toMatch(/^[A-Za-z0-9_-]{8,64}$/);
  expect(new Set(ids).size).toBe(ids.length);
});
