// The hero's help or news video: a card from the news document's video entry and a dialog that
// plays it. Without a usable entry the panel shows what its owner gave it instead.
import { Play } from 'lucide-react';
import { useCallback, useEffect, useRef, useState, type ReactElement, type ReactNode, type SyntheticEvent } from 'react';
import { createPortal } from 'react-dom';
import { errorText, invokeYangilikFayl, invokeYoutubeOch, toMediaUrl } from '../../../kopruk/buyruqlar';
import { uiText } from '../../../matnlar';
import { fetchNewsOnce, newsSource, parseNewsVideo, youtubeEmbedUrl, youtubeThumbnailUrl, type NewsItem } from '../../yangilik';
import { ModalDialog } from '../../../ui/ModalDialog';
import { useTirik } from '../../../ui/useTirik';

export interface HelpVideoPanelProps {
  /** What the panel shows when the news has no video. */
  bosh: ReactNode;
}

/** The window's address of a news media file that the back end fetched (once) for it. */
async function newsMediaUrl(url: string): Promise<string> {
  const manzil = toMediaUrl(await invokeYangilikFayl(newsSource, url));
  if (manzil === null) throw new Error('—');
  return manzil;
}

// The service answers a missing large thumbnail with a 120 px wide placeholder picture.
const placeholderWidth = 120;

export function HelpVideoPanel({ bosh }: HelpVideoPanelProps): ReactElement {
  const [item, setItem] = useState<NewsItem | null>(null);
  const [muqova, setMuqova] = useState<string | null>(null);
  const [kichik, setKichik] = useState(false);
  const [ochiq, setOchiq] = useState(false);
  const videoSorov = useRef<Promise<string> | null>(null);

  useEffect(() => {
    let tirik = true;
    void fetchNewsOnce().then(async (hujjat) => {
      const topildi = parseNewsVideo(hujjat, newsSource);
      if (!tirik) return;
      setItem(topildi);
      if (topildi?.rasm) {
        const manzil = await newsMediaUrl(topildi.rasm).catch(() => null);
        if (tirik) setMuqova(manzil);
      }
    });
    return () => {
      tirik = false;
    };
  }, []);

  // The video is fetched at the first opening and its address then stays with the card; a failed
  // fetch is tried again at the next opening.
  const videoOl = useCallback((): Promise<string> => {
    if (videoSorov.current === null) {
      const sorov = newsMediaUrl(item?.video ?? '');
      videoSorov.current = sorov;
      sorov.catch(() => {
        if (videoSorov.current === sorov) videoSorov.current = null;
      });
    }
    return videoSorov.current;
  }, [item]);

  if (item === null) return <>{bosh}</>;

  const rasm = item.youtube !== null ? youtubeThumbnailUrl(item.youtube, kichik) : muqova;
  const yuklandi = (e: SyntheticEvent<HTMLImageElement>) => {
    if (item.youtube !== null && e.currentTarget.naturalWidth <= placeholderWidth) setKichik(true);
  };
  const tomosha = uiText('video.tomosha');
  return (
    <>
      <button
        type="button"
        className={rasm === null ? 'hero-oxirgi hero-video muqovasiz' : 'hero-oxirgi hero-video'}
        aria-label={`${tomosha}: ${item.sarlavha}`}
        data-hero-video=""
        onClick={() => setOchiq(true)}
      >
        {rasm !== null && (
          <img
            src={rasm}
            alt=""
            className={kichik ? 'muqova-rasm yt-kichik' : 'muqova-rasm'}
            onLoad={yuklandi}
            onError={() => setKichik(item.youtube !== null)}
          />
        )}
        <span className="hero-oxirgi-belgi">{uiText(item.tur === 'yangilik' ? 'video.yangilik' : 'video.qollanma')}</span>
        {item.davomiylik !== '' && <span className="hero-oxirgi-vaqt">{item.davomiylik}</span>}
        <span className="hero-oxirgi-ijro" aria-hidden="true">
          <Play />
        </span>
        <span className="hero-oxirgi-past">
          <small>{tomosha}</small>
          <strong>{item.sarlavha}</strong>
        </span>
      </button>
      {ochiq &&
        createPortal(
          <ModalDialog sarlavha={item.sarlavha} klass="video-oyna" yop={() => setOchiq(false)} fonBos>
            {item.youtube !== null ? <YoutubePlayer id={item.youtube} sarlavha={item.sarlavha} /> : <FilePlayer olish={videoOl} />}
          </ModalDialog>,
          document.body,
        )}
    </>
  );
}

function YoutubePlayer({ id, sarlavha }: { id: string; sarlavha: string }): ReactElement {
  const [xato, setXato] = useState<string | null>(null);
  const tirik = useTirik();
  const och = () => {
    setXato(null);
    invokeYoutubeOch(id).catch((e: unknown) => {
      if (tirik.current) setXato(uiText('video.xato', { xato: errorText(e) }));
    });
  };
  return (
    <>
      <iframe
        className="video-pleyer video-yt"
        src={youtubeEmbedUrl(id)}
        title={sarlavha}
        referrerPolicy="strict-origin-when-cross-origin"
        allow="autoplay; encrypted-media; picture-in-picture; fullscreen"
        allowFullScreen
      />
      <div className="video-past">
        {xato === null ? <span className="izoh">{uiText('video.youtubeIzoh')}</span> : <span className="xabar xato">{xato}</span>}
        <button type="button" className="tugma" data-youtube-och="" onClick={och}>
          {uiText('video.youtubedaOch')}
        </button>
      </div>
    </>
  );
}

function FilePlayer({ olish }: { olish: () => Promise<string> }): ReactElement {
  const [manzil, setManzil] = useState<string | null>(null);
  const [xato, setXato] = useState<string | null>(null);
  useEffect(() => {
    let ochiq = true;
    olish().then(
      (m) => {
        if (ochiq) setManzil(m);
      },
      (e: unknown) => {
        if (ochiq) setXato(errorText(e));
      },
    );
    return () => {
      ochiq = false;
    };
  }, [olish]);

  if (xato !== null) return <p className="xabar xato">{uiText('video.xato', { xato })}</p>;
  if (manzil === null) return <p className="izoh video-kutish">{uiText('video.yuklanmoqda')}</p>;
  return <video className="video-pleyer" src={manzil} controls autoPlay />;
}
