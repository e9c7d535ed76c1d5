// The quiz creation wizard: kind, language and topic (with AI topic ideas), look template with drawn
// previews, question count and shape, and the folded extra settings (thinking time, channel, project
// name and folder); after the repetition guard it creates the project, writes the quiz document and
// opens the studio.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { useKeyPresence } from '../../ai/KalitlarKartasi';
import { pickAiService } from '../../ai/sozlamaModeli';
import { errorText } from '../../kopruk/buyruqlar';
import { invokeAiSozlamaOqi, invokeAiYoz } from '../../kopruk/buyruqlar/ai';
import { invokePapkaTanla, invokeStandartJoy } from '../../kopruk/buyruqlar/loyiha';
import { invokeUstaAiPapka } from '../../kopruk/buyruqlar/ssenariy';
import { languageInfo, narrationLanguages } from '../../katalog';
import { readChannels } from '../../kutubxona/hujjatlar';
import type { ChannelProfile } from '../../kutubxona/kanal';
import { uiText } from '../../matnlar';
import { elementCatalogue } from '../../render/katalog';
import { drawQuizSample, sampleQuestionFor } from '../../render/quiz/namunalar';
import { loadStyleFonts } from '../../render/shriftlar';
import { useRepeatGuard } from '../../ssenariy/TakrorNazorati';
import { ModalDialog } from '../../ui/ModalDialog';
import { useTirik } from '../../ui/useTirik';
import '../quiz.css';
import { earlierQuizTopics, parseQuizTopicIdeas, quizTopicIdeasPrompt, quizTopicIdeasSystem, type QuizTopicIdea } from './goyalar';
import { newQuizFromWizard, wizardQuestionCounts } from './hujjat';
import { readQuizHistory, writeQuizDoc } from './studioIsh';
import { parseQuizHistory } from './tarix';
import { quizLimits, quizTemplates, quizTypeOf, quizTypes, type QuizTemplate, type QuizTypeId } from './turlar';

type Shape = '16:9' | '9:16';

export interface QuizWizardProps {
  /** Whether an AI service has a key; without one the wizard says so and the project opens for manual questions. */
  aiBor: boolean;
  /** Creates the project (no script) in the folder `ota` and answers its folder. */
  yarat: (o: { nom: string; nisbat: Shape; kanalId: string | null; ota: string }) => Promise<string>;
  ochildi: (papka: string) => void;
  yop: () => void;
  /** The topic handed over from the first-project wizard. */
  mavzu?: string;
}

const rememberedChannelKey = 'zentovira:usta-kanal';

function rememberedChannel(kanallar: readonly ChannelProfile[]): ChannelProfile | null {
  let id: string | null = null;
  try {
    id = localStorage.getItem(rememberedChannelKey);
  } catch {
    // no stored choice
  }
  return kanallar.find((k) => k.id === id) ?? null;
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
  const guard = useRepeatGuard();
  const [tur, setTur] = useState<QuizTypeId>('bilim');
  const [til, setTil] = useState('uz');
  const [tilQolda, setTilQolda] = useState(false);
  const [mavzu, setMavzu] = useState(p.mavzu ?? '');
  const [shablon, setShablon] = useState<string | null>(null);
  const [soni, setSoni] = useState<number>(10);
  const [nisbat, setNisbat] = useState<Shape>('16:9');
  const [soniya, setSoniya] = useState<number | null>(null);
  const [nom, setNom] = useState('');
  const [kanallar, setKanallar] = useState<ChannelProfile[]>([]);
  const [kanalId, setKanalId] = useState('');
  const [ota, setOta] = useState('');
  const [shriftlar, setShriftlar] = useState(0);
  const [band, setBand] = useState(false);
  const [xato, setXato] = useState<string | null>(null);
  const type = quizTypeOf(tur);
  const tanlanganShablon = shablon ?? type.shablon;
  const kanal = kanallar.find((k) => k.id === kanalId) ?? null;
  const ideas = useTopicIdeas(tur, til, kanal);

  const chooseChannel = (k: ChannelProfile | null) => {
    setKanalId(k?.id ?? '');
    if (!k) return;
    setNisbat(k.format === '9:16' ? '9:16' : '16:9');
    if (!tilQolda && narrationLanguages.includes(k.til)) setTil(k.til);
  };

  useEffect(() => {
    void readChannels()
      .then((r) => {
        if (!tirik.current) return;
        setKanallar(r.kanallar);
        chooseChannel(rememberedChannel(r.kanallar));
      })
      .catch(() => {});
    void invokeStandartJoy()
      .then((j) => tirik.current && setOta((o) => o || j))
      .catch(() => {});
    void loadStyleFonts()
      .catch(() => {})
      .then(() => tirik.current && setShriftlar((n) => n + 1));
  }, []);

  const chooseFolder = async () => {
    const tanlangan = await invokePapkaTanla(uiText('loyiha.joy')).catch(() => null);
    if (tanlangan && tirik.current) setOta(tanlangan);
  };

  const start = async () => {
    setBand(true);
    setXato(null);
    try {
      if (!(await guard.tekshir({ mavzu, kanalId: kanal?.id ?? null, loyiha: '' }))) {
        setBand(false);
        return;
      }
      const loyihaNomi = nom.trim() || mavzu.trim().split('\n')[0]!.slice(0, 100).trim() || uiText(type.nom);
      const papka = await p.yarat({ nom: loyihaNomi, nisbat, kanalId: kanal?.id ?? null, ota: ota || (await invokeStandartJoy()) });
      const doc = newQuizFromWizard({ tur, mavzu, til, madaniyat: kanal?.madaniyat, shablon: tanlanganShablon, savolSoni: soni, soniya });
      await writeQuizDoc(papka, doc);
      p.ochildi(papka);
    } catch (e) {
      setXato(errorText(e));
      setBand(false);
    }
  };

  return (
    <>
      <ModalDialog sarlavha={uiText('qz.u.sarlavha')} klass="qz-usta" yop={band ? undefined : p.yop}>
        <p className="izoh">{uiText('qz.u.sarlavhaIzoh')}</p>
        {!p.aiBor && <p className="xabar" data-ai-yoq="">{uiText('qz.u.aiYoq')}</p>}
        <h3>{uiText('qz.u.turSavol')}</h3>
        <div className="qz-turlar">
          {quizTypes.map((t) => (
            <button key={t.id} type="button" className={t.id === tur ? 'qz-tur faol' : 'qz-tur'} onClick={() => { setTur(t.id); setShablon(null); }} data-tur={t.id}>
              <b>{uiText(t.nom)}</b>
              <small>{uiText(`${t.nom}.izoh`)}</small>
            </button>
          ))}
        </div>
        <h3>{uiText('qz.u.mavzuSavol')}</h3>
        <label>
          {uiText('qz.u.til')}
          <select value={til} onChange={(e) => { setTil(e.target.value); setTilQolda(true); }} data-til="">
            {narrationLanguages.map((k) => (
              <option key={k} value={k}>{languageInfo(k).nom}</option>
            ))}
          </select>
        </label>
        {kanal !== null && kanal.til !== til && <p className="izoh" data-til-farq="">{uiText('qz.u.tilKanaldan', { til: languageInfo(kanal.til).nom })}</p>}
        <label>
          {uiText('qz.mavzu')}
          <textarea rows={2} value={mavzu} maxLength={quizLimits.mavzu} placeholder={uiText('qz.mavzuMisol')} onChange={(e) => setMavzu(e.target.value)} data-mavzu="" />
        </label>
        <p className="izoh">{uiText('qz.u.mavzuIzoh')}</p>
        <div className="qz-goyalar">
          <button type="button" disabled={ideas.band || !p.aiBor} title={p.aiBor ? uiText('qz.u.goyaIzoh') : uiText('qz.u.goyaAiYoq')} onClick={() => void ideas.ask()} data-goya-top="">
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
        <h3>{uiText('qz.u.shablonSavol')}</h3>
        <p className="izoh">{uiText('qz.u.shablonIzoh')}</p>
        <div className="qz-shablonlar">
          {quizTemplates.map((t) => (
            <button key={t.id} type="button" className={t.id === tanlanganShablon ? 'qz-shablon faol' : 'qz-shablon'} onClick={() => setShablon(t.id)} data-shablon={t.id}>
              <TemplatePreview shablon={t} tur={tur} nisbat={nisbat} shriftlar={shriftlar} />
              <b>{t.nom}</b>
              <small>{uiText(`qzg.mavzu.${t.grafika}`)}</small>
            </button>
          ))}
        </div>
        <h3>{uiText('qz.u.soniSavol')}</h3>
        <div className="qz-amallar">
          {wizardQuestionCounts.map((n) => (
            <button key={n} type="button" className={n === soni ? 'faol' : ''} onClick={() => setSoni(n)} data-soni={String(n)}>{n}</button>
          ))}
          <input type="number" aria-label={uiText('qz.soni')} min={quizLimits.savolSoniMin} max={quizLimits.savolSoniMax} value={soni} onChange={(e) => setSoni(Math.min(quizLimits.savolSoniMax, Math.max(quizLimits.savolSoniMin, Math.round(Number(e.target.value) || 0))))} />
          {(['16:9', '9:16'] as const).map((n) => (
            <button key={n} type="button" className={n === nisbat ? 'faol' : ''} onClick={() => setNisbat(n)} data-nisbat={n}>{uiText(`format.${n}`)}</button>
          ))}
        </div>
        <p className="izoh" data-standart="">{uiText('qz.u.standart', { soniya: soniya ?? type.soniya, til: languageInfo(til).nom, kanal: kanal?.nom ?? uiText('loyiha.kanalYoq') })}</p>
        <details className="qz-batafsil">
          <summary>{uiText('qz.u.qoshimchaIzoh')}</summary>
          <label>
            {uiText('qz.soniya')}
            <input type="number" min={quizLimits.soniyaMin} max={quizLimits.soniyaMax} value={soniya ?? type.soniya} onChange={(e) => setSoniya(Number(e.target.value) || type.soniya)} data-soniya="" />
          </label>
          <label>
            {uiText('loyiha.kanal')}
            <select value={kanalId} onChange={(e) => chooseChannel(kanallar.find((k) => k.id === e.target.value) ?? null)} data-kanal="">
              <option value="">{uiText('loyiha.kanalYoq')}</option>
              {kanallar.map((k) => (
                <option key={k.id} value={k.id}>{k.nom}</option>
              ))}
            </select>
          </label>
          <label>
            {uiText('loyiha.nom')}
            <input value={nom} maxLength={100} onChange={(e) => setNom(e.target.value)} data-loyiha-nomi="" />
          </label>
          <div className="qz-joy">
            <span>{uiText('loyiha.joy')}</span>
            <code data-joy="">{ota}</code>
            <button type="button" onClick={() => void chooseFolder()} data-joy-tanla="">{uiText('loyiha.joyOzgartirish')}</button>
          </div>
        </details>
        {xato !== null && <p className="xato" role="alert" data-usta-xato="">{xato}</p>}
        <div className="qz-pastki">
          <button type="button" className="asosiy-tugma" disabled={band} onClick={() => void start()} data-quiz-boshla="">
            {uiText('qz.u.boshla')}
          </button>
        </div>
      </ModalDialog>
      {guard.dialog}
    </>
  );
}
