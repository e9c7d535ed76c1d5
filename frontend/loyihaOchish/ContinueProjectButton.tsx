// The side panel's reminder of the open project while another section shows: the project and the
// step it stands at; a click goes back to it.
import { ArrowRight } from 'lucide-react';
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';
import { computeStepStates, summarizeRoad, type ProjectDoc } from '../project';
import type { StatusBackend } from './holat';
import { useProjectStatus } from './yolXaritasi';

export interface ContinueProjectProps {
  papka: string;
  loyiha: ProjectDoc;
  och: () => void;
  /** The status reader; the program's commands unless a caller gives its own. */
  holatlar?: StatusBackend;
}

/** "Continue {project}: {step}", or "{project} is ready" once every step is closed. */
export function ContinueProjectButton(p: ContinueProjectProps): ReactElement | null {
  const holat = useProjectStatus(p.papka, p.loyiha, 0, p.holatlar);
  if (holat === null) return null;
  const joriy = summarizeRoad(computeStepStates(holat)).joriy;
  const nom = p.loyiha.nom;
  const matn = joriy === null ? uiText('usta.yonDavomTayyor', { loyiha: nom }) : uiText('usta.yonDavom', { loyiha: nom, qadam: uiText(`usta.q.${joriy.qadam}`) });
  return (
    <button type="button" className="lt-eslatma yc-yon" data-yon-davom={p.papka} onClick={p.och}>
      <ArrowRight aria-hidden="true" />
      {matn}
    </button>
  );
}
