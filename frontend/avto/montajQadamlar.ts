// The automatic mode's montage steps: the one-step assembly from the narration files and the scene
// pictures, and generated background music.
import { uiText } from '../matnlar';
import { normalizePathKey } from '../project/manbalar';
import { getBaseName } from '../project/nomlar';
import type { ProjectDoc } from '../project/turlar';
import type { NarratorItem } from '../ovoz/diktor';
import { defaultMusicVolume, musicLength, placeGeneratedMusic, shortestMusicVideo } from '../montaj/musiqa/musiqa';
import type { Mood } from '../montaj/musiqa/sintez';
import { countSceneSoundNames, runAssembly, surveyAssemblyInputs, type AssemblyFolder, type AssemblyIo, type AssemblyStep } from '../montaj/yigish/yigish';
import type { StepOutcome, StepRoutine } from './yurgizuvchi';
import type { UserChoice } from './qadamlar';

const isCancelText = (x: unknown) => (x instanceof Error ? x.message : String(x)).replace(/^Error: /, '') === 'bekor';
const errText = (x: unknown) => (x instanceof Error ? x.message : String(x)).replace(/^Error: /, '');
const stopped = (): StepOutcome => ({ holat: 'kutmoqda', izoh: uiText('av.toxtatildi') });

function tracksHold(loyiha: ProjectDoc, tur: 'ovoz' | 'musiqa'): boolean {
  const ids = new Set(loyiha.yolaklar.filter((y) => y.tur === tur).map((y) => y.id));
  return loyiha.kliplar.some((k) => ids.has(k.yolakId));
}

/** The recogniser model's size in whole MB of 1,048,576 bytes, as every other screen shows sizes. */
export const modelMegabytes = (bayt: number) => Math.round(bayt / 1_048_576);

/** What the card offers while the recogniser model is missing. */
export type ModelChoice = 'yukla' | 'whispersiz';

export interface AssemblyStepDeps {
  loyiha(): ProjectDoc;
  /** Saves the assembled project. */
  saqla(loyiha: ProjectDoc): Promise<void>;
  papka(): Promise<AssemblyFolder>;
  /** The recogniser model's state; a failure counts as no model. */
  model(): Promise<{ bor: boolean; hajm: number }>;
  /** Set while the step waits for the user's word on the missing model; null once it has it. */
  modelKerak(mb: number | null): void;
  modelTanlov: UserChoice<ModelChoice>;
  /** Downloads the model, reporting the bytes; stopped by the signal. */
  modelYukla(baytda: (bayt: number) => void, signal: AbortSignal): Promise<void>;
  /** The assembly's outside work, with or without the recogniser. */
  io(whisper: boolean, signal: AbortSignal): AssemblyIo;
  /** The channel's subtitle style. */
  subtitrElementi: string;
}

function phaseText(qadam: AssemblyStep, matn?: string, ulush?: number): string {
  let t = uiText(`av.y.q.${qadam}`);
  if (matn !== undefined && matn !== '') t += `: ${matn}`;
  if (ulush !== undefined) t += ` (${Math.round(ulush * 100)}%)`;
  return t;
}

/**
 * The one-step assembly: scene clips when none is on the timeline yet, the voice step's files, word
 * timings (with the recogniser when its model is present or fetched), medium subtitles in the
 * channel's style and the scenes' sounds.
 */
export function assemblyStep(d: AssemblyStepDeps): StepRoutine {
  return async ({ signal, hujjat, jarayon }) => {
    const m = await d.model().catch(() => ({ bor: false, hajm: 0 }));
    let whisper = m.bor;
    if (!whisper) {
      const mb = modelMegabytes(m.hajm);
      d.modelKerak(mb);
      const tanlov = await d.modelTanlov.wait(signal);
      d.modelKerak(null);
      if (tanlov === null) return stopped();
      if (tanlov === 'yukla') {
        try {
          await d.modelYukla((bayt) => jarayon(`${modelMegabytes(bayt)} / ${mb} MB`), signal);
        } catch (x) {
          if (signal.aborted || isCancelText(x)) return stopped();
          return { holat: 'xato', izoh: uiText('av.xato', { xato: errText(x) }) };
        }
        if (signal.aborted) return stopped();
        whisper = true;
      }
    }
    jarayon(uiText('av.y.boshlandi'));
    const loyiha = d.loyiha();
    const folder = await d.papka();
    if (signal.aborted) return stopped();
    const reja = surveyAssemblyInputs(loyiha, folder);
    const onTimeline = new Set(loyiha.kliplar.flatMap((k) => (k.manba?.tur === 'fayl' ? [normalizePathKey(k.manba.yol)] : [])));
    const ovozlar: NarratorItem[] = hujjat.ovozlar
      .filter((yol) => !onTimeline.has(normalizePathKey(yol)))
      .map((yol) => ({ yol, nom: getBaseName(yol), joy: 'diktor', uzunlik: null, olchandi: false, bor: false }));
    const sozVaqti = ovozlar.length > 0 || tracksHold(loyiha, 'ovoz');
    try {
      const r = await runAssembly({
        l: loyiha,
        reja,
        tanlov: {
          sahnalar: !reja.sahna.bor && !reja.sahna.yolakYoq && reja.sahna.soni > 0,
          ovozlar,
          sozVaqti,
          subtitr: sozVaqti ? { uzunlik: 'orta', element: d.subtitrElementi } : null,
          paketSfx: countSceneSoundNames(loyiha) > 0,
        },
        io: d.io(whisper, signal),
        nomlar: { ovoz: uiText('yolakTur.ovoz'), musiqa: uiText('yolakTur.musiqa'), subtitr: uiText('srt.yolak'), paketSfx: uiText('paketSfx.yolak') },
        holat: (qadam, matn, ulush) => jarayon(phaseText(qadam, matn, ulush)),
        bekormi: () => signal.aborted,
      });
      if (r === null || signal.aborted) return stopped();
      if (r.loyiha !== loyiha) await d.saqla(r.loyiha);
      const qismlar = [uiText('av.y.izoh', { ovoz: r.ovozlar, subtitr: r.subtitr, sfx: r.sfx })];
      if (r.sozVaqti === 'bor') qismlar.push(uiText(whisper ? 'av.y.whisper' : 'av.y.harf'));
      if (r.qulf) qismlar.push(uiText('av.y.qulf'));
      if (r.oqilmadi.length > 0) qismlar.push(uiText('av.y.oqilmadi', { royxat: r.oqilmadi.join(', ') }));
      if (r.sozKanallarKop.length > 0) qismlar.push(uiText('sozVaqti.kanallarKop', { fayl: r.sozKanallarKop.join(', ') }));
      if (r.sozVaqti === 'xato') qismlar.push(uiText('av.y.sozXato', { xato: r.sozXato }));
      return { holat: 'tayyor', izoh: qismlar.join(' ') };
    } catch (x) {
      if (signal.aborted || isCancelText(x)) return stopped();
      return { holat: 'xato', izoh: uiText('av.xato', { xato: errText(x) }) };
    }
  };
}

export interface MusicStepDeps {
  loyiha(): ProjectDoc;
  saqla(loyiha: ProjectDoc): Promise<void>;
  kayfiyat: Mood;
  /** The channel's music volume 0..1, or null without a channel. */
  balandlik: number | null;
  /** Makes (or finds) the piece's file; answers its path. */
  yarat(kayfiyat: Mood, variant: number, uzunlik: number): Promise<string>;
}

/** Generated background music as long as the project, unless the project already has music. */
export function musicStep(d: MusicStepDeps): StepRoutine {
  return async ({ signal, jarayon }) => {
    const loyiha = d.loyiha();
    if (tracksHold(loyiha, 'musiqa')) return { holat: 'tayyor', izoh: uiText('av.m.bor') };
    const uzunlik = musicLength(loyiha);
    if (uzunlik < shortestMusicVideo) return { holat: 'xato', izoh: uiText('musiqa.qisqa') };
    const nom = uiText(`musiqa.kayfiyat.${d.kayfiyat}`);
    jarayon(uiText('av.m.yaratilmoqda', { nom }));
    try {
      const yol = await d.yarat(d.kayfiyat, 0, uzunlik);
      if (signal.aborted) return stopped();
      // The project may have changed while the piece was made.
      const r = placeGeneratedMusic(d.loyiha(), {
        yol,
        uzunlik,
        balandlik: d.balandlik ?? defaultMusicVolume,
        kayfiyat: d.kayfiyat,
        variant: 0,
        yolakNomi: uiText('musiqa.yolak'),
      });
      if (r.xato === 'qulf') return { holat: 'xato', izoh: uiText('musiqa.qulf') };
      await d.saqla(r.loyiha);
      return { holat: 'tayyor', izoh: uiText('av.m.izoh', { nom, daqiqa: (uzunlik / 60000).toFixed(1) }) };
    } catch (x) {
      if (signal.aborted) return stopped();
      return { holat: 'xato', izoh: uiText('av.xato', { xato: errText(x) }) };
    }
  };
}
