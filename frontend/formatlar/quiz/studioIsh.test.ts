import { afterEach, describe, expect, it, vi } from 'vitest';
import * as loyihaBuyruq from '../../kopruk/buyruqlar/loyiha';
import * as musiqaFayl from '../../montaj/musiqa/musiqaFayl';
import { doc as project, ovoz } from '../../project/namuna';
import { newQuizDoc } from './hujjat';
import { buildAndSaveMontage, placeQuizMusic } from './studioIsh';
import { addQuestions } from './tahrir';
import type { ProjectDoc } from '../../project/turlar';

vi.mock('../../montaj/musiqa/musiqaFayl', () => ({ makeMusicFile: vi.fn(async () => '/p/musiqa/quvnoq-0.wav') }));
// The stored project: the music is laid onto it as it is when the file is made.
let stored: unknown = null;
vi.mock('../../kopruk/buyruqlar/loyiha', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/buyruqlar/loyiha')>()),
  invokeLoyihaSaqlaAsos: vi.fn(async () => ({ qiymat: null, versiya: 'v2', yol: '/p/loyiha.json' })),
  invokeLoyihaOqi: vi.fn(),
  invokePapkaHolati: vi.fn(),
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

describe('the quiz montage build', () => {
  it('lays its own changes onto the project as it is when it saves: a channel picked during the build stays', async () => {
    const oqilgan = project();
    stored = { ...project(), kanalId: 'k-9' };
    vi.mocked(loyihaBuyruq.invokeLoyihaOqi).mockResolvedValueOnce(JSON.parse(JSON.stringify(oqilgan)));
    vi.mocked(loyihaBuyruq.invokePapkaHolati).mockResolvedValueOnce({ rasm: [], video: [], promptlar: null } as never);
    const quiz = addQuestions(newQuizDoc({ tur: 'bilim' }), [{ savol: 'Eng katta sayyora qaysi?', variantlar: ['Yupiter', 'Mars', 'Venera', 'Yer'], togri: 0, izoh: '', rasm: '' }]).ish;
    const { natija, loyiha } = await buildAndSaveMontage('/p', quiz, [], null, null);
    expect(natija.ok).toBe(true);
    const yozilgan = vi.mocked(loyihaBuyruq.invokeLoyihaSaqlaAsos).mock.calls[0]![1] as ProjectDoc;
    expect(yozilgan.kanalId).toBe('k-9');
    expect(yozilgan.kliplar.length).toBeGreaterThan(0);
    expect(loyiha?.kanalId).toBe('k-9');
  });
});
