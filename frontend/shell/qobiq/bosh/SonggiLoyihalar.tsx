// The recent projects of the projects area: each opens in the montage editor. Without any, the
// empty state invites the user to make or open one.
import { useEffect, useState, type ReactElement } from 'react';
import { parseRecentProjects, type RecentProject } from '../../../project/songgilar';
import { invokeSonggilarOqi } from '../../../kopruk/buyruqlar/loyiha';
import { uiText } from '../../../matnlar';

export interface RecentProjectsProps {
  och: (papka: string) => void;
  /** The last refusal to open a project. */
  xato: string | null;
  band: boolean;
}

export function RecentProjects({ och, xato, band }: RecentProjectsProps): ReactElement {
  const [songgilar, setSonggilar] = useState<RecentProject[] | null>(null);
  useEffect(() => {
    let tirik = true;
    invokeSonggilarOqi()
      .then((q) => tirik && setSonggilar(parseRecentProjects(q)))
      .catch(() => tirik && setSonggilar([]));
    return () => {
      tirik = false;
    };
  }, []);
  return (
    <>
      {xato !== null && (
        <p className="xabar ogoh" role="alert" data-songgi-xato="">
          {xato}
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
    </>
  );
}
