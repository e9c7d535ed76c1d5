// The quiz creation wizard, one step at a time: kind; language and topic (with AI topic ideas); look
// template with drawn previews; question count and shape with the folded extra settings (thinking time,
// channel, project name and folder). Each step is checked before the next opens; after the repetition
// guard it creates the project, writes the quiz document and opens the studio.
import { useEffect, useRef, useState, type ReactElement, type ReactNode } from 'react';
import { useKeyPresence } from '../../ai/KalitlarKartasi';
import { pickAiService, supportsWebSearch } from '../../ai/sozlamaModeli';
import { errorText } from '../../kopruk/buyruqlar';
import { defaultAiSettings, invokeAiSozlamaOqi, invokeAiYoz } from '../../kopruk/buyruqlar/ai';
import { invokeUstaAiPapka } from '../../kopruk/buyruqlar/ssenariy';
import { languageName } from '../../ui/TilTanlovlari';
import type { ChannelProfile } from '../../kutubxona/kanal';
import { uiText } from '../../matnlar';
import { elementCatalogue } from '../../render/katalog';
import { drawQuizSample, sampleQuestionFor } from '../../render/quiz/namunalar';
import { loadStyleFonts } from '../../render/shriftlar';
import { useRepeatGuard } from '../../ssenariy/TakrorNazorati';
import { ModalDialog } from '../../ui/ModalDialog';
import { useTirik } from '../../ui/useTirik';
import '../quiz.css';
import { useWizardPlace } from '../kanalTanlov';
import { earlierQuizTopics, parseQuizTopicIdeas, quizTopicIdeasPrompt, quizTopicIdeasSystem, type QuizTopicIdea } from './goyalar';
import { newQuizFromWizard, wizardQuestionCounts } from './hujjat';
import { createQuizDoc, readQuizHistory } from './studioIsh';
import { parseQuizHistory } from './tarix';
import { quizLimits, quizTemplates, quizTypeOf, quizTypes, type QuizTemplate, type QuizTypeId } from './turlar';
import { firstIncompleteStep, projectNameLimit, quizProjectName, quizWizardStepProblems, quizWizardSteps, wholeWithin, type QuizWizardDraft, type QuizWizardField } from './usta';
import { ChannelField } from '../../ui/KanalMaydoni';
import { LimitedInput, LimitedTextarea } from '../../ui/LimitedText';
import { charCount } from '../../ui/charLimit';
import { NarrationLanguageSelect } from '../Tanlovlar';
import { useTypingSettled } from '../../ui/useTypingSettled';

type Shape = '16:9' | '9:16';

export interface QuizWizardProps {
  /** Creates the project (no script) in the folder `ota` and answers its folder. */
  yarat: (o: { nom: string; nisbat: Shape; kanalId: string | null; ota: string }) => Promise<string>;
  ochildi: (papka: string) => void;
  yop: () => void;
  /** The topic handed over from the first-project wizard. */
  mavzu?: string;
  /** The quiz type chosen in the first-project wizard: the wizard opens on the next step. */
  tur?: QuizTypeId;
  /** Opens another project (the repetition guard's archived one). */
  boshqaLoyihaOch?: (papka: string) => void;
}

function TemplatePreview(p: { shablon: QuizTemplate; tur: QuizTypeId; nisbat: Shape; shriftlar: number }): ReactElement {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const c = canvas.current;
    const ctx = c?.getContext('2d');
    if (!c || !ctx) return;
    drawQuizSample(ctx, c.width, c.height, { grafika: p.shablon.grafika, naqsh: p.shablon.naqsh, taymer: p.shablon.taymer }, p.nisbat, sampleQuestionFor(p.tur), elementCatalogue);
  }, [p.shablon, p.tur, p.nisbat, p.shriftlar]);
  return <canvas ref={canvas} width={320} height={180} />;
}

/** AI topic ideas: asked through the ready text service in the wizard's work folder, never from the cache. */
function useTopicIdeas(tur: QuizTypeId, til: string, kanal: ChannelProfile | null) {
  const { kalitlar } = useKeyPresence();
  const tirik = useTirik();
  const [goyalar, setGoyalar] = useState<QuizTopicIdea[]>([]);
  const [band, setBand] = useState(false);
  const [xato, setXato] = useState<string | null>(null);
  const ask = async () => {
    setBand(true);
    setXato(null);
    try {
      const xizmat = pickAiService(kalitlar, await invokeAiSozlamaOqi());
      if (xizmat === null) throw new Error(uiText('qz.u.goyaAiYoq'));
      const tarix = parseQuizHistory(await readQuizHistory());
      const oldingi = earlierQuizTopics(tarix, kanal?.id ?? null);
      const prompt = quizTopicIdeasPrompt({ tur, til, madaniyat: kanal?.madaniyat ?? 'avto', kanal: kanal?.nom ?? null, oldingi });
      const javob = await invokeAiYoz(await invokeUstaAiPapka(), { xizmat, tizim: quizTopicIdeasSystem, matn: prompt, qidiruv: false, yangidan: true }, () => {});
      const r = parseQuizTopicIdeas(javob.matn, [...oldingi, ...goyalar.map((g) => g.sarlavha)]);
      if (!tirik.current) return;
      if (!r.ok) setXato(uiText('usta.ai.tushunilmadi'));
      else setGoyalar(r.goyalar);
    } catch (e) {
      if (tirik.current && errorText(e) !== 'bekor') setXato(errorText(e));
    } finally {
      if (tirik.current) setBand(false);
    }
  };
  return { goyalar, band, xato, ask };
}

export function QuizWizard(p: QuizWizardProps): ReactElement {
  const tirik = useTirik();
  // Read when the wizard opens, so a key saved since the home page opened counts. Without one the
  // wizard says so, once the read answered, and the project opens for manual questions.
  const { kalitlar, tayyor: kalitlarTayyor } = useKeyPresence();
  const aiBor = kalitlar.gemini || kalitlar.chatgpt || kalitlar.claude || kalitlar.boshqa;
  const guard = useRepeatGuard(p.boshqaLoyihaOch);
  const [qadam, setQadam] = useState(p.tur === undefined ? 0 : 1);
  const [tur, setTur] = useState<QuizTypeId>(p.tur ?? 'bilim');
  const [til, setTil] = useState('uz');
  const [tilQolda, setTilQolda] = useState(false);
  const [mavzu, setMavzu] = useState(p.mavzu ?? '');
  const [shablon, setShablon] = useState<string | null>(null);
  const [soni, setSoni] = useState(String(quizLimits.savolSoni));
  const [nisbat, setNisbat] = useState<Shape>('16:9');
  const [soniya, setSoniya] = useState<string | null>(null);
  const [nom, setNom] = useState('');
  const [shriftlar, setShriftlar] = useState(0);
  const [band, setBand] = useState(false);
  const [xato, setXato] = useState<string | null>(null);
  const tana = useRef<HTMLDivElement>(null);
  const type = quizTypeOf(tur);
  const tanlanganShablon = shablon ?? type.shablon;
  const { kanallar, kanalId, kanal, ota, chooseChannelId, chooseFolder } = useWizardPlace({ setNisbat, setLanguage: setTil, tilQolda });
  const ideas = useTopicIdeas(tur, til, kanal);
  const draft: QuizWizardDraft = { tur, til, mavzu, shablon: tanlanganShablon, soni, soniya, nom, ota };
  const muammolar = quizWizardStepProblems(qadam, draft);
  const oxirgi = qadam === quizWizardSteps.length - 1;
  const soniyaKorinadi = soniya ?? String(type.soniya);

  useEffect(() => {
    void loadStyleFonts()
      .catch(() => {})
      .then(() => tirik.current && setShriftlar((n) => n + 1));
  }, []);

  // Each step opens at its top.
  useEffect(() => {
    tana.current?.closest('.oyna-tana')?.scrollTo({ top: 0 });
  }, [qadam]);

  const next = () => {
    if (muammolar.length > 0) return;
    setXato(null);
    setQadam((q) => Math.min(quizWizardSteps.length - 1, q + 1));
  };

  const back = () => {
    setXato(null);
    setQadam((q) => Math.max(0, q - 1));
  };

  const start = async () => {
    // Every step is checked again: an earlier one may have changed since it was passed.
    const ochiq = firstIncompleteStep(draft);
    if (ochiq !== null) {
      setQadam(ochiq);
      return;
    }
    setBand(true);
    setXato(null);
    try {
      if (!(await guard.tekshir({ mavzu, kanalId: kanal?.id ?? null, loyiha: '' }))) {
        setBand(false);
        return;
      }
      const savolSoni = wholeWithin(soni, quizLimits.savolSoniMin, quizLimits.savolSoniMax)!;
      const soniyaSoni = soniya === null ? null : wholeWithin(soniya, quizLimits.soniyaMin, quizLimits.soniyaMax);
      const papka = await p.yarat({ nom: quizProjectName(nom, mavzu, uiText(type.nom)), nisbat, kanalId: kanal?.id ?? null, ota });
      const aiXizmat = pickAiService(kalitlar, await invokeAiSozlamaOqi().catch(() => defaultAiSettings));
      const doc = newQuizFromWizard({
        tur, mavzu, til, madaniyat: kanal?.madaniyat, shablon: tanlanganShablon, savolSoni, soniya: soniyaSoni,
        aiXizmat, qidiruvBor: aiXizmat !== null && supportsWebSearch(aiXizmat),
      });
      await createQuizDoc(papka, doc);
      p.ochildi(papka);
    } catch (e) {
      setXato(errorText(e));
      setBand(false);
    }
  };

  const invalid = (f: QuizWizardField) => (muammolar.includes(f) ? true : undefined);
  // A step's buttons read its fields once their last keys are in.
  const tinch = useTypingSettled();
  const startTinch = tinch.harakat('boshla', start);
  const nextTinch = tinch.harakat('keyingi', next);

  const steps: ReactNode[] = [
    <>
      <div className="qz-turlar" role="radiogroup" aria-label={uiText('qz.u.turSavol')}>
        {quizTypes.map((t) => (
          <button key={t.id} type="button" role="radio" aria-checked={t.id === tur} className={t.id === tur ? 'qz-tur faol' : 'qz-tur'} onClick={() => { setTur(t.id); setShablon(null); }} data-tur={t.id}>
            <b>{uiText(t.nom)}</b>
            <small>{uiText(`${t.nom}.izoh`)}</small>
          </button>
        ))}
      </div>
    </>,
    <>
      <NarrationLanguageSelect value={til} onChange={(k) => { setTil(k); setTilQolda(true); }} invalid={invalid('til')} />
      {kanal !== null && kanal.til !== til && <p className="izoh" data-til-farq="">{uiText('qz.u.tilKanaldan', { til: languageName(kanal.til) })}</p>}
      <label>
        {uiText('qz.mavzu')}
        <LimitedTextarea rows={3} value={mavzu} limit={quizLimits.mavzu} placeholder={uiText('qz.mavzuMisol')} onText={setMavzu} aria-invalid={invalid('mavzu')} data-mavzu="" />
      </label>
      {invalid('mavzu') && <p className="xato" data-chegara="mavzu">{`${charCount(mavzu)} / ${quizLimits.mavzu}`}</p>}
      <p className="izoh">{uiText('qz.u.mavzuIzoh')}</p>
      <div className="qz-goyalar">
        <button type="button" className="tugma" disabled={ideas.band || !aiBor} title={aiBor || !kalitlarTayyor ? uiText('qz.u.goyaIzoh') : uiText('qz.u.goyaAiYoq')} onClick={() => void ideas.ask()} data-goya-top="">
          {uiText(ideas.goyalar.length > 0 ? 'qz.u.goyaYana' : 'qz.u.goyaTop')}
        </button>
        {ideas.band && <span className="izoh">{uiText('usta.ai.izlanmoqda')}</span>}
        {ideas.xato !== null && <span className="xato" data-goya-xato="">{ideas.xato}</span>}
      </div>
      {ideas.goyalar.length > 0 && (
        <div className="qz-goya-royxat">
          {ideas.goyalar.map((g) => (
            <button key={g.sarlavha} type="button" className={g.sarlavha === mavzu ? 'qz-tur faol' : 'qz-tur'} title={g.ilgak} onClick={() => setMavzu(g.sarlavha)} data-goya={g.sarlavha}>
              <b>{g.sarlavha}</b>
              {g.ilgak !== '' && <small>{g.ilgak}</small>}
            </button>
          ))}
        </div>
      )}
    </>,
    <>
      <p className="izoh">{uiText('qz.u.shablonIzoh')}</p>
      <div className="qz-shablonlar" role="radiogroup" aria-label={uiText('qz.u.shablonSavol')}>
        {quizTemplates.map((t) => (
          <button key={t.id} type="button" role="radio" aria-checked={t.id === tanlanganShablon} className={t.id === tanlanganShablon ? 'qz-shablon faol' : 'qz-shablon'} onClick={() => setShablon(t.id)} data-shablon={t.id}>
            <TemplatePreview shablon={t} tur={tur} nisbat={nisbat} shriftlar={shriftlar} />
            <b>{t.nom}</b>
            <small>{uiText(`qzg.mavzu.${t.grafika}`)}</small>
          </button>
        ))}
      </div>
    </>,
    <>
      <div className="usta-chiplar qz-usta-soni" role="group" aria-label={uiText('qz.soni')}>
        {wizardQuestionCounts.map((n) => (
          <button key={n} type="button" className={String(n) === soni.trim() ? 'usta-chip faol' : 'usta-chip'} aria-pressed={String(n) === soni.trim()} onClick={() => setSoni(String(n))} data-soni={String(n)}>{n}</button>
        ))}
        <input type="number" className="usta-qolda-uzunlik" aria-label={uiText('qz.soni')} min={quizLimits.savolSoniMin} max={quizLimits.savolSoniMax} value={soni} onChange={(e) => setSoni(e.target.value)} aria-invalid={invalid('soni')} data-soni-son="" />
        {invalid('soni') && <span className="xato" data-chegara="soni">{`${quizLimits.savolSoniMin}–${quizLimits.savolSoniMax}`}</span>}
      </div>
      <div className="usta-chiplar qz-usta-soni" role="group">
        {(['16:9', '9:16'] as const).map((n) => (
          <button key={n} type="button" className={n === nisbat ? 'usta-chip faol' : 'usta-chip'} aria-pressed={n === nisbat} onClick={() => setNisbat(n)} data-nisbat={n}>{uiText(`format.${n}`)}</button>
        ))}
      </div>
      <p className="izoh" data-standart="">{uiText('qz.u.standart', { soniya: soniyaKorinadi, til: languageName(til), kanal: kanal?.nom ?? uiText('loyiha.kanalYoq') })}</p>
      <details className="qz-batafsil" open={muammolar.some((m) => m !== 'soni') || undefined}>
        <summary>{uiText('qz.u.qoshimchaIzoh')}</summary>
        <label>
          {uiText('qz.soniya')}
          <input type="number" min={quizLimits.soniyaMin} max={quizLimits.soniyaMax} value={soniyaKorinadi} onChange={(e) => setSoniya(e.target.value)} aria-invalid={invalid('soniya')} data-soniya="" />
        </label>
        {invalid('soniya') && <p className="xato" data-chegara="soniya">{`${quizLimits.soniyaMin}–${quizLimits.soniyaMax}`}</p>}
        <ChannelField kanallar={kanallar} qiymat={kanalId} tanla={chooseChannelId} attrs={{ 'data-kanal': '' }} />
        <label>
          {uiText('loyiha.nom')}
          <LimitedInput value={nom} limit={projectNameLimit} onText={setNom} aria-invalid={invalid('nom')} data-loyiha-nomi="" />
        </label>
        <div className="qz-joy">
          <span>{uiText('loyiha.joy')}</span>
          <code data-joy="" aria-invalid={invalid('joy')}>{ota}</code>
          <button type="button" className="tugma" onClick={() => void chooseFolder()} data-joy-tanla="">{uiText('loyiha.joyOzgartirish')}</button>
        </div>
      </details>
    </>,
  ];

  return (
    <>
      <ModalDialog sarlavha={uiText('qz.u.sarlavha')} klass="qz-usta qz-usta-qadamli" yop={band ? undefined : p.yop}>
        <div ref={tana} className="qz-usta-tana" data-usta-qadam={quizWizardSteps[qadam]!.id} onKeyDown={tinch.onKeyDown}>
          <ol className="usta-qadamlar" aria-label={uiText('qz.u.sarlavha')}>
            {quizWizardSteps.map((s, i) => (
              <li key={s.id} className={i === qadam ? 'faol' : i < qadam ? 'tayyor' : undefined} aria-current={i === qadam ? 'step' : undefined} data-qadam-belgi={s.id}>
                {uiText(s.sarlavha)}
              </li>
            ))}
          </ol>
          {qadam === 0 && <p className="izoh">{uiText('qz.u.sarlavhaIzoh')}</p>}
          {kalitlarTayyor && !aiBor && (qadam === 0 || oxirgi) && <p className="xabar" data-ai-yoq="">{uiText('qz.u.aiYoq')}</p>}
          {steps[qadam]}
          {xato !== null && <p className="xato" role="alert" data-usta-xato="">{xato}</p>}
        </div>
        <div className="ek-amallar qz-usta-pastki">
          {qadam > 0 && (
            <button type="button" className="tugma" disabled={band} onClick={back} data-usta-orqaga="">
              {uiText('usta.orqaga')}
            </button>
          )}
          {oxirgi ? (
            <button type="button" className="tugma asosiy-tugma" disabled={band || muammolar.length > 0} onMouseDown={tinch.onMouseDown} onClick={() => startTinch()} data-quiz-boshla="">
              {uiText('qz.u.boshla')}
            </button>
          ) : (
            <button type="button" className="tugma asosiy-tugma" disabled={muammolar.length > 0} onMouseDown={tinch.onMouseDown} onClick={() => nextTinch()} data-usta-keyingi="">
              {uiText('qz.u.keyin')}
            </button>
          )}
        </div>
      </ModalDialog>
      {guard.dialog}
    </>
  );
}
