// The four steps that show how the program works, with a hand-written note at the end. Each step's
// colour comes from the stylesheet, by its place in the row.
import { ArrowRight, Film, ImageDown, Mic, ScrollText, type LucideIcon } from 'lucide-react';
import type { ReactElement } from 'react';
import { uiText } from '../../../matnlar';

interface ProcessStep {
  id: 'matn' | 'ovoz' | 'rasm' | 'montaj';
  ikonka: LucideIcon;
}

export const processStepList: readonly ProcessStep[] = [
  { id: 'matn', ikonka: ScrollText },
  { id: 'ovoz', ikonka: Mic },
  { id: 'rasm', ikonka: ImageDown },
  { id: 'montaj', ikonka: Film },
];

export function ProcessSteps(): ReactElement {
  const sarlavha = uiText('hero.jarayon');
  return (
    <section className="jarayon" aria-label={sarlavha}>
      <h2 className="bolim-bosh">{sarlavha}</h2>
      <ol className="jarayon-qator">
        {processStepList.map(({ id, ikonka: Ikonka }, i) => (
          <li key={id}>
            {i > 0 && <ArrowRight className="jarayon-strelka" aria-hidden="true" />}
            <div className="jarayon-qadam">
              <span className="jarayon-ikonka">
                <Ikonka aria-hidden="true" />
              </span>
              <strong>{uiText(`hero.j.${id}`)}</strong>
              <small>{uiText(`hero.j.${id}Izoh`)}</small>
            </div>
          </li>
        ))}
        <li className="jarayon-eslatma" aria-hidden="true">
          <svg viewBox="0 0 64 34" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round">
            <path d="M62 8c-8-9-22-6-26 4-3 8 6 10 8 3 2-8-14-12-28-2" />
            <path d="M16 13l-11 2 5 10" />
          </svg>
          <span>{uiText('hero.avtomatik')}</span>
        </li>
      </ol>
    </section>
  );
}
