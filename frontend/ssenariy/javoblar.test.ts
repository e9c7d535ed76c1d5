import { describe, expect, it } from 'vitest';
import { emptyScriptWork, readPlan, textFingerprint, type ScriptWork } from './ish';
import { sectionsNeedingScenes } from './quvur';
import { replyJsonCases } from '../project/replyJsonCases';
import { sceneFormat, stageFormats } from './promptlar';
import {
  alignNarrations,
  applyStageAnswer,
  cleanReply,
  matchHeading,
  parseEditorAnswer,
  parseFactAnswer,
  parseIdeasAnswer,
  parsePlanAnswer,
  parseSceneAnswer,
  parseScriptAnswer,
  parseThumbnailAnswer,
  retryPrompt,
  type Parsed,
} from './javoblar';

const plan = readPlan({ sarlavhalar: ['T'], hook: 'h', boblar: [{ nom: 'Uyqu' }, { nom: 'Tush' }, { nom: 'Orzu' }] })!;

function work(patch: Partial<ScriptWork> = {}): ScriptWork {
  return { ...emptyScriptWork(), ...patch };
}

describe('cleaning replies', () => {
  it('removes the mark, line-end style, one fence, line-end blanks and extra blank lines', () => {
    expect(cleanReply('\uFEFF  ```json\r\n{"a": 1}   \r\n\r\n\r\n\r\nx\r\n```  ')).toBe('{"a": 1}\n\nx');
    expect(cleanReply('text ```not a fence```')).toBe('text ```not a fence```');
  });
});

describe('plans, ideas and thumbnails', () => {
  it('reads a plan reply into the plan, three titles at most, nameless chapters dropped', () => {
    const r = applyStageAnswer(work({ buzuq: { qadam: 'reja', bob: 0, javob: 'x', muammo: { kod: 'json' } } }), { qadam: 'reja', bob: 0 }, JSON.stringify({
      titles: ['A', 'B', 'C', 'D'],
      hook: 'Why?',
      promise: 'p',
      characters: [{ name: 'Ali', gender: 'Male', age: 'old', description: 'tall' }],
      places: ['uy'],
      twist: 't',
      chapters: [{ name: 'One', idea: 'i', place: 'uy' }, { idea: 'no name' }],
      conclusion: 'c',
      cta: 'sub',
    }), { manbalar: [{ url: 'https://a.uz', nom: 'A' }, { url: 'javascript:x', nom: 'bad' }] });
    expect(r.ok).toBe(true);
    expect(r.ish.buzuq).toBeNull();
    expect(r.ish.reja).toEqual({
      sarlavhalar: ['A', 'B', 'C'],
      tanlangan: 0,
      hook: 'Why?',
      vada: 'p',
      boblar: [{ nom: 'One', goya: 'i', joy: 'uy' }],
      xulosa: 'c',
      cta: 'sub',
      personajlar: [{ ism: 'Ali', tasvir: 'tall', jins: 'erkak', yosh: 'keksa' }],
      joylar: ['uy'],
      burilish: 't',
    });
    expect(r.ish.manbalar.reja).toEqual([{ url: 'https://a.uz', nom: 'A' }]);
  });

  it('chooses the story cast for the plan\'s people unless the user set one', () => {
    const reply = JSON.stringify({ hook: 'h', chapters: [{ name: 'n' }], characters: [{ name: 'Lola', gender: 'female', description: 'a nurse' }] });
    const fresh = applyStageAnswer(work(), { qadam: 'reja', bob: 0 }, reply).ish.qahramonlar;
    expect(fresh.find((e) => e.ism === 'Lola')).toMatchObject({ personajId: expect.any(String) });
    const own = [{ rol: 'MAIN' as const, personajId: 'o-mine', ism: 'Ali' }];
    expect(applyStageAnswer(work({ qahramonlar: own }), { qadam: 'reja', bob: 0 }, reply).ish.qahramonlar).toEqual(own);
  });

  it.each([
    ['', 'bosh'],
    ['I cannot help', 'json'],
    ['[{"name": "x"}]', 'json'],
    ['{"hook": "h", "chapters": [{"idea": "i"}]}', 'bobYoq'],
    ['{"hook": " ", "chapters": [{"name": "n"}]}', 'hookYoq'],
  ])('the plan reply %j is unusable: %s, and kept for the retry', (reply, kod) => {
    const r = applyStageAnswer(work(), { qadam: 'reja', bob: 0 }, reply);
    expect(r.ok).toBe(false);
    expect(r.ish.buzuq).toEqual({ qadam: 'reja', bob: 0, javob: reply, muammo: { kod } });
    expect(r.ish.reja).toBeNull();
  });

  it('ideas come from an object or a bare array; ideas without a title are dropped', () => {
    const r = applyStageAnswer(work(), { qadam: 'goyalar', bob: 0 }, '[{"title":" A ","why":"w","angle":"a"},{"why":"x"}]');
    expect(r.ish.goyalar).toEqual([{ sarlavha: 'A', nega: 'w', burchak: 'a' }]);
    expect(applyStageAnswer(work(), { qadam: 'goyalar', bob: 0 }, '{"ideas":[{"why":"x"}]}').ish.buzuq?.muammo).toEqual({ kod: 'goyaYoq' });
  });

  it('own-topic ideas are never applied to the work', () => {
    const w = work();
    expect(applyStageAnswer(w, { qadam: 'ozMavzu', bob: 0 }, '[{"title":"A"}]')).toEqual({ ish: w, ok: false });
  });

  it('thumbnails join an avoid list and keep three with a scene', () => {
    const r = applyStageAnswer(work(), { qadam: 'prevyu', bob: 0 }, JSON.stringify({
      thumbnails: [{ scene: 'a', avoid: ['x', 'y'], text: 'Katta matn', main: false }, { scene: '' }, { scene: 'b' }, { scene: 'c' }, { scene: 'd' }],
    }));
    expect(r.ish.prevyular).toEqual([
      { scene: 'a', framing: '', avoid: 'x, y', matn: 'Katta matn', main: false },
      { scene: 'b', framing: '', avoid: '', matn: '', main: true },
      { scene: 'c', framing: '', avoid: '', matn: '', main: true },
    ]);
    expect(applyStageAnswer(work(), { qadam: 'prevyu', bob: 0 }, '{"thumbnails":[{"text":"x"}]}').ish.buzuq?.muammo).toEqual({ kod: 'prevyuYoq' });
  });
});

describe('script replies', () => {
  const headings = (names: string[]) => names.map((n) => `## ${n}\n\nMatn ${n}.`).join('\n\n');

  it('keeps only headed sections and records the plan it was written from', () => {
    const r = applyStageAnswer(work({ reja: plan, oldingiSkript: 'old' }), { qadam: 'skript', bob: 0 }, 'Sure! Here it is:\n\n' + headings(['Hook', 'Uyqu', 'Tush', 'Orzu', 'Xulosa']), { kesildi: false });
    expect(r.ok).toBe(true);
    expect(r.ish.skript.startsWith('## Hook\n\nMatn Hook.')).toBe(true);
    expect(r.ish.skriptRejasi).not.toBe('');
    expect(r.ish.oldingiSkript).toBe('');
  });

  it('a script of 4 headings for 5 planned ones fails unless it was cut off; 6 always fail', () => {
    const four = headings(['Hook', 'Uyqu', 'Tush', 'Orzu']);
    expect(parseScriptAnswer(four, plan, false)).toEqual({ ok: false, muammo: { kod: 'son', bor: 4, kerak: 5 } });
    expect(parseScriptAnswer(four, plan, true).ok).toBe(true);
    const six = headings(['Hook', 'Uyqu', 'Tush', 'Orzu', 'Xulosa', 'Extra']);
    expect(parseScriptAnswer(six, plan, true)).toEqual({ ok: false, muammo: { kod: 'son', bor: 6, kerak: 5 } });
  });

  it('numbered headings match their plan names; a heading in another planned place is out of order', () => {
    expect(parseScriptAnswer(headings(['Hook', 'Chapter 1: UYQU', 'Bob 2. Tush', '3) Orzu', 'Xulosa']), plan, false).ok).toBe(true);
    expect(parseScriptAnswer(headings(['Hook', 'Tush', 'Uyqu', 'Orzu', 'Xulosa']), plan, false)).toEqual({
      ok: false,
      muammo: { kod: 'tartib', sarlavha: 'Tush' },
    });
    expect(parseScriptAnswer(headings(['Hook', 'Boshqa', 'Tush', 'Orzu', 'Xulosa']), plan, false).ok).toBe(true);
    expect(parseScriptAnswer('Just text', plan, false)).toEqual({ ok: false, muammo: { kod: 'sarlavhaYoq' } });
  });

  it('a section rewrite replaces the headed section, drops a heading line and keeps the sources once', () => {
    const w = work({
      reja: plan,
      skript: 'Intro\n\n## Hook\n\nold hook\n\n## Uyqu\n\nold',
      kesildi: true,
      manbalar: { goyalar: [], reja: [], skript: [{ url: 'https://a.uz', nom: 'A' }] },
    });
    const r = applyStageAnswer(w, { qadam: 'bob', bob: 0 }, '## Hook\nnew hook', { manbalar: [{ url: 'https://a.uz', nom: 'A2' }, { url: 'https://b.uz', nom: 'B' }] });
    expect(r.ish.skript).toBe('Intro\n\n## Hook\n\nnew hook\n\n## Uyqu\n\nold');
    expect(r.ish.kesildi).toBe(true);
    expect(r.ish.manbalar.skript.map((m) => m.url)).toEqual(['https://a.uz', 'https://b.uz']);
    // A planned section not yet written is appended; the answer's cut-off flag counts there.
    const appended = applyStageAnswer(w, { qadam: 'bob', bob: 2 }, 'tush text', { kesildi: false });
    expect(appended.ish.skript).toBe('Intro\n\n## Hook\n\nold hook\n\n## Uyqu\n\nold\n\n## Tush\n\ntush text');
    expect(appended.ish.kesildi).toBe(false);
    expect(applyStageAnswer(w, { qadam: 'bob', bob: 1 }, '## Only a heading').ish.buzuq?.muammo).toEqual({ kod: 'bosh' });
  });

  it('a section fix keeps the undo copy, drops the section\'s editor issues and moves the report along', () => {
    const skript = '## Hook\n\nold\n\n## Uyqu\n\nrest';
    const issue = (bolim: string) => ({ bolim, tur: 'mantiq' as const, jiddiy: true, iqtibos: '', muammo: 'm', taklif: '' });
    const w = work({ skript, tekshiruv: { iz: textFingerprint(skript), baho: 5, xulosa: 's', kamchiliklar: [issue('Hook'), issue('Uyqu')] } });
    const r = applyStageAnswer(w, { qadam: 'tuzat', bob: 0 }, 'new');
    expect(r.ish.oldingiSkript).toBe(skript);
    expect(r.ish.tekshiruv?.kamchiliklar.map((i) => i.bolim)).toEqual(['Uyqu']);
    expect(r.ish.tekshiruv?.iz).toBe(textFingerprint(r.ish.skript));
    const inBatch = applyStageAnswer({ ...w, oldingiSkript: 'batch start' }, { qadam: 'tuzat', bob: 0 }, 'new', { tuzatPaket: true });
    expect(inBatch.ish.oldingiSkript).toBe('batch start');
    const stale = applyStageAnswer({ ...w, tekshiruv: { ...w.tekshiruv!, iz: 'other' } }, { qadam: 'tuzat', bob: 0 }, 'new');
    expect(stale.ish.tekshiruv?.iz).toBe('other');
  });
});

describe('editor and fact-check replies', () => {
  const skript = '## Hook\n\nh\n\n## Chapter 1: Uyqu sirlari\n\nu';
  const fact = { bolim: 'Hook', tur: 'fakt' as const, jiddiy: true, iqtibos: '', muammo: 'old fact', taklif: '', fakt: true as const };

  it('maps sections, types and severity, and keeps the fact issues of the same script', () => {
    const w = work({ skript, tekshiruv: { iz: textFingerprint(skript), baho: 3, xulosa: '', kamchiliklar: [fact], faktXulosa: 'fs' } });
    const r = applyStageAnswer(w, { qadam: 'tekshir', bob: 0 }, JSON.stringify({
      score: 7.6,
      summary: 'ok',
      issues: [
        { section: '## uyqu sirlari', type: 'Logic', severity: 'MAJOR', quote: 'u', problem: 'p', fix: 'f' },
        { section: 'sirlari', type: 'weird', problem: 'q' },
        { section: 'nowhere', type: 'ear', problem: 'r' },
        { section: 'Hook', type: 'hook' },
      ],
    }));
    expect(r.ish.tekshiruv).toEqual({
      iz: textFingerprint(skript),
      baho: 8,
      xulosa: 'ok',
      kamchiliklar: [
        { bolim: 'Chapter 1: Uyqu sirlari', tur: 'mantiq', jiddiy: true, iqtibos: 'u', muammo: 'p', taklif: 'f' },
        { bolim: 'Chapter 1: Uyqu sirlari', tur: 'boshqa', jiddiy: false, iqtibos: '', muammo: 'q', taklif: '' },
        { bolim: '', tur: 'eshitish', jiddiy: false, iqtibos: '', muammo: 'r', taklif: '' },
        fact,
      ],
      faktXulosa: 'fs',
    });
    expect(applyStageAnswer(w, { qadam: 'tekshir', bob: 0 }, '{"score": 5}').ish.buzuq?.muammo).toEqual({ kod: 'json' });
  });

  it('a fact check of only true claims keeps the editor issues of the same script and no fact issues', () => {
    const editor = { bolim: 'Hook', tur: 'til' as const, jiddiy: false, iqtibos: '', muammo: 'e', taklif: '' };
    const w = work({ skript, tekshiruv: { iz: textFingerprint(skript), baho: 6, xulosa: 's', kamchiliklar: [editor, fact] } });
    const r = applyStageAnswer(w, { qadam: 'fakt', bob: 0 }, '{"summary": "hammasi to\'g\'ri", "claims": [{"verdict": "TRUE", "problem": "x"}]}');
    expect(r.ish.tekshiruv).toEqual({ iz: textFingerprint(skript), baho: 6, xulosa: 's', kamchiliklar: [editor], faktXulosa: "hammasi to'g'ri" });
  });

  it('a fact check of another script starts a report of its own; false claims are serious', () => {
    const w = work({ skript, tekshiruv: { iz: 'old', baho: 6, xulosa: 's', kamchiliklar: [] } });
    const r = applyStageAnswer(w, { qadam: 'fakt', bob: 0 }, JSON.stringify({
      summary: 'x',
      claims: [{ section: 'Hook', verdict: 'false', severity: 'minor', problem: 'p' }, { verdict: 'doubtful', problem: 'd' }, { verdict: 'doubtful' }],
    }));
    expect(r.ish.tekshiruv).toEqual({
      iz: textFingerprint(skript),
      baho: null,
      xulosa: '',
      kamchiliklar: [
        { bolim: 'Hook', tur: 'fakt', jiddiy: true, iqtibos: '', muammo: 'p', taklif: '', fakt: true },
        { bolim: '', tur: 'fakt', jiddiy: false, iqtibos: '', muammo: 'd', taklif: '', fakt: true },
      ],
      faktXulosa: 'x',
    });
  });

  it.each([
    ['', ''],
    ['###', ''],
    ['Hook', 'Hook'],
    ['uyqu', 'Chapter 1: Uyqu sirlari'],
    ['Bob 1 — Uyqu sirlari haqida', 'Chapter 1: Uyqu sirlari'],
  ])('the section %j names the heading %j', (section, heading) => {
    expect(matchHeading(section, ['Hook', 'Chapter 1: Uyqu sirlari'])).toBe(heading);
  });
});

describe('scene splits', () => {
  const section = { sarlavha: 'Uyqu', matn: "Biz har kecha uxlaymiz. Uyqu miyani tiklaydi, bu esa muhim. Tush ko'ramiz." };

  it('narrations that reproduce the section with curly apostrophes are exact', () => {
    const reply = JSON.stringify({
      scenes: [
        { narration: 'Biz har kecha uxlaymiz.', type: ' HERO ', characters: ['a', 'main'], scene: 's1', avoid: ['x'], edit_move: 'tilt up' },
        { narration: 'Uyqu miyani tiklaydi, bu esa muhim. Tush ko’ramiz.', main: false, scene: 's2' },
        { narration: '', scene: '' },
      ],
    });
    const r = parseSceneAnswer(reply, section);
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    expect(r.value.tuzatildi).toBe(false);
    expect(r.value.izi).toBe(section.matn);
    expect(r.value.sahnalar).toHaveLength(2);
    expect(r.value.sahnalar[0]).toMatchObject({ tur: 'hero', main: true, qahramonlar: ['MAIN', 'A'], avoid: 'x', montaj: 'tilt up' });
    expect(r.value.sahnalar[1]).toMatchObject({ tur: 'still', main: false, matn: 'Uyqu miyani tiklaydi, bu esa muhim. Tush ko’ramiz.' });
    expect(r.value.sahnalar[1].qahramonlar).toBeUndefined();
  });

  it('narrations that skip or change a little are realigned to the section\'s own words', () => {
    const r = parseSceneAnswer(
      JSON.stringify([{ narration: 'Biz har kecha uxlaymiz' }, { narration: 'Uyqu miyani tiklaydi bu esa muhim.' }, { narration: 'Tush koramiz.' }]),
      section,
    );
    expect(r).toMatchObject({ ok: true, value: { tuzatildi: true } });
    if (!r.ok) return;
    expect(r.value.sahnalar.map((s) => s.matn)).toEqual(['Biz har kecha uxlaymiz.', 'Uyqu miyani tiklaydi, bu esa muhim.', "Tush ko'ramiz."]);
  });

  it('narrations matching 89% of the section\'s words fail with that share', () => {
    const words = Array.from({ length: 100 }, (_, i) => `soz${i}x`);
    const narration = words.slice(0, 89).join(' ');
    expect(alignNarrations(words.join(' '), [narration]).foiz).toBe(89);
    expect(parseSceneAnswer(JSON.stringify([{ narration }]), { sarlavha: '', matn: words.join(' ') })).toEqual({
      ok: false,
      muammo: { kod: 'matn', foiz: 89 },
    });
  });

  it.each([
    ['', 'bosh'],
    ['no json', 'json'],
    ['{"scenes": "x"}', 'json'],
    ['{"scenes": [{"type": "still"}]}', 'sahnaYoq'],
  ])('the scene reply %j is unusable: %s', (reply, kod) => {
    expect(parseSceneAnswer(reply, section)).toEqual({ ok: false, muammo: { kod } });
  });

  it('a split lands at its section index, padding the list; a vanished section is no broken answer', () => {
    const w = work({ skript: 'Intro text.\n\n## Hook\n\nBir ikki uch.' });
    const r = applyStageAnswer(w, { qadam: 'sahna', bob: 1 }, '[{"narration": "Bir ikki uch."}]');
    expect(r.ok).toBe(true);
    expect(r.ish.sahnalar[0]).toBeNull();
    expect(r.ish.sahnalar[1]?.sarlavha).toBe('Hook');
    expect(applyStageAnswer(w, { qadam: 'sahna', bob: 5 }, '[{"narration": "x"}]')).toEqual({ ish: w, ok: false });
  });

  it('a section past the splits the work keeps is neither asked for nor taken as split', () => {
    const skript = Array.from({ length: 61 }, (_, i) => `## Bob ${i + 1}\n\nBu ${i + 1}-bobning matni.`).join('\n\n');
    let w = work({ skript });
    for (let i = 0; i < 60; i++) {
      const r = applyStageAnswer(w, { qadam: 'sahna', bob: i }, JSON.stringify([{ narration: `Bu ${i + 1}-bobning matni.` }]));
      expect(r.ok).toBe(true);
      w = r.ish;
    }
    expect(sectionsNeedingScenes(w, false)).toEqual([]);
    expect(applyStageAnswer(w, { qadam: 'sahna', bob: 60 }, '[{"narration": "Bu 61-bobning matni."}]')).toEqual({ ish: w, ok: false });
  });
});

describe('asking again', () => {
  it('appends the reason and the start of the previous reply', () => {
    const long = 'x'.repeat(60005);
    const p = retryPrompt('PROMPT', long, { kod: 'tartib', sarlavha: 'Tush' });
    expect(p).toBe(`PROMPT\n\nYour previous reply could not be used: the headings were out of order (problem at "## Tush"). Your previous reply was:\n\n${'x'.repeat(60000)}\n\nReply again, strictly in the required format.`);
    expect(retryPrompt('P', 'r', { kod: 'son', bor: 4, kerak: 5 })).toContain('the script had 4 ## headings, but 5 are required.');
    expect(retryPrompt('P', 'r', { kod: 'matn', foiz: 80 })).toContain(
      'the narrations together matched only 80% of the section text; copy the section word for word.',
    );
  });
});

describe('stage replies as services send them', () => {
  const section = { sarlavha: 'Uyqu', matn: 'Biz har kecha uxlaymiz. Uyqu miyani tiklaydi.' };
  const scripted = work({ skript: '## Uyqu\n\nBiz har kecha uxlaymiz.' });
  const cast: ScriptWork['qahramonlar'] = [{ rol: 'MAIN', personajId: 'p-1', ism: 'Lola' }];
  const stages: [string, (reply: string) => Parsed<unknown>, unknown, string][] = [
    ['ideas', parseIdeasAnswer, { ideas: [{ title: 'Uyqu nega kerak', why: 'w', angle: 'a' }, { title: 'Tushlar', why: 'w', angle: 'a' }] }, stageFormats.ideas],
    ['plan', parsePlanAnswer, { titles: ['Uyqu'], hook: 'Nega?', chapters: [{ name: 'Bir', idea: 'i', place: 'uy' }], conclusion: 'c', cta: 'obuna' }, stageFormats.plan],
    ['scenes', (r) => parseSceneAnswer(r, section), { scenes: [{ narration: 'Biz har kecha uxlaymiz.', scene: 's1' }, { narration: 'Uyqu miyani tiklaydi.', scene: 's2' }] }, sceneFormat([])],
    ['scenes with a story cast', (r) => parseSceneAnswer(r, section, cast), { scenes: [{ narration: 'Biz har kecha uxlaymiz.', characters: ['MAIN'], scene: 's1' }, { narration: 'Uyqu miyani tiklaydi.', characters: [], scene: 's2' }] }, sceneFormat(cast)],
    ['thumbnails', parseThumbnailAnswer, { thumbnails: [{ scene: 'A sleeping brain', framing: 'close', text: 'UYQU' }, { scene: 'Moon', text: 'TUN' }] }, stageFormats.thumbnails],
    ['editor', (r) => parseEditorAnswer(r, scripted), { score: 7, summary: 's', issues: [{ section: 'Uyqu', type: 'logic', severity: 'major', quote: 'q', problem: 'p', fix: 'f' }] }, stageFormats.check],
    ['facts', (r) => parseFactAnswer(r, scripted), { summary: 's', claims: [{ section: 'Uyqu', verdict: 'false', quote: 'q', problem: 'p', fix: 'f' }] }, stageFormats.fact],
  ];
  describe.each(stages)('%s', (_stage, parse, json, example) => {
    it.each(replyJsonCases)('$name', ({ reply, read }) => {
      const answer = JSON.stringify(json);
      const bare = parse(answer);
      expect(bare.ok).toBe(true);
      const r = parse(reply(answer, example));
      expect(read ? r : r.ok).toEqual(read ? bare : false);
    });
  });
});
