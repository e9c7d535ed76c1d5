// The line of a read-only editor: who edits the project, and the button that takes the hold over
// (not offered while a run outside the editor or another copy of the program holds it: neither is
// asked, the view waits for them to let go).
import type { ReactElement } from 'react';
import { uiText, type TextKey } from '../../matnlar';
import type { KorishHolati, TutishHolati } from './tutuvchi';

/** The line's text by the holder's kind. */
export function holderText(h: KorishHolati): TextKey {
  if (h.egasi === 'nusxa') return 'montaj.tutishNusxa';
  return h.tur === 'ish' ? 'montaj.tutishIsh' : 'montaj.tutishOyna';
}

/** Why a read-only editor changes nothing: the holder's line, or the plain one before the host answered. */
export function readOnlyReason(h: TutishHolati): TextKey {
  const korish = h.holat === 'korish' ? h : h.holat === 'olyapti' ? h.oldin : null;
  return korish === null ? 'montaj.tutishOyna' : holderText(korish);
}

export function HoldLine({ h, ol }: { h: TutishHolati; ol: () => void }): ReactElement | null {
  const korish = h.holat === 'korish' ? h : h.holat === 'olyapti' ? h.oldin : null;
  if (korish === null) return null;
  const tugma = korish.egasi === 'oyna' && korish.tur !== 'ish';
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
