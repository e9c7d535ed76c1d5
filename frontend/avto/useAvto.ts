// The automatic mode's state: the script work and project it changes, the images step's count and
// dialog, the user's choices the steps wait for, and the step runner with its table of steps, its
// state and the effects that start the next step and stop the running one.
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { pickAiService, pickSearchCapableService, type AiTextService } from '../ai/sozlamaModeli';
import {
  errorText,
  invokeAiBekor,
  invokeAqlliOqi,
  invokeMediaRuxsat,
  invokeModelHolati,
  invokeModelYukla,
  invokePapkaHolati,
  invokeSozlarOqi,
  invokeTtsBekor,
  invokeTtsYarat,
  invokeWhisperBekor,
} from '../kopruk/buyruqlar';
import { addTopicHistory } from '../mavzular/mavzular';
import { changeTopicsDoc } from '../mavzular/hujjat';
import type { ProjectDoc } from '../project';
import { changeProject, ownChanges, watchProject } from '../project/yozuv';
import { sceneDescriptions } from '../montaj/aqlli/bolimlar';
import { boxFormatFor } from '../montaj/aqlli/ish';
import { markSmartApplied, stillLikePredicate } from '../montaj/aqlli/tashqi';
import { readSilenceChoice } from '../montaj/avto/jimlik';
import { narrationSpeech } from '../montaj/avto/ovozNutqi';
import { chatFileName, parseSmartChat } from '../montaj/chat/hujjat';
import { readWordTimingDoc } from '../ovoz/sozlarHujjati';
import { moodForGenre } from '../montaj/musiqa/musiqa';
import { makeMusicFile } from '../montaj/musiqa/musiqaFayl';
import type { SpeechService } from '../ovoz/sintez';
import { probeMediaDurationBounded } from '../ui/mediaPrevyu';
import { chosenTitle, useScriptWorkSave } from '../ssenariy';
import { changeScriptWork, readStoredScriptWork } from '../ssenariy/yozuv';
import { onScriptJob, runningScriptJob } from '../ssenariy/yurish';
import { useReportBusy } from '../ui/bandHisobot';
import { handTypingOver, takeHandedField } from '../ui/typingHandover';
import { useTypingSettled } from '../ui/useTypingSettled';
import { cutChars } from '../project/qiymat';
import { smartStep } from './aqlliQadam';
import { assemblyIo, changeAvtoDoc, clipPaths, clipSourceLengths, folderListings, smartIo, usableService, type Loaded } from './avtoIo';
import type { AvtoStep } from './hujjat';
import { assemblyStep, musicStep, type ModelChoice } from './montajQadamlar';
import { avtoVoiceSettings, planApiNarration, voiceStep, type VoiceAction } from './ovozQadam';
import { ImagesWait, imagesStep, readSceneImageCount, scriptStep, UserChoice, type SceneImageCount } from './qadamlar';
import { AvtoRunner, type RunnerState, type StepOutcome, type StepRoutine, type StepTable } from './yurgizuvchi';
import { hostRunHoldBridge, ProjectHeldError, RunHold } from '../project/ishTutishi';
import { isDesktopShell } from '../kopruk/buyruqlar/asos';
import { uiText } from '../matnlar';

/** Aborts when either signal aborts. */
function eitherSignal(a: AbortSignal, b: AbortSignal): AbortSignal {
  const c = new AbortController();
  const abort = () => c.abort();
  if (a.aborted || b.aborted) abort();
  a.addEventListener('abort', abort, { once: true });
  b.addEventListener('abort', abort, { once: true });
  return c.signal;
}

/** The topic's limit in characters. */
export const avtoTopicMax = 1000;

/** The screen's caller's part of the props the state needs. */
export interface AvtoInput {
  papka: string;
  loyiha: ProjectDoc;
  ssenariyOch?: () => void;
  oddiy?: boolean;
}

function useRunnerState(runner: AvtoRunner): RunnerState {
  const [s, setS] = useState(runner.state);
  useEffect(() => runner.subscribe(setS), [runner]);
  return s;
}

function useSeconds(since: number | null): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (since === null) return;
    const t = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(t);
  }, [since]);
  return since === null ? 0 : Math.max(0, Math.floor((now - since) / 1000));
}

export function useAvto(p: AvtoInput, l: Loaded) {
  const [ish, setIsh] = useState(l.ish);
  const [loyiha, setLoyiha] = useState(p.loyiha);
  const [sanoq, setSanoq] = useState<SceneImageCount | null>(null);
  // The in-app drawing's progress.
  const [chizishJarayon, setChizishJarayon] = useState<{ n: number; jami: number } | null>(null);
  const [chizish, setChizish] = useState(false);
  const [ishXato, setIshXato] = useState<string | null>(null);
  // The topic field's keys land before a start reads it; those that come after the click still land
  // in the field, which the start hands over to the script step and which stays open until the step
  // takes its text.
  const tinch = useTypingSettled();
  const mavzuMaydon = useRef<HTMLTextAreaElement>(null);
  const uzatilgan = useRef<string | null>(null);
  const [mavzuUzatildi, setMavzuUzatildi] = useState(false);
  /** Ends the hand-over: the field's text when keys landed there after the click, else null. */
  const uzatishniTugat = (): string | null => {
    const matn = uzatilgan.current;
    if (matn === null) return null;
    uzatilgan.current = null;
    setMavzuUzatildi(false);
    const hozir = takeHandedField(matn);
    return hozir === null || hozir === matn ? null : cutChars(hozir, avtoTopicMax);
  };
  const mavzuniOl = async (): Promise<string | null> => {
    if (uzatilgan.current === null) return null;
    await tinch.jimlik();
    return uzatishniTugat();
  };
  const mavzuRef = useRef({ mavzuniOl, uzatishniTugat });
  mavzuRef.current = { mavzuniOl, uzatishniTugat };
  const ishRef = useRef(ish);
  ishRef.current = ish;
  const loyihaRef = useRef(loyiha);
  loyihaRef.current = loyiha;
  const kutish = useMemo(() => new ImagesWait(), []);
  const ovozAmal = useMemo(() => new UserChoice<VoiceAction>(), []);
  const modelTanlov = useMemo(() => new UserChoice<ModelChoice>(), []);
  const [modelMb, setModelMb] = useState<number | null>(null);
  const [zaxiraTaklif, setZaxiraTaklif] = useState<SpeechService | null>(null);
  const xizmat = usableService(l, ish);
  const xizmatRef = useRef(xizmat);
  xizmatRef.current = xizmat;
  const yangiroq = l.yangiroq || l.ishYangiroq;
  // The screen's own edits of the work are laid onto the work as stored, field by field.
  const ishSaqlash = useScriptWorkSave(p.papka, ish, l.ishYangiroq, setIshXato);

  // A step's change is laid onto the project as it is (a script run left on the script screen may have
  // written it meanwhile); what is written elsewhere is shown here and taken by the next step.
  const saveProject = async (x: ProjectDoc) => {
    const r = await changeProject(p.papka, ownChanges(loyihaRef.current, x));
    loyihaRef.current = r.loyiha;
    setLoyiha(r.loyiha);
  };
  useEffect(
    () =>
      watchProject(p.papka, (l) => {
        loyihaRef.current = l;
        setLoyiha(l);
      }),
    [p.papka],
  );

  const holdRef = useRef<RunHold | null>(null);
  const runner = useMemo(() => {
    // The steps that lay clips hold the project from the first of them to the last that follows by
    // itself, so that an editor opened meanwhile stays a view between them; they do not start while an
    // editor holds it, and stop when the hold is lost. A step that waits for the user lets it go first.
    const hold = isDesktopShell() ? new RunHold(hostRunHoldBridge(p.papka)) : null;
    holdRef.current = hold;
    const held: StepOutcome = { holat: 'xato', izoh: uiText('montaj.tutishBand') };
    const holding = (r: StepRoutine): StepRoutine => async (ctx) => {
      if (hold === null) return r(ctx);
      try {
        await hold.ol();
      } catch (x) {
        if (x instanceof ProjectHeldError) return held;
        throw x;
      }
      const signal = eitherSignal(ctx.signal, hold.signal);
      try {
        const out = await r({ ...ctx, signal });
        return hold.signal.aborted && !ctx.signal.aborted ? held : out;
      } catch (x) {
        if (hold.signal.aborted && !ctx.signal.aborted) return held;
        throw x;
      }
    };
    const free = (r: StepRoutine): StepRoutine => async (ctx) => {
      await hold?.qoy();
      return r(ctx);
    };
    const jadval: StepTable = {
      skript: free(async (ctx) => {
        try {
          return await scriptStep({
          papka: p.papka,
          loyiha: () => loyihaRef.current,
          loyihaOzgardi: (x) => {
            loyihaRef.current = x;
            setLoyiha(x);
          },
          ish: () => ishRef.current,
          ishOzgardi: (w) => {
            ishRef.current = w;
            setIsh(w);
          },
          shablon: l.shablon,
          xizmat: xizmatRef.current,
          personajlar: l.personajlar,
          tarixgaQosh: async (w) => {
            const entry = {
              kanalId: loyihaRef.current.kanalId,
              mavzu: w.mavzu,
              sarlavha: chosenTitle(w.reja),
              katalogId: w.katalogId || null,
              loyiha: p.papka,
              sana: new Date().toISOString(),
            };
            await changeTopicsDoc((now) => ({ ...now, tarix: addTopicHistory(now.tarix, entry) }));
          },
          ishIo: { saqla: ishSaqlash.flush, oqi: () => readStoredScriptWork(p.papka), ozgartir: (f) => changeScriptWork(p.papka, f) },
          mavzuniOl: () => mavzuRef.current.mavzuniOl(),
          })(ctx);
        } finally {
          // A step that ended before it read the topic gives the field back too.
          mavzuRef.current.uzatishniTugat();
        }
      }),
      rasmlar: free(imagesStep({ sana: () => readSceneImageCount(p.papka, loyihaRef.current), sanoqOzgardi: setSanoq, kutish })),
      ovoz: free(voiceStep({
        loyiha: () => loyihaRef.current,
        amal: ovozAmal,
        api: () => {
          const sozlama = avtoVoiceSettings(l.kanal, l.kalitlar, ishRef.current.sozlama.til);
          return { sozlama, reja: planApiNarration(loyihaRef.current.skript, sozlama) };
        },
        io: {
          yarat: (sorov, kutishda) => invokeTtsYarat(p.papka, sorov, kutishda),
          ruxsat: (yollar) => invokeMediaRuxsat(yollar).then(() => undefined),
          uzunlik: (yol) => probeMediaDurationBounded(yol, 'ovoz'),
        },
        taklif: setZaxiraTaklif,
        toxtat: () => void invokeTtsBekor().catch(() => {}),
      })),
      yigish: holding(assemblyStep({
        loyiha: () => loyihaRef.current,
        saqla: saveProject,
        papka: async () => {
          const h = await invokePapkaHolati(p.papka);
          return { papka: p.papka, rasm: h.rasm, video: h.video, ovoz: h.ovoz };
        },
        model: () => invokeModelHolati(),
        modelKerak: setModelMb,
        modelTanlov,
        modelYukla: async (baytda, signal) => {
          const bekor = () => void invokeWhisperBekor().catch(() => {});
          signal.addEventListener('abort', bekor);
          try {
            await invokeModelYukla(baytda);
          } finally {
            signal.removeEventListener('abort', bekor);
          }
        },
        io: (whisper, signal) => assemblyIo(p.papka, whisper, signal, l.kanal?.til || ishRef.current.sozlama.til),
        subtitrElementi: l.kanal?.subtitr ?? 'oddiy',
      })),
      aqlli: holding((ctx) => {
        const x = l.kalitlar && l.sozlama ? pickAiService(l.kalitlar, l.sozlama) : null;
        const rasm = x === null || l.kalitlar === null || l.sozlama === null ? null : x === 'boshqa' ? pickSearchCapableService(l.kalitlar, l.sozlama) : x;
        const model = (s: AiTextService) => l.sozlama?.[s] ?? '';
        return smartStep({
          loyiha: () => loyihaRef.current,
          saqla: saveProject,
          xizmat: x === null ? null : { xizmat: x, model: model(x) },
          rasm: rasm === null || l.sozlama === null ? null : { xizmat: rasm, model: model(rasm), format: boxFormatFor(rasm, l.sozlama) },
          kamera: l.kanal?.kamera ?? null,
          io: smartIo(p.papka, () => loyihaRef.current),
          kirish: async () => {
            const [sozlar, holat, chat] = await Promise.all([
              invokeSozlarOqi(p.papka).catch(() => null),
              invokePapkaHolati(p.papka).catch(() => null),
              invokeAqlliOqi(p.papka, chatFileName).catch(() => null),
            ]);
            return {
              vaqt: readWordTimingDoc(sozlar).hujjat,
              tavsiflar: sceneDescriptions(holat?.promptlar ?? null),
              korsatmalar: parseSmartChat(chat).korsatmalar,
              til: ishRef.current.sozlama.til || null,
            };
          },
          olchash: async (x, jimlik) => {
            const klipYoli = clipPaths(await folderListings(p.papka, x));
            return {
              rasmmi: await stillLikePredicate(x, klipYoli),
              uzunliklar: jimlik ? await clipSourceLengths(p.papka, x) : new Map<string, number>(),
              nutq: jimlik ? await narrationSpeech(x, klipYoli) : () => null,
              jimlik: readSilenceChoice(),
            };
          },
          qollandi: () => markSmartApplied(p.papka),
          bekor: () => void invokeAiBekor().catch(() => {}),
        })(ctx);
      }),
      musiqa: holding(musicStep({
        loyiha: () => loyihaRef.current,
        saqla: saveProject,
        kayfiyat: moodForGenre(l.kanal?.shablon || ishRef.current.sozlama.shablon),
        balandlik: l.kanal === null ? null : l.kanal.musiqaBalandlik / 100,
        yarat: (kayfiyat, variant, uzunlik) => makeMusicFile(p.papka, kayfiyat, variant, uzunlik),
      })),
    };
    return new AvtoRunner({
      hujjat: l.hujjat,
      yangiroq: l.yangiroq,
      jadval,
      korish: p.oddiy === true ? (h) => h.korishBelgi : true,
      ozgartir: (f) => changeAvtoDoc(p.papka, f),
      xatoMatni: errorText,
      zanjirTugadi: () => void hold?.qoy(),
    });
  }, []);
  const s = useRunnerState(runner);
  const soniya = useSeconds(s.boshlandi);
  const next = runner.next();

  // The next step starts by itself once shown; stop the running one when the screen goes.
  useEffect(() => {
    void runner.auto();
  }, [next, s.ishlayapti]);
  useEffect(
    () => () => {
      runner.stop();
      // A step that had not started yet when the screen went holds nothing after it.
      if (runner.state.ishlayapti === null) void holdRef.current?.qoy();
    },
    [runner],
  );
  useEffect(() => {
    if (next === 'rasmlar' || s.ishlayapti === 'rasmlar') void readSceneImageCount(p.papka, loyihaRef.current).then(setSanoq, () => {});
  }, [next]);

  /** «Boshlash»: the script step starts with the topic field's text, keys still on their way included. */
  const boshla = () => {
    const maydon = mavzuMaydon.current;
    if (maydon !== null && runner.next() === 'skript') {
      handTypingOver(maydon, maydon.value);
      uzatilgan.current = maydon.value;
      setMavzuUzatildi(true);
    }
    void runner.start();
    // No script step started (another run goes on): the field is nobody's to take.
    if (runner.state.ishlayapti !== 'skript') uzatishniTugat();
  };

  const skriptTayyor = s.hujjat.qadamlar.skript.holat === 'tayyor';
  const aqlliXizmatsiz = l.kalitlar === null || l.sozlama === null || pickAiService(l.kalitlar, l.sozlama) === null;
  const ishlayapti = s.ishlayapti !== null;
  useReportBusy(ishlayapti);
  // A run on the script screen reads the topic and length: they stay as they are until it ends.
  const skriptBand = useSyncExternalStore(
    useCallback((f: () => void) => onScriptJob((papka) => papka === p.papka && f()), [p.papka]),
    () => runningScriptJob(p.papka) !== null,
  );
  const nextStep: AvtoStep | null = next === null || next === 'korish' ? null : next;
  const qolgani = next === null || (nextStep !== null && !runner.runnable(nextStep));

  return {
    p,
    l,
    ish,
    setIsh,
    loyiha,
    loyihaRef,
    setLoyiha,
    sanoq,
    setSanoq,
    chizishJarayon,
    setChizishJarayon,
    chizish,
    setChizish,
    ishXato,
    setIshXato,
    skriptBand,
    kutish,
    ovozAmal,
    modelTanlov,
    modelMb,
    zaxiraTaklif,
    xizmat,
    yangiroq,
    runner,
    tinch,
    mavzuMaydon,
    mavzuUzatildi,
    boshla,
    s,
    soniya,
    next,
    skriptTayyor,
    aqlliXizmatsiz,
    ishlayapti,
    nextStep,
    qolgani,
  };
}

/** Everything the screen's views draw from. */
export type AvtoState = ReturnType<typeof useAvto>;
