import { describe, expect, it } from 'vitest';
import type { FolderStatus, PromptPackage, RecentProject } from '../kopruk/buyruqlar';
import { createProject, loadProject, openFolderAsProject, openPackageAsProject, projectFromPackage, type ProjectsBackend } from './ochish';

interface Folder {
  loyiha?: unknown;
  promptlar?: string;
  rasm?: string[];
  video?: string[];
}

/** The back end over folders held in memory. */
function backend(papkalar: Record<string, Folder>, paketlar: Record<string, PromptPackage> = {}) {
  let songgilar: RecentProject[] = [];
  const yozilgan: Record<string, string> = {};
  const b: ProjectsBackend = {
    loyihaOqi: async (p) => papkalar[p]?.loyiha ?? null,
    loyihaYarat: async (p, malumot) => {
      if (papkalar[p]?.loyiha !== undefined) throw new Error('Bu papkada loyiha allaqachon bor.');
      papkalar[p] = { ...papkalar[p], loyiha: JSON.parse(JSON.stringify(malumot)) };
      return null;
    },
    papkaHolati: async (p): Promise<FolderStatus> => {
      const f = papkalar[p];
      return { bor: f !== undefined, loyihaBor: f?.loyiha !== undefined, promptlar: f?.promptlar ?? null, rasm: f?.rasm ?? [], video: f?.video ?? [], ovoz: [], eksport: [], prevyu: [] };
    },
    paketOqi: async (p) => {
      const paket = paketlar[p];
      if (paket === undefined) throw new Error("Bu papkada montaj.csv yo'q: stickman paketi emas.");
      return paket;
    },
    promptlarYoz: async (p, matn, ustiga) => {
      if (papkalar[p]?.promptlar !== undefined && !ustiga) return false;
      papkalar[p] = { ...papkalar[p], promptlar: matn };
      yozilgan[p] = matn;
      return true;
    },
    standartJoy: async () => '/home/u/Downloads/Lumivar',
    songgilarOzgartir: async (f) => {
      songgilar = f(songgilar);
    },
    now: () => new Date('2026-12-13T10:00:00Z'),
  };
  return { b, songgilar: () => songgilar.map((s) => s.yol), yozilgan };
}

const choice = { nom: 'Qadimgi Misr', ota: '/ish', kanalId: 'k1', nisbat: '9:16' as const, uslub: null };
const queue3 = '#TIZMOR 1\n\n[S001]\na\n\n[S002 video]\nb\n>> video: move\n\n[S003]\nc\n\n[T1]\nthumb\n';

describe('createProject', () => {
  it('makes the safe folder, seeds scenes from the queue there and goes first in the recent list', async () => {
    const { b, songgilar } = backend({ '/ish/qadimgi-misr': { promptlar: queue3 }, '/eski': { loyiha: { versiya: 13, nom: 'Eski' } } });
    await loadProject(b, '/eski');
    const o = await createProject(b, choice);
    expect(o.papka).toBe('/ish/qadimgi-misr');
    expect(o.loyiha).toMatchObject({ nom: 'Qadimgi Misr', kanalId: 'k1', nisbat: '9:16', keyingiId: 4 });
    expect(o.loyiha.sahnalar.map((s) => [s.id, s.tur, s.davomiylik])).toEqual([['S001', 'still', 5000], ['S002', 'hero', 5000], ['S003', 'still', 5000]]);
    expect(o.loyiha.kliplar.map((k) => [k.id, k.boshlanish, k.turi])).toEqual([['k1', 0, 'rasm'], ['k2', 5000, 'video'], ['k3', 10000, 'rasm']]);
    expect(o.promptlarBor).toBe(true);
    expect(songgilar()).toEqual(['/ish/qadimgi-misr', '/eski']);
    await expect(createProject(b, choice)).rejects.toThrow('Bu papkada loyiha allaqachon bor: /ish/qadimgi-misr');
  });

  it('refuses a name without a Latin letter or digit', async () => {
    await expect(createProject(backend({}).b, { ...choice, nom: 'Тарих' })).rejects.toThrow("Papka nomi uchun nomda kamida bitta lotin harfi yoki raqam bo'lsin");
  });
});

describe('openFolderAsProject', () => {
  it.each<[string, Folder, string[], string[]]>([
    ['only pictures', { rasm: ['S001.png', 'S002.png'] }, [], ["Bu papkada loyiha yo'q edi, yangisi yaratildi. Papkadagi fayllar o'zgarmadi."]],
    ['a queue of three scenes', { promptlar: queue3 }, ['S001', 'S002', 'S003'], ["Bu papkada loyiha yo'q edi, yangisi yaratildi. Papkadagi fayllar o'zgarmadi."]],
    ['an unusable queue', { promptlar: '#TIZMOR 9\n[S001]\na\n' }, [], ["Bu papkada loyiha yo'q edi, yangisi yaratildi. Papkadagi fayllar o'zgarmadi."]],
  ])('makes a project named after the folder from %s', async (_, folder, sahnalar, xabarlar) => {
    const { b, songgilar } = backend({ '/d/Misr': folder });
    const o = await openFolderAsProject(b, '/d/Misr');
    expect(o.loyiha.nom).toBe('Misr');
    expect(o.loyiha.sahnalar.map((s) => s.id)).toEqual(sahnalar);
    expect(o.xabarlar).toEqual(xabarlar);
    expect(songgilar()).toEqual(['/d/Misr']);
  });

  it('opens an existing project, and refuses empty, newer or broken ones', async () => {
    const { b } = backend({
      '/a': { loyiha: { versiya: 13, nom: 'A', sahnalar: [{ id: 'S001', davomiylik: 1000 }] }, rasm: ['S001.png'] },
      '/bosh': {},
      '/yangi': { loyiha: { versiya: 99 } },
      '/buzuq': { loyiha: [1, 2] },
    });
    const a = await openFolderAsProject(b, '/a');
    expect(a.xabarlar).toEqual([]);
    expect(a.media).toMatchObject({ rasmBor: 1, rasmKerak: 1 });
    await expect(openFolderAsProject(b, '/bosh')).rejects.toThrow("Bu papkada loyiha ham, promptlar.txt ham, rasm yoki video ham yo'q.");
    await expect(openFolderAsProject(b, '/yangi')).rejects.toThrow('Loyiha dasturning yangiroq versiyasida yozilgan. Dasturni yangilang.');
    await expect(openFolderAsProject(b, '/buzuq')).rejects.toThrow("loyiha.json fayli noto'g'ri, u o'zgartirilmadi.");
    await expect(loadProject(b, '/yoq')).rejects.toThrow('Bu papkada loyiha topilmadi: /yoq');
  });

  it('compares folder names case-sensitively', async () => {
    const { b, songgilar } = backend({ '/d/Misr': { loyiha: { versiya: 13, nom: 'A' } }, '/d/misr': { loyiha: { versiya: 13, nom: 'B' } } });
    await openFolderAsProject(b, '/d/Misr');
    await openFolderAsProject(b, '/d/misr');
    expect(songgilar()).toEqual(['/d/misr', '/d/Misr']);
  });
});

const paket: PromptPackage = {
  montaj: 'id,bob,tur,davomiylik_s,fayl,narration,caption\nS001,Kirish,hero,2,video/S001.mp4,Salom,Bosh\nS002,Kirish,still,3,rasm/S002.png,Xayr,\n',
  boblar: '0:00 Kirish\n',
  rasmPromptlari: { 'S002.txt': '\uFEFFa house\r\n', 's001.txt': 'a man', 'T1.txt': 'thumb', 'notes.txt': 'x' },
  videoPromptlari: { 's001.txt': 'walks' },
  skript: '# Skript\n## Kirish\nSalom.\n',
};

describe('openPackageAsProject', () => {
  it('records the package as the read-only source and writes the queue beside the project', async () => {
    const { b, songgilar, yozilgan } = backend({ '/pk/Stickman Tarix': { rasm: ['S002.png'], video: ['S001.mp4'] } }, { '/pk/Stickman Tarix': paket });
    const o = await openPackageAsProject(b, '/pk/Stickman Tarix', null);
    expect(o.papka).toBe('/home/u/Downloads/Lumivar/stickman-tarix');
    expect(o.loyiha.manba).toEqual({ tur: 'stickman', papka: '/pk/Stickman Tarix' });
    expect(o.loyiha.boblar).toEqual([{ boshlanish: 0, nom: 'Kirish' }]);
    expect(o.loyiha.skript).toBe('Salom.');
    expect(o.loyiha.kliplar.map((k) => [k.yolakId, k.boshlanish, k.davomiylik])).toEqual([['y-video', 0, 2000], ['y-matn', 0, 2000], ['y-video', 2000, 3000]]);
    expect(o.media).toMatchObject({ rasmBor: 1, rasmKerak: 2, klipBor: 1, klipKerak: 1 });
    expect(o.xabarlar).toEqual(["promptlar.txt yozildi: uni Tizmor'da ochish mumkin."]);
    expect(yozilgan['/home/u/Downloads/Lumivar/stickman-tarix']).toBe(
      '#TIZMOR 1\n#loyiha: Stickman Tarix\n#nisbat: 16:9\n\n[S001 video]\na man\n>> video: walks\n\n[S002]\na house\n\n[T1]\nthumb\n',
    );
    expect(songgilar()).toEqual(['/home/u/Downloads/Lumivar/stickman-tarix']);

    const again = await openPackageAsProject(b, '/pk/Stickman Tarix', null);
    expect(again.xabarlar).toEqual(["Bu paket oldin ochilgan edi: mavjud loyiha ochildi, u o'zgartirilmadi."]);
  });

  it('fails with the table errors joined, and with the writer message for a broken prompt', async () => {
    const buzuq = { ...paket, montaj: 'id,bob,tur,davomiylik_s,fayl,narration\nS001,a,still,x,f,n\nS002,a,still,0,f,n\n' };
    const { b } = backend({}, { '/pk/a': buzuq });
    await expect(openPackageAsProject(b, '/pk/a', '/ish')).rejects.toThrow("S001: davomiylik noto'g'ri («x»)\nS002: davomiylik noto'g'ri («0»)");
    const r = projectFromPackage('/pk/a', 'a', { ...paket, rasmPromptlari: { 'S001.txt': 'x\n[S009]' } }, new Date());
    expect(r).toMatchObject({ loyiha: null, xatolar: ['S001: prompt ichida maxsus qator bor: «[S009]»'] });
  });

  it('keeps an existing queue and names the package by its folder', async () => {
    const { b, yozilgan } = backend({ '/ish/paket': { promptlar: 'mine' } }, { '/x/paket': paket });
    const o = await openPackageAsProject(b, '/x/paket', '/ish');
    expect(o.xabarlar).toEqual([]);
    expect(yozilgan).toEqual({});
  });
});
