// The line of a read-only editor: who edits the project, and the button that takes the hold over
// (not offered while a run outside the editor holds it).
import type { ReactElement } from 'react';
import { uiText, type TextKey } from '../../matnlar';
import type { KorishHolati, TutishHolati } from './tutuvchi';

/** The line's text by the holder's kind. */
export function holderText(h: KorishHolati): TextKey {
  if (h.egasi === 'nusxa') return 'montaj.tutishNusxa';
  return h.tur === 'ish' ? 'montaj.tutishIsh' : 'montaj.tutishOyna';
}

export function HoldLine({ h, ol }: { h: TutishHolati; ol: () => void }): ReactElement | null {
  const korish = h.holat === 'korish' ? h : h.holat === 'olyapti' ? h.oldin : null;
  if (korish === null) return null;
  const tugma = korish.tur !== 'ish';
  return (
    <p className="m-xabar m-tutish" role="status" data-tutish-chizigi={korish.egasi}>
      <span>{uiText(holderText(korish))}</span>
      {tugma && (
        <button type="button" className="tugma asosiy-tugma" data-tutish-ol="" disabled={h.holat === 'olyapti'} onClick={ol}>
          {uiText('montaj.tutishOl')}
        </button>
      )}
    </p>
  );
}
