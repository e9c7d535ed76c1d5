// The home page of the projects section: top bar, hero, process steps and the projects area; a
// project opened from there fills the section with the montage editor.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { openProjectFolder, type OpenedProject } from '../../../montaj/loyihaniOch';
import { MontageEditor } from '../../../montaj/MontageEditor';
import { isDesktopShell } from '../../../kopruk/buyruqlar';
import { ProjectOpenings } from '../../../loyihaOchish/ProjectOpenings';
import { uiText } from '../../../matnlar';
import type { ProjectsViewProps } from '../loyihalarKorinishi';
import { useRegisterProjectFlush } from '../yangiLoyiha';
import { RecentProjects } from './SonggiLoyihalar';
import { HelpVideoPanel } from './HelpVideoPanel';
import { HomeHero } from './HomeHero';
import { HomeTopBar } from './HomeTopBar';
import { ProcessSteps } from './ProcessSteps';

export function BoshSahifa({ yangiVersiya, bolimgaOt, tolaEkran, ochiqOzgar }: ProjectsViewProps): ReactElement {
  const [ochiq, setOchiq] = useState<OpenedProject | null>(null);
  const [ochishXato, setOchishXato] = useState<string | null>(null);
  const [ochilmoqda, setOchilmoqda] = useState(false);
  const saqla = useRef<() => Promise<boolean>>(async () => true);
  useRegisterProjectFlush(() => saqla.current());

  useEffect(() => {
    tolaEkran(ochiq !== null);
    ochiqOzgar(ochiq === null ? null : { papka: ochiq.papka, loyiha: ochiq.loyiha, band: false });
  }, [ochiq]);

  const och = async (papka: string) => {
    setOchilmoqda(true);
    setOchishXato(null);
    const natija = await openProjectFolder(papka);
    setOchilmoqda(false);
    if (typeof natija === 'string') setOchishXato(natija);
    else setOchiq(natija);
  };

  if (ochiq !== null) {
    return (
      <MontageEditor
        key={ochiq.papka}
        papka={ochiq.papka}
        loyiha={ochiq.loyiha}
        kanalSuvi={ochiq.kanalSuvi}
        yozuvShabloni={ochiq.yozuvShabloni}
        saqlashniUlash={(f) => (saqla.current = f)}
        yop={() => {
          saqla.current = async () => true;
          setOchiq(null);
        }}
      />
    );
  }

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
        <RecentProjects och={(papka) => void och(papka)} xato={ochishXato} band={ochilmoqda} />
        <ProjectOpenings montajOch={(papka) => void och(papka)} />
      </section>
    </div>
  );
}

// The hero's start opens the first-project wizard of the projects screen; this page has no wizard.
function startsNothingYet(): void {}
