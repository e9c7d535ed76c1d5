// One run of the simple view: the work prepared (fresh or not) and saved, the pipeline run, a failed
// fresh run undone, and a finished one carried into the prompt queue and the project.
import type { AiAnswer, AiRequest } from '../kopruk/buyruqlar/turlar';
import type { RecurringCharacter, VideoTemplate } from '../kutubxona';
import { uiText } from '../matnlar';
import type { ProjectDoc } from '../project';
import { freshRunWork, runFailureMessage, runFigures, searchWanted, withService } from './ekran';
import type { ScriptWork, WorkService } from './ish';
import type { PromptContext, Stage } from './promptlar';
import { runScriptPipeline } from './quvur';
import { finishScriptRun, scriptState } from './sahnaPromptlari';

export interface SimpleRunIo {
  aiYoz(sorov: AiRequest, kutishda: (soniya: number) => void): Promise<AiAnswer>;
  /** Saves the work (and shows it). */
  ishYoz(work: ScriptWork): Promise<void>;
  promptlarYoz(matn: string, ustiga: boolean): Promise<boolean>;
  /** Lays a change onto the project as it is when the run ends; answers the document before and after. */
  loyihaOzgartir(ozgarish: (now: ProjectDoc) => ProjectDoc): Promise<{ oldin: ProjectDoc; loyiha: ProjectDoc }>;
}

export interface SimpleRunResult {
  ok: boolean;
  ish: ScriptWork;
  xabarlar: string[];
  /** The project after the run when it changed, with the one before it for undo. */
  loyiha: ProjectDoc | null;
  oldingi: ProjectDoc | null;
}

export async function simpleRun(o: {
  ish: ScriptWork;
  yangidan: boolean;
  xizmat: WorkService;
  tizim: string;
  shablon: VideoTemplate;
  loyiha: ProjectDoc;
  personajlar: readonly RecurringCharacter[];
  muhit: Omit<PromptContext, 'tarix' | 'shablon'> & { tarix: () => readonly string[] };
  io: SimpleRunIo;
  holat?: (stage: Stage, soniya: number) => void;
  toxtadimi: () => boolean;
}): Promise<SimpleRunResult> {
  const before = o.ish;
  const stateBefore = scriptState(before, o.loyiha);
  const start = o.yangidan ? freshRunWork(before, o.xizmat) : withService(before, o.xizmat);
  await o.io.ishYoz(start);
  let unsearched = false;
  const result = await runScriptPipeline({
    ish: start,
    muhit: { ...o.muhit, shablon: o.shablon },
    ai: { xizmat: o.xizmat, tizim: o.tizim, qidiruv: searchWanted(start, o.xizmat) },
    yangidan: o.yangidan,
    personajlar: o.personajlar,
    io: {
      aiYoz: async (sorov, kutishda) => {
        const answer = await o.io.aiYoz(sorov, kutishda);
        if (answer.qidiruvsiz === true) unsearched = true;
        return answer;
      },
      ishYoz: o.io.ishYoz,
    },
    holat: o.holat,
    toxtadimi: o.toxtadimi,
  });
  if (!result.ok) {
    if (o.yangidan) await o.io.ishYoz(before);
    return { ok: false, ish: o.yangidan ? before : result.ish, xabarlar: [runFailureMessage(result, o.yangidan)], loyiha: null, oldingi: null };
  }
  const fin = await finishScriptRun({
    ish: result.ish,
    loyiha: o.loyiha,
    shablon: o.shablon,
    personajlar: o.personajlar,
    ustiga: o.yangidan || stateBefore === 'yangilash',
    io: { promptlarYoz: o.io.promptlarYoz, loyihaOzgartir: o.io.loyihaOzgartir },
  });
  const xabarlar = [uiText('ss.oddiy.tayyor', runFigures(result.ish)), ...fin.xabarlar.map((k) => uiText(k))];
  if (unsearched) xabarlar.push(uiText('av.qidiruvsiz'));
  return { ok: true, ish: result.ish, xabarlar, loyiha: fin.oldingi ? fin.loyiha : null, oldingi: fin.oldingi };
}
