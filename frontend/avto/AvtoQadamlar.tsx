// The automatic mode's step rows: each step's number, state, note and body (the running work, the
// start and go-on actions, the images, voice and model cards), and the simple variant's montage line.
import { Check, Play, Square } from 'lucide-react';
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';
import { formatDuration } from '../project';
import { FlowRoutePanel } from '../rasmlar/FlowRoutePanel';
import { serviceNames } from '../ovoz/sintez';
import type { AvtoStep } from './hujjat';
import { OvozKarta } from './OvozKarta';
import { CharacterReferenceOffer } from '../ssenariy/QahramonTaklifi';
import { TurnButton } from '../ui/TurnButton';
import { drawEstimate, missingList } from './qadamlar';
import type { AvtoState } from './useAvto';
import type { RunnerState } from './yurgizuvchi';

const stateText = (s: RunnerState, q: AvtoStep) => (s.ishlayapti === q ? uiText('av.h.ishlamoqda') : uiText(`av.h.${s.hujjat.qadamlar[q].holat}`));

/** The script step's start: what it still needs and the start button. */
function ScriptStart({ a }: { a: AvtoState }): ReactElement {
  const { l, s, ish, xizmat, yangiroq, tinch, boshla } = a;
  const before = s.hujjat.qadamlar.skript.vaqt !== null;
  return (
    <div className="avto-amallar">
      {l.shablon === null && <p className="ogoh">{uiText('av.shablonYoq')}</p>}
      {xizmat === null && <p className="ogoh">{uiText('av.aiKerak')}</p>}
      {ish.mavzu.trim() === '' && <p className="ogoh">{uiText('av.mavzuKerak')}</p>}
      <TurnButton
        className="tugma asosiy-tugma"
        data-avto-boshla=""
        disabled={yangiroq || l.shablon === null || xizmat === null || ish.mavzu.trim() === ''}
        onMouseDown={tinch.onMouseDown}
        onClick={() => tinch.keyin(boshla)}
      >
        <Play size={16} aria-hidden="true" />
        {uiText(before ? 'av.davom' : 'av.boshla')}
      </TurnButton>
    </div>
  );
}

/** The images step: the count, the way the pictures are made and the go-on button. */
function ImagesCard({ a }: { a: AvtoState }): ReactElement {
  const { p, l, s, yangiroq, runner, sanoq, loyiha, kutish, setIshXato, setChizish, chizishJarayon } = a;
  return (
    <div className="avto-rasm" data-avto-rasm="">
      {sanoq !== null && sanoq.jami === 0 && <p data-avto-sahnayoq="">{uiText('av.r.sahnaYoq')}</p>}
      {sanoq !== null && sanoq.jami > 0 && (
        <>
          <p data-avto-hisob="">{uiText('av.r.hisob', { bor: sanoq.bor, jami: sanoq.jami })}</p>
          <progress max={Math.max(1, sanoq.jami)} value={sanoq.bor} />
          {sanoq.yoq.length > 0 && <p className="izoh">{uiText('av.r.yoq', { royxat: missingList(sanoq.yoq) })}</p>}
          {sanoq.videosiz > 0 && <p className="izoh">{uiText('av.r.videosiz', { soni: sanoq.videosiz })}</p>}
        </>
      )}
      <div className="avto-usullar" role="radiogroup">
        {(['tizmor', 'dastur'] as const).map((u) => (
          <button
            key={u}
            type="button"
            role="radio"
            aria-checked={s.hujjat.rasmUsul === u}
            className={s.hujjat.rasmUsul === u ? 'tugma tanlangan' : 'tugma'}
            data-rasm-usul={u}
            disabled={yangiroq}
            onClick={() => void runner.change({ rasmUsul: u })}
          >
            {uiText(`av.r.usul.${u}`)}
          </button>
        ))}
      </div>
      {s.hujjat.rasmUsul === 'tizmor' ? (
        <>
          <FlowRoutePanel papka={p.papka} loyihaNomi={loyiha.nom} xato={setIshXato} />
          <CharacterReferenceOffer papka={p.papka} loyiha={loyiha} />
        </>
      ) : (
        <div className="avto-dastur">
          {sanoq !== null && l.sozlama !== null && (
            <p className="izoh" data-avto-narx="">
              {uiText('av.r.narx', drawEstimate(sanoq.yoq, sanoq.promptlar ?? null, l.sozlama.rasmModel, l.sozlama.rasmOlcham))}
            </p>
          )}
          {chizishJarayon !== null && <p data-avto-chizilmoqda="">{uiText('av.r.chizilmoqda', chizishJarayon)}</p>}
          <button type="button" className="tugma" data-avto-chiz="" onClick={() => setChizish(true)}>
            {uiText('av.r.chizishgaTayyorla')}
          </button>
        </div>
      )}
      <button type="button" className="tugma" data-avto-borbilan="" disabled={s.ishlayapti !== 'rasmlar' || sanoq?.jami === 0} title={uiText('av.r.borBilanIzoh')} onClick={() => kutish.continueWithExisting()}>
        {uiText('av.r.borBilan')}
      </button>
    </div>
  );
}

function VoiceCard({ a }: { a: AvtoState }): ReactElement {
  const { p, l, ish, loyiha, ovozAmal, setIshXato } = a;
  return (
    <OvozKarta
      papka={p.papka}
      skript={loyiha.skript}
      kanal={l.kanal}
      kalitlar={l.kalitlar}
      ishTili={ish.sozlama.til}
      amal={ovozAmal}
      xato={setIshXato}
    />
  );
}

/** The assembly's question whether to fetch the recogniser's model. */
function ModelCard({ a }: { a: AvtoState }): ReactElement | null {
  const { modelMb, modelTanlov } = a;
  if (modelMb === null) return null;
  return (
    <div className="avto-panel" data-avto-model="">
      <p>{uiText('av.y.whisperKerak', { mb: modelMb })}</p>
      <div className="usullar-qator">
        <button type="button" className="tugma asosiy-tugma" data-avto-model-yukla="" onClick={() => modelTanlov.give('yukla')}>
          {uiText('av.y.yukla', { mb: modelMb })}
        </button>
        <button type="button" className="tugma" data-avto-whispersiz="" onClick={() => modelTanlov.give('whispersiz')}>
          {uiText('av.y.whispersiz')}
        </button>
      </div>
    </div>
  );
}

const skipNote: Partial<Record<AvtoStep, string>> = { aqlli: 'av.a.otkazildi', musiqa: 'av.m.otkazildi' };

function SkipButton({ a, q }: { a: AvtoState; q: AvtoStep }): ReactElement | null {
  const { yangiroq, runner } = a;
  if (skipNote[q] === undefined) return null;
  return (
    <button type="button" className="tugma" data-avto-otkaz={q} disabled={yangiroq} onClick={() => void runner.skip(q, uiText(skipNote[q]!))}>
      {uiText('av.a.otkaz')}
    </button>
  );
}

/** A step's body: the running work with its stop button, or the start and go-on actions of the next step. */
function StepBody({ a, q }: { a: AvtoState; q: AvtoStep }): ReactElement | null {
  const { s, yangiroq, runner, ovozAmal, zaxiraTaklif, soniya, nextStep, ishlayapti, aqlliXizmatsiz } = a;
  const h = s.hujjat.qadamlar[q];
  if (s.ishlayapti === q)
    return (
      <div className="avto-ish">
        {s.jarayon !== '' && <p data-avto-jarayon="">{s.jarayon}</p>}
        <span className="izoh">{formatDuration(soniya * 1000)}</span>
        {q === 'rasmlar' && <ImagesCard a={a} />}
        {q === 'ovoz' && <VoiceCard a={a} />}
        {q === 'yigish' && <ModelCard a={a} />}
        <TurnButton className="tugma" data-avto-toxtat="" onClick={() => runner.stop()}>
          <Square size={14} aria-hidden="true" />
          {uiText('aqlli.toxtat')}
        </TurnButton>
      </div>
    );
  if (q !== nextStep || ishlayapti) return null;
  if (q === 'skript') return <ScriptStart a={a} />;
  if (h.holat === 'xato' || h.vaqt !== null)
    return (
      <div className="avto-amallar">
        {q === 'rasmlar' && <ImagesCard a={a} />}
        <div className="usullar-qator">
          {!(q === 'aqlli' && aqlliXizmatsiz) && (
            <TurnButton className="tugma asosiy-tugma" data-avto-davom="" disabled={yangiroq} onClick={() => void runner.start()}>
              <Play size={16} aria-hidden="true" />
              {uiText('av.davom')}
            </TurnButton>
          )}
          {q === 'ovoz' && h.holat === 'xato' && zaxiraTaklif !== null && (
            <TurnButton
              className="tugma"
              data-avto-zaxira=""
              disabled={yangiroq}
              onClick={() => {
                ovozAmal.giveNext({ tur: 'api', zaxira: true });
                void runner.start();
              }}
            >
              {uiText('av.o.zaxiraBilan', { xizmat: serviceNames[zaxiraTaklif] })}
            </TurnButton>
          )}
          {h.holat === 'xato' && <SkipButton a={a} q={q} />}
        </div>
      </div>
    );
  return null;
}

/** One step's row: number or tick, name, state, note and body. */
export function StepItem({ a, q, raqam }: { a: AvtoState; q: AvtoStep; raqam: number }): ReactElement {
  const { p, s, yangiroq, runner, next, nextStep } = a;
  const h = s.hujjat.qadamlar[q];
  return (
    <li
      className={`avto-qadam avto-${s.ishlayapti === q ? 'ishlamoqda' : h.holat}${q === nextStep ? ' joriy' : ''}`}
      data-avto-qadam={q}
      data-holat={s.ishlayapti === q ? 'ishlamoqda' : h.holat}
    >
      <span className="yx-belgi">{h.holat === 'tayyor' ? <Check size={14} aria-hidden="true" /> : raqam}</span>
      <div className="avto-qadam-matn">
        <strong>{uiText(`av.q.${q}`)}</strong>
        <small data-avto-holat="">{stateText(s, q)}</small>
        {h.izoh !== '' && s.ishlayapti !== q && (
          <p className={h.holat === 'xato' ? 'xato' : 'izoh'} data-avto-izoh="">
            {h.izoh}
          </p>
        )}
        <StepBody a={a} q={q} />
        {q === 'skript' && next === 'korish' && (
          <div className="avto-korish" data-avto-korish="">
            <strong>{uiText('av.korishSarlavha')}</strong>
            <p>{uiText('av.korishIzoh')}</p>
            {p.ssenariyOch !== undefined && (
              <button type="button" className="tugma" data-avto-ssenariy="" onClick={p.ssenariyOch}>
                {uiText('av.ssenariydaKor')}
              </button>
            )}
            <button type="button" className="tugma asosiy-tugma" data-avto-korildi="" disabled={yangiroq} onClick={() => void runner.finishReview()}>
              {uiText('av.davom')}
            </button>
          </div>
        )}
      </div>
    </li>
  );
}

/** Assembly, smart montage and music as one line of the simple variant. */
export function MontageLine({ a }: { a: AvtoState }): ReactElement {
  const { s, nextStep } = a;
  const qismlar = ['yigish', 'aqlli', 'musiqa'] as const;
  const bor = qismlar.filter((q) => s.hujjat.qadamlar[q].holat === 'tayyor').length;
  const xatoli = qismlar.find((q) => s.hujjat.qadamlar[q].holat === 'xato');
  const ish = s.ishlayapti !== null && (qismlar as readonly AvtoStep[]).includes(s.ishlayapti);
  const holat = ish ? 'ishlamoqda' : xatoli !== undefined ? 'xato' : bor === qismlar.length ? 'tayyor' : bor > 0 ? 'qisman' : 'kutmoqda';
  const matn =
    holat === 'ishlamoqda' || holat === 'xato' || holat === 'tayyor' || holat === 'kutmoqda'
      ? uiText(`av.h.${holat}`)
      : uiText('av.montajQism', { bor, jami: qismlar.length });
  const ochiq = ish || xatoli !== undefined || (nextStep !== null && (qismlar as readonly AvtoStep[]).includes(nextStep));
  return (
    <li className={`avto-qadam avto-${holat}${ochiq ? ' joriy' : ''}`} data-avto-qadam="montaj" data-holat={holat}>
      <span className="yx-belgi">{holat === 'tayyor' ? <Check size={14} aria-hidden="true" /> : 4}</span>
      <div className="avto-qadam-matn">
        <strong>{uiText('av.q.montaj')}</strong>
        <small data-avto-holat="">{matn}</small>
        {xatoli !== undefined && !ish && (
          <p className="xato" data-avto-izoh="">
            {s.hujjat.qadamlar[xatoli].izoh}
          </p>
        )}
        <details className="avto-batafsil" open={ochiq}>
          <summary>{uiText('av.batafsil')}</summary>
          <ol className="avto-qadamlar">{qismlar.map((q, i) => <StepItem key={q} a={a} q={q} raqam={i + 4} />)}</ol>
        </details>
      </div>
    </li>
  );
}
