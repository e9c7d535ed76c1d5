import { describe, expect, it } from 'vitest';
import { doc, ovoz, spans } from '../project/namuna';
import {
  addNarratorFiles,
  addSynthesisedFiles,
  applyBlockMatching,
  checkNarrationLength,
  compareNarratorFiles,
  countWords,
  matchFilesToBlocks,
  narrationBlockBadges,
  placeAudioOnTracks,
  readScriptFiles,
  setProjectScript,
  type NarratorItem,
  type ScriptBlock,
} from './diktor';

const item = (yol: string, joy: NarratorItem['joy'], uzunlik: number | null, blok?: number): NarratorItem => ({
  yol,
  nom: yol.slice(yol.lastIndexOf('/') + 1),
  joy,
  uzunlik,
  olchandi: uzunlik !== null,
  bor: false,
  ...(blok === undefined ? {} : { blok }),
});

const blocks = (...nomlar: string[]): ScriptBlock[] => nomlar.map((nom) => ({ nom, matnUzunligi: 600 }));

describe('narration files in name order', () => {
  it.each<[string[], string[]]>([
    [['/a/10.mp3', '/a/2.mp3', '/a/1.mp3'], ['/a/1.mp3', '/a/2.mp3', '/a/10.mp3']],
    [['/a/intro (2).wav', '/a/intro.wav', '/a/Intro (10).wav'], ['/a/intro.wav', '/a/intro (2).wav', '/a/Intro (10).wav']],
    [['/a/b.wav', '/a/Á.wav'], ['/a/Á.wav', '/a/b.wav']],
  ])('%j', (kirish, kutilgan) => {
    expect([...kirish].sort(compareNarratorFiles)).toEqual(kutilgan);
  });
});

describe('adding narration files', () => {
  it('adds only new sound files, music by its name, and a file on the timeline as not added', () => {
    const loyiha = doc({ kliplar: [ovoz('k1', 0, 1000, { manba: { tur: 'fayl', yol: '/p/ovoz/eski.wav' } })] });
    const oldin = [item('/p/1.wav', 'diktor', 1000)];
    const r = addNarratorFiles(loyiha, ['/p/2.mp3', '/P/1.WAV', '/p/rasm.png', '/p/fon-BGM.mp3', '/p/ovoz/eski.wav', '/p/2.mp3'], oldin);
    expect(r.items.map((i) => [i.nom, i.joy, i.bor])).toEqual([
      ['1.wav', 'diktor', false],
      ['2.mp3', 'diktor', false],
      ['eski.wav', 'yoq', true],
      ['fon-BGM.mp3', 'musiqa', false],
    ]);
    expect(r.yangi).toHaveLength(3);
  });

  it('keeps synthesised chunks in chunk order, measured, whatever their names', () => {
    const loyiha = doc({ kliplar: [ovoz('k1', 0, 1000, { manba: { tur: 'fayl', yol: '/p/ovoz/tts/gemini-00ff.wav' } })] });
    const oldin = [item('/p/ovoz/tts/gemini-ffff.wav', 'diktor', 500)];
    const r = addSynthesisedFiles(loyiha, [
      { yol: '/p/ovoz/tts/gemini-ffff.wav', uzunlik: 500 },
      { yol: '/p/ovoz/tts/gemini-cc00.wav', uzunlik: 2000 },
      { yol: '/p/ovoz/tts/gemini-00ff.wav', uzunlik: 1000 },
      { yol: '/p/ovoz/tts/gemini-aa11.wav', uzunlik: 3000 },
    ], oldin);
    expect(r.map((i) => [i.nom, i.joy, i.uzunlik, i.olchandi])).toEqual([
      ['gemini-ffff.wav', 'diktor', 500, true],
      ['gemini-cc00.wav', 'diktor', 2000, true],
      ['gemini-00ff.wav', 'yoq', 1000, true],
      ['gemini-aa11.wav', 'diktor', 3000, true],
    ]);
  });
});

describe('matching files to script blocks', () => {
  it.each<[string, string[], ScriptBlock[], (number | null)[]]>([
    ['by block name before the number rule', ['/a/02-xulosa.wav', '/a/01-kirish.wav'], blocks('kirish', 'xulosa'), [1, 0]],
    ['block codes in any case', ['/a/tts_d02.wav', '/a/TTS_D01.wav'], blocks('D01', 'D02'), [1, 0]],
    ['by leading number', ['/a/3 end.wav', '/a/1.wav'], blocks('D01', 'D02', 'D03'), [2, 0]],
    ['a number past the blocks, then the lowest free block', ['/a/9.wav', '/a/1.wav'], blocks('D01', 'D02'), [1, 0]],
    ['a four-digit number is no block number', ['/a/1234.wav'], blocks('D01', 'D02'), [0]],
    ['a taken block, and no block left', ['/a/1a.wav', '/a/1b.wav', '/a/x.wav'], blocks('D01', 'D02'), [0, 1, null]],
  ])('%s', (_nom, yollar, bloklar, kutilgan) => {
    expect(matchFilesToBlocks(yollar, bloklar).map((m) => m.blok)).toEqual(kutilgan);
  });

  it('puts the new narration items in block order where the first of them stood', () => {
    const musiqa = item('/a/musiqa.mp3', 'musiqa', null);
    const eski = item('/a/eski.wav', 'diktor', 1000);
    const ikki = item('/a/D02.wav', 'diktor', null);
    const bir = item('/a/D01.wav', 'diktor', null);
    const r = applyBlockMatching([eski, ikki, musiqa, bir], [ikki, musiqa, bir], blocks('D01', 'D02'));
    expect(r.map((i) => [i.nom, i.blok])).toEqual([
      ['eski.wav', undefined],
      ['D01.wav', 0],
      ['D02.wav', 1],
      ['musiqa.mp3', undefined],
    ]);
  });
});

describe('narration length against the block text', () => {
  it.each<[number, number, boolean]>([
    [20000, 600, false],
    [22000, 600, true],
    [72000, 600, true],
    [73000, 600, false],
    [5000, 0, true],
  ])('%i ms for %i characters fits: %s', (ms, belgi, mos) => {
    expect(checkNarrationLength(ms, belgi)).toEqual({ kutilgan: Math.round((belgi / 15) * 1000), mos });
  });

  it('numbers the narration items from their lowest block and flags the one that does not fit', () => {
    const a = item('/a/D02.wav', 'diktor', 40000, 1);
    const b = item('/a/D03.wav', 'diktor', 20000, 2);
    const b2 = narrationBlockBadges([item('/a/m.mp3', 'musiqa', 1000), a, b], blocks('D01', 'D02', 'D03'));
    expect([b2.get(a), b2.get(b)]).toEqual([
      { n: 2, kutilgan: null },
      { n: 3, kutilgan: 40000 },
    ]);
  });
});

describe('placing the files on the tracks', () => {
  const nomlar = { diktor: 'Ovoz', musiqa: 'Musiqa' };
  it('puts narration after the last voice clip and music on a new music track, skipping unreadable files', () => {
    const loyiha = doc({ kliplar: [ovoz('k1', 0, 1500)], yolaklar: doc().yolaklar.filter((y) => y.tur !== 'musiqa') });
    const r = placeAudioOnTracks(loyiha, [item('/a/1.wav', 'diktor', 2000), item('/a/2.wav', 'diktor', null), item('/a/3.wav', 'diktor', 1000.4), item('/a/m.mp3', 'musiqa', 9000), item('/a/x.wav', 'yoq', 100)], nomlar);
    expect(r.qulf).toBe(false);
    expect(spans(r.loyiha, 'y-ovoz')).toEqual(['k1@0+1500', 'k100@1500+2000', 'k101@3500+1000']);
    const musiqa = r.loyiha.yolaklar.find((y) => y.tur === 'musiqa');
    expect(musiqa?.nom).toBe('Musiqa');
    expect(r.loyiha.kliplar.filter((k) => k.yolakId === musiqa?.id).map((k) => [k.davomiylik, k.balandlik])).toEqual([[9000, 0.15]]);
    expect(r.idlar).toHaveLength(3);
    expect(r.loyiha.media.map((m) => m.yol)).toEqual(['/a/1.wav', '/a/3.wav', '/a/m.mp3']);
  });

  it('changes nothing when every voice track is locked', () => {
    const loyiha = doc({ yolaklar: doc().yolaklar.map((y) => (y.tur === 'ovoz' ? { ...y, qulf: true } : y)) });
    const r = placeAudioOnTracks(loyiha, [item('/a/m.mp3', 'musiqa', 900), item('/a/1.wav', 'diktor', 2000)], nomlar);
    expect(r).toEqual({ loyiha, idlar: [], qulf: true });
  });
});

describe('the narration script', () => {
  it('stores the trimmed text and keeps the same project when unchanged', () => {
    const l = doc({ skript: 'Salom' });
    expect(setProjectScript(l, '  Salom \n')).toBe(l);
    expect(setProjectScript(l, 'Xayr').skript).toBe('Xayr');
    expect(countWords("Salom, dunyo! — 2 ta so'z ...")).toBe(5);
  });

  it('reads files in name order, each in its own encoding, and keeps only the fenced blocks of Markdown', () => {
    const utf16 = new Uint8Array([0xff, 0xfe, ...Array.from('Uch').flatMap((c) => [c.charCodeAt(0), 0])]);
    const cp1251 = new Uint8Array([0xcf, 0xf0, 0xe8, 0xe2, 0xe5, 0xf2]);
    const md = new TextEncoder().encode('# Sarlavha\n\n### 1-qism\n```\nBirinchi gap.\n```\nizoh\n### 2\n```\nIkkinchi.\n```\n');
    const r = readScriptFiles([
      { nom: '10.txt', baytlar: utf16 },
      { nom: '2.txt', baytlar: cp1251 },
      { nom: '1-skript.md', baytlar: md },
      { nom: '3.txt', baytlar: new TextEncoder().encode('  \n\n') },
    ]);
    expect(r).toEqual({ matn: 'Birinchi gap.\n\nIkkinchi.\n\nПривет\n\nUch', eskiKodlash: true });
  });
});
