// The automatic mode's screen: the topic and length, the six steps with their states, the running
// step's progress and stop button, the review pause, the images step's count and hand-over, and the
// way on to the montage editor.
import { ArrowLeft, Check, Play, Plus, Square } from 'lucide-react';
import { useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { isAiServiceReady, pickAiService, pickSearchCapableService, type AiTextService } from '../ai/sozlamaModeli';
import {
  errorText,
  invokeAiBekor,
  invokeAiSozlamaOqi,
  invokeAiYoz,
  invokeAqlliOqi,
  invokeAqlliYoz,
  invokeKalitHolati,
  invokeLoyihaSaqla,
  invokeMediaRuxsat,
  invokeModelHolati,
  invokeModelYukla,
  invokePapkaHolati,
  invokeSozlarOqi,
  invokeSsenariyOqi,
  invokeTtsBekor,
  invokeTtsYarat,
  invokeWhisperBekor,
} from '../kopruk/buyruqlar';
import type { AiSettings, KeyPresence } from '../kopruk/buyruqlar/turlar';
import { allTemplates, findTemplate, readChannels, readCharacters, readTemplates, type ChannelProfile, type RecurringCharacter, type VideoTemplate } from '../kutubxona';
import { uiText } from '../matnlar';
import { FlowRoutePanel } from '../rasmlar/FlowRoutePanel';
import { CharacterReferenceOffer } from '../ssenariy/QahramonTaklifi';
import { addTopicHistory } from '../mavzular/mavzular';
import { loadTopicsDoc, saveTopicsDoc } from '../mavzular/hujjat';
import { formatDuration, getProjectLength, groupSceneFiles, joinPath, type Clip, type ProjectDoc } from '../project';
import { resolveClipMedia } from '../project/manbalar';
import { sceneDescriptions } from '../montaj/aqlli/bolimlar';
import { boxFormatFor, type SmartIo } from '../montaj/aqlli/ish';
import { smartMarksFile } from '../montaj/aqlli/natija';
import { markSmartApplied, scenePicture, stillLikePredicate } from '../montaj/aqlli/tashqi';
import { readSilenceChoice } from '../montaj/avto/jimlik';
import { narrationSpeech } from '../montaj/avto/ovozNutqi';
import { chatFileName, parseSmartChat } from '../montaj/chat/hujjat';
import { readWordTimingDoc } from '../ovoz/sozlarHujjati';
import { moodForGenre } from '../montaj/musiqa/musiqa';
import { makeMusicFile } from '../montaj/musiqa/musiqaFayl';
import { measureClipSources, type AssemblyIo } from '../montaj/yigish/yigish';
import { runWordTiming } from '../ovoz/sozVaqti';
import { serviceNames, type SpeechService } from '../ovoz/sintez';
import { probeMediaDurationBounded } from '../ui/mediaPrevyu';
import { savingProjectEdit } from '../rasmlar/loyihaTahrir';
import { RasmNavbatiDialog } from '../rasmlar/RasmNavbatiDialog';
import { chosenTitle, newScriptWork, readScriptWork, useScriptWorkSave, type ScriptWork } from '../ssenariy';
import { useTirik } from '../ui/useTirik';
import { smartStep } from './aqlliQadam';
import { avtoDocName, avtoSteps, readAvtoDoc, type AvtoDoc, type AvtoStep } from './hujjat';
import { assemblyStep, musicStep, type ModelChoice } from './montajQadamlar';
import { OvozKarta } from './OvozKarta';
import { avtoVoiceSettings, planApiNarration, voiceStep, type VoiceAction } from './ovozQadam';
import { drawEstimate, ImagesWait, imagesStep, missingList, readSceneImageCount, scriptStep, UserChoice, type SceneImageCount } from './qadamlar';
import { AvtoRunner, type RunnerState, type StepTable } from './yurgizuvchi';
import './avto.css';
import { useReportBusy } from '../ui/bandHisobot';

export interface AvtoScreenProps {
  papka: string;
  loyiha: ProjectDoc;
  /** Back to the project card, which reads the project again. */
  orqaga: () => void;
  montajOch: () => void;
  /** Opens the project's script screen (the review pause offers it). */
  ssenariyOch?: () => void;
  /**
   * The simple variant: the review pause only when the user asks for it, and the three montage steps
   * as one line with their details folded.
   */
  oddiy?: boolean;
  /** Leaves this project for a new one with another topic (the simple variant offers it). */
  yangiMavzu?: () => void;
}

interface Loaded {
  hujjat: AvtoDoc;
  yangiroq: boolean;
  ish: ScriptWork;
  ishYangiroq: boolean;
  kanal: ChannelProfile | null;
  shablon: VideoTemplate | null;
  personajlar: RecurringCharacter[];
  kalitlar: KeyPresence | null;
  sozlama: AiSettings | null;
}

const optional = <T,>(p: Promise<T>): Promise<T | null> => p.catch(() => null);

async function load(papka: string, loyiha: ProjectDoc): Promise<Loaded> {
  const [avto, ishQiymat, kanallar, shablonlar, personajlar, kalitlar, sozlama] = await Promise.all([
    invokeAqlliOqi(papka, avtoDocName),
    optional(invokeSsenariyOqi(papka)),
    optional(readChannels()),
    optional(readTemplates()),
    optional(readCharacters()),
    optional(invokeKalitHolati()),
    optional(invokeAiSozlamaOqi()),
  ]);
  const { hujjat, yangiroq } = readAvtoDoc(avto);
  const kanal = (kanallar?.kanallar ?? []).find((k) => k.id === loyiha.kanalId) ?? null;
  const hammasi = allTemplates(shablonlar?.shablonlar ?? []);
  const oqilgan = readScriptWork(ishQiymat);
  const shablonId = oqilgan.ish?.sozlama.shablon || kanal?.shablon || '';
  const shablon = shablonId ? findTemplate(shablonId, hammasi) : null;
  const xizmat = kalitlar && sozlama ? pickAiService(kalitlar, sozlama) : null;
  const ish =
    oqilgan.ish ??
    newScriptWork({
      shablon,
      til: kanal?.til,
      xizmat,
      ...(kanal ? { madaniyat: kanal.madaniyat } : {}),
    });
  if (oqilgan.ish === null && ish.mavzu === '') ish.mavzu = loyiha.nom.slice(0, 1000);
  return { hujjat, yangiroq, ish, ishYangiroq: oqilgan.yangiroq, kanal, shablon, personajlar: personajlar?.personajlar ?? [], kalitlar, sozlama };
}

/** The listings of the project folder and its source package folder (null where unreadable). */
async function folderListings(papka: string, loyiha: ProjectDoc) {
  const [oz, paket] = await Promise.all([
    invokePapkaHolati(papka).catch(() => null),
    loyiha.manba === null ? Promise.resolve(null) : invokePapkaHolati(loyiha.manba.papka).catch(() => null),
  ]);
  return {
    oz,
    royxat: oz === null ? null : { papka, rasm: oz.rasm, video: oz.video },
    paketRoyxati: paket === null || loyiha.manba === null ? null : { papka: loyiha.manba.papka, rasm: paket.rasm, video: paket.video },
  };
}

/** A clip's file on disk through the folder listings. */
function clipPaths(l: Awaited<ReturnType<typeof folderListings>>) {
  return (k: Clip) => resolveClipMedia(k, l.royxat, l.paketRoyxati)?.yol ?? null;
}

/** The source lengths of the timeline's videos. */
async function clipSourceLengths(papka: string, l: ProjectDoc): Promise<Map<string, number>> {
  const { royxat, paketRoyxati } = await folderListings(papka, l);
  return measureClipSources(l, async (k: Clip) => {
    const m = resolveClipMedia(k, royxat, paketRoyxati);
    return m === null || m.turi !== 'video' ? null : probeMediaDurationBounded(m.yol, 'video');
  });
}

/** The assembly's outside work in the project folder and its source package folder. */
function assemblyIo(papka: string, whisper: boolean, signal: AbortSignal, til: string): AssemblyIo {
  return {
    ruxsat: invokeMediaRuxsat,
    uzunlik: (yol) => probeMediaDurationBounded(yol, 'ovoz'),
    sozVaqti: async ({ yollar, skript, holat }) => {
      const h = await runWordTiming({ papka, yollar, skript, til, whisper, bekor: signal, holat: (x) => holat(x.matn, x.ulush) });
      return { natija: h.natija, tahlil: h.tahlil };
    },
    klipUzunliklari: (l) => clipSourceLengths(papka, l),
  };
}

/** The smart montage's documents, service calls and scene pictures in the project folder. */
function smartIo(papka: string, loyiha: () => ProjectDoc): SmartIo {
  return {
    oqi: () => invokeAqlliOqi(papka, smartMarksFile),
    yoz: (matn) => invokeAqlliYoz(papka, smartMarksFile, matn).then(() => undefined),
    ai: (sorov, kutish) => invokeAiYoz(papka, sorov, kutish),
    rasm: async (sahna, xizmat, model) => {
      const l = loyiha();
      const royxat = await folderListings(papka, l);
      const klipYoli = clipPaths(royxat);
      // The page reads the scene's files only once it is given them.
      const yollar = l.kliplar.flatMap((k) => (k.manba?.tur === 'sahna' && k.manba.sahnaId === sahna ? [klipYoli(k)] : [])).filter((y) => y !== null);
      const nomlar = (tur: 'rasm' | 'video') => (royxat.oz?.[tur] ?? []).filter((n) => groupSceneFiles([n]).sahnalar[sahna] !== undefined).map((n) => joinPath(joinPath(papka, tur), n));
      await invokeMediaRuxsat([...yollar, ...nomlar('rasm'), ...nomlar('video')]).catch(() => []);
      return scenePicture({ loyiha: l, papka, klipYoli, rasmlar: royxat.oz?.rasm ?? [], videolar: royxat.oz?.video ?? [] }, sahna, xizmat, model);
    },
  };
}

/** The work's own service when usable, else the default one; null without a usable service. */
function usableService(l: Loaded, ish: ScriptWork): 'gemini' | 'chatgpt' | 'claude' | 'boshqa' | null {
  if (l.kalitlar === null || l.sozlama === null) return null;
  const own = ish.sozlama.xizmat;
  if (own !== 'qolda' && isAiServiceReady(own, l.kalitlar[own], l.sozlama)) return own;
  return pickAiService(l.kalitlar, l.sozlama);
}

export function AvtoScreen(p: AvtoScreenProps): ReactElement {
  const tirik = useTirik();
  const [l, setL] = useState<Loaded | null>(null);
  const [xato, setXato] = useState<string | null>(null);
  useEffect(() => {
    void load(p.papka, p.loyiha).then(
      (r) => tirik.current && setL(r),
      (e: unknown) => tirik.current && setXato(errorText(e)),
    );
  }, [p.papka]);

  return (
    <div className="karta avto" data-avto={p.papka}>
      <div className="bosh-loyihalar-bosh">
        <h2>{uiText(p.oddiy === true ? 'av.bosh' : 'av.sarlavha')}</h2>
        <div className="avto-bosh-tugmalar">
          {p.oddiy === true && p.yangiMavzu !== undefined && (
            <button type="button" className="tugma" data-avto-yangi-mavzu="" title={uiText('av.yangiMavzuIzoh')} onClick={p.yangiMavzu}>
              <Plus size={16} aria-hidden="true" />
              {uiText('av.yangiMavzu')}
            </button>
          )}
          <button type="button" className="tugma" data-avto-orqaga="" onClick={p.orqaga}>
            <ArrowLeft size={16} aria-hidden="true" />
            {uiText('usta.qaytish')}
          </button>
        </div>
      </div>
      <p className="izoh">{p.loyiha.nom}</p>
      {p.oddiy === true && <p className="izoh">{uiText('av.boshIzoh')}</p>}
      {xato !== null && (
        <p className="xato" role="alert">
          {xato}
        </p>
      )}
      {l !== null && <AvtoBody {...p} l={l} />}
    </div>
  );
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

function AvtoBody(p: AvtoScreenProps & { l: Loaded }): ReactElement {
  const { l } = p;
  const [ish, setIsh] = useState(l.ish);
  const [loyiha, setLoyiha] = useState(p.loyiha);
  const [sanoq, setSanoq] = useState<SceneImageCount | null>(null);
  // The prompt file, read for the in-app drawing's estimate, and that drawing's progress.
  const [navbatPromptlar, setNavbatPromptlar] = useState<string | null>(null);
  const [chizishJarayon, setChizishJarayon] = useState<{ n: number; jami: number } | null>(null);
  const [chizish, setChizish] = useState(false);
  const [ishXato, setIshXato] = useState<string | null>(null);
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
  useScriptWorkSave(p.papka, ish, l.ishYangiroq, setIshXato);

  const saveProject = async (x: ProjectDoc) => {
    await invokeLoyihaSaqla(p.papka, x);
    loyihaRef.current = x;
    setLoyiha(x);
  };

  const runner = useMemo(() => {
    const jadval: StepTable = {
      skript: (ctx) =>
        scriptStep({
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
            const doc = await loadTopicsDoc();
            const entry = {
              kanalId: loyihaRef.current.kanalId,
              mavzu: w.mavzu,
              sarlavha: chosenTitle(w.reja),
              katalogId: w.katalogId || null,
              loyiha: p.papka,
              sana: new Date().toISOString(),
            };
            await saveTopicsDoc(doc, { ...doc.fayl, tarix: addTopicHistory(doc.fayl.tarix, entry) });
          },
        })(ctx),
      rasmlar: imagesStep({ sana: () => readSceneImageCount(p.papka, loyihaRef.current), sanoqOzgardi: setSanoq, kutish }),
      ovoz: voiceStep({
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
      }),
      yigish: assemblyStep({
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
      }),
      aqlli: (ctx) => {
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
      },
      musiqa: musicStep({
        loyiha: () => loyihaRef.current,
        saqla: saveProject,
        kayfiyat: moodForGenre(l.kanal?.shablon || ishRef.current.sozlama.shablon),
        balandlik: l.kanal === null ? null : l.kanal.musiqaBalandlik / 100,
        yarat: (kayfiyat, variant, uzunlik) => makeMusicFile(p.papka, kayfiyat, variant, uzunlik),
      }),
    };
    return new AvtoRunner({
      hujjat: l.hujjat,
      yangiroq: l.yangiroq,
      jadval,
      korish: p.oddiy === true ? (h) => h.korishBelgi : true,
      yoz: (matn) => invokeAqlliYoz(p.papka, avtoDocName, matn).then(() => undefined),
      xatoMatni: errorText,
    });
  }, []);
  const s = useRunnerState(runner);
  const soniya = useSeconds(s.boshlandi);
  const next = runner.next();

  // The next step starts by itself once shown; stop the running one when the screen goes.
  useEffect(() => {
    void runner.auto();
  }, [next, s.ishlayapti]);
  useEffect(() => () => runner.stop(), [runner]);
  useEffect(() => {
    if (next === 'rasmlar' || s.ishlayapti === 'rasmlar') void readSceneImageCount(p.papka, loyihaRef.current).then(setSanoq, () => {});
  }, [next]);

  const dasturUsul = s.hujjat.rasmUsul === 'dastur';
  useEffect(() => {
    if (!dasturUsul) return;
    let tirik = true;
    void invokePapkaHolati(p.papka).then((h) => tirik && setNavbatPromptlar(h.promptlar), () => {});
    return () => {
      tirik = false;
    };
  }, [dasturUsul, sanoq]);

  const skriptTayyor = s.hujjat.qadamlar.skript.holat === 'tayyor';
  const aqlliXizmatsiz = l.kalitlar === null || l.sozlama === null || pickAiService(l.kalitlar, l.sozlama) === null;
  const ishlayapti = s.ishlayapti !== null;
  useReportBusy(ishlayapti);
  const nextStep: AvtoStep | null = next === null || next === 'korish' ? null : next;
  const qolgani = next === null || (nextStep !== null && !runner.runnable(nextStep));

  const stateText = (q: AvtoStep) => (s.ishlayapti === q ? uiText('av.h.ishlamoqda') : uiText(`av.h.${s.hujjat.qadamlar[q].holat}`));

  const skriptBoshla = () => {
    const before = s.hujjat.qadamlar.skript.vaqt !== null;
    return (
      <div className="avto-amallar">
        {l.shablon === null && <p className="ogoh">{uiText('av.shablonYoq')}</p>}
        {xizmat === null && <p className="ogoh">{uiText('av.aiKerak')}</p>}
        {ish.mavzu.trim() === '' && <p className="ogoh">{uiText('av.mavzuKerak')}</p>}
        <button
          type="button"
          className="tugma asosiy-tugma"
          data-avto-boshla=""
          disabled={yangiroq || l.shablon === null || xizmat === null || ish.mavzu.trim() === ''}
          onClick={() => void runner.start()}
        >
          <Play size={16} aria-hidden="true" />
          {uiText(before ? 'av.davom' : 'av.boshla')}
        </button>
      </div>
    );
  };

  const rasmKarta = () => (
    <div className="avto-rasm" data-avto-rasm="">
      {sanoq !== null && (
        <>
          <p data-avto-hisob="">{uiText('av.r.hisob', { bor: sanoq.bor, jami: sanoq.jami })}</p>
          <progress max={Math.max(1, sanoq.jami)} value={sanoq.bor} />
          {sanoq.yoq.length > 0 && <p className="izoh">{uiText('av.r.yoq', { royxat: missingList(sanoq.yoq) })}</p>}
          {sanoq.videosiz > 0 && <p className="izoh">{uiText('av.r.videosiz', { soni: sanoq.videosiz })}</p>}
        </>
      )}
      <div className="avto-usullar" role="radiogroup">
        {(['tizmor', 'dastur'] as const).map((u) => (
          <button
            key={u}
            type="button"
            role="radio"
            aria-checked={s.hujjat.rasmUsul === u}
            className={s.hujjat.rasmUsul === u ? 'tugma tanlangan' : 'tugma'}
            data-rasm-usul={u}
            disabled={yangiroq}
            onClick={() => void runner.change({ rasmUsul: u })}
          >
            {uiText(`av.r.usul.${u}`)}
          </button>
        ))}
      </div>
      {s.hujjat.rasmUsul === 'tizmor' ? (
        <>
          <FlowRoutePanel papka={p.papka} loyihaNomi={loyiha.nom} xato={setIshXato} />
          <CharacterReferenceOffer papka={p.papka} loyiha={loyiha} />
        </>
      ) : (
        <div className="avto-dastur">
          {sanoq !== null && l.sozlama !== null && (
            <p className="izoh" data-avto-narx="">
              {uiText('av.r.narx', drawEstimate(sanoq.yoq, navbatPromptlar, l.sozlama.rasmModel, l.sozlama.rasmOlcham))}
            </p>
          )}
          {chizishJarayon !== null && <p data-avto-chizilmoqda="">{uiText('av.r.chizilmoqda', chizishJarayon)}</p>}
          <button type="button" className="tugma" data-avto-chiz="" onClick={() => setChizish(true)}>
            {uiText('av.r.chizishgaTayyorla')}
          </button>
        </div>
      )}
      <button type="button" className="tugma" data-avto-borbilan="" disabled={s.ishlayapti !== 'rasmlar'} title={uiText('av.r.borBilanIzoh')} onClick={() => kutish.continueWithExisting()}>
        {uiText('av.r.borBilan')}
      </button>
    </div>
  );

  const ovozKarta = () => (
    <OvozKarta
      papka={p.papka}
      skript={loyiha.skript}
      kanal={l.kanal}
      kalitlar={l.kalitlar}
      ishTili={ish.sozlama.til}
      amal={ovozAmal}
      xato={setIshXato}
    />
  );

  const yigishKarta = () =>
    modelMb !== null && (
      <div className="avto-panel" data-avto-model="">
        <p>{uiText('av.y.whisperKerak', { mb: modelMb })}</p>
        <div className="usullar-qator">
          <button type="button" className="tugma asosiy-tugma" data-avto-model-yukla="" onClick={() => modelTanlov.give('yukla')}>
            {uiText('av.y.yukla', { mb: modelMb })}
          </button>
          <button type="button" className="tugma" data-avto-whispersiz="" onClick={() => modelTanlov.give('whispersiz')}>
            {uiText('av.y.whispersiz')}
          </button>
        </div>
      </div>
    );

  const skipNote: Partial<Record<AvtoStep, string>> = { aqlli: 'av.a.otkazildi', musiqa: 'av.m.otkazildi' };
  const skipButton = (q: AvtoStep) =>
    skipNote[q] !== undefined && (
      <button type="button" className="tugma" data-avto-otkaz={q} disabled={yangiroq} onClick={() => void runner.skip(q, uiText(skipNote[q]!))}>
        {uiText('av.a.otkaz')}
      </button>
    );

  const stepBody = (q: AvtoStep) => {
    const h = s.hujjat.qadamlar[q];
    if (s.ishlayapti === q)
      return (
        <div className="avto-ish">
          {s.jarayon !== '' && <p data-avto-jarayon="">{s.jarayon}</p>}
          <span className="izoh">{formatDuration(soniya * 1000)}</span>
          {q === 'rasmlar' && rasmKarta()}
          {q === 'ovoz' && ovozKarta()}
          {q === 'yigish' && yigishKarta()}
          <button type="button" className="tugma" data-avto-toxtat="" onClick={() => runner.stop()}>
            <Square size={14} aria-hidden="true" />
            {uiText('aqlli.toxtat')}
          </button>
        </div>
      );
    if (q !== nextStep || ishlayapti) return null;
    if (q === 'skript') return skriptBoshla();
    if (h.holat === 'xato' || h.vaqt !== null)
      return (
        <div className="avto-amallar">
          {q === 'rasmlar' && rasmKarta()}
          <div className="usullar-qator">
            {!(q === 'aqlli' && aqlliXizmatsiz) && (
              <button type="button" className="tugma asosiy-tugma" data-avto-davom="" disabled={yangiroq} onClick={() => void runner.start()}>
                <Play size={16} aria-hidden="true" />
                {uiText('av.davom')}
              </button>
            )}
            {q === 'ovoz' && h.holat === 'xato' && zaxiraTaklif !== null && (
              <button
                type="button"
                className="tugma"
                data-avto-zaxira=""
                disabled={yangiroq}
                onClick={() => {
                  ovozAmal.giveNext({ tur: 'api', zaxira: true });
                  void runner.start();
                }}
              >
                {uiText('av.o.zaxiraBilan', { xizmat: serviceNames[zaxiraTaklif] })}
              </button>
            )}
            {h.holat === 'xato' && skipButton(q)}
          </div>
        </div>
      );
    return null;
  };

  const stepItem = (q: AvtoStep, raqam: number) => {
    const h = s.hujjat.qadamlar[q];
    return (
      <li
        key={q}
        className={`avto-qadam avto-${s.ishlayapti === q ? 'ishlamoqda' : h.holat}${q === nextStep ? ' joriy' : ''}`}
        data-avto-qadam={q}
        data-holat={s.ishlayapti === q ? 'ishlamoqda' : h.holat}
      >
        <span className="yx-belgi">{h.holat === 'tayyor' ? <Check size={14} aria-hidden="true" /> : raqam}</span>
        <div className="avto-qadam-matn">
          <strong>{uiText(`av.q.${q}`)}</strong>
          <small data-avto-holat="">{stateText(q)}</small>
          {h.izoh !== '' && s.ishlayapti !== q && (
            <p className={h.holat === 'xato' ? 'xato' : 'izoh'} data-avto-izoh="">
              {h.izoh}
            </p>
          )}
          {stepBody(q)}
          {q === 'skript' && next === 'korish' && (
            <div className="avto-korish" data-avto-korish="">
              <strong>{uiText('av.korishSarlavha')}</strong>
              <p>{uiText('av.korishIzoh')}</p>
              {p.ssenariyOch !== undefined && (
                <button type="button" className="tugma" data-avto-ssenariy="" onClick={p.ssenariyOch}>
                  {uiText('av.ssenariydaKor')}
                </button>
              )}
              <button type="button" className="tugma asosiy-tugma" data-avto-korildi="" disabled={yangiroq} onClick={() => void runner.finishReview()}>
                {uiText('av.davom')}
              </button>
            </div>
          )}
        </div>
      </li>
    );
  };

  // Assembly, smart montage and music as one line of the simple variant.
  const montageLine = () => {
    const qismlar = ['yigish', 'aqlli', 'musiqa'] as const;
    const bor = qismlar.filter((q) => s.hujjat.qadamlar[q].holat === 'tayyor').length;
    const xatoli = qismlar.find((q) => s.hujjat.qadamlar[q].holat === 'xato');
    const ish = s.ishlayapti !== null && (qismlar as readonly AvtoStep[]).includes(s.ishlayapti);
    const holat = ish ? 'ishlamoqda' : xatoli !== undefined ? 'xato' : bor === qismlar.length ? 'tayyor' : bor > 0 ? 'qisman' : 'kutmoqda';
    const matn =
      holat === 'ishlamoqda' || holat === 'xato' || holat === 'tayyor' || holat === 'kutmoqda'
        ? uiText(`av.h.${holat}`)
        : uiText('av.montajQism', { bor, jami: qismlar.length });
    const ochiq = ish || xatoli !== undefined || (nextStep !== null && (qismlar as readonly AvtoStep[]).includes(nextStep));
    return (
      <li key="montaj" className={`avto-qadam avto-${holat}${ochiq ? ' joriy' : ''}`} data-avto-qadam="montaj" data-holat={holat}>
        <span className="yx-belgi">{holat === 'tayyor' ? <Check size={14} aria-hidden="true" /> : 4}</span>
        <div className="avto-qadam-matn">
          <strong>{uiText('av.q.montaj')}</strong>
          <small data-avto-holat="">{matn}</small>
          {xatoli !== undefined && !ish && (
            <p className="xato" data-avto-izoh="">
              {s.hujjat.qadamlar[xatoli].izoh}
            </p>
          )}
          <details className="avto-batafsil" open={ochiq}>
            <summary>{uiText('av.batafsil')}</summary>
            <ol className="avto-qadamlar">{qismlar.map((q, i) => stepItem(q, i + 4))}</ol>
          </details>
        </div>
      </li>
    );
  };

  return (
    <>
      {yangiroq && (
        <p className="ogoh" role="alert" data-avto-yangiroq="">
          {uiText('av.yangiroq')}
        </p>
      )}
      {s.yozishXato !== null && (
        <p className="xato" role="alert" data-avto-yozish-xato="">
          {s.yozishXato}
        </p>
      )}
      {ishXato !== null && (
        <p className="xato" role="alert">
          {ishXato}
        </p>
      )}
      <div className="avto-mavzu">
        <label>
          <span>{uiText('av.mavzu')}</span>
          <textarea
            data-avto-mavzu=""
            value={ish.mavzu}
            maxLength={1000}
            rows={2}
            disabled={skriptTayyor || ishlayapti || yangiroq}
            onChange={(e) => setIsh({ ...ish, mavzu: e.target.value.slice(0, 1000) })}
          />
        </label>
        <label>
          <span>{uiText('av.davomiylik')}</span>
          <input
            type="number"
            min={1}
            max={20}
            data-avto-daqiqa=""
            value={ish.sozlama.davomiylik}
            disabled={skriptTayyor || ishlayapti || yangiroq}
            onChange={(e) => {
              const n = Math.round(Number(e.target.value));
              if (Number.isFinite(n)) setIsh({ ...ish, sozlama: { ...ish.sozlama, davomiylik: Math.min(20, Math.max(1, n)) } });
            }}
          />
        </label>
        <p className="izoh">{uiText('av.mavzuIzoh')}</p>
      </div>
      <h3>{uiText('av.qadamlar')}</h3>
      {p.oddiy === true && (
        <label className="avto-belgi">
          <input
            type="checkbox"
            data-avto-korish-belgi=""
            checked={s.hujjat.korishBelgi}
            disabled={yangiroq || skriptTayyor || ishlayapti}
            onChange={(e) => void runner.change({ korishBelgi: e.target.checked })}
          />
          <span>{uiText('av.korishBelgi')}</span>
        </label>
      )}
      <ol className="avto-qadamlar">
        {(p.oddiy === true ? avtoSteps.slice(0, 3) : avtoSteps).map((q, i) => stepItem(q, i + 1))}
        {p.oddiy === true && montageLine()}
      </ol>
      {next === null && (
        <div className="avto-tayyor" data-avto-tayyor="">
          <h3>{uiText('av.t.sarlavha')}</h3>
          <p>{uiText('av.t.xulosa', { uzunlik: formatDuration(getProjectLength(loyiha)), sahna: loyiha.sahnalar.length })}</p>
          <p className="izoh">{uiText('av.t.izoh')}</p>
        </div>
      )}
      {qolgani && !ishlayapti && (
        <button type="button" className="tugma asosiy-tugma" data-avto-montaj="" onClick={p.montajOch}>
          {uiText('av.t.montaj')}
        </button>
      )}
      {chizish && (
        <RasmNavbatiDialog
          papka={p.papka}
          loyiha={loyiha}
          tahrir={savingProjectEdit(p.papka, loyihaRef, setLoyiha, setIshXato)}
          yangila={() => void readSceneImageCount(p.papka, loyihaRef.current).then(setSanoq, () => {})}
          yop={() => setChizish(false)}
          jarayon={setChizishJarayon}
        />
      )}
    </>
  );
}
