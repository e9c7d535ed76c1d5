// The root of the main window: side panel, bottom bar, the current section's screen, the first-run
// tour and the two small notices. The projects view stays mounted while a project is open, so the
// user can visit other sections and come back to it as it was; every other screen is built afresh.
import { useCallback, useLayoutEffect, useRef, useState, type ReactElement } from 'react';
import { StatusPollingContext } from '../../loyihaOchish/yolXaritasi';
import { uiText } from '../../matnlar';
import { markTourSeen, readSavedMode, saveMode, type UiMode } from './afzalliklar';
import { type SectionId } from './bolimlar';
import { BoshSahifa } from './bosh/BoshSahifa';
import { lazyScreen, loadAfterFirstPaint } from '../../ui/kechikkanEkran';
import { useFirstRun, useKeySwitchToast, useUpdateCheck } from './ishgaTushish';
import type { PendingTopic } from './loyihalarKorinishi';
import { BottomBar } from './PastkiPanel';
import { FirstRunTour } from './Tanishuv';
import { ProjectFlushContext, useNewProjectGuard } from './yangiLoyiha';
import { SidePanel } from './YonPanel';

// The other sections load after the home page's first paint.
const bolimlar = () => import('./Bolimlar');
const TopicsFrame = lazyScreen(() => bolimlar().then((m) => m.TopicsFrame));
const CharactersFrame = lazyScreen(() => bolimlar().then((m) => m.CharactersFrame));
const VoicesFrame = lazyScreen(() => bolimlar().then((m) => m.VoicesFrame));
const ChannelsFrame = lazyScreen(() => bolimlar().then((m) => m.ChannelsFrame));
const TemplatesFrame = lazyScreen(() => bolimlar().then((m) => m.TemplatesFrame));
const StylesFrame = lazyScreen(() => bolimlar().then((m) => m.StylesFrame));
const SettingsFrame = lazyScreen(() => bolimlar().then((m) => m.SettingsFrame));
loadAfterFirstPaint([TopicsFrame, CharactersFrame, VoicesFrame, ChannelsFrame, TemplatesFrame, StylesFrame, SettingsFrame]);

export function AppShell(): ReactElement {
  const [currentSection, setCurrentSection] = useState<SectionId>('loyihalar');
  const [fullScreen, setFullScreen] = useState(false);
  const [pendingTemplate, setPendingTemplate] = useState<string | null>(null);
  const [pendingTopic, setPendingTopic] = useState<PendingTopic | null>(null);
  const [uiMode, setUiMode] = useState<UiMode>(() => readSavedMode() ?? 'toliq');
  // Without a stored mode (a first start, or a window whose storage the shared choices have not
  // reached yet) the navigation waits for the first-run decision instead of showing a guess.
  const [modeKnown, setModeKnown] = useState(() => readSavedMode() !== null);
  const [tourVisible, setTourVisible] = useState(false);
  const [advancedOpen, setAdvancedOpen] = useState(false);
  const [wizardRequested, setWizardRequested] = useState(false);
  const [navOpen, setNavOpen] = useState(false);
  const newVersion = useUpdateCheck();
  const keySwitchNumber = useKeySwitchToast();
  const { openProject, ochiqOzgar, projectsViewKey, refusal, guardNewProject, registerFlush } = useNewProjectGuard();
  const mainRef = useRef<HTMLElement>(null);

  // Where the projects view was scrolled, noted while it is shown.
  const projectsScroll = useRef(0);
  const kept = openProject !== null;
  // Every section opens at its top, whatever the previous one was scrolled to; a kept project comes
  // back where it was left.
  useLayoutEffect(() => {
    if (mainRef.current) mainRef.current.scrollTop = currentSection === 'loyihalar' && kept ? projectsScroll.current : 0;
  }, [currentSection]);

  useFirstRun(({ rejim, tanishuv }) => {
    setUiMode(rejim);
    setModeKnown(true);
    setTourVisible(tanishuv);
  });

  const goToSection = useCallback((id: SectionId) => {
    setCurrentSection(id);
    setNavOpen(false);
  }, []);

  const toggleNav = () => setNavOpen((v) => !v);

  const closeTour = () => {
    markTourSeen();
    setTourVisible(false);
  };

  const startWizard = () => {
    closeTour();
    guardNewProject(() => {
      setCurrentSection('loyihalar');
      setWizardRequested(true);
    });
  };

  // A topic card starts a project in the projects section, once the open project is saved.
  const startFromTopic = (t: PendingTopic) =>
    guardNewProject(() => {
      setPendingTopic(t);
      setCurrentSection('loyihalar');
    });

  // A template card starts a project with that template in the projects section.
  const startFromTemplate = (shablonId: string) =>
    guardNewProject(() => {
      setPendingTemplate(shablonId);
      setCurrentSection('loyihalar');
    });

  const rejimOzgar = (rejim: UiMode) => {
    saveMode(rejim);
    setUiMode(rejim);
  };

  const loyihalarda = currentSection === 'loyihalar';
  return (
    <div className={fullScreen ? 'ilova tola' : 'ilova'} data-ilova="lumivar">
      {navOpen && !fullScreen && <div className="yon-fon" data-yon-fon="" onClick={() => setNavOpen(false)} />}
      <SidePanel
        joriy={currentSection}
        rejim={modeKnown ? uiMode : null}
        navOpen={navOpen}
        yashirin={fullScreen}
        advancedOpen={advancedOpen}
        yangiVersiya={newVersion}
        ochiq={openProject}
        navAlmashtir={toggleNav}
        kengaytirilganAlmashtir={() => setAdvancedOpen((v) => !v)}
        bolimgaOt={goToSection}
      />
      <main
        className="asosiy"
        ref={mainRef}
        onScroll={(e) => {
          if (loyihalarda) projectsScroll.current = e.currentTarget.scrollTop;
        }}
      >
        {currentSection === 'ovozlar' && <VoicesFrame bolimgaOt={goToSection} />}
        {(loyihalarda || openProject !== null) && (
          <div className="bolim-qobiq" hidden={!loyihalarda}>
            <ProjectFlushContext.Provider value={registerFlush}>
              <StatusPollingContext.Provider value={loyihalarda}>
                <BoshSahifa
                  key={projectsViewKey}
                  tolaEkran={setFullScreen}
                  bolimgaOt={setCurrentSection}
                  yangiVersiya={newVersion}
                  shablonBilan={pendingTemplate}
                  mavzuBilan={pendingTopic}
                  shablonTozala={() => {
                    setPendingTemplate(null);
                    setPendingTopic(null);
                  }}
                  ustaOch={wizardRequested}
                  ustaTozala={() => setWizardRequested(false)}
                  oddiy={uiMode === 'oddiy'}
                  ochiqOzgar={ochiqOzgar}
                />
              </StatusPollingContext.Provider>
            </ProjectFlushContext.Provider>
          </div>
        )}
        {currentSection === 'mavzular' && <TopicsFrame loyihaYarat={startFromTopic} />}
        {currentSection === 'qahramonlar' && <CharactersFrame />}
        {currentSection === 'kanallar' && <ChannelsFrame />}
        {currentSection === 'shablonlar' && <TemplatesFrame loyihaYarat={startFromTemplate} />}
        {currentSection === 'uslublar' && <StylesFrame />}
        {currentSection === 'sozlamalar' && (
          <SettingsFrame rejim={uiMode} rejimOzgar={rejimOzgar} tanishuvOch={() => setTourVisible(true)} />
        )}
      </main>
      {!fullScreen && (
        <BottomBar joriy={currentSection} navOpen={navOpen} bolimgaOt={goToSection} navAlmashtir={toggleNav} />
      )}
      {tourVisible && <FirstRunTour yop={closeTour} boshla={startWizard} />}
      {refusal !== null && (
        <div className="kalit-otdi" role="status" data-band-ogoh="">
          {refusal}
        </div>
      )}
      {keySwitchNumber !== null && (
        <div className="kalit-otdi" role="status" data-kalit-otdi="">
          {uiText('kalit.otdi', { n: keySwitchNumber })}
        </div>
      )}
    </div>
  );
}
