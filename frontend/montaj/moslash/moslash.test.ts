import { describe, expect, it } from 'vitest';
import { chooseByHand, keepUniqueChoices, matchByOrder, noSuggestion, parseMatchReply, planCopies, sceneChoices, sceneIdFromLooseName, suggestByName, type LooseFile, type Suggestion } from './moslash';

const rasm = (nom: string): LooseFile => ({ yol: `/dl/${nom}`, nom, turi: 'rasm' });
const video = (nom: string): LooseFile => ({ yol: `/dl/${nom}`, nom, turi: 'video' });
const ai = (sahna: string | null, ishonch: number): Suggestion => ({ sahna, ishonch, manba: 'ai', tanlangan: sahna !== null && ishonch >= 0.6 });

describe('scene matching of loose files', () => {
  it.each([
    ['scene_14.jpg', 'S014'],
    ['S7 final.png', 'S007'],
    ['sahna-0003.webp', 'S003'],
    ['Scene 1200.png', 'S1200'],
    ['photo_2024.png', null],
    ['scene_0.png', null],
    ['cats.png', null],
  ])('reads %s as %s', (nom, id) => {
    expect(sceneIdFromLooseName(nom)).toBe(id);
  });

  it('suggests by name only scenes that lack that kind, one file per scene', () => {
    const fayllar = [rasm('scene_2.png'), rasm('S2 copy.png'), rasm('scene_9.png'), video('scene_2.mp4')];
    const t = suggestByName(fayllar, { rasm: ['S002', 'S003'], video: ['S002'] });
    expect(t.map((x) => [x.sahna, x.tanlangan])).toEqual([['S002', true], ['S002', false], [null, false], ['S002', true]]);
  });

  it('matches by order when the unchosen files are as many as the free scenes, else not', () => {
    const uch = [rasm('c 10.png'), rasm('c 2.png'), rasm('c 1.png')];
    const yoq = { rasm: ['S001', 'S004', 'S005'], video: [] };
    expect(matchByOrder(uch, uch.map(() => noSuggestion), yoq)?.map((x) => x.sahna)).toEqual(['S005', 'S004', 'S001']);
    const tort = [...uch, rasm('c 3.png')];
    expect(matchByOrder(tort, tort.map(() => noSuggestion), yoq)).toBeNull();
  });

  it('keeps the more confident of two AI answers for one scene; a low confidence stays an unchosen guess', () => {
    const fayllar = [rasm('a.png'), rasm('b.png'), rasm('c.png')];
    const t = keepUniqueChoices(fayllar, [ai('S001', 0.7), ai('S001', 0.8), ai('S002', 0.5)]);
    expect(t.map((x) => x.tanlangan)).toEqual([false, true, false]);
    expect(t[2]).toMatchObject({ sahna: 'S002', ishonch: 0.5 });
  });

  it('a choice by hand takes the scene from another file of the same kind and shrinks the others lists', () => {
    const fayllar = [rasm('a.png'), rasm('b.png'), video('c.mp4'), rasm('d.png')];
    const yoq = { rasm: ['S001', 'S002'], video: ['S001'] };
    let t = [ai('S001', 0.9), noSuggestion, ai('S001', 0.9), noSuggestion];
    t = chooseByHand(fayllar, t, 1, 'S001');
    expect(t.map((x) => [x.sahna, x.tanlangan, x.manba])).toEqual([['S001', false, 'ai'], ['S001', true, 'qolda'], ['S001', true, 'ai'], [null, false, null]]);
    expect(sceneChoices(fayllar, t, yoq, 3)).toEqual(['S002']);
    expect(sceneChoices(fayllar, t, yoq, 0)).toEqual(['S001', 'S002']);
    expect(sceneChoices(fayllar, t, yoq, 1)).toEqual(['S001', 'S002']);
    expect(chooseByHand(fayllar, t, 1, null)[1]).toEqual({ sahna: null, ishonch: 0, manba: 'qolda', tanlangan: true });
  });

  it('names copies with the first free scene-file name, skipping names taken earlier in the batch', () => {
    const fayllar = [rasm('x.JPEG'), rasm('y.png'), video('z.MP4')];
    const t: Suggestion[] = [
      { sahna: 'S001', ishonch: 1, manba: 'qolda', tanlangan: true },
      { sahna: 'S001', ishonch: 1, manba: 'qolda', tanlangan: true },
      { sahna: 'S003', ishonch: 1, manba: 'qolda', tanlangan: true },
    ];
    expect(planCopies(fayllar, t, { rasm: ['s001.jpg'], video: [] }).map((r) => `${r.ichki}/${r.nom}`)).toEqual(['rasm/S001-2.jpg', 'rasm/S001.png', 'video/S003.mp4']);
  });

  it('reads AI matches leniently and drops unknown scenes and pictures out of range', () => {
    const t = parseMatchReply(
      'Here: {"matches":[{"picture":1,"scene":"S014","confidence":0.95},{"picture":2,"scene":null,"confidence":0.9},{"picture":3,"scene":"S999","confidence":1},{"picture":4,"scene":"S014","confidence":1},{"picture":1.5,"scene":"S014"}]}',
      3,
      ['S014', 'S015'],
    );
    expect(t).toEqual([{ sahna: 'S014', ishonch: 0.95, manba: 'ai', tanlangan: true }, { sahna: null, ishonch: 0, manba: 'ai', tanlangan: false }, null]);
    expect(parseMatchReply('[{"picture":1,"scene":"S015","confidence":7}]', 1, ['S015'])[0]?.ishonch).toBe(1);
    expect(parseMatchReply('nope', 2, ['S015'])).toEqual([null, null]);
  });
});
