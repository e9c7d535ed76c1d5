// The wizard's AI topic panel: topic ideas asked from the AI service for the chosen category and
// language, each marked when an archived video already covers it; choosing one makes it the topic.
import { useState, type ReactElement } from 'react';
import { narrationLanguages } from '../katalog';
import { errorText, invokeAiYoz, invokeUstaAiPapka } from '../kopruk/buyruqlar';
import type { ChannelProfile, VideoTemplate } from '../kutubxona';
import { uiText } from '../matnlar';
import { changeTopicsDoc, loadTopicsDoc } from '../mavzular/hujjat';
import type { TopicCategory } from '../mavzular/katalog';
import { CategoryOptions } from '../mavzular/ToifaVariantlari';
import { coveredTopics, type OwnTopic } from '../mavzular/mavzular';
import type { RunControl } from '../ssenariy/ekranTurlari';
import { RepeatBadge, useArchive } from '../ssenariy/TakrorNazorati';
import { useTirik } from '../ui/useTirik';
import { LanguageOptions } from '../ui/TilTanlovlari';
import { readWizardIdeas, wizardIdeasRequest, type WizardIdeasAsk } from './ustaGoyalar';
import { TurnButton } from '../ui/TurnButton';

export interface WizardTopicIdeasProps {
  xizmat: string;
  daqiqa: number;
  kanal: ChannelProfile | null;
  shablon: VideoTemplate | null;
  /** The wizard's language; the panel's language select changes it. */
  til: string;
  tilTanla: (til: string) => void;
  /** The wizard's topic, to mark the chosen idea. */
  mavzu: string;
  tanla: (sarlavha: string) => void;
  control: RunControl;
}

type Ask = { tur: 'bosh' } | { tur: 'band'; soniya: number } | { tur: 'xato'; matn: string };

export function WizardTopicIdeas(p: WizardTopicIdeasProps): ReactElement {
  const tirik = useTirik();
  const archive = useArchive();
  const [toifa, setToifa] = useState<TopicCategory | null>(null);
  const [goyalar, setGoyalar] = useState<OwnTopic[]>([]);
  const [ask, setAsk] = useState<Ask>({ tur: 'bosh' });
  const chosen = p.mavzu.trim();

  const top = () =>
    void p.control.start(async (_holat, toxtadimi) => {
      setAsk({ tur: 'band', soniya: 0 });
      try {
        const doc = await loadTopicsDoc().catch(() => null);
        const a: WizardIdeasAsk = {
          xizmat: p.xizmat,
          daqiqa: p.daqiqa,
          kanal: p.kanal,
          toifa,
          til: p.til,
          shablon: p.shablon,
          covered: doc ? coveredTopics(doc.fayl.tarix, p.kanal?.id ?? null) : [],
          shown: goyalar.map((g) => g.sarlavha),
        };
        const papka = await invokeUstaAiPapka();
        const javob = await invokeAiYoz(papka, wizardIdeasRequest(a), (soniya) => tirik.current && setAsk({ tur: 'band', soniya }));
        const yangi = readWizardIdeas(javob.matn, a, new Date());
        if (!tirik.current) return;
        if (yangi === null) return setAsk({ tur: 'xato', matn: uiText('usta.ai.tushunilmadi') });
        setGoyalar((old) => [...yangi, ...old]);
        setAsk({ tur: 'bosh' });
        // The ideas are kept as the channel's own topics, added to the document as it is now (a topic
        // recorded during the request stays); the panel shows them whatever the save gives.
        void changeTopicsDoc((now) => ({ ...now, oz: [...now.oz, ...yangi] })).catch(() => {});
      } catch (e) {
        if (tirik.current) setAsk(toxtadimi() ? { tur: 'bosh' } : { tur: 'xato', matn: errorText(e) });
      }
    });

  return (
    <div className="usta-ai" data-usta-ai="">
      <p className="izoh">{uiText('usta.ai.izoh')}</p>
      <div className="usta-ai-tanlov">
        <label className="maydon">
          <span>{uiText('usta.ai.toifa')}</span>
          <select value={toifa ?? ''} disabled={p.control.band} data-usta-ai-toifa="" onChange={(e) => setToifa((e.target.value || null) as TopicCategory | null)}>
            <CategoryOptions hammasi={uiText('usta.ai.hammasi')} />
          </select>
        </label>
        <label className="maydon">
          <span>{uiText('usta.ai.til')}</span>
          <select value={p.til} disabled={p.control.band} data-usta-ai-til="" onChange={(e) => p.tilTanla(e.target.value)}>
            <LanguageOptions kodlar={narrationLanguages} />
          </select>
        </label>
        <TurnButton className="tugma asosiy-tugma" disabled={p.control.band} data-usta-ai-top="" onClick={top}>
          {uiText(goyalar.length > 0 ? 'usta.ai.yana' : 'usta.ai.top')}
        </TurnButton>
      </div>
      {ask.tur === 'band' && (
        <div className="usullar-qator">
          <span className="izoh" data-usta-ai-band="">
            {ask.soniya > 0 ? uiText('ssenariy.band', { soniya: ask.soniya }) : uiText('usta.ai.izlanmoqda')}
          </span>
          <TurnButton className="tugma" onClick={p.control.stop}>
            {uiText('ssenariy.toxtat')}
          </TurnButton>
        </div>
      )}
      {ask.tur === 'xato' && (
        <p className="xato" role="alert" data-usta-ai-xato="">
          {ask.matn}
        </p>
      )}
      {goyalar.length > 0 && (
        <div className="usta-ai-royxat" data-usta-ai-royxat="">
          {goyalar.map((g) => (
            <button
              key={g.id}
              type="button"
              className={g.sarlavha === chosen ? 'usta-ai-mavzu faol' : 'usta-ai-mavzu'}
              aria-pressed={g.sarlavha === chosen}
              data-usta-ai-mavzu={g.id}
              onClick={() => p.tanla(g.sarlavha)}
            >
              <strong>{g.sarlavha}</strong>
              <RepeatBadge archive={archive} topic={{ mavzu: g.sarlavha, kanalId: p.kanal?.id ?? null, loyiha: '' }} attr="data-usta-ai-takror" />
              {g.ilgak !== '' && <small>{g.ilgak}</small>}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
