import { describe, expect, it } from 'vitest';
import { templateById } from './janrlar';
import { chapterBackground, chapterNumbers, characterSheetPrompt, composeImagePrompt, composeVideoPrompt, scriptHonestyRules } from './promptlar';
import { castWithLockedLooks, type StoryCastEntry } from './qahramonlar';
import { normalizeTemplate } from './shablon';
import { builtinCharacters } from './tayyorPersonajlar';

const bare = (fields: Record<string, unknown>) => normalizeTemplate({ id: 'o-t', ...fields });

describe('chapter backgrounds', () => {
  it('the opening takes the first, later chapters cycle through the others', () => {
    const t = bare({ bobFonlari: ['B0', 'B1', 'B2'] });
    expect([0, 1, 2, 3, 4, -1].map((c) => chapterBackground(t, c))).toEqual(['B0', 'B1', 'B2', 'B1', 'B2', 'B0']);
    expect([0, 1, 5].map((c) => chapterBackground(bare({ bobFonlari: ['only'] }), c))).toEqual(['only', 'only', 'only']);
    expect(chapterBackground(bare({}), 3)).toBe('');
  });

  it('numbers the sections, leaving out the hook and the conclusion', () => {
    expect(chapterNumbers(['Hook', 'Birinchi', '', 'Ikkinchi', 'XULOSA', 'Uchinchi'])).toEqual([0, 1, 0, 2, 0, 3]);
  });
});

describe('the avoid block', () => {
  it.each([
    ['a one-line suffix merges the scene avoid into one line', 'AVOID: text, logos.', 'crowds.', 'AVOID: text, logos, crowds.'],
    ['any case of the label', 'avoid: text ', 'crowds', 'avoid: text, crowds.'],
    ['a longer suffix gets its own scene line', 'Keep it clean.\nNo text.', 'crowds. ', 'Keep it clean.\nNo text.\n\nAVOID: crowds.'],
    ['no suffix', '', 'crowds...', 'AVOID: crowds.'],
    ['no scene avoid', 'AVOID: text.', '  ', 'AVOID: text.'],
  ])('%s', (_name, suffix, avoid, expected) => {
    const prompt = composeImagePrompt(bare({ rasmSuffiks: suffix }), { scene: 's', avoid, main: false });
    expect(prompt.slice(prompt.indexOf('SCENE: s\n\n') + 'SCENE: s\n\n'.length)).toBe(expected);
  });
});

describe('image prompts', () => {
  const cast: StoryCastEntry[] = [
    { rol: 'MAIN', personajId: 'kozoynakli', ism: '' },
    { rol: 'A', personajId: 'stk-qiz', ism: 'Malika' },
    { rol: 'B', personajId: 'stk-bobo', ism: 'Bobur' },
  ];
  const looks = castWithLockedLooks(cast, []);

  it('stickman, chapter 3, two cast members, vertical', async () => {
    const prompt = composeImagePrompt(
      templateById('stickman'),
      { scene: ' Malika hands the old man a cup of tea on a bench ', framing: 'medium shot', avoid: 'rain.', rollar: ['A', 'B', 'MAIN'], cast: looks },
      3,
      '9:16',
    );
    await expect(prompt).toMatchFileSnapshot('namuna/stickman-bob3-ikki.txt');
  });

  it('psychology, a plain text scene with the template hero', async () => {
    await expect(composeImagePrompt(templateById('psixologiya'), 'a person sitting alone at a kitchen table late at night, staring at a glowing phone')).toMatchFileSnapshot(
      'namuna/psixologiya-oddiy.txt',
    );
  });

  it('mystery in the zombie look, one cast member by default', async () => {
    await expect(composeImagePrompt(templateById('sirli--zombi'), { scene: 'the detective finds a key', cast: castWithLockedLooks([{ rol: 'MAIN', personajId: 'zombi-detektiv', ism: 'Sam' }], []) }, 1)).toMatchFileSnapshot(
      'namuna/sirli-zombi-bitta.txt',
    );
  });

  it('a scene without the main character and without a cast has no characters block', () => {
    const prompt = composeImagePrompt(templateById('psixologiya'), { scene: 'an empty street', main: false });
    expect(prompt).not.toContain('CHARACTERS');
  });

  it('a cast with none of the roles in the picture has no characters block', () => {
    expect(composeImagePrompt(templateById('stickman'), { scene: 's', rollar: ['B'], cast: looks.slice(0, 2) })).not.toContain('CHARACTERS');
  });

  it('a template without style or hero leaves their blocks out', () => {
    expect(composeImagePrompt(bare({}), { scene: 'x', framing: ' ' })).toBe(
      'Generate exactly one image from the prompt below. Do not rewrite, shorten or add to it. Aspect ratio 16:9 horizontal.\n\nSCENE: x',
    );
  });

  it('the reference sheet of a character in its template', async () => {
    const character = builtinCharacters.find((c) => c.id === 'stk-qiz')!;
    await expect(characterSheetPrompt(character, templateById('stickman'))).toMatchFileSnapshot('namuna/varaq-stk-qiz.txt');
  });
});

describe('video prompts', () => {
  it.each([
    ['the sound goes before the negative part', 'Slow pan. Negative: no text.', ' The boy walks ', 'rain on the roof. ', 'The boy walks Slow pan. Sound: rain on the roof. Negative: no text.'],
    ['a suffix starting with the negative part gets the sound after it', 'Negative: no text.', 'Walks', 'wind', 'Walks Negative: no text. Sound: wind.'],
    ['no sound', 'Slow pan. Negative: no text.', 'Walks', '  ', 'Walks Slow pan. Negative: no text.'],
    ['no suffix', '', '', 'wind.', 'Sound: wind.'],
    ['a word merely containing "Negative:"', 'Slow pan. NonNegative: x.', 'Walks', 'wind', 'Walks Slow pan. NonNegative: x. Sound: wind.'],
  ])('%s', (_name, suffix, motion, sound, expected) => {
    expect(composeVideoPrompt({ videoSuffiks: suffix }, motion, sound)).toBe(expected);
  });
});

it('the honesty rules are five lines', () => {
  expect(scriptHonestyRules.split('\n')).toHaveLength(5);
});
