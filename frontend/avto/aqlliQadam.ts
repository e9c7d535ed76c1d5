// The automatic mode's smart-montage step: marks for every section, objects looked up in the scene
// pictures, then the pass that lays camera, marks, transitions and sounds on the project, run with
// the stored settings and no window.
import { uiText } from '../matnlar';
import type { ProjectDoc } from '../project/turlar';
import type { SmartCameraLevel } from '../project/tahrir/aqlliKamera';
import type { WordTimingDoc } from '../ovoz/sozlarHujjati';
import { groupScenesForMarks } from '../montaj/aqlli/bolimlar';
import { applySmartMontage, isCancelError, runMarksAndObjects, type PictureService, type Progress, type SmartIo, type SmartPassInput } from '../montaj/aqlli/ish';
import { allCandidates, parseSmartMarks, type SmartSettings } from '../montaj/aqlli/natija';
import type { StepOutcome, StepRoutine } from './yurgizuvchi';

/** What the step reads of the project before it asks: word timing, picture descriptions, instructions. */
export interface SmartStepInputs {
  vaqt: WordTimingDoc | null;
  /** Scene id → the SCENE part of its image prompt. */
  tavsiflar: ReadonlyMap<string, string>;
  /** The editor's remembered instructions. */
  korsatmalar: readonly string[];
  /** The script's language, used when the narration's own cannot be told. */
  til: string | null;
}

export type SmartPassMedia = Pick<SmartPassInput, 'rasmmi' | 'uzunliklar' | 'nutq' | 'jimlik'>;

export interface SmartStepDeps {
  loyiha(): ProjectDoc;
  saqla(loyiha: ProjectDoc): Promise<void>;
  /** The usable AI text service with its model, or null. */
  xizmat: { xizmat: string; model: string } | null;
  /** The service that reads pictures, or null when none is usable. */
  rasm: PictureService | null;
  /** The channel's camera strength; null keeps the stored setting. */
  kamera: SmartCameraLevel | null;
  io: SmartIo;
  kirish(): Promise<SmartStepInputs>;
  /**
   * What the pass measures of the project's media: still-like scene videos and, for the silence cut,
   * the clips' source lengths, the narration's speech and the cut's settings.
   */
  olchash(loyiha: ProjectDoc, jimlik: boolean): Promise<SmartPassMedia>;
  /** Records that the pass was applied. */
  qollandi(): Promise<void>;
  /** Cancels the AI request on the wire. */
  bekor(): void;
}

const errText = (x: unknown) => (x instanceof Error ? x.message : String(x)).replace(/^Error: /, '');
const stopped = (): StepOutcome => ({ holat: 'kutmoqda', izoh: uiText('av.toxtatildi') });

function progressText(p: Progress): string {
  if ('sahna' in p) return uiText('aqlli.rasmHolat', { sahna: p.sahna });
  const matn = uiText('av.a.bob', { n: p.bob, jami: p.jami, nom: p.nom });
  return p.soniya > 0 ? `${matn} · ${uiText('av.kutish', { soniya: p.soniya })}` : matn;
}

export function smartStep(d: SmartStepDeps): StepRoutine {
  return async ({ signal, jarayon }) => {
    const x = d.xizmat;
    if (x === null) return { holat: 'xato', izoh: uiText('av.a.aiYoq') };
    jarayon(uiText('av.a.boshlandi'));
    const bekor = () => d.bekor();
    signal.addEventListener('abort', bekor);
    const ish = async (): Promise<StepOutcome> => {
      const kirish = await d.kirish();
      const bolimlar = groupScenesForMarks(d.loyiha(), (n) => uiText('aqlli.qism', { n }), kirish.tavsiflar);
      if (bolimlar.length === 0) return { holat: 'xato', izoh: uiText('aqlli.sahnaYoq') };
      const saqlangan = parseSmartMarks(await d.io.oqi()).sozlama;
      const sozlama: SmartSettings = d.kamera === null ? saqlangan : { ...saqlangan, kamera: d.kamera };
      const m = await runMarksAndObjects({
        io: d.io,
        kirish: { sarlavha: d.loyiha().nom, bolimlar, sozlama, korsatmalar: kirish.korsatmalar, til: kirish.vaqt?.til || kirish.til },
        xizmat: x.xizmat,
        model: x.model,
        yangidan: false,
        rasm: d.rasm,
        holat: (p) => jarayon(progressText(p)),
        toxtadimi: () => signal.aborted,
      });
      if (m.toxtadi || signal.aborted) return stopped();
      // Nothing to lay and sections failed: the run did not work, whatever the earlier steps did.
      if (m.bobXatolar > 0 && allCandidates(m.fayl).length === 0) return { holat: 'xato', izoh: m.xatolar.join('\n') };

      jarayon(uiText('aqlli.jimlikHolat'));
      const l = d.loyiha();
      const media = await d.olchash(l, sozlama.jimlik);
      if (signal.aborted) return stopped();
      const r = applySmartMontage({ loyiha: l, fayl: m.fayl, sozlama, vaqt: kirish.vaqt, ...media, tavsifBor: kirish.tavsiflar.size > 0 });
      if (signal.aborted) return stopped();
      if (r.loyiha !== l) await d.saqla(r.loyiha);
      await d.qollandi().catch(() => {});
      return { holat: 'tayyor', izoh: [...r.qismlar, ...m.qismlar, ...m.xatolar, ...r.ogoh].join('\n') };
    };
    try {
      // A request already on the wire may outlive the cancel: the step ends at once, and the run
      // left behind stops before its next request and lays nothing.
      const run = ish();
      run.catch(() => {});
      const stop = new Promise<null>((resolve) => {
        if (signal.aborted) resolve(null);
        signal.addEventListener('abort', () => resolve(null), { once: true });
      });
      return (await Promise.race([run, stop])) ?? stopped();
    } catch (e) {
      if (signal.aborted || isCancelError(e)) return stopped();
      return { holat: 'xato', izoh: uiText('av.xato', { xato: errText(e) }) };
    } finally {
      signal.removeEventListener('abort', bekor);
    }
  };
}
