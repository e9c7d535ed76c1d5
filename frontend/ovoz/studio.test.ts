import { describe, expect, it } from 'vitest';
import { allTemplates } from '../kutubxona';
import { currentStudioFiles, studioBlocks, studioInstruction, studioSettings } from './studio';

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

describe('what the studio panel starts from', () => {
  const shablonlar = allTemplates([]);
  const [a, b] = shablonlar.filter((t) => t.ohang !== '');
  const kanal = { til: 'ru', shablon: a.id, ovozManba: 'gemini' as const, ovozNomi: 'Puck' };
  it.each([
    ['the channel', kanal, { til: 'en', shablon: b.id }, { ovoz: 'Puck', ohang: a.ohang, til: 'ru' }],
    ['the work without a channel', null, { til: 'en', shablon: b.id }, { ovoz: 'Kore', ohang: b.ohang, til: 'en' }],
    ['nothing', null, null, { ovoz: 'Kore', ohang: '', til: 'uz' }],
    ['an ElevenLabs channel', { ...kanal, ovozManba: 'elevenlabs' as const }, null, { ovoz: 'Kore', ohang: a.ohang, til: 'ru' }],
  ])('from %s', (_, k, ish, kutilgan) => {
    expect(studioSettings(k, ish, shablonlar)).toEqual(kutilgan);
  });

  it('hands over the files only when each block has one matched to its present text', () => {
    const bloklar = [{ nom: 'D01', matn: 'Bir.' }, { nom: 'D02', matn: 'Ikki.' }];
    const fayllar = { D01: { yol: '/d/D01.wav', matn: 'Bir.' }, D02: { yol: '/d/D02.wav', matn: 'Ikki.' } };
    expect(currentStudioFiles(bloklar, fayllar)).toEqual(['/d/D01.wav', '/d/D02.wav']);
    expect(currentStudioFiles([bloklar[0], { nom: 'D02', matn: 'Uch.' }], fayllar)).toBeNull();
    expect(currentStudioFiles(bloklar, { D01: fayllar.D01 })).toBeNull();
    expect(currentStudioFiles([], {})).toBeNull();
  });
});
