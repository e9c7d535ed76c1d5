import { afterEach, describe, expect, it, vi } from 'vitest';
import * as loyihaBuyruq from '../../kopruk/buyruqlar/loyiha';
import * as musiqaFayl from '../../montaj/musiqa/musiqaFayl';
import { doc as project, ovoz } from '../../project/namuna';
import { newQuizDoc } from './hujjat';
import { placeQuizMusic } from './studioIsh';

vi.mock('../../montaj/musiqa/musiqaFayl', () => ({ makeMusicFile: vi.fn(async () => '/p/musiqa/quvnoq-0.wav') }));
// The stored project: the music is laid onto it as it is when the file is made.
let stored: unknown = null;
vi.mock('../../kopruk/buyruqlar/loyiha', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/buyruqlar/loyiha')>()),
  invokeLoyihaSaqlaAsos: vi.fn(async () => ({ qiymat: null, versiya: 'v2', yol: '/p/loyiha.json' })),
  invokeLoyihaOqiVersiya: vi.fn(async () => ({ qiymat: JSON.parse(JSON.stringify(stored)), versiya: 'v1', yol: '/p/loyiha.json' })),
}));

afterEach(() => vi.clearAllMocks());

describe('the quiz background music', () => {
  it('a generated track on a locked track is a failure with its reason, not a silent skip', async () => {
    // Music made by an earlier build, moved to the voice track, which the user then locked.
    const start = project({ kliplar: [ovoz('k1', 0, 30000, { sozlama: { sintezMusiqa: 1, musiqaKayfiyat: 'quvnoq', musiqaVariant: 0 } })] });
    const locked = { ...start, yolaklar: start.yolaklar.map((y) => (y.id === 'y-ovoz' ? { ...y, qulf: true } : y)) };
    stored = locked;
    await expect(placeQuizMusic('/p', locked, newQuizDoc({ tur: 'bilim' }), 40000)).rejects.toThrow("Musiqa yo'lagi qulflangan");
    expect(loyihaBuyruq.invokeLoyihaSaqlaAsos).not.toHaveBeenCalled();
    expect(musiqaFayl.makeMusicFile).toHaveBeenCalledTimes(1);
  });

  it('places the music into a project without any and saves it', async () => {
    stored = project();
    expect(await placeQuizMusic('/p', project(), newQuizDoc({ tur: 'bilim' }), 40000)).toBe(true);
    expect(loyihaBuyruq.invokeLoyihaSaqlaAsos).toHaveBeenCalledTimes(1);
  });
});
