// The extended view of the script screen: every stage with its own button (or, without an AI
// service, its copy-and-paste box), the full chain, the plan editor, the script card, the
// unusable-reply box, the scene card and the prompt card, and adding the script to the project.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { errorText, invokeAiKeshda, invokeAiYoz, invokePromptlarYoz, invokeSkriptOqi, invokeSkriptTanla } from '../kopruk/buyruqlar';
import { importScriptFiles } from './fayllar';
import { EditorPanel } from './MuharrirPaneli';
import { uiText } from '../matnlar';
import type { ProjectDoc } from '../project';
import { changeProjectHeld } from '../project/ishTutishi';
import { ConfirmButton } from '../ui/TasdiqTugmasi';
import type { TypingSettled } from '../ui/useTypingSettled';
import { addToProjectState, chapterCountWarning, planProblem, replyEstimate, requestWords, searchWanted, spokenOf, withService } from './ekran';
import type { ScriptWork, WorkService } from './ish';
import { problemText } from './javoblar';
import { PlanEditor } from './RejaMuharriri';
import { applyPastedAnswer, buildStageRequest, manualPrompt, runFixBatch, runFullChain, runStage, sectionsNeedingScenes, type PipelineOptions, type PipelineResult } from './quvur';
import { buildStagePrompt, type PromptContext, type Stage } from './promptlar';
import { ScenesCard, PromptsCard } from './SahnaKartasi';
import type { RunControl, ScreenContext, StageAsk, StageButton, StageRunner } from './ekranTurlari';
import { IdeasCard, ownTopicsAsk, useTopicsDoc } from './GoyalarKartasi';
import { applyOwnTopics } from './goyalar';
import { changeTopicsDoc, loadTopicsDoc } from '../mavzular/hujjat';
import type { TopicCategory } from '../mavzular/katalog';
import { ScriptCard, SectionTable } from './SkriptKartasi';
import { StoryCastPicker } from './HikoyaQahramonlari';
import { runFailureMessage } from './ekran';

export interface ExtendedViewProps {
  papka: string;
  work: ScriptWork;
  project: ProjectDoc;
  ctx: ScreenContext;
  xizmat: WorkService | null;
  tizim: string;
  control: RunControl;
  edit: (f: (w: ScriptWork) => ScriptWork) => void;
  saveNow: (w: ScriptWork) => Promise<void>;
  /** Saves the screen's pending edit; false when it could not be saved (the screen shows why). */
  flush: () => Promise<boolean>;
  xabar: (m: string[]) => void;
  xato: (m: string) => void;
  projectChanged: (next: ProjectDoc, before: ProjectDoc) => void;
  addToProject: () => void;
  /** The repetition guard before a plan is asked for: true to go on. */
  takrorOtdi: () => Promise<boolean>;
  /** The topic field's key-settle guard: a request goes once the field's last keys are in. */
  tinch: TypingSettled;
}


export function ExtendedView(p: ExtendedViewProps): ReactElement {
  const { work, project, ctx, xizmat, control } = p;
  const [notes, setNotes] = useState<string[]>([]);
  const [paste, setPaste] = useState<{ stage: Stage; text: string } | null>(null);
  const [toifa, setToifa] = useState<TopicCategory | null>(null);
  const [topics, setTopics] = useTopicsDoc(control.band);
  // The prompt overrides of the last ideas and own-topics requests, for their retry and pasted reply.
  const lastAsk = useRef(new Map<string, StageAsk>());
  const band = control.band;
  const shablon = ctx.shablon;
  const context = (o: StageAsk = {}): PromptContext => ({
    nisbat: project.nisbat,
    shablon,
    tarix: ctx.tarix,
    ...(o.goyaSorovi ? { goyaSorovi: o.goyaSorovi } : {}),
    ...(o.ozMavzuSorovi ? { ozMavzuSorovi: o.ozMavzuSorovi } : {}),
  });
  const ideasAsk = (t = topics) => ownTopicsAsk({ kanalId: project.kanalId, kanal: ctx.kanal?.nom ?? null, tarix: ctx.tarix, topics: t, toifa });

  const options = (ish: ScriptWork, svc: WorkService, holat: PipelineOptions['holat'], toxtadimi: () => boolean, seen: string[], o: StageAsk = {}): PipelineOptions => ({
    ish,
    muhit: { ...context(o), tarix: () => ctx.tarix },
    yangidan: o.yangidan === true,
    ai: { xizmat: svc, tizim: p.tizim, qidiruv: searchWanted(ish, svc) },
    personajlar: ctx.personajlar,
    bittaUrinish: true,
    io: {
      aiYoz: async (sorov, kutishda) => {
        const answer = await invokeAiYoz(p.papka, sorov, kutishda);
        if (answer.keshdan) seen.push(uiText('ssenariy.keshdan'));
        if (answer.qidiruvsiz === true) seen.push(uiText('ssenariy.qidiruvsiz'));
        return answer;
      },
      ishYoz: p.saveNow,
    },
    holat,
    toxtadimi,
  });

  const ask = (body: (o: PipelineOptions) => Promise<PipelineResult>, tuzat = false, guarded = false, o: StageAsk = {}, needsTopic = true) => {
    if (xizmat === null || xizmat === 'qolda') return;
    if (needsTopic && work.mavzu.trim() === '') {
      p.xabar([uiText('av.mavzuKerak')]);
      return;
    }
    const svc = xizmat;
    void control.start(async (holat, toxtadimi) => {
      if (guarded && !(await p.takrorOtdi())) return;
      if (!(await p.flush())) return;
      const seen: string[] = [];
      const start = withService(work, svc);
      const result = await body({ ...options(start, svc, holat, toxtadimi, seen, o), tuzat });
      setNotes([...new Set(seen)]);
      if (!result.ok && result.sabab === 'xato') p.xato(result.xato ?? '');
      else if (!result.ok && result.sabab !== 'buzuq') p.xabar([runFailureMessage(result, false)]);
    });
  };

  // The channel's own topics: a usable reply goes into the topics document as it is when the reply
  // comes (a topic recorded meanwhile stays), not into the work.
  const takeOwnTopics = async (w: ScriptWork, reply: string): Promise<void> => {
    const now = await loadTopicsDoc();
    if (now.yangiroq) return;
    const r = applyOwnTopics(w, now.fayl, reply, ideasAsk(now), new Date());
    await p.saveNow(r.ish);
    if (!r.ok) return;
    const yangi = r.fayl.oz.slice(now.fayl.oz.length);
    setTopics(await changeTopicsDoc((f) => ({ ...f, oz: [...f.oz, ...yangi.filter((t) => !f.oz.some((x) => x.id === t.id))] })));
    p.xabar([uiText('mavzu.ozQoshildi', { son: r.son })]);
  };

  const askOwnTopics = (o: StageAsk) => {
    if (xizmat === null || xizmat === 'qolda' || !o.ozMavzuSorovi) return;
    const svc = xizmat;
    const stage: Stage = { qadam: 'ozMavzu', bob: 0 };
    void control.start(async (holat, toxtadimi) => {
      if (!(await p.flush())) return;
      const w = withService(work, svc);
      const sorov = buildStageRequest(w, stage, o.ozMavzuSorovi!(), { xizmat: svc, tizim: p.tizim, qidiruv: searchWanted(w, svc), yangidan: true, tuzat: o.tuzat === true });
      holat(stage, 0);
      let reply: string;
      try {
        reply = (await invokeAiYoz(p.papka, sorov, (n) => holat(stage, n))).matn;
      } catch (e) {
        if (toxtadimi()) p.xabar([uiText('av.toxtatildi')]);
        else p.xato(errorText(e));
        return;
      }
      await takeOwnTopics(w, reply);
    });
  };

  const runner: StageRunner = {
    qolda: xizmat === null,
    band,
    stage: (stage, given = {}) => {
      const own = stage.qadam === 'goyalar' || stage.qadam === 'ozMavzu';
      if (own && given.tuzat !== true) lastAsk.current.set(stage.qadam, given);
      const o: StageAsk = own && given.tuzat === true ? { ...lastAsk.current.get(stage.qadam), tuzat: true } : given;
      const guarded = stage.qadam === 'reja' && o.tuzat !== true;
      if (xizmat !== null) {
        if (stage.qadam === 'ozMavzu') return askOwnTopics(o);
        return ask((opts) => runStage(opts, stage), o.tuzat === true, guarded, o, !own);
      }
      void (async () => {
        if (guarded && work.mavzu.trim() !== '' && !(await p.takrorOtdi())) return;
        const prompt = manualPrompt(work, stage, context(o));
        void navigator.clipboard?.writeText(`${p.tizim}\n\n---\n\n${prompt}`).catch(() => {});
        setPaste({ stage, text: '' });
      })();
    },
  };

  // The user's own script files replace the script; a file read as Windows-1251 is pointed out.
  const importFiles = async () => {
    try {
      const r = await importScriptFiles(work, { tanla: invokeSkriptTanla, oqi: invokeSkriptOqi }, uiText('diktor.fayldanSarlavha'));
      if (r === null) return;
      p.edit((w) => ({ ...w, skript: r.ish.skript, kesildi: false, skriptRejasi: r.ish.skriptRejasi }));
      if (r.windows1251) p.xabar([uiText('diktor.kodlash')]);
    } catch (e) {
      p.xato(errorText(e));
    }
  };

  // A pasted or repaired reply, checked like a service's answer.
  const applyReply = (stage: Stage, text: string) => {
    if (stage.qadam === 'ozMavzu') void takeOwnTopics(work, text).catch((e: unknown) => p.xato(errorText(e)));
    else p.edit((w) => applyPastedAnswer(w, stage, text, ctx.personajlar).ish);
  };

  const applyPaste = () => {
    if (paste === null) return;
    applyReply(paste.stage, paste.text);
    setPaste(null);
  };

  const allScenes = () =>
    ask(async (o) => {
      let last: PipelineResult = { ok: true, ish: o.ish };
      let ish = o.ish;
      for (const i of sectionsNeedingScenes(ish, false)) {
        last = await runStage({ ...o, ish }, { qadam: 'sahna', bob: i });
        ish = last.ish;
        if (!last.ok) break;
      }
      return last;
    });

  // A request put off until the topic's keys are in runs with the work as it is then.
  const settled = useRef({ runner, full: () => ask(runFullChain, false, true) });
  settled.current = { runner, full: () => ask(runFullChain, false, true) };

  const problem = planProblem(work.reja);
  const count = chapterCountWarning(work.reja, work.sozlama.davomiylik);
  const addState = addToProjectState(work, project);
  const cached = useCacheMarks(p.papka, work, xizmat, p.tizim, context());
  // The request note of a stage: the answer is in the cache, or how many words go and come back.
  const requestNote = (stage: Stage, o: StageAsk = {}): string | null => {
    if (xizmat === null || xizmat === 'qolda') return null;
    if (stage.bob === 0 && !o.yangidan && cached.has(stage.qadam)) return uiText('ssenariy.keshda');
    const prompt = stage.qadam === 'ozMavzu' ? (o.ozMavzuSorovi?.() ?? '') : buildStagePrompt(work, stage, context(o));
    return uiText('ssenariy.taxmin', { kir: requestWords(p.tizim, prompt), chiq: replyEstimate(work, stage, shablon) });
  };
  const stageButton: StageButton = (stage, label, disabled = false, attr = stage.qadam, o = {}) => {
    const note = requestNote(stage, o);
    return (
      <span className="ss-bosqich">
        <button
          type="button"
          className="tugma"
          data-ss-bosqich={attr}
          disabled={band || disabled}
          onMouseDown={p.tinch.onMouseDown}
          onClick={() => p.tinch.keyin(() => settled.current.runner.stage(stage, o))}
        >
          {label}
        </button>
        {note !== null && (
          <span className="izoh ss-taxmin" data-ss-taxmin={attr}>
            {note}
          </span>
        )}
      </span>
    );
  };

  return (
    <div className="ss-kengaytirilgan" data-ss-kengaytirilgan="">
      {xizmat !== null && (
        <section className="karta ss-biryola">
          <div className="usullar-qator">
            <button
              type="button"
              className="tugma asosiy-tugma"
              data-ss-biryola=""
              disabled={band || shablon === null}
              onMouseDown={p.tinch.onMouseDown}
              onClick={() => p.tinch.keyin(() => settled.current.full())}
            >
              {uiText('ssenariy.birYola')}
            </button>
            <label className="ss-belgi">
              <input
                type="checkbox"
                checked={work.sozlama.muharrirAvto}
                disabled={band}
                onChange={(e) => p.edit((w) => ({ ...w, sozlama: { ...w.sozlama, muharrirAvto: e.target.checked } }))}
              />
              {uiText('ssenariy.muharrirAvto')}
            </label>
          </div>
          <p className="izoh">{uiText(work.sozlama.muharrirAvto ? 'ssenariy.birYolaIzohMuharrir' : 'ssenariy.birYolaIzoh')}</p>
        </section>
      )}
      {xizmat === null && <p className="izoh">{uiText('ssenariy.qoldaIzoh')}</p>}
      {notes.length > 0 && (
        <div className="izoh" data-ss-izohlar="">
          {notes.map((n) => (
            <p key={n}>{n}</p>
          ))}
        </div>
      )}
      {paste !== null && (
        <section className="karta ss-qoy" data-ss-qoy="">
          <p className="izoh">{uiText('ssenariy.nusxalandi')}</p>
          <textarea rows={8} value={paste.text} placeholder={uiText('ssenariy.javobJoy')} onChange={(e) => setPaste({ ...paste, text: e.target.value })} />
          <div className="usullar-qator">
            <button type="button" className="tugma asosiy-tugma" disabled={paste.text.trim() === ''} onClick={applyPaste}>
              {uiText('ssenariy.tekshirish')}
            </button>
            <button type="button" className="tugma" onClick={() => setPaste(null)}>
              {uiText('umumiy.bekor')}
            </button>
          </div>
        </section>
      )}

      <IdeasCard
        work={work}
        papka={p.papka}
        kanalId={project.kanalId}
        kanal={ctx.kanal?.nom ?? null}
        tarix={ctx.tarix}
        topics={topics}
        setTopics={setTopics}
        toifa={toifa}
        setToifa={setToifa}
        band={band}
        tugma={stageButton}
        broken={<BrokenBox work={work} owner={['goyalar', 'ozMavzu']} runner={runner} edit={p.edit} apply={applyReply} />}
        edit={p.edit}
        xabar={p.xabar}
        xato={p.xato}
      />

      <section className="karta ss-bolim" data-ss-reja="">
        <div className="ss-bolim-bosh">
          <h3>{uiText('ssenariy.rejaSarlavha')}</h3>
          {stageButton({ qadam: 'reja', bob: 0 }, uiText(work.reja ? 'ssenariy.rejaQayta' : 'ssenariy.rejaTugma'), shablon === null)}
        </div>
        <BrokenBox work={work} owner={['reja']} runner={runner} edit={p.edit} apply={applyReply} />
        {work.reja !== null && <PlanEditor plan={work.reja} band={band} edit={(f) => p.edit((w) => (w.reja ? { ...w, reja: f(w.reja) } : w))} onKeyDown={p.tinch.onKeyDown} />}
        {count !== null && <p className="ogoh" data-ss-bobsoni="">{uiText('ssenariy.bobSoni', count)}</p>}
      </section>

      <StoryCastPicker work={work} personajlar={ctx.personajlar} band={band} edit={p.edit} />

      <section className="karta ss-bolim" data-ss-skript-bolim="">
        <div className="ss-bolim-bosh">
          <h3>{uiText('ssenariy.skriptSarlavha')}</h3>
          <div className="usullar-qator">
            {stageButton({ qadam: 'skript', bob: 0 }, uiText(work.skript.trim() ? 'ssenariy.skriptQayta' : 'ssenariy.skriptTugma'), problem !== null)}
            <button type="button" className="tugma" data-ss-ozskript="" disabled={band} onClick={() => void importFiles()}>
              {uiText('ssenariy.ozSkript')}
            </button>
          </div>
        </div>
        {problem !== null && <p className="izoh" data-ss-rejamuammo="">{uiText(problem)}</p>}
        <BrokenBox work={work} owner={['skript', 'bob']} runner={runner} edit={p.edit} apply={applyReply} />
        <ScriptCard work={work} band={band} edit={p.edit} onKeyDown={p.tinch.onKeyDown} />
        <SectionTable work={work} tugma={stageButton} />
        {work.oldingiSkript !== '' && (
          <button
            type="button"
            className="tugma"
            disabled={band}
            onClick={() => {
              p.edit((w) => ({ ...w, skript: w.oldingiSkript, oldingiSkript: '' }));
              p.xabar([uiText('muharrir.qaytarildi')]);
            }}
          >
            {uiText('muharrir.oldingi')}
          </button>
        )}
        <div className="usullar-qator">
          {addState === 'tasdiq' ? (
            <ConfirmButton matn={uiText('ssenariy.qosh')} savol={uiText('ssenariy.almashadi')} data-ss-qosh="" disabled={band} amal={p.addToProject} />
          ) : (
            <button type="button" className="tugma asosiy-tugma" data-ss-qosh="" disabled={band || addState === 'yoq'} onClick={p.addToProject}>
              {uiText('ssenariy.qosh')}
            </button>
          )}
        </div>
      </section>

      <EditorPanel
        work={work}
        xizmat={xizmat}
        runner={runner}
        edit={p.edit}
        hammasi={() => ask(runFixBatch)}
        tugma={stageButton}
        izoh={requestNote}
        xabar={p.xabar}
        broken={<BrokenBox work={work} owner={['tekshir', 'fakt', 'tuzat']} runner={runner} edit={p.edit} apply={applyReply} />}
      />
      <ScenesCard
        work={work}
        ctx={ctx}
        runner={runner}
        edit={p.edit}
        broken={<BrokenBox work={work} owner={['sahna']} runner={runner} edit={p.edit} apply={applyReply} />}
        allScenes={allScenes}
        tugma={stageButton}
        spoken={spokenOf(work).length}
        nisbat={project.nisbat}
      />
      <PromptsCard
        work={work}
        project={project}
        ctx={ctx}
        runner={runner}
        edit={p.edit}
        band={band}
        xabar={p.xabar}
        xato={p.xato}
        projectChanged={p.projectChanged}
        io={{ promptlarYoz: (m, u) => invokePromptlarYoz(p.papka, m, u), loyihaOzgartir: (f) => changeProjectHeld(p.papka, f, true) }}
        tugma={stageButton}
        broken={<BrokenBox work={work} owner={['prevyu']} runner={runner} edit={p.edit} apply={applyReply} />}
        allScenes={allScenes}
      />
    </div>
  );
}

/** Which of the plan and script requests the answer cache already holds, checked 300 ms after the inputs settle. */
function useCacheMarks(papka: string, work: ScriptWork, xizmat: WorkService | null, tizim: string, context: PromptContext): ReadonlySet<string> {
  const [found, setFound] = useState<ReadonlySet<string>>(new Set());
  const svc = xizmat !== null && xizmat !== 'qolda' ? xizmat : null;
  const requests = svc === null
    ? []
    : (['goyalar', 'reja', 'skript'] as const).flatMap((qadam) => {
        const w = withService(work, svc);
        const stage = { qadam, bob: 0 };
        const prompt = buildStagePrompt(w, stage, context);
        return prompt === '' ? [] : [{ qadam, sorov: buildStageRequest(w, stage, prompt, { xizmat: svc, tizim, qidiruv: searchWanted(w, svc) }) }];
      });
  const key = JSON.stringify(requests);
  useEffect(() => {
    let live = true;
    const timer = setTimeout(() => {
      void Promise.all(requests.map(async (r) => ((await invokeAiKeshda(papka, r.sorov).catch(() => false)) ? [r.qadam] : []))).then(
        (hits) => live && setFound(new Set(hits.flat())),
      );
    }, 300);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [papka, key]);
  return found;
}

/** The stored unusable reply, under the stage that owns it: edit it and check again, ask again or drop it. */
export function BrokenBox({
  work,
  owner,
  runner,
  edit,
  apply,
}: {
  work: ScriptWork;
  owner: readonly string[];
  runner: StageRunner;
  edit: (f: (w: ScriptWork) => ScriptWork) => void;
  /** Checks the (edited) reply again like a service's answer. */
  apply: (stage: Stage, text: string) => void;
}): ReactElement | null {
  const b = work.buzuq;
  if (b === null || !owner.includes(b.qadam)) return null;
  const stage: Stage = { qadam: b.qadam, bob: b.bob };
  return (
    <div className="ss-buzuq" data-ss-buzuq={b.qadam}>
      <p className="ogoh">{uiText('ssenariy.tushunilmadi', { sabab: problemText(b.muammo) })}</p>
      <textarea
        rows={8}
        value={b.javob}
        aria-label={uiText('ssenariy.buzuqJavob')}
        disabled={runner.band}
        onChange={(e) => {
          const javob = e.target.value;
          edit((w) => (w.buzuq ? { ...w, buzuq: { ...w.buzuq, javob } } : w));
        }}
      />
      <div className="usullar-qator">
        <button type="button" className="tugma asosiy-tugma" data-ss-tekshir="" disabled={runner.band} onClick={() => apply(stage, b.javob)}>
          {uiText('ssenariy.tekshirish')}
        </button>
        <button type="button" className="tugma" disabled={runner.band} onClick={() => runner.stage(stage, { tuzat: true })}>
          {uiText(runner.qolda ? 'ssenariy.tuzatishNusxa' : 'ssenariy.tuzatib')}
        </button>
        <button type="button" className="tugma" disabled={runner.band} onClick={() => edit((w) => ({ ...w, buzuq: null }))}>
          {uiText('ssenariy.tashlash')}
        </button>
      </div>
    </div>
  );
}
