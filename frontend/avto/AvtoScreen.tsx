// The automatic mode's screen: the topic and length, the six steps with their states, the running
// step's progress and stop button, the review pause, the images step's count and hand-over, and the
// way on to the montage editor.
import { ArrowLeft, Plus } from 'lucide-react';
import { useEffect, useState, type ReactElement } from 'react';
import { errorText } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { formatDuration, getProjectLength, type ProjectDoc } from '../project';
import { savingProjectEdit } from '../rasmlar/loyihaTahrir';
import { RasmNavbatiDialog } from '../rasmlar/RasmNavbatiDialog';
import { useTirik } from '../ui/useTirik';
import { MontageLine, StepItem } from './AvtoQadamlar';
import { load, type Loaded } from './avtoIo';
import { avtoSteps } from './hujjat';
import { readSceneImageCount } from './qadamlar';
import { avtoTopicMax, useAvto } from './useAvto';
import './avto.css';
import { cutChars } from '../project/qiymat';

export interface AvtoScreenProps {
  papka: string;
  loyiha: ProjectDoc;
  /** Back to the project card, which reads the project again. */
  orqaga: () => void;
  montajOch: () => void;
  /** Opens the project's script screen (the review pause offers it). */
  ssenariyOch?: () => void;
  /**
   * The simple variant: the review pause only when the user asks for it, and the three montage steps
   * as one line with their details folded.
   */
  oddiy?: boolean;
  /** Leaves this project for a new one with another topic (the simple variant offers it). */
  yangiMavzu?: () => void;
}

export function AvtoScreen(p: AvtoScreenProps): ReactElement {
  const tirik = useTirik();
  const [l, setL] = useState<Loaded | null>(null);
  const [xato, setXato] = useState<string | null>(null);
  useEffect(() => {
    void load(p.papka, p.loyiha).then(
      (r) => tirik.current && setL(r),
      (e: unknown) => tirik.current && setXato(errorText(e)),
    );
  }, [p.papka]);

  return (
    <div className="karta avto" data-avto={p.papka}>
      <div className="bosh-loyihalar-bosh">
        <h2>{uiText(p.oddiy === true ? 'av.bosh' : 'av.sarlavha')}</h2>
        <div className="avto-bosh-tugmalar">
          {p.oddiy === true && p.yangiMavzu !== undefined && (
            <button type="button" className="tugma" data-avto-yangi-mavzu="" title={uiText('av.yangiMavzuIzoh')} onClick={p.yangiMavzu}>
              <Plus size={16} aria-hidden="true" />
              {uiText('av.yangiMavzu')}
            </button>
          )}
          <button type="button" className="tugma" data-avto-orqaga="" onClick={p.orqaga}>
            <ArrowLeft size={16} aria-hidden="true" />
            {uiText('usta.qaytish')}
          </button>
        </div>
      </div>
      <p className="izoh">{p.loyiha.nom}</p>
      {p.oddiy === true && <p className="izoh">{uiText('av.boshIzoh')}</p>}
      {xato !== null && (
        <p className="xato" role="alert">
          {xato}
        </p>
      )}
      {l !== null && <AvtoBody {...p} l={l} />}
    </div>
  );
}

function AvtoBody(p: AvtoScreenProps & { l: Loaded }): ReactElement {
  const a = useAvto(p, p.l);
  const { s, ish, setIsh, loyiha, loyihaRef, setLoyiha, setSanoq, setChizishJarayon, chizish, setChizish, ishXato, setIshXato, skriptBand, yangiroq, runner, tinch, mavzuMaydon, mavzuUzatildi, next, skriptTayyor, ishlayapti, qolgani } = a;

  return (
    <>
      {yangiroq && (
        <p className="ogoh" role="alert" data-avto-yangiroq="">
          {uiText('av.yangiroq')}
        </p>
      )}
      {s.yozishXato !== null && (
        <p className="xato" role="alert" data-avto-yozish-xato="">
          {s.yozishXato}
        </p>
      )}
      {ishXato !== null && (
        <p className="xato" role="alert">
          {ishXato}
        </p>
      )}
      <div className="avto-mavzu">
        <label>
          <span>{uiText('av.mavzu')}</span>
          <textarea
            data-avto-mavzu=""
            ref={mavzuMaydon}
            value={ish.mavzu}
            maxLength={avtoTopicMax}
            rows={2}
            disabled={skriptTayyor || (ishlayapti && !mavzuUzatildi) || skriptBand || yangiroq}
            onChange={(e) => setIsh({ ...ish, mavzu: cutChars(e.target.value, avtoTopicMax) })}
            onKeyDown={tinch.onKeyDown}
          />
        </label>
        <label>
          <span>{uiText('av.davomiylik')}</span>
          <input
            type="number"
            min={1}
            max={20}
            data-avto-daqiqa=""
            value={ish.sozlama.davomiylik}
            disabled={skriptTayyor || ishlayapti || skriptBand || yangiroq}
            onChange={(e) => {
              const n = Math.round(Number(e.target.value));
              if (Number.isFinite(n)) setIsh({ ...ish, sozlama: { ...ish.sozlama, davomiylik: Math.min(20, Math.max(1, n)) } });
            }}
          />
        </label>
        <p className="izoh">{uiText('av.mavzuIzoh')}</p>
        {skriptBand && !skriptTayyor && (
          <p className="ogoh" data-avto-mavzu-band="">
            {uiText('av.mavzuBand')}
          </p>
        )}
      </div>
      <h3>{uiText('av.qadamlar')}</h3>
      {p.oddiy === true && (
        <label className="avto-belgi">
          <input
            type="checkbox"
            data-avto-korish-belgi=""
            checked={s.hujjat.korishBelgi}
            disabled={yangiroq || skriptTayyor || ishlayapti}
            onChange={(e) => void runner.change({ korishBelgi: e.target.checked })}
          />
          <span>{uiText('av.korishBelgi')}</span>
        </label>
      )}
      <ol className="avto-qadamlar">
        {(p.oddiy === true ? avtoSteps.slice(0, 3) : avtoSteps).map((q, i) => (
          <StepItem key={q} a={a} q={q} raqam={i + 1} />
        ))}
        {p.oddiy === true && <MontageLine a={a} />}
      </ol>
      {next === null && (
        <div className="avto-tayyor" data-avto-tayyor="">
          <h3>{uiText('av.t.sarlavha')}</h3>
          <p>{uiText('av.t.xulosa', { uzunlik: formatDuration(getProjectLength(loyiha)), sahna: loyiha.sahnalar.length })}</p>
          <p className="izoh">{uiText('av.t.izoh')}</p>
        </div>
      )}
      {qolgani && !ishlayapti && (
        <button type="button" className="tugma asosiy-tugma" data-avto-montaj="" onClick={p.montajOch}>
          {uiText('av.t.montaj')}
        </button>
      )}
      {chizish && (
        <RasmNavbatiDialog
          papka={p.papka}
          loyiha={loyiha}
          tahrir={savingProjectEdit(p.papka, loyihaRef, setLoyiha, setIshXato)}
          yangila={() => void readSceneImageCount(p.papka, loyihaRef.current).then(setSanoq, () => {})}
          yop={() => setChizish(false)}
          jarayon={setChizishJarayon}
        />
      )}
    </>
  );
}

