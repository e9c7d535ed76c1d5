// The strip of the montage sub-steps under the toolbar: the current sub-step with its number, what
// to do there, the button that opens its window, and skipping (stored in `montaj-qadam.json`).
import { useState, type ReactElement } from 'react';
import { changeMontageSteps } from '../loyihaOchish/holat';
import { putMontageStepsDraft } from '../loyihaOchish/kartaQoralama';
import { keepUntilLanded } from '../ui/yopilishdaSaqlash';
import { useProjectStatus } from '../loyihaOchish/yolXaritasi';
import { uiText } from '../matnlar';
import type { ProjectDoc } from '../project/turlar';
import { getMontageProgress, skippableSteps, skipMontageStep, unskipLastStep, type MontageStepsDoc, type MontageSubStep } from '../project/yol';
import { errorText } from '../kopruk/buyruqlar/asos';

export type SubStepOpener = (qadam: MontageSubStep | 'seo') => void;

export function MontageSubSteps(p: {
  papka: string;
  loyiha: ProjectDoc;
  och: SubStepOpener;
  /** Why a sub-step's window cannot be opened now (the editor only shows the project), else null. */
  ochilmas: (qadam: MontageSubStep | 'seo') => string | null;
  xato: (matn: string) => void;
}): ReactElement | null {
  const [yangilash, setYangilash] = useState(0);
  const [yopiq, setYopiq] = useState(false);
  const [band, setBand] = useState(false);
  const holat = useProjectStatus(p.papka, p.loyiha, yangilash);
  if (holat === null || yopiq) return null;
  const fayl: MontageStepsDoc = { otkazilgan: [...holat.otkazilgan], aqlliQollandi: holat.aqlliQollandi };
  const m = getMontageProgress({ loyiha: p.loyiha, avto: holat.avto, eksport: holat.eksport, fayl });
  const ozgartir = async (f: (h: MontageStepsDoc) => MontageStepsDoc) => {
    setBand(true);
    try {
      await keepUntilLanded(changeMontageSteps(p.papka, f), () => putMontageStepsDraft(p.papka, fayl, f(fayl)));
      setYangilash((n) => n + 1);
    } catch (x) {
      p.xato(errorText(x));
    } finally {
      setBand(false);
    }
  };
  const otkazsa = m.joriy === null ? undefined : skippableSteps.find((q) => q === m.joriy);
  const ochilmas = p.ochilmas(m.joriy ?? 'seo');

  return (
    <div className="m-qadam" data-mq={m.joriy ?? 'tayyor'}>
      <span className="m-qadam-son" data-mq-son="">
        {m.joriy === null ? uiText('mq.tayyor') : `${uiText('mq.son', { n: m.raqam, jami: m.jami })} · ${uiText(`mq.q.${m.joriy}`)}`}
      </span>
      <span className="m-qadam-izoh">{m.joriy === null ? uiText('mq.tayyorIzoh') : uiText(`mq.i.${m.joriy}`)}</span>
      <span className="m-qadam-tugmalar">
        <button
          type="button"
          className="tugma asosiy-tugma"
          data-mq-och=""
          disabled={ochilmas !== null}
          title={ochilmas ?? undefined}
          onClick={() => p.och(m.joriy ?? 'seo')}
        >
          {m.joriy === null ? uiText('mq.seo') : uiText(`mq.och.${m.joriy}`)}
        </button>
        {otkazsa !== undefined && (
          <button type="button" className="tugma" data-mq-otkaz="" disabled={band} onClick={() => void ozgartir((h) => skipMontageStep(h, otkazsa))}>
            {uiText('mq.otkaz')}
          </button>
        )}
        {m.otkazilganBor && (
          <button type="button" className="tugma" data-mq-qaytar="" disabled={band} onClick={() => void ozgartir(unskipLastStep)}>
            {uiText('mq.qaytar')}
          </button>
        )}
        <button type="button" className="ik-tugma" title={uiText('mq.yop')} aria-label={uiText('mq.yop')} onClick={() => setYopiq(true)}>
          ×
        </button>
      </span>
    </div>
  );
}
