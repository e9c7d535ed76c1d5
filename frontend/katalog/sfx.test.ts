import { describe, expect, it } from 'vitest';
import { findSoundEffect, sfxCatalogue } from './sfx';

const bandlar = sfxCatalogue.bandlar;

describe('sound-effect catalogue', () => {
  it('holds 90 sounds with distinct ids', () => {
    expect(sfxCatalogue.versiya).toBe(1);
    expect(bandlar).toHaveLength(90);
    expect(new Set(bandlar.map((s) => s.id)).size).toBe(90);
  });

  it('groups the sounds by category in catalogue order', () => {
    const counts = new Map<string, number>();
    for (const s of bandlar) counts.set(s.toifa, (counts.get(s.toifa) ?? 0) + 1);
    expect([...counts]).toEqual([
      ['whoosh', 11], ["ko'tarilish", 10], ["urg'u", 11], ['pop', 8], ['klik', 13],
      ['signal', 12], ['muhit', 15], ['kulgili', 6], ['raqamli', 4],
    ]);
  });

  it('files every sound under sfx by its id, as a CC0 sound of its own', () => {
    for (const s of bandlar) {
      expect(s.fayl).toBe(`sfx/${s.id}.wav`);
      expect(s.tur).toBe('sfx');
      expect(s.litsenziya).toBe('CC0 1.0');
      expect(s.manba).toBe("O'zimiz sintez qilganmiz: skriptlar/sfx-yasash");
    }
  });

  it('hits inside its own length', () => {
    for (const s of bandlar) {
      expect(Number.isInteger(s.uzunlik) && Number.isInteger(s.zarba)).toBe(true);
      expect(s.zarba).toBeGreaterThanOrEqual(0);
      expect(s.zarba).toBeLessThan(s.uzunlik);
    }
  });

  it.each<[string, string, number, number]>([
    ['whoosh-tez', 'Whoosh tez', 300, 141],
    ['whoosh-orta', "Whoosh o'rtacha", 600, 315],
    ['whoosh-sekin', 'Whoosh sekin', 1100, 555],
    ['ortga-sanash', 'Ortga sanash (3-2-1)', 3600, 3445],
    ['wah-wah', "Wah-wah (qayg'uli)", 2100, 1812],
    ['bonk', 'Bonk', 300, 11],
  ])('%s is %j, %i ms, hit at %i ms', (id, nom, uzunlik, zarba) => {
    expect(findSoundEffect(id)).toMatchObject({ id, nom, uzunlik, zarba });
  });

  it('finds nothing for an unknown id', () => {
    expect(findSoundEffect('whoosh')).toBeNull();
    expect(findSoundEffect('')).toBeNull();
  });
});
