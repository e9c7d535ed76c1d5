import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ArchiveDraft, VideoArchive } from './arxiv';
import { createArchiveKeeper, type ArchiveKeeperDeps } from './arxiv-navbat';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import type { RecentProject } from './songgilar';

const draft = (loyiha: string, ustiga: Partial<ArchiveDraft> = {}): ArchiveDraft => ({
  loyiha, sana: '', kanalId: null, kanal: '', til: '', format: '16:9', uzunlik: 60, tur: 'oddiy', sarlavha: '', mavzu: loyiha, kalitlar: [], mazmun: '', muqova: '', seo: false,
  ...ustiga,
});

/** A keeper over an in-memory archive; `qurish` answers the entry of a folder. */
function setup(saqlangan: unknown, qurish: (papka: string, eksport: boolean) => ArchiveDraft | null, songgilar: RecentProject[] = []) {
  const holat = {
    fayl: new FakeStoredDocument('/d/video-arxiv.json', saqlangan),
    oqishXatosi: null as string | null,
    yozildi: [] as { malumot: VideoArchive; md: string }[],
    log: [] as string[],
    sorovlar: [] as [string, boolean][],
    // Runs while an entry is being built: a write that another page makes meanwhile.
    qurishPaytida: null as (() => void) | null,
  };
  const deps: ArchiveKeeperDeps = {
    oqi: async () => {
      if (holat.oqishXatosi !== null) throw new Error(holat.oqishXatosi);
      return holat.fayl.read({ versiya: true });
    },
    yoz: async (malumot, md, asos) => {
      const javob = holat.fayl.write({ malumot, asos });
      holat.yozildi.push({ malumot, md });
      return javob;
    },
    yozuvQur: async (papka, eksport) => {
      holat.sorovlar.push([papka, eksport]);
      const f = holat.qurishPaytida;
      holat.qurishPaytida = null;
      f?.();
      return qurish(papka, eksport);
    },
    songgilar: async () => songgilar,
    log: (xabar) => holat.log.push(xabar),
    hozir: () => new Date('2025-06-07T12:00:00.000Z'),
  };
  return { holat, keeper: createArchiveKeeper(deps) };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('archive updates', () => {
  it('writes once, 2.5 s after the last of three quick calls, with the exported mark of any of them', async () => {
    const { holat, keeper } = setup(null, (papka, eksport) => (eksport ? draft(papka) : null));
    keeper.scheduleArchiveUpdate('/p', true);
    await vi.advanceTimersByTimeAsync(1000);
    keeper.scheduleArchiveUpdate('/p');
    await vi.advanceTimersByTimeAsync(1000);
    keeper.scheduleArchiveUpdate('/p/');
    await vi.advanceTimersByTimeAsync(2499);
    expect(holat.yozildi).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    await keeper.whenIdle();
    expect(holat.sorovlar).toEqual([['/p/', true]]);
    expect(holat.yozildi).toHaveLength(1);
    expect(holat.yozildi[0].malumot).toEqual({ versiya: 1, keyingiId: 2, yozuvlar: [{ id: 1, ...draft('/p/'), sana: '2025-06-07' }] });
    expect(holat.yozildi[0].md).toContain('| 1 | 2025-06-07 | - | - | 16:9 | 1:00 | oddiy | - | - | /p/ | - | - |');
  });

  it('treats a folder already in the archive as exported, and writes nothing when the entry stays the same', async () => {
    const saqlangan = { versiya: 1, keyingiId: 2, yozuvlar: [{ id: 1, ...draft('/p'), sana: '2025-06-07' }] };
    const { holat, keeper } = setup(saqlangan, (papka, eksport) => (eksport ? draft(papka) : null));
    keeper.scheduleArchiveUpdate('/p');
    await vi.advanceTimersByTimeAsync(2500);
    await keeper.whenIdle();
    expect(holat.sorovlar).toEqual([['/p', true]]);
    expect(holat.yozildi).toHaveLength(0);
  });

  it('never writes over a newer archive', async () => {
    const { holat, keeper } = setup({ versiya: 2, yozuvlar: [] }, (papka) => draft(papka));
    keeper.scheduleArchiveUpdate('/p', true);
    await vi.advanceTimersByTimeAsync(2500);
    await keeper.whenIdle();
    expect(holat.yozildi).toHaveLength(0);
  });

  it('keeps an entry another page wrote while this one was being built', async () => {
    const { holat, keeper } = setup(null, (papka) => draft(papka));
    holat.qurishPaytida = () => holat.fayl.set({ versiya: 1, keyingiId: 2, yozuvlar: [{ id: 1, ...draft('/boshqa'), sana: '2025-06-01' }] });
    keeper.scheduleArchiveUpdate('/p', true);
    await vi.advanceTimersByTimeAsync(2500);
    await keeper.whenIdle();
    expect((holat.fayl.qiymat as VideoArchive).yozuvlar.map((y) => `${y.id}:${y.loyiha}`)).toEqual(['1:/boshqa', '2:/p']);
    expect(holat.yozildi.at(-1)!.md).toContain('/boshqa');
  });

  it('only logs a failure, and the next change still runs', async () => {
    const { holat, keeper } = setup(null, (papka) => {
      if (papka === '/buzuq') throw new Error('loyiha.json fayli buzilgan');
      return draft(papka);
    });
    keeper.scheduleArchiveUpdate('/buzuq', true);
    keeper.scheduleArchiveUpdate('/p', true);
    await vi.advanceTimersByTimeAsync(2500);
    await keeper.whenIdle();
    expect(holat.log).toEqual(['video arxivi yozilmadi']);
    expect(holat.yozildi.map((y) => y.malumot.yozuvlar.map((e) => e.loyiha))).toEqual([['/p']]);
  });
});

describe('the backfill', () => {
  const songgilar: RecentProject[] = [
    { yol: '/yangi', nom: 'Yangi', ochilgan: '2025-05-01T10:00:00.000Z' },
    { yol: '/eksportsiz', nom: 'E', ochilgan: '2025-04-01T10:00:00.000Z' },
    { yol: '/buzuq', nom: 'B', ochilgan: '2025-03-01T10:00:00.000Z' },
    { yol: '/bor', nom: 'Bor', ochilgan: '2025-02-01T10:00:00.000Z' },
    { yol: '/eski', nom: 'Eski', ochilgan: 'noma\'lum' },
  ];
  const qurish = (papka: string) => {
    if (papka === '/buzuq') throw new Error('o\'qib bo\'lmadi');
    return papka === '/eksportsiz' ? null : draft(papka);
  };
  const saqlangan = { versiya: 1, keyingiId: 5, yozuvlar: [{ id: 4, ...draft('/bor'), sana: '2025-02-01' }] };

  it('adds the recent projects with a video, oldest first, dated by their last opening, once per page life', async () => {
    const { holat, keeper } = setup(saqlangan, qurish, songgilar);
    await keeper.backfillArchive();
    await keeper.backfillArchive();
    expect(holat.sorovlar.map(([p]) => p)).toEqual(['/eski', '/buzuq', '/eksportsiz', '/yangi']);
    expect(holat.yozildi).toHaveLength(1);
    expect(holat.yozildi[0].malumot.yozuvlar.map((y) => `${y.id}:${y.loyiha}:${y.sana}`)).toEqual([
      '4:/bor:2025-02-01', '5:/eski:2025-06-07', '6:/yangi:2025-05-01',
    ]);
    expect(holat.log).toEqual([]);
  });

  it('counts the entries after the backfill', async () => {
    const { keeper } = setup(saqlangan, qurish, songgilar);
    await expect(keeper.countArchiveEntries()).resolves.toBe(3);
  });

  it('logs a backfill that cannot read the archive, and counting then fails with the reader\'s sentence', async () => {
    const { holat, keeper } = setup(saqlangan, qurish, songgilar);
    holat.oqishXatosi = 'video-arxiv.json fayli buzilgan: kutilmagan belgi';
    await keeper.backfillArchive();
    expect(holat.log).toEqual(["video arxivi to'ldirilmadi"]);
    await expect(keeper.countArchiveEntries()).rejects.toThrow('video-arxiv.json fayli buzilgan: kutilmagan belgi');
  });
});
