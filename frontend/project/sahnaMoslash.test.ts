import { describe, expect, it, vi } from 'vitest';
import { replyJsonCases } from './replyJsonCases';
import { doc } from './namuna';
import { chooseByHand, keepUniqueChoices, listLooseFiles, matchPicturesWithAi, sceneDescriptions, matchByOrder, noSuggestion, parseMatchReply, planCopies, sceneChoices, sceneIdFromLooseName, suggestByName, type LooseFile, type Suggestion } from './sahnaMoslash';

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
    expect(parseMatchReply('[{"picture":1,"scene":"S015","confidence":7}]', 1, ['S015'])?.[0]?.ishonch).toBe(1);
    expect(parseMatchReply('nope', 2, ['S015'])).toBeNull();
    // Scene ids are read trimmed and upper-cased; a later, weaker entry does not replace a scene.
    expect(parseMatchReply('{"matches":[{"picture":1,"scene":" s015 ","confidence":0.8},{"picture":1,"scene":"S014","confidence":0.7}]}', 1, ['S014', 'S015'])).toEqual([{ sahna: 'S015', ishonch: 0.8, manba: 'ai', tanlangan: true }]);
  });
});

describe('loose files of a project', () => {
  const sahna = (id: string, tur: 'hero' | 'still' = 'still', caption = '', matn = '') => ({ id, bob: '', tur, davomiylik: 1000, caption, harakat: '', sfx: [], fayl: '', matn });
  const loyiha = {
    ...doc({ kliplar: [] }),
    sahnalar: [sahna('S001', 'hero', 'Gate', 'The gate opens.'), sahna('S002'), sahna('S003', 'still', '', '')],
    media: [
      { yol: '/p/rasm/b10.png', turi: 'rasm' as const, uzunlik: null },
      { yol: '/dl/road.webp', turi: 'rasm' as const, uzunlik: null },
      { yol: '/dl/S009.png', turi: 'rasm' as const, uzunlik: null },
      { yol: '/dl/tune.mp3', turi: 'ovoz' as const, uzunlik: null },
    ],
  };

  it('lists extra, folder and media-list files without scene ids, each group in name order, once', () => {
    const r = listLooseFiles(loyiha, '/p', { rasm: ['S002.png', 'b10.png', 'b2.jpg', 'notes.txt'], video: ['walk.mp4', 'S001-2.mp4'] }, ['/x/zed.png', '/x/S003.png']);
    expect(r.yoq).toEqual({ rasm: ['S001', 'S003'], video: [] });
    // S001 has its clip, so no scene lacks a video and the loose clip is not listed.
    expect(r.fayllar.map((f) => f.yol)).toEqual(['/x/zed.png', '/p/rasm/b2.jpg', '/p/rasm/b10.png', '/dl/road.webp']);
  });

  it('describes scenes by the prompt scene, else caption and narration, else a placeholder', () => {
    const d = sceneDescriptions(loyiha, '#TIZMOR 1\n\n[S002]\nSTYLE: flat\nSCENE: A   wide river\nAVOID: text\n');
    expect([...d]).toEqual([
      ['S001', 'Gate. The gate opens.'],
      ['S002', 'A wide river'],
      ['S003', '(no description)'],
    ]);
  });
});

describe('matching pictures by sight', () => {
  const files = ['a', 'b', 'c', 'd', 'e', 'f', 'g'].map((n) => rasm(`${n}.png`));
  const scenes = { rasm: [{ id: 'S001', tavsif: 'x' }, { id: 'S002', tavsif: 'y' }], video: [] };
  const base = { fayllar: files, takliflar: files.map(() => noSuggestion), sahnalar: scenes, xatoMatni: String, oqilmadi: (n: string) => `${n}: ?` };

  it('asks five pictures at a time, keeps the more confident of two for a scene, and leaves weak guesses unchosen', async () => {
    const replies = ['{"matches":[{"picture":1,"scene":"S001","confidence":0.7},{"picture":2,"scene":"S001","confidence":0.8},{"picture":3,"scene":"S002","confidence":0.5}]}', 'nonsense'];
    const aiYoz = vi.fn(async (_m: string, rasmlar: unknown[]) => (expect(rasmlar.length).toBeLessThanOrEqual(5), replies.shift() ?? ''));
    const rasmYukla = vi.fn(async (f: LooseFile) => (f.nom === 'd.png' ? Promise.reject(new Error('buzuq')) : { tur: 'image/jpeg' as const, data: f.nom }));
    const r = await matchPicturesWithAi({ ...base, io: { rasm: rasmYukla, aiYoz } });
    expect(aiYoz).toHaveBeenCalledTimes(2);
    expect(aiYoz.mock.calls[0][0]).toContain('These 4 pictures were made for a video');
    expect(r.takliflar.slice(0, 3)).toEqual([
      { sahna: 'S001', ishonch: 0.7, manba: 'ai', tanlangan: false },
      { sahna: 'S001', ishonch: 0.8, manba: 'ai', tanlangan: true },
      { sahna: 'S002', ishonch: 0.5, manba: 'ai', tanlangan: false },
    ]);
    expect(r.xatolar).toEqual(['d.png: Error: buzuq', 'f.png, g.png: ?']);
    expect(r.soralgan).toBe(2);
  });

  it('a stop ends after the current batch', async () => {
    let stop = false;
    const aiYoz = vi.fn(async () => ((stop = true), '[]'));
    const r = await matchPicturesWithAi({ ...base, io: { rasm: async () => ({ tur: 'image/jpeg', data: '' }), aiYoz }, toxtadimi: () => stop });
    expect(aiYoz).toHaveBeenCalledTimes(1);
    expect(r.toxtadi).toBe(true);
  });
});

describe('picture-match replies as services send them', () => {
  it.each(replyJsonCases)('$name', ({ reply, read }) => {
    const answer = JSON.stringify({ matches: [{ picture: 1, scene: 'S014', confidence: 0.9 }, { picture: 2, scene: 'S015', confidence: 0.7 }] });
    const bare = parseMatchReply(answer, 2, ['S014', 'S015']);
    expect(bare?.map((t) => t?.sahna)).toEqual(['S014', 'S015']);
    const example = '{"matches":[{"picture":1,"scene":"S014","confidence":0.9},{"picture":2,"scene":null,"confidence":0}]}';
    expect(parseMatchReply(reply(answer, example), 2, ['S014', 'S015'])).toEqual(read ? bare : null);
  });
});
