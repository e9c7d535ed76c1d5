// The home page of the projects section: top bar, hero, process steps and the projects area.
import type { ReactElement } from 'react';
import { isDesktopShell } from '../../../kopruk/buyruqlar';
import { ProjectOpenings } from '../../../loyihaOchish/ProjectOpenings';
import { uiText } from '../../../matnlar';
import type { ProjectsViewProps } from '../loyihalarKorinishi';
import { HelpVideoPanel } from './HelpVideoPanel';
import { HomeHero } from './HomeHero';
import { HomeTopBar } from './HomeTopBar';
import { ProcessSteps } from './ProcessSteps';

export function BoshSahifa({ yangiVersiya, bolimgaOt }: ProjectsViewProps): ReactElement {
  return (
    <div className="bosh" data-bosh-sahifa="">
      <HomeTopBar yangiVersiya={yangiVersiya} bolimgaOt={bolimgaOt} />
      <HomeHero
        yopiq={!isDesktopShell()}
        tashqiMavzu={null}
        boshla={startsNothingYet}
        yonida={<HelpVideoPanel bosh={null} />}
      />
      <ProcessSteps />
      <section className="bosh-loyihalar">
        <div className="bosh-loyihalar-bosh">
          <h2 className="bolim-bosh">{uiText('loyihalar.sarlavha')}</h2>
        </div>
        <div className="bosh-holat" data-bosh-holat="loyihalar">
          <h2>{uiText('loyihalar.bosh')}</h2>
          <p>{uiText('loyihalar.boshIzoh')}</p>
        </div>
        <ProjectOpenings />
      </section>
    </div>
  );
}

// The hero's start opens the first-project wizard of the projects screen; this page has no wizard.
function startsNothingYet(): void {}
