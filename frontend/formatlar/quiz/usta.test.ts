import { describe, expect, it } from 'vitest';
import { firstIncompleteStep, quizProjectName, quizWizardStepProblems, wholeWithin, type QuizWizardDraft } from './usta';

const ready: QuizWizardDraft = { tur: 'bilim', til: 'uz', mavzu: 'Koinot', shablon: 'flat', soni: '10', soniya: null, nom: '', ota: '/uy/Lumivar' };

describe('wizard step checks', () => {
  it.each<[string, number, Partial<QuizWizardDraft>, string[]]>([
    ['a complete draft passes the first step', 0, {}, []],
    ['an unknown kind', 0, { tur: 'sirli' }, ['tur']],
    ['a blank topic is allowed (the AI picks subjects)', 1, { mavzu: '' }, []],
    ['a topic of exactly the limit', 1, { mavzu: 'a'.repeat(1000) }, []],
    ['a topic past the limit, e.g. handed over from the first-project wizard', 1, { mavzu: 'a'.repeat(1001) }, ['mavzu']],
    ['a topic of the limit in characters, an emoji counted as one', 1, { mavzu: 'a'.repeat(999) + '🪐' }, []],
    ['a topic one character past the limit ending in an emoji', 1, { mavzu: 'a'.repeat(1000) + '🪐' }, ['mavzu']],
    ['a language that is not a narration language', 1, { til: 'xx' }, ['til']],
    ['an unknown look template', 2, { shablon: 'yoq' }, ['shablon']],
    ['the count limits are inclusive', 3, { soni: '5' }, []],
    ['count 100', 3, { soni: ' 100 ' }, []],
    ['count below the limits', 3, { soni: '4' }, ['soni']],
    ['count above the limits', 3, { soni: '101' }, ['soni']],
    ['an empty count box', 3, { soni: '' }, ['soni']],
    ['a fractional count', 3, { soni: '7.5' }, ['soni']],
    ['thinking time typed out of range', 3, { soniya: '16' }, ['soniya']],
    ['thinking time cleared', 3, { soniya: '' }, ['soniya']],
    ['thinking time within range', 3, { soniya: '3' }, []],
    ['a project name past 100 characters', 3, { nom: 'n'.repeat(101) }, ['nom']],
    ['a project name of 99 letters and an emoji is 100 characters', 3, { nom: 'n'.repeat(99) + '😀' }, []],
    ['an emoji and 100 letters are past 100 characters', 3, { nom: '😀' + 'n'.repeat(100) }, ['nom']],
    ['no folder', 3, { ota: ' ' }, ['joy']],
    ['several problems of the last step at once', 3, { soni: '0', soniya: '99', ota: '' }, ['soni', 'soniya', 'joy']],
  ])('%s', (_name, step, change, problems) => {
    expect(quizWizardStepProblems(step, { ...ready, ...change })).toEqual(problems);
  });

  it('a step checks only its own entries', () => {
    const d = { ...ready, tur: 'x', soni: '0' };
    expect(quizWizardStepProblems(1, d)).toEqual([]);
    expect(quizWizardStepProblems(2, d)).toEqual([]);
  });

  it('the start goes back to the first step that is no longer complete', () => {
    expect(firstIncompleteStep(ready)).toBeNull();
    expect(firstIncompleteStep({ ...ready, soni: '1', shablon: 'yoq' })).toBe(2);
    expect(firstIncompleteStep({ ...ready, soni: '1' })).toBe(3);
  });
});

describe('wizard entries', () => {
  it('reads a typed whole number only within its limits', () => {
    expect([wholeWithin('12', 5, 100), wholeWithin('012', 5, 100), wholeWithin('1e2', 5, 100), wholeWithin('-5', 5, 100), wholeWithin('9999999', 5, 10_000_000)]).toEqual([12, 12, null, null, null]);
  });

  it('names the project by the typed name, else the first topic line, else the kind', () => {
    expect(quizProjectName('  Mening quizim ', 'Koinot', 'Umumiy bilim')).toBe('Mening quizim');
    expect(quizProjectName('', '\n  Koinot sirlari\nikkinchi qator', 'Umumiy bilim')).toBe('Koinot sirlari');
    expect(quizProjectName('', 'x'.repeat(150), 'Umumiy bilim')).toHaveLength(100);
    expect(quizProjectName(' ', '  ', 'Umumiy bilim')).toBe('Umumiy bilim');
  });
});
