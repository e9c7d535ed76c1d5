// The opened project's card: its name and the way back, the road steps with the action of each, the
// opening messages, the figures, the folder and its source package, what is still missing, and the
// chapters. The road status is read again whenever the window gets the focus.
import { Archive, ArrowLeft, Check, Clapperboard, Upload, Wand2 } from 'lucide-react';
import { useEffect, useState, type ReactElement } from 'react';
import {
  computeStepStates,
  formatDuration,
  getFirstOpenStep,
  getProjectLength,
  getStepAction,
  type EditorWindow,
  type ProjectStatus,
  type StepState,
} from '../project';
import { uiText } from '../matnlar';
import { PackageExportDialog } from '../paket/PackageExportDialog';
import { loadProjectStatus } from './holat';
import type { OpenedProject } from './ochish';

export interface ProjectCardProps {
  loyiha: OpenedProject;
  band: boolean;
  /** The editor windows the montage editor has; a step whose window is among them gets its button. */
  oynalar: readonly EditorWindow[];
  montajOch: (oyna: EditorWindow | null) => void;
  /** Opens the script screen (the script step's button). */
  ssenariyOch: () => void;
  mediaQosh: () => void;
  orqaga: () => void;
  /** Opens the automatic mode. */
  avtoOch?: () => void;
}

/** The caption of a step: its counts, decoration parts or file, else its state. */
function stepCaption(s: StepState): string {
  if (s.otkazildi) return uiText('yx.h.otkazildi');
  if (s.qadam === 'rasmlar' && (s.jami ?? 0) > 0) return uiText('yx.rasmSoni', { bor: s.bor ?? 0, jami: s.jami ?? 0 });
  if (s.qadam === 'ssenariy' && s.holat === 'tayyor' && s.jami !== undefined) return uiText('yx.sahnaSoni', { son: s.jami });
  if (s.qadam === 'bezash' && s.holat !== 'kutmoqda' && s.qismlar) {
    const q = s.qismlar;
    return [`${uiText('yx.b.musiqa')} ${q.musiqa ? '✓' : '—'}`, `${uiText('yx.b.subtitr')} ${q.subtitr ? '✓' : '—'}`, `${uiText('yx.b.aqlli')} ${q.aqlli ? '✓' : '—'}`].join(' · ');
  }
  if (s.qadam === 'eksport' && s.fayl !== undefined) return s.fayl;
  return uiText(`yx.h.${s.holat}`);
}

function useRoadStatus(l: OpenedProject): ProjectStatus | null {
  const [holat, setHolat] = useState<ProjectStatus | null>(null);
  useEffect(() => {
    let tirik = true;
    const oqi = () => void loadProjectStatus(l.papka, l.loyiha).then((h) => tirik && setHolat(h));
    oqi();
    window.addEventListener('focus', oqi);
    return () => {
      tirik = false;
      window.removeEventListener('focus', oqi);
    };
  }, [l]);
  return holat;
}

export function ProjectCard({ loyiha: l, band, oynalar, montajOch, ssenariyOch, mediaQosh, orqaga, avtoOch }: ProjectCardProps): ReactElement {
  const holat = useRoadStatus(l);
  const [paketla, setPaketla] = useState(false);
  const { media, loyiha } = l;
  const qadamlar = holat === null ? null : computeStepStates(holat);
  const joriy = qadamlar === null ? null : getFirstOpenStep(qadamlar);

  const stepButton = (s: StepState) => {
    const amal = getStepAction(s.qadam, { oyna: null, aiBor: false });
    if (amal !== null && amal.tur === 'ssenariy') {
      return (
        <button type="button" className={s === joriy ? 'tugma asosiy-tugma' : 'tugma'} data-qadam-och={s.qadam} disabled={band} onClick={ssenariyOch}>
          {uiText('yx.ochish')}
        </button>
      );
    }
    if (amal === null || amal.tur !== 'montaj' || !oynalar.includes(amal.oyna)) return null;
    return (
      <button type="button" className={s === joriy ? 'tugma asosiy-tugma' : 'tugma'} data-qadam-och={s.qadam} disabled={band} onClick={() => montajOch(amal.oyna)}>
        {uiText('yx.ochish')}
      </button>
    );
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
      <section className="yx" data-yol="">
        {qadamlar === null ? (
          <p className="izoh">{uiText('yx.hisoblanmoqda')}</p>
        ) : (
          <>
            <p className="izoh" data-yol-izoh="">
              {joriy === null ? uiText('yx.tayyorIzoh') : uiText(`yx.i.${joriy.qadam}`)}
            </p>
            <ol className="yx-qadamlar">
              {qadamlar.map((s, i) => (
                <li
                  key={s.qadam}
                  className={`karta yx-qadam yx-${s.holat}${s === joriy ? ' joriy' : ''}`}
                  data-qadam={s.qadam}
                  data-holat={s.otkazildi ? 'otkazildi' : s.holat}
                  aria-current={s === joriy ? 'step' : undefined}
                >
                  <span className="yx-belgi">{s.holat === 'tayyor' ? <Check size={14} aria-hidden="true" /> : s.otkazildi ? '–' : i + 1}</span>
                  <span className="yx-matn">
                    <strong>{uiText(`yx.q.${s.qadam}`)}</strong>
                    <small data-izoh="">{stepCaption(s)}</small>
                  </span>
                  <span className="yx-tugmalar">{stepButton(s)}</span>
                </li>
              ))}
            </ol>
          </>
        )}
      </section>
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
    </div>
  );
}
