import { describe, expect, it } from 'vitest';
import { parseSizeDoc, serializeSizeDoc } from './hujjat';
import { findSizePreset, pickLanguage, sizePresetRange, sizePresets, sizePresetWork } from './tayyorlar';
import { sortBySize } from './hujjat';

describe('built-in size presets', () => {
  it('hold nine presets of sorted, sized objects with names in every language', () => {
    expect(sizePresets.map((p) => p.id)).toEqual([
      'dinozavrlar', 'dengiz', 'hayvonlar', 'binolar', 'transport', 'afsonaviy-maxluqlar', 'dinozavrlar-soya', 'dengiz-yirtqichlari', 'ulkan-hayvonlar',
    ]);
    for (const p of sizePresets) {
      const sizes = p.obyektlar.map((o) => o.olcham);
      expect(sizes).toEqual([...sizes].sort((a, b) => a - b));
      for (const o of p.obyektlar) for (const nom of Object.values(o.nomlar)) expect(nom.trim()).not.toBe('');
    }
    expect(findSizePreset('binolar')!.obyektlar.at(-1)).toMatchObject({ olcham: 828, olchov: 'boy', manba: 'aniq' });
    expect(findSizePreset('transport')!.obyektlar.find((o) => o.nomlar.en === 'Saturn V rocket')).toMatchObject({ olcham: 110.6, olchov: 'boy' });
    expect(findSizePreset('dengiz')!.obyektlar.find((o) => o.nomlar.en === 'Megalodon')).toMatchObject({ olchov: 'uzunlik', manba: 'taxminiy' });
  });

  it.each([
    ['uz', 'Chumoli → Jirafa'],
    ['ru', 'Муравей → Жираф'],
    ['tr', 'Karınca → Zürafa'],
    ['en', 'Ant → Giraffe'],
    ['kk', 'Ant → Giraffe'],
  ])('names the range in %s', (til, range) => {
    expect(sizePresetRange(findSizePreset('hayvonlar')!, til)).toBe(range);
  });

  it('picks uz, ru and tr as they are and English for any other language', () => {
    const m = { uz: 'a', en: 'b', ru: 'c', tr: 'd' };
    expect(['uz', 'ru', 'tr', 'en', 'de'].map((k) => pickLanguage(m, k))).toEqual(['a', 'c', 'd', 'b', 'b']);
  });

  it('starts a document with the unconfirmed objects, the title, and the silhouette style when the preset asks', () => {
    const doc = sizePresetWork(findSizePreset('dengiz-yirtqichlari')!, { til: 'ru', xizmat: 'gemini', qidiruv: true });
    expect(doc.sozlama).toMatchObject({ tur: 'dengiz', til: 'ru', soni: 10, xizmat: 'gemini', qidiruv: true, sahnaUslub: 'soya', ramka: true, yonalish: 'chapga' });
    expect(doc.mavzu).toBe('Хищники океана от самого маленького до самого большого');
    expect(doc.sarlavha).toBe('Самый *большой* хищник океана');
    expect(doc.obyektlar.map((o) => o.id)).toEqual(['O01', 'O02', 'O03', 'O04', 'O05', 'O06', 'O07', 'O08', 'O09', 'O10']);
    expect(doc.obyektlar[0]).toMatchObject({ nom: 'Пиранья', olcham: 0.3, tasdiq: false, izoh: '', manba: 'taxminiy' });
    expect(doc.keyingi).toBe(11);
    expect(sortBySize(doc.obyektlar)).toEqual(doc.obyektlar);
    // The document survives its own reading.
    expect(parseSizeDoc(serializeSizeDoc(doc)).ish).toEqual(doc);
    expect(sizePresetWork(findSizePreset('hayvonlar')!, { til: 'uz' }).sozlama.sahnaUslub).toBe('real');
  });
});
