// The Short's sentence list: check boxes per sentence, the hook run marked, "to the front" on the
// other runs, and the counts.
import type { ReactElement } from 'react';
import { uiText } from '../../matnlar';
import { formatDuration } from '../../project/nomlar';
import { orderShortRanges, sentenceLength, toggleSentence, type Sentence, type SentenceSource, type ShortSelection } from './gaplar';

export interface SentenceListProps {
  gaplar: readonly Sentence[];
  manba: SentenceSource | null;
  tanlov: ShortSelection;
  setTanlov: (t: ShortSelection) => void;
  band: boolean;
}

export function SentenceList({ gaplar, manba, tanlov, setTanlov, band }: SentenceListProps): ReactElement {
  const runs = orderShortRanges(tanlov, gaplar.length);
  const runOf = new Map(runs.map((r) => [r.dan, r]));
  const hookRun = tanlov.hook === null ? null : (runs.find((r) => r.dan <= tanlov.hook! && tanlov.hook! <= r.gacha) ?? null);
  return (
    <div className="sh-royxat">
      <p className="izoh">{uiText(manba === 'sahna' ? 'shorts.bolak.izohSahna' : 'shorts.bolak.izoh')}</p>
      <div className="sh-gaplar-bosh">
        <span className="izoh" data-sh-soni="">
          {uiText('shorts.bolak.soni', { soni: gaplar.length, tanlangan: tanlov.belgi.length })}
        </span>
        <button type="button" className="tugma" disabled={band || tanlov.belgi.length === 0} onClick={() => setTanlov({ belgi: [], hook: null })}>
          {uiText('shorts.bolak.tozala')}
        </button>
      </div>
      <ul className="sh-gap-royxat" data-sh-gaplar="">
        {gaplar.map((g, i) => {
          const on = tanlov.belgi.includes(i);
          const hookda = hookRun !== null && hookRun.dan <= i && i <= hookRun.gacha;
          const run = runOf.get(i);
          return (
            <li key={i} className={`sh-gap${on ? ' tanlangan' : ''}${hookda ? ' hook' : ''}`} data-sh-gap={i}>
              <label className="sh-gap-belgi">
                <input type="checkbox" checked={on} disabled={band} aria-label={g.matn} onChange={() => setTanlov(toggleSentence(tanlov, i))} />
              </label>
              <span className="sh-gap-vaqt">
                {formatDuration(g.bosh)} · {(sentenceLength(g) / 1000).toFixed(1)} s
              </span>
              <span className="sh-gap-matn">{g.matn}</span>
              {run && hookda && <span className="sh-hook-belgi">{uiText('shorts.bolak.hook')}</span>}
              {run && !hookda && (
                <button
                  type="button"
                  className="tugma sh-boshiga"
                  title={uiText('shorts.bolak.boshigaIzoh')}
                  disabled={band}
                  data-sh-boshiga=""
                  onClick={() => setTanlov({ ...tanlov, hook: run.dan })}
                >
                  {uiText('shorts.bolak.boshiga')}
                </button>
              )}
            </li>
          );
        })}
      </ul>
    </div>
  );
}
