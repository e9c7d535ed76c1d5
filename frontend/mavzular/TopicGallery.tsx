// The topic gallery: search, the genre and used-topic switches, category tabs with counts, a random
// pick and the cards (own topics first, then the catalogue).
import { Dices, FolderPlus, X } from 'lucide-react';
import { useMemo, useState, type ReactElement } from 'react';
import { getBaseName } from '../project';
import { uiText } from '../matnlar';
import { topicCatalogue, topicCategories, type CatalogueTopic, type TopicCategory } from './katalog';
import { topicCategoryLook } from './korinish';
import { filterTopics, pickRandom, templateGenre, type OwnTopic } from './mavzular';

type Card = (CatalogueTopic | OwnTopic) & { oz: boolean };

export interface TopicGalleryProps {
  ozlar: readonly OwnTopic[];
  /** Catalogue topic id to the project folder it was used in. */
  ishlatilgan: ReadonlyMap<string, string>;
  shablon: string | null;
  urug: string;
  ozOchir: (id: string) => void;
  /** Starts a project with the topic (or, on the script screen, takes it as the work's topic). */
  tanla: (mavzu: CatalogueTopic | OwnTopic, oz: boolean) => void;
  /** The card button's text; by default "create a project with this topic". */
  tanlashMatni?: string;
}

export function TopicGallery({ ozlar, ishlatilgan, shablon, urug, ozOchir, tanla, tanlashMatni }: TopicGalleryProps): ReactElement {
  const [qidiruv, setQidiruv] = useState('');
  const [faqatMos, setFaqatMos] = useState(true);
  const [yashir, setYashir] = useState(true);
  const [toifa, setToifa] = useState<TopicCategory | null>(null);
  const [tanlangan, setTanlangan] = useState<string | null>(null);

  const genre = shablon !== null ? templateGenre(shablon) : null;
  const genreHasTopics = genre !== null && topicCatalogue.some((t) => t.shablonlar.includes(genre));
  const anyUsed = ishlatilgan.size > 0;

  // Every filter but the category: the tabs count over this.
  const visible = useMemo(() => {
    const filtr = { shablon, qidiruv, faqatMos: faqatMos && genreHasTopics, urug };
    const own = filterTopics(ozlar, filtr, topicCatalogue).map((t): Card => ({ ...t, oz: true }));
    const cat = filterTopics(topicCatalogue, filtr)
      .filter((t) => !(yashir && anyUsed && ishlatilgan.has(t.id)))
      .map((t): Card => ({ ...t, oz: false }));
    return [...own, ...cat];
  }, [ozlar, shablon, qidiruv, faqatMos, genreHasTopics, urug, yashir, anyUsed, ishlatilgan]);

  const cards = toifa === null ? visible : visible.filter((t) => t.toifa === toifa);
  const counts = new Map<TopicCategory, number>();
  for (const t of visible) counts.set(t.toifa, (counts.get(t.toifa) ?? 0) + 1);
  const tabs = topicCategories.filter((c) => counts.has(c) || c === toifa);

  const random = () => {
    const fresh = cards.filter((t) => t.oz || !ishlatilgan.has(t.id));
    const pick = pickRandom(fresh.length > 0 ? fresh : cards);
    if (pick === undefined) return;
    setTanlangan(pick.id);
    document.querySelector(`[data-mavzu-id="${CSS.escape(pick.id)}"]`)?.scrollIntoView({ block: 'center', behavior: 'smooth' });
  };

  return (
    <section className="mavzu-galereya" aria-label={uiText('mavzu.galereya')}>
      <div className="mavzu-boshqaruv">
        <input
          type="search"
          className="mavzu-qidiruv"
          placeholder={uiText('mavzu.qidiruv')}
          aria-label={uiText('mavzu.qidiruv')}
          value={qidiruv}
          onChange={(e) => setQidiruv(e.target.value)}
        />
        {genreHasTopics && (
          <label className="mavzu-belgi">
            <input type="checkbox" checked={faqatMos} onChange={(e) => setFaqatMos(e.target.checked)} />
            {uiText('mavzu.faqatMos')}
          </label>
        )}
        {anyUsed && (
          <label className="mavzu-belgi">
            <input type="checkbox" checked={yashir} onChange={(e) => setYashir(e.target.checked)} data-yashir="" />
            {uiText('mavzu.yashir')}
          </label>
        )}
        <button type="button" className="tugma" onClick={random} disabled={cards.length === 0}>
          <Dices size={16} aria-hidden="true" />
          {uiText('mavzu.tasodifiy')}
        </button>
      </div>
      <div className="mavzu-toifalar" role="tablist" aria-label={uiText('mavzu.toifalar')}>
        <button type="button" role="tab" aria-selected={toifa === null} className="mavzu-tab" onClick={() => setToifa(null)}>
          {uiText('mavzu.hammasi')} <span>{visible.length}</span>
        </button>
        {tabs.map((c) => (
          <button key={c} type="button" role="tab" aria-selected={toifa === c} className="mavzu-tab" data-toifa={c} onClick={() => setToifa(c)}>
            {uiText(`mavzu.toifa.${c}`)} <span>{counts.get(c) ?? 0}</span>
          </button>
        ))}
      </div>
      {cards.length === 0 ? (
        <p className="bosh-holat">{uiText('mavzu.topilmadi')}</p>
      ) : (
        <div className="mavzu-kartalar">
          {cards.map((t) => (
            <TopicCard key={t.id} mavzu={t} tanlangan={t.id === tanlangan} loyiha={ishlatilgan.get(t.id) ?? null} ozOchir={ozOchir} tanla={() => tanla(t, t.oz)} matn={tanlashMatni ?? uiText('mavzu.loyihaYarat')} />
          ))}
        </div>
      )}
    </section>
  );
}

interface TopicCardProps {
  mavzu: Card;
  tanlangan: boolean;
  loyiha: string | null;
  ozOchir: (id: string) => void;
  tanla: () => void;
  matn: string;
}

function TopicCard({ mavzu, tanlangan, loyiha, ozOchir, tanla, matn }: TopicCardProps): ReactElement {
  const look = topicCategoryLook(mavzu.toifa);
  const Icon = look.ikonka;
  return (
    <article className={`mavzu-karta toifa-${mavzu.toifa}${tanlangan ? ' tanlangan' : ''}`} data-mavzu-id={mavzu.id} data-ishlatilgan={loyiha !== null ? '' : undefined}>
      <div className="mg-muqova" style={{ background: look.fon }} data-toifa-muqova={mavzu.toifa}>
        {look.rasm !== null ? <img className="mg-muqova-rasm" src={look.rasm} alt="" /> : <Icon className="mg-muqova-ikonka" aria-hidden="true" />}
        <span className="mg-toifa-belgi">
          <Icon size={14} aria-hidden="true" />
          {uiText(`mavzu.toifa.${mavzu.toifa}`)}
        </span>
        {mavzu.oz && (
          <button type="button" className="ik-tugma mavzu-ochir" title={uiText('mavzu.ozOchir')} aria-label={uiText('mavzu.ozOchir')} onClick={() => ozOchir(mavzu.id)}>
            <X size={14} aria-hidden="true" />
          </button>
        )}
      </div>
      <div className="mavzu-karta-tana">
        {mavzu.oz && <span className="mavzu-sizniki">{uiText('mavzu.sizniki')}</span>}
        <h3>{mavzu.sarlavha}</h3>
        {mavzu.ilgak !== '' && <p>{mavzu.ilgak}</p>}
        {loyiha !== null && (
          <p className="mavzu-ishlatilgan" title={loyiha}>
            {uiText('mavzu.ishlatilgan', { loyiha: getBaseName(loyiha) })}
          </p>
        )}
        <button type="button" className="tugma mavzu-yarat" data-mavzu-yarat="" onClick={tanla}>
          <FolderPlus size={16} aria-hidden="true" />
          {matn}
        </button>
      </div>
    </article>
  );
}
