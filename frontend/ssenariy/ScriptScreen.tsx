// The script screen of a project: the work document loaded and saved 800 ms after each change, the
// simple view that runs the whole pipeline with one button, and the extended view with every stage.
import { useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { errorText, invokeAiSozlamaOqi, invokeAiYoz, invokeKalitHolati, invokePromptlarYoz, invokeSsenariyOqi } from '../kopruk/buyruqlar';
import {
  allTemplates,
  channelsDocument,
  charactersDocument,
  fallbackTemplateId,
  findTemplate,
  readChannels,
  readCharacters,
  readTemplates,
  templatesDocument,
  type ChannelProfile,
  type RecurringCharacter,
  type VideoTemplate,
} from '../kutubxona';
import { languageInfo } from '../katalog';
import { uiText } from '../matnlar';
import type { ProjectDoc } from '../project';
import { changeProject, fieldsBackTo, readCurrentProject, watchProject } from '../project/yozuv';
import { changeProjectHeld } from '../project/ishTutishi';
import { announceScriptWork, attachScriptScreen, runningScriptJob, startScriptJob, type JobScreen } from './yurish';
import { ConfirmButton } from '../ui/TasdiqTugmasi';
import { TurnButton } from '../ui/TurnButton';
import { entriesOf, settled, useFollowedDocument } from '../ui/useFollowedDocument';
import { useTirik } from '../ui/useTirik';
import { useTypingSettled, type TypingSettled } from '../ui/useTypingSettled';
import { readView, runService, saveView, type ScriptView } from './ekran';
import type { RunControl, ScreenContext } from './ekranTurlari';
import { ScriptCard } from './SkriptKartasi';
import { stageStatusText } from './holat';
import { chosenTitle, newScriptWork, readScriptWork, type ScriptWork, type WorkService } from './ish';
import { loadTopicsDoc, recordTopic } from '../mavzular/hujjat';
import { coveredTopics } from '../mavzular/mavzular';
import { ExtendedView } from './KengaytirilganKorinish';
import { RepeatAiCheck, useRepeatGuard } from './TakrorNazorati';
import { simpleRun } from './oddiyIsh';
import { scriptState, workNarration } from './sahnaPromptlari';
import { wordCount } from './bolimlar';
import { useScriptWorkSave } from './saqlash';
import { buildSystemText } from './tizim';
import './ekran.css';
import { useReportBusy } from '../ui/bandHisobot';
import { cutChars } from '../project/qiymat';

export interface ScriptScreenProps {
  papka: string;
  loyiha: ProjectDoc;
  /** The project was saved with a change (a run, add to project, undo). */
  loyihaOzgardi: (loyiha: ProjectDoc) => void;
  orqaga: () => void;
  /** Moves on to the images step. */
  keyingi: () => void;
  /** Opens another project (the repetition guard's archived one). */
  boshqaLoyihaOch?: (papka: string) => void;
}


async function optional<T>(read: () => Promise<T>): Promise<T | null> {
  try {
    return await read();
  } catch {
    return null;
  }
}

/**
 * The channel, template and characters of the screen: the work's template, else the channel's, else
 * the fallback one (a template the work names but the library lacks stays missing).
 */
function screenLibrary(
  ishShabloni: string,
  kanalId: string | null,
  kanallar: readonly ChannelProfile[],
  ozShablonlar: readonly VideoTemplate[],
  personajlar: RecurringCharacter[],
): Pick<ScreenContext, 'kanal' | 'shablon' | 'personajlar'> {
  const kanal = kanallar.find((k) => k.id === kanalId) ?? null;
  const hammasi = allTemplates(ozShablonlar);
  const wanted = ishShabloni || kanal?.shablon || fallbackTemplateId;
  const shablon = findTemplate(wanted, hammasi) ?? (ishShabloni ? null : (findTemplate(fallbackTemplateId, hammasi) ?? hammasi[0] ?? null));
  return { kanal, shablon, personajlar };
}

async function loadScreen(papka: string, loyiha: ProjectDoc): Promise<{ ish: ScriptWork | null; yangiroq: boolean; ctx: ScreenContext }> {
  const [stored, kalitlar, sozlama, kanallar, shablonlar, personajlar, mavzular] = await Promise.all([
    invokeSsenariyOqi(papka),
    optional(invokeKalitHolati),
    optional(invokeAiSozlamaOqi),
    optional(readChannels),
    optional(readTemplates),
    optional(readCharacters),
    optional(loadTopicsDoc),
  ]);
  const read = readScriptWork(stored);
  const { kanal, shablon } = screenLibrary(read.ish?.sozlama.shablon ?? '', loyiha.kanalId, kanallar?.kanallar ?? [], shablonlar?.shablonlar ?? [], []);
  const tarix = mavzular ? coveredTopics(mavzular.fayl.tarix, loyiha.kanalId) : [];
  const ctx: ScreenContext = { kalitlar, sozlama, kanal, shablon, personajlar: personajlar?.personajlar ?? [], tarix };
  if (read.yangiroq || read.ish !== null) return { ...read, ctx };
  const xizmat = sozlama !== null ? runService(newScriptWork({ xizmat: null }), kalitlar, sozlama) : null;
  const ish = newScriptWork({
    shablon: shablon ? { id: shablon.id, davomiylik: shablon.davomiylik } : null,
    til: kanal?.til,
    xizmat: xizmat === 'qolda' ? null : xizmat,
    ...(kanal ? { madaniyat: kanal.madaniyat } : {}),
  });
  return { ish, yangiroq: false, ctx };
}


export function ScriptScreen({ papka, loyiha, loyihaOzgardi, orqaga, keyingi, boshqaLoyihaOch }: ScriptScreenProps): ReactElement {
  const [work, setWork] = useState<ScriptWork | null>(null);
  const [yangiroq, setYangiroq] = useState(false);
  const [loaded, setCtx] = useState<ScreenContext | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [xato, setXato] = useState<string | null>(null);
  const [xabarlar, setXabarlar] = useState<string[]>([]);
  // A job of this folder still running (started before the user stepped back) is shown, not restarted.
  const [band, setBand] = useState(() => runningScriptJob(papka) !== null);
  useReportBusy(band);
  const [jarayon, setJarayon] = useState<string | null>(() => runningScriptJob(papka)?.jarayon ?? null);
  const [view, setView] = useState<ScriptView>(readView);
  const [project, setProject] = useState(loyiha);
  // The last project change made here: the project before it and right after it.
  const [undo, setUndo] = useState<{ oldin: ProjectDoc; keyin: ProjectDoc } | null>(null);
  const workRef = useRef<ScriptWork | null>(null);
  workRef.current = work;
  // The work a running job saved after this screen opened: newer than what the load read.
  const jobWork = useRef<ScriptWork | null>(null);
  const tirik = useTirik();
  const saver = useScriptWorkSave(papka, work, yangiroq, (m) => setXato(m));
  const guard = useRepeatGuard(boshqaLoyihaOch);
  // The topic field's keys land before a request reads it.
  const tinch = useTypingSettled();
  const runLatest = useRef<(yangidan: boolean) => void>(() => {});

  useEffect(() => {
    void loadScreen(papka, loyiha).then(
      (r) => {
        if (!tirik.current) return;
        setCtx(r.ctx);
        setYangiroq(r.yangiroq);
        setWork(jobWork.current ?? r.ish);
      },
      (e: unknown) => tirik.current && setLoadError(errorText(e)),
    );
  }, [papka]);

  const projectChanged = (next: ProjectDoc, before: ProjectDoc) => {
    setProject(next);
    setUndo({ oldin: before, keyin: next });
    loyihaOzgardi(next);
  };

  // What the folder's job reports goes to this screen while it is open.
  const screen = useRef<JobScreen | null>(null);
  screen.current = {
    band: setBand,
    jarayon: setJarayon,
    ish: (w) => {
      jobWork.current = w;
      saver.stored(w);
      setWork(w);
    },
    xabarlar: setXabarlar,
    xato: setXato,
    loyiha: projectChanged,
  };
  useEffect(
    () =>
      attachScriptScreen(papka, {
        band: (b) => screen.current?.band(b),
        jarayon: (m) => screen.current?.jarayon(m),
        ish: (w) => screen.current?.ish(w),
        xabarlar: (m) => screen.current?.xabarlar(m),
        xato: (m) => screen.current?.xato(m),
        loyiha: (next, before) => screen.current?.loyiha(next, before),
      }),
    [papka],
  );
  // A change written elsewhere (the card, the editor's neighbours, another page) is shown here too.
  useEffect(() => watchProject(papka, setProject), [papka]);

  // A message of the folder's job goes to whichever screen of the folder is open when it comes.
  const toScreens = (f: (s: JobScreen) => void) => {
    const job = runningScriptJob(papka);
    if (job) job.tell(f);
    else if (screen.current) f(screen.current);
  };

  const control: RunControl = {
    band,
    jarayon,
    stop: () => runningScriptJob(papka)?.stop(),
    start: async (body) => {
      await startScriptJob(
        papka,
        (job) =>
          body(
            (s, n) => job.setJarayon(stageStatusText(s, n)),
            job.toxtadimi,
          ),
        errorText,
      );
    },
  };

  // The library as stored now, once read (a character made in another page is offered to the cast);
  // until then, as the screen's load read it.
  const kanallar = useFollowedDocument(channelsDocument);
  const shablonlar = useFollowedDocument(templatesDocument);
  const personajlar = useFollowedDocument(charactersDocument);
  const ctx = useMemo(
    () =>
      loaded === null || work === null || ![kanallar, shablonlar, personajlar].every(settled)
        ? loaded
        : { ...loaded, ...screenLibrary(work.sozlama.shablon, project.kanalId, entriesOf(kanallar), entriesOf(shablonlar), entriesOf(personajlar)) },
    [loaded, work?.sozlama.shablon, project.kanalId, kanallar, shablonlar, personajlar],
  );

  if (loadError !== null || yangiroq || work === null || ctx === null) {
    return (
      <div className="ss-ekran" data-ssenariy-ekran="">
        <ScreenHead orqaga={orqaga} view={view} setView={setView} band />
        <p className={loadError !== null || yangiroq ? 'xato' : 'izoh'} role={loadError !== null || yangiroq ? 'alert' : undefined}>
          {loadError ?? (yangiroq ? uiText('ssenariy.yangiroq') : uiText('ssenariy.yuklanmoqda'))}
        </p>
      </div>
    );
  }

  const xizmat = runService(work, ctx.kalitlar, ctx.sozlama);
  const shablon = ctx.shablon;
  const tizim = shablon ? buildSystemText(shablon, work.sozlama.til, work.sozlama.madaniyat) : '';
  const edit = (f: (w: ScriptWork) => ScriptWork) => setWork((w) => (w === null ? w : f(w)));
  // Every open screen of the folder shows the saved work (a job's screen may have been left and opened again).
  // Only what the stage changed is laid onto the work as stored: a change written meanwhile stays.
  const saveNow = async (w: ScriptWork) => {
    const saved = saver.save(w);
    setWork(w);
    announceScriptWork(papka, w);
    await saved;
  };

  const runSimple = (yangidan: boolean) => {
    if (!shablon || !xizmat) return;
    if (work.mavzu.trim() === '') {
      setXabarlar([uiText('av.mavzuKerak')]);
      return;
    }
    void control.start(async (holat, toxtadimi) => {
      if (!yangidan && work.reja === null && !(await guard.tekshir(repeatTopic(work)))) return;
      // An edit that could not be saved stays on the screen with its error; nothing runs without it.
      if (!(await saver.flush())) return;
      // The run reports to whichever screen of the folder is open when it reports (this one may be gone).
      const report = (f: (s: JobScreen) => void) => runningScriptJob(papka)?.tell(f);
      const r = await simpleRun({
        ish: workRef.current ?? work,
        yangidan,
        xizmat,
        tizim,
        shablon,
        loyiha: project,
        personajlar: ctx.personajlar,
        muhit: { nisbat: project.nisbat, tarix: () => ctx.tarix },
        io: {
          aiYoz: (sorov, kutishda) => invokeAiYoz(papka, sorov, kutishda),
          // Only what the run changed is laid onto the work as stored: a change written meanwhile stays.
          ishYoz: async (w) => {
            const saved = saver.save(w);
            report((s) => s.ish(w));
            await saved;
          },
          promptlarYoz: (m, u) => invokePromptlarYoz(papka, m, u),
          // The project as it is when the run ends: a channel picked on the card meanwhile stays.
          loyihaOzgartir: (f) => changeProjectHeld(papka, f, true),
        },
        holat,
        toxtadimi,
      });
      if (r.ok) void readCurrentProject(papka).then((l) => recordWorkTopic(r.ish, l.kanalId), () => recordWorkTopic(r.ish, project.kanalId));
      report((s) => {
        s.ish(r.ish);
        s.xabarlar(r.xabarlar);
        if (r.loyiha && r.oldingi) s.loyiha(r.loyiha, r.oldingi);
      });
    });
  };

  runLatest.current = runSimple;
  const runSettled = (yangidan: boolean) => tinch.keyin(() => runLatest.current(yangidan));

  const repeatTopic = (w: ScriptWork) => ({ mavzu: w.mavzu, kanalId: project.kanalId, loyiha: papka });

  // The topic history is a help, not part of the work: a failed write is not reported.
  const recordWorkTopic = (w: ScriptWork, kanalId: string | null = project.kanalId) =>
    w.mavzu.trim() === ''
      ? Promise.resolve()
      : recordTopic({ kanalId, mavzu: cutChars(w.mavzu.trim(), 500), sarlavha: cutChars(chosenTitle(w.reja), 150), katalogId: w.katalogId || null, loyiha: papka }).catch(() => {});

  const switchView = (v: ScriptView) => {
    saveView(v);
    setView(v);
  };

  // The undo takes back only what the change did, onto the project as it is now.
  const undoProject = async () => {
    if (undo === null) return;
    try {
      const r = await changeProjectHeld(papka, fieldsBackTo(undo.keyin, undo.oldin));
      setProject(r.loyiha);
      loyihaOzgardi(r.loyiha);
      setUndo(null);
      setXabarlar([uiText('ssenariy.qaytarildi')]);
    } catch (e) {
      setXato(errorText(e));
    }
  };

  const addToProject = async () => {
    const skript = workNarration(work).trim();
    try {
      const r = await changeProject(papka, (now) => (now.skript === skript ? now : { ...now, skript }));
      if (r.loyiha !== r.oldin) projectChanged(r.loyiha, r.oldin);
      else setProject(r.loyiha);
      setXabarlar([uiText('ssenariy.qoshildi', { son: wordCount(skript) })]);
      void recordWorkTopic(work);
    } catch (e) {
      setXato(errorText(e));
    }
  };

  return (
    <div className="ss-ekran" data-ssenariy-ekran="" data-korinish={view}>
      <ScreenHead orqaga={orqaga} view={view} setView={switchView} band={band} />
      <label className="ss-mavzu">
        <span>{uiText('ssenariy.mavzu')}</span>
        <textarea
          data-ss-mavzu=""
          rows={2}
          maxLength={500}
          value={work.mavzu}
          placeholder={uiText('ssenariy.mavzuJoy')}
          disabled={band}
          onChange={(e) => edit((w) => ({ ...w, mavzu: e.target.value }))}
          onKeyDown={tinch.onKeyDown}
        />
      </label>
      <RepeatAiCheck topic={{ ...repeatTopic(work), sarlavha: chosenTitle(work.reja) }} xizmat={xizmat} control={control} tinch={tinch} />
      {view === 'oddiy' ? (
        <SimpleView
          work={work}
          project={project}
          shablon={shablon}
          xizmat={xizmat}
          band={band}
          run={runSettled}
          tinch={tinch}
          stop={control.stop}
          keyingi={keyingi}
          kengaytirilgan={() => switchView('kengaytirilgan')}
          edit={edit}
        />
      ) : (
        <ExtendedView
          papka={papka}
          work={work}
          project={project}
          ctx={ctx}
          xizmat={xizmat}
          tizim={tizim}
          control={control}
          edit={edit}
          saveNow={saveNow}
          flush={saver.flush}
          xabar={(m) => toScreens((s) => s.xabarlar(m))}
          xato={(m) => toScreens((s) => s.xato(m))}
          projectChanged={projectChanged}
          addToProject={() => void addToProject()}
          takrorOtdi={() => guard.tekshir(repeatTopic(workRef.current ?? work))}
          tinch={tinch}
        />
      )}
      {jarayon !== null && (
        <p className="ss-jarayon" data-ss-jarayon="" role="status">
          {uiText('ss.oddiy.jarayon', { joy: jarayon })}
          <TurnButton className="tugma" data-ss-toxtat="" onClick={control.stop}>
            {uiText('ssenariy.toxtat')}
          </TurnButton>
        </p>
      )}
      {xabarlar.length > 0 && (
        <div className="ss-xabarlar" data-ss-xabar="" role="status">
          {xabarlar.map((x, i) => (
            <p key={i}>{x}</p>
          ))}
          {undo !== null && (
            <button type="button" className="tugma" data-ss-qaytar="" onClick={() => void undoProject()}>
              {uiText('ssenariy.qaytar')}
            </button>
          )}
        </div>
      )}
      {xato !== null && (
        <p className="xato" role="alert" data-ss-xato="">
          {xato}
        </p>
      )}
      <UndoKey active={undo !== null} undo={() => void undoProject()} />
      {guard.dialog}
    </div>
  );
}

/** Ctrl+Z or Cmd+Z outside text fields undoes the last project change. */
function UndoKey({ active, undo }: { active: boolean; undo: () => void }): null {
  useEffect(() => {
    if (!active) return;
    const key = (e: KeyboardEvent) => {
      if (!(e.ctrlKey || e.metaKey) || e.key.toLowerCase() !== 'z' || e.shiftKey) return;
      const t = e.target as HTMLElement | null;
      if (t && (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA' || t.isContentEditable)) return;
      e.preventDefault();
      undo();
    };
    window.addEventListener('keydown', key);
    return () => window.removeEventListener('keydown', key);
  }, [active, undo]);
  return null;
}

function ScreenHead({ orqaga, view, setView, band }: { orqaga: () => void; view: ScriptView; setView: (v: ScriptView) => void; band: boolean }): ReactElement {
  return (
    <div className="ss-bosh">
      <button type="button" className="tugma" data-ss-orqaga="" onClick={orqaga}>
        {uiText('ssenariy.orqaga')}
      </button>
      <h2>{uiText('ssenariy.oyna')}</h2>
      <div className="ss-korinish" role="group" aria-label={uiText('ss.oddiy.korinish')}>
        {(['oddiy', 'kengaytirilgan'] as const).map((v) => (
          <button key={v} type="button" className={view === v ? 'tugma asosiy-tugma' : 'tugma'} aria-pressed={view === v} data-ss-korinish={v} disabled={band} onClick={() => setView(v)}>
            {uiText(`ss.oddiy.${v}`)}
          </button>
        ))}
      </div>
    </div>
  );
}

interface SimpleViewProps {
  work: ScriptWork;
  project: ProjectDoc;
  shablon: VideoTemplate | null;
  xizmat: WorkService | null;
  band: boolean;
  run: (yangidan: boolean) => void;
  /** The topic field's key-settle guard: its buttons keep the focus in the field. */
  tinch: TypingSettled;
  stop: () => void;
  keyingi: () => void;
  kengaytirilgan: () => void;
  edit: (f: (w: ScriptWork) => ScriptWork) => void;
}

function SimpleView({ work, project, shablon, xizmat, band, run, tinch, keyingi, kengaytirilgan, edit }: SimpleViewProps): ReactElement {
  const state = scriptState(work, project);
  const ready = shablon !== null && xizmat !== null && work.mavzu.trim() !== '';
  const hasScript = work.skript.trim() !== '';
  const broken = work.buzuq !== null && work.buzuq.qadam !== 'goyalar' && work.buzuq.qadam !== 'ozMavzu';
  const hasClips = project.kliplar.length > 0;
  return (
    <section className="karta ss-oddiy" data-ss-oddiy="">
      <p className="izoh" data-ss-xulosa="">
        {uiText('ss.oddiy.xulosa', { shablon: shablon?.nom ?? '—', daqiqa: work.sozlama.davomiylik, til: uiText(`til.${languageInfo(work.sozlama.til).kod}`) })}
      </p>
      <div className="usullar-qator">
        {state === 'tayyor' ? (
          <button type="button" className="tugma asosiy-tugma" data-ss-keyingi="" disabled={band} onClick={keyingi}>
            {uiText('ss.oddiy.keyingi')}
          </button>
        ) : state === 'yangilash' ? (
          <ConfirmButton matn={uiText('ss.oddiy.yangilash')} savol={uiText('ssenariy.almashadi')} data-ss-yoz="" disabled={band || !ready} onMouseDown={tinch.onMouseDown} amal={() => run(false)} />
        ) : (
          <TurnButton className="tugma asosiy-tugma" data-ss-yoz="" disabled={band || !ready} onMouseDown={tinch.onMouseDown} onClick={() => run(false)}>
            {uiText(state === 'bosh' ? 'ss.oddiy.yoz' : 'ss.oddiy.davom')}
          </TurnButton>
        )}
        {hasScript && <ConfirmButton matn={uiText('ss.oddiy.qayta')} savol={uiText('ss.oddiy.qaytaTasdiq')} data-ss-qayta="" disabled={band || !ready} onMouseDown={tinch.onMouseDown} amal={() => run(true)} />}
      </div>
      <p className="izoh">{uiText(hasScript && hasClips ? 'ss.oddiy.qaytaIzoh' : 'ss.oddiy.izoh')}</p>
      {shablon === null && <p className="ogoh" data-ss-shablonyoq="">{uiText('av.shablonYoq')}</p>}
      {xizmat === null && <p className="ogoh" data-ss-aiyoq="">{uiText('ss.oddiy.aiYoq')}</p>}
      {broken && (
        <p className="ogoh" data-ss-buzuqbor="">
          {uiText('ss.oddiy.buzuqBor')}{' '}
          <button type="button" className="tugma" onClick={kengaytirilgan}>
            {uiText('ss.oddiy.kengaytirilgan')}
          </button>
        </p>
      )}
      {hasScript && <ScriptCard work={work} band={band} edit={edit} onKeyDown={tinch.onKeyDown} />}
    </section>
  );
}

