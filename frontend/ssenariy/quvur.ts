// The script pipeline: plan, script, editor and fact checks with their fixes, and the scene split,
// each one AI request whose reply is applied to the work and saved at once. Only missing stages run;
// an unusable reply is asked for once more with the reason; stop ends the run cleanly.
import type { AiAnswer, AiRequest } from '../kopruk/buyruqlar/turlar';
import { headedSections, spokenSections } from './bolimlar';
import type { RecurringCharacter } from '../kutubxona';
import { maxSectionScenes, type ScriptWork } from './ish';
import { applyStageAnswer, retryPrompt } from './javoblar';
import { buildStagePrompt, type PromptContext, type Stage } from './promptlar';
import { issueKey, localScriptChecks } from './tekshiruv';

export interface AiChoice {
  xizmat: string;
  /** The system text sent with every stage. */
  tizim: string;
  qidiruv: boolean;
}

/** The AI request of a stage; a retry carries the stored unusable reply and skips the answer cache. */
export function buildStageRequest(
  work: ScriptWork,
  stage: Stage,
  prompt: string,
  o: AiChoice & { yangidan?: boolean; tuzat?: boolean },
): AiRequest {
  const checking = stage.qadam === 'tekshir' || stage.qadam === 'fakt';
  const model = (checking && work.sozlama.muharrirModel) || work.sozlama.model || '';
  const retry = o.tuzat === true && work.buzuq !== null;
  return {
    xizmat: o.xizmat,
    model,
    tizim: o.tizim,
    matn: retry ? retryPrompt(prompt, work.buzuq!.javob, work.buzuq!.muammo) : prompt,
    qidiruv: o.qidiruv && stage.qadam !== 'sahna' && stage.qadam !== 'prevyu',
    yangidan: o.yangidan === true || o.tuzat === true,
  };
}

export type MissingStage = 'reja' | 'skript' | 'muharrir' | 'sahnalar';

export function missingStages(work: ScriptWork): MissingStage[] {
  const blank = work.skript.trim() === '';
  const out: MissingStage[] = [];
  if (!work.reja) out.push('reja');
  if (!work.reja || blank) out.push('skript');
  if (work.sozlama.muharrirAvto && (blank || !work.tekshiruv)) out.push('muharrir');
  if (blank || sectionsNeedingScenes(work, false).length > 0) out.push('sahnalar');
  return out;
}

/** Indices of the spoken sections whose scene split is missing or no longer matches (all of them with `all`). */
export function sectionsNeedingScenes(work: ScriptWork, all: boolean): number[] {
  return spokenSections(work.skript).flatMap((s, i) => {
    if (i >= maxSectionScenes) return [];
    const split = work.sahnalar[i];
    const stale = !split || split.izi !== s.matn || split.sarlavha !== s.sarlavha;
    return all || stale ? [i] : [];
  });
}

/** The headed sections that have an issue worth a fix (only serious ones with `seriousOnly`). */
export function sectionsToFix(work: ScriptWork, seriousOnly: boolean): { i: number; sarlavha: string }[] {
  const hidden = new Set(work.yashirin);
  const issues = [...(work.tekshiruv?.kamchiliklar ?? []), ...localScriptChecks(work.skript, work.sozlama.til)].filter(
    (issue) => !hidden.has(issueKey(issue)) && (seriousOnly ? issue.jiddiy : !issue.kod || issue.jiddiy),
  );
  const seen = new Set<string>();
  const out: { i: number; sarlavha: string }[] = [];
  headedSections(work.skript).forEach((s, i) => {
    if (seen.has(s.sarlavha)) return;
    seen.add(s.sarlavha);
    if (issues.some((issue) => issue.bolim === s.sarlavha)) out.push({ i, sarlavha: s.sarlavha });
  });
  return out;
}

export type StopReason = 'toxtadi' | 'sorovsiz' | 'xato' | 'buzuq';

export type PipelineResult =
  | { ok: true; ish: ScriptWork }
  | { ok: false; ish: ScriptWork; sabab: StopReason; joy: Stage; xato?: string };

export interface PipelineIo {
  aiYoz(sorov: AiRequest, kutishda: (soniya: number) => void): Promise<AiAnswer>;
  /** Saves the work; a failure ends the run with that error. */
  ishYoz(work: ScriptWork): Promise<void>;
}

export interface PipelineOptions {
  ish: ScriptWork;
  muhit: Omit<PromptContext, 'tarix'> & { tarix: () => readonly string[] };
  ai: AiChoice;
  /** Bypass the answer cache for every request. */
  yangidan?: boolean;
  /** The user's characters, for the story cast of a new plan. */
  personajlar?: readonly RecurringCharacter[];
  io: PipelineIo;
  /** Progress: 0 when a request starts, n > 0 while the service waits n seconds before retrying. */
  holat?: (stage: Stage, soniya: number) => void;
  /** True once the user pressed stop. */
  toxtadimi: () => boolean;
  /** Ask each stage once: an unusable reply ends the run instead of being asked for again. */
  bittaUrinish?: boolean;
  /** The first request is the retry of the stored unusable reply (its reason and text, no cache). */
  tuzat?: boolean;
}

class StageFailure {
  constructor(
    readonly sabab: StopReason,
    readonly joy: Stage,
    readonly xato?: string,
  ) {}
}

const messageOf = (e: unknown) => (e instanceof Error ? e.message : typeof e === 'string' ? e : String(e));

/** One run over a work: each answer replaces the run's copy and is saved before anything else happens. */
class Run {
  work: ScriptWork;
  private fixing = false;
  private tarix: readonly string[] | null = null;

  constructor(private readonly o: PipelineOptions) {
    this.work = o.ish;
  }

  private context(): PromptContext {
    this.tarix ??= this.o.muhit.tarix();
    return { ...this.o.muhit, tarix: this.tarix };
  }

  async ask(stage: Stage): Promise<void> {
    const attempts = this.o.bittaUrinish ? 1 : 2;
    for (let attempt = 0; attempt < attempts; attempt++) {
      if (this.o.toxtadimi()) throw new StageFailure('toxtadi', stage);
      const prompt = buildStagePrompt(this.work, stage, this.context());
      if (prompt === '') throw new StageFailure('sorovsiz', stage);
      this.o.holat?.(stage, 0);
      const request = buildStageRequest(this.work, stage, prompt, { ...this.o.ai, yangidan: this.o.yangidan, tuzat: attempt === 1 || this.o.tuzat === true });
      let answer: AiAnswer;
      try {
        answer = await this.o.io.aiYoz(request, (soniya) => this.o.holat?.(stage, soniya));
      } catch (e) {
        if (this.o.toxtadimi()) throw new StageFailure('toxtadi', stage);
        throw new StageFailure('xato', stage, messageOf(e));
      }
      const applied = applyStageAnswer(this.work, stage, answer.matn, {
        manbalar: answer.manbalar,
        kesildi: answer.kesildi,
        personajlar: this.o.personajlar,
        tuzatPaket: this.fixing,
      });
      this.work = applied.ish;
      await this.o.io.ishYoz(this.work);
      if (applied.ok) return;
      if (attempt === attempts - 1 || !this.work.buzuq) throw new StageFailure('buzuq', stage);
    }
  }

  async check(): Promise<void> {
    await this.ask({ qadam: 'tekshir', bob: 0 });
    await this.ask({ qadam: 'fakt', bob: 0 });
  }

  async fixBatch(seriousOnly: boolean): Promise<void> {
    const sections = sectionsToFix(this.work, seriousOnly);
    if (sections.length === 0) return;
    this.work = { ...this.work, oldingiSkript: this.work.skript };
    this.fixing = true;
    try {
      for (const s of sections) await this.ask({ qadam: 'tuzat', bob: s.i });
    } finally {
      this.fixing = false;
    }
  }

  async editor(): Promise<void> {
    await this.check();
    for (let pass = 0; pass < 2; pass++) {
      if (sectionsToFix(this.work, true).length === 0) return;
      await this.fixBatch(true);
      await this.check();
    }
  }

  async scenes(): Promise<void> {
    for (const i of sectionsNeedingScenes(this.work, false)) await this.ask({ qadam: 'sahna', bob: i });
  }
}

async function settle(run: Run, body: () => Promise<void>): Promise<PipelineResult> {
  try {
    await body();
  } catch (e) {
    if (e instanceof StageFailure) return { ok: false, ish: run.work, sabab: e.sabab, joy: e.joy, ...(e.xato !== undefined ? { xato: e.xato } : {}) };
    throw e;
  }
  return { ok: true, ish: run.work };
}

/** Runs the missing stages in order: plan, script, editor (when automatic), scene split. */
export async function runScriptPipeline(options: PipelineOptions): Promise<PipelineResult> {
  const run = new Run(options);
  const missing = missingStages(options.ish);
  const result = await settle(run, async () => {
    if (missing.includes('reja')) await run.ask({ qadam: 'reja', bob: 0 });
    if (missing.includes('skript')) await run.ask({ qadam: 'skript', bob: 0 });
    if (missing.includes('muharrir')) await run.editor();
    await run.scenes();
  });
  if (result.ok) await options.io.ishYoz(result.ish);
  return result;
}

/**
 * The whole chain asked anew, missing or not: plan, script, the editor when automatic, then the scene
 * split of every spoken section that needs one; each stage once, stopping at the first failure.
 */
export async function runFullChain(options: PipelineOptions): Promise<PipelineResult> {
  const run = new Run({ ...options, bittaUrinish: true });
  return settle(run, async () => {
    await run.ask({ qadam: 'reja', bob: 0 });
    await run.ask({ qadam: 'skript', bob: 0 });
    if (run.work.sozlama.muharrirAvto) await run.editor();
    await run.scenes();
  });
}

/** One stage asked by hand (a section rewrite, a check, a split, thumbnails, topic ideas). */
export async function runStage(options: PipelineOptions, stage: Stage): Promise<PipelineResult> {
  const run = new Run(options);
  return settle(run, () => run.ask(stage));
}

/** The editor's fixes over every section worth one, then the checks again. */
export async function runFixBatch(options: PipelineOptions): Promise<PipelineResult> {
  const run = new Run(options);
  return settle(run, async () => {
    if (sectionsToFix(run.work, false).length === 0) return;
    await run.fixBatch(false);
    await run.check();
  });
}

/**
 * The prompt a user copies when no AI service is set: the stage's prompt, or, after an unusable
 * pasted reply to the same stage, that prompt with the reason and the reply.
 */
export function manualPrompt(work: ScriptWork, stage: Stage, context: PromptContext): string {
  const prompt = buildStagePrompt(work, stage, context);
  const b = work.buzuq;
  if (prompt === '' || !b || b.qadam !== stage.qadam || b.bob !== stage.bob) return prompt;
  return retryPrompt(prompt, b.javob, b.muammo);
}

/** A reply pasted by the user, applied as an AI answer without sources. */
export function applyPastedAnswer(
  work: ScriptWork,
  stage: Stage,
  text: string,
  personajlar?: readonly RecurringCharacter[],
): { ish: ScriptWork; ok: boolean } {
  return applyStageAnswer(work, stage, text, { manbalar: [], kesildi: false, personajlar });
}
