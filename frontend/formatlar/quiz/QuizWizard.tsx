// The quiz creation wizard: kind, language and topic, look template, question count and shape, and
// the folded extra settings; it creates the project, writes the quiz document and opens the studio.
import { useState, type ReactElement } from 'react';
import { errorText } from '../../kopruk/buyruqlar';
import { languageInfo, narrationLanguages } from '../../katalog';
import { uiText } from '../../matnlar';
import { ModalDialog } from '../../ui/ModalDialog';
import '../quiz.css';
import { newQuizFromWizard, wizardQuestionCounts } from './hujjat';
import { writeQuizDoc } from './studioIsh';
import { quizLimits, quizTemplates, quizTypeOf, quizTypes, type QuizTypeId } from './turlar';

export interface QuizWizardProps {
  /** Whether an AI service has a key; without one the wizard says so and the project opens for manual questions. */
  aiBor: boolean;
  /** Creates the project (no script) and answers its folder. */
  yarat: (nom: string, nisbat: '16:9' | '9:16') => Promise<string>;
  ochildi: (papka: string) => void;
  yop: () => void;
  /** The topic handed over from the first-project wizard. */
  mavzu?: string;
}

export function QuizWizard(p: QuizWizardProps): ReactElement {
  const [tur, setTur] = useState<QuizTypeId>('bilim');
  const [til, setTil] = useState('uz');
  const [mavzu, setMavzu] = useState(p.mavzu ?? '');
  const [shablon, setShablon] = useState<string | null>(null);
  const [soni, setSoni] = useState<number>(10);
  const [nisbat, setNisbat] = useState<'16:9' | '9:16'>('16:9');
  const [soniya, setSoniya] = useState<number | null>(null);
  const [nom, setNom] = useState('');
  const [band, setBand] = useState(false);
  const [xato, setXato] = useState<string | null>(null);
  const type = quizTypeOf(tur);
  const tanlanganShablon = shablon ?? type.shablon;

  const start = async () => {
    setBand(true);
    setXato(null);
    try {
      const loyihaNomi = nom.trim() || mavzu.trim().split('\n')[0]!.slice(0, 100) || uiText(type.nom);
      const papka = await p.yarat(loyihaNomi, nisbat);
      const doc = newQuizFromWizard({ tur, mavzu, til, shablon: tanlanganShablon, savolSoni: soni, soniya });
      await writeQuizDoc(papka, doc);
      p.ochildi(papka);
    } catch (e) {
      setXato(errorText(e));
      setBand(false);
    }
  };

  return (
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
        <select value={til} onChange={(e) => setTil(e.target.value)} data-til="">
          {narrationLanguages.map((k) => (
            <option key={k} value={k}>{languageInfo(k).nom}</option>
          ))}
        </select>
      </label>
      <label>
        {uiText('qz.mavzu')}
        <textarea rows={2} value={mavzu} maxLength={quizLimits.mavzu} placeholder={uiText('qz.mavzuMisol')} onChange={(e) => setMavzu(e.target.value)} data-mavzu="" />
      </label>
      <p className="izoh">{uiText('qz.u.mavzuIzoh')}</p>
      <h3>{uiText('qz.u.shablonSavol')}</h3>
      <p className="izoh">{uiText('qz.u.shablonIzoh')}</p>
      <div className="qz-shablonlar">
        {quizTemplates.map((t) => (
          <button key={t.id} type="button" className={t.id === tanlanganShablon ? 'qz-shablon faol' : 'qz-shablon'} onClick={() => setShablon(t.id)} data-shablon={t.id}>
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
      <p className="izoh">{uiText('qz.u.standart', { soniya: soniya ?? type.soniya, til: languageInfo(til).nom, kanal: '—' })}</p>
      <details className="qz-batafsil">
        <summary>{uiText('qz.u.qoshimchaIzoh')}</summary>
        <label>
          {uiText('qz.soniya')}
          <input type="number" min={quizLimits.soniyaMin} max={quizLimits.soniyaMax} value={soniya ?? type.soniya} onChange={(e) => setSoniya(Number(e.target.value) || type.soniya)} data-soniya="" />
        </label>
        <label>
          {uiText('loyiha.nom')}
          <input value={nom} maxLength={100} onChange={(e) => setNom(e.target.value)} data-loyiha-nomi="" />
        </label>
      </details>
      {xato !== null && <p className="xato" role="alert" data-usta-xato="">{xato}</p>}
      <div className="qz-pastki">
        <button type="button" className="asosiy-tugma" disabled={band} onClick={() => void start()} data-quiz-boshla="">
          {uiText('qz.u.boshla')}
        </button>
      </div>
    </ModalDialog>
  );
}
