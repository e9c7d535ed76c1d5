// The projects area of the home page: the recent projects and opening a project folder. A chosen
// project opens in the montage editor.
import { FolderOpen } from 'lucide-react';
import { useEffect, useState, type ReactElement } from 'react';
import { parseRecentProjects, type RecentProject } from '../../../project/songgilar';
import { invokePapkaTanla, invokeSonggilarOqi } from '../../../kopruk/buyruqlar/loyiha';
import { errorText, isDesktopShell } from '../../../kopruk/buyruqlar';
import { uiText } from '../../../matnlar';

export interface ProjectOpeningProps {
  och: (papka: string) => void;
  /** The last refusal to open, shown under the actions. */
  xato: string | null;
  band: boolean;
}

export function ProjectOpening({ och, xato, band }: ProjectOpeningProps): ReactElement {
  const [songgilar, setSonggilar] = useState<RecentProject[] | null>(null);
  const [tanlashXato, setTanlashXato] = useState<string | null>(null);
  const oynada = isDesktopShell();
  useEffect(() => {
    let tirik = true;
    invokeSonggilarOqi()
      .then((q) => tirik && setSonggilar(parseRecentProjects(q)))
      .catch(() => tirik && setSonggilar([]));
    return () => {
      tirik = false;
    };
  }, []);
  const tanla = async () => {
    setTanlashXato(null);
    try {
      const papka = await invokePapkaTanla(uiText('loyihalar.ochish'));
      if (papka) och(papka);
    } catch (x) {
      setTanlashXato(errorText(x));
    }
  };
  return (
    <section className="bosh-loyihalar" data-loyihalar="">
      <div className="bosh-loyihalar-bosh">
        <h2 className="bolim-bosh">{uiText('loyihalar.sarlavha')}</h2>
        <button
          type="button"
          className="usul"
          data-loyiha-och=""
          disabled={!oynada || band}
          title={uiText(oynada ? 'loyihalar.ochishIzoh' : 'loyihalar.faqatDastur')}
          onClick={() => void tanla()}
        >
          <span className="usul-ikonka">
            <FolderOpen />
          </span>
          {uiText('loyihalar.ochish')}
        </button>
      </div>
      {(xato ?? tanlashXato) !== null && (
        <p className="xabar ogoh" role="alert" data-ochish-xato="">
          {xato ?? tanlashXato}
        </p>
      )}
      {songgilar !== null && songgilar.length === 0 && (
        <div className="bosh-holat" data-bosh-holat="loyihalar">
          <h2>{uiText('loyihalar.bosh')}</h2>
          <p>{uiText('loyihalar.boshIzoh')}</p>
        </div>
      )}
      {songgilar !== null && songgilar.length > 0 && (
        <>
          <h3 className="bolim-bosh">{uiText('loyihalar.songgi', { soni: songgilar.length })}</h3>
          <ul className="loyiha-tor">
            {songgilar.map((l) => (
              <li key={l.yol} className="loyiha-karta">
                <button type="button" className="loyiha-karta-och" data-songgi={l.yol} title={l.yol} disabled={band} onClick={() => och(l.yol)}>
                  <span className="loyiha-muqova muqovasiz">
                    <span className="loyiha-muqova-harf">{l.nom.slice(0, 1).toUpperCase()}</span>
                  </span>
                  <span className="loyiha-karta-nom">{l.nom}</span>
                </button>
              </li>
            ))}
          </ul>
        </>
      )}
    </section>
  );
}
