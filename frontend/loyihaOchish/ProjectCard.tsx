// The opened project's card: its name and the way back, the other actions (buttons in the classic
// view, a menu beside the road map), the opening messages, the figures, the montage settings, the
// folder and its source package, what is still missing, and the chapters.
import { Archive, ArrowLeft, Clapperboard, FileText, Images, Languages, ScanSearch, Upload, Wand2, type LucideIcon } from 'lucide-react';
import { useEffect, useState, type ReactElement } from 'react';
import { formatDuration, getProjectLength, type EditorWindow, type ProjectDoc } from '../project';
import { uiText } from '../matnlar';
import { ObyektSinovi } from '../olchov/ObyektSinovi';
import { PackageExportDialog } from '../paket/PackageExportDialog';
import { MontageSettings } from './MontageSettings';
import type { OpenedProject } from './ochish';
import { RoadMap, type StepOpener } from './RoadMap';
import { readStored, writeStored } from '../ui/xotira';
import { leftScriptReport, onLeftScriptReport } from '../ssenariy/yurish';

export const projectViewKey = 'zentovira:loyiha-korinish';
export type ProjectView = 'xarita' | 'klassik';

export function readProjectView(): ProjectView {
  return readStored(projectViewKey) === 'klassik' ? 'klassik' : 'xarita';
}

interface OtherAction {
  kalit: string;
  Ikonka: LucideIcon;
  matn: string;
  izoh?: string;
  ochiq: boolean;
  bos: () => void;
}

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
  /** Opens the automatic mode (the card's button and the road map's current step). */
  avtoOch?: () => void;
  /** Opens the assistant window beside the generation site (desktop only). */
  yordamchiOch?: () => void;
  /** Opens the language-copy window. */
  tillarOch?: () => void;
  /** Stores one edit of the project (its style or channel), laid onto the project as it is when written. */
  ozgartir: (f: (now: ProjectDoc) => ProjectDoc) => void;
  /** The simple interface mode always shows the road map. */
  oddiy: boolean;
}

export function ProjectCard(p: ProjectCardProps): ReactElement {
  const { loyiha: l, band, oynalar, montajOch, rasmlarOch, ssenariyOch, mediaQosh, orqaga, avtoOch } = p;
  const [paketla, setPaketla] = useState(false);
  const [sinov, setSinov] = useState(false);
  const [korinish, setKorinish] = useState<ProjectView>(readProjectView);
  const [menyu, setMenyu] = useState(false);
  const { media, loyiha } = l;
  const xarita = p.oddiy || korinish === 'xarita';
  const korinishTanla = (v: ProjectView) => {
    setKorinish(v);
    writeStored(projectViewKey, v);
  };

  const amallar: OtherAction[] = [
    { kalit: 'obyekt', Ikonka: ScanSearch, matn: uiText('obyekt.tugma'), izoh: uiText('obyekt.tugmaIzoh'), ochiq: true, bos: () => setSinov(true) },
    ...(avtoOch ? [{ kalit: 'avto', Ikonka: Wand2, matn: uiText('av.tugma'), izoh: uiText('av.tugmaIzoh'), ochiq: true, bos: avtoOch }] : []),
    ...(p.yordamchiOch ? [{ kalit: 'yordamchi', Ikonka: Images, matn: uiText('fy.tugma'), izoh: uiText('fy.tugmaIzoh'), ochiq: true, bos: p.yordamchiOch }] : []),
    { kalit: 'paket', Ikonka: Archive, matn: uiText('pk.tugma'), izoh: uiText('pk.tugmaIzoh'), ochiq: true, bos: () => setPaketla(true) },
    ...(p.tillarOch ? [{ kalit: 'tillar', Ikonka: Languages, matn: uiText('nx.tugma'), izoh: uiText('nx.tugmaIzoh'), ochiq: loyiha.sahnalar.length > 0, bos: p.tillarOch }] : []),
    { kalit: 'ssenariy', Ikonka: FileText, matn: uiText('loyiha.ssenariy'), izoh: uiText('loyiha.ssenariyIzoh'), ochiq: true, bos: ssenariyOch },
  ];
  const amalTugmasi = (a: OtherAction, sinf: string) => (
    <button
      key={a.kalit}
      type="button"
      className={sinf}
      role={sinf === 'menyu-band' ? 'menuitem' : undefined}
      data-amal={a.kalit}
      {...(a.kalit === 'avto' ? { 'data-avto-och': '' } : a.kalit === 'paket' ? { 'data-paketla': '' } : a.kalit === 'obyekt' ? { 'data-obyekt-sinovi-och': '' } : {})}
      disabled={band || !a.ochiq}
      title={a.izoh}
      onClick={() => {
        setMenyu(false);
        a.bos();
      }}
    >
      <a.Ikonka size={16} aria-hidden="true" />
      {a.matn}
    </button>
  );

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
          {xarita ? (
            <div className="boshqa-amallar">
              <button type="button" className="tugma" aria-haspopup="menu" aria-expanded={menyu} data-boshqa-amallar="" onClick={() => setMenyu(!menyu)}>
                {uiText('yx.boshqa')}
              </button>
              {menyu && (
                <div className="boshqa-menyu" role="menu" data-boshqa-menyu="">
                  {amallar.map((a) => amalTugmasi(a, 'menyu-band'))}
                </div>
              )}
            </div>
          ) : (
            amallar.map((a) => amalTugmasi(a, 'tugma'))
          )}
          <button type="button" className="tugma asosiy-tugma" data-montaj-och="" disabled={band} onClick={() => montajOch(null)}>
            <Clapperboard size={16} aria-hidden="true" />
            {uiText('loyiha.montaj')}
          </button>
        </div>
      </div>
      <LeftScriptReport papka={l.papka} />
      {l.xabarlar.map((x, i) => (
        <p key={i} className="loyiha-xabar" data-xabar="">
          {x}
        </p>
      ))}
      {!p.oddiy && (
        <div className="korinish-almashtir" role="group" aria-label={uiText('yx.korinish')} data-korinish={korinish}>
          {(['xarita', 'klassik'] as const).map((v) => (
            <button key={v} type="button" className={korinish === v ? 'tugma tanlangan' : 'tugma'} aria-pressed={korinish === v} data-korinish-tanla={v} onClick={() => korinishTanla(v)}>
              {uiText(v === 'xarita' ? 'yx.korinishXarita' : 'yx.korinishKlassik')}
            </button>
          ))}
        </div>
      )}
      {p.oddiy && <p className="izoh">{uiText('yx.oddiyIzoh')}</p>}
      {xarita && <RoadMap papka={l.papka} loyiha={loyiha} band={band} och={stepOpener} chiz={() => rasmlarOch('gemini')} {...(avtoOch !== undefined ? { avto: avtoOch } : {})} />}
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
      <MontageSettings loyiha={loyiha} band={band} ozgartir={p.ozgartir} />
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

/** What a script run of the folder reported after its screen closed (its failure, say), until a script screen of the folder takes it. */
function LeftScriptReport({ papka }: { papka: string }): ReactElement | null {
  const [r, setR] = useState(() => leftScriptReport(papka));
  useEffect(() => {
    setR(leftScriptReport(papka));
    return onLeftScriptReport((p) => p === papka && setR(leftScriptReport(papka)));
  }, [papka]);
  if (r === null) return null;
  return (
    <div className="loyiha-xabar ssenariy-qoldi" role="status" data-ssenariy-qoldi="">
      <strong>{uiText('ss.oddiy.qoldi')}</strong>
      {r.xabarlar.map((x, i) => (
        <p key={i}>{x}</p>
      ))}
      {r.xato !== null && <p className="xato">{r.xato}</p>}
    </div>
  );
}
