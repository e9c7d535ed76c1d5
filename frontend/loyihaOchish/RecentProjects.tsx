// The recent projects of the projects home: the first four (or all), a search over the names, the
// video archive button, the cards with their pictures loaded as they scroll into view, and the
// new-project tile. Removing a card only takes it off the list; the folder stays on disk.
import { Archive, Clock, Film, Plus, Smartphone, X } from 'lucide-react';
import { useEffect, useMemo, useState, type ReactElement } from 'react';
import { formatDuration, type ArchiveKeeper, type RecentProject } from '../project';
import { dropRecentProject, recentProjectsDocument } from '../project/songgilarYozuv';
import { watchDocument } from '../kopruk/hujjatlar';
import { errorText, invokeArxivKorsat, invokeMediaRuxsat, isDesktopShell } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { ModalDialog } from '../ui/ModalDialog';
import { useInView, useMediaThumb } from '../ui/mediaPrevyu';
import { desktopCardBackend } from './buyruqlar';
import { readProjectCardInfo, relativeDay, type ProjectCardInfo } from './kartaMalumoti';

const firstCards = 4;

const cardBackend = desktopCardBackend();

/** The opening date as the card shows it. */
export function openedText(ochilgan: string, hozir: Date): string | null {
  const k = relativeDay(new Date(ochilgan), hozir);
  if (k.tur === 'bugun') return uiText('sana.bugun');
  if (k.tur === 'kecha') return uiText('sana.kecha');
  if (k.tur === 'kunOldin') return uiText('sana.kunOldin', { kun: k.kun });
  return k.tur === 'sana' ? k.matn : null;
}

export interface RecentProjectsProps {
  och: (papka: string) => void;
  yangi: () => void;
  band: boolean;
  /** The last refusal to open a project. */
  xato: string | null;
  arxiv: ArchiveKeeper | null;
}

export function RecentProjects({ och, yangi, band, xato, arxiv }: RecentProjectsProps): ReactElement {
  const oynada = isDesktopShell();
  const [songgilar, setSonggilar] = useState<RecentProject[] | null>(null);
  const [ruxsatBor, setRuxsatBor] = useState(false);
  const [hammasi, setHammasi] = useState(false);
  const [qidiruv, setQidiruv] = useState('');
  const [olinadi, setOlinadi] = useState<RecentProject | null>(null);
  const [xabar, setXabar] = useState<string | null>(null);

  // The list follows its document: a project opened or a card removed in another page shows here.
  useEffect(() => {
    let tirik = true;
    const korsat = async (royxat: RecentProject[]) => {
      setSonggilar(royxat);
      // Cards read their folders' pictures only once every folder is in the media scope.
      if (oynada && royxat.length > 0) await invokeMediaRuxsat(royxat.map((l) => l.yol)).catch(() => []);
      if (tirik) setRuxsatBor(true);
    };
    const kuzatuv = watchDocument(recentProjectsDocument, (royxat) => {
      if (tirik) void korsat(royxat);
    });
    // A list that cannot be read shows no cards.
    void kuzatuv.ready.then(async () => {
      if (tirik && kuzatuv.known() === null) await korsat([]);
    });
    if (oynada && arxiv !== null) void arxiv.backfillArchive();
    return () => {
      tirik = false;
      kuzatuv.stop();
    };
  }, []);

  const soz = qidiruv.trim().toLowerCase();
  const korinadi = useMemo(() => {
    if (songgilar === null) return [];
    if (soz !== '') return songgilar.filter((l) => l.nom.toLowerCase().includes(soz));
    return hammasi ? songgilar : songgilar.slice(0, firstCards);
  }, [songgilar, soz, hammasi]);

  const olib = async (l: RecentProject) => {
    setOlinadi(null);
    if (songgilar === null) return;
    try {
      setSonggilar(await dropRecentProject(l.yol));
    } catch (x) {
      setXabar(errorText(x));
    }
  };

  const arxivOch = async () => {
    if (arxiv === null) return;
    try {
      const son = await arxiv.countArchiveEntries();
      if (son === 0) {
        setXabar(uiText('arxiv.bosh'));
        return;
      }
      await invokeArxivKorsat();
      setXabar(uiText('arxiv.ochildi', { son }));
    } catch (x) {
      setXabar(uiText('arxiv.xato', { xato: errorText(x) }));
    }
  };

  if (songgilar === null) return <></>;
  const hozir = new Date();
  return (
    <>
      {xato !== null && (
        <p className="xabar ogoh" role="alert" data-songgi-xato="">
          {xato}
        </p>
      )}
      {songgilar.length === 0 ? (
        <div className="bosh-holat" data-bosh-holat="loyihalar">
          <h2>{uiText('loyihalar.bosh')}</h2>
          <p>{uiText('loyihalar.boshIzoh')}</p>
          <button type="button" className="tugma asosiy-tugma" data-yangi-loyiha="" disabled={!oynada} onClick={yangi}>
            <Plus size={16} aria-hidden="true" />
            {uiText('loyihalar.yangi')}
          </button>
        </div>
      ) : (
        <>
          <div className="bosh-loyihalar-bosh">
            <h3 className="bolim-bosh">{uiText('loyihalar.songgi', { soni: songgilar.length })}</h3>
            <div className="usullar-qator">
              <input
                type="search"
                className="qidiruv"
                data-loyiha-qidiruv=""
                value={qidiruv}
                placeholder={uiText('loyihalar.qidiruv')}
                aria-label={uiText('loyihalar.qidiruv')}
                onChange={(e) => setQidiruv(e.target.value)}
              />
              {oynada && arxiv !== null && (
                <button type="button" className="tugma" data-arxiv="" title={uiText('arxiv.tugmaIzoh')} onClick={() => void arxivOch()}>
                  <Archive size={16} aria-hidden="true" />
                  {uiText('arxiv.tugma')}
                </button>
              )}
            </div>
          </div>
          {xabar !== null && (
            <p className="izoh" role="status" data-songgi-xabar="">
              {xabar}
            </p>
          )}
          {soz !== '' && korinadi.length === 0 ? (
            <p className="izoh" data-topilmadi="">
              {uiText('loyihalar.topilmadi', { soz: qidiruv.trim() })}
            </p>
          ) : (
            <ul className="loyiha-tor">
              {korinadi.map((l) => (
                <RecentProjectCard key={l.yol} loyiha={l} hozir={hozir} yuklash={ruxsatBor} band={band || !oynada} och={() => och(l.yol)} olib={() => setOlinadi(l)} />
              ))}
              {soz === '' && (
                <li className="loyiha-karta">
                  <button type="button" className="loyiha-yangi" data-yangi-loyiha="" disabled={!oynada} onClick={yangi}>
                    <span className="loyiha-yangi-ikonka">
                      <Plus aria-hidden="true" />
                    </span>
                    {uiText('loyihalar.yangi')}
                  </button>
                </li>
              )}
            </ul>
          )}
          {soz === '' && songgilar.length > firstCards && (
            <button type="button" className="matn-havola" data-hammasi="" onClick={() => setHammasi((h) => !h)}>
              {hammasi ? uiText('loyihalar.kamroq') : uiText('loyihalar.hammasi', { son: songgilar.length })}
            </button>
          )}
        </>
      )}
      {olinadi !== null && (
        <ModalDialog sarlavha={uiText('loyihalar.olishSarlavha')} yop={() => setOlinadi(null)} fonBos>
          <p>{uiText('loyihalar.olishMatn', { nom: olinadi.nom })}</p>
          <div className="ek-amallar">
            <button type="button" className="tugma" onClick={() => setOlinadi(null)}>
              {uiText('diktor.bekor')}
            </button>
            <button type="button" className="tugma xavfli" data-olish-ha="" onClick={() => void olib(olinadi)}>
              {uiText('loyihalar.olishHa')}
            </button>
          </div>
        </ModalDialog>
      )}
    </>
  );
}

interface CardProps {
  loyiha: RecentProject;
  hozir: Date;
  /** The folders are in the media scope: pictures may load. */
  yuklash: boolean;
  band: boolean;
  och: () => void;
  olib: () => void;
}

function RecentProjectCard({ loyiha, hozir, yuklash, band, och, olib }: CardProps): ReactElement {
  const [ref, korindi] = useInView<HTMLLIElement>();
  const [info, setInfo] = useState<ProjectCardInfo | null>(null);
  useEffect(() => {
    if (!korindi || !yuklash) return;
    let tirik = true;
    void readProjectCardInfo(loyiha.yol, cardBackend).then((i) => tirik && setInfo(i));
    return () => {
      tirik = false;
    };
  }, [korindi, yuklash, loyiha.yol]);
  const rasm = useMediaThumb(info?.muqova?.yol ?? null, info?.muqova?.turi ?? null, korindi);
  const sana = openedText(loyiha.ochilgan, hozir);
  const tor = info?.nisbat === '9:16';
  return (
    <li className="loyiha-karta" ref={ref} data-karta={loyiha.yol}>
      <button type="button" className="loyiha-karta-och" data-songgi={loyiha.yol} title={loyiha.yol} disabled={band} onClick={och}>
        <span className={`loyiha-muqova${rasm === null ? ' muqovasiz' : ''}${tor ? ' tor' : ''}`}>
          {rasm !== null ? <img className="muqova-rasm" src={rasm} alt="" data-muqova="" /> : <span className="loyiha-muqova-harf">{loyiha.nom.slice(0, 1).toUpperCase()}</span>}
          {info !== null && !info.bor && <span className="loyiha-belgi xato" data-papka-yoq="">{uiText('loyihalar.papkaYoq')}</span>}
          {tor && (
            <span className="loyiha-belgi" data-shorts="">
              <Smartphone size={11} aria-hidden="true" /> {uiText('hero.shorts')}
            </span>
          )}
        </span>
        <span className="loyiha-karta-nom">{loyiha.nom}</span>
        <span className="loyiha-karta-meta">
          {info !== null && info.bor && (
            <span data-uzunlik="">
              <Film aria-hidden="true" />
              {formatDuration(info.davomiylik)}
            </span>
          )}
          {sana !== null && (
            <span data-sana="">
              <Clock aria-hidden="true" />
              {sana}
            </span>
          )}
        </span>
      </button>
      <button type="button" className="loyiha-karta-olib" data-olib={loyiha.yol} title={uiText('loyihalar.olibTashlashIzoh')} aria-label={uiText('loyihalar.olibTashlash')} onClick={olib}>
        <X aria-hidden="true" />
      </button>
    </li>
  );
}
