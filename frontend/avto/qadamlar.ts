// The automatic mode's step routines over the subsystems that own the work: the script pipeline and
// the scene-image count.
import { errorText, invokeAiBekor, invokeAiYoz, invokePapkaHolati, invokePromptlarYoz } from '../kopruk/buyruqlar';
import { changeProjectHeld } from '../project/ishTutishi';
import { runningScriptJob } from '../ssenariy/yurish';
import type { FolderStatus } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { groupSceneFiles, type ProjectDoc } from '../project';
import { estimateCost, formatUsd, scenePromptsFromQueue } from '../rasmlar/rasmNavbati';
import type { RecurringCharacter, VideoTemplate } from '../kutubxona';
import {
  buildSystemText,
  finishScriptRun,
  runScriptPipeline,
  workNarration,
  type ScriptWork,
  type WorkService,
} from '../ssenariy';
import { ownWorkChanges, type ScriptWorkChange } from '../ssenariy/yozuv';
import type { StepContext, StepOutcome, StepRoutine } from './yurgizuvchi';

type Stage = Parameters<NonNullable<Parameters<typeof runScriptPipeline>[0]['holat']>>[0];

/** The progress text of a pipeline stage, with the service's wait when there is one. */
export function stageText(stage: Stage, soniya: number): string {
  const matn = uiText(`av.ish.${stage.qadam}`, { n: stage.bob + 1 });
  return soniya > 0 ? `${matn} · ${uiText('av.kutish', { soniya })}` : matn;
}

const wordCount = (matn: string) => matn.split(/\s+/).filter((w) => /[\p{L}\p{N}]/u.test(w)).length;

export interface ScriptStepDeps {
  papka: string;
  loyiha(): ProjectDoc;
  loyihaOzgardi(loyiha: ProjectDoc): void;
  ish(): ScriptWork;
  ishOzgardi(ish: ScriptWork): void;
  /**
   * Takes the topic field over from the start click once it has been quiet a moment: its text when
   * keys landed there after the click (WebKitGTK may hand the click over before keys typed ahead of
   * it), else null. The field stays open to them until then.
   */
  mavzuniOl(): Promise<string | null>;
  shablon: VideoTemplate | null;
  /** A usable AI text service, or null. */
  xizmat: Exclude<WorkService, 'qolda'> | null;
  personajlar: readonly RecurringCharacter[];
  /** Adds the work's topic to the topic history. */
  tarixgaQosh(ish: ScriptWork): Promise<void>;
  /**
   * The stored work: `saqla` puts the screen's pending edit (its delayed save) into it, false when it
   * could not (the screen shows why); `oqi` reads it fresh, `ozgartir` lays a change onto it as it is
   * when written.
   */
  ishIo: { saqla(): Promise<boolean>; oqi(): Promise<ScriptWork | null>; ozgartir(f: ScriptWorkChange): Promise<ScriptWork | null> };
}

/** Runs the script pipeline on the project's work and brings the project up to its result. */
export function scriptStep(d: ScriptStepDeps): StepRoutine {
  return async ({ signal, jarayon }: StepContext): Promise<StepOutcome> => {
    // The script screen's run on the same work still goes on: no second run is sent.
    if (runningScriptJob(d.papka) !== null) return { holat: 'kutmoqda', izoh: uiText('av.ssenariyBand') };
    if (d.shablon === null) return { holat: 'xato', izoh: uiText('av.shablonYoq') };
    if (d.xizmat === null) return { holat: 'xato', izoh: uiText('av.aiKerak') };
    // The work as stored now, with the screen's last edit (a topic typed just before the click) saved
    // first: a script run that ended on the script screen since this screen read it wrote its result
    // there. Only the screen's own changes and the service go onto it.
    const xizmat = d.xizmat;
    const withService = (w: ScriptWork): ScriptWork =>
      w.sozlama.xizmat === xizmat ? w : { ...w, sozlama: { ...w.sozlama, xizmat, model: '', qidiruv: xizmat !== 'boshqa' } };
    let ish: ScriptWork;
    try {
      // An edit that could not be saved is no reason to run on the stored topic: nothing starts.
      if (!(await d.ishIo.saqla())) return { holat: 'xato', izoh: uiText('av.saqlanmadi') };
      const stored = await d.ishIo.oqi();
      // The topic goes on with the keys that reached its field after the click.
      const kech = await d.mavzuniOl();
      const mine = d.ish();
      if ((kech ?? (stored ?? mine).mavzu).trim() === '') return { holat: 'xato', izoh: uiText('av.mavzuKerak') };
      const withTopic = (w: ScriptWork): ScriptWork => (kech === null || w.mavzu === kech ? w : { ...w, mavzu: kech });
      ish = (await d.ishIo.ozgartir((now) => withService(withTopic(now ?? mine)))) ?? mine;
    } catch (e) {
      return { holat: 'xato', izoh: uiText('av.xato', { xato: errorText(e) }) };
    }
    d.ishOzgardi(ish);
    let yozilgan = ish;
    const bekor = () => void invokeAiBekor().catch(() => {});
    signal.addEventListener('abort', bekor);
    let qidiruvsiz = false;
    try {
      const pipeline = runScriptPipeline({
        ish,
        muhit: { nisbat: d.loyiha().nisbat, shablon: d.shablon, tarix: () => [] },
        ai: {
          xizmat: d.xizmat,
          tizim: buildSystemText(d.shablon, ish.sozlama.til, ish.sozlama.madaniyat),
          qidiruv: ish.sozlama.qidiruv && d.xizmat !== 'boshqa',
        },
        personajlar: d.personajlar,
        io: {
          aiYoz: async (sorov, kutishda) => {
            const javob = await invokeAiYoz(d.papka, sorov, kutishda);
            if (javob.qidiruvsiz === true) qidiruvsiz = true;
            return javob;
          },
          ishYoz: async (w) => {
            // A stopped run saves nothing more: a later run may be saving the same work, and the
            // answer it got waits in the answer cache.
            if (signal.aborted) return;
            const oldin = yozilgan;
            yozilgan = w;
            d.ishOzgardi((await d.ishIo.ozgartir(ownWorkChanges(oldin, w))) ?? w);
          },
        },
        holat: (stage, soniya) => jarayon(stageText(stage, soniya)),
        toxtadimi: () => signal.aborted,
      });
      // A request already on the wire is not cut by the cancel: the step ends at once and the run
      // left behind stops before its next request (each answer it still gets is saved).
      pipeline.catch(() => {});
      const stopped = new Promise<null>((resolve) => {
        if (signal.aborted) resolve(null);
        signal.addEventListener('abort', () => resolve(null), { once: true });
      });
      const natija = await Promise.race([pipeline, stopped]);
      if (natija === null || signal.aborted) return { holat: 'kutmoqda', izoh: uiText('av.toxtatildi') };
      d.ishOzgardi(natija.ish);
      if (!natija.ok) {
        if (natija.sabab === 'toxtadi' || natija.xato === 'bekor') return { holat: 'kutmoqda', izoh: uiText('av.toxtatildi') };
        if (natija.sabab === 'buzuq') return { holat: 'xato', izoh: uiText('av.buzuq') };
        if (natija.sabab === 'sorovsiz') return { holat: 'xato', izoh: uiText('av.sorovsiz', { joy: stageText(natija.joy, 0) }) };
        return { holat: 'xato', izoh: uiText('av.xato', { xato: natija.xato ?? '' }) };
      }
      const finish = await finishScriptRun({
        ish: natija.ish,
        loyiha: d.loyiha(),
        shablon: d.shablon,
        personajlar: d.personajlar,
        ustiga: false,
        io: {
          promptlarYoz: (matn, ustiga) => invokePromptlarYoz(d.papka, matn, ustiga),
          loyihaOzgartir: (f) => changeProjectHeld(d.papka, f, true),
        },
      });
      d.loyihaOzgardi(finish.loyiha);
      await d.tarixgaQosh(natija.ish).catch(() => {});
      const xabarlar = finish.xabarlar.map((k) => uiText(k === 'ss.oddiy.promptlar' ? 'av.promptlarYozildi' : k));
      if (qidiruvsiz) xabarlar.push(uiText('av.qidiruvsiz'));
      const izoh = [uiText('av.skriptIzoh', { soz: wordCount(workNarration(natija.ish)), sahna: finish.loyiha.sahnalar.length }), ...xabarlar].join(' · ');
      return { holat: 'tayyor', izoh };
    } catch (e) {
      if (signal.aborted) return { holat: 'kutmoqda', izoh: uiText('av.toxtatildi') };
      return { holat: 'xato', izoh: uiText('av.xato', { xato: errorText(e) }) };
    } finally {
      signal.removeEventListener('abort', bekor);
    }
  };
}

export interface SceneImageCount {
  jami: number;
  bor: number;
  /** Scenes with neither a picture nor a video. */
  yoq: string[];
  /** Hero scenes that have a picture but no video yet. */
  videosiz: number;
  /** The project folder's prompt file, when the count was read from the folder. */
  promptlar?: string | null;
}

/** Counts the scenes that have a picture or a video among the folders' file names. */
export function countSceneImages(loyiha: Pick<ProjectDoc, 'sahnalar'>, papkalar: readonly (FolderStatus | null)[]): SceneImageCount {
  const nomlar = papkalar.flatMap((p) => (p === null ? [] : [...p.rasm, ...p.video]));
  const fayllar = groupSceneFiles(nomlar).sahnalar;
  const yoq: string[] = [];
  let videosiz = 0;
  for (const s of loyiha.sahnalar) {
    const f = fayllar[s.id];
    if (f === undefined || (f.rasm.length === 0 && f.video.length === 0)) yoq.push(s.id);
    else if (s.tur === 'hero' && f.video.length === 0) videosiz++;
  }
  return { jami: loyiha.sahnalar.length, bor: loyiha.sahnalar.length - yoq.length, yoq, videosiz };
}

/** The first ten ids joined by ", ", then " +" and the number of the others. */
export function missingList(ids: readonly string[]): string {
  const bosh = ids.slice(0, 10).join(', ');
  return ids.length > 10 ? `${bosh} +${ids.length - 10}` : bosh;
}

/** How many of the missing scenes the in-app queue can draw (those with a prompt), and the estimated price. */
export function drawEstimate(yoq: readonly string[], promptlar: string | null, model: string, olcham: string): { soni: number; narx: string } {
  const sorovlar = scenePromptsFromQueue(promptlar);
  const soni = yoq.filter((id) => sorovlar.has(id)).length;
  return { soni, narx: formatUsd(estimateCost(soni, model, olcham)) };
}

export async function readSceneImageCount(papka: string, loyiha: ProjectDoc): Promise<SceneImageCount> {
  const [oz, paket] = await Promise.all([
    invokePapkaHolati(papka).catch(() => null),
    loyiha.manba === null ? Promise.resolve(null) : invokePapkaHolati(loyiha.manba.papka).catch(() => null),
  ]);
  return { ...countSceneImages(loyiha, [oz, paket]), promptlar: oz?.promptlar ?? null };
}

/** The user's word to go on with the pictures that exist; `uygot` cuts the current wait short. */
export class ImagesWait {
  borBilan = false;
  private wake: (() => void) | null = null;
  continueWithExisting(): void {
    this.borBilan = true;
    this.wake?.();
  }
  sleep(ms: number, signal: AbortSignal): Promise<void> {
    return new Promise((resolve) => {
      const done = () => {
        clearTimeout(t);
        signal.removeEventListener('abort', done);
        this.wake = null;
        resolve();
      };
      const t = setTimeout(done, ms);
      this.wake = done;
      signal.addEventListener('abort', done);
    });
  }
}

export interface ImagesStepDeps {
  sana(): Promise<SceneImageCount>;
  sanoqOzgardi(sanoq: SceneImageCount): void;
  kutish: ImagesWait;
  /** The polling period (5 s). */
  davr?: number;
}

/**
 * Waits for every scene to have a picture, re-counting every period, or for the user's word to go on.
 * A project without scenes has nothing to go on with: the step waits, saying so, until scenes come.
 */
export function imagesStep(d: ImagesStepDeps): StepRoutine {
  return async ({ signal, jarayon }) => {
    d.kutish.borBilan = false;
    let sahnasiz = false;
    for (;;) {
      const s = await d.sana();
      d.sanoqOzgardi(s);
      if (s.jami === 0) d.kutish.borBilan = false;
      if (sahnasiz !== (s.jami === 0)) {
        sahnasiz = s.jami === 0;
        jarayon(sahnasiz ? uiText('av.r.sahnaYoq') : '');
      }
      if (s.jami > 0 && s.bor === s.jami) return { holat: 'tayyor', izoh: uiText('av.r.izohToliq', { bor: s.bor, jami: s.jami }) };
      if (d.kutish.borBilan) return { holat: 'tayyor', izoh: uiText('av.r.izohQisman', { bor: s.bor, jami: s.jami, soni: s.jami - s.bor }) };
      if (signal.aborted) return { holat: 'kutmoqda', izoh: uiText('av.toxtatildi') };
      await d.kutish.sleep(d.davr ?? 5000, signal);
      if (signal.aborted) return { holat: 'kutmoqda', izoh: uiText('av.toxtatildi') };
    }
  };
}

/** A value the user gives from the card while a step waits for it. */
export class UserChoice<T> {
  private pending: ((v: T) => void) | null = null;
  private queued: { v: T } | null = null;
  give(v: T): void {
    this.pending?.(v);
  }
  /** Gives the value now, or to the next wait when none waits (a button that also starts the step). */
  giveNext(v: T): void {
    if (this.pending !== null) this.pending(v);
    else this.queued = { v };
  }
  /** The next value given, or null once the signal aborts. */
  wait(signal: AbortSignal): Promise<T | null> {
    return new Promise((resolve) => {
      if (signal.aborted) return resolve(null);
      if (this.queued !== null) {
        const { v } = this.queued;
        this.queued = null;
        return resolve(v);
      }
      const stop = () => {
        this.pending = null;
        resolve(null);
      };
      signal.addEventListener('abort', stop, { once: true });
      this.pending = (v) => {
        signal.removeEventListener('abort', stop);
        this.pending = null;
        resolve(v);
      };
    });
  }
  get waiting(): boolean {
    return this.pending !== null;
  }
}
