import { describe, expect, it } from 'vitest';
import { doc, ovoz } from '../project/namuna';
import {
  buildWordTimingResult,
  emptyWordTimingDoc,
  filesWithoutMatches,
  isTimingCurrent,
  wordTimingReadFailure,
  readWordTimingDoc,
  voiceFilePathsInOrder,
  type WordTimingFile,
  type WordTimingResult,
} from './sozlarHujjati';

const fayl = (yol: string, ustiga: Partial<WordTimingFile> = {}): WordTimingFile => ({
  yol,
  hajm: 1,
  ozgargan: 1,
  til: 'uz',
  model: 'small-q5',
  dtw: true,
  uzunlik: 10_000,
  oraliq: [],
  sozlar: [],
  ...ustiga,
});

describe('readWordTimingDoc', () => {
  const tahlil = [fayl('/a.mp3')];
  it.each([
    ['null', null, emptyWordTimingDoc(), false],
    ['a version 0 document', { versiya: 0, tahlil }, emptyWordTimingDoc(), false],
    ['tahlil that is not a list', { versiya: 1, tahlil: {} }, emptyWordTimingDoc(), false],
    ['a good document', { versiya: 1, til: 'uz', tahlil }, { versiya: 1, til: 'uz', tahlil, natija: null }, false],
    ['a language that is not text', { versiya: 1, til: 5, tahlil, natija: null }, { versiya: 1, til: null, tahlil, natija: null }, false],
    ['a newer document', { versiya: 2, til: 'en', tahlil }, { versiya: 2, til: 'en', tahlil, natija: null }, true],
  ])('%s', (_, qiymat, hujjat, yangiroq) => expect(readWordTimingDoc(qiymat)).toEqual({ hujjat, yangiroq }));
});

describe('voiceFilePathsInOrder', () => {
  it('lists the distinct files of voice tracks by clip start', () => {
    const loyiha = doc({
      kliplar: [
        ovoz('b', 5000, 1000, { manba: { tur: 'fayl', yol: '/b.mp3' } }),
        ovoz('a', 0, 1000, { manba: { tur: 'fayl', yol: '/a.mp3' } }),
        ovoz('a2', 9000, 1000, { manba: { tur: 'fayl', yol: '/a.mp3' } }),
        ovoz('k', 100, 1000, { manba: { tur: 'kutubxona', id: 'x' } }),
        ovoz('m', 50, 1000, { yolakId: 'y-musiqa', manba: { tur: 'fayl', yol: '/musiqa.mp3' } }),
      ],
    });
    expect(voiceFilePathsInOrder(loyiha)).toEqual(['/a.mp3', '/b.mp3']);
  });
});

describe('isTimingCurrent and filesWithoutMatches', () => {
  const natija: WordTimingResult = {
    usul: 'whisper',
    til: 'uz',
    skript: 'Salom dunyo',
    fayllar: ['/a', '/b', '/c'],
    moslandi: 1,
    sozlar: [
      { soz: 'Salom', fayl: 1, ms: 0, moslandi: true },
      { soz: 'dunyo', fayl: 2, ms: 0, moslandi: false },
    ],
  };
  it('is current only for the same trimmed script and the same files in order', () => {
    expect(isTimingCurrent(natija, '  Salom dunyo\n', ['/a', '/b', '/c'])).toBe(true);
    expect(isTimingCurrent(natija, 'Salom', ['/a', '/b', '/c'])).toBe(false);
    expect(isTimingCurrent(natija, 'Salom dunyo', ['/b', '/a', '/c'])).toBe(false);
    expect(isTimingCurrent(natija, 'Salom dunyo', ['/a', '/b'])).toBe(false);
    expect(isTimingCurrent(null, '', [])).toBe(false);
  });
  it.each([
    ['among the voice files where it was', ['/a', '/x', '/b', '/c'], true],
    ['removed from the voice track since', ['/a', '/b', '/c'], true],
    ['with another file added', ['/a', '/x', '/b', '/c', '/d'], false],
    ['with the files in another order', ['/x', '/b', '/a', '/c'], false],
  ])('a result that left a file out is current with that file %s: %s', (_, yollar, joriy) => {
    expect(isTimingCurrent({ ...natija, chetda: ['/x'] }, 'Salom dunyo', yollar)).toBe(joriy);
  });
  it('reads a stored left-out list that is not a list of paths as none', () => {
    expect(isTimingCurrent({ ...natija, chetda: 7 as unknown as string[] }, 'Salom dunyo', ['/a', '/b', '/c'])).toBe(true);
    expect(isTimingCurrent({ ...natija, chetda: 'abc' as unknown as string[] }, 'Salom dunyo', ['/a', '/x', '/b', '/c'])).toBe(false);
  });
  it('names the files none of whose words matched', () => {
    expect(filesWithoutMatches(natija)).toEqual(['/a', '/c']);
    expect(filesWithoutMatches({ ...natija, usul: 'zaxira' })).toEqual([]);
    expect(filesWithoutMatches({ ...natija, fayllar: ['/a'] })).toEqual([]);
  });
});

describe('wordTimingReadFailure', () => {
  // The program's refusals of a broken `sozlar.json`, as its document reader words them.
  it.each([
    [
      "sozlar.json fayli buzilgan: parse error at line 1, column 2: syntax error while parsing object key - invalid literal; last read: '{b'; expected string literal",
      "So'z vaqti fayli (ovoz/sozlar.json) buzilgan: 1-qator, 2-ustunda JSON yozuvi xato. Faylni o'chiring yoki tuzating, keyin so'z vaqtini qayta aniqlang.",
    ],
    [
      'sozlar.json fayli buzilgan: parse error at line 3, column 513: nesting deeper than 512 levels',
      "So'z vaqti fayli (ovoz/sozlar.json) buzilgan: 3-qator, 513-ustunda JSON yozuvi xato. Faylni o'chiring yoki tuzating, keyin so'z vaqtini qayta aniqlang.",
    ],
    [
      'sozlar.json fayli buzilgan: 64 MB dan katta',
      "So'z vaqti fayli (ovoz/sozlar.json) buzilgan. Faylni o'chiring yoki tuzating, keyin so'z vaqtini qayta aniqlang.",
    ],
    // Other failures are the program's own sentences already.
    ["sozlar.json faylini o'qib bo'lmadi: Ruxsat yo'q", "sozlar.json faylini o'qib bo'lmadi: Ruxsat yo'q"],
  ])('%s', (xato, matn) => {
    expect(wordTimingReadFailure(xato)).toBe(matn);
    expect(wordTimingReadFailure(new Error(xato))).toBe(matn);
  });
});

describe('buildWordTimingResult', () => {
  it('puts a word of the common time line into its own file', () => {
    const fayllar = [fayl('/1', { sozlar: [{ soz: 'bir', ms: 500 }] }), fayl('/2', { sozlar: [{ soz: 'ikki', ms: 2300 }] })];
    const r = buildWordTimingResult('bir ikki', 'uz', fayllar);
    expect(r).toMatchObject({ usul: 'whisper', til: 'uz', skript: 'bir ikki', fayllar: ['/1', '/2'], moslandi: 2 });
    expect(r.sozlar).toEqual([
      { soz: 'bir', fayl: 0, ms: 500, moslandi: true },
      { soz: 'ikki', fayl: 1, ms: 2300, moslandi: true },
    ]);
  });

  it('spreads the script over speech when nothing was heard', () => {
    const r = buildWordTimingResult(' aa bb ', 'en', [fayl('/1', { model: null, oraliq: [[1000, 2000]] })]);
    expect(r).toMatchObject({ usul: 'zaxira', skript: 'aa bb', moslandi: 0 });
    expect(r.sozlar).toEqual([
      { soz: 'aa', fayl: 0, ms: 1000, moslandi: false },
      { soz: 'bb', fayl: 0, ms: 1500, moslandi: false },
    ]);
  });

  it('without a script takes the heard words, snapped to speech', () => {
    const r = buildWordTimingResult('', 'uz', [fayl('/1', { oraliq: [[400, 1400]], sozlar: [{ soz: 'salom', ms: 300 }, { soz: 'dunyo', ms: 900 }] })]);
    expect(r.usul).toBe('skriptsiz');
    expect(r.moslandi).toBe(2);
    expect(r.sozlar).toEqual([
      { soz: 'salom', fayl: 0, ms: 400, moslandi: true },
      { soz: 'dunyo', fayl: 0, ms: 900, moslandi: true },
    ]);
  });

  it('keeps the exact times of words in a file timed by ElevenLabs', () => {
    const fayllar = [
      fayl('/tts', { model: 'elevenlabs-vaqt', oraliq: [[0, 3000]], sozlar: [{ soz: 'bir', ms: 130 }, { soz: 'ikki', ms: 720 }] }),
      fayl('/mik', { oraliq: [[0, 3000]], sozlar: [{ soz: 'uch', ms: 400 }, { soz: 'tort', ms: 900 }] }),
    ];
    const r = buildWordTimingResult('bir ikki uch tort', 'uz', fayllar);
    expect(r.sozlar.map((s) => [s.fayl, s.ms])).toEqual([
      [0, 130],
      [0, 720],
      [1, 0],
      [1, 1333], // spread over [10 s, 13 s] by weights 4 ("ucx") and 5
    ]);
  });

  it('times unmatched script words between their matched neighbours', () => {
    const r = buildWordTimingResult('aa bb cc', 'uz', [fayl('/1', { sozlar: [{ soz: 'aa', ms: 1000 }, { soz: 'cc', ms: 2000 }] })]);
    expect(r.moslandi).toBe(2);
    expect(r.sozlar.map((s) => [s.ms, s.moslandi])).toEqual([
      [1000, true],
      [1500, false],
      [2000, true],
    ]);
  });
});
