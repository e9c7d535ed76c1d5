import { describe, expect, it } from 'vitest';
import { uiText } from '../matnlar';
import { addToProjectState, editScript, freshRunWork, planProblem, replyEstimate, requestWords, runFailureMessage, scriptFromOldPlan } from './ekran';
import { emptyScriptWork, planFingerprint, type ScriptPlan, type ScriptWork } from './ish';

const plan: ScriptPlan = {
  sarlavhalar: ['A'],
  tanlangan: 0,
  hook: 'Why?',
  vada: '',
  boblar: [
    { nom: 'One', goya: '', joy: '' },
    { nom: 'Two', goya: '', joy: '' },
  ],
  xulosa: '',
  cta: '',
  personajlar: [],
  joylar: [],
  burilish: '',
};

function written(): ScriptWork {
  return {
    ...emptyScriptWork({ xizmat: 'gemini', model: 'm-1' }),
    mavzu: 'Dreams',
    goyalar: [{ sarlavha: 'Idea', nega: '', burchak: '' }],
    reja: plan,
    skript: '## One\n\nText one.',
    skriptRejasi: planFingerprint(plan),
    kesildi: true,
    manbalar: { goyalar: [{ url: 'https://g.example', nom: 'g' }], reja: [{ url: 'https://r.example', nom: 'r' }], skript: [{ url: 'https://s.example', nom: 's' }] },
    buzuq: { qadam: 'sahna', bob: 0, javob: 'x', muammo: { kod: 'json' } },
    sahnalar: [null],
    prevyular: [{ scene: 's', framing: '', avoid: '', matn: 'T', main: true }],
    tekshiruv: { iz: 'abc', baho: 5, xulosa: '', kamchiliklar: [] },
    yashirin: ['k'],
    oldingiSkript: 'old',
    katalogId: 'c-1',
    qahramonlar: [{ rol: 'MAIN', personajId: 'p-1', ism: 'Lola' }],
  };
}

describe('a fresh run', () => {
  it('clears what the pipeline wrote and keeps the topic, ideas, their sources and the cast', () => {
    const w = freshRunWork(written(), 'gemini');
    expect(w).toMatchObject({
      mavzu: 'Dreams',
      reja: null,
      skript: '',
      skriptRejasi: '',
      kesildi: false,
      buzuq: null,
      sahnalar: [],
      prevyular: [],
      tekshiruv: null,
      yashirin: [],
      oldingiSkript: '',
      katalogId: 'c-1',
    });
    expect(w.manbalar).toEqual({ goyalar: [{ url: 'https://g.example', nom: 'g' }], reja: [], skript: [] });
    expect(w.goyalar).toHaveLength(1);
    expect(w.qahramonlar).toHaveLength(1);
    expect(w.sozlama.model).toBe('m-1');
  });

  it.each([
    ['claude', true],
    ['boshqa', false],
  ] as const)('a different service (%s) drops the model; web search is wanted unless it cannot search', (xizmat, qidiruv) => {
    const start = written();
    start.sozlama.qidiruv = false;
    expect(freshRunWork(start, xizmat).sozlama).toMatchObject({ xizmat, model: '', qidiruv });
  });
});

describe('the message of a run that did not finish', () => {
  const joy = { qadam: 'skript', bob: 0 } as const;
  const keep = uiText('ss.oddiy.eskiQoldi');
  it.each([
    ['a stop', { sabab: 'toxtadi' }, false, uiText('av.toxtatildi')],
    ['a stop of a fresh run', { sabab: 'toxtadi' }, true, keep],
    ['an unusable reply', { sabab: 'buzuq' }, false, uiText('ss.oddiy.buzuq', { joy: uiText('av.ish.skript') })],
    ['a prompt that cannot be built', { sabab: 'sorovsiz' }, false, uiText('ss.oddiy.sorovsiz', { joy: uiText('av.ish.skript') })],
    ['a request error of a fresh run', { sabab: 'xato', xato: 'Gemini: 500' }, true, `${uiText('av.xato', { xato: 'Gemini: 500' })} ${keep}`],
  ] as const)('%s', (_name, r, fresh, text) => {
    expect(runFailureMessage({ ok: false, ish: written(), joy, ...r }, fresh)).toBe(text);
  });
});

describe('the plan is ready for a script', () => {
  it.each([
    ['no plan', null, 'ssenariy.rejaKerak'],
    ['a complete plan', plan, null],
    ['a blank hook', { ...plan, hook: '  ' }, 'ssenariy.rejaToliqEmas'],
    ['no chapters', { ...plan, boblar: [] }, 'ssenariy.rejaToliqEmas'],
    ['a second chapter without a name', { ...plan, boblar: [plan.boblar[0], { nom: ' ', goya: 'g', joy: '' }] }, 'ssenariy.rejaToliqEmas'],
  ] as [string, ScriptPlan | null, string | null][])('%s', (_name, p, problem) => {
    expect(planProblem(p)).toBe(problem);
  });
});

describe('script edits and the plan they came from', () => {
  it('a first script records the plan; a later plan edit shows the old-plan warning; the text is cut at 200000', () => {
    const blank = { ...emptyScriptWork(), reja: plan };
    const first = editScript(blank, '## One\n\nHello.');
    expect(first.skriptRejasi).toBe(planFingerprint(plan));
    expect(scriptFromOldPlan(first)).toBe(false);
    const replanned = { ...first, reja: { ...plan, hook: 'Another hook' } };
    expect(scriptFromOldPlan(replanned)).toBe(true);
    expect(editScript(replanned, 'x').skriptRejasi).toBe(first.skriptRejasi);
    expect(editScript(first, 'y'.repeat(200005)).skript).toHaveLength(200000);
  });
});

describe('adding the script to the project', () => {
  it.each([
    ['an empty script', '', '', 'yoq'],
    ['the same narration', '## One\n\nText one.', 'Text one.', 'yoq'],
    ['a project without a script', '## One\n\nText one.', '', 'bor'],
    ['a project with another script', '## One\n\nText one.', 'Other words.', 'tasdiq'],
  ] as const)('%s', (_name, skript, project, state) => {
    expect(addToProjectState({ ...emptyScriptWork(), skript }, { skript: project })).toBe(state);
  });
});

describe('request size notes', () => {
  const words35 = Array.from({ length: 35 }, (_, i) => `word${i}`).join(' ');
  const work = (til: string) => ({ ...emptyScriptWork({ til, davomiylik: 8 }), skript: `## Hook\n${words35}` });
  const template = { sahnaMin: 4, sahnaMax: 8 };

  it.each([
    ['topic ideas', 'en', { qadam: 'goyalar', bob: 0 }, 250],
    ['an editor check', 'en', { qadam: 'tekshir', bob: 0 }, 600],
    ['a plan of at most 6 chapters', 'en', { qadam: 'reja', bob: 0 }, 510],
    ['an English script in words', 'en', { qadam: 'skript', bob: 0 }, 1400],
    ['a character-measured script, 7 characters a word', 'uz', { qadam: 'skript', bob: 0 }, 1029],
    ['a 12 s section: 2 scenes and its 35 words', 'en', { qadam: 'sahna', bob: 0 }, 295],
    ['a section that is not there', 'en', { qadam: 'sahna', bob: 3 }, 0],
  ] as const)('%s', (_n, til, stage, words) => {
    expect(replyEstimate(work(til), stage, template)).toBe(words);
  });

  it('counts words of the request as tokens holding a letter or digit', () => {
    expect(requestWords('You are — a writer.', 'Plan 3 videos ... now')).toBe(8);
  });
});
