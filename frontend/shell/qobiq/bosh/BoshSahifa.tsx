// The home page of the projects section: top bar, hero, process steps, the recent projects and the
// other ways in. An opened project shows its card; the card opens the montage editor (with one of its
// windows when a road step asks for it), which then fills the section.
import { useEffect, useRef, useState, type ReactElement, type ReactNode } from 'react';
import { openProjectFolder, type OpenedProject as EditorProject } from '../../../montaj/loyihaniOch';
import { editorDialogs, type EditorDialog } from '../../../montaj/editorDialogs';
import { isDesktopShell } from '../../../kopruk/buyruqlar';
import { desktopMediaImport, desktopProjectsBackend, invokeFayllarTanla } from '../../../loyihaOchish/buyruqlar';
import { importMediaFiles } from '../../../loyihaOchish/import';
import { LastProjectCard } from '../../../loyihaOchish/LastProjectCard';
import { loadProject, recordOpenedProject, projectFigures, type OpenedProject } from '../../../loyihaOchish/ochish';
import { ProjectCard } from '../../../loyihaOchish/ProjectCard';
import { ProjectStepLine } from '../../../loyihaOchish/RoadMap';
import { OpenError, ProjectOpenings } from '../../../loyihaOchish/ProjectOpenings';
import { RecentProjects } from '../../../loyihaOchish/RecentProjects';
import { archiveKeeper } from '../../../render/eksport/arxiv';
import type { EditorWindow, ProjectDoc } from '../../../project';
import { uiText } from '../../../matnlar';
import { useBusyAction } from '../../../ui/useBusyAction';
import { BusyReportContext } from '../../../ui/bandHisobot';
import type { ProjectsViewProps } from '../loyihalarKorinishi';
import { useRegisterProjectFlush } from '../yangiLoyiha';
import { HelpVideoPanel } from './HelpVideoPanel';
import { HomeHero, type PushedTopic } from './HomeHero';
import { HomeTopBar } from './HomeTopBar';
import { ProcessSteps } from './ProcessSteps';
import type { SizeTypeId } from '../../../formatlar/olcham/turlar';
import type { QuizTypeId } from '../../../formatlar/quiz/turlar';
import { createProject } from '../../../loyihaOchish/ochish';
import { invokeStandartJoy } from '../../../kopruk/buyruqlar/loyiha';
import { watchProject } from '../../../project/yozuv';
import { changeFromCard } from '../../../loyihaOchish/kartaQoralama';
import { invokeYordamchiOch } from '../../../kopruk/buyruqlar/rasmlar';
import { allTemplates, readChannels, readStyles, readTemplates, styleCatalogue } from '../../../kutubxona';
import { invokeAiSozlamaOqi, invokeKalitHolati } from '../../../kopruk/buyruqlar';
import { lazyScreen, loadAfterFirstPaint } from '../../../ui/kechikkanEkran';
import type { NewProjectStart } from '../../../loyihaOchish/NewProjectForm';
import type { TopicProjectDeps } from '../../../loyihaOchish/usta';

// The editor, the studios and the automatic mode load after the home page's first paint.
const MontageEditor = lazyScreen(() => import('../../../montaj/MontageEditor').then((m) => m.MontageEditor));
const QuizStudio = lazyScreen(() => import('../../../formatlar/quiz/QuizStudio').then((m) => m.QuizStudio));
const SizeStudio = lazyScreen(() => import('../../../formatlar/olcham/SizeStudio').then((m) => m.SizeStudio));
const AvtoScreen = lazyScreen(() => import('../../../avto/AvtoScreen').then((m) => m.AvtoScreen));
// So do the wizards, the new-project form and the script and images steps.
const NewProjectForm = lazyScreen(() => import('../../../loyihaOchish/NewProjectForm').then((m) => m.NewProjectForm));
const UstaWizard = lazyScreen(() => import('../../../loyihaOchish/UstaWizard').then((m) => m.UstaWizard));
const ImagesStepScreen = lazyScreen(() => import('../../../loyihaOchish/ImagesStepScreen').then((m) => m.ImagesStepScreen));
const QuizWizard = lazyScreen(() => import('../../../formatlar/quiz/QuizWizard').then((m) => m.QuizWizard));
const SizeWizard = lazyScreen(() => import('../../../formatlar/olcham/SizeWizard').then((m) => m.SizeWizard));
const ScriptScreen = lazyScreen(() => import('../../../ssenariy/ScriptScreen').then((m) => m.ScriptScreen));
loadAfterFirstPaint([MontageEditor, QuizStudio, SizeStudio, AvtoScreen, NewProjectForm, UstaWizard, ImagesStepScreen, QuizWizard, SizeWizard, ScriptScreen]);

/** Whether the project in `papka` has a quiz and a size-comparison document: each opens its studio. */
async function formatDocs(papka: string): Promise<{ quiz: boolean; olcham: boolean }> {
  const [{ readQuizDoc }, { readSizeDoc }] = await Promise.all([import('../../../formatlar/quiz/studioIsh'), import('../../../formatlar/olcham/studioIsh')]);
  const [quiz, olcham] = await Promise.all([
    readQuizDoc(papka).then((r) => r.ish !== null || r.yangiroq, () => false),
    readSizeDoc(papka).then((r) => r.ish !== null || r.yangiroq, () => false),
  ]);
  return { quiz, olcham };
}

const topicProjectDeps: TopicProjectDeps = {
  loyihalar: desktopProjectsBackend(),
  sozlamalar: async () => ({ kalitlar: await invokeKalitHolati(), sozlama: await invokeAiSozlamaOqi() }),
  ishYoz: async (papka, ish) => (await import('../../../ssenariy')).createScriptWork(papka, ish),
  kutubxona: async () => {
    // An unreadable library document leaves its list empty, as the wizard does.
    const orNull = <T,>(p: Promise<T>): Promise<T | null> => p.catch(() => null);
    const [kanallar, shablonlar, uslublar] = await Promise.all([orNull(readChannels()), orNull(readTemplates()), orNull(readStyles(styleCatalogue))]);
    return { kanallar: kanallar?.kanallar ?? [], hammaShablon: allTemplates(shablonlar?.shablonlar ?? []), uslublar: uslublar?.uslublar ?? [] };
  },
  joy: invokeStandartJoy,
};

interface OpenEditor extends EditorProject {
  dialog: EditorDialog | null;
}

/** A quiz or size-comparison project open in its studio; `yangi`: just made, so the studio starts writing. */
interface OpenStudio {
  tur: 'quiz' | 'olcham';
  papka: string;
  loyiha: ProjectDoc;
  yangi: boolean;
}

/** A screen the home page shows in its place, with the line of its last opening failure. */
function ScreenFrame({ xato, children }: { xato: string | null; children: ReactNode }): ReactElement {
  return (
    <div className="bosh" data-bosh-sahifa="">
      {children}
      <OpenError xato={xato} />
    </div>
  );
}

export function BoshSahifa(p: ProjectsViewProps): ReactElement {
  const { yangiVersiya, bolimgaOt, tolaEkran, ochiqOzgar } = p;
  const [karta, setKarta] = useState<OpenedProject | null>(null);
  // The card as shown, for a change still being written when the page goes.
  const kartaRef = useRef(karta);
  kartaRef.current = karta;
  const [montaj, setMontaj] = useState<OpenEditor | null>(null);
  const [forma, setForma] = useState<NewProjectStart | null>(null);
  const { band, xato, setXato, run: ish } = useBusyAction();
  const [quizUsta, setQuizUsta] = useState<{ mavzu: string; tur?: QuizTypeId } | null>(null);
  const [rasmEkran, setRasmEkran] = useState<{ usul: 'gemini' | null } | false>(false);
  const [usta, setUsta] = useState<{ boshlang?: { mavzu: string; nisbat: '16:9' | '9:16' } } | null>(null);
  const [studio, setStudio] = useState<OpenStudio | null>(null);
  const [quizBor, setQuizBor] = useState(false);
  const [avto, setAvto] = useState<'toliq' | 'oddiy' | false>(false);
  const [olchamUsta, setOlchamUsta] = useState<{ mavzu: string; tur?: SizeTypeId } | false>(false);
  const [olchamBor, setOlchamBor] = useState(false);
  const [ssenariy, setSsenariy] = useState(false);
  // The automatic-mode, script or studio screen of the open project runs a job.
  const [ekranBand, setEkranBand] = useState(false);
  // The idea of the day chosen in the top bar, pushed into the hero's field.
  const [tashqiMavzu, setTashqiMavzu] = useState<PushedTopic | null>(null);
  const saqla = useRef<() => Promise<boolean>>(async () => true);
  useRegisterProjectFlush(() => saqla.current());
  const oynada = isDesktopShell();

  useEffect(() => {
    tolaEkran(montaj !== null);
    const ochiq = montaj ?? studio ?? karta;
    ochiqOzgar(ochiq === null ? null : { papka: ochiq.papka, loyiha: ochiq.loyiha, band: ekranBand });
  }, [montaj, studio, karta, ekranBand]);

  // Every change written to the open project, in this page (the card's, a script run's that ended
  // after its screen closed) or in another one, is shown on the card and its road map at once; the
  // figures follow when counted.
  const kartaPapka = karta?.papka ?? null;
  useEffect(() => {
    if (kartaPapka === null) return;
    const sameCard = (k: OpenedProject | null): k is OpenedProject => k !== null && k.papka === kartaPapka;
    return watchProject(kartaPapka, (loyiha) => {
      setKarta((k) => (sameCard(k) ? { ...k, loyiha } : k));
      void projectFigures(desktopProjectsBackend(), kartaPapka, loyiha).then(
        (o) => setKarta((k) => (sameCard(k) && k.loyiha === loyiha ? { ...k, media: o.media, promptlarBor: o.promptlarBor } : k)),
        () => {},
      );
    });
  }, [kartaPapka]);

  // A new project asked for from outside (a template, the tour) opens the form here.
  useEffect(() => {
    if (p.shablonBilan === null) return;
    setForma({ shablon: p.shablonBilan });
    p.shablonTozala();
  }, [p.shablonBilan]);
  // A topic chosen on the topics screen becomes a project with its first script document.
  useEffect(() => {
    const t = p.mavzuBilan;
    if (t === null) return;
    p.shablonTozala();
    void ish(async () => {
      setMontaj(null);
      const { createProjectFromTopic } = await import('../../../loyihaOchish/usta');
      setKarta(await createProjectFromTopic(t, topicProjectDeps));
    });
  }, [p.mavzuBilan]);
  // A pushed idea fills the hero once: a hero built again (after a project, a studio or the editor) starts empty.
  useEffect(() => {
    if (karta !== null || studio !== null || montaj !== null) setTashqiMavzu(null);
  }, [karta, studio, montaj]);
  useEffect(() => {
    if (!p.ustaOch) return;
    setUsta({});
    p.ustaTozala();
  }, [p.ustaOch]);

  // A project with a quiz document offers its studio beside the card.
  useEffect(() => {
    setQuizBor(false);
    setOlchamBor(false);
    if (karta === null) return;
    let tirik = true;
    void formatDocs(karta.papka).then(
      (r) => {
        if (!tirik) return;
        setQuizBor(r.quiz);
        setOlchamBor(r.olcham);
      },
      () => {},
    );
    return () => {
      tirik = false;
    };
  }, [karta?.papka]);

  /** A quiz or size-comparison project in the wizard's chosen folder, for its chosen channel. */
  const yaratQuizKanalda = async (o: { nom: string; nisbat: '16:9' | '9:16'; kanalId: string | null; ota: string }) =>
    (await createProject(desktopProjectsBackend(), { ...o, uslub: null })).papka;

  // A quiz or size-comparison project opens its own studio; any other project its card.
  const och = (papka: string) =>
    ish(async () => {
      const loyiha = await loadProject(desktopProjectsBackend(), papka);
      const { quiz, olcham } = await formatDocs(papka);
      if (quiz || olcham) setStudio({ tur: quiz ? 'quiz' : 'olcham', papka, loyiha: loyiha.loyiha, yangi: false });
      else setKarta(loyiha);
    });

  /** The studio of a project the wizard has just made; it starts writing at once. */
  const yangiStudio = (tur: OpenStudio['tur'], papka: string) =>
    ish(async () => setStudio({ tur, papka, loyiha: (await loadProject(desktopProjectsBackend(), papka)).loyiha, yangi: true }));

  const montajOch = (oyna: EditorWindow | 'rasmNavbat' | 'tillar' | null) =>
    ish(async () => {
      if (karta === null) return;
      const natija = await openProjectFolder(karta.papka);
      if (typeof natija === 'string') throw new Error(natija);
      const dialog = oyna === 'rasmNavbat' || oyna === 'tillar' ? oyna : (editorDialogs.find((d) => d === oyna) ?? null);
      setRasmEkran(false);
      setMontaj({ ...natija, dialog });
    });

  /** The editor over a format studio's project. */
  const studioMontajOch = (papka: string) =>
    ish(async () => {
      const natija = await openProjectFolder(papka);
      if (typeof natija === 'string') throw new Error(natija);
      setMontaj({ ...natija, dialog: null });
    });

  const mediaQosh = () =>
    ish(async () => {
      if (karta === null) return;
      const yollar = await invokeFayllarTanla(uiText('media.qoshSarlavha'));
      if (yollar.length === 0) return;
      const r = await importMediaFiles(desktopMediaImport(), karta.papka, yollar);
      setKarta(await recordOpenedProject(desktopProjectsBackend(), karta.papka, r.loyiha, r.xabarlar));
    });

  if (studio !== null && montaj === null) {
    const orqaga = () => {
      setStudio(null);
      setKarta(null);
    };
    const montajga = () => void studioMontajOch(studio.papka);
    return (
      <ScreenFrame xato={xato}>
        <BusyReportContext.Provider value={setEkranBand}>
          {studio.tur === 'olcham' ? (
            <SizeStudio key={studio.papka} papka={studio.papka} yozishBilan={studio.yangi} montajOch={montajga} orqaga={orqaga} />
          ) : (
            <QuizStudio key={studio.papka} papka={studio.papka} kanal={null} yozishBilan={studio.yangi} montajOch={montajga} orqaga={orqaga} />
          )}
        </BusyReportContext.Provider>
      </ScreenFrame>
    );
  }

  if (avto !== false && karta !== null && montaj === null) {
    return (
      <ScreenFrame xato={xato}>
        <BusyReportContext.Provider value={setEkranBand}>
          <AvtoScreen
            key={`${karta.papka}:${avto}`}
            papka={karta.papka}
            loyiha={karta.loyiha}
            oddiy={avto === 'oddiy'}
            yangiMavzu={() => {
              // Leaving the screen stops the running step; the wizard starts the next project.
              setAvto(false);
              setKarta(null);
              setUsta({});
            }}
            orqaga={() => {
              setAvto(false);
              void och(karta.papka);
            }}
            montajOch={() => {
              setAvto(false);
              void montajOch(null);
            }}
            ssenariyOch={() =>
              // The automatic mode has changed the project on disk: the script screen gets it fresh.
              void ish(async () => {
                setKarta(await loadProject(desktopProjectsBackend(), karta.papka));
                setAvto(false);
                setSsenariy(true);
              })
            }
          />
        </BusyReportContext.Provider>
      </ScreenFrame>
    );
  }

  if (ssenariy && karta !== null && montaj === null) {
    const papka = karta.papka;
    return (
      <div className="bosh" data-bosh-sahifa="">
        <ProjectStepLine
          papka={papka}
          loyiha={karta.loyiha}
          band={band}
          shuYerda="ssenariy"
          och={(amal) => {
            if (amal.tur === 'rasmlar')
              return () => {
                setSsenariy(false);
                setRasmEkran({ usul: null });
              };
            if (amal.tur !== 'montaj') return null;
            return () => {
              setSsenariy(false);
              void montajOch(amal.oyna);
            };
          }}
        />
        <BusyReportContext.Provider value={setEkranBand}>
          <ScriptScreen
            key={papka}
            papka={papka}
            loyiha={karta.loyiha}
            loyihaOzgardi={(loyiha) => setKarta((k) => (k !== null && k.papka === papka ? { ...k, loyiha } : k))}
            orqaga={() => {
              setSsenariy(false);
              void och(papka);
            }}
            keyingi={() => {
              // The project is read again (the script changed it), then its images step opens.
              setSsenariy(false);
              void och(papka);
              setRasmEkran({ usul: null });
            }}
            boshqaLoyihaOch={(boshqa) => {
              setSsenariy(false);
              void och(boshqa);
            }}
          />
        </BusyReportContext.Provider>
      </div>
    );
  }

  if (montaj !== null) {
    return (
      <MontageEditor
        key={montaj.papka}
        papka={montaj.papka}
        loyiha={montaj.loyiha}
        dialog={montaj.dialog}
        kanalSuvi={montaj.kanalSuvi}
        yozuvShabloni={montaj.yozuvShabloni}
        kanalMusiqa={montaj.kanalMusiqa}
        saqlashniUlash={(f) => (saqla.current = f)}
        qadamChizigi={({ loyiha, oyna, ochilmas }) => (
          <div className="montaj-yc">
            <ProjectStepLine
              papka={montaj.papka}
              loyiha={loyiha}
              och={(amal) => (amal.tur === 'montaj' ? oyna(amal.oyna) : null)}
              ochilmas={(amal) => (amal.tur === 'montaj' ? ochilmas(amal.oyna) : null)}
            />
          </div>
        )}
        loyihaOch={(yangi) =>
          void saqla.current().then((saqlandi) => {
            if (!saqlandi) return;
            saqla.current = async () => true;
            setMontaj(null);
            void och(yangi);
          })
        }
        yop={() => {
          saqla.current = async () => true;
          const papka = montaj.papka;
          setMontaj(null);
          setStudio(null);
          void och(papka);
        }}
      />
    );
  }

  const kartadanChiq = () => {
    setXato(null);
    setSsenariy(false);
    setRasmEkran(false);
    setKarta(null);
  };
  // The idea goes into the hero's field, so an open card is left first.
  const goyaTanla = (matn: string) => {
    if (karta !== null) kartadanChiq();
    setTashqiMavzu((t) => ({ matn, n: (t?.n ?? 0) + 1 }));
  };

  return (
    <div className="bosh" data-bosh-sahifa="">
      <HomeTopBar yangiVersiya={yangiVersiya} bolimgaOt={bolimgaOt} yopiq={!oynada || band} goyaTanla={goyaTanla} />
      {karta !== null ? (
        <ProjectCard
          loyiha={karta}
          band={band}
          oynalar={editorDialogs}
          montajOch={(oyna) => void montajOch(oyna)}
          ssenariyOch={() => setSsenariy(true)}
          rasmlarOch={(usul) => setRasmEkran({ usul })}
          mediaQosh={() => void mediaQosh()}
          avtoOch={oynada ? () => setAvto('toliq') : undefined}
          yordamchiOch={oynada ? () => void ish(async () => void (await invokeYordamchiOch(karta.papka))) : undefined}
          tillarOch={oynada ? () => void montajOch('tillar') : undefined}
          ozgartir={(f) =>
            // The card's change is laid onto the project as it is (a script run may have written it
            // meanwhile); the card hears the written document below.
            void ish(async () => void (await changeFromCard(karta.papka, () => (kartaRef.current?.papka === karta.papka ? kartaRef.current.loyiha : karta.loyiha), f)))
          }
          oddiy={p.oddiy}
          orqaga={kartadanChiq}
        />
      ) : (
        <>
          <HomeHero
            yopiq={!oynada}
            tashqiMavzu={tashqiMavzu}
            boshla={(mavzu, nisbat) => setUsta({ boshlang: { mavzu, nisbat } })}
            yonida={<HelpVideoPanel bosh={<LastProjectCard och={(papka) => void och(papka)} band={band} />} />}
          />
          <ProcessSteps />
          <section className="bosh-loyihalar">
            <div className="bosh-loyihalar-bosh">
              <h2 className="bolim-bosh">{uiText('loyihalar.sarlavha')}</h2>
            </div>
            <RecentProjects och={(papka) => void och(papka)} yangi={() => setForma({})} band={band} xato={xato} arxiv={oynada ? archiveKeeper() : null} />
            <ProjectOpenings yangi={() => setForma({})} bittaSorov={oynada ? () => setForma({ avto: true }) : undefined} ochildi={setKarta} bolimga={bolimgaOt} quiz={() => setQuizUsta({ mavzu: '' })} olcham={() => setOlchamUsta({ mavzu: '' })} />
          </section>
        </>
      )}
      {karta !== null && quizBor && (
        <div className="qz-amallar" data-quiz-studiya="">
          <button type="button" className="asosiy-tugma" onClick={() => setStudio({ tur: 'quiz', papka: karta.papka, loyiha: karta.loyiha, yangi: false })}>
            {uiText('qz.sarlavha')}
          </button>
        </div>
      )}
      {karta !== null && olchamBor && (
        <div className="qz-amallar" data-olcham-studiya="">
          <button type="button" className="asosiy-tugma" onClick={() => setStudio({ tur: 'olcham', papka: karta.papka, loyiha: karta.loyiha, yangi: false })}>
            {uiText('ol.tugma')}
          </button>
        </div>
      )}
      {olchamUsta !== false && (
        <SizeWizard
          mavzu={olchamUsta.mavzu}
          tur={olchamUsta.tur}
          yarat={yaratQuizKanalda}
          ochildi={(papka) => {
            setOlchamUsta(false);
            void yangiStudio('olcham', papka);
          }}
          yop={() => setOlchamUsta(false)}
          boshqaLoyihaOch={(boshqa) => {
            setOlchamUsta(false);
            void och(boshqa);
          }}
        />
      )}
      {karta !== null && rasmEkran !== false && (
        <ImagesStepScreen
          usul={rasmEkran.usul}
          papka={karta.papka}
          loyiha={karta.loyiha}
          navbatOch={() => void montajOch('rasmNavbat')}
          keyingi={() => void montajOch('diktor')}
          yop={() => {
            setRasmEkran(false);
            void och(karta.papka);
          }}
        />
      )}
      {usta !== null && (
        <UstaWizard
          {...usta}
          yop={() => setUsta(null)}
          quizga={(mavzu, tur) => {
            setUsta(null);
            setQuizUsta({ mavzu, tur });
          }}
          olchamga={(mavzu, tur) => {
            setUsta(null);
            setOlchamUsta({ mavzu, tur });
          }}
          yaratildi={(l) => {
            setUsta(null);
            setKarta(l);
          }}
          boshqaLoyihaOch={(boshqa) => {
            setUsta(null);
            void och(boshqa);
          }}
        />
      )}
      {quizUsta !== null && (
        <QuizWizard
          mavzu={quizUsta.mavzu}
          tur={quizUsta.tur}
          yarat={yaratQuizKanalda}
          ochildi={(papka) => {
            setQuizUsta(null);
            void yangiStudio('quiz', papka);
          }}
          yop={() => setQuizUsta(null)}
          boshqaLoyihaOch={(boshqa) => {
            setQuizUsta(null);
            void och(boshqa);
          }}
        />
      )}
      {karta !== null && <OpenError xato={xato} />}
      {forma !== null && (
        <NewProjectForm
          boshlang={forma}
          yop={() => setForma(null)}
          yaratildi={(l) => {
            setForma(null);
            setKarta(l);
            // The home page's one-request video is the automatic mode's simple variant.
            if (forma.avto === true) setAvto('oddiy');
          }}
        />
      )}
    </div>
  );
}
