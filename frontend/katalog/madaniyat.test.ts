import { describe, expect, it } from 'vitest';
import { cultureChoices, cultureCountries, cultureFor, culturePrompt, cultures, defaultCulture, normalizeCulture } from './madaniyat';
import { narrationLanguages } from './tillar';

describe('viewer cultures', () => {
  it('holds 17 countries once each, and every language points at countries of the table', () => {
    expect(cultures).toHaveLength(17);
    expect(new Set(cultures.map((c) => c.id)).size).toBe(17);
    const ids = new Set(cultures.map((c) => c.id));
    for (const til of narrationLanguages) {
      expect(cultureCountries(til).length).toBeGreaterThan(0);
      for (const id of cultureCountries(til)) expect(ids.has(id)).toBe(true);
    }
  });

  it('splits the stored lists at comma and blank', () => {
    const tj = cultureFor('tj', 'tg')!;
    expect(tj.taomlar).toEqual(['osh (plov)', 'qurutob', 'sambusa', 'non bread']);
    expect(tj.ismlar).toHaveLength(6);
    const gb = cultureFor('gb', 'en')!;
    expect(gb).toMatchObject({ nom: 'the United Kingdom', pul: 'pound sterling' });
    expect(gb.taomlar[2]).toBe("shepherd's pie");
    for (const c of cultures) {
      expect(c.ismlar).toHaveLength(6);
      expect(c.shaharlar.length).toBeGreaterThanOrEqual(4);
      expect(c.shaharlar.length).toBeLessThanOrEqual(5);
      expect(c.taomlar.length).toBeGreaterThanOrEqual(4);
      expect(c.taomlar.length).toBeLessThanOrEqual(5);
    }
  });

  it.each<[unknown, string, string | null]>([
    ['avto', 'en', 'the United States'],
    ['avto', 'ar', 'Egypt'],
    ['avto', 'ky', 'Kyrgyzstan'],
    ['kz', 'ru', 'Kazakhstan'],
    ['sa', 'uz', 'Saudi Arabia'],
    ['', 'en', null],
    ['fr', 'es', 'Mexico'],
    [undefined, 'pt', 'Brazil'],
    ['avto', 'xx', 'the United States'],
  ])('setting %j with language %s gives %j', (setting, til, country) => {
    expect(cultureFor(setting, til)?.nom ?? null).toBe(country);
  });

  it.each<[unknown, string]>([
    ['', ''], ['avto', 'avto'], ['eg', 'eg'], ['EG', 'avto'], ['fr', 'avto'], [null, 'avto'], [5, 'avto'],
  ])('normalises %j to %j', (setting, norm) => {
    expect(normalizeCulture(setting)).toBe(norm);
  });

  it('starts new settings at the automatic choice', () => {
    expect(defaultCulture).toBe('avto');
  });
});

describe('culture line', () => {
  it('names the examples for a script', () => {
    expect(culturePrompt(cultureFor('avto', 'en'), 'skript')).toBe(
      'Cultural setting: the viewers live in the United States. When the script needs everyday characters, places, food or money, make them typical for the United States (names such as James, Emily, Michael, Sarah, Tyler, Jessica; cities such as New York, Chicago, Houston, Los Angeles; food such as burgers, mac and cheese, apple pie, BBQ ribs; money: US dollar). These are examples, not a list to use up. Keep real people, historical events, scientific facts and quotes exactly as they are.',
    );
  });

  it('keeps facts true for a quiz', () => {
    expect(culturePrompt(cultureFor('eg', 'ar'), 'quiz')).toBe(
      "Audience: viewers in Egypt. Where a question involves everyday people, places, food or money, prefer ones familiar in Egypt (names such as Ahmed, Fatma, Mohamed, Nour, Omar, Mariam; cities such as Cairo, Alexandria, Giza, Luxor; food such as koshari, ful medames, molokhia, ta'ameya; money: Egyptian pound). Every fact must stay true, and questions must not require local knowledge unless the topic asks for it.",
    );
  });

  it('gives no line without a culture', () => {
    expect(culturePrompt(cultureFor('', 'uz'), 'skript')).toBeNull();
    expect(culturePrompt(null, 'quiz')).toBeNull();
  });
});

describe('the culture field', () => {
  it.each([
    ['uz', 'avto', ['avto', '']],
    ['en', 'avto', ['avto', 'gb', 'in', '']],
    ['en', 'gb', ['avto', 'gb', 'in', '']],
    ['en', 'ru', ['avto', 'gb', 'in', 'ru', '']],
    ['en', 'us', ['avto', 'gb', 'in', 'us', '']],
    ['ru', '', ['avto', 'kz', 'kg', '']],
  ])('%s with %j stored offers %j: the automatic country only once', (til, stored, choices) => {
    expect(cultureChoices(til, stored)).toEqual(choices);
  });
});
