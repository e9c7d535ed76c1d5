// The assistant's character samples: each reference picture to draw first on the site, with its
// role, its prompt and name to copy, and the mark that it was made.
import { Check } from 'lucide-react';
import type { ReactElement } from 'react';
import { uiText } from '../matnlar';
import { isSampleMade, type CharacterSample } from './namunalar';
import type { AssistantState } from './yordamchi';

export interface SampleListProps {
  namunalar: readonly CharacterSample[];
  holat: AssistantState;
  belgila: (nom: string) => void;
  nusxala: (matn: string, xabar: string) => void;
  /** Shown folded under its heading (every sample is made). */
  yigiq?: boolean;
}

export function SampleList(p: SampleListProps): ReactElement {
  if (p.yigiq) {
    return (
      <details className="fy-qadam fy-namuna-yigiq" data-fy-namunalar="">
        <summary>{uiText('fy.namunalar')}</summary>
        <SampleRows {...p} />
      </details>
    );
  }
  return (
    <section className="fy-qadam" data-fy-namunalar="">
      <h3>{uiText('fy.namunalar')}</h3>
      <p className="fy-maslahat">{uiText('fy.namunaIzoh')}</p>
      <SampleRows {...p} />
    </section>
  );
}

function SampleRows(p: SampleListProps): ReactElement {
  return (
    <ul className="fy-namunalar">
      {p.namunalar.map((n) => {
        const tayyor = isSampleMade(p.holat, n.nom);
        return (
          <li key={n.nom} className={tayyor ? 'fy-namuna tayyor' : 'fy-namuna'} data-fy-namuna={n.nom}>
            <div className="fy-namuna-bosh">
              <span className="fy-namuna-nom">
                <strong>{n.nom}</strong>
                {n.rol !== null && <small className="izoh">{n.ism !== '' ? `${n.rol} · ${n.ism}` : n.rol}</small>}
              </span>
              <button
                type="button"
                className={tayyor ? 'ik-tugma faol' : 'ik-tugma'}
                data-fy-namuna-tayyor=""
                aria-pressed={tayyor}
                aria-label={`${n.nom} ✓`}
                title="✓"
                onClick={() => p.belgila(n.nom)}
              >
                <Check />
              </button>
            </div>
            <div className="fy-toplam-qadamlar">
              {n.prompt !== null && (
                <button type="button" className="tugma" data-fy-namuna-prompt="" onClick={() => p.nusxala(n.prompt ?? '', uiText('fy.namunaPromptNusxa', { nom: n.nom }))}>
                  {uiText('fy.nusxala')}
                </button>
              )}
              <button type="button" className="tugma" data-fy-namuna-nom="" onClick={() => p.nusxala(n.nom, uiText('fy.namunaNomNusxa', { nom: n.nom }))}>
                {uiText('fy.nomNusxala')}
              </button>
            </div>
          </li>
        );
      })}
    </ul>
  );
}
