// The repetition guard: before a plan is written, a topic like an archived video asks the user
// whether to go on. A topic allowed once passes for the rest of the program run.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { errorText, invokeAiYoz, invokeArxivOqi, invokeUstaAiPapka } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { parseArchive, type ArchiveEntry } from '../project';
import { ModalDialog } from '../ui/ModalDialog';
import { useTirik } from '../ui/useTirik';
import type { RunControl } from './ekranTurlari';
import { allowedTopicKey, parseRepeatAnswer, repeatCandidates, repeatCheckRequest, repeatGuardMatches, type RepeatFinding } from './takror';
import { archiveMatches, type ArchiveMatch } from './tekshiruv';
import { TurnButton } from '../ui/TurnButton';
import type { TypingSettled } from '../ui/useTypingSettled';

const allowedTopics = new Set<string>();

export interface RepeatTopic {
  mavzu: string;
  sarlavha?: string;
  kanalId: string | null;
  /** The project the topic is for; its own archive entries are not compared. */
  loyiha: string;
}

export async function readArchive(): Promise<ArchiveEntry[] | null> {
  try {
    const r = parseArchive(await invokeArxivOqi());
    return r.yangiroq ? null : r.arxiv.yozuvlar;
  } catch {
    return null;
  }
}

/** The video archive, read once; null until read or when it cannot be used. */
export function useArchive(): ArchiveEntry[] | null {
  const [archive, setArchive] = useState<ArchiveEntry[] | null>(null);
  const tirik = useTirik();
  useEffect(() => {
    void readArchive().then((a) => tirik.current && setArchive(a));
  }, []);
  return archive;
}

/** A topic idea's badge: its best likeness to an archived video, when that is 80% or more. */
export function RepeatBadge({ archive, topic, attr }: { archive: readonly ArchiveEntry[] | null; topic: Omit<RepeatTopic, 'sarlavha'>; attr: string }): ReactElement | null {
  const best = archive ? archiveMatches(archive, { ...topic, sarlavha: '' }, { son: 1 })[0] : undefined;
  if (best === undefined) return null;
  return (
    <span className="takror-belgi takror-foiz" title={uiText('takror.belgiIzoh')} {...{ [attr]: best.foiz }}>
      {uiText('takror.belgi', { foiz: best.foiz })}
    </span>
  );
}

const mss = (s: number) => `${Math.floor(s / 60)}:${String(Math.round(s) % 60).padStart(2, '0')}`;

interface Asked {
  topic: RepeatTopic;
  matches: ArchiveMatch<ArchiveEntry>[];
  javob: (davom: boolean) => void;
}

/** `tekshir` resolves true to go on, false to stop; `dialog` is rendered by the owner. */
export function useRepeatGuard(och?: (papka: string) => void): { tekshir: (t: RepeatTopic) => Promise<boolean>; dialog: ReactElement | null } {
  const [asked, setAsked] = useState<Asked | null>(null);
  const pending = useRef<Promise<boolean> | null>(null);

  const tekshir = async (t: RepeatTopic): Promise<boolean> => {
    if (t.mavzu.trim() === '' || allowedTopics.has(allowedTopicKey(t.mavzu))) return true;
    if (pending.current) return pending.current;
    const run = (async () => {
      const matches = repeatGuardMatches(await readArchive(), { sarlavha: '', ...t }, allowedTopics);
      if (matches.length === 0) return true;
      return new Promise<boolean>((javob) => setAsked({ topic: t, matches, javob }));
    })();
    pending.current = run;
    try {
      return await run;
    } finally {
      pending.current = null;
    }
  };

  const end = (davom: boolean, papka?: string) => {
    if (asked === null) return;
    if (davom) allowedTopics.add(allowedTopicKey(asked.topic.mavzu));
    asked.javob(davom);
    setAsked(null);
    if (papka !== undefined) och?.(papka);
  };

  const dialog =
    asked === null ? null : (
      <ModalDialog sarlavha={uiText('takror.sarlavha')} klass="takror-oyna" yop={() => end(false)}>
        <p className="ogoh" data-takror-xulosa="">
          {asked.matches[0].foiz >= 100 ? uiText('takror.aynan') : uiText('takror.oxshash', { foiz: asked.matches[0].foiz })}
        </p>
        <ul className="takror-royxat" data-takror-royxat="">
          {asked.matches.map((m) => (
            <li key={m.yozuv.id}>
              <strong>{m.yozuv.sarlavha || m.yozuv.mavzu}</strong>
              <span className="takror-foiz">{uiText('takror.foiz', { foiz: m.foiz })}</span>
              {m.yozuv.sarlavha !== '' && m.yozuv.mavzu !== '' && m.yozuv.mavzu !== m.yozuv.sarlavha && (
                <span className="izoh" data-takror-mavzu="">
                  {uiText('takror.mavzu', { mavzu: m.yozuv.mavzu })}
                </span>
              )}
              <span className="izoh">
                {[
                  m.yozuv.sana,
                  m.shuKanal ? uiText('takror.shuKanal') : m.yozuv.kanal || uiText('takror.shuKanalNomsiz'),
                  uiText(`takror.tur.${m.yozuv.tur}`),
                  ...(m.yozuv.uzunlik > 0 ? [mss(m.yozuv.uzunlik)] : []),
                ]
                  .filter((x) => x !== '')
                  .join(' · ')}
              </span>
              {och && (
                <button type="button" className="tugma" data-takror-och="" onClick={() => end(false, m.yozuv.loyiha)}>
                  {uiText('takror.och')}
                </button>
              )}
            </li>
          ))}
        </ul>
        <p className="izoh">{uiText('takror.izoh')}</p>
        <div className="usullar-qator">
          <button type="button" className="tugma asosiy-tugma" data-takror-ozgartir="" onClick={() => end(false)}>
            {uiText('takror.ozgartir')}
          </button>
          <button type="button" className="tugma" data-takror-davom="" onClick={() => end(true)}>
            {uiText('takror.davom')}
          </button>
        </div>
      </ModalDialog>
    );

  return { tekshir, dialog };
}

type AiCheckState = { tur: 'bosh' } | { tur: 'band'; soniya: number } | { tur: 'natija'; topildi: RepeatFinding<ArchiveEntry>[] } | { tur: 'xabar'; matn: string; yoq?: boolean };

/**
 * The AI's look at the archive for the topic, asked on request: videos already made on the same
 * subject in other words or another language. The request goes once the topic field's last keys are
 * in (`tinch`, the field's key-settle guard), with the topic they made.
 */
export function RepeatAiCheck({ topic, xizmat, control, tinch }: { topic: RepeatTopic; xizmat: string | null; control: RunControl; tinch: TypingSettled }): ReactElement | null {
  const [state, setState] = useState<AiCheckState>({ tur: 'bosh' });
  // A press waiting for the keys or running takes no second one.
  const bosildi = useRef(false);
  const ai = xizmat === null || xizmat === 'qolda' || topic.mavzu.trim() === '' ? null : xizmat;
  // Given anew at each render: once the keys are in, it reads the topic they made.
  const check = tinch.harakat('takrorAi', () => {
    if (ai === null) {
      bosildi.current = false;
      return;
    }
    void control.start(async (_holat, toxtadimi) => {
      setState({ tur: 'band', soniya: 0 });
      const archive = (await readArchive()) ?? [];
      const candidates = repeatCandidates(archive, { mavzu: topic.mavzu, sarlavha: topic.sarlavha ?? '', loyiha: topic.loyiha });
      if (candidates.length === 0) return setState({ tur: 'xabar', matn: uiText('takror.ai.boshArxiv') });
      try {
        const papka = await invokeUstaAiPapka();
        const answer = await invokeAiYoz(papka, repeatCheckRequest(ai, topic.mavzu, candidates), (soniya) => setState({ tur: 'band', soniya }));
        const found = parseRepeatAnswer(answer.matn, candidates);
        if (found === null) setState({ tur: 'xabar', matn: uiText('takror.ai.tushunilmadi') });
        else if (found.length === 0) setState({ tur: 'xabar', matn: uiText('takror.ai.topilmadi'), yoq: true });
        else setState({ tur: 'natija', topildi: found });
      } catch (e) {
        setState(toxtadimi() ? { tur: 'bosh' } : { tur: 'xabar', matn: errorText(e) });
      }
    }).finally(() => (bosildi.current = false));
  });
  if (ai === null) return null;
  const press = () => {
    if (bosildi.current) return;
    bosildi.current = true;
    check();
  };
  return (
    <div className="takror-ai" data-takror-ai="">
      <div className="usullar-qator">
        <TurnButton className="tugma" data-takror-ai-tugma="" disabled={control.band} title={uiText('takror.ai.izoh')} onMouseDown={tinch.onMouseDown} onClick={press}>
          {uiText('takror.ai.tugma')}
        </TurnButton>
        {state.tur === 'band' && (
          <>
            <span className="izoh">{state.soniya > 0 ? uiText('ssenariy.band', { soniya: state.soniya }) : uiText('takror.ai.tekshirilmoqda')}</span>
            <TurnButton className="tugma" onClick={control.stop}>
              {uiText('ssenariy.toxtat')}
            </TurnButton>
          </>
        )}
        {state.tur === 'xabar' && (
          <span className={state.yoq ? 'takror-ai-yoq' : 'ogoh'} data-takror-ai-xabar="">
            {state.matn}
          </span>
        )}
      </div>
      {state.tur === 'natija' && (
        <ul className="takror-royxat" data-takror-ai-royxat="">
          {state.topildi.map((m) => (
            <li key={m.yozuv.id}>
              <strong>{m.yozuv.sarlavha || m.yozuv.mavzu}</strong> <span className="takror-foiz">{uiText('takror.foiz', { foiz: m.foiz })}</span>
              <span className="izoh"> {[m.yozuv.sana, uiText(`takror.tur.${m.yozuv.tur}`), ...(m.yozuv.uzunlik > 0 ? [mss(m.yozuv.uzunlik)] : [])].join(' · ')}</span>
              {m.sabab !== '' && <p className="izoh">{m.sabab}</p>}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
