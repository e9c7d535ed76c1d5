// The projects home's other ways in: open a prompt package as a new project, or open a folder (making
// a project from its loose prompts and pictures). The opened project is summed up below them, with
// the media import that brings pictures, clips, sounds and ZIP archives into its folder.
import { Clapperboard, FolderOpen, PackageOpen, Upload } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import { formatDuration, getProjectLength } from '../project';
import { errorText, isDesktopShell } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { desktopMediaImport, desktopProjectsBackend, invokeFayllarTanla, invokePapkaTanla } from './buyruqlar';
import { importMediaFiles } from './import';
import { openFolderAsProject, openPackageAsProject, recordOpenedProject, type OpenedProject } from './ochish';

export interface ProjectOpeningsProps {
  /** Opens a project folder in the montage editor. */
  montajOch?: (papka: string) => void;
}

export function ProjectOpenings({ montajOch }: ProjectOpeningsProps = {}): ReactElement {
  const [band, setBand] = useState(false);
  const [xato, setXato] = useState<string | null>(null);
  const [ochiq, setOchiq] = useState<OpenedProject | null>(null);
  const oynada = isDesktopShell();

  const run = async (ish: () => Promise<void>) => {
    setBand(true);
    setXato(null);
    try {
      await ish();
    } catch (e) {
      setXato(errorText(e));
    } finally {
      setBand(false);
    }
  };

  const openFolder = (sarlavha: string, och: (papka: string) => Promise<OpenedProject>) =>
    run(async () => {
      const papka = await invokePapkaTanla(sarlavha);
      if (papka !== null) setOchiq(await och(papka));
    });

  const importMedia = (loyiha: OpenedProject) =>
    run(async () => {
      const yollar = await invokeFayllarTanla(uiText('media.qoshSarlavha'));
      if (yollar.length === 0) return;
      const r = await importMediaFiles(desktopMediaImport(), loyiha.papka, loyiha.loyiha, yollar);
      const yangi = await recordOpenedProject(desktopProjectsBackend(), loyiha.papka, r.loyiha, r.xabarlar);
      setOchiq(yangi);
    });

  const backend = desktopProjectsBackend();
  return (
    <section className="loyiha-usullar" data-loyiha-usullar="">
      {!oynada && <p className="izoh">{uiText('loyihalar.faqatDastur')}</p>}
      <div className="loyiha-usullar-tugmalar">
        <button
          type="button"
          className="tugma"
          data-stickman-och=""
          disabled={!oynada || band}
          title={uiText('loyihalar.stickmanIzoh')}
          onClick={() => openFolder(uiText('loyihalar.stickman'), (p) => openPackageAsProject(backend, p, null))}
        >
          <PackageOpen size={16} aria-hidden="true" />
          {uiText('loyihalar.stickman')}
        </button>
        <button
          type="button"
          className="tugma"
          data-papka-och=""
          disabled={!oynada || band}
          title={uiText('loyihalar.ochishIzoh')}
          onClick={() => openFolder(uiText('loyihalar.ochish'), (p) => openFolderAsProject(backend, p))}
        >
          <FolderOpen size={16} aria-hidden="true" />
          {uiText('loyihalar.ochish')}
        </button>
      </div>
      {xato !== null && (
        <p className="xato" role="alert" data-ochish-xato="">
          {xato}
        </p>
      )}
      {ochiq !== null && (
        <OpenedSummary loyiha={ochiq} band={band} mediaQosh={() => importMedia(ochiq)} montajOch={montajOch ? () => montajOch(ochiq.papka) : undefined} />
      )}
    </section>
  );
}

function OpenedSummary({ loyiha, band, mediaQosh, montajOch }: { loyiha: OpenedProject; band: boolean; mediaQosh: () => void; montajOch?: () => void }): ReactElement {
  const { media } = loyiha;
  return (
    <div className="karta loyiha-ochildi" data-ochilgan-loyiha={loyiha.papka}>
      <h2>{uiText('loyihalar.ochildi', { nom: loyiha.loyiha.nom })}</h2>
      <p className="izoh">{loyiha.papka}</p>
      {loyiha.loyiha.manba !== null && <p className="izoh">{uiText('loyiha.manba', { papka: loyiha.loyiha.manba.papka })}</p>}
      {loyiha.xabarlar.map((x, i) => (
        <p key={i} className="loyiha-xabar" data-xabar="">
          {x}
        </p>
      ))}
      <dl className="hisob">
        <div>
          <dt>{uiText('loyiha.sahnalar')}</dt>
          <dd data-sahnalar="">{loyiha.loyiha.sahnalar.length}</dd>
        </div>
        <div>
          <dt>{uiText('loyiha.davomiylik')}</dt>
          <dd>{formatDuration(getProjectLength(loyiha.loyiha))}</dd>
        </div>
        <div>
          <dt>{uiText('loyiha.rasmlar')}</dt>
          <dd data-rasmlar="">
            {media.rasmBor} / {media.rasmKerak}
          </dd>
        </div>
        <div>
          <dt>{uiText('loyiha.kliplar')}</dt>
          <dd>
            {media.klipBor} / {media.klipKerak}
          </dd>
        </div>
      </dl>
      {!loyiha.promptlarBor && <p className="izoh">{uiText('loyiha.promptlarYoq')}</p>}
      {loyiha.loyiha.boblar.length > 0 && <p className="izoh">{uiText('loyiha.boblar', { son: loyiha.loyiha.boblar.length })}</p>}
      <div>
        <button type="button" className="tugma" data-media-qosh="" disabled={band} title={uiText('media.qoshSarlavha')} onClick={mediaQosh}>
          <Upload size={16} aria-hidden="true" />
          {uiText('media.qosh')}
        </button>
        {montajOch && (
          <button type="button" className="tugma asosiy-tugma" data-montaj-och="" disabled={band} onClick={montajOch}>
            <Clapperboard size={16} aria-hidden="true" />
            {uiText('loyiha.montaj')}
          </button>
        )}
      </div>
    </div>
  );
}
