// The quiz studio: the questions (written by the AI or by hand, checked, approved), the narration
// choice with hand-recorded pieces, and the video laid onto the project's timeline.
import { useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { isAiServiceReady, pickAiService, supportsWebSearch } from '../../ai/sozlamaModeli';
import { useKeyPresence } from '../../ai/KalitlarKartasi';
import { errorText } from '../../kopruk/buyruqlar';
import { invokeAiBekor, invokeAiSozlamaOqi, invokeAiYoz } from '../../kopruk/buyruqlar/ai';
import { uiText } from '../../matnlar';
import { formatDuration } from '../../project';
import { useTirik } from '../../ui/useTirik';
import { useFollowedDocument, useFollowedList } from '../../ui/useFollowedDocument';
import { useOnePress } from '../../ui/useOnePress';
import { useReportBusy } from '../../ui/bandHisobot';
import { ScreenEdits } from '../jobRebase';
import { mergeDocuments } from '../../project/birlashtirish';
import '../quiz.css';
import { ManualVoicePanel } from '../ManualVoicePanel';
import { StudioNotOpened } from '../StudioOchilmadi';
import { measurePauses, piecesWithOptionSpans, withPauses } from './pauzalar';
import type { VoiceMatch } from '../ovozPapka';
import { answerPositionCounts } from './aralash';
import { quizNarrationParts, quizPartDuration, type VoiceMap } from './diktor';
import { Field, QuestionRow } from './QuestionRow';
import { runQuizPipeline, type PipelineAction } from './quvur';
import { historyForPrompt, parseQuizHistory, updateQuizHistory, type QuizHistoryEntry } from './tarix';
import { buildAndSaveMontage, measureVoices, narrateQuiz, placeQuizMusic, quizDocAsRead, readQuizChannel, readQuizDoc, readQuizHistory, saveQuizHistory, scenesWithFiles, watchQuizDoc, writeQuizDoc, putQuizDraft, writeQuizPictures } from './studioIsh';
import { quizImagePrompts, quizPictureStyles, resolveQuizPictureStyle } from './rasm';
import { quizSceneId } from './montaj';
import { channelsDocument, templatesDocument } from '../../kutubxona/hujjatlar';
import { parseProject, type ProjectDoc } from '../../project';
import { invokeLoyihaOqi } from '../../kopruk/buyruqlar/loyiha';
import type { AiSettings } from '../../kopruk/buyruqlar/turlar';
import { RasmNavbatiDialog } from '../../rasmlar/RasmNavbatiDialog';
import { savingProjectEdit } from '../../rasmlar/loyihaTahrir';
import type { ChannelProfile } from '../../kutubxona/kanal';
import { invokeTtsBekor } from '../../kopruk/buyruqlar/ovoz';
import { planNarration, serviceNames, type NarrationRunResult } from '../../ovoz/sintez';
import { fallbackOfferTexts, narrationOutcomeLines } from '../../ovoz/sintezXabarlari';
import { quizNarrationPlan, quizVoiceSettings } from './ovozSintez';
import { quizRequestService, resolveQuizLook, withQuizTemplate } from './hujjat';
import { SavolSozlamalari } from './SavolSozlamalari';
import { VideoSozlamalari } from './VideoSozlamalari';
import { addEmptyQuestion, moveQuestion, patchQuestion, removeQuestion } from './tahrir';
import { quizProblems, seriousProblemIds, uncheckedQuestions } from './tekshiruv';
import { quizLimits, quizTemplateOf, quizTemplates, quizTypeOf, type QuizDoc } from './turlar';
import { TextSelect } from '../Tanlovlar';
import { languageName } from '../../ui/TilTanlovlari';
import { useCloseFlush } from '../../ui/yopilishdaSaqlash';
import { hasQuizClips, quizStepStates, quizStudioSteps } from './bosqich';

export interface QuizStudioProps {
  papka: string;
  kanal: string | null;
  /** Start writing at once (a project just made by the wizard). */
  yozishBilan: boolean;
  /** Opens the montage editor on the project. */
  montajOch: () => void;
  orqaga: () => void;
}

type Voice = 'tts' | 'qolda' | 'diktorsiz';

const voiceOf = (d: QuizDoc): Voice => (!d.sozlama.diktor ? 'diktorsiz' : d.sozlama.ovozManba === 'qolda' ? 'qolda' : 'tts');
const voiceLabels: Record<Voice, string> = { tts: 'qz.r.diktorBor', qolda: 'qz.r.diktorQolda', diktorsiz: 'qz.r.diktorsiz' };

export function QuizStudio(p: QuizStudioProps): ReactElement {
  const { papka } = p;
  const [doc, setDoc] = useState<QuizDoc | null>(null);
  const [yangiroq, setYangiroq] = useState(false);
  const [ish, setIsh] = useState<string | null>(null);
  const [xabar, setXabar] = useState<string | null>(null);
  const [xabarXato, setXabarXato] = useState(false);
  /** Shows a line, red when it reports a failure. */
  const sayXabar = (m: string | null, xato = false) => {
    setXabar(m);
    setXabarXato(xato);
  };
  const [rasmXabar, setRasmXabar] = useState<string | null>(null);
  const [tasdiqOgoh, setTasdiqOgoh] = useState(false);
  const [qaytaSorov, setQaytaSorov] = useState(false);
  const [voice, setVoice] = useState<Voice>('diktorsiz');
  const [match, setMatch] = useState<{ m: VoiceMatch; papka: string } | null>(null);
  const { kalitlar } = useKeyPresence();
  const tirik = useTirik();
  const [aiSozlama, setAiSozlama] = useState<AiSettings | null>(null);
  useEffect(() => {
    void invokeAiSozlamaOqi().then((v) => tirik.current && setAiSozlama(v), () => {});
  }, []);
  const toxta = useRef(false);
  const boshlandi = useRef(false);
  // The narration run's stop, and the backup re-reading offered after a spent quota.
  const ovozBekor = useRef<AbortController | null>(null);
  const [taklif, setTaklif] = useState<NonNullable<NarrationRunResult['taklif']> | null>(null);
  const band = ish !== null;
  useReportBusy(band);
  const bandRef = useRef(band);
  bandRef.current = band;
  // A job (questions asked, the montage built) is starting or running: a second press starts none.
  // The guard answers at once; `band` shows it only after the job's first step.
  const { once } = useOnePress();
  // Leaving the studio stops its running job.
  useEffect(
    () => () => {
      if (!bandRef.current) return;
      toxta.current = true;
      void invokeAiBekor().catch(() => {});
      ovozBekor.current?.abort();
      void invokeTtsBekor().catch(() => {});
    },
    [],
  );
  const [oqilganKanal, setKanal] = useState<{ id: string | null; nom: string | null; profil: ChannelProfile | null; nisbat: '16:9' | '9:16' }>({ id: null, nom: p.kanal, profil: null, nisbat: '16:9' });
  // The project's channel as stored now, once the list is read: a voice or name given in another page is used.
  const kanallar = useFollowedDocument(channelsDocument);
  const kanal = useMemo(() => {
    if (kanallar.holat !== 'oqildi' || oqilganKanal.id === null) return oqilganKanal;
    const profil = kanallar.qiymat.list.find((k) => k.id === oqilganKanal.id) ?? null;
    return { ...oqilganKanal, profil, nom: profil?.nom ?? p.kanal };
  }, [oqilganKanal, kanallar, p.kanal]);
  const [tarix, setTarix] = useState<QuizHistoryEntry[]>([]);

  useEffect(() => {
    void readQuizChannel(papka).then((k) => tirik.current && setKanal({ ...k, nom: k.nom ?? p.kanal }), () => {});
    void readQuizHistory().then((h) => tirik.current && setTarix(parseQuizHistory(h)), () => {});
  }, [papka]);

  // The user's own templates as stored now, offered as picture styles.
  const shablonlar = useFollowedList(templatesDocument);
  const [rasmli, setRasmli] = useState<Set<string>>(new Set());
  const [almashtirSorov, setAlmashtirSorov] = useState(false);
  const [chizish, setChizishState] = useState<ProjectDoc | null>(null);
  const chizishRef = useRef<ProjectDoc | null>(null);
  const setChizish = (l: ProjectDoc | null) => {
    chizishRef.current = l;
    setChizishState(l);
  };

  const refreshPictures = () =>
    void scenesWithFiles(papka).then((m) => tirik.current && setRasmli(new Set(m.keys())), () => {});
  useEffect(refreshPictures, [papka]);

  // Whether the quiz is already laid onto the timeline.
  const [yigilgan, setYigilgan] = useState(false);
  useEffect(() => {
    void invokeLoyihaOqi(papka).then((v) => tirik.current && setYigilgan(hasQuizClips(parseProject(v).loyiha)), () => {});
  }, [papka]);

  const oldingi = useMemo(() => historyForPrompt(tarix, kanal.id, papka), [tarix, kanal.id, papka]);

  // The document as it is now, for a job that lays its result onto it when it ends.
  const docRef = useRef<QuizDoc | null>(null);
  docRef.current = doc;
  const commit = (d: QuizDoc | null) => {
    docRef.current = d;
    setDoc(d);
  };
  // Edits are written at once, one write at a time; what is stored from anywhere shows here.
  const edits = useMemo(
    () =>
      new ScreenEdits<QuizDoc>({
        write: (base, mine) => writeQuizDoc(papka, base, mine),
        show: (d) => tirik.current && commit(d),
        failed: (e) => tirik.current && sayXabar(errorText(e), true),
        delay: 0,
        asRead: quizDocAsRead,
        shown: () => docRef.current,
      }),
    [papka],
  );
  // A page that goes puts what waits as a draft at once; the next page writes it.
  useCloseFlush(
    () => edits.flush(),
    () => {
      putQuizDraft(papka, edits.pending());
      void edits.flush();
    },
  );
  const save = (d: QuizDoc) => {
    const before = docRef.current;
    if (before === null || d === before) return;
    commit(d);
    edits.edit(before, d);
  };

  useEffect(() => {
    let stop: (() => void) | null = null;
    let live = true;
    void readQuizDoc(papka).then(
      (r) => {
        if (!tirik.current || !live) return;
        setYangiroq(r.yangiroq);
        commit(r.ish);
        if (r.ish) {
          setVoice(voiceOf(r.ish));
          stop = watchQuizDoc(papka, (d) => edits.heard(d));
        } else if (!r.yangiroq) sayXabar(uiText('qz.hujjatYoq'), true);
      },
      (e) => tirik.current && sayXabar(uiText('qz.hujjatOqilmadi', { xato: errorText(e) }), true),
    );
    return () => {
      live = false;
      stop?.();
      void edits.flush();
    };
  }, [papka]);

  // The fields show the texts as typed; checks, pictures and the montage read them as stored.
  const asStored = useMemo(() => (doc ? quizDocAsRead(doc) : null), [doc]);
  const problems = useMemo(() => (asStored ? quizProblems(asStored, oldingi) : []), [asStored, oldingi]);
  const serious = useMemo(() => seriousProblemIds(problems), [problems]);

  const write = (amal: PipelineAction) => once(() => writeNow(amal));

  const writeNow = async (amal: PipelineAction) => {
    if (!doc) return;
    // What the job last wrote: its next write lays only its own changes since onto the document.
    let base = quizDocAsRead(doc);
    const land = (d: QuizDoc) => {
      const oldin = base;
      const now = mergeDocuments(base, d, docRef.current ?? base);
      base = d;
      commit(now);
      return oldin;
    };
    sayXabar(null);
    try {
      const sozlama = await invokeAiSozlamaOqi();
      if (tirik.current) setAiSozlama(sozlama);
      const tanlov = quizRequestService(doc.sozlama, (x) => isAiServiceReady(x, kalitlar[x], sozlama), pickAiService(kalitlar, sozlama));
      if (tanlov === null) {
        sayXabar(uiText('qz.aiKerak'), true);
        return;
      }
      const { xizmat, model } = tanlov;
      // The job starts from what is stored: not while an edit of the screen failed to save.
      if (!(await edits.flush())) return;
      base = quizDocAsRead(docRef.current ?? doc);
      toxta.current = false;
      const r = await runQuizPipeline({
        ish: base,
        amal,
        tarix: oldingi,
        qidiruvBor: supportsWebSearch(xizmat),
        io: {
          aiYoz: async (s) => (await invokeAiYoz(papka, { xizmat, model: model || undefined, tizim: s.tizim, matn: s.matn, yangidan: s.yangidan, qidiruv: s.qidiruv }, () => {})).matn,
          // A job that outlives the studio writes nothing: the studio read afresh may hold newer edits.
          ishYoz: async (d) => {
            if (tirik.current) await writeQuizDoc(papka, land(d), d);
          },
        },
        holat: (kalit, qiymatlar) => tirik.current && setIsh(uiText(kalit, qiymatlar)),
        toxtadimi: () => toxta.current,
      });
      if (!tirik.current) return;
      land(r.ish);
      if (r.ok) {
        const jiddiy = seriousProblemIds(quizProblems(r.ish, oldingi)).size;
        sayXabar(jiddiy > 0 ? uiText('qz.tayyorKamchilik', { soni: r.ish.savollar.length, jiddiy }) : uiText('qz.tayyor', { soni: r.ish.savollar.length }));
      } else if (r.sabab === 'toxtadi') sayXabar(uiText('qz.toxtatildi'));
      else if (r.sabab === 'buzuq') sayXabar(uiText('qz.buzuq', { joy: r.ish.buzuq?.qadam ?? '' }), true);
      else sayXabar(uiText('qz.sorovsiz'));
    } catch (e) {
      if (tirik.current && errorText(e) !== 'bekor') sayXabar(errorText(e), true);
    } finally {
      if (tirik.current) setIsh(null);
    }
  };

  useEffect(() => {
    if (!p.yozishBilan || !doc || boshlandi.current || doc.savollar.length > 0) return;
    boshlandi.current = true;
    void write({ tur: 'yoz' });
  }, [doc, kalitlar]);

  const approve = () => {
    if (!doc) return;
    if (serious.size > 0 && !tasdiqOgoh) {
      setTasdiqOgoh(true);
      return;
    }
    setTasdiqOgoh(false);
    const tasdiqlangan = { ...doc, tasdiqlandi: true };
    save(tasdiqlangan);
    void writePictures(quizDocAsRead(tasdiqlangan), false, true);
    sayXabar(uiText('qz.tasdiqlandi'));
    const savollar = quizDocAsRead(doc).savollar;
    void saveQuizHistory((h) => updateQuizHistory(parseQuizHistory(h), kanal.id, papka, savollar, new Date().toISOString())).then(
      (h) => tirik.current && h !== null && setTarix(h),
      (e) => tirik.current && sayXabar(errorText(e), true),
    );
  };

  const chooseVoice = (v: Voice) => {
    setVoice(v);
    if (doc) save({ ...doc, sozlama: { ...doc.sozlama, diktor: v !== 'diktorsiz', ovozManba: v === 'diktorsiz' ? doc.sozlama.ovozManba : v } });
  };

  /** Writes the prompts, scenes and flags; `jim`: a first automatic run that leaves an existing file alone. */
  const writePictures = async (d: QuizDoc, ustiga: boolean, jim = false) => {
    setAlmashtirSorov(false);
    try {
      const r = await writeQuizPictures(papka, d, shablonlar, ustiga);
      if (!tirik.current) return;
      if (r.bor) {
        if (!jim) setAlmashtirSorov(true);
        return;
      }
      const lines = [uiText(r.sahnalar ? 'qz.r.yozildi' : 'qz.r.yozildiSahnasiz', { soni: r.soni })];
      if (r.bayroqlar > 0) lines.push(uiText('qz.r.bayroqChizildi', { soni: r.bayroqlar }));
      if (r.bayroqXato !== null) lines.push(uiText('qz.r.bayroqXato', { xato: r.bayroqXato }));
      setRasmXabar(lines.join(' '));
      refreshPictures();
    } catch (e) {
      if (tirik.current) setRasmXabar(errorText(e));
    }
  };

  const openDrawing = async () => {
    try {
      const { loyiha } = parseProject(await invokeLoyihaOqi(papka));
      if (!loyiha) throw new Error(uiText('loyiha.buzilgan'));
      if (tirik.current) setChizish(loyiha);
    } catch (e) {
      if (tirik.current) setRasmXabar(errorText(e));
    }
  };

  const pieces = useMemo(() => (asStored ? quizNarrationParts(asStored, kanal.nom) : []), [asStored, kanal.nom]);
  const voicePieces = useMemo(() => pieces.map((x) => ({ id: x.id, matn: x.matn })), [pieces]);

  /** Lays the quiz onto the timeline; `zaxiraRun` narrates it all with the backup voice. */
  const build = (zaxiraRun = false) => once(() => buildNow(zaxiraRun));

  const buildNow = async (zaxiraRun: boolean) => {
    if (!doc) return;
    const d = quizDocAsRead(doc);
    sayXabar(null);
    setTaklif(null);
    try {
      if (!(await edits.flush())) return;
      let ovozlar: VoiceMap = null;
      let zaxiraIshladi: string | null = null;
      if (voice === 'qolda') {
        setIsh(uiText('qz.q.oqilmoqda'));
        ovozlar = await measureVoices(match?.papka ?? '', pieces, match?.m.bor ?? {});
      } else if (voice === 'tts') {
        const sozlama = quizVoiceSettings(kanal.profil, kalitlar, d.sozlama.til);
        const reja = quizNarrationPlan(sozlama, pieces);
        if (planNarration(reja, zaxiraRun).sorovlar.length === 0) {
          sayXabar(uiText('qz.y.ovozYoq', { xizmat: serviceNames[sozlama.xizmat] }), true);
          return;
        }
        const bekor = new AbortController();
        bekor.signal.addEventListener('abort', () => void invokeTtsBekor().catch(() => undefined));
        ovozBekor.current = bekor;
        const r = await narrateQuiz(papka, pieces, reja, {
          zaxiraRun,
          bekor: bekor.signal,
          holat: (h) => tirik.current && setIsh('kutish' in h ? uiText('tts.kutilmoqda', { s: h.kutish }) : uiText('qz.y.ovoz', { n: h.n, jami: h.jami })),
        }).finally(() => (ovozBekor.current = null));
        if (!tirik.current) return;
        if (r.ovozlar === null) {
          const q = narrationOutcomeLines(r.natija);
          setTaklif(r.natija.taklif);
          if (q.xato !== null) sayXabar([q.ogoh, q.xato].filter((x) => x !== null).join(' '), true);
          else if (q.ogoh !== null) sayXabar(q.ogoh);
          return;
        }
        ovozlar = r.ovozlar;
        if (r.natija.zaxiraIshladi) zaxiraIshladi = uiText('tts.zaxiraIshladi', { xizmat: serviceNames[r.natija.xizmat] });
      }
      if (ovozlar) setIsh(uiText('qz.y.olchash'));
      if (ovozlar) ovozlar = await withPauses(ovozlar, piecesWithOptionSpans(d, pieces).map((x) => x.id), measurePauses);
      setIsh(uiText('qz.y.yigilmoqda'));
      const { natija } = await buildAndSaveMontage(papka, d, pieces, ovozlar, kanal.nom);
      if (!tirik.current) return;
      if (!natija.ok) {
        sayXabar(uiText(`qz.y.rad.${natija.sabab}`), true);
        return;
      }
      setYigilgan(hasQuizClips(natija.loyiha));
      const lines = [uiText('qz.y.tayyor', { soni: natija.soni, uzunlik: formatDuration(natija.vaqtlar.jami) })];
      if (zaxiraIshladi !== null) lines.push(zaxiraIshladi);
      if (natija.rasmsiz > 0) lines.push(uiText('qz.y.rasmsiz', { soni: natija.rasmsiz }));
      sayXabar(lines.join(' '));
      if (d.sozlama.musiqa) {
        const look = resolveQuizLook(d);
        setIsh(uiText('qz.y.musiqa', { nom: uiText(`musiqa.kayfiyat.${look.kayfiyat}`) }));
        try {
          if (await placeQuizMusic(papka, natija.loyiha, d, natija.vaqtlar.jami)) lines.push(uiText('qz.y.musiqaQoyildi'));
        } catch (e) {
          lines.push(uiText('qz.y.musiqaXato', { xato: errorText(e) }));
        }
      }
      if (tirik.current) sayXabar(lines.join(' '));
    } catch (e) {
      if (tirik.current && errorText(e) !== 'bekor') sayXabar(errorText(e), true);
    } finally {
      if (tirik.current) setIsh(null);
    }
  };

  if (yangiroq) return <StudioNotOpened xabar={uiText('qz.yangiroq')} orqaga={p.orqaga} />;
  if (!doc || !asStored) return <StudioNotOpened xabar={xabar} orqaga={p.orqaga} />;

  const type = quizTypeOf(doc.sozlama.tur);
  const ttsSozlama = voice === 'tts' ? quizVoiceSettings(kanal.profil, kalitlar, doc.sozlama.til) : null;

  const counts = answerPositionCounts(doc.savollar);
  const unchecked = uncheckedQuestions(asStored).length;
  const duration = quizPartDuration(asStored, pieces);
  const ttsHisob =
    ttsSozlama === null
      ? null
      : uiText('qz.y.tasdiq', { belgi: duration.belgi, bolak: duration.bolaklar, daqiqa: (duration.ovozMs / 60000).toFixed(1).replace('.', ','), xizmat: serviceNames[ttsSozlama.xizmat], ovoz: ttsSozlama.ovoz || '—' });
  const sahnalar = doc.savollar.map((q) => quizSceneId(q.id));
  const rasmBor = sahnalar.filter((id) => rasmli.has(id)).length;
  const rasmlarTayyor = sahnalar.length > 0 && rasmBor === sahnalar.length;
  const states = quizStepStates({ tasdiqlandi: doc.tasdiqlandi, rasmlarTayyor: rasmlarTayyor || doc.rasmlarTayyor, yigilgan });
  const style = resolveQuizPictureStyle(doc, shablonlar);
  const shablon = quizTemplateOf(doc.sozlama.shablon) ?? quizTemplateOf(type.shablon);
  const prompts = doc.tasdiqlandi ? quizImagePrompts(asStored, style, kanal.nisbat) : [];
  const bayroqli = doc.savollar.some((q) => q.bayroq !== undefined);
  return (
    <div className="qz-studio" data-quiz-studio="">
      <div className="sarlavha">
        <div>
          <h1>{uiText('qz.sarlavha')}</h1>
          <p className="izoh">{uiText('qz.sozlamaQisqa', { tur: uiText(type.nom), soni: doc.sozlama.savolSoni, til: languageName(doc.sozlama.til) })}</p>
        </div>
        <button type="button" className="tugma" onClick={() => void edits.leave(p.orqaga)}>{uiText('loyiha.orqaga')}</button>
      </div>
      <ol className="qz-bosqichlar">
        {quizStudioSteps.map((b, i) => (
          <li key={b} className={states[i] === 'kutmoqda' ? 'qz-bosqich' : `qz-bosqich ${states[i]}`} aria-current={states[i] === 'joriy' ? 'step' : undefined} data-bosqich-holat={states[i]}>
            <b>{states[i] === 'tayyor' ? '✓' : i + 1}</b>
            {uiText(`qz.e.bosqich.${b}`)}
            {b === 'savollar' && doc.sozlama.xizmat === 'qolda' && <small className="qz-bosqich-belgi">{uiText('qz.e.qolda')}</small>}
          </li>
        ))}
      </ol>

      <section className="qz-panel" data-bosqich="savollar">
        <h2>{uiText('qz.savollar', { soni: doc.savollar.length })}</h2>
        {doc.mavzu && <p className="izoh">{doc.mavzu}</p>}
        <div className="qz-amallar">
          <button type="button" className="tugma asosiy-tugma" disabled={band} onClick={() => (doc.savollar.length > 0 ? setQaytaSorov(true) : void write({ tur: 'yoz' }))} data-yoz="">
            {uiText(doc.savollar.length > 0 ? 'qz.qaytaYoz' : 'qz.yoz')}
          </button>
          <button type="button" className="tugma" disabled={band || doc.savollar.length === 0} onClick={() => void write({ tur: 'yana' })}>{uiText('qz.yana')}</button>
          <button type="button" className="tugma" disabled={band || doc.savollar.length === 0} onClick={() => void write({ tur: 'tekshir' })} data-tekshir="">{uiText('qz.tekshir')}</button>
          {serious.size > 0 && (
            <button type="button" className="tugma" disabled={band} onClick={() => void write({ tur: 'tuzat' })} data-tuzat="">{uiText('qz.tuzat', { soni: serious.size })}</button>
          )}
          <button
            type="button"
            className="tugma"
            disabled={band}
            data-savol-qosh=""
            onClick={() => {
              const r = addEmptyQuestion(doc);
              if (r.raqamTugadi) sayXabar(uiText('qz.raqamTugadi'));
              if (r.ish !== doc) save(r.ish);
            }}
          >
            {`+ ${uiText('qz.savolN', { n: doc.savollar.length + 1 })}`}
          </button>
          {band && <button type="button" className="tugma" onClick={() => { toxta.current = true; void invokeAiBekor(); }}>{uiText('shorts.ai.bekor')}</button>}
        </div>
        {qaytaSorov && (
          <div className="qz-amallar" role="alert" data-qayta-sorov="">
            <span>{uiText('qz.almashtirSorov', { soni: doc.savollar.length })}</span>
            <button type="button" className="tugma" disabled={band} onClick={() => { setQaytaSorov(false); void write({ tur: 'yoz' }); }} data-qayta-ha="">{uiText('qz.almashtirHa')}</button>
            <button type="button" className="tugma" onClick={() => setQaytaSorov(false)} data-qayta-yoq="">{uiText('umumiy.bekor')}</button>
          </div>
        )}
        <label className="qz-avto">
          <input
            type="checkbox"
            checked={doc.sozlama.tekshirAvto}
            disabled={band}
            onChange={(e) => save({ ...doc, sozlama: { ...doc.sozlama, tekshirAvto: e.target.checked } })}
            data-tekshir-avto=""
          />
          {uiText('qz.tekshirAvto')}
        </label>
        <h3>{uiText('qz.sozlama')}</h3>
        <SavolSozlamalari doc={doc} band={band} tayyor={(x) => aiSozlama !== null && isAiServiceReady(x, kalitlar[x], aiSozlama)} saqla={save} />
        {oldingi.length > 0 && <p className="izoh" data-tarix-bor="">{uiText('qz.tarixBor', { soni: oldingi.length })}</p>}
        {ish !== null && <p role="status" data-quiz-ish="">{ish}</p>}
        {doc.savollar.length === 0 ? (
          <div className="qz-bosh-karta" data-savol-bosh="">
            <b>{uiText('qz.bosh')}</b>
            <p className="izoh">{uiText('qz.boshIzoh')}</p>
          </div>
        ) : (
          <>
            <p className="izoh" data-taqsimot="">{`${uiText('qz.taqsimot')}: A ${counts[0]} · B ${counts[1]} · C ${counts[2]} · D ${counts[3]} · ${serious.size > 0 ? uiText('qz.jiddiySoni', { soni: serious.size }) : uiText('qz.jiddiyYoq')} · ${unchecked > 0 ? uiText('qz.tekshirilmagan', { soni: unchecked }) : uiText('qz.tekshirildi')}`}</p>
            {doc.tekshiruv?.xulosa && <p className="izoh" data-xulosa="">{doc.tekshiruv.xulosa}</p>}
            <label className="maydon qz-hook">
              <span>{uiText('qz.hook')}</span>
              <Field label={uiText('qz.hook')} value={doc.hook} limit={quizLimits.hook} onCommit={(hook) => save({ ...doc, hook })} data-hook="" />
              <small className="izoh">{uiText('qz.hookIzoh')}</small>
            </label>
            <ol className="qz-royxat">
              {doc.savollar.map((q, i) => (
                <QuestionRow
                  key={q.id}
                  n={i + 1}
                  savol={q}
                  muammolar={problems.filter((x) => x.id === q.id)}
                  ozgar={(patch) => save(patchQuestion(doc, q.id, patch))}
                  kochir={(y) => save(moveQuestion(doc, q.id, y))}
                  ochir={() => save(removeQuestion(doc, q.id))}
                  qayta={band ? null : () => void write({ tur: 'qayta', id: q.id })}
                  bayroqli={doc.sozlama.tur === 'bayroq'}
                />
              ))}
            </ol>
            <div className="qz-amallar">
              <button type="button" className="tugma asosiy-tugma" disabled={band || doc.tasdiqlandi} onClick={approve} data-tasdiqla="">
                {doc.tasdiqlandi ? uiText('qz.tasdiqlangan') : tasdiqOgoh ? uiText('qz.tasdiqOgoh', { soni: serious.size }) : uiText('qz.tasdiqla')}
              </button>
            </div>
          </>
        )}
      </section>

      <section className="qz-panel" data-bosqich="rasmlar">
        <h2>{uiText('qz.r.sarlavha')}</h2>
        {!doc.tasdiqlandi ? (
          <p className="izoh">{uiText('qz.r.tasdiqKerak')}</p>
        ) : (
          <>
            <div className="qz-maydonlar">
              <TextSelect
                label={uiText('qz.sh.sarlavha')}
                value={shablon?.id ?? ''}
                choices={quizTemplates.map((t) => t.id)}
                nom={(id) => quizTemplateOf(id)?.nom ?? id}
                disabled={band}
                onChange={(id) => save(withQuizTemplate(doc, id))}
                data="quiz-shablon"
              />
              <label className="maydon qz-uslub-tanlov">
                <span>{uiText('qz.r.uslub')}</span>
                <select
                  value={style.id}
                  onChange={(e) => save({ ...doc, sozlama: { ...doc.sozlama, uslub: e.target.value } })}
                  data-rasm-uslub=""
                >
                  <optgroup label={uiText('qz.r.quizUslublari')}>
                    {quizPictureStyles.map((u) => (
                      <option key={u.id} value={u.id}>{u.id === type.uslub ? `${u.nom} (${uiText('qz.r.tavsiya')})` : u.nom}</option>
                    ))}
                  </optgroup>
                  {shablonlar.length > 0 && (
                    <optgroup label={uiText('qz.r.kanalUslubi')}>
                      {shablonlar.map((t) => (
                        <option key={t.id} value={t.id}>{t.nom}</option>
                      ))}
                    </optgroup>
                  )}
                </select>
              </label>
            </div>
            <p className="izoh" data-shablon-izoh="">
              {[uiText('qz.sh.rasm', { uslub: style.nom }), ...(doc.sozlama.uslub === '' && shablon ? [uiText('qz.sh.dan', { nom: shablon.nom })] : [])].join(' · ')}
            </p>
            {rasmBor > 0 && <p className="izoh" data-rasm-qoladi="">{uiText('qz.sh.rasmQoladi')}</p>}
            <p className="izoh">{[uiText('qz.r.hisob', { rasm: doc.savollar.length, uzunlik: formatDuration(duration.jamiMs) }), ...(voice !== 'diktorsiz' ? [uiText('qz.r.ovozHisob', { bolak: duration.bolaklar, belgi: duration.belgi })] : [])].join(' · ')}</p>
            <p className="izoh" data-rasm-soni="">{rasmlarTayyor ? uiText('qz.e.rasmlarTayyor') : uiText('qz.e.rasmlar', { bor: rasmBor, jami: sahnalar.length })}</p>
            {bayroqli && <p className="izoh">{uiText('qz.r.bayroqIzoh')}</p>}
            <div className="qz-amallar">
              <button type="button" className="tugma asosiy-tugma" disabled={band} onClick={() => void once(async () => void (await writePictures(asStored, false)))} data-rasm-yoz="">{uiText('qz.r.yoz')}</button>
              <button type="button" className="tugma" disabled={band} onClick={() => void openDrawing()} data-rasm-chiz="">{uiText('rasmNavbat.tugma')}</button>
            </div>
            {almashtirSorov && (
              <div className="qz-amallar" data-rasm-almashtir="">
                <span>{uiText('qz.r.bor')}</span>
                <button type="button" className="tugma" onClick={() => void once(async () => void (await writePictures(asStored, true)))}>{uiText('qz.r.almashtir')}</button>
                <button type="button" className="tugma" onClick={() => setAlmashtirSorov(false)}>{uiText('umumiy.bekor')}</button>
              </div>
            )}
            {rasmXabar !== null && <p className="xabar" role="status" data-rasm-xabar="">{rasmXabar}</p>}
            <details className="qz-korish">
              <summary>{uiText('qz.r.promptlar')}</summary>
              <ol className="qz-korish-royxat">
                {prompts.map((x) => (
                  <li key={x.id}>
                    <b>{x.id}</b> {x.savol}
                    <pre>{x.bayroq !== undefined ? uiText('qz.r.bayroqDastur') : x.sorov}</pre>
                  </li>
                ))}
              </ol>
            </details>
            <details className="qz-korish">
              <summary>{uiText(voice === 'diktorsiz' ? 'qz.r.ekranMatni' : 'qz.r.diktorMatni')}</summary>
              <ol className="qz-korish-royxat">
                {pieces.map((x) => (
                  <li key={x.id} data-bolak={x.id}>
                    <b>{x.savol === null ? uiText(`qz.r.bolak.${x.tur}`) : uiText(`qz.r.bolak.${x.tur}`, { id: x.savol })}</b>
                    <pre>{x.matn}</pre>
                  </li>
                ))}
              </ol>
            </details>
            <fieldset className="qz-mavzu-tanlov">
              <legend>{uiText('qz.r.diktor')}</legend>
              {(['tts', 'qolda', 'diktorsiz'] as const).map((v) => (
                <label key={v}>
                  <input type="radio" name="qz-diktor" checked={voice === v} onChange={() => chooseVoice(v)} disabled={band} data-diktor={v} />
                  {uiText(voiceLabels[v])}
                </label>
              ))}
            </fieldset>
            {voice === 'diktorsiz' && <p className="izoh">{uiText('qz.r.diktorsizIzoh')}</p>}
            {voice === 'qolda' && (
              <ManualVoicePanel
                papka={papka}
                bolaklar={voicePieces}
                joy="quiz"
                sarlavha={uiText('qz.q.faylSarlavha')}
                izoh={uiText('qz.q.izoh')}
                holatga={(m, f) => setMatch({ m, papka: f })}
              />
            )}
          </>
        )}
      </section>

      <section className="qz-panel" data-bosqich="video">
        <h2>{uiText('qz.y.sarlavha')}</h2>
        {doc.tasdiqlandi && yigilgan && <p className="izoh" data-yigilgan="">{uiText('qz.e.tayyor')}</p>}
        {!doc.tasdiqlandi ? (
          <p className="izoh">{uiText('qz.r.tasdiqKerak')}</p>
        ) : (
          <>
            <VideoSozlamalari doc={doc} band={band} diktor={voice !== 'diktorsiz'} saqla={save} />
            {voice === 'tts' && ttsHisob !== null && <p className="izoh" data-tts-hisob="">{ttsHisob}</p>}
            {voice !== 'qolda' && <p className="izoh" data-qolda-taklif="">{uiText('qz.y.qoldaTaklif')}</p>}
            <div className="qz-amallar">
              <button type="button" className="tugma asosiy-tugma" disabled={band} onClick={() => void build()} data-yig="">
                {uiText(yigilgan ? 'qz.y.qayta' : voice === 'qolda' ? 'qz.q.yig' : voice === 'tts' ? 'qz.y.ovozBilan' : 'qz.y.diktorsiz')}
              </button>
              {band && voice === 'tts' && (
                <button type="button" className="tugma" onClick={() => ovozBekor.current?.abort()} data-ovoz-toxta="">{uiText('shorts.ai.bekor')}</button>
              )}
              <button type="button" className="tugma" disabled={band} onClick={() => void edits.leave(p.montajOch)} data-montaj-och="">{uiText('loyiha.montaj')}</button>
            </div>
          </>
        )}
        {xabar !== null && <p className={xabarXato ? 'xabar xato' : 'xabar qz-holat'} role={xabarXato ? 'alert' : 'status'} data-quiz-xabar="">{xabar}</p>}
        {taklif !== null && !band && ttsSozlama !== null && (
          <div className="qz-amallar" data-tts-taklif="">
            <p className="ogoh-matn">{fallbackOfferTexts(ttsSozlama.xizmat, taklif, duration.belgi).matn}</p>
            <button type="button" className="tugma" onClick={() => void build(true)} data-tts-zaxiraga="">{fallbackOfferTexts(ttsSozlama.xizmat, taklif, duration.belgi).tugma}</button>
          </div>
        )}
      </section>
      {chizish !== null && (
        <RasmNavbatiDialog
          papka={papka}
          loyiha={chizish}
          tahrir={savingProjectEdit(papka, chizishRef, setChizish, setRasmXabar)}
          yangila={refreshPictures}
          yop={() => setChizish(null)}
        />
      )}
    </div>
  );
}
