import { describe, expect, it } from 'vitest';
import { normalizeTemplate } from '../kutubxona';
import type { AiAnswer, AiRequest } from '../kopruk/buyruqlar/turlar';
import { formatOf } from '../project/replyJsonCases';
import { spokenSections } from './bolimlar';
import { emptyScriptWork, readScriptWork, scriptWorkDoc, textFingerprint, type ScriptWork } from './ish';
import {
  applyPastedAnswer,
  buildStageRequest,
  manualPrompt,
  missingStages,
  runFixBatch,
  runFullChain,
  runScriptPipeline,
  runStage,
  sectionsNeedingScenes,
  sectionsToFix,
  type PipelineOptions,
} from './quvur';

const plan = {
  titles: ['Why we dream'],
  hook: 'Why do we dream?',
  promise: 'p',
  chapters: [{ name: 'Brain', idea: 'i' }],
  conclusion: 'c',
  cta: 'Subscribe.',
};
const script = '## Hook\n\nWhy do we dream every night?\n\n## Brain\n\nThe brain sorts memories at night.\n\n## Xulosa\n\nSleep well and subscribe.';

/** What the fake service says to a prompt, by the stage it recognises. */
type Replies = Partial<Record<'reja' | 'skript' | 'tekshir' | 'fakt' | 'tuzat' | 'sahna', (prompt: string) => string>>;

function sceneReply(prompt: string): string {
  const text = /<<<\n([\s\S]*?)\n>>>/.exec(prompt)![1];
  return JSON.stringify({ scenes: [{ narration: text, type: 'hero', scene: 'a moment' }] });
}

const good: Required<Replies> = {
  reja: () => JSON.stringify(plan),
  skript: () => script,
  tekshir: () => '{"score": 9, "summary": "ok", "issues": []}',
  fakt: () => '{"summary": "true", "claims": []}',
  tuzat: () => 'A fixed section.',
  sahna: sceneReply,
};

function stageOf(prompt: string): keyof Replies {
  if (prompt.startsWith('Plan a YouTube video')) return 'reja';
  if (prompt.startsWith('Write the full narration script')) return 'skript';
  if (prompt.startsWith('You are a strict script editor')) return 'tekshir';
  if (prompt.startsWith('You are a careful fact-checker')) return 'fakt';
  if (prompt.includes('An editor found these problems')) return 'tuzat';
  if (prompt.startsWith('Split one section')) return 'sahna';
  throw new Error(`unexpected prompt: ${prompt.slice(0, 40)}`);
}

function harness(replies: Replies = {}, start: ScriptWork = startWork()) {
  const requests: { stage: string; sorov: AiRequest }[] = [];
  const saved: ScriptWork[] = [];
  const progress: string[] = [];
  let stop = false;
  const options: PipelineOptions = {
    ish: start,
    muhit: { nisbat: '16:9', shablon: normalizeTemplate({ id: 'o-1' }), tarix: () => [] },
    ai: { xizmat: 'gemini', tizim: 'SYSTEM', qidiruv: true },
    io: {
      async aiYoz(sorov, kutishda) {
        const stage = stageOf(sorov.matn);
        requests.push({ stage, sorov });
        kutishda(3);
        const reply = (replies[stage] ?? good[stage])(sorov.matn);
        if (reply === 'THROW') throw new Error('Gemini xatosi: 500');
        if (reply === 'STOP') {
          stop = true;
          throw new Error('bekor');
        }
        return { matn: reply, manbalar: [{ url: `https://${stage}.example`, nom: stage }], kesildi: false, keshdan: false } satisfies AiAnswer;
      },
      async ishYoz(work) {
        // What is saved must read back as itself.
        saved.push(readScriptWork(JSON.parse(JSON.stringify(scriptWorkDoc(work)))).ish!);
      },
    },
    holat: (stage, s) => progress.push(`${stage.qadam}${stage.bob}:${s}`),
    toxtadimi: () => stop,
  };
  return { options, requests, saved, progress, stopNow: () => (stop = true) };
}

function startWork(): ScriptWork {
  const w = emptyScriptWork({ xizmat: 'gemini' });
  w.mavzu = 'Dreams';
  return w;
}

describe('a full run', () => {
  it('asks plan, script, both checks and one split per spoken section, saving after every answer', async () => {
    const h = harness();
    const r = await runScriptPipeline(h.options);
    expect(r.ok).toBe(true);
    expect(h.requests.map((q) => q.stage)).toEqual(['reja', 'skript', 'tekshir', 'fakt', 'sahna', 'sahna', 'sahna']);
    expect(h.saved).toHaveLength(8);
    const last = h.saved.at(-1)!;
    expect(last).toEqual(r.ish);
    expect(last.reja?.hook).toBe('Why do we dream?');
    expect(last.skript).toBe(script);
    expect(last.tekshiruv).toMatchObject({ iz: textFingerprint(script), baho: 9, faktXulosa: 'true' });
    expect(last.sahnalar.map((s) => s?.sarlavha)).toEqual(['Hook', 'Brain', 'Xulosa']);
    expect(missingStages(last)).toEqual([]);
    expect(last.manbalar.reja).toEqual([{ url: 'https://reja.example', nom: 'reja' }]);
    expect(h.progress.slice(0, 2)).toEqual(['reja0:0', 'reja0:3']);
  });

  it('sends the work\'s model (the editor model for checks), no search for splits, and the cache unless asked', async () => {
    const start = startWork();
    start.sozlama = { ...start.sozlama, model: 'm1', muharrirModel: 'm2' };
    const h = harness({}, start);
    await runScriptPipeline(h.options);
    const byStage = Object.fromEntries(h.requests.map((q) => [q.stage, q.sorov]));
    expect(byStage.reja).toMatchObject({ xizmat: 'gemini', model: 'm1', tizim: 'SYSTEM', qidiruv: true, yangidan: false });
    expect(byStage.tekshir.model).toBe('m2');
    expect(byStage.sahna).toMatchObject({ model: 'm1', qidiruv: false });
  });

  it('runs only what is missing: a stale split is asked again, current ones are kept', async () => {
    const done = (await runScriptPipeline(harness().options)).ish;
    const changed = { ...done, skript: done.skript.replace('sorts memories', 'files memories') };
    expect(missingStages(changed)).toEqual(['sahnalar']);
    expect(sectionsNeedingScenes(changed, false)).toEqual([1]);
    const h = harness({}, changed);
    expect((await runScriptPipeline(h.options)).ok).toBe(true);
    expect(h.requests.map((q) => q.stage)).toEqual(['sahna']);
    expect(sectionsNeedingScenes(changed, true)).toEqual([0, 1, 2]);
  });

  it('without the automatic editor the checks are skipped', async () => {
    const start = startWork();
    start.sozlama.muharrirAvto = false;
    const h = harness({}, start);
    await runScriptPipeline(h.options);
    expect(h.requests.map((q) => q.stage)).toEqual(['reja', 'skript', 'sahna', 'sahna', 'sahna']);
  });
});

describe('unusable replies', () => {
  it('asks once more with the reason, bypassing the cache, and clears the broken reply once usable', async () => {
    let n = 0;
    const h = harness({ reja: () => (n++ === 0 ? 'Sorry, here is a plan: chapters one and two' : JSON.stringify(plan)) });
    const r = await runScriptPipeline(h.options);
    expect(r.ok).toBe(true);
    const [first, retry] = h.requests;
    expect(first.sorov.yangidan).toBe(false);
    expect(retry.sorov.yangidan).toBe(true);
    expect(retry.sorov.matn).toBe(
      `${first.sorov.matn}\n\nYour previous reply could not be used: the reply was not valid JSON in the required shape. Your previous reply was:\n\nSorry, here is a plan: chapters one and two\n\nReply again, strictly in the required format.`,
    );
    expect(h.saved[0].buzuq).toEqual({ qadam: 'reja', bob: 0, javob: 'Sorry, here is a plan: chapters one and two', muammo: { kod: 'json' } });
    expect(h.saved[1].buzuq).toBeNull();
  });

  it('the format each prompt shows, repeated after the answer, is never taken for it', async () => {
    const echoed = (answer: (prompt: string) => string) => (prompt: string) => `${answer(prompt)}\n\nFormat (as asked): ${formatOf(prompt)}`;
    const h = harness({ reja: echoed(good.reja), tekshir: echoed(good.tekshir), fakt: echoed(good.fakt), sahna: echoed(good.sahna) });
    const r = await runScriptPipeline(h.options);
    expect(r.ok).toBe(true);
    expect(h.requests.map((q) => q.stage)).toEqual(['reja', 'skript', 'tekshir', 'fakt', 'sahna', 'sahna', 'sahna']);
    expect(r.ish.reja).toMatchObject({ sarlavhalar: ['Why we dream'], hook: 'Why do we dream?', boblar: [{ nom: 'Brain' }] });
    expect(r.ish.tekshiruv).toMatchObject({ baho: 9, xulosa: 'ok', kamchiliklar: [] });
    expect(r.ish.sahnalar.flatMap((s) => s?.sahnalar.map((x) => x.scene) ?? [])).toEqual(['a moment', 'a moment', 'a moment']);
  });

  it('a reply that only repeats the format is no JSON and is asked once more with that reason', async () => {
    let n = 0;
    const h = harness({ reja: (prompt) => (n++ === 0 ? `Format (as asked): ${formatOf(prompt)}` : JSON.stringify(plan)) });
    const r = await runScriptPipeline(h.options);
    expect(r.ok).toBe(true);
    expect(h.requests.map((q) => q.stage).slice(0, 2)).toEqual(['reja', 'reja']);
    expect(h.requests[1].sorov.matn).toContain('Your previous reply could not be used: the reply was not valid JSON in the required shape.');
    expect(h.saved[0].buzuq).toMatchObject({ qadam: 'reja', muammo: { kod: 'json' } });
    expect(r.ish.reja?.hook).toBe('Why do we dream?');
  });

  it('a second unusable reply ends the run and leaves it saved for the user', async () => {
    const h = harness({ skript: () => 'No headings at all.' });
    const r = await runScriptPipeline(h.options);
    expect(r).toMatchObject({ ok: false, sabab: 'buzuq', joy: { qadam: 'skript', bob: 0 } });
    expect(h.requests.map((q) => q.stage)).toEqual(['reja', 'skript', 'skript']);
    expect(h.saved.at(-1)!.buzuq).toEqual({ qadam: 'skript', bob: 0, javob: 'No headings at all.', muammo: { kod: 'sarlavhaYoq' } });
    expect(h.saved.at(-1)!.reja).not.toBeNull();
  });

  it('a split of a section that no longer exists fails without a retry', async () => {
    const h = harness({}, { ...startWork(), reja: null });
    const w = (await runScriptPipeline(h.options)).ish;
    const single = harness({}, w);
    const r = await runStage(single.options, { qadam: 'sahna', bob: 7 });
    expect(r).toMatchObject({ ok: false, sabab: 'sorovsiz' });
    expect(single.requests).toEqual([]);
  });
});

describe('stopping and failing', () => {
  it('a stop during a request ends the run cleanly; the saved work resumes from the missing stages', async () => {
    let splits = 0;
    const h = harness({ sahna: (p) => (++splits === 2 ? 'STOP' : sceneReply(p)) });
    const r = await runScriptPipeline(h.options);
    expect(r).toMatchObject({ ok: false, sabab: 'toxtadi', joy: { qadam: 'sahna', bob: 1 } });
    const saved = h.saved.at(-1)!;
    expect(saved).toEqual(r.ish);
    expect(saved.sahnalar.filter(Boolean)).toHaveLength(1);
    expect(saved.buzuq).toBeNull();
    expect(missingStages(saved)).toEqual(['sahnalar']);

    const again = harness({}, saved);
    expect((await runScriptPipeline(again.options)).ok).toBe(true);
    expect(again.requests.map((q) => q.stage)).toEqual(['sahna', 'sahna']);
    expect(again.requests.map((q) => spokenSections(saved.skript).findIndex((s) => q.sorov.matn.includes(`<<<\n${s.matn}\n>>>`)))).toEqual([1, 2]);
  });

  it('a stop pressed between answers asks nothing more', async () => {
    const h = harness({ reja: () => (h.stopNow(), JSON.stringify(plan)) });
    const r = await runScriptPipeline(h.options);
    expect(r).toMatchObject({ ok: false, sabab: 'toxtadi', joy: { qadam: 'skript' } });
    expect(h.requests).toHaveLength(1);
    expect(h.saved).toHaveLength(1);
  });

  it('a request error ends the run with the service\'s sentence', async () => {
    const h = harness({ tekshir: () => 'THROW' });
    expect(await runScriptPipeline(h.options)).toMatchObject({ ok: false, sabab: 'xato', joy: { qadam: 'tekshir' }, xato: 'Gemini xatosi: 500' });
  });

  it('a failing save ends the run with that error', async () => {
    const h = harness();
    h.options.io.ishYoz = async () => {
      throw new Error('ish.json faylini yozib bo\'lmadi: disk full');
    };
    await expect(runScriptPipeline(h.options)).rejects.toThrow('disk full');
  });
});

describe('the editor stage', () => {
  const flawed = '{"score": 4, "summary": "s", "issues": [{"section": "Brain", "type": "logic", "severity": "major", "problem": "Weak."}]}';

  it('fixes sections with serious issues and checks again, at most twice, then goes on to the split', async () => {
    const h = harness({ tekshir: () => flawed });
    const r = await runScriptPipeline(h.options);
    expect(r.ok).toBe(true);
    expect(h.requests.map((q) => q.stage)).toEqual([
      'reja', 'skript', 'tekshir', 'fakt', 'tuzat', 'tekshir', 'fakt', 'tuzat', 'tekshir', 'fakt', 'sahna', 'sahna', 'sahna',
    ]);
    expect(r.ish.skript).toContain('## Brain\n\nA fixed section.');
    // The undo copy is the script from before the last batch.
    expect(r.ish.oldingiSkript).toContain('## Brain\n\nA fixed section.');
    expect(h.saved.find((w) => w.skript.includes('A fixed section.'))!.oldingiSkript).toBe(script);
  });

  it('stops fixing once no serious issue is left', async () => {
    let checks = 0;
    const h = harness({ tekshir: () => (++checks === 1 ? flawed : good.tekshir('')) });
    await runScriptPipeline(h.options);
    expect(h.requests.map((q) => q.stage).slice(2, 7)).toEqual(['tekshir', 'fakt', 'tuzat', 'tekshir', 'fakt']);
  });

  it('a section counts for fixing by an AI issue or a serious local one, unless hidden', () => {
    const w = { ...startWork(), skript: '## Hook\n\nHi there.\n\n## Brain\n\nIt was 1969.\n\n## Eyes\n\nNarrator: look.' };
    expect(sectionsToFix(w, false)).toEqual([{ i: 2, sarlavha: 'Eyes' }]);
    w.tekshiruv = { iz: 'x', baho: null, xulosa: '', kamchiliklar: [{ bolim: 'Hook', tur: 'til', jiddiy: false, iqtibos: 'q', muammo: 'm', taklif: '' }] };
    expect(sectionsToFix(w, false).map((s) => s.sarlavha)).toEqual(['Hook', 'Eyes']);
    expect(sectionsToFix(w, true).map((s) => s.sarlavha)).toEqual(['Eyes']);
    w.yashirin = ['til|Hook|q', 'eshitish|Eyes|Narrator:'];
    expect(sectionsToFix(w, false)).toEqual([]);
  });

  it('the fix batch by hand takes every issue, then checks again', async () => {
    const w = (await runScriptPipeline(harness({ tekshir: () => flawed }).options)).ish;
    const h = harness({}, { ...w, tekshiruv: { ...w.tekshiruv!, kamchiliklar: [{ ...w.tekshiruv!.kamchiliklar[0], jiddiy: false }] } });
    const r = await runFixBatch(h.options);
    expect(r.ok).toBe(true);
    expect(h.requests.map((q) => q.stage)).toEqual(['tuzat', 'tekshir', 'fakt']);
  });
});

describe('without an AI service', () => {
  it('offers the prompt, and after an unusable pasted reply the prompt with the reason', () => {
    const w = startWork();
    const context = { nisbat: '16:9' as const, shablon: null, tarix: [] };
    const prompt = manualPrompt(w, { qadam: 'reja', bob: 0 }, context);
    expect(prompt.startsWith('Plan a YouTube video of about 10 minutes.')).toBe(true);
    const bad = applyPastedAnswer(w, { qadam: 'reja', bob: 0 }, '');
    expect(bad.ok).toBe(false);
    expect(manualPrompt(bad.ish, { qadam: 'reja', bob: 0 }, context)).toContain('Your previous reply could not be used: the reply was empty.');
    expect(manualPrompt(bad.ish, { qadam: 'skript', bob: 0 }, context)).toBe('');
    const ok = applyPastedAnswer(bad.ish, { qadam: 'reja', bob: 0 }, '```json\n' + JSON.stringify(plan) + '\n```');
    expect(ok.ok).toBe(true);
    expect(ok.ish.buzuq).toBeNull();
    expect(ok.ish.manbalar.reja).toEqual([]);
  });

  it('a retry request carries the stored reply only when there is one', () => {
    const w = startWork();
    const o = { xizmat: 'claude', tizim: 't', qidiruv: true, tuzat: true };
    expect(buildStageRequest(w, { qadam: 'prevyu', bob: 0 }, 'P', o)).toEqual({ xizmat: 'claude', model: '', tizim: 't', matn: 'P', qidiruv: false, yangidan: true });
  });
});

describe('the full chain', () => {
  it('asks the plan again although the work has one, and stops at an unusable reply without a retry', async () => {
    const done = harness();
    const first = await runScriptPipeline(done.options);
    const again = harness({}, first.ish);
    expect((await runFullChain(again.options)).ok).toBe(true);
    // The same script text leaves every split current, so no section is split again.
    expect(again.requests.map((q) => q.stage)).toEqual(['reja', 'skript', 'tekshir', 'fakt']);

    const broken = harness({ skript: () => 'no headings here' }, first.ish);
    const r = await runFullChain(broken.options);
    expect(r).toMatchObject({ ok: false, sabab: 'buzuq', joy: { qadam: 'skript' } });
    expect(broken.requests.map((q) => q.stage)).toEqual(['reja', 'skript']);
    expect(r.ish.buzuq).toMatchObject({ qadam: 'skript', javob: 'no headings here' });
  });

  it('a stage asked as a retry sends the stored reply with its reason and skips the cache', async () => {
    const h = harness({ skript: () => 'no headings here' }, startWork());
    await runScriptPipeline(h.options);
    const stored = h.saved.at(-1)!;
    const retry = harness({}, stored);
    await runStage({ ...retry.options, tuzat: true, bittaUrinish: true }, { qadam: 'skript', bob: 0 });
    expect(retry.requests).toHaveLength(1);
    expect(retry.requests[0].sorov.yangidan).toBe(true);
    expect(retry.requests[0].sorov.matn).toContain('no headings here');
  });
});
