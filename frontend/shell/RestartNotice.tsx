// What the user is told when the window loaded its page again after the page's process ended.
import { X } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import type { RestartReason } from '../kopruk/sahifa';
import { uiText, type TextKey } from '../matnlar';

const reasonText: Record<RestartReason, TextKey> = {
  qulash: 'tiklandi.qulash',
  xotira: 'tiklandi.xotira',
};

export function RestartNotice({ sabab }: { sabab: RestartReason }): ReactElement | null {
  const [ochiq, setOchiq] = useState(true);
  if (!ochiq) return null;
  return (
    <div className="tiklandi" role="alert" data-tiklandi={sabab}>
      <span>{uiText(reasonText[sabab])}</span>
      <button type="button" className="ik-tugma" aria-label={uiText('tiklandi.yopish')} title={uiText('tiklandi.yopish')} onClick={() => setOchiq(false)}>
        <X />
      </button>
    </div>
  );
}
