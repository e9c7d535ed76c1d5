// The home page's top bar: quick links to outside services, the idea of the day and the notices bell.
import { ArrowRight, Bell, Lightbulb, RefreshCw } from 'lucide-react';
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { errorText, invokeKalitHolati, invokeSaytOch, isDesktopShell, type KeyPresence } from '../../../kopruk/buyruqlar';
import { uiText } from '../../../matnlar';
import type { SectionId } from '../bolimlar';
import { topicCatalogue } from '../../../mavzular/katalog';
import { pickBySeed } from '../../../mavzular/mavzular';
import { quickLinks, type QuickLink } from './tezkorHavolalar';

export interface Notice {
  id: 'yangi' | 'kalit';
  matn: string;
  muhim: boolean;
  bos: () => void;
}

/** The services whose keys write scripts; a speech key alone does not count. */
const textKeyServices = ['gemini', 'chatgpt', 'claude', 'boshqa'] as const;

/** The notices, in order: a found update, then missing AI keys (only when the key status is known). */
export function buildNotices(yangiVersiya: string | null, kalitlar: KeyPresence | null, bolimgaOt: (id: SectionId) => void): Notice[] {
  const royxat: Notice[] = [];
  const sozlamalarga = () => bolimgaOt('sozlamalar');
  if (yangiVersiya !== null) {
    royxat.push({ id: 'yangi', matn: uiText('yangilanish.bor', { versiya: yangiVersiya }), muhim: true, bos: sozlamalarga });
  }
  if (kalitlar !== null && !textKeyServices.some((xizmat) => kalitlar[xizmat])) {
    royxat.push({ id: 'kalit', matn: uiText('tepa.kalitYoq'), muhim: true, bos: sozlamalarga });
  }
  return royxat;
}

export interface HomeTopBarProps {
  yangiVersiya: string | null;
  bolimgaOt: (id: SectionId) => void;
  /** Outside the desktop window or while the projects screen opens a project. */
  yopiq: boolean;
  /** Called with the title of the idea of the day. */
  goyaTanla: (sarlavha: string) => void;
}

export function HomeTopBar({ yangiVersiya, bolimgaOt, yopiq, goyaTanla }: HomeTopBarProps): ReactElement {
  const [kalitlar, setKalitlar] = useState<KeyPresence | null>(null);
  const [xato, setXato] = useState<string | null>(null);

  useEffect(() => {
    let tirik = true;
    invokeKalitHolati().then(
      (javob) => {
        if (tirik) setKalitlar(javob);
      },
      () => {},
    );
    return () => {
      tirik = false;
    };
  }, []);

  const och = (id: string) => {
    setXato(null);
    invokeSaytOch(id).catch((sabab: unknown) => setXato(errorText(sabab)));
  };

  return (
    <div className="bosh-tepa">
      <nav className="tezkor" aria-label={uiText('tepa.tezkor')}>
        {quickLinks.map((havola) => (
          <QuickLinkButton key={havola.id} havola={havola} och={och} />
        ))}
      </nav>
      <IdeaOfTheDay yopiq={yopiq} tanla={goyaTanla} />
      <div className="tepa-amallar">
        <NoticesBell xabarlar={buildNotices(yangiVersiya, kalitlar, bolimgaOt)} />
      </div>
      {xato !== null && <p className="xabar xato tezkor-xato">{xato}</p>}
    </div>
  );
}

/** Today's topic from the catalogue; «Boshqa g'oya» walks on to the next one. */
function IdeaOfTheDay({ yopiq, tanla }: { yopiq: boolean; tanla: (sarlavha: string) => void }): ReactElement | null {
  const [offset, setOffset] = useState(0);
  const goya = pickBySeed(topicCatalogue, new Date(), offset);
  if (goya === undefined) return null;
  return (
    <section className="kun-goya" aria-label={uiText('tepa.goya')} data-kun-goya={goya.id}>
      <span className="kun-goya-ikonka" aria-hidden="true">
        <Lightbulb size={18} />
      </span>
      <div className="kun-goya-matn">
        <small>
          {uiText('tepa.goya')} · {uiText(`mavzu.toifa.${goya.toifa}`)}
        </small>
        <strong title={goya.ilgak}>{goya.sarlavha}</strong>
      </div>
      <button type="button" className="ik-tugma kun-goya-boshqa" aria-label={uiText('tepa.boshqasi')} title={uiText('tepa.boshqasi')} data-goya-boshqa="" onClick={() => setOffset((n) => n + 1)}>
        <RefreshCw size={16} aria-hidden="true" />
      </button>
      <button type="button" className="tugma asosiy-tugma kun-goya-yarat" data-goya-yarat="" disabled={yopiq} onClick={() => tanla(goya.sarlavha)}>
        {uiText('tepa.goyaYarat')}
        <ArrowRight size={16} aria-hidden="true" />
      </button>
    </section>
  );
}

function QuickLinkButton({ havola, och }: { havola: QuickLink; och: (id: string) => void }): ReactElement {
  return (
    <button
      type="button"
      className="tezkor-tugma"
      style={{ color: havola.rang }}
      title={havola.nom}
      aria-label={uiText('tepa.saytOch', { nom: havola.nom })}
      data-sayt={havola.id}
      disabled={!isDesktopShell()}
      onClick={() => och(havola.id)}
    >
      {havola.yol !== undefined ? (
        <svg viewBox="0 0 24 24" aria-hidden="true">
          <path d={havola.yol} fill="currentColor" fillRule="evenodd" />
        </svg>
      ) : (
        <span className={(havola.harf ?? '').length > 1 ? 'tezkor-harf uzun' : 'tezkor-harf'} aria-hidden="true">
          {havola.harf}
        </span>
      )}
    </button>
  );
}

function NoticesBell({ xabarlar }: { xabarlar: Notice[] }): ReactElement {
  const [ochiq, setOchiq] = useState(false);
  const joy = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!ochiq) return;
    const bosildi = (hodisa: MouseEvent) => {
      if (!joy.current?.contains(hodisa.target as Node)) setOchiq(false);
    };
    const tugma = (hodisa: KeyboardEvent) => {
      if (hodisa.key === 'Escape') setOchiq(false);
    };
    document.addEventListener('mousedown', bosildi);
    window.addEventListener('keydown', tugma);
    return () => {
      document.removeEventListener('mousedown', bosildi);
      window.removeEventListener('keydown', tugma);
    };
  }, [ochiq]);

  const sarlavha = uiText('tepa.xabarlar');
  return (
    <div className="tepa-xabar" ref={joy}>
      <button
        type="button"
        className="ik-tugma tepa-qongiroq"
        aria-label={sarlavha}
        title={sarlavha}
        aria-expanded={ochiq}
        data-xabarlar=""
        onClick={() => setOchiq(!ochiq)}
      >
        <Bell aria-hidden="true" />
        {xabarlar.some((x) => x.muhim) && <span className="tepa-nuqta" aria-hidden="true" />}
      </button>
      {ochiq && (
        <div className="tepa-royxat" role="dialog" aria-label={sarlavha}>
          <strong>{sarlavha}</strong>
          {xabarlar.length === 0 ? (
            <p className="izoh">{uiText('tepa.xabarYoq')}</p>
          ) : (
            xabarlar.map((x) => (
              <button
                key={x.id}
                type="button"
                className={x.muhim ? 'muhim' : undefined}
                data-xabar={x.id}
                onClick={() => {
                  setOchiq(false);
                  x.bos();
                }}
              >
                {x.matn}
              </button>
            ))
          )}
        </div>
      )}
    </div>
  );
}
