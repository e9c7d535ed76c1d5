// The script screen's decisions: which service a run uses, what a fresh run clears, how a run's end
// is reported, when the plan is ready for a script, and the figures of the script card.
import { isAiServiceReady, pickAiService } from '../ai/sozlamaModeli';
import type { AiSettings, KeyPresence } from '../kopruk/buyruqlar/turlar';
import { uiText } from '../matnlar';
import type { ProjectDoc } from '../project';
import { countsWords } from '../katalog';
import type { VideoTemplate } from '../kutubxona';
import { chapterRange, lengthTarget, scriptMeasure, sectionTarget, spokenSeconds, spokenSections, wordCount } from './bolimlar';
import type { Stage } from './promptlar';
import { clearedPipeline, planFingerprint, type ScriptPlan, type ScriptWork, type WorkService } from './ish';
import type { PipelineResult } from './quvur';
import { stageStatusText } from './holat';
import { workNarration } from './sahnaPromptlari';
import { readStored, writeStored } from '../ui/xotira';
import { cutUnits } from './qiymat';

const noKeys: KeyPresence = { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };

/** Whether a text service can take a request now. */
export function serviceUsable(xizmat: WorkService, kalitlar: KeyPresence | null, sozlama: AiSettings | null): boolean {
  if (xizmat === 'qolda' || sozlama === null) return false;
  return isAiServiceReady(xizmat, (kalitlar ?? noKeys)[xizmat], sozlama);
}

/** The work's own service when usable, else the default one of the keys and settings, else null. */
export function runService(work: ScriptWork, kalitlar: KeyPresence | null, sozlama: AiSettings | null): WorkService | null {
  if (serviceUsable(work.sozlama.xizmat, kalitlar, sozlama)) return work.sozlama.xizmat;
  return sozlama === null ? null : pickAiService(kalitlar ?? noKeys, sozlama);
}

/** The work a fresh run starts from: everything the pipeline wrote is cleared; the run's service is taken over. */
export function freshRunWork(work: ScriptWork, xizmat: WorkService): ScriptWork {
  return withService({ ...work, ...clearedPipeline({ ...work.manbalar, reja: [], skript: [] }) }, xizmat);
}

/** The work with the run's service: a changed service drops the model and asks for web search unless it cannot search. */
export function withService(work: ScriptWork, xizmat: WorkService): ScriptWork {
  if (work.sozlama.xizmat === xizmat) return work;
  return { ...work, sozlama: { ...work.sozlama, xizmat, model: '', qidiruv: xizmat !== 'boshqa' } };
}

/** Web search is asked for only when the service can search and the work wants it. */
export function searchWanted(work: ScriptWork, xizmat: WorkService): boolean {
  return xizmat !== 'boshqa' && xizmat !== 'qolda' && work.sozlama.qidiruv;
}

/** The message of a run that did not finish; a fresh run also says the previous script stayed. */
export function runFailureMessage(result: Extract<PipelineResult, { ok: false }>, fresh: boolean): string {
  const keep = uiText('ss.oddiy.eskiQoldi');
  if (result.sabab === 'toxtadi') return fresh ? keep : uiText('av.toxtatildi');
  const joy = stageStatusText(result.joy, 0);
  const text =
    result.sabab === 'buzuq'
      ? uiText('ss.oddiy.buzuq', { joy })
      : result.sabab === 'sorovsiz'
        ? uiText('ss.oddiy.sorovsiz', { joy })
        : uiText('av.xato', { xato: result.xato ?? '' });
  return fresh ? `${text} ${keep}` : text;
}

/** The figures of a finished run: words of the narration and scenes of every split. */
export function runFigures(work: ScriptWork): { soz: number; sahna: number } {
  return {
    soz: wordCount(workNarration(work)),
    sahna: work.sahnalar.reduce((n, s) => n + (s?.sahnalar.length ?? 0), 0),
  };
}

/** Why the plan cannot yet be written out as a script, or null when it can. */
export function planProblem(plan: ScriptPlan | null): 'ssenariy.rejaKerak' | 'ssenariy.rejaToliqEmas' | null {
  if (plan === null) return 'ssenariy.rejaKerak';
  const ready = plan.hook.trim() !== '' && plan.boblar.length > 0 && plan.boblar.every((b) => b.nom.trim() !== '');
  return ready ? null : 'ssenariy.rejaToliqEmas';
}

/** The plan's chapter count lies outside the range for the work's length. */
export function chapterCountWarning(plan: ScriptPlan | null, minutes: number): { min: number; max: number } | null {
  if (plan === null) return null;
  const r = chapterRange(minutes);
  return plan.boblar.length < r.min || plan.boblar.length > r.max ? r : null;
}

/** The script was written from a plan that has changed since. */
export function scriptFromOldPlan(work: ScriptWork): boolean {
  return work.skript.trim() !== '' && work.reja !== null && work.skriptRejasi !== '' && work.skriptRejasi !== planFingerprint(work.reja);
}

/** Seconds as m:ss. */
export const mss = (seconds: number): string => {
  const s = Math.round(seconds);
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
};

/** The script card's line and its length warning. */
export function scriptCardFigures(work: ScriptWork): { hisob: string; ogoh: string | null } {
  const m = scriptMeasure(work.skript, work.reja, work.sozlama.davomiylik, work.sozlama.til);
  const hisob = uiText('ss.oddiy.hisob', { soz: wordCount(workNarration(work)), vaqt: mss(m.soniya), sahna: runFigures(work).sahna });
  const foiz = Math.round(Math.abs(m.farq) * 100);
  return { hisob, ogoh: m.ogoh ? uiText(m.farq > 0 ? 'ssenariy.uzun' : 'ssenariy.qisqa', { foiz }) : null };
}

export const scriptLimit = 200000;

/** A hand edit of the script: cut to the limit; a first script records the plan it was written from. */
export function editScript(work: ScriptWork, text: string): ScriptWork {
  const skript = cutUnits(text, scriptLimit);
  const first = work.skript.trim() === '';
  return { ...work, skript, ...(first ? { skriptRejasi: planFingerprint(work.reja) } : {}) };
}

/** What "add to project" would do: unavailable, straight, or only after a second click. */
export function addToProjectState(work: ScriptWork, loyiha: Pick<ProjectDoc, 'skript'>): 'yoq' | 'bor' | 'tasdiq' {
  const w = workNarration(work).trim();
  const p = loyiha.skript;
  if (w === '' || w === p) return 'yoq';
  return p.trim() !== '' ? 'tasdiq' : 'bor';
}

/** Spoken sections of the work's script, with the index the scene stage takes. */
export function spokenOf(work: ScriptWork): { i: number; sarlavha: string; matn: string }[] {
  return spokenSections(work.skript).map((s, i) => ({ i, sarlavha: s.sarlavha, matn: s.matn }));
}

export const viewStorageKey = 'zentovira:ssenariy-korinish';
export type ScriptView = 'oddiy' | 'kengaytirilgan';

export function readView(): ScriptView {
  return readStored(viewStorageKey) === 'kengaytirilgan' ? 'kengaytirilgan' : 'oddiy';
}

export function saveView(v: ScriptView): void {
  writeStored(viewStorageKey, v);
}

/** Words of a request: white-space tokens that hold a letter or a digit. */
export function requestWords(...texts: string[]): number {
  return texts.reduce((n, t) => n + t.split(/\s+/).filter((w) => /[\p{L}\p{N}]/u.test(w)).length, 0);
}

/** The expected size of a stage's reply in words. */
export function replyEstimate(work: ScriptWork, stage: Stage, template: Pick<VideoTemplate, 'sahnaMin' | 'sahnaMax'> | null): number {
  const { davomiylik, til } = work.sozlama;
  const toWords = (n: number) => (countsWords(til) ? n : Math.round(n / 7));
  switch (stage.qadam) {
    case 'goyalar':
    case 'prevyu':
    case 'ozMavzu':
      return 250;
    case 'tekshir':
    case 'fakt':
      return 600;
    case 'reja':
      return 150 + 60 * chapterRange(davomiylik).max;
    case 'skript':
      return toWords(lengthTarget(davomiylik, til));
    case 'bob':
    case 'tuzat':
      return sectionTarget(work.skript, work.reja, davomiylik, til, stage.bob);
    case 'sahna': {
      const section = spokenSections(work.skript)[stage.bob];
      if (!section || !template) return 0;
      const seconds = spokenSeconds(section.matn, til);
      const scenes = Math.max(1, Math.round(seconds / ((template.sahnaMin + template.sahnaMax) / 2)));
      return 130 * scenes + Math.round(countsWords(til) ? (seconds * 175) / 60 : seconds * 2);
    }
  }
}
