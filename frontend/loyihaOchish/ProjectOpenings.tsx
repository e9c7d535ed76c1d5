// The projects home's other ways in: a new project (the form), a prompt package opened as a new
// project, a folder opened as a project (made from its loose prompts and pictures when it has none),
// a project package opened as a new project, a quiz video, a size-comparison video, and the way to the channels and templates sections.
import { ChartNoAxesColumnIncreasing, FilePlus2, FolderOpen, LayoutTemplate, ListChecks, PackageOpen, PackagePlus, Sparkles, Tv, type LucideIcon } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import { isDesktopShell } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { desktopProjectsBackend, invokePapkaTanla } from './buyruqlar';
import { useBusyAction } from '../ui/useBusyAction';
import { PackageImportDialog } from '../paket/PackageImportDialog';
import { loadProject, openFolderAsProject, openPackageAsProject, type OpenedProject } from './ochish';

export interface ProjectOpeningsProps {
  yangi: () => void;
  /** The new-project form in automatic mode: topic and length, then the automatic run. */
  bittaSorov?: () => void;
  ochildi: (loyiha: OpenedProject) => void;
  /** Goes to the channels or templates section. */
  bolimga: (bolim: 'kanallar' | 'shablonlar') => void;
  /** Starts a quiz video project. */
  quiz?: () => void;
  /** Starts a size-comparison video project. */
  olcham?: () => void;
}

function Way({ ikonka: Ikonka, matn, izoh, ...rest }: { ikonka: LucideIcon; matn: string; izoh: string; disabled?: boolean; onClick: () => void } & Record<`data-${string}`, string>): ReactElement {
  return (
    <button type="button" className="usul" title={izoh} {...rest}>
      <span className="usul-ikonka">
        <Ikonka aria-hidden="true" />
      </span>
      {matn}
    </button>
  );
}

/** Why the last opening of a project failed; nothing when it did not. */
export function OpenError({ xato }: { xato: string | null }): ReactElement | null {
  if (xato === null) return null;
  return (
    <p className="xato" role="alert" data-ochish-xato="">
      {xato}
    </p>
  );
}

export function ProjectOpenings({ yangi, bittaSorov, ochildi, bolimga, quiz, olcham }: ProjectOpeningsProps): ReactElement {
  const { band, xato, run } = useBusyAction();
  const [paketOch, setPaketOch] = useState(false);
  const oynada = isDesktopShell();
  const backend = desktopProjectsBackend();

  const openFolder = (sarlavha: string, och: (papka: string) => Promise<OpenedProject>) =>
    run(async () => {
      const papka = await invokePapkaTanla(sarlavha);
      if (papka !== null) ochildi(await och(papka));
    });

  return (
    <section className="usullar loyiha-usullar" data-loyiha-usullar="">
      <h3 className="bolim-bosh">{uiText('usta.boshqaUsullar')}</h3>
      {!oynada && <p className="izoh">{uiText('loyihalar.faqatDastur')}</p>}
      <div className="usullar-qator">
        <Way ikonka={FilePlus2} matn={uiText('loyihalar.yangi')} izoh={uiText('loyihalar.yangiIzoh')} disabled={!oynada || band} data-yangi-usul="" onClick={yangi} />
        {bittaSorov && <Way ikonka={Sparkles} matn={uiText('av.bosh')} izoh={uiText('av.boshIzoh')} disabled={!oynada || band} data-bitta-sorov="" onClick={bittaSorov} />}
        <Way
          ikonka={PackageOpen}
          matn={uiText('loyihalar.stickman')}
          izoh={uiText('loyihalar.stickmanIzoh')}
          disabled={!oynada || band}
          data-stickman-och=""
          onClick={() => void openFolder(uiText('loyihalar.stickman'), (p) => openPackageAsProject(backend, p, null))}
        />
        <Way
          ikonka={FolderOpen}
          matn={uiText('loyihalar.ochish')}
          izoh={uiText('loyihalar.ochishIzoh')}
          disabled={!oynada || band}
          data-papka-och=""
          onClick={() => void openFolder(uiText('loyihalar.ochish'), (p) => openFolderAsProject(backend, p))}
        />
        <Way
          ikonka={PackagePlus}
          matn={uiText('po.karta')}
          izoh={uiText('po.kartaIzoh')}
          disabled={!oynada || band}
          data-paket-ochish=""
          onClick={() => setPaketOch(true)}
        />
        {quiz && <Way ikonka={ListChecks} matn={uiText('qz.tugma')} izoh={uiText('qz.tugmaIzoh')} disabled={!oynada || band} data-quiz-usul="" onClick={quiz} />}
        {olcham && <Way ikonka={ChartNoAxesColumnIncreasing} matn={uiText('ol.tugma')} izoh={uiText('ol.tugmaIzoh')} disabled={!oynada || band} data-olcham-usul="" onClick={olcham} />}
        <Way ikonka={Tv} matn={uiText('nav.kanallar')} izoh={uiText('loyihalar.kanallarIzoh')} data-bolimga="kanallar" onClick={() => bolimga('kanallar')} />
        <Way ikonka={LayoutTemplate} matn={uiText('nav.shablonlar')} izoh={uiText('loyihalar.shablonlarIzoh')} data-bolimga="shablonlar" onClick={() => bolimga('shablonlar')} />
      </div>
      <OpenError xato={xato} />
      {paketOch && (
        <PackageImportDialog
          yop={() => setPaketOch(false)}
          och={(papka, xabarlar) => {
            setPaketOch(false);
            void run(async () => ochildi(await loadProject(backend, papka, xabarlar)));
          }}
        />
      )}
    </section>
  );
}
