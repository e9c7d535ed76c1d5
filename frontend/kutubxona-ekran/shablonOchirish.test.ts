import { describe, expect, it, vi } from 'vitest';
import { type ChannelProfile, type VideoTemplate, normalizeChannel, normalizeTemplate } from '../kutubxona';
import { deleteTemplate } from './shablonOchirish';

const mine = normalizeTemplate({ id: 'o-mine', nom: 'Mine', systemPrompt: 'x' });
const other = normalizeTemplate({ id: 'o-other', nom: 'Other', systemPrompt: 'y' });
const channel = (id: string, nom: string, shablon: string) => normalizeChannel({ id, nom, shablon });

function io(read: () => Promise<{ kanallar: ReturnType<typeof channel>[]; yangiroq: boolean }>) {
  return { readChannels: vi.fn(read), writeChannels: vi.fn(async (_list: readonly ChannelProfile[]) => {}), writeTemplates: vi.fn(async (_list: readonly VideoTemplate[]) => {}) };
}

describe('deleting a user template', () => {
  it('moves the channels that use it to the fallback genre, writes them, then the templates', async () => {
    const fake = io(async () => ({ kanallar: [channel('k-1', 'Bir', 'o-mine'), channel('k-2', 'Ikki', 'tarixiy'), channel('k-3', 'Uch', 'o-mine')], yangiroq: false }));
    const order: string[] = [];
    fake.writeChannels.mockImplementation(async () => void order.push('kanallar'));
    fake.writeTemplates.mockImplementation(async () => void order.push('shablonlar'));
    const result = await deleteTemplate(fake, [mine, other], 'o-mine');
    expect(result).toEqual({ ok: true, shablonlar: [other], kanallar: ['Bir', 'Uch'] });
    expect(fake.writeChannels.mock.calls[0][0].map((c) => c.shablon)).toEqual(['psixologiya', 'tarixiy', 'psixologiya']);
    expect(order).toEqual(['kanallar', 'shablonlar']);
  });

  it('leaves the channels document alone when no channel uses the template', async () => {
    const fake = io(async () => ({ kanallar: [channel('k-2', 'Ikki', 'tarixiy')], yangiroq: false }));
    expect(await deleteTemplate(fake, [mine, other], 'o-mine')).toMatchObject({ ok: true, kanallar: [] });
    expect(fake.writeChannels).not.toHaveBeenCalled();
    expect(fake.writeTemplates).toHaveBeenCalledWith([other]);
  });

  it.each([
    ['an unreadable channels document', async () => Promise.reject('buzuq JSON'), { ok: false, kalit: 'kanallar.buzilgan', qiymatlar: { xato: 'buzuq JSON' } }],
    ['a channels document of a newer program', async () => ({ kanallar: [], yangiroq: true }), { ok: false, kalit: 'kanallar.yangiroq', qiymatlar: {} }],
  ])('refuses with %s and writes nothing', async (_name, read, expected) => {
    const fake = io(read as never);
    expect(await deleteTemplate(fake, [mine, other], 'o-mine')).toEqual(expected);
    expect(fake.writeChannels).not.toHaveBeenCalled();
    expect(fake.writeTemplates).not.toHaveBeenCalled();
  });

  it('a failed channels write stops before the templates are written', async () => {
    const fake = io(async () => ({ kanallar: [channel('k-1', 'Bir', 'o-mine')], yangiroq: false }));
    fake.writeChannels.mockRejectedValue('disk to\'la');
    await expect(deleteTemplate(fake, [mine], 'o-mine')).rejects.toBe('disk to\'la');
    expect(fake.writeTemplates).not.toHaveBeenCalled();
  });
});
