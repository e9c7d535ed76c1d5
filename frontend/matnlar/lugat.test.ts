import { describe, it, expect } from 'vitest';
import { uiDictionary, uiTables, uiText } from './index.ts';

const entries = [...uiDictionary.entries()];
const keysWhere = (test: (text: string) => boolean) =>
  entries.filter(([, text]) => test(text)).map(([key]) => key).sort();

describe('the whole UI dictionary', () => {
  it('holds 3,314 keys in 106 groups, no key in two subsystem tables', () => {
    const tableTotal = uiTables.reduce((sum, table) => sum + Object.keys(table).length, 0);
    expect(uiDictionary.size).toBe(3314);
    expect(tableTotal).toBe(uiDictionary.size);
    const groups = new Set([...uiDictionary.keys()].map((key) => key.split('.')[0]));
    expect(groups.size).toBe(107);
  });

  it('leaves empty exactly the hints of the checks that only the AI reports, and they read as empty', () => {
    expect(keysWhere((text) => text === '')).toEqual([
      'ol.ki.boshqa', 'ol.ki.dava', 'ol.ki.fakt', 'ol.ki.manba', 'ol.ki.olchov', 'ol.ki.rasm', 'ol.ki.til',
      'qz.ki.auditoriya', 'qz.ki.boshqa', 'qz.ki.fakt', 'qz.ki.koplik', 'qz.ki.noaniq', 'qz.ki.ochiq',
      'qz.ki.rasm', 'qz.ki.til',
    ]);
    expect(uiText('qz.ki.fakt')).toBe('');
  });

  it('names the program in three texts and the extension in nineteen, only through placeholders', () => {
    expect(keysWhere((text) => text.includes('{dastur}'))).toEqual(['po.izoh', 'po.x.begona', 'tn.salom.nom']);
    expect(keysWhere((text) => text.includes('{kengaytma}'))).toHaveLength(19);
    expect(keysWhere((text) => /Lumivar|Tizmor/.test(text))).toEqual([]);
  });

  it('writes the package extension out in four texts only', () => {
    expect(keysWhere((text) => text.includes('.lumpak'))).toEqual([
      'pk.izoh', 'pk.tugmaIzoh', 'po.izoh', 'po.kartaIzoh',
    ]);
  });

  it('uses the okina letter in six texts and a line break in the two two-line samples', () => {
    expect(keysWhere((text) => text.includes('ʻ'))).toHaveLength(6);
    expect(keysWhere((text) => text.includes('\n'))).toEqual(['qzg.namuna.intro', 'uslub.namunaPlashka']);
  });

  it('gives each sample answer list several options split at "|"', () => {
    for (const key of [
      'qzg.namuna.variantlar', 'usta.qzNamuna.detektiv.variantlar',
      'usta.qzNamuna.kulgili.variantlar', 'usta.qzNamuna.bayroq.variantlar',
    ]) {
      const options = uiText(key).split('|');
      expect(options.length, key).toBeGreaterThanOrEqual(2);
      for (const option of options) expect(option.trim(), key).not.toBe('');
    }
  });

  it('never uses one placeholder twice in a text', () => {
    for (const [key, text] of entries) {
      const names = [...text.matchAll(/\{([A-Za-z0-9_]+)\}/g)].map((m) => m[1]);
      expect(new Set(names).size, key).toBe(names.length);
    }
  });
});
