import { describe, expect, it } from 'vitest';
import { findVoiceStyle, validVoiceStyle, voiceStyleByGenre, voiceStyles } from './ovozUslublari';

describe('voice presets', () => {
  it('holds 8 presets with distinct ids', () => {
    expect(voiceStyles).toHaveLength(8);
    expect(new Set(voiceStyles.map((s) => s.id)).size).toBe(8);
  });

  it.each<[string, string, number, number, number]>([
    ['hikoyachi', 'Tinch hikoyachi', 0.95, 0.6, 0.2],
    ['sirli', 'Sirli (detektiv)', 0.92, 0.55, 0.5],
    ['yangiliklar', 'Yangiliklar', 1.02, 0.75, 0.1],
  ])('%s', (id, nom, tezlik, stability, style) => {
    expect(findVoiceStyle(id)).toMatchObject({ id, nom, tezlik, eleven: { stability, style } });
  });

  it('carries its Uzbek note and English direction', () => {
    const s = findVoiceStyle('suhbat')!;
    expect(s.izoh).toBe("Do'stga gapirgandek oddiy, tabiiy ritmda. Ilmiy-ommabop va tushuntiruvchi videolar uchun.");
    expect(s.yoriq).toBe(
      'a friendly, casual voice, as if explaining something to a friend: natural rhythm, light smile, relaxed',
    );
  });

  // The synthesis command rejects a style over 200 bytes or with other characters, and
  // settings outside these ranges.
  it('stays inside what the synthesis command accepts', () => {
    for (const s of voiceStyles) {
      expect(s.yoriq).toMatch(/^[A-Za-z ',:-]{1,200}$/);
      expect(s.tezlik).toBeGreaterThanOrEqual(0.7);
      expect(s.tezlik).toBeLessThanOrEqual(1.2);
      for (const v of [s.eleven.stability, s.eleven.style]) {
        expect(v).toBeGreaterThanOrEqual(0);
        expect(v).toBeLessThanOrEqual(1);
      }
    }
  });

  it.each<[unknown, string]>([
    ['jonli', 'jonli'], ['JONLI', ''], ['', ''], [null, ''], [undefined, ''], ['bor-emas', ''],
  ])('validVoiceStyle(%j) is %j', (id, valid) => {
    expect(validVoiceStyle(id)).toBe(valid);
  });

  it('finds nothing for an unknown id', () => {
    expect(findVoiceStyle('bor-emas')).toBeNull();
    expect(findVoiceStyle(null)).toBeNull();
  });

  it.each<[string, string]>([
    ['stickman', 'jonli'],
    ['psixologiya', 'hikoyachi'],
    ['sirli', 'sirli'],
    ['tarixiy', 'hujjatli'],
    ['sivilizatsiya--zombi', 'hujjatli'],
    ['ilmiy--3d', 'suhbat'],
    ['biznes--stiker', 'motivatsion'],
    ['o-mening-shablonim', ''],
    ['', ''],
  ])('template %j defaults to %j', (template, style) => {
    expect(voiceStyleByGenre(template)).toBe(style);
  });
});
