// The recent-projects list over a fake host that keeps it as the program does: opening a project and
// taking a card off each lay only their own change, so a change another page made meanwhile stays.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { dropRecentProject, recordRecentProject } from './songgilarYozuv';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));

let songgilar: FakeStoredDocument;
// Runs once before the next write is taken: a write by another page that lands first.
let beforeWrite: (() => void) | null;
const entry = (yol: string, ochilgan = '2026-01-01T00:00:00.000Z') => ({ yol, nom: yol.slice(1), ochilgan });
const stored = () => (songgilar.qiymat as { loyihalar: { yol: string }[] }).loyihalar.map((l) => l.yol);

beforeEach(() => {
  songgilar = new FakeStoredDocument('/d/songgi-loyihalar.json', { versiya: 1, loyihalar: [entry('/a'), entry('/b')] });
  beforeWrite = null;
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    if (buyruq === 'songgilar_oqi') return songgilar.read(args);
    if (buyruq === 'songgilar_yoz') {
      const f = beforeWrite;
      beforeWrite = null;
      f?.();
      return songgilar.write(args);
    }
    throw new Error(`${buyruq} kutilmagan`);
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => vi.clearAllMocks());

describe('the recent-projects list', () => {
  it.each([
    ['opening a project', () => recordRecentProject('/c', 'c', new Date('2026-02-01T00:00:00.000Z')), ['/c', '/yangi', '/a', '/b']],
    ['taking a card off', () => dropRecentProject('/a'), ['/yangi', '/b']],
  ])('%s keeps a project another page opened meanwhile', async (_nom, change, expected) => {
    beforeWrite = () => songgilar.set({ versiya: 1, loyihalar: [entry('/yangi'), entry('/a'), entry('/b')] });
    await change();
    expect(stored()).toEqual(expected);
  });

  it('writes nothing when a card already gone is taken off', async () => {
    const before = songgilar.versiya;
    await expect(dropRecentProject('/yoq')).resolves.toEqual([entry('/a'), entry('/b')]);
    expect(songgilar.versiya).toBe(before);
  });
});
