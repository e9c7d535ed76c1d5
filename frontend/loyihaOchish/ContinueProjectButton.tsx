// The reminder on the home page: the most recently opened project and the step it stands at; a
// click reopens it.
import { ArrowRight } from 'lucide-react';
import { useEffect, useState, type ReactElement } from 'react';
import { invokeLoyihaOqi, invokeSonggilarOqi, isDesktopShell } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { computeStepStates, parseRecentProjects, summarizeRoad, type ProjectDoc } from '../project';
import type { StatusBackend } from './holat';
import { readStored } from './ochish';
import { useProjectStatus } from './yolXaritasi';

export interface ContinueProjectProps {
  papka: string;
  nom: string;
  loyiha: ProjectDoc;
  band: boolean;
  och: (papka: string) => void;
  /** The status reader; the program's commands unless a caller gives its own. */
  holatlar?: StatusBackend;
}

/** "Continue {project}: {step}", or "{project} is ready" once every step is closed. */
export function ContinueProjectButton(p: ContinueProjectProps): ReactElement | null {
  const holat = useProjectStatus(p.papka, p.loyiha, 0, p.holatlar);
  if (holat === null) return null;
  const joriy = summarizeRoad(computeStepStates(holat)).joriy;
  const matn =
    joriy === null ? uiText('usta.yonDavomTayyor', { loyiha: p.nom }) : uiText('usta.yonDavom', { loyiha: p.nom, qadam: uiText(`usta.q.${joriy.qadam}`) });
  return (
    <button type="button" className="tugma yon-davom" data-yon-davom={p.papka} disabled={p.band} onClick={() => p.och(p.papka)}>
      {matn}
      <ArrowRight size={16} aria-hidden="true" />
    </button>
  );
}

/** The reminder for the most recently opened project whose document can be read; nothing otherwise. */
export function LastProjectReminder({ band, och }: { band: boolean; och: (papka: string) => void }): ReactElement | null {
  const [oxirgi, setOxirgi] = useState<{ papka: string; nom: string; loyiha: ProjectDoc } | null>(null);
  useEffect(() => {
    if (!isDesktopShell()) return;
    let tirik = true;
    void (async () => {
      const l = parseRecentProjects(await invokeSonggilarOqi().catch(() => null))[0];
      if (l === undefined) return;
      const qiymat = await invokeLoyihaOqi(l.yol).catch(() => null);
      if (!tirik || qiymat === null) return;
      setOxirgi({ papka: l.yol, nom: l.nom, loyiha: readStored(l.yol, qiymat) });
    })();
    return () => {
      tirik = false;
    };
  }, []);
  if (oxirgi === null) return null;
  return <ContinueProjectButton {...oxirgi} band={band} och={och} />;
}
