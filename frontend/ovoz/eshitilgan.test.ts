import { describe, expect, it } from 'vitest';
import { parseWhisperJson, wordsFromCharTimings } from './eshitilgan';

const whisper = (tokens: object[]) => JSON.stringify({ transcription: [{ tokens }] });

describe('parseWhisperJson', () => {
  it('joins tokens into words and ignores special tokens', () => {
    const matn = whisper([
      { text: '[_BEG_]', offsets: { from: 0 } },
      { text: ' ma', offsets: { from: 120 }, t_dtw: 15 },
      { text: 'ktab', offsets: { from: 300 }, t_dtw: 30 },
      { text: '', offsets: { from: 400 } },
      { text: ' bor.', offsets: { from: 480 }, t_dtw: -1 },
      { text: '[_TT_50]', offsets: { from: 500 } },
    ]);
    expect(parseWhisperJson(matn)).toEqual([
      { soz: 'maktab', ms: 150 },
      { soz: 'bor.', ms: 480 },
    ]);
  });

  it('starts a word with the first token, defaults times to 0, drops words without letters', () => {
    const matn = JSON.stringify({
      transcription: [{ tokens: [{ text: 'Salom' }, { text: ' —', offsets: { from: 9 } }] }, { tokens: [{ text: ' dunyo', offsets: {} }] }, { matn: 1 }],
    });
    expect(parseWhisperJson(matn)).toEqual([
      { soz: 'Salom', ms: 0 },
      { soz: 'dunyo', ms: 0 },
    ]);
    expect(parseWhisperJson('{"transcription": []}')).toEqual([]);
    expect(parseWhisperJson('[1, 2]')).toEqual([]);
  });
});

describe('wordsFromCharTimings', () => {
  const yon = (characters: unknown[], boshlar: unknown[], oxirlar?: unknown[]) => ({
    characters,
    character_start_times_seconds: boshlar,
    character_end_times_seconds: oxirlar ?? boshlar.map((b) => (typeof b === 'number' ? b + 0.05 : b)),
  });

  it('gathers characters into words at their first letter', () => {
    const v = yon(['"', 'H', 'i', ' ', ' ', 'y', 'o', '!', ' ', '?'], [0, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5]);
    expect(wordsFromCharTimings(v, 1000)).toEqual([
      { soz: '"Hi', ms: 100 },
      { soz: 'yo!', ms: 300 },
    ]);
  });

  it.each([
    ['start times going back 60 ms', yon(['a', 'b'], [0.5, 0.44]), null],
    ['start times going back 40 ms', yon(['a', 'b'], [0.5, 0.46]), [{ soz: 'ab', ms: 500 }]],
    ['an end past the audio + 500 ms', yon(['a'], [0], [1.6]), null],
    ['an end just inside', yon(['a'], [0], [1.5]), [{ soz: 'a', ms: 0 }]],
    ['unequal lengths', yon(['a', 'b'], [0, 0.1], [0.1]), null],
    ['empty arrays', yon([], []), null],
    ['a character that is not text', yon(['a', 5], [0, 0.1]), null],
    ['a negative time', yon(['a'], [-0.1]), null],
    ['a time that is not finite', yon(['a'], [Number.NaN]), null],
    ['no letters at all', yon(['.', ' ', '!'], [0, 0.1, 0.2]), null],
    ['not an object', 'x', null],
  ])('%s', (_, v, kutilgan) => expect(wordsFromCharTimings(v, 1000)).toEqual(kutilgan));
});
