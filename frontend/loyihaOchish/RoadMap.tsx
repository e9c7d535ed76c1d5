// The road map of an open project: the compact step line with its one continue button, the note on
// the current step, and one card per road step with its state, caption, explanation and the button
// that opens the step's screen.
import { Check, Clapperboard, Download, FileText, Images, Info, Mic, MonitorPlay, Sparkles, type LucideIcon } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import { autoPipelineSteps, computeStepStates, getFirstOpenStep, summarizeRoad, type ProjectDoc, type ProjectStatus, type RoadStep, type StepState, type SummaryStepState } from '../project';
import { uiText } from '../matnlar';
import { roadStepActions, roadStepCaption, useAiAvailable, useProjectStatus, type RoadStepAction } from './yolXaritasi';

const stepIcons: Readonly<Record<RoadStep, LucideIcon>> = {
  ssenariy: FileText,
  rasmlar: Images,
  ovoz: Mic,
  yigish: Clapperboard,
  bezash: Sparkles,
  eksport: Download,
  youtube: MonitorPlay,
};

/** Opens what a step's action names; null when this window has nothing for it. */
export type StepOpener = (amal: RoadStepAction) => (() => void) | null;

export interface WizardProgressProps {
  holat: ProjectStatus;
  band: boolean;
  och: StepOpener;
  /** The road step whose screen is the one showing this line. */
  shuYerda?: RoadStep | null;
  /** Why a step's window cannot be opened now (its continue button is off and says so), else null. */
  ochilmas?: (amal: RoadStepAction) => string | null;
}

function summaryClass(s: SummaryStepState, joriy: SummaryStepState | null): string {
  if (s === joriy) return 'yc-q joriy';
  if (s.holat === 'tayyor') return 'yc-q tayyor';
  return s.otkazildi ? 'yc-q otkazildi' : `yc-q ${s.holat}`;
}

/** The six-step line with the number of the current step and its one continue button. */
export function WizardProgress({ holat, band, och, shuYerda = null, ochilmas }: WizardProgressProps): ReactElement {
  const yol = summarizeRoad(computeStepStates(holat));
  const joriy = yol.joriy;
  const ochish = joriy === null || joriy.asl === shuYerda ? null : och(roadStepActions[joriy.asl]);
  const sabab = joriy === null || ochilmas === undefined ? null : ochilmas(roadStepActions[joriy.asl]);
  return (
    <div className="yc" data-qadam-chizigi="">
      <ol className="yc-qadamlar">
        {yol.qadamlar.map((s, i) => (
          <li key={s.qadam} className={summaryClass(s, joriy)} data-yc={s.qadam} aria-current={s === joriy ? 'step' : undefined}>
            <span className="yc-belgi">{s.holat === 'tayyor' ? '✓' : s.otkazildi ? '–' : i + 1}</span>
            {uiText(`usta.q.${s.qadam}`)}
          </li>
        ))}
      </ol>
      <div className="yc-pastki">
        <span className="yc-joriy" data-yc-joriy="">
          {uiText('usta.son', { raqam: yol.raqam, jami: yol.jami })} · {joriy === null ? uiText('yx.tayyor') : uiText(`usta.q.${joriy.qadam}`)}
        </span>
        {joriy !== null &&
          (ochish !== null ? (
            <button type="button" className="tugma asosiy-tugma" data-yc-davom="" disabled={band || sabab !== null} title={sabab ?? undefined} onClick={ochish}>
              {uiText(band ? 'usta.band' : 'usta.davom')}
            </button>
          ) : joriy.asl === shuYerda ? (
            <span className="izoh">{uiText('usta.shuYerda')}</span>
          ) : null)}
      </div>
    </div>
  );
}

/** The step line of a project shown on another screen (the script screen, the montage editor). */
export function ProjectStepLine(p: {
  papka: string;
  loyiha: ProjectDoc;
  band?: boolean;
  och: StepOpener;
  shuYerda?: RoadStep | null;
  ochilmas?: (amal: RoadStepAction) => string | null;
}): ReactElement | null {
  const holat = useProjectStatus(p.papka, p.loyiha);
  if (holat === null) return null;
  return <WizardProgress holat={holat} band={p.band ?? false} och={p.och} shuYerda={p.shuYerda ?? null} {...(p.ochilmas ? { ochilmas: p.ochilmas } : {})} />;
}

export interface RoadMapProps {
  papka: string;
  loyiha: ProjectDoc;
  band: boolean;
  och: StepOpener;
  /** Opens the images screen on in-app drawing. */
  chiz?: () => void;
  /** Opens the automatic mode; without it no step offers it. */
  avto?: () => void;
  /** Changing it reads the status again at once. */
  yangilash?: unknown;
}

export function RoadMap({ papka, loyiha, band, och, chiz, avto, yangilash }: RoadMapProps): ReactElement {
  const holat = useProjectStatus(papka, loyiha, yangilash);
  const aiBor = useAiAvailable();
  const [izohlar, setIzohlar] = useState<ReadonlySet<RoadStep>>(new Set());
  if (holat === null) {
    return (
      <section className="yx" data-yol="">
        <p className="izoh">{uiText('yx.hisoblanmoqda')}</p>
      </section>
    );
  }
  const qadamlar = computeStepStates(holat);
  const joriy = getFirstOpenStep(qadamlar);
  const avtoQadam = avto !== undefined && joriy !== null && autoPipelineSteps.includes(joriy.qadam);
  const izohAlmashtir = (q: RoadStep) =>
    setIzohlar((eski) => {
      const yangi = new Set(eski);
      if (!yangi.delete(q)) yangi.add(q);
      return yangi;
    });

  return (
    <section className="yx" data-yol="">
      <WizardProgress holat={holat} band={band} och={och} />
      <p className="izoh" data-yol-izoh="">
        {joriy === null ? uiText('yx.tayyorIzoh') : uiText(`yx.i.${joriy.qadam}`)}
      </p>
      {avtoQadam && !aiBor && (
        <p className="xabar ogoh" data-yol-ai-yoq="">
          {uiText('yx.aiYoq')}
        </p>
      )}
      <ol className="yx-qadamlar">
        {qadamlar.map((s, i) => (
          <StepCard
            key={s.qadam}
            s={s}
            raqam={i + 1}
            joriy={s === joriy}
            band={band}
            izohOchiq={izohlar.has(s.qadam)}
            izohAlmashtir={() => izohAlmashtir(s.qadam)}
            ochish={och(roadStepActions[s.qadam])}
            chiz={s.qadam === 'rasmlar' && s.holat !== 'tayyor' ? (chiz ?? null) : null}
            avto={avtoQadam && aiBor && s === joriy ? (avto ?? null) : null}
          />
        ))}
      </ol>
    </section>
  );
}

interface StepCardProps {
  s: StepState;
  raqam: number;
  joriy: boolean;
  band: boolean;
  izohOchiq: boolean;
  izohAlmashtir: () => void;
  ochish: (() => void) | null;
  chiz: (() => void) | null;
  avto: (() => void) | null;
}

function StepCard({ s, raqam, joriy, band, izohOchiq, izohAlmashtir, ochish, chiz, avto }: StepCardProps): ReactElement {
  const Ikonka = stepIcons[s.qadam];
  return (
    <li
      className={`karta yx-qadam yx-${s.holat}${joriy ? ' joriy' : ''}`}
      data-qadam={s.qadam}
      data-holat={s.otkazildi ? 'otkazildi' : s.holat}
      aria-current={joriy ? 'step' : undefined}
    >
      <span className="yx-belgi">{s.holat === 'tayyor' ? <Check size={14} aria-hidden="true" /> : s.otkazildi ? '–' : raqam}</span>
      <span className="yx-ikonka">
        <Ikonka aria-hidden="true" />
      </span>
      <span className="yx-matn">
        <strong>{uiText(`yx.q.${s.qadam}`)}</strong>
        <small data-izoh="">{roadStepCaption(s)}</small>
      </span>
      <span className="yx-tugmalar">
        <button type="button" className="ik-tugma" aria-expanded={izohOchiq} aria-label={uiText('yx.izohTugma')} title={uiText('yx.izohTugma')} data-qadam-izoh={s.qadam} onClick={izohAlmashtir}>
          <Info size={16} aria-hidden="true" />
        </button>
        {avto !== null && (
          <button type="button" className="tugma asosiy-tugma" data-qadam-avto={s.qadam} disabled={band} onClick={avto}>
            {uiText('yx.avto')}
          </button>
        )}
        {chiz !== null && (
          <button type="button" className="tugma" title={uiText('yx.chizIzoh')} data-qadam-chiz="" disabled={band} onClick={chiz}>
            {uiText('yx.chiz')}
          </button>
        )}
        {ochish !== null && (
          <button type="button" className={joriy ? 'tugma asosiy-tugma' : 'tugma'} data-qadam-och={s.qadam} disabled={band} onClick={ochish}>
            {uiText('yx.ochish')}
          </button>
        )}
      </span>
      {izohOchiq && <p className="yx-izoh izoh">{uiText(`yx.i.${s.qadam}`)}</p>}
    </li>
  );
}
