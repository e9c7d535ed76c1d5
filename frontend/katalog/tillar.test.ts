import { describe, expect, it } from 'vitest';
import {
  aiLanguageNames,
  countsWords,
  isNarrationLanguage,
  languageInfo,
  narrationLanguages,
  whisperLanguage,
} from './tillar';

describe('narration languages', () => {
  it('lists the 13 codes once each, in the order of every language list', () => {
    expect(narrationLanguages).toEqual(['uz', 'en', 'ru', 'tr', 'kk', 'ky', 'tg', 'az', 'es', 'pt', 'hi', 'id', 'ar']);
    expect(new Set(narrationLanguages).size).toBe(13);
    expect(Object.keys(aiLanguageNames)).toEqual(narrationLanguages);
  });

  it.each(['fr', '', 'EN', 'uz-Cyrl'])('reads the unknown code %j as the English row', (code) => {
    const info = languageInfo(code);
    expect(info.kod).toBe('en');
    expect(info.olchov).toEqual({ birlik: 'soz', tezlik: 175 });
    expect(countsWords(code)).toBe(true);
    expect(isNarrationLanguage(code)).toBe(false);
  });

  it.each<[string, string, string, string, number, string, boolean, string, string]>([
    ['uz', 'Uzbek', 'uz', 'belgi', 15, 'lotin', false, 'Kirish', 'Boblar'],
    ['en', 'English', 'en', 'soz', 175, 'lotin', false, 'Intro', 'Chapters'],
    ['ky', 'Kyrgyz', 'kk', 'belgi', 15, 'kirill', false, 'Кириш', 'Бөлүмдөр'],
    ['hi', 'Hindi', 'hi', 'belgi', 15, 'devanagari', false, 'परिचय', 'अध्याय'],
    ['ar', 'Arabic', 'ar', 'belgi', 15, 'arab', true, 'مقدمة', 'الفصول'],
  ])('%s row', (code, nom, whisper, birlik, tezlik, yozuv, rtl, kirish, boblar) => {
    const info = languageInfo(code);
    expect(info).toMatchObject({ kod: code, nom, whisper, olchov: { birlik, tezlik }, yozuv, rtl, kirish, boblar });
    expect(countsWords(code)).toBe(birlik === 'soz');
  });

  it('only English is measured in words', () => {
    expect(narrationLanguages.filter(countsWords)).toEqual(['en']);
  });

  it('gives the recogniser Kazakh for Kyrgyz and passes an unknown code through', () => {
    expect(['uz', 'ky', 'ar', 'fr', 'xx'].map(whisperLanguage)).toEqual(['uz', 'kk', 'ar', 'fr', 'xx']);
  });

  it('tells narration codes from anything else', () => {
    expect(['tg', 'id', 'fr', 'Uz', null, 3].map(isNarrationLanguage)).toEqual([true, true, false, false, false, false]);
  });

  it('names the Uzbek apostrophe signs by their code points in the AI description', () => {
    const ai = aiLanguageNames.uz;
    expect(ai).toContain('oʻ and gʻ with the \u02BB sign (U+02BB)');
    expect(ai).toContain('glottal stop with \u02BC (U+02BC)');
    expect(ai.endsWith('Never use Cyrillic')).toBe(true);
    expect(aiLanguageNames.ar).toBe('Modern Standard Arabic');
  });

  it('gives every language its quiz phrases', () => {
    for (const code of narrationLanguages) {
      const q = languageInfo(code).quiz;
      expect(q.bob.savol(7)).toMatch(/7|yetti/);
      expect(q.introEkran(12).split('\n')).toHaveLength(2);
      expect(q.outroEkran.split('\n')).toHaveLength(2);
    }
  });
});
