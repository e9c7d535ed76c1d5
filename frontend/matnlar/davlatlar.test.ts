import { describe, it, expect } from 'vitest';
import { countryNames, isCountryCode } from './index.ts';

describe('country names', () => {
  it('hold exactly the 249 assigned codes, in lower case', () => {
    expect(countryNames.size).toBe(249);
    for (const code of countryNames.keys()) expect(code).toMatch(/^[a-z]{2}$/);
  });

  it('give the short English names the program shows and sends', () => {
    expect(countryNames.get('uz')).toBe('Uzbekistan');
    expect(countryNames.get('ru')).toBe('Russia');
    expect(countryNames.get('ir')).toBe('Iran');
    expect(countryNames.get('vn')).toBe('Vietnam');
    expect(countryNames.get('cz')).toBe('Czech Republic');
    expect(countryNames.get('tr')).toBe('Türkiye');
    expect(countryNames.get('kp')).toBe('North Korea');
    expect(countryNames.get('us')).toBe('United States of America');
    expect(countryNames.get('ci')).toBe("Côte d'Ivoire");
    expect(countryNames.get('ax')).toBe('Aland Islands');
    expect(countryNames.get('zw')).toBe('Zimbabwe');
  });

  it.each([
    ['uz', true], ['zw', true], ['UZ', false], ['Uz', false], ['', false],
    ['xk', false], ['eu', false], ['uzb', false], ['constructor', false], ['toString', false],
  ])('isCountryCode(%j) is %s', (code, expected) => {
    expect(isCountryCode(code)).toBe(expected);
  });

  it('give nothing for a code the table lacks', () => {
    expect(countryNames.get('xk')).toBeUndefined();
    expect(countryNames.get('UZ')).toBeUndefined();
  });
});
