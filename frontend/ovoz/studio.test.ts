import { describe, expect, it } from 'vitest';
import { studioBlocks, studioInstruction } from './studio';

describe('studio blocks', () => {
  it('cuts a 6000-character script into blocks D01, D02, D03 within the limit', () => {
    const gap = 'Bu bir gap bo\u2018lib, unda yigirma belgidan ko\u2018p matn bor. ';
    const skript = Array.from({ length: 6 }, () => gap.repeat(Math.ceil(1000 / gap.length))).join('\n\n');
    expect(skript.length).toBeGreaterThanOrEqual(6000);
    const b = studioBlocks(`  ${skript}  `);
    expect(b.map((x) => x.nom)).toEqual(['D01', 'D02', 'D03']);
    expect(b.every((x) => x.matn.length <= 2500)).toBe(true);
    expect(b.map((x) => x.matn).join('\n\n').replace(/\s+/g, ' ')).toBe(skript.trim().replace(/\s+/g, ' '));
  });

});

describe('the reading instruction', () => {
  it.each<[string, string, string[]]>([
    ['', 'en', ['Read in this tone: warm, calm and clear. Medium pace, never rushed.', 'Natural short pauses at sentence ends and a slightly longer pause at paragraph breaks.', 'No announcer voice, no dramatic movie-trailer tone.']],
    ['sirli va sokin. ', 'uz', ['Read in this tone: sirli va sokin. Medium pace, never rushed.']],
  ])('tone %j, language %s', (ohang, til, boshi) => {
    const q = studioInstruction(ohang, til).split('\n');
    expect(q.slice(0, boshi.length)).toEqual(boshi);
    expect(q).toHaveLength(til === 'en' ? 3 : 4);
    if (til === 'uz') expect(q[3]).toBe('The text is in Uzbek: pronounce every word as a native Uzbek speaker would.');
  });
});
