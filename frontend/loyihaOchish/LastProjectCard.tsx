// The hero's card of the most recently opened project: its cover (else its initial), its format and
// length, and its name; a click opens it. Without any recent project it shows nothing.
import { Play } from 'lucide-react';
import { useEffect, useState, type ReactElement } from 'react';
import { formatDuration, parseRecentProjects, type RecentProject } from '../project';
import { invokeMediaRuxsat, invokeSonggilarOqi, isDesktopShell } from '../kopruk/buyruqlar';
import { desktopCardBackend } from './buyruqlar';
import { uiText } from '../matnlar';
import { useMediaThumb } from '../ui/mediaPrevyu';
import { readProjectCardInfo, type ProjectCardInfo } from './kartaMalumoti';

export function LastProjectCard({ och, band }: { och: (papka: string) => void; band: boolean }): ReactElement | null {
  const [oxirgi, setOxirgi] = useState<RecentProject | null>(null);
  const [info, setInfo] = useState<ProjectCardInfo | null>(null);
  useEffect(() => {
    if (!isDesktopShell()) return;
    let tirik = true;
    void (async () => {
      const l = parseRecentProjects(await invokeSonggilarOqi().catch(() => null))[0];
      if (!tirik || l === undefined) return;
      setOxirgi(l);
      await invokeMediaRuxsat([l.yol]).catch(() => []);
      const i = await readProjectCardInfo(l.yol, desktopCardBackend());
      if (tirik) setInfo(i);
    })();
    return () => {
      tirik = false;
    };
  }, []);
  const rasm = useMediaThumb(info?.muqova?.yol ?? null, info?.muqova?.turi ?? null);
  if (oxirgi === null) return null;
  return (
    <button
      type="button"
      className={rasm === null ? 'hero-oxirgi muqovasiz' : 'hero-oxirgi'}
      data-oxirgi-loyiha={oxirgi.yol}
      title={oxirgi.yol}
      aria-label={uiText('hero.oxirgi', { nom: oxirgi.nom })}
      disabled={band}
      onClick={() => och(oxirgi.yol)}
    >
      {rasm !== null ? (
        <img className="muqova-rasm" src={rasm} alt="" data-muqova="" />
      ) : (
        <span className="hero-oxirgi-harf" aria-hidden="true">
          {oxirgi.nom.slice(0, 1).toUpperCase()}
        </span>
      )}
      {info !== null && <span className="hero-oxirgi-belgi">{uiText(info.nisbat === '9:16' ? 'hero.shorts' : 'hero.belgiLong')}</span>}
      {info !== null && info.davomiylik > 0 && <span className="hero-oxirgi-vaqt">{formatDuration(info.davomiylik)}</span>}
      <span className="hero-oxirgi-ijro" aria-hidden="true">
        <Play />
      </span>
      <span className="hero-oxirgi-past">
        <small>{uiText('hero.davom')}</small>
        <strong>{oxirgi.nom}</strong>
      </span>
    </button>
  );
}
