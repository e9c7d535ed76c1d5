// The topics section: a channel and a template choice over the gallery, with the channel's own topics
// and the catalogue topics it has already used.
import { useEffect, useMemo, useState, type ReactElement } from 'react';
import { channelsDocument } from '../kutubxona';
import { errorText } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { topicCatalogue } from './katalog';
import { gallerySeed, loadTopicsDoc, removeOwnTopic } from './hujjat';
import { channelHistory, genreTemplates, templateGenre, topicProjectTemplate, usedCatalogueTopics, type TopicsDoc } from './mavzular';
import { TopicGallery } from './TopicGallery';
import { ChannelField } from '../ui/KanalMaydoni';
import { useFollowedList } from '../ui/useFollowedDocument';

/** A topic chosen to start a project with, and the template and channel to make it for. */
export interface TopicPick {
  sarlavha: string;
  /** The catalogue topic's id; null for the user's own topic. */
  katalogId: string | null;
  shablon: string | null;
  kanalId: string | null;
}

export function TopicsScreen({ loyihaYarat }: { loyihaYarat: (t: TopicPick) => void }): ReactElement {
  const [doc, setDoc] = useState<TopicsDoc | null>(null);
  const kanallar = useFollowedList(channelsDocument);
  // Held by id: a channel removed elsewhere leaves the gallery without a channel.
  const [tanlanganKanal, setKanalId] = useState<string | null>(null);
  const kanal = kanallar.find((k) => k.id === tanlanganKanal) ?? null;
  const kanalId = kanal?.id ?? null;
  const [shablon, setShablon] = useState<string | null>(null);
  const [xato, setXato] = useState<string | null>(null);
  const [urug] = useState(gallerySeed);

  useEffect(() => {
    let tirik = true;
    loadTopicsDoc().then(
      (d) => tirik && setDoc(d),
      (e: unknown) => tirik && setXato(errorText(e)),
    );
    return () => {
      tirik = false;
    };
  }, []);

  const fayl = doc?.fayl;
  const ishlatilgan = useMemo(
    () => (fayl ? usedCatalogueTopics(topicCatalogue, channelHistory(fayl.tarix, kanalId)) : new Map<string, string>()),
    [fayl, kanalId],
  );
  const ozlar = useMemo(() => (fayl ? fayl.oz.filter((t) => t.kanalId === kanalId) : []), [fayl, kanalId]);

  const kanalTanla = (id: string) => {
    const tanlangan = kanallar.find((k) => k.id === id) ?? null;
    setKanalId(tanlangan?.id ?? null);
    const genre = tanlangan ? templateGenre(tanlangan.shablon) : null;
    if (genre !== null && (genreTemplates as readonly string[]).includes(genre)) setShablon(genre);
  };

  const ozOchir = (id: string) => {
    // Removed from the document as it is now, not from the screen's copy.
    if (!doc) return;
    removeOwnTopic(id).then(setDoc, (e: unknown) => setXato(errorText(e)));
  };

  const tanla = (t: { sarlavha: string; id: string; shablonlar: readonly string[] }, oz: boolean) => {
    loyihaYarat({ sarlavha: t.sarlavha, katalogId: oz ? null : t.id, shablon: topicProjectTemplate(t, shablon, kanal?.shablon || null), kanalId });
  };

  return (
    <div className="mavzu-ekran" data-mavzular="">
      <div className="mavzu-tanlovlar">
        <ChannelField kanallar={kanallar} qiymat={kanalId ?? ''} tanla={kanalTanla} />
        <label className="maydon">
          <span>{uiText('loyihalar.shablon')}</span>
          <select value={shablon ?? ''} onChange={(e) => setShablon(e.target.value === '' ? null : e.target.value)}>
            <option value="">{uiText('mavzu.hammaShablon')}</option>
            {genreTemplates.map((g) => (
              <option key={g} value={g}>
                {uiText(`tayyor.${g}`)}
              </option>
            ))}
          </select>
        </label>
      </div>
      {xato !== null && (
        <p className="xato" role="alert">
          {xato}
        </p>
      )}
      {doc !== null && <TopicGallery ozlar={ozlar} ishlatilgan={ishlatilgan} shablon={shablon} urug={kanalId ?? urug} ozOchir={ozOchir} tanla={tanla} />}
    </div>
  );
}
