import { describe, expect, it } from 'vitest';
import { normalizeChannel, normalizeCharacter, type RecurringCharacter } from '../kutubxona';
import { mergePackageGlobals, readManifest, readPackageGlobals, rewriteImportedProject, rewriteProjectPaths, type ReadManifest } from './ochish';

const manifestText = (ustiga: Record<string, unknown> = {}) =>
  JSON.stringify({
    format: 'lumivar-paket',
    versiya: 1,
    nom: 'Loyiha1',
    eskiPapka: 'D:\\Ish\\Loyiha1',
    tashqi: [{ eski: 'E:\\Rasm\\x.png', ichida: 'tashqi/001-x.png', hajm: 5 }, { eski: 'E:\\y.png', ichida: 'begona/y.png' }, 'z'],
    global: { kanal: 'k1', personajlar: ['o-a', 3] },
    ...ustiga,
  });

function manifest(ustiga: Record<string, unknown> = {}): ReadManifest {
  const r = readManifest(manifestText(ustiga));
  if (!r.ok) throw new Error(r.xato);
  return r.manifest;
}

describe('reading a manifest', () => {
  it('refuses broken, foreign and newer manifests', () => {
    expect(readManifest('{')).toEqual({ ok: false, xato: 'buzuq' });
    expect(readManifest('[]')).toEqual({ ok: false, xato: 'begona' });
    expect(readManifest(manifestText({ format: 'boshqa' }))).toEqual({ ok: false, xato: 'begona' });
    expect(readManifest(manifestText({ nom: 3 }))).toEqual({ ok: false, xato: 'begona' });
    expect(readManifest(manifestText({ versiya: 2 }))).toEqual({ ok: false, xato: 'yangiroq' });
    expect(readManifest(manifestText({ versiya: '1' }))).toEqual({ ok: false, xato: 'yangiroq' });
  });

  it('keeps only well-formed fields', () => {
    const m = manifest();
    expect(m.tashqi).toEqual([{ eski: 'E:\\Rasm\\x.png', ichida: 'tashqi/001-x.png', hajm: 5 }]);
    expect(m.global).toEqual({ kanal: 'k1', logo: null, shablon: null, uslub: null, personajlar: ['o-a'] });
    expect(m.dastur).toBe('');
    expect(m.manba).toBeNull();
    expect(m.topilmadi).toEqual([]);
  });
});

describe('rewriting an imported project', () => {
  it('moves the old folder\'s paths and the outside files into the new folder and drops the source', () => {
    const hujjat = {
      nom: 'Loyiha1',
      manba: { tur: 'stickman', papka: 'D:\\Manba' },
      sahnalar: [{ id: 'S001', fayl: 'D:\\Ish\\Loyiha1\\rasm\\S001.png', caption: 'Sahna 3. Kirish' }],
      kliplar: [
        { manba: { tur: 'fayl', yol: 'E:\\Rasm\\x.png' } },
        { manba: { tur: 'fayl', yol: 'D:/Ish/Loyiha1/ovoz/a.wav' } },
        { manba: { tur: 'fayl', yol: 'D:\\Ish\\Loyiha1\\..\\..\\Windows\\x.dll' } },
        { manba: { tur: 'fayl', yol: 'D:\\ish\\loyiha1\\rasm\\S002.png' } },
        { havola: 'https://example.com/a.png' },
      ],
    };
    const yangi = rewriteImportedProject(hujjat, manifest(), '/home/u/Lumivar/loyiha1') as typeof hujjat;
    expect(yangi.manba).toBeNull();
    expect(yangi.sahnalar[0]).toEqual({ id: 'S001', fayl: '/home/u/Lumivar/loyiha1/rasm/S001.png', caption: 'Sahna 3. Kirish' });
    expect(yangi.kliplar.map((k) => ('manba' in k ? k.manba?.yol : k.havola))).toEqual([
      '/home/u/Lumivar/loyiha1/tashqi/001-x.png',
      '/home/u/Lumivar/loyiha1/ovoz/a.wav',
      '/home/u/Lumivar/loyiha1/Windows/x.dll',
      'D:\\ish\\loyiha1\\rasm\\S002.png',
      'https://example.com/a.png',
    ]);
    expect(rewriteProjectPaths(7, { eski: '/a', yangi: '/b', tashqi: new Map() })).toBe(7);
  });
});

describe('restoring the globals', () => {
  const kanal = { ...normalizeChannel({ id: 'k1', nom: 'Kanal' }), suvTur: 'logo' as const };
  const ali = normalizeCharacter({ id: 'o-ali', nom: 'Ali' }) as RecurringCharacter;
  const vali = normalizeCharacter({ id: 'o-vali', nom: 'Vali' }) as RecurringCharacter;

  it('reads the four documents and passes over what does not parse', () => {
    const g = readPackageGlobals([
      ['global/kanal.json', JSON.stringify(kanal)],
      ['global/shablon.json', '{ buzuq'],
      ['global/uslub.json', JSON.stringify({ id: 'o-uslub', nom: 'Mening' })],
      ['global/personajlar.json', JSON.stringify([ali, { id: 'tayyor-1' }])],
    ]);
    expect(g.kanal?.id).toBe('k1');
    expect(g.shablon).toBeNull();
    expect(g.uslub?.id).toBe('o-uslub');
    expect(g.personajlar.map((p) => p.id)).toEqual(['o-ali']);
    expect(readPackageGlobals([])).toEqual({ kanal: null, shablon: null, uslub: null, personajlar: [] });
  });

  it('adds what is new and reports what was present', () => {
    const lists = { kanallar: [], shablonlar: [], uslublar: [], personajlar: [ali] };
    const m = mergePackageGlobals({ kanal, shablon: null, uslub: null, personajlar: [ali, vali] }, lists, null);
    expect(m.kanallar?.[0]).toMatchObject({ id: 'k1', suvLogo: '', suvTur: 'yoq' });
    expect(m.personajlar?.map((p) => p.id)).toEqual(['o-ali', 'o-vali']);
    expect(m.qoshildi).toEqual(['kanal', 'personajlar']);
    expect(m.bor).toEqual(['personajlar']);

    const logoBilan = mergePackageGlobals({ kanal, shablon: null, uslub: null, personajlar: [] }, lists, '/l/k1.png');
    expect(logoBilan.kanallar?.[0]).toMatchObject({ suvLogo: '/l/k1.png', suvTur: 'logo' });

    const bor = mergePackageGlobals({ kanal, shablon: null, uslub: null, personajlar: [] }, { ...lists, kanallar: [{ ...kanal, nom: 'Meniki' }] }, null);
    expect(bor).toEqual({ kanallar: null, shablonlar: null, uslublar: null, personajlar: null, qoshildi: [], bor: ['kanal'] });
  });
});
