import { describe, expect, it } from 'vitest';
import { builtinCharacters, characterSheetPrompt, genreTemplates, type RecurringCharacter } from '../kutubxona';
import { activeBatchStep, characterSamples, referenceLabel, samplesWaiting, toggleSampleMade, type SampleSources } from './namunalar';
import { freshAssistantState, type QueueItem } from './yordamchi';

const item = (id: string, ref: string[]): QueueItem => ({ id, tur: 'sahna', prompt: `SCENE: ${id}`, videoPrompt: '', ref });
const olim = builtinCharacters.find((c) => c.id === 'olim')!;
const own: RecurringCharacter = { id: 'c-1', nom: 'Ali', rol: '', tur: 'cartoon', qulf: 'a tall man in a green coat', referensNomi: 'Ali\n hero,' };
const faceless: RecurringCharacter = { ...own, id: 'c-2', qulf: ' ', referensNomi: 'Shadow-ref' };
const unnamed: RecurringCharacter = { ...own, id: 'c-3', referensNomi: '  ' };
const sources = (extra: Partial<SampleSources> = {}): SampleSources => ({
  ish: {
    shablon: 'ilmiy',
    qahramonlar: [
      { rol: 'MAIN', personajId: 'olim', ism: '' },
      { rol: 'A', personajId: 'c-1', ism: 'Ali' },
      { rol: 'B', personajId: 'c-2', ism: '' },
      { rol: 'B', personajId: 'c-3', ism: 'Vali' },
      { rol: 'A', personajId: 'gone', ism: 'Yoq' },
    ],
  },
  personajlar: [own, faceless, unnamed],
  shablonlar: [],
  nisbat: '16:9',
  ...extra,
});

describe('character samples', () => {
  it('lists cast characters with a reference name and a sheet prompt, then the queue names they do not cover', () => {
    const items = [item('S001', ['P-olim-ref', 'ali HERO']), item('S002', ['Robot-ref', 'p-OLIM-ref']), item('S003', [])];
    const r = characterSamples(items, sources());
    const ilmiy = genreTemplates.find((t) => t.id === 'ilmiy')!;
    expect(r.map((s) => [s.nom, s.rol, s.ism])).toEqual([
      ['P-olim-ref', 'MAIN', ''],
      ['Ali hero', 'A', 'Ali'],
      ['Shadow-ref', 'B', ''],
      ['Robot-ref', null, ''],
    ]);
    expect(r[0].prompt).toBe(characterSheetPrompt({ qulf: olim.qulf.trim() }, ilmiy, '16:9'));
    expect(r[0].prompt).toContain('character reference sheet');
    // No look to draw, and names only the queue knows: nothing to copy but the name.
    expect([r[2].prompt, r[3].prompt]).toEqual([null, null]);
  });

  it('draws vertical sheets for a vertical queue and falls back to the default genre without a template id', () => {
    const [vertical] = characterSamples([], sources({ nisbat: '9:16' }));
    expect(vertical.prompt).toContain('Aspect ratio 9:16 vertical');
    const noTemplate = characterSamples([], sources({ ish: { shablon: '', qahramonlar: [{ rol: 'MAIN', personajId: 'olim', ism: '' }] } }));
    expect(noTemplate[0].prompt).toContain('character reference sheet');
    const unknown = characterSamples([], sources({ ish: { shablon: 'deleted-template', qahramonlar: [{ rol: 'MAIN', personajId: 'olim', ism: '' }] } }));
    expect(unknown[0].prompt).toBeNull();
  });

  it('without a script work only the queue names are samples', () => {
    expect(characterSamples([item('S001', ['Hero-ref'])], sources({ ish: null })).map((s) => s.nom)).toEqual(['Hero-ref']);
  });

  it('group cards name a reference by its sample role and person', () => {
    const r = characterSamples([item('S001', ['Robot-ref'])], sources());
    expect(['P-olim-ref', 'ali HERO', 'Robot-ref', 'Other'].map((n) => referenceLabel(n, r))).toEqual(['MAIN', 'A (Ali)', 'Robot-ref', 'Other']);
  });
});

describe('batch steps', () => {
  const samples = characterSamples([item('S001', ['Robot-ref'])], sources({ ish: null }));

  it('samples first, then pictures while one waits, then the voice', () => {
    const s0 = freshAssistantState(0);
    expect(activeBatchStep(samples, s0, true)).toBe('qahramonlar');
    const made = toggleSampleMade(s0, 'robot-REF');
    expect(made.namunaTayyor).toEqual(['robot-REF']);
    expect(samplesWaiting(samples, made)).toEqual([]);
    expect(activeBatchStep(samples, made, true)).toBe('rasmlar');
    expect(activeBatchStep(samples, made, false)).toBe('ovoz');
    expect(activeBatchStep([], s0, false)).toBe('ovoz');
    // Marking again takes the mark back.
    expect(toggleSampleMade(made, 'Robot-ref').namunaTayyor).toEqual([]);
  });

  it('keeps the last 50 marks', () => {
    let s = freshAssistantState(0);
    for (let i = 0; i < 55; i++) s = toggleSampleMade(s, `n${i}`);
    expect(s.namunaTayyor).toHaveLength(50);
    expect(s.namunaTayyor[0]).toBe('n5');
  });
});
