import { describe, expect, it } from 'vitest';
import { normalizeTemplate } from '../kutubxona';
import { emptyScriptWork, readPlan, type ScriptWork } from './ish';
import { buildStagePrompt, catalogueTakesPrompt, type PromptContext } from './promptlar';

const template = normalizeTemplate({
  id: 'o-psix',
  sahnaMin: 4,
  sahnaMax: 8,
  videoUlush: 25,
  rasmPrefiks: 'Flat vector art, one accent colour: orange.',
});

const context: PromptContext = { nisbat: '16:9', shablon: template, tarix: ['Why we procrastinate', 'Sleep and memory'] };

const script = [
  '## Hook',
  '',
  'Why do we dream every night?',
  '',
  '## The sleeping brain',
  '',
  'Scientists found that 10% of us remember dreams [music]. Dreams repeat every night.',
  '',
  '## Xulosa',
  '',
  'Sleep well. Subscribe for more.',
].join('\n');

function storyWork(): ScriptWork {
  const w = emptyScriptWork({ til: 'en', davomiylik: 10 });
  w.mavzu = '  Why we dream  ';
  w.reja = readPlan({
    sarlavhalar: ['Why we dream', 'The night shift'],
    tanlangan: 1,
    hook: 'Why do we dream every night?',
    vada: 'You will understand your dreams.',
    boblar: [
      { nom: 'The sleeping brain', goya: 'The brain works at night', joy: 'bedroom' },
      { nom: 'Memory', goya: '' },
    ],
    xulosa: 'Sleep well.',
    cta: 'Subscribe for more.',
    personajlar: [
      { ism: 'Lola', tasvir: 'a nurse in blue', jins: 'ayol', yosh: 'keksa' },
      { ism: 'Tim', jins: 'erkak' },
    ],
    joylar: ['bedroom', 'lab'],
    burilish: 'Dreams are memory practice, in chapter 2.',
  });
  w.skript = script;
  w.qahramonlar = [
    { rol: 'MAIN', personajId: 'c-1', ism: '' },
    { rol: 'A', personajId: 'c-2', ism: 'Lola' },
    { rol: 'B', personajId: 'c-3', ism: 'Tim' },
  ];
  w.tekshiruv = {
    iz: 'x',
    baho: 5,
    xulosa: '',
    kamchiliklar: [
      { bolim: 'The sleeping brain', tur: 'mantiq', jiddiy: true, iqtibos: 'every night', muammo: 'Unclear cause.', taklif: 'Explain why.' },
      { bolim: 'The sleeping brain', tur: 'til', jiddiy: false, iqtibos: '', muammo: 'Hidden one.', taklif: '' },
      { bolim: 'Hook', tur: 'hook', jiddiy: false, iqtibos: '', muammo: 'Other section.', taklif: '' },
    ],
  };
  w.yashirin = ['til|The sleeping brain|'];
  return w;
}

function plainWork(): ScriptWork {
  const w = emptyScriptWork({ til: 'ru', davomiylik: 8 });
  w.mavzu = 'Сон';
  w.reja = readPlan({ sarlavhalar: ['Сон'], hook: 'Зачем?', boblar: [{ nom: 'Мозг', goya: 'Идея' }], xulosa: '', cta: '' });
  w.skript = 'Вступление без заголовка.\n\n## Hook\n\nЗачем мы спим?';
  return w;
}

const golden = (name: string) => `./golden/${name}.txt`;

describe('stage prompts', () => {
  it.each([
    ['goyalar', 0],
    ['reja', 0],
    ['skript', 0],
    ['bob', 1],
    ['bob', 3],
    ['tuzat', 1],
    ['tekshir', 0],
    ['fakt', 0],
    ['sahna', 0],
    ['sahna', 1],
    ['prevyu', 0],
  ] as const)('the %s prompt (section %i) of a work with a story', async (qadam, bob) => {
    await expect(buildStagePrompt(storyWork(), { qadam, bob }, context)).toMatchFileSnapshot(golden(`hikoya-${qadam}-${bob}`));
  });

  it.each([
    ['goyalar', 0],
    ['reja', 0],
    ['skript', 0],
    ['bob', 0],
    ['tekshir', 0],
    ['fakt', 0],
    ['sahna', 0],
    ['prevyu', 0],
  ] as const)('the %s prompt (section %i) of a plain work in a character language, vertical', async (qadam, bob) => {
    const plain = { nisbat: '9:16' as const, shablon: normalizeTemplate({ id: 'o-2', videoUlush: 20 }), tarix: [] };
    await expect(buildStagePrompt(plainWork(), { qadam, bob }, plain)).toMatchFileSnapshot(golden(`oddiy-${qadam}-${bob}`));
  });

  it('the catalogue takes prompt', async () => {
    await expect(catalogueTakesPrompt({ topic: ' Sleep ', channel: 'Tun', minutes: 6, covered: ['Dreams'] })).toMatchFileSnapshot(golden('katalog'));
  });

  it.each([
    [10, '5 to 7 chapters'],
    [1, ' 1 chapters'],
    [2, '1 to 2 chapters'],
  ])('a %i-minute plan asks for %s', (minutes, text) => {
    const w = emptyScriptWork({ davomiylik: minutes });
    expect(buildStagePrompt(w, { qadam: 'reja', bob: 0 }, context)).toContain(text);
  });

  it('asks a Russian 8-minute script for about 7200 characters', () => {
    expect(buildStagePrompt(plainWork(), { qadam: 'skript', bob: 0 }, context)).toContain(
      'Length: 8 minutes when read aloud, about 7200 characters with spaces (roughly 1029 words) in total.',
    );
  });

  it('cannot be built without what a stage needs', () => {
    const empty = emptyScriptWork();
    const cases: [ScriptWork, PromptContext, 'skript' | 'tekshir' | 'fakt' | 'prevyu' | 'sahna' | 'bob' | 'tuzat' | 'ozMavzu', number][] = [
      [empty, context, 'skript', 0],
      [empty, context, 'tekshir', 0],
      [empty, context, 'fakt', 0],
      [empty, context, 'prevyu', 0],
      [storyWork(), context, 'sahna', 3],
      [storyWork(), { ...context, shablon: null }, 'sahna', 0],
      [storyWork(), context, 'bob', 4],
      [storyWork(), context, 'tuzat', 2],
      [storyWork(), context, 'tuzat', 3],
      [storyWork(), context, 'ozMavzu', 0],
    ];
    for (const [w, c, qadam, bob] of cases) expect(buildStagePrompt(w, { qadam, bob }, c), `${qadam} ${bob}`).toBe('');
  });

  it('takes the topic-idea and own-topic prompts from the context when given', () => {
    const c = { ...context, goyaSorovi: (w: ScriptWork) => `ideas for ${w.mavzu}`, ozMavzuSorovi: () => 'own' };
    expect(buildStagePrompt(storyWork(), { qadam: 'goyalar', bob: 0 }, c)).toBe('ideas for   Why we dream  ');
    expect(buildStagePrompt(storyWork(), { qadam: 'ozMavzu', bob: 0 }, c)).toBe('own');
  });
});
