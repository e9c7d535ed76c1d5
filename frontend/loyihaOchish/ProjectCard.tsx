// The opened project's card: its name and the way back, the road steps with the action of each, the
// opening messages, the figures, the folder and its source package, what is still missing, and the
// chapters.
import { Archive, ArrowLeft, Clapperboard, ScanSearch, Upload, Wand2 } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import { formatDuration, getProjectLength, type EditorWindow } from '../project';
import { uiText } from '../matnlar';
import { ObyektSinovi } from '../olchov/ObyektSinovi';
import { PackageExportDialog } from '../paket/PackageExportDialog';
import type { OpenedProject } from './ochish';
import { RoadMap, type StepOpener } from './RoadMap';

export interface ProjectCardProps {
  loyiha: OpenedProject;
  band: boolean;
  /** The editor windows the montage editor has; a step whose window is among them gets its button. */
  oynalar: readonly EditorWindow[];
  montajOch: (oyna: EditorWindow | null) => void;
  /** Opens the images step's screen, with the in-app drawing shown first when asked. */
  rasmlarOch: (usul: 'gemini' | null) => void;
  /** Opens the script screen (the script step's button). */
  ssenariyOch: () => void;
  mediaQosh: () => void;
  orqaga: () => void;
  /** Opens the automatic mode. */
  avtoOch?: () => void;
  /** The automatic mode's simple variant, offered on the road map's current step. */
  avtoOddiyOch?: () => void;
}

export function ProjectCard({ loyiha: l, band, oynalar, montajOch, rasmlarOch, ssenariyOch, mediaQosh, orqaga, avtoOch, avtoOddiyOch }: ProjectCardProps): ReactElement {
  const [paketla, setPaketla] = useState(false);
  const [sinov, setSinov] = useState(false);
  const { media, loyiha } = l;

  const stepOpener: StepOpener = (amal) => {
    if (amal.tur === 'ssenariy') return ssenariyOch;
    if (amal.tur === 'rasmlar') return () => rasmlarOch(null);
    if (amal.tur !== 'montaj') return null;
    return () => montajOch(oynalar.includes(amal.oyna) ? amal.oyna : null);
  };

  return (
    <div className="karta loyiha-ochildi" data-ochilgan-loyiha={l.papka}>
      <div className="bosh-loyihalar-bosh">
        <h2>{loyiha.nom}</h2>
        <div className="usullar-qator">
          <button type="button" className="tugma" data-orqaga="" onClick={orqaga}>
            <ArrowLeft size={16} aria-hidden="true" />
            {uiText('loyiha.orqaga')}
          </button>
          <button type="button" className="tugma" data-media-qosh="" disabled={band} title={uiText('media.qoshSarlavha')} onClick={mediaQosh}>
            <Upload size={16} aria-hidden="true" />
            {uiText('media.qosh')}
          </button>
          <button type="button" className="tugma" data-paketla="" disabled={band} title={uiText('pk.tugmaIzoh')} onClick={() => setPaketla(true)}>
            <Archive size={16} aria-hidden="true" />
            {uiText('pk.tugma')}
          </button>
          {avtoOch !== undefined && (
            <button type="button" className="tugma" data-avto-och="" disabled={band} title={uiText('av.tugmaIzoh')} onClick={avtoOch}>
              <Wand2 size={16} aria-hidden="true" />
              {uiText('av.tugma')}
            </button>
          )}
          <button type="button" className="tugma" data-obyekt-sinovi-och="" disabled={band} title={uiText('obyekt.tugmaIzoh')} onClick={() => setSinov(true)}>
            <ScanSearch size={16} aria-hidden="true" />
            {uiText('obyekt.tugma')}
          </button>
          <button type="button" className="tugma asosiy-tugma" data-montaj-och="" disabled={band} onClick={() => montajOch(null)}>
            <Clapperboard size={16} aria-hidden="true" />
            {uiText('loyiha.montaj')}
          </button>
        </div>
      </div>
      {l.xabarlar.map((x, i) => (
        <p key={i} className="loyiha-xabar" data-xabar="">
          {x}
        </p>
      ))}
      <RoadMap papka={l.papka} loyiha={loyiha} band={band} och={stepOpener} chiz={() => rasmlarOch('gemini')} {...(avtoOddiyOch !== undefined ? { avto: avtoOddiyOch } : {})} />
      <dl className="hisob">
        <div>
          <dt>{uiText('loyiha.sahnalar')}</dt>
          <dd data-sahnalar="">{loyiha.sahnalar.length}</dd>
        </div>
        <div>
          <dt>{uiText('loyiha.davomiylik')}</dt>
          <dd>{formatDuration(getProjectLength(loyiha))}</dd>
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
      <p className="izoh">{l.papka}</p>
      {loyiha.manba !== null && <p className="izoh">{uiText('loyiha.manba', { papka: loyiha.manba.papka })}</p>}
      {media.variantli > 0 && <p className="izoh">{uiText('loyiha.variantli', { son: media.variantli })}</p>}
      {!l.promptlarBor ? (
        <p className="izoh">{uiText('loyiha.promptlarYoq')}</p>
      ) : (
        media.rasmBor < media.rasmKerak && <p className="izoh">{uiText('loyiha.tizmor')}</p>
      )}
      {loyiha.boblar.length > 0 && (
        <details className="boblar">
          <summary>{uiText('loyiha.boblar', { son: loyiha.boblar.length })}</summary>
          <ul>
            {loyiha.boblar.map((b, i) => (
              <li key={i}>
                <span className="vaqt">{formatDuration(b.boshlanish)}</span> {b.nom}
              </li>
            ))}
          </ul>
        </details>
      )}
      {paketla && <PackageExportDialog papka={l.papka} loyiha={loyiha} yop={() => setPaketla(false)} />}
      {sinov && <ObyektSinovi papka={l.papka} loyihaNomi={loyiha.nom} yop={() => setSinov(false)} />}
    </div>
  );
}
