// The ideas card of the extended view: AI topic ideas (of one category, or distinct takes on a picked
// catalogue topic), the channel's own AI topics, and the topic gallery; a picked idea or card becomes
// the work's topic.
import { useEffect, useState, type ReactElement, type ReactNode } from 'react';
import { errorText } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { gallerySeed, loadTopicsDoc, removeOwnTopic } from '../mavzular/hujjat';
import { topicCatalogue, type TopicCategory } from '../mavzular/katalog';
import { channelHistory, usedCatalogueTopics, type TopicsDoc } from '../mavzular/mavzular';
import { TopicGallery } from '../mavzular/TopicGallery';
import { CategoryOptions } from '../mavzular/ToifaVariantlari';
import { useTirik } from '../ui/useTirik';
import type { StageButton } from './ekranTurlari';
import { categoryIdeasPrompt, catalogueTakes, channelOwnTopics, ownTopicsStagePrompt, pickTopic, type OwnTopicsAsk } from './goyalar';
import type { ScriptWork } from './ish';
import { RepeatBadge, useArchive } from './TakrorNazorati';

/**
 * The topics document, read when the card opens and again when the folder's job ends (a job started
 * on an earlier screen may have added to it); null until read or when unreadable.
 */
export function useTopicsDoc(band: boolean): [TopicsDoc | null, (d: TopicsDoc) => void] {
  const [doc, setDoc] = useState<TopicsDoc | null>(null);
  const tirik = useTirik();
  useEffect(() => {
    let live = true;
    loadTopicsDoc().then(
      (d) => live && tirik.current && setDoc(d),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [band]);
  return [doc, setDoc];
}

export interface IdeasCardProps {
  work: ScriptWork;
  /** The project folder: its own archive entries are not compared. */
  papka: string;
  kanalId: string | null;
  kanal: string | null;
  /** The channel's covered topics. */
  tarix: readonly string[];
  topics: TopicsDoc | null;
  setTopics: (d: TopicsDoc) => void;
  toifa: TopicCategory | null;
  setToifa: (t: TopicCategory | null) => void;
  band: boolean;
  tugma: StageButton;
  /** The unusable-reply box of the ideas and own topics. */
  broken: ReactNode;
  edit: (f: (w: ScriptWork) => ScriptWork) => void;
  xabar: (m: string[]) => void;
  xato: (m: string) => void;
}

/** What an own-topics request of the channel knows. */
export function ownTopicsAsk(p: Pick<IdeasCardProps, 'kanalId' | 'kanal' | 'tarix' | 'topics' | 'toifa'>): OwnTopicsAsk {
  return { kanalId: p.kanalId, kanal: p.kanal, toifa: p.toifa, covered: p.tarix, oz: channelOwnTopics(p.topics?.fayl.oz ?? [], p.kanalId) };
}

export function IdeasCard(p: IdeasCardProps): ReactElement {
  const { work, topics, toifa, band } = p;
  const archive = useArchive();
  const ask = ownTopicsAsk(p);
  const used = topics ? usedCatalogueTopics(topicCatalogue, channelHistory(topics.fayl.tarix, p.kanalId)) : new Map<string, string>();
  const seed = p.kanalId ?? gallerySeed();
  const chosen = work.mavzu.trim();

  // Removed from the document as it is now, not from the card's copy.
  const removeOwn = (id: string) => {
    if (!topics) return;
    removeOwnTopic(id).then(p.setTopics, (e: unknown) => p.xato(errorText(e)));
  };

  return (
    <section className="karta ss-bolim" data-ss-goyalar-karta="">
      <div className="ss-bolim-bosh">
        <h3>{uiText('ssenariy.goyalar')}</h3>
      </div>
      <div className="mg-ai">
        <label className="ss-belgi">
          {uiText('mavzu.aiToifa')}
          <select value={toifa ?? ''} disabled={band} data-ss-toifa="" onChange={(e) => p.setToifa((e.target.value || null) as TopicCategory | null)}>
            <CategoryOptions hammasi={uiText('mavzu.hammasi')} />
          </select>
        </label>
        {p.tugma(
          { qadam: 'goyalar', bob: 0 },
          uiText('ssenariy.goyalarTugma'),
          false,
          'goyalar',
          toifa ? { goyaSorovi: (w) => categoryIdeasPrompt(w, toifa, p.tarix), yangidan: true } : {},
        )}
        {p.tugma({ qadam: 'ozMavzu', bob: 0 }, uiText(toifa ? 'mavzu.ozToifa' : 'mavzu.oz'), topics === null || topics.yangiroq, 'ozMavzu', {
          ozMavzuSorovi: () => ownTopicsStagePrompt(work, ask),
          yangidan: true,
        })}
      </div>
      <p className="izoh">
        {uiText('mavzu.aiToifaIzoh')} {uiText('mavzu.ozIzoh')}
      </p>
      {work.katalogId !== '' && (
        <div className="mg-ai" data-ss-katalog="">
          {p.tugma({ qadam: 'goyalar', bob: 0 }, uiText('mavzu.variantlar'), chosen === '', 'variantlar', {
            goyaSorovi: (w) => catalogueTakes(w, p.kanal, p.tarix),
            yangidan: true,
          })}
          <button type="button" className="tugma" disabled={band} onClick={() => p.edit((w) => ({ ...w, katalogId: '' }))}>
            {uiText('mavzu.olibTashlash')}
          </button>
          <span className="izoh">{uiText('mavzu.variantlarIzoh')}</span>
        </div>
      )}
      {p.broken}
      {work.goyalar.length > 0 && (
        <div className="ss-goyalar" data-ss-goyalar="">
          {work.goyalar.map((g, i) => (
            <button
              key={i}
              type="button"
              className={g.sarlavha === chosen ? 'ss-goya tanlangan' : 'ss-goya'}
              aria-pressed={g.sarlavha === chosen}
              title={uiText('mavzu.tanlash')}
              disabled={band}
              data-ss-goya={i}
              onClick={() => {
                p.edit((w) => pickTopic(w, g.sarlavha, null));
                p.xabar([uiText('mavzu.qoyildi', { mavzu: g.sarlavha })]);
              }}
            >
              <strong>{g.sarlavha}</strong>
              <RepeatBadge archive={archive} topic={{ mavzu: g.sarlavha, kanalId: p.kanalId, loyiha: p.papka }} attr="data-ss-goya-takror" />
              {g.nega !== '' && <span className="izoh"> — {g.nega}</span>}
              {g.burchak !== '' && <span className="izoh"> {g.burchak}</span>}
            </button>
          ))}
        </div>
      )}
      <details className="ss-galereya" data-ss-galereya="">
        <summary>{uiText('mavzu.galereya')}</summary>
        {topics !== null && (
          <TopicGallery
            ozlar={ask.oz}
            ishlatilgan={used}
            shablon={work.sozlama.shablon || null}
            urug={seed}
            ozOchir={removeOwn}
            tanlashMatni={uiText('mavzu.tanlash')}
            tanla={(t, oz) => {
              p.edit((w) => pickTopic(w, t.sarlavha, oz ? null : t.id));
              p.xabar([uiText('mavzu.qoyildi', { mavzu: t.sarlavha })]);
            }}
          />
        )}
      </details>
    </section>
  );
}
