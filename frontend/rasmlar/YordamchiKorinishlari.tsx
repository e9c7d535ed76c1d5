// The assistant window's views: the top bar with counts and options, the one-at-a-time step, the batch
// groups for the site's agent, and the queue's rows; each draws what the assistant's hook holds.
import { CheckCircle2, Circle, Play, RotateCcw } from 'lucide-react';
import type { ReactElement } from 'react';
import { errorText, invokeFlowOch, toMediaUrl } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { getBaseName } from '../project';
import { chooseScene, doubtfulBelow, type MatchNote } from './flowMoslash';
import { batchSteps, referenceLabel } from './namunalar';
import { SampleList } from './SampleList';
import { buildBatchRequest, pendingPhase } from './yordamchi';
import type { Assistant, ProposalView } from './useYordamchi';

const noteText = (n: MatchNote) => (n.kalit === 'fy.mAiXato' ? uiText(n.kalit, { xato: n.xato }) : n.kalit === 'fy.mUmumiyNom' ? uiText(n.kalit, { soni: n.soni }) : uiText(n.kalit));

/** The title with the pin, the counts, the actions and options, and the messages. */
export function AssistantTop({ a }: { a: Assistant }): ReactElement {
  const { papka, mode, setMode, state, folder, thumbs, setThumbs, pinned, setPinned, message, setMessage, save, refresh, c } = a;
  return (
    <>
      <header className="fy-bosh">
        <div>
          <h1>{uiText('fy.sarlavha')}</h1>
          <small title={papka}>{getBaseName(papka)}</small>
        </div>
        <label className="fy-ustida" title={uiText('fy.ustidaIzoh')}>
          <input type="checkbox" checked={pinned} onChange={(e) => setPinned(e.target.checked)} data-ustida="" />📌
        </label>
      </header>
      {c && (
        <>
          <span className="izoh" data-hisob="">
            {uiText('fy.hisob', { bor: c.tayyor, jami: c.jami })}
            {state?.video && c.videoJami > 0 && <> · {uiText('fy.videoHisob', { bor: c.videoTayyor, jami: c.videoJami })}</>}
            {c.otkazildi > 0 && <> · {uiText('fy.otkazilganlar', { soni: c.otkazildi })}</>}
          </span>
          <progress className="fy-chiziq" max={Math.max(1, c.jami)} value={c.tayyor} />
    
    </>
    )}
    <div className="fy-amallar">
      <button type="button" className="tugma" onClick={() => void invokeFlowOch().catch((e: unknown) => setMessage(errorText(e)))}>
        {uiText('fy.flowOch')}
      </button>
      <button type="button" className="tugma" onClick={() => void refresh()}>
        {uiText('fy.yangila')}
      </button>
      <button type="button" className="tugma" data-rejim={mode} onClick={() => setMode(mode === 'toplam' ? 'bittalab' : 'toplam')}>
        {uiText(mode === 'toplam' ? 'fy.bittalabga' : 'fy.toplamga')}
      </button>
    </div>
    <div className="fy-tanlov">
      <label>
        <input type="checkbox" checked={thumbs} onChange={(e) => setThumbs(e.target.checked)} /> {uiText('fy.prevyular')}
      </label>
      {state && (
        <label title={uiText('fy.videoTanlovIzoh')}>
          <input type="checkbox" checked={state.video} onChange={(e) => {
            const video = e.target.checked;
            void save((now) => ({ ...now, video }));
          }} /> {uiText('fy.videoTanlov')}
        </label>
      )}
    </div>
    {message !== null && (
      <p className="fy-xabar" role="status" data-xabar="">
        {message}
      </p>
    )}
    {folder?.promptlarYoq && <p className="fy-papkasiz">{uiText('fy.promptlarYoq')}</p>}
    {folder && folder.xatolar.length > 0 && (
      <p className="xabar xato" role="alert">
        {folder.xatolar.join(' · ')}
      </p>
    )}
    </>
  );
}

/** One prompt at a time: samples, pause, picking files, the current step and the reminder. */
export function OneByOneStep({ a }: { a: Assistant }): ReactElement | null {
  const { mode, state, folder, remind, step, save, pickMany, skip, copy, markSample, samplesShown } = a;
  if (!(state && folder && mode === 'bittalab')) return null;
  return (
    <section className="fy-qadam">
      {samplesShown && <SampleList namunalar={folder.namunalar} holat={state} belgila={markSample} nusxala={copy} />}
      <p className="fy-maslahat">{uiText(state.pauza ? 'fy.pauzada' : 'fy.bittalabIzoh')}</p>
      {!state.pauza && (
        <p className="izoh" role="status" data-kuzatilmoqda="">
          {uiText('fy.kuzatilmoqda')}
        </p>
      )}
      {state.video && <p className="fy-maslahat">{uiText('fy.videoIzoh')}</p>}
      <div className="fy-amallar">
        <button type="button" className="tugma" data-pauza="" onClick={() => {
            const pauza = !state.pauza;
            void save((now) => ({ ...now, pauza }));
          }}>
          {uiText(state.pauza ? 'fy.davom' : 'fy.pauza')}
        </button>
        <button type="button" className="tugma" data-fy-tanla="" title={uiText('fy.tanlaIzoh')} onClick={() => void pickMany()}>
          {uiText('fy.yuklamalar')}
        </button>
      </div>
      {step ? (
        <div className="fy-joriy karta" data-joriy={step.item.id}>
          <div className="fy-joriy-bosh">
            <strong>
              {step.item.id} · {uiText(step.faza === 'video' ? 'fy.fazaVideo' : 'fy.fazaRasm')}
            </strong>
            <button type="button" className="tugma" onClick={() => void skip(step.item.id)}>
              {uiText('fy.otkaz')}
            </button>
          </div>
          {step.item.ref.length > 0 && <span className="izoh">{uiText('fy.ref', { nomlar: step.item.ref.join(', ') })}</span>}
          <pre className="fy-prompt">{step.faza === 'video' ? step.item.videoPrompt : step.item.prompt}</pre>
          <button
            type="button"
            className="tugma asosiy-tugma"
            data-nusxala=""
            onClick={() => copy((step.faza === 'video' ? step.item.videoPrompt : step.item.prompt).trim(), uiText(step.faza === 'video' ? 'fy.nusxalandiVideo' : 'fy.nusxalandi', { id: step.item.id }))}
          >
            {uiText('fy.nusxala')}
          </button>
          <p className="fy-maslahat" data-joriy-maslahat="">{uiText(state.pauza ? 'fy.nusxaKutadi' : 'fy.maslahat')}</p>
        </div>
      ) : (
        <p className="izoh">{uiText('fy.bosh')}</p>
      )}
      {remind && !state.pauza && (
        <p className="xabar ogoh" role="status" data-eslatma="">
          {uiText('fy.kelmayapti')}
        </p>
      )}
      <p className="fy-maslahat">{uiText('fy.tashlashIzoh')}</p>
    </section>
  );
}

/** Batch requests for the agent: the steps, the samples and one card per group. */
export function BatchGroups({ a }: { a: Assistant }): ReactElement | null {
  const { mode, state, folder, busy, proposal, setProposal, pickForGroup, acceptProposal, copy, markSample, groups, waitingOf, firstOpen, activeStep, samplesShown } = a;
  if (!(state && folder && mode === 'toplam')) return null;
  return (
    <section className="fy-toplam">
      <h3>{uiText('fy.toplamSarlavha')}</h3>
      <ol className="fy-qadamlar" data-fy-qadamlar="">
        {batchSteps.map((q, i) => (
          <li key={q} className={q === activeStep ? 'faol' : batchSteps.indexOf(activeStep ?? 'qahramonlar') > i ? 'tayyor' : undefined} data-fy-qadam={q} aria-current={q === activeStep ? 'step' : undefined}>
            <span>{i + 1}</span>
            <span>{uiText(`fy.q${i + 1}`)}</span>
          </li>
        ))}
      </ol>
      {samplesShown && <SampleList namunalar={folder.namunalar} holat={state} belgila={markSample} nusxala={copy} yigiq={activeStep !== 'qahramonlar'} />}
      {activeStep === 'ovoz' && (
        <p className="xabar" role="status" data-fy-ovoz="">
          {uiText('fy.ovozQadam')}
        </p>
      )}
      <p className="fy-maslahat">{uiText('fy.toplamIzoh')}</p>
      <div className="fy-toplamlar">
        {groups.map((g) => {
          const waiting = waitingOf(g);
          const refs = g.ref.map((r) => referenceLabel(r, folder.namunalar));
          return (
            <details key={g.kalit} className={waiting.length === 0 ? 'fy-toplam-karta tayyor' : 'fy-toplam-karta'} data-toplam={g.kalit} open={g.kalit === firstOpen}>
              <summary>
                <strong>
                  {refs.length > 0 ? refs.join(' + ') : uiText('fy.qahramonsiz')}
                  {g.qism > 1 || g.kalit.includes('#') ? ` · ${g.qism}` : ''}
                </strong>
                <span className="izoh">{uiText('fy.toplamTayyor', { tayyor: g.items.length - waiting.length, jami: g.items.length })}</span>
              </summary>
              <span className="fy-toplam-idlar">{g.items.map((i) => i.id).join(', ')}</span>
              {waiting.length > 0 && (
                <>
                  <div className="fy-toplam-yol">
                    <p>{g.ref.length > 0 ? uiText('fy.toplamQ1Ref', { nomlar: g.ref.join(', ') }) : uiText('fy.toplamQ1')}</p>
                    <p>{uiText('fy.toplamQ2')}</p>
                    <p>{uiText('fy.toplamQ3')}</p>
                  </div>
                  <div className="fy-toplam-qadamlar">
                    <button type="button" className="tugma" data-agent-nusxa="" onClick={() => copy(buildBatchRequest(waiting, g.ref), uiText('fy.agentNusxalandi'))}>
                      {uiText('fy.agentNusxala', { soni: waiting.length })}
                    </button>
                    <button type="button" className="tugma asosiy-tugma" data-fy-tanla="" disabled={busy !== null} title={uiText('fy.tanlaIzoh')} onClick={() => void pickForGroup(g.kalit, waiting, g.ref)}>
                      {uiText('fy.yuklamalar')}
                    </button>
                  </div>
                </>
              )}
            </details>
          );
        })}
      </div>
      {busy !== null && (
        <p className="fy-maslahat" role="status" data-fy-band="">
          {busy}
        </p>
      )}
      {proposal !== null && <ProposalList p={proposal} ozgar={setProposal} qabul={() => void acceptProposal(proposal)} />}
      <p className="fy-maslahat">{uiText('fy.toplamMaslahat')}</p>
      <p className="fy-maslahat">{uiText('fy.tashlashIzoh')}</p>
    </section>
  );
}

/** The queue's rows with their phase, ↺ for a done scene and ▶ for a waiting one. */
export function QueueRows({ a }: { a: Assistant }): ReactElement | null {
  const { state, folder, setPicked, hover, present, step, redo } = a;
  if (!(state && folder)) return null;
  return (
    <ul className="fy-royxat">
      {folder.items.map((item) => {
        const faza = pendingPhase(item, state, present!);
        const skipped = state.otkazildi.includes(item.id);
        const cls = ['fy-qator', faza === null ? 'tayyor' : '', step?.item.id === item.id ? 'joriy' : '', skipped ? 'otkazildi' : '', hover === item.id ? 'ustida' : ''].filter(Boolean).join(' ');
        return (
          <li key={item.id} className={cls} data-fy-qator={item.id} data-faza={faza ?? 'tayyor'}>
            <span className="fy-belgi">{faza === null ? <CheckCircle2 /> : <Circle />}</span>
            <span className="fy-id">{item.id}</span>
            <span className="fy-qisqa" title={item.prompt}>
              {faza === 'video' ? uiText('fy.videoKutilgan') : faza === 'rasm' ? uiText('fy.rasmKutilgan') : (state.bajarildi[item.id] ?? '')}
            </span>
            {faza === null ? (
              <button type="button" className="ik-tugma" title={uiText('fy.qaytaIzoh')} aria-label={uiText('fy.qaytaIzoh')} onClick={() => void redo(item.id)}>
                <RotateCcw />
              </button>
            ) : (
              <button type="button" className="ik-tugma" aria-label={item.id} onClick={() => setPicked(item.id)}>
                <Play />
              </button>
            )}
          </li>
        );
      })}
    </ul>
  );
}

export function ProposalList({ p, ozgar, qabul }: { p: ProposalView; ozgar: (p: ProposalView | null) => void; qabul: () => void }): ReactElement {
  const doubtful = p.takliflar.filter((t) => t.sahna !== null && t.ishonch < doubtfulBelow).length;
  return (
    <div className="fy-taklif karta" data-fy-taklif={p.kalit}>
      {p.izohlar.map((n) => (
        <p key={n.kalit} className="xabar ogoh" data-fy-izoh={n.kalit}>
          {noteText(n)}
        </p>
      ))}
      <ul className="fy-taklif-royxat">
        {p.takliflar.map((t) => {
          const url = toMediaUrl(t.yol);
          const shubhali = t.sahna !== null && t.ishonch < doubtfulBelow;
          return (
            <li key={t.yol} className={shubhali ? 'shubhali' : undefined} data-fy-fayl={t.nom}>
              {url !== null ? <img src={url} alt="" loading="lazy" /> : <span className="fy-taklif-rasm" />}
              <span className="fy-taklif-nom" title={t.yol}>
                {t.nom}
                <small className="izoh">
                  {t.manba === 'namuna' ? uiText('fy.mNamuna') : t.sahna === null ? uiText('fy.mTopilmadi') : uiText(`fy.mManba.${t.manba ?? 'qolda'}`)}
                  {shubhali && <> · {uiText('fy.mShubhali')}</>}
                </small>
              </span>
              <select
                value={t.sahna ?? ''}
                data-fy-sahna=""
                onChange={(e) => ozgar({ ...p, takliflar: chooseScene(p.takliflar, t.yol, e.target.value === '' ? null : e.target.value) })}
              >
                <option value="">—</option>
                {p.sahnalar.map((id) => (
                  <option key={id} value={id}>
                    {id}
                  </option>
                ))}
              </select>
            </li>
          );
        })}
      </ul>
      {doubtful > 0 && <p className="izoh">{uiText('fy.mShubhaliBor', { soni: doubtful })}</p>}
      <div className="fy-amallar">
        <button type="button" className="tugma asosiy-tugma" data-fy-qabul="" onClick={qabul}>
          {uiText('fy.mQabul')}
        </button>
        <button type="button" className="tugma" onClick={() => ozgar(null)}>
          {uiText('fy.mBekor')}
        </button>
      </div>
    </div>
  );
}
